// The storage behind a store: what the engine needs of a database, in the engine's own terms
// (rows, orders, a catalog), so that a server database can stand in for SQLite later. Only the
// SQLite implementation (engine/sqlite_backend.h) speaks SQL.
#pragma once

#include "engine/expression.h"
#include "engine/schema.h"
#include "engine/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentu::engine {

// A record as storage keeps it: the values in field order (as fieldValue gives them) and the
// key of each tag in tag order (Text, Number or, for date keys, the Integer day number; Null
// when the record is outside the tag's filter).
struct StoredRow {
    std::int64_t recno = 0;
    bool deleted = false;
    std::vector<Value> values;
    std::vector<Value> keys;
    // By field index, 1 for a field left unread (its value then means nothing); empty when
    // every field was read. See TableStorage::fetch().
    std::vector<char> unread;
    // By tag, 1 for a key left unread, likewise; empty when every key was read.
    std::vector<char> unreadKeys;

    // Rows change hands by swapping, so that their storage is read into again.
    friend void swap(StoredRow& a, StoredRow& b) noexcept {
        std::swap(a.recno, b.recno);
        std::swap(a.deleted, b.deleted);
        a.values.swap(b.values);
        a.keys.swap(b.keys);
        a.unread.swap(b.unread);
        a.unreadKeys.swap(b.unreadKeys);
    }
};

// An order to read rows in: a tag (by its place in the table's tag list) or record order (-1),
// read forward or backward, with deleted records or without.
struct RowOrder {
    int tag = -1;
    bool forward = true;
    bool hideDeleted = false;
};

// An entry of an order to read on from: the rows after it in the order's direction. With a key
// and recno 0, reading forward starts at the first entry of that key.
struct RowPosition {
    Value key;
    std::int64_t recno = 0;
};

// The rows of one table.
class TableStorage {
public:
    virtual ~TableStorage() = default;

    // Record numbers run from 1 to recordCount() without gaps (removal renumbers).
    virtual std::int64_t recordCount() = 0;
    bool readRow(std::int64_t recno, StoredRow& row) { return readRow(recno, row, nullptr, -1); }
    // With `fields`, as fetch() reads a row in the order of tag `keyOf` (-1: record order).
    virtual bool readRow(std::int64_t recno, StoredRow& row, const std::vector<char>* fields,
                         int keyOf) = 0;
    // Requires: row.recno == recordCount() + 1.
    virtual void insertRow(const StoredRow& row) = 0;
    // Writes the listed fields and keys of `row` (by index), and its deletion mark when `mark`.
    virtual void updateRow(const StoredRow& row, const std::vector<int>& fields,
                           const std::vector<int>& keys, bool mark) = 0;
    // Reads at most `limit` rows of `order` after `from` (from the start of the order when null),
    // unique tags holding only the first record of each key, into rows[0], rows[1], ... and
    // returns how many it read. The rows `rows` holds are read into for their storage (it grows
    // when short); those beyond the count are left as they were. With `fields` (by field index,
    // 1 for a field wanted) only those fields, and only the key of the order's tag, are read and
    // the others are marked unread; the record number and the deletion mark are always read.
    virtual std::size_t fetch(const RowOrder& order, const RowPosition* from, int limit,
                              std::vector<StoredRow>& rows, const std::vector<char>* fields) = 0;
    // Where a seek stops looking: entries of `order` past `key` in its direction (past or at it
    // unless `inclusive`) are not read.
    struct SeekLimit {
        Value key;
        bool inclusive = false;
    };
    // The first entry of `order` (a tag, read forward) at or after `key`, as fetch() from
    // {key, 0} finds it, read with its record into `row` in one read of the file (with
    // `fields`, those fields only, as fetch() reads them); false when there is none, or when it
    // lies past `limit` (when given): a seek that cannot match reads no record.
    virtual bool seekRow(const RowOrder& order, const Value& key, const SeekLimit* limit,
                         const std::vector<char>* fields, StoredRow& row) = 0;
    // Every row in record order.
    virtual void scan(const std::function<void(const StoredRow&)>& each) = 0;
    virtual void removeAll() = 0;
    // The record numbers of the whole of `order` (read forward), as fetch() would give its
    // rows, without reading the rows.
    virtual std::vector<std::int64_t> recordNumbers(const RowOrder& order) = 0;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // One write transaction at a time; begin() waits a bounded time for other programs.
    virtual void begin() = 0;
    // begin() only when no other program holds the write lock now: false, nothing begun, when
    // one does.
    virtual bool tryBegin() = 0;
    // Begins one transaction over this store and `others` (backends of the same kind, none in
    // a transaction) that this backend's commit() keeps whole in every file or rollback() takes
    // back in every file, also when the program dies part way. Until then every read and write
    // of the others goes through it. Takes every file's write lock before anything is written;
    // throws TableInUse when one stays locked past the bounded wait and StoreUnavailable when
    // one is missing, not writable or cannot keep the promise, having joined nothing.
    virtual void beginJoined(const std::vector<StoreBackend*>& others) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    struct CatalogEntry {
        std::int64_t id = 0;
        TableDef def;
        DateTime reindexed;
    };
    // The catalog as stored, unchecked: the store checks every entry before it uses one.
    virtual std::vector<CatalogEntry> readCatalog() = 0;
    // Changes whenever any program changes the catalog.
    virtual std::int64_t catalogVersion() = 0;
    // Outside a transaction every read takes the file's read lock anew and asks whether the
    // file changed since. From holdRead() to its releaseRead() (they nest) the lock is held
    // once, taken by reading the catalog's version, so that the reads between, the catalog's
    // version among them, come from one read of the file. For a burst of reads only: no write
    // belongs between, and another program's commit waits for the release.
    virtual void holdRead() = 0;
    virtual void releaseRead() = 0;

    // Table structure. `keyTypes` gives each tag's key type, in tag order.
    virtual std::int64_t createTable(const TableDef& def, const std::vector<KeyType>& keyTypes,
                                     DateTime created) = 0;
    virtual void dropTable(std::int64_t id) = 0;
    virtual void renameTable(std::int64_t id, const std::string& name) = 0;
    // Gives table `id`, laid out as `from`, the new structure `def`: every old row, in record
    // order, is passed to `convert`, which turns it into the new structure's row, or returns
    // false to leave it out. The rows kept must come out numbered 1, 2, ... in their order.
    virtual void rebuildTable(std::int64_t id, const TableDef& from, const TableDef& def,
                              const std::vector<KeyType>& keyTypes,
                              const std::function<bool(StoredRow&)>& convert) = 0;
    virtual void setReindexed(std::int64_t id, DateTime when) = 0;

    // The rows of table `id`, laid out as `def`: the definition the store holds for it, which
    // the store checked when it read the catalog, so that no row is ever read by a catalog row
    // that was not checked. The reference stays valid until the table is dropped or rebuilt,
    // or the catalog is read again.
    virtual TableStorage& table(std::int64_t id, const TableDef& def) = 0;
};

// The SQLite storage of the database file `file`. Throws StoreUnavailable when it cannot be
// opened (or is missing and not `create`).
std::unique_ptr<StoreBackend> openSqliteBackend(const std::string& file, bool create);

} // namespace zentu::engine
