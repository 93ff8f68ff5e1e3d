// A work area: one table opened for use, with its own record pointer, order, filter and
// buffering. Several work areas may stand on one table.
//
// BUFFERING TRAP. With row buffering, changes to the current record stay in memory: the record
// is locked at its first change, and the changes are written when update() is called, when the
// pointer moves (any navigation, append, or close), and dropped by revert(). A change left
// pending is therefore written by the *next move*, which may be inside a later transaction or
// after a question to the user; procedures that write call update() themselves at the point
// where the write belongs. Reading a field always sees the pending change. A change that a
// failed write or a rolled-back transaction leaves behind is dropped, not kept for the next
// move (see update() and StoreTransaction).
//
// LOST-UPDATE TRAP. A figure that a step adds to or takes from (a committed or on-hand
// quantity, a balance, a count, a last number) must be computed from the record as it stands
// once this program holds its lock, or inside the write transaction: never from a value read
// before. replace(f, number(f) + qty) reads the figure when the work area moved onto the
// record and takes the lock only for its own write, so a change another workstation made in
// between is silently overwritten. A figure read before the lock must not be written back:
// change it with add() or replaceLocked(), which read it under the lock, or hold a RecordLock
// from the reads to the writes of a procedure that changes several fields from what it read.
// Inside a StoreTransaction no other program can write, and a record read before the
// transaction began is read again at the first look inside it. A record written inside a
// transaction stays locked until the outermost transaction ends (see StoreTransaction), so no
// other workstation reads the figure before the step's change to it is committed.
#pragma once

#include "engine/errors.h"
#include "engine/expression.h"
#include "engine/schema.h"
#include "engine/store.h"
#include "engine/value.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentu::engine {

enum class UseMode { Shared, Exclusive, ReadOnly };
enum class Buffering { None, Row };
// Where a new work area starts: on the first record, or at eof without reading any, for a
// work area its caller is about to move elsewhere.
enum class StartAt { Top, Nowhere };
enum class SeekMode {
    Prefix, // found when the key found begins with the key sought
    Exact,  // found when the key found equals the key sought (trailing blanks ignored)
};

// All values of one record by field name: what scatter gives and gather takes.
using RecordValues = std::vector<std::pair<std::string, Value>>;

class OpenTable {
public:
    // Opens a table of `store`. Shared use takes the table's shared use lock, Exclusive its
    // exclusive lock (ReadOnly is shared use that refuses writes). Throws TableMissing, or
    // TableInUse when another program's use conflicts. The pointer starts on the first record
    // in record order (eof when empty). The alias defaults to the table name, lower-cased.
    OpenTable(std::shared_ptr<Store> store, std::string_view table, UseMode mode = UseMode::Shared,
              Buffering buffering = Buffering::None, std::string alias = {},
              StartAt start = StartAt::Top);
    // Writes a pending buffered change, releases this work area's locks and its use.
    ~OpenTable();
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

    const std::string& alias() const;
    const std::string& tableName() const; // as created
    Store& store() const;
    std::shared_ptr<Store> storePtr() const;
    UseMode mode() const;
    Buffering buffering() const;
    // Opens the same table again in another mode, keeping alias, order, filter and, when it
    // still exists, the record. Throws TableInUse (and stays as it was) on a conflict.
    void reopen(UseMode mode, Buffering buffering);

    // Fields.
    const std::vector<FieldDef>& fields() const;
    std::optional<std::size_t> fieldIndex(std::string_view name) const; // exact name, any case
    const FieldDef& field(std::string_view name) const; // throws FieldMissing

    // Order. An empty name is record order. Throws IndexMissing for a tag the table lacks.
    void setOrder(std::string_view tag);
    const std::string& order() const; // the tag's name as defined, or empty
    std::vector<TagDef> tags() const;
    bool hasTag(std::string_view tag) const;

    // A filter that navigation honours (records failing it are skipped over). Setting it does
    // not move the pointer.
    void setFilter(std::function<bool(const OpenTable&)> filter);
    void clearFilter();
    const std::function<bool(const OpenTable&)>& filter() const; // empty when none is set
    // Deleted records are visible to navigation unless this is turned off.
    void setShowDeleted(bool show);
    bool showsDeleted() const;

