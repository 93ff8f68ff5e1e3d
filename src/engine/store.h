// A store: the tables of one folder, kept in one SQLite database file in that folder.
//
// One Store object serves a folder for the whole program: Store::open returns the same object
// to every caller while it is alive, so that every work area of the program shares one
// database connection and one lock file (see engine/locks.h for why that matters).
//
// Journal: every store keeps a rollback journal beside its file, so that a step over the
// stores of several folders can commit them as one (StepTransaction); it is also the only
// journal that works in a folder on a network file system (NFS, SMB/CIFS). Whether locks hold
// between machines there depends on the network file system.
#pragma once

#include "engine/errors.h"
#include "engine/schema.h"
#include "engine/value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {

class LockFile;
class OpenTable;
class StoreBackend;

class Store : public std::enable_shared_from_this<Store> {
public:
    // Opens the store of `folder` (a host path; callers get it from platform::HostPath).
    // With create, a missing database file is created (the folder must exist).
    // Throws StoreUnavailable when the folder or file cannot be opened.
    static std::shared_ptr<Store> open(const std::filesystem::path& folder, bool create = true);
    ~Store();

    const std::filesystem::path& folder() const;
    std::filesystem::path databaseFile() const;

    // Tables, by name in any letter case.
    bool hasTable(std::string_view name) const;
    std::vector<std::string> tableNames() const; // as created, in creation order
    TableDef definition(std::string_view name) const; // throws TableMissing
    std::int64_t tableId(std::string_view name) const; // stable until the table is erased

    // Creates an empty table. Throws GeneralFailure when it exists or a field or tag is
    // malformed (the tag's expressions are parsed and bound here).
    void createTable(const TableDef& def);
    // A table laid out as `def` (the same fields and tags): one of that name and layout is kept
    // as it stands, records and all (true); one of another layout is erased and `def` made
    // empty in its place, as is a missing one (false). For work tables made afresh for each
    // use, where a change of the file's structure costs more than the records they held.
    bool keepOrCreateTable(const TableDef& def);

    // The operations below change a table as a whole. Each takes exclusive use of the table
    // for its duration and throws TableInUse (changing nothing) when another program has the
    // table open; copyTable and appendFrom, which only read their source and add records, take
    // none. Work areas of this program on the table see the change at their next call (their
    // pending buffered changes are written first).
    void eraseTable(std::string_view name);
    void renameTable(std::string_view from, std::string_view to);
    enum class CopyMode { Whole, StructureOnly };
    // Copies a table, its records (memos included) unless StructureOnly, and its tags, into
    // `target` (which may be this store) under `to`. `extraFields` are appended to the copy's
    // fields (empty in the copied records). Throws GeneralFailure when `to` exists.
    void copyTable(std::string_view from, Store& target, std::string_view to,
                   CopyMode mode = CopyMode::Whole, const std::vector<FieldDef>& extraFields = {});
    // Appends every record of `source`'s table `from` (deleted ones too, keeping their mark)
    // to table `into`, matching fields by name: fields missing in the source stay empty,
    // fields missing here are dropped; values are converted to the target field's type and
    // checked like any write. Returns the number of records appended. One transaction.
    std::int64_t appendFrom(std::string_view into, Store& source, std::string_view from);
    // Structure changes that keep the data (add, widen or narrow a character field, change a
    // numeric's width and decimals, character into memo keeping the trimmed text, drop,
    // rename). Narrowing cuts text to the new width; a numeric that no longer fits throws
    // NumericOverflow and changes nothing. Tags whose expressions no longer bind are dropped.
    void alterFields(std::string_view name, const std::vector<FieldChange>& changes);

    // Tags. Adding or rebuilding a tag computes its key for every record.
    void addTag(std::string_view table, const TagDef& tag); // replaces a tag of the same name
    // Throws IndexMissing when the table has no tag of that name.
    void dropTag(std::string_view table, std::string_view tag);
    void dropAllTags(std::string_view table);
    // Recomputes every tag of the table from its records and stamps the rebuild time.
    void reindex(std::string_view table);
    // When the table's tags were last rebuilt (or created); empty when never.
    DateTime lastReindex(std::string_view table) const;

    // Builds a table of this store from a scan of `source` (its current order, filter and
    // deleted-record setting): the rows that pass `where`, with the chosen and computed
    // columns, and, when some columns are grouped, one row per group (in the order the groups
    // are first met) with counts and sums, and the tags `tags` (their keys computed as the rows
    // are written). The table is replaced when it exists. The source's record pointer is put
    // back. Returns the number of rows written. The scan reads ahead only the fields that
    // `where` and the columns read (see NarrowReads).
    struct DerivedColumn {
        enum class Kind { Value, GroupBy, Count, Sum, Min, Max };
        FieldDef field;
        Kind kind = Kind::Value;
        std::function<Value(const OpenTable&)> compute; // unused for Count
    };
    std::int64_t deriveTable(std::string_view name, OpenTable& source,
                             const std::vector<DerivedColumn>& columns,
                             const std::function<bool(const OpenTable&)>& where = {},
                             const std::vector<TagDef>& tags = {});

