// The inside of a store, shared by the engine's own classes: the catalog as this program holds
// it, the tags' bound expressions, the transaction state and the test hooks.
#pragma once

#include "engine/expression.h"
#include "engine/locks.h"
#include "engine/store.h"
#include "engine/store_backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentu::engine {

struct TagState {
    TagDef def;
    std::string lowerName;
    BoundExpression key;
    BoundExpression filter;
    bool filtered = false;
    KeyType keyType = KeyType::Text;
    std::vector<char> readsField; // by field index: the key or the filter reads it
};

// A work area as the store sees it: what must be written before the table changes as a whole,
// and what a rollback takes back.
class WorkAreaLink {
public:
    virtual ~WorkAreaLink() = default;
    virtual void writePending() = 0;
    // Transaction `transaction` was rolled back: the work area drops the pending change it made
    // inside it and releases the record locks it took inside it. Never throws.
    virtual void rolledBack(std::uint64_t transaction) noexcept = 0;
};

struct TableState {
    std::int64_t id = 0;
    TableDef def; // name as created
    std::string lowerName;
    std::vector<TagState> tags;
    // Looked up by a name as the caller spells it, without a copy: the program names its
    // fields in lower case, so most look-ups find the name as given.
    struct NameHash {
        using is_transparent = void;
        // Field names are short (ten characters at most): a byte-wise hash beats the library's.
        std::size_t operator()(std::string_view name) const {
            std::size_t h = 14695981039346656037ULL;
            for (const char c : name)
                h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
            return h;
        }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> fieldByLowerName;
    DateTime reindexed;
    // Raised by every change of structure; work areas compare it at each call.
    std::uint64_t structureVersion = 0;
    bool erased = false;
    // Raised by every write of this program to the table: records read before it may be stale.
    std::uint64_t writeCount = 0;
    std::set<WorkAreaLink*> workAreas;
    // The storage of the rows a closed work area read ahead, lent to the next one opened on the
    // table: a list opened again and again reads into the same rows rather than making them
    // anew. Only storage: no row in it stands for a record.
    std::vector<StoredRow> spareRows;

    std::optional<std::size_t> fieldIndex(std::string_view name) const;
};

// Parses and binds the tags of `def` and indexes its fields. Throws GeneralFailure naming the
// table and tag when an expression does not parse or bind.
void prepareTable(TableState& state, const TableDef& def);
std::vector<KeyType> keyTypesOf(const TableState& state);

// A record as expressions read it.
class RowView final : public RecordView {
public:
    explicit RowView(const StoredRow& row) : m_row(row) {}
    Value field(std::size_t index) const override { return m_row.values[index]; }
    const Value* fieldInPlace(std::size_t index) const override { return &m_row.values[index]; }
    std::int64_t recno() const override { return m_row.recno; }

private:
    const StoredRow& m_row;
};

// The key of `row` in tag `tag` as storage keeps it (Null when the filter leaves it out).
Value tagKey(const TagState& tag, const StoredRow& row);
// The same, made into `into` (a key of a row read into again: a text key keeps its storage).
void assignTagKey(const TagState& tag, const StoredRow& row, Value& into);
// Computes every key of `row`.
void computeKeys(const TableState& table, StoredRow& row);

struct Store::Impl {
    std::filesystem::path folder;
    std::filesystem::path databaseFile;
    std::unique_ptr<StoreBackend> backend;
    std::unique_ptr<LockFile> locks;

    // The catalog, in creation order, and by lower-case name.
    std::vector<std::shared_ptr<TableState>> tables;
    std::unordered_map<std::string, std::shared_ptr<TableState>> byName;
    std::int64_t catalogVersion = -1;