    // Navigation in the current order. Past the last record the table is at eof: recno() is
    // recordCount() + 1 and every field reads empty. Before the first, bof().
    void goTop();
    void goBottom();
    void skip(std::int64_t count = 1);
    // Goes to a record number regardless of order and filter. Throws GeneralFailure when out
    // of range (record numbers run from 1 to recordCount()).
    void go(std::int64_t recno);
    // Goes to `other`'s current record as `other` read it, without reading it again, when
    // `other` is a work area of the same table on a record with no change pending that it
    // read just now by a seek or a go (or read inside the transaction at hand, with nothing
    // written to the table since); false, with the pointer where it was, otherwise (go() then
    // reads the record).
    bool goToRecordOf(const OpenTable& other);
    bool eof() const;
    bool bof() const;
    std::int64_t recno() const;
    std::int64_t recordCount() const; // every record, deleted ones included

    // Seeks `key` in the current tag (Requires: an order is set). Positions on the first
    // record whose key is at or after `key` in tag order (ties in record order) and says
    // whether it matches by `mode`. When it does not match the pointer goes to eof, unless
    // `soft`, when it stays on that next record (eof when there is none). A text key sought
    // in a tag reads its text; a date or number key its date or number.
    bool seek(const Value& key, SeekMode mode = SeekMode::Prefix, bool soft = false);
    // The current record's key in the current tag (text keys as text, date keys as Date,
    // number keys as Number). Null at eof or in record order.
    Value currentKey() const;

    // Reading the current record (pending changes included). Throws FieldMissing.
    Value value(std::string_view field) const;
    Value value(std::size_t index) const;
    // The same value without a copy, good until the work area moves, changes or closes: what
    // a grid turns into the text it shows.
    const Value& valueAt(std::size_t index) const;
    std::string text(std::string_view field) const; // character: full width; memo: as stored
    double number(std::string_view field) const;
    std::int64_t integer(std::string_view field) const;
    Date date(std::string_view field) const;
    DateTime dateTime(std::string_view field) const;
    bool logical(std::string_view field) const;
    bool isDeleted() const;
    // Whether every one of these fields (by index) of the current record is still unread, with
    // no change pending: the first read of one reads the record from the table then, so
    // another work area on the record reads the same values of them now.
    bool leavesUnread(const std::vector<std::size_t>& fields) const;
    RecordValues scatter() const;

    // Writing. Each throws GeneralFailure at eof or for a read-only table, NumericOverflow
    // for a number that does not fit its field, RecordInUse when another program holds the
    // record. Without buffering each write goes to the table at once (taking and dropping the
    // record lock around it unless this work area holds it; inside a transaction the record
    // stays locked until the transaction ends).
    // A new record at the end; the pointer goes to it. The blank record is written at once,
    // also with row buffering (so that its number is claimed); revert() then drops only the
    // changes made after it.
    void appendBlank();
    // A new record at the end with these values (fields matched by name, others empty, as
    // gather), written as one write; the pointer goes to it. Throws NumericOverflow (appending
    // nothing) for a number that does not fit.
    void append(const RecordValues& values);
    void replace(std::string_view field, const Value& value);
    void replace(std::initializer_list<std::pair<std::string_view, Value>> values);
    void gather(const RecordValues& values); // fields matched by name, others ignored
    void blankRecord();
    void deleteRecord();
    void recall();

    // A change computed from the record as it is now (see the lost-update trap above): takes
    // the record's lock (waiting as a write does), reads the record again, and writes what
    // `change` returns for it (fields by name; FieldMissing for a name the table lacks; none
    // writes nothing) at once, with row buffering too, together with a pending change of the
    // record. The lock is released again unless the work area held it (inside a transaction,
    // once the transaction ends). `change` sees a deleted
    // record like any other (isDeleted() tells). Inside a transaction the read and the write
    // are part of it. Throws as replace() does; RecordInUse and NumericOverflow leave the
    // record unchanged.
    void replaceLocked(const std::function<RecordValues(const OpenTable&)>& change);
    // replaceLocked adding `delta` to a numeric field.
    void add(std::string_view field, double delta);

    // Row buffering: write the pending change (and release the automatic lock), or drop it.
    // An update that fails drops the pending change and releases the automatic lock before it
    // throws, as a failed move does: a change that could not be written never stays pending.
    void update();
    void revert();
    bool isModified() const;