    // Test hooks: make the Nth write from now (1 = the next one) throw GeneralFailure, or the
    // next commit of a transaction fail. 0 / false turns the hook off.
    void failNthWrite(int n);
    void failNextCommit(bool fail = true);
    // Runs `action` just before the Nth write from now (a two-process test ends the program
    // there, in the middle of a step).
    void atNthWrite(int n, std::function<void()> action);

    // For the engine's own use.
    StoreBackend& backend();
    LockFile& locks();
    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    friend class StoreTransaction;
    friend class StepTransaction;
    Store(const std::filesystem::path& folder, bool create);
    std::unique_ptr<Impl> m_impl;
};

// A transaction over every store that one business step writes (an order in the data folder
// and its bookings in the inventory folder or the company-wide folder): the writes made in all
// of them between its start and commit() are kept in every store or in none, also when the
// program is killed or the machine loses power part way, as the next open of any of the files
// finds. Over one store it is a transaction of that store alone.
//
// It begins by taking every store's write lock, before anything is written: a store whose file
// is missing or not writable fails the step with StoreUnavailable, one that another program
// keeps locked past the bounded wait with TableInUse, and then nothing is joined or written.
// Readers of other programs keep reading while a step is open and wait a bounded time while it
// commits; they see the whole step once it is committed.
//
// Inside it every store behaves as inside its own StoreTransaction: a StoreTransaction or a
// StepTransaction opened on the same stores joins it (a failed write or an inner rollback in
// any store makes its commit() throw GeneralFailure, keeping nothing), record locks, row
// buffering and the test hooks work per store as they do there (a commit-failure hook of any
// store fails the one commit), and the actions of afterCommit on any of the stores run once,
// after the one commit. A StepTransaction over stores of which some are in a transaction and
// some are not cannot keep its promise: it throws GeneralFailure before any write.
class StepTransaction {
public:
    explicit StepTransaction(const std::vector<Store*>& stores);
    ~StepTransaction();
    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;

    void commit(); // throws GeneralFailure when the commit fails; nothing is then kept anywhere
    bool committed() const { return m_committed; }

private:
    void close();
    std::vector<Store*> m_stores; // each once; the first one's connection carries the step
    bool m_outer = false;
    bool m_committed = false;
    bool m_closed = false;
};

// A transaction over every table of one store: every write made through any work area of the
// store between its start and commit() is kept together, or none of it is.
//
// How callers use it: ask every question of the business step first, then open the
// transaction, write, and commit. A transaction never waits on the user. Leaving the scope
// without commit() (an exception, an early return) rolls back, and a killed process leaves the
// store as it was before the transaction began. Transactions do not nest: a second one on the
// same store while one is open joins the outer one (its commit does nothing, its rollback
// marks the outer one failed, whose commit then throws GeneralFailure). A write of the engine
// that fails inside the scope marks it failed in the same way, so no catch inside the scope
// can carry on and commit half a step.
//
// A rollback also takes back what the store's work areas did inside the transaction, so that
// the next move or close of a work area writes nothing of a step that failed: a row-buffered
// change made inside it and still pending is dropped (with its automatic record lock), a change
// begun before it goes back to how it stood when the transaction began, and the record locks
// that lock() and lockRecord() took inside it are released. A change pending before the
// transaction is written by update() or a move like any other; once written inside the
// transaction it is part of it, and a rollback takes it back with the rest.
//
// Every record written inside it stays locked against other programs until the outermost
// transaction ends, committed, rolled back or failed, in each store of a step: the lock a
// write takes and drops, the one of add(), replaceLocked() and RecordLock, the automatic lock
// of a buffered change and a caller's unlock() let go of the record only then, and so does
// closing the work area that wrote it. Another workstation that would change the record waits
// for the step's end or, past its bounded wait, gets RecordInUse; it never reads the record
// as last committed while this step's change to it is still open. Locks a work area still
// holds when the transaction ends stay held as before.
class StoreTransaction {
public:
    explicit StoreTransaction(Store& store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    void commit(); // throws GeneralFailure when the commit fails; nothing is then kept
    bool committed() const { return m_step.committed(); }

    // Whether a transaction is open on `store`: a step inside one must not wait on the user,
    // so a failure there goes to the step's caller rather than to a question.
    static bool isOpen(const Store& store);

    // Runs `action` once the outermost transaction of `store` commits, or at once when none
    // is open; dropped on rollback. Window refreshes asked for inside a step go through this.
    static void afterCommit(Store& store, std::function<void()> action);

private:
    StepTransaction m_step; // over this one store
};

} // namespace zentu::engine