    int transactionDepth = 0;
    bool transactionFailed = false;
    // Raised as each outermost transaction begins: it names the transaction that work areas
    // change and lock records in, so that its rollback can take exactly those back.
    std::uint64_t transactionSerial = 0;
    std::vector<std::function<void()>> afterCommit;
    // LOST-UPDATE TRAP OF A STEP. A record written inside a transaction must stay locked until
    // the transaction ends. The write's own lock (a write's take-and-drop, add(), RecordLock,
    // the automatic lock of a buffered change, a caller's unlock()) would otherwise be dropped
    // while the change is not yet committed: another workstation then locks the record, reads
    // the figure as last committed, waits for this step's commit and writes its change over
    // this one. So every record written inside a transaction is also locked in the name of the
    // transaction itself (stepLockHolder()), which lets go only when the outermost transaction
    // commits or rolls back, whatever the work areas did with their own locks meanwhile.
    // A table this program uses exclusively is open nowhere else, so a record lock each would
    // guard nothing while that lasts: its records written are only noted, and locked just
    // before the exclusive use ends inside the transaction (lockNotedRecords), while no other
    // program can open the table yet. A step that keeps the table exclusive to its end, as a
    // rebuild does, locks none of them.
    std::vector<std::pair<std::int64_t, std::int64_t>> stepLocks; // (table, recno), each once
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> stepNotedRecords; // by table
    LockFile::Holder stepLockHolder() const { return &stepLocks; }
    // Raised by every rollback: work areas read their record again.
    std::uint64_t rollbackCount = 0;

    int failWriteCountdown = 0;
    int writeActionCountdown = 0;
    std::function<void()> writeAction;
    bool failCommit = false;

    // Reads the catalog again when another program changed it.
    void refreshCatalog();
    // This store just made table `id`, `prepared` as prepareTable made it, at `created`, in a
    // catalog that was its own until then: the table is taken in without reading the whole
    // catalog again.
    void tookInOwnTable(std::int64_t id, TableState&& prepared, DateTime created);
    std::shared_ptr<TableState> find(std::string_view name);
    // Throws TableMissing.
    std::shared_ptr<TableState> require(std::string_view name, const std::string& operation);
    TableStorage& storage(const TableState& table) { return backend->table(table.id, table.def); }

    // Every row write passes here first: the write-failure hook.
    void beforeWrite(TableState& table, std::int64_t recno, const std::string& operation);
    // Inside a transaction: keeps the record's lock for the transaction (see stepLocks), or
    // notes the record while this program uses its table exclusively. The
    // writer holds the lock already, so this never waits; a write whose work area let its lock
    // go before writing tries once and otherwise goes on as it did without the lock.
    void keepLockForStep(std::int64_t tableId, std::int64_t recno);
    // This program's exclusive use of the table is ending: the records noted for the
    // transaction are locked now. Never throws.
    void lockNotedRecords(std::int64_t tableId) noexcept;
    // The outermost transaction ended (committed, rolled back or failed): its records are let
    // go, each unless a work area still holds it. Never throws.
    void releaseStepLocks() noexcept;

    // Begins an outermost transaction.
    void beginTransaction();
    // Begins one only when no other program holds the write lock now (false: none begun).
    bool tryBeginTransaction();
    void rollbackTransaction();
    // After the database went back (a rollback, or a commit that failed): every work area of
    // the store takes back what it did inside the transaction, and reads its record again.
    void afterRollback();
};

// Keeps the writes of one engine operation together: inside a store transaction it joins it,
// otherwise it is a small transaction of its own, rolled back unless commit() is reached.
class WriteScope {
public:
    explicit WriteScope(Store::Impl& store);
    // Outside a transaction, begins one only when no other program holds the write lock now;
    // when one does, the scope is not active() and does nothing.
    WriteScope(Store::Impl& store, std::try_to_lock_t);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void commit();
    bool active() const { return m_active; }

private:
    Store::Impl& m_store;
    bool m_own = false;
    bool m_done = false;
    bool m_active = true;
};

// Takes exclusive use of a table from other programs for a whole-table change. Throws
// TableInUse when another program has the table open.
class ExclusiveUse {
public:
    ExclusiveUse(Store::Impl& store, const TableState& table, const std::string& operation);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    Store::Impl& m_store;
    std::int64_t m_table;
};

} // namespace zentu::engine