    // Record locks: the current record, or a given one. False when another program holds it
    // (after at most `wait`). This program's work areas never block each other. A lock taken
    // inside a transaction that rolls back is released with it, and a record written inside
    // a transaction stays locked after unlock() until the transaction ends (see
    // StoreTransaction).
    bool lock(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool lockRecord(std::int64_t recno, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    void unlock(); // the current record
    void unlockAll();
    bool holdsLock(std::int64_t recno) const;

    // Whole-table changes. Requires exclusive use (throws TableInUse otherwise).
    void pack(); // removes deleted records and renumbers the rest; pointer to the top
    void zap();  // removes every record

    // The record numbers of every record the navigation of this work area visits, in its
    // current order (record order when none): the tag's filter, the deleted-record setting and
    // the filter set with setFilter apply. One pass over the table, for a list that shows the
    // whole table a page at a time and reads each record only when it is shown. The record
    // pointer and any pending change stay as they were.
    std::vector<std::int64_t> recordNumbersInOrder() const;

    // Rows read ahead hold only the fields this work area's callers have read (see NarrowReads):
    // forgets those fields, giving back what it knew, and learns them again beside the ones
    // read since.
    std::vector<char> forgetFieldsRead();
    void relearnFieldsRead(const std::vector<char>& fields);

    // A run of skips from a new place reads `rows` rows at once (at most the read-ahead's
    // limit) rather than one and then twice as many each time: for a caller that knows it
    // reads a screen of rows. Zero goes back to growing from one. Only how many rows one
    // read of the file asks for changes, never what a skip finds.
    void readAheadRows(int rows);
    // Reads the current record again with up to `rows` - 1 rows after it in the current order,
    // in one read of the file, so that the skips that follow take those rows: for a caller that
    // took its record from another work area without the fields it reads (goToRecordOf) and is
    // about to read a screen on from it. The record's fields read from then on are as the table
    // holds them now. False, with the work area as it was, with a filter set, a change pending,
    // at eof, outside the current tag, or when the record no longer stands there in the order.
    bool rereadWithRowsAhead(int rows);

    struct Impl;

private:
    friend class RecordLock;
    std::unique_ptr<Impl> m_impl;
};

// Visits every record by its number, 1 to recordCount(), deleted or outside the filter, going
// to each in turn: go() reads record after record in runs. The work area's order, filter and
// deleted setting are left as they are; the pointer is left on the last record.
template <class Visit> void visitEveryRecord(OpenTable& table, Visit&& visit) {
    const std::int64_t count = table.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        table.go(n);
        visit(table);
    }
}

// A scan that reads a few fields of work areas that have read whole records before (a copy of
// every field makes a work area read whole rows from then on): while it lasts each work area
// reads ahead only the fields read in it, and afterwards the fields it read before as well.
// Only which fields are read changes, never a value: a field first read on a row read without
// it reads that record whole, as any read does.
class NarrowReads {
public:
    explicit NarrowReads(std::initializer_list<OpenTable*> tables);
    ~NarrowReads();
    NarrowReads(const NarrowReads&) = delete;
    NarrowReads& operator=(const NarrowReads&) = delete;

private:
    std::vector<std::pair<OpenTable*, std::vector<char>>> m_known;
};

// A burst of reads of `store` outside a transaction (a grid reading a screen and the places
// around it) made as one read of its file: while it lasts the file's read lock is held, so that
// the reads neither take it each nor ask each whether the file changed, and they see the file
// as it stood when the burst began. Nothing may be written meanwhile: another program's write
// waits for its end. Inside a transaction, or nested in another, it does nothing.
class ReadAsOne {
public:
    explicit ReadAsOne(Store& store);
    ~ReadAsOne();
    ReadAsOne(const ReadAsOne&) = delete;
    ReadAsOne& operator=(const ReadAsOne&) = delete;

private:
    Store& m_store;
    bool m_held = false;
};

// The current record's lock held for a procedure that reads several fields and then writes
// them (see the lost-update trap above): taken at construction, waiting as a write does, with
// the record read again under it, and released when this goes out of scope unless the work
// area held it already (a buffered change of the record still pending keeps it until it is
// written; a record written inside a transaction stays locked until the transaction ends).
// Throws RecordInUse, holding nothing, when another program keeps the record past
// the wait, and GeneralFailure at eof. The record pointer must stay on the record meanwhile.
class RecordLock {
public:
    explicit RecordLock(OpenTable& table);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

private:
    OpenTable& m_table;
    std::int64_t m_recno = 0;
    bool m_release = false;
};

} // namespace zentu::engine
