/*
 * Opens one shared Store per folder and process and carries out the table-level work on it:
 * creating, copying, altering, tagging and deriving tables. Callers look a table up through find
 * or require, which first bring the in-memory catalog up to date with the data file. Structure
 * changes then take exclusive use, let the table's work areas write what they hold, open a write
 * scope, do the backend work, commit and refresh the catalog, in that order. WriteScope and
 * StepTransaction share one depth counter per store, so inner scopes join the outermost
 * transaction and can only mark it as failed.
 */
#include "engine/store.h"

#include "engine/field_values.h"
#include "engine/locks.h"
#include "engine/open_table.h"
#include "engine/store_impl.h"
#include "engine/text.h"

#include <algorithm>
#include <cassert>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include <unistd.h>

namespace zentu::engine {

namespace {

// The one process-wide state of the engine: the open stores by folder. Every work area of the
// program on a folder's tables must go through one database connection and one lock-file
// description, or this program's own work areas would block each other and closing one would
// drop the others' locks (see engine/locks.h). Entries are per process: a forked child must
// open its own connection and lock file, never use what it inherited.
std::mutex g_registryMutex;
// The pointers are weak, so the registry does not keep a store alive: it closes with its last
// user, and Store::open clears the dead entry later.
std::map<std::string, std::weak_ptr<Store>> g_registry;

// Local time as a date plus seconds since midnight. The seconds are capped at 59 because a leap
// second can be reported as 60, which at 23:59:60 would give 86400, the next day; capped, it gives
// 86399.
DateTime now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime(Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                    local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59));
}

// The names are compared with their case, so a table renamed from "orders" to "Orders" counts as
// changed. The order of fields and tags counts too, since row values and keys are matched to them
// by position.
bool sameDefinition(const TableDef& a, const TableDef& b) {
    return a.name == b.name && a.fields == b.fields && a.tags == b.tags;
}

// A value of field `from` written to field `to`, as structure changes and appends convert it.
Value convertValue(const FieldDef& from, const FieldDef& to, const Value& value,
                   const std::string& table, std::int64_t recno) {
    // A character value drops its trailing blanks before it goes into a memo; in the other
    // conversions the value is passed on as it is.
    if (from.type == FieldType::Character && to.type == FieldType::Memo)
        return fieldValue(to, trimRight(value.text()), table, recno);
    return fieldValue(to, value, table, recno);
}

// Finds a field's position regardless of case. This walks the list and lowers each name, which is
// fine while a definition is being prepared; lookups on a prepared table go through
// TableState::fieldIndex and its map.
std::optional<std::size_t> indexOfField(const std::vector<FieldDef>& fields,
                                        std::string_view name) {
    const std::string wanted = lower(name);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (lower(fields[i].name) == wanted)
            return i;
    return std::nullopt;
}

// Lets each work area on the table write what it still holds back. The callers do this after
// taking exclusive use and before opening their own write scope, so that the rebuild, rename or
// drop works on the stored records with those changes in them.
void writePendingOf(TableState& table) {
    // A copy: writing may not change the set, but a work area must not be skipped if it did.
    const std::set<WorkAreaLink*> areas = table.workAreas;
    for (WorkAreaLink* area : areas)
        area->writePending();
}

} // namespace

// ---- table state ------------------------------------------------------------------------------

std::optional<std::size_t> TableState::fieldIndex(std::string_view name) const {
    // Every name kept is lower case, so a name found as given is its own lower case.
    auto it = fieldByLowerName.find(name);
    if (it == fieldByLowerName.end())
        it = fieldByLowerName.find(lower(name));
    if (it == fieldByLowerName.end())
        return std::nullopt;
    return it->second;
}

// Fills the parts of a table's state that follow from its definition: bound tags, lower-case names
// and the field map. The tags are built aside first, so one that cannot be built throws before
// `state` is touched. The id, the reindex time, the version counters and the work areas are left
// alone, which lets refreshCatalog use this on a state that is in use.
void prepareTable(TableState& state, const TableDef& def) {
    std::vector<TagState> tags;
    for (const TagDef& tag : def.tags) {
        TagState t;
        t.def = tag;
        t.lowerName = lower(tag.name);
        try {
            const Expression key = Expression::parse(tag.key);
            const Expression filter = Expression::parse(tag.filter);
            t.key = key.bind(def.fields);
            t.filter = filter.bind(def.fields);
            t.filtered = !filter.isEmpty();
            t.keyType = t.key.keyType();
            // One flag per field, set when the key or the filter reads it. With fields a, b, c, a
            // key on c and a filter on a, the flags become 1, 0, 1. A name that is not a field of
            // the table sets nothing.
            t.readsField.assign(def.fields.size(), 0);
            for (const Expression* e : {&key, &filter})
                for (const std::string& name : e->fieldNames())
                    if (const auto i = indexOfField(def.fields, name))
                        t.readsField[*i] = 1;
        } catch (const EngineError& e) {
            throw GeneralFailure("Tag " + tag.name + " cannot be built: " + e.message(), def.name,
                                 0, e.field(), "define tag");
        }
        tags.push_back(std::move(t));
    }
    state.def = def;
    state.lowerName = lower(def.name);
    state.tags = std::move(tags);
    state.fieldByLowerName.clear();
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        state.fieldByLowerName.emplace(lower(def.fields[i].name), i);
}

// The types come in tag order, the same order computeKeys uses for a row's keys, so that position
// j means the same tag in both.
std::vector<KeyType> keyTypesOf(const TableState& state) {
    std::vector<KeyType> types;
    for (const TagState& t : state.tags)
        types.push_back(t.keyType);
    return types;
}

// Computes one tag's key for a row into an existing Value. A row the tag's filter turns away gets
// a null Value, which is how it is told apart from a row whose key is merely empty. A text key is
// appended straight to the Value's own text, so a caller that passes the same Value again needs no
// temporary string.
void assignTagKey(const TagState& tag, const StoredRow& row, Value& into) {
    const RowView view(row);
    if (tag.filtered && !tag.filter.test(view)) {
        into = Value();
        return;
    }
    switch (tag.keyType) {
    case KeyType::Text:
        tag.key.appendText(view, into.emptiedText());
        return;
    case KeyType::Date:
        // The empty date is day 0: its own key, before every real date.
        into = tag.key.evaluate(view).date().dayNumber();
        return;
    case KeyType::Number:
        into = tag.key.evaluate(view).number();
        return;
    }
    into = Value();
}

Value tagKey(const TagState& tag, const StoredRow& row) {
    Value key;
    assignTagKey(tag, row, key);
    return key;
}

// Sets keys[j] from tags[j] for the whole row. It reads the row's values, so it has to run after
// they are final and before the row is handed to the storage. The table must be the one whose
// field layout the row already has.
void computeKeys(const TableState& table, StoredRow& row) {
    row.keys.resize(table.tags.size());
    for (std::size_t j = 0; j < table.tags.size(); ++j)
        assignTagKey(table.tags[j], row, row.keys[j]);
}

// ---- store internals --------------------------------------------------------------------------

void Store::Impl::refreshCatalog() {
    // The version is read before the catalog itself. If another program changes the catalog
    // between the two reads, the older number is kept below, so the next call sees a difference
    // and reads again instead of missing the change.
    const std::int64_t version = backend->catalogVersion();
    if (version == catalogVersion)
        return;
    const auto entries = backend->readCatalog();
    // A damaged or hand-edited data file may hold definitions this program never writes: a
    // negative or huge width, an unknown type, an expression nested past any stack. Each is
    // refused here, before anything sizes a record or binds a tag by it, and before any of the
    // catalog is taken in. A definition this store checked before, unchanged, is not checked
    // again.
    for (const auto& entry : entries) {
        const auto known = std::find_if(tables.begin(), tables.end(),
                                        [&](const auto& t) { return t->id == entry.id; });
        if (known != tables.end() && sameDefinition((*known)->def, entry.def))
            continue;
        try {
            checkTableDef(entry.def);
            TableState probe;
            prepareTable(probe, entry.def);
        } catch (const EngineError& e) {
            throw StoreUnavailable("The data file's catalog is damaged: " + e.message(),
                                   entry.def.name, 0, e.field(), "read catalog");
        }
    }
    // The second pass takes the checked definitions in. A table already known by its id keeps its
    // TableState object, because work areas and callers hold pointers to it; a changed definition
    // is prepared in place and structureVersion is raised so that holders can notice.
    std::vector<std::shared_ptr<TableState>> next;
    for (const auto& entry : entries) {
        const auto old = std::find_if(tables.begin(), tables.end(),
                                      [&](const auto& t) { return t->id == entry.id; });
        std::shared_ptr<TableState> state;
        if (old != tables.end()) {
            state = *old;
            if (!sameDefinition(state->def, entry.def)) {
                prepareTable(*state, entry.def);
                ++state->structureVersion;
            }
        } else {
            state = std::make_shared<TableState>();
            state->id = entry.id;
            prepareTable(*state, entry.def);
        }
        state->reindexed = entry.reindexed;
        next.push_back(std::move(state));
    }
    // A table gone from the catalog may still be held through a shared pointer, so its state is
    // marked as erased rather than just forgotten.
    for (const auto& t : tables)
        if (std::none_of(next.begin(), next.end(), [&](const auto& n) { return n == t; })) {
            t->erased = true;
            ++t->structureVersion;
        }
    tables = std::move(next);
    // The name map is built anew instead of patched, so the old name of a renamed table does not
    // linger in it.
    byName.clear();
    for (const auto& t : tables)
        byName.emplace(t->lowerName, t);
    // Set last: if a check above throws, the old version number stays and the next use tries the
    // catalog again.
    catalogVersion = version;
}

// Adds a table this store has just created without reading the catalog back. It is only right when
// the catalog in memory was current before the creation, which createTable checks. It runs inside
// the transaction; should that roll back, afterRollback resets catalogVersion and the table drops
// out at the next refresh.
void Store::Impl::tookInOwnTable(std::int64_t id, TableState&& prepared, DateTime created) {
    auto state = std::make_shared<TableState>(std::move(prepared));
    state->id = id;
    state->reindexed = created;
    byName[state->lowerName] = state;
    tables.push_back(std::move(state));
    catalogVersion = backend->catalogVersion();
}

// Looks a table up by name, regardless of case, and returns null when there is none. The catalog
// is refreshed first, so a call can change the states of other tables too; the returned shared
// pointer stays valid through later refreshes.
std::shared_ptr<TableState> Store::Impl::find(std::string_view name) {
    refreshCatalog();
    const auto it = byName.find(lower(name));
    return it == byName.end() ? nullptr : it->second;
}

std::shared_ptr<TableState> Store::Impl::require(std::string_view name,
                                                 const std::string& operation) {
    auto table = find(name);
    if (!table)
        throw TableMissing("File does not exist", std::string(name), 0, {}, operation);
    return table;
}

// Called before each row or table write, inside the write scope, so that a throw from here undoes
// the step. A countdown of 3 lets two writes pass and acts on the third; 0 means off. The action
// runs before the failure check, so both can be set for the same write. Record number 0 stands for
// the table as a whole.
void Store::Impl::beforeWrite(TableState& table, std::int64_t recno, const std::string& operation) {
    ++table.writeCount;
    if (writeActionCountdown > 0 && --writeActionCountdown == 0 && writeAction)
        writeAction();
    if (failWriteCountdown > 0 && --failWriteCountdown == 0)
        throw GeneralFailure("Write failed (test hook)", table.def.name, recno, {}, operation);
}

// Keeps a record locked until the running step ends. Under exclusive use no record lock is taken;
// the number is only noted, and lockNotedRecords turns it into a lock if the exclusive use ends
// first. Otherwise only a hold that was newly added goes into stepLocks, so a record the step
// already holds is not listed twice.
void Store::Impl::keepLockForStep(std::int64_t tableId, std::int64_t recno) {
    if (locks->usedExclusively(tableId)) {
        stepNotedRecords[tableId].push_back(recno);
        return;
    }
    if (locks->addRecordHolder(tableId, recno, stepLockHolder()) == LockFile::Taken::Added)
        stepLocks.emplace_back(tableId, recno);
}

// Ends the step's record locks. With (2,7), (1,3), (2,6) noted, sorting gives (1,3), (2,6), (2,7),
// and so two calls: table 1 with record 3, table 2 with records 6 and 7. Each table has its own
// try block, so a failure on one does not keep the locks of the next.
void Store::Impl::releaseStepLocks() noexcept {
    // Let go table by table, so that neighbouring records go in one call.
    std::sort(stepLocks.begin(), stepLocks.end());
    for (std::size_t i = 0; i < stepLocks.size();) {
        const std::int64_t tableId = stepLocks[i].first;
        std::vector<std::int64_t> recnos;
        for (; i < stepLocks.size() && stepLocks[i].first == tableId; ++i)
            recnos.push_back(stepLocks[i].second);
        try {
            locks->unlockRecords(tableId, std::move(recnos), stepLockHolder());
        } catch (const std::exception& e) {
            // Called as a step ends, also while a rollback unwinds: say so where it can be seen.
            std::cerr << "zentu: the locks of records of table " << tableId
                      << " could not be let go after their step: " << e.what() << '\n';
        }
    }
    stepLocks.clear();
    stepNotedRecords.clear();
}

// Runs from the lock file's callback, set in the Store constructor, when exclusive use of a table
// is ending. Records changed under it by a step that is still open get their real locks now, and
// from then on releaseStepLocks lets them go like the others. A record that cannot be locked is
// reported and the rest are still tried.
void Store::Impl::lockNotedRecords(std::int64_t tableId) noexcept {
    const auto noted = stepNotedRecords.find(tableId);
    if (noted == stepNotedRecords.end())
        return;
    for (const std::int64_t recno : noted->second) {
        try {
            // No other program has the table open yet, so none holds the record.
            if (locks->addRecordHolder(tableId, recno, stepLockHolder()) ==
                LockFile::Taken::Added)
                stepLocks.emplace_back(tableId, recno);
        } catch (const std::exception& e) {
            std::cerr << "zentu: the lock of record " << recno << " of table " << tableId
                      << " could not be kept for its step: " << e.what() << '\n';
        }
    }
    stepNotedRecords.erase(noted);
}

// The serial number rises only once the backend has begun, so a failed begin uses up no number.
// Work areas are given this number when the transaction is rolled back.
void Store::Impl::beginTransaction() {
    backend->begin();
    ++transactionSerial;
}

bool Store::Impl::tryBeginTransaction() {
    if (!backend->tryBegin())
        return false;
    ++transactionSerial;
    return true;
}

void Store::Impl::rollbackTransaction() {
    backend->rollback();
    afterRollback();
}

// Brings the in-memory state back in line after a transaction is lost, whether by a rollback or by
// a commit that threw. It does not touch the backend itself. Each work area is told the serial of
// the lost transaction, and the step's record locks are let go.
void Store::Impl::afterRollback() {
    ++rollbackCount;
    // The catalog may have gone back too; it is read again at the next use.
    catalogVersion = -1;
    for (const auto& table : tables)
        for (WorkAreaLink* area : table->workAreas)
            area->rolledBack(transactionSerial);
    releaseStepLocks();
}

// Opens a transaction when none is running, or else joins the running one. The depth is raised
// only after the begin succeeded: if the begin throws, the destructor does not run and nothing
// would lower the count again.
WriteScope::WriteScope(Store::Impl& store) : m_store(store) {
    if (store.transactionDepth == 0) {
        store.beginTransaction();
        m_own = true;
    }
    ++store.transactionDepth;
}

// The same without waiting for the write lock. If the transaction cannot begin, the scope stays
// inactive and the depth is untouched, so the caller has to check before writing. Joining a
// transaction that is already open cannot fail this way.
WriteScope::WriteScope(Store::Impl& store, std::try_to_lock_t) : m_store(store) {
    if (store.transactionDepth == 0) {
        if (!store.tryBeginTransaction()) {
            m_active = false;
            return;
        }
        m_own = true;
    }
    ++store.transactionDepth;
}

// A scope left without commit(), as when an exception passes through, undoes the transaction if it
// opened it. The depth is lowered here and not in commit(), so the store still counts as inside a
// transaction between the commit and the end of the scope.
WriteScope::~WriteScope() {
    if (!m_active)
        return;
    --m_store.transactionDepth;
    if (m_done)
        return;
    if (m_own)
        m_store.rollbackTransaction();
    else
        // A write failed half way inside a transaction: it must not commit what was written.
        m_store.transactionFailed = true;
}

// Only the scope that opened the transaction commits it; an inner one merely records that its part
// succeeded, and its writes still depend on the outer step.
void WriteScope::commit() {
    if (m_own) {
        try {
            m_store.backend->commit();
        } catch (...) {
            // Marked as done before rethrowing, or the destructor would roll back, and run the
            // aftermath of the rollback, a second time.
            m_done = true;
            m_store.afterRollback();
            throw;
        }
        m_store.releaseStepLocks();
    }
    m_done = true;
}

// Holds a table exclusively for the life of the object, with the store as the holder. If the use
// is refused, the constructor throws and nothing is released. Callers declare it before their
// WriteScope: objects are destroyed in reverse order, so the scope finishes its commit or rollback
// while the table is still held.
ExclusiveUse::ExclusiveUse(Store::Impl& store, const TableState& table,
                           const std::string& operation)
    : m_store(store), m_table(table.id) {
    if (!store.locks->acquireUse(table.id, LockFile::Use::Exclusive, &store))
        throw TableInUse("File is in use by another", table.def.name, 0, {}, operation);
}

ExclusiveUse::~ExclusiveUse() {
    m_store.locks->releaseUse(m_table, &m_store);
}

// ---- store ------------------------------------------------------------------------------------

std::shared_ptr<Store> Store::open(const std::filesystem::path& folder, bool create) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw StoreUnavailable("File access denied: the folder does not exist", {}, 0, {},
                               "open " + folder.string());
    // The resolved path makes different spellings of a folder share one store: in process 412,
    // "/data/./shop" and "/data/shop" both give the key "412:/data/shop". The process id keeps a
    // forked child from finding its parent's entry.
    const std::string path = std::filesystem::weakly_canonical(folder, error).string();
    const std::string key = std::to_string(::getpid()) + ":" + path;
    // Held until the new store is built and entered, so that two threads opening the same folder
    // cannot end up with a store each.
    std::lock_guard<std::mutex> guard(g_registryMutex);
    for (auto it = g_registry.begin(); it != g_registry.end();)
        it = it->second.expired() ? g_registry.erase(it) : std::next(it);
    // Looking up a new key leaves an empty entry behind. If the constructor below then throws,
    // that entry counts as expired and the sweep in the next open() removes it. For a store
    // already open, `create` has no effect.
    if (auto existing = g_registry[key].lock())
        return existing;
    std::shared_ptr<Store> store(new Store(std::filesystem::path(path), create));
    g_registry[key] = store;
    return store;
}

Store::Store(const std::filesystem::path& folder, bool create) : m_impl(std::make_unique<Impl>()) {
    m_impl->folder = folder;
    m_impl->databaseFile = folder / "zentu.db";
    m_impl->backend = openSqliteBackend(m_impl->databaseFile.string(), create);
    m_impl->locks = std::make_unique<LockFile>(folder / "zentu.lck");
    // The callback holds a plain pointer to the Impl, which owns the lock file, so it must not be
    // copied to anything that outlives the store.
    m_impl->locks->onExclusiveUseEnding(
        [impl = m_impl.get()](std::int64_t tableId) { impl->lockNotedRecords(tableId); });
    // Reading the catalog here makes a damaged data file fail at opening rather than at the first
    // use of a table.
    m_impl->refreshCatalog();
}

// Defined here because destroying the unique_ptr needs the complete Impl from store_impl.h.
Store::~Store() = default;

const std::filesystem::path& Store::folder() const {
    return m_impl->folder;
}
std::filesystem::path Store::databaseFile() const {
    return m_impl->databaseFile;
}

bool Store::hasTable(std::string_view name) const {
    return m_impl->find(name) != nullptr;
}

std::vector<std::string> Store::tableNames() const {
    m_impl->refreshCatalog();
    std::vector<std::string> names;
    for (const auto& t : m_impl->tables)
        names.push_back(t->def.name);
    return names;
}

TableDef Store::definition(std::string_view name) const {
    return m_impl->require(name, "definition")->def;
}

std::int64_t Store::tableId(std::string_view name) const {
    return m_impl->require(name, "table id")->id;
}

void Store::createTable(const TableDef& def) {
    // Checks: the name, the fields, the tags' expressions.
    checkTableDef(def);
    if (m_impl->find(def.name))
        throw GeneralFailure("Table " + def.name + " already exists", def.name, 0, {},
                             "create table");
    // Prepared before the transaction begins, so a tag that does not bind is reported without
    // taking the write lock. The same state then becomes the table's own when the catalog is
    // current.
    TableState probe;
    prepareTable(probe, def);

    WriteScope write(*m_impl);
    // Under the file's write lock no other program changes the catalog: when this store's
    // catalog is the one stored now, the new table is all that changes in it.
    const bool current = m_impl->backend->catalogVersion() == m_impl->catalogVersion;
    const DateTime created = now();
    const std::int64_t id = m_impl->backend->createTable(def, keyTypesOf(probe), created);
    if (current)
        m_impl->tookInOwnTable(id, std::move(probe), created);
    write.commit();
    m_impl->refreshCatalog();
}

// Returns true when a table with these fields and tags was already there and was kept with its
// records. On a difference the old table and its records are erased and an empty one is created.
// Unless the caller has a transaction open, the erasing and the creating are committed one after
// the other.
bool Store::keepOrCreateTable(const TableDef& def) {
    if (const auto table = m_impl->find(def.name)) {
        if (table->def.fields == def.fields && table->def.tags == def.tags)
            return true;
        eraseTable(def.name);
    }
    createTable(def);
    return false;
}

// Fails with TableInUse while others use the table. The refresh after the commit is what marks the
// shared state as erased for those who still hold it.
void Store::eraseTable(std::string_view name) {
    const auto table = m_impl->require(name, "erase table");
    ExclusiveUse use(*m_impl, *table, "erase table");
    writePendingOf(*table);
    WriteScope write(*m_impl);
    m_impl->beforeWrite(*table, 0, "erase table");
    m_impl->backend->dropTable(table->id);
    write.commit();
    m_impl->refreshCatalog();
}

void Store::renameTable(std::string_view from, std::string_view to) {
    const auto table = m_impl->require(from, "rename table");
    if (!isValidTableName(to))
        throw GeneralFailure("Table name " + std::string(to) + " is not allowed", table->def.name,
                             0, {}, "rename table");
    // The same table found under the new name is allowed, so changing only the case works: for
    // "orders" to "Orders", find returns the very state being renamed.
    if (const auto other = m_impl->find(to); other && other != table)
        throw GeneralFailure("Table " + std::string(to) + " already exists", table->def.name, 0, {},
                             "rename table");
    ExclusiveUse use(*m_impl, *table, "rename table");
    writePendingOf(*table);
    WriteScope write(*m_impl);
    m_impl->beforeWrite(*table, 0, "rename table");
    m_impl->backend->renameTable(table->id, std::string(to));
    write.commit();
    m_impl->refreshCatalog();
}

void Store::copyTable(std::string_view from, Store& target, std::string_view to, CopyMode mode,
                      const std::vector<FieldDef>& extraFields) {
    const auto source = m_impl->require(from, "copy table");
    if (target.m_impl->find(to))
        throw GeneralFailure("Table " + std::string(to) + " already exists", std::string(to), 0, {},
                             "copy table");
    // The copy takes over the source's fields and tags, with the extra fields placed behind. The
    // order matters: a source row's values can then be used as the first part of the new row.
    TableDef def = source->def;
    def.name = std::string(to);
    def.fields.insert(def.fields.end(), extraFields.begin(), extraFields.end());

    Impl& out = *target.m_impl;
    // Opened before createTable so that creating the table and copying its rows are one
    // transaction in the target. If a row fails, the new table goes as well.
    WriteScope write(out);
    target.createTable(def);
    if (mode == CopyMode::Whole) {
        // The keys have to be computed with the copy's own state, whose tags are bound to the
        // longer field list.
        const auto copy = out.require(to, "copy table");
        TableStorage& rows = out.storage(*copy);
        const std::size_t kept = source->def.fields.size();
        m_impl->storage(*source).scan([&](const StoredRow& row) {
            StoredRow next;
            next.recno = row.recno;
            next.deleted = row.deleted;
            next.values = row.values;
            // Fills the extra fields so that the row has one value per field. With 3 source fields
            // and 2 extra ones, i runs over 3 and 4. Record numbers and deletion marks are taken
            // over unchanged.
            for (std::size_t i = kept; i < def.fields.size(); ++i)
                next.values.push_back(emptyValue(def.fields[i]));
            computeKeys(*copy, next);
            out.beforeWrite(*copy, next.recno, "copy table");
            rows.insertRow(next);
        });
    }
    write.commit();
    out.refreshCatalog();
}

// Appends the source's records with fields matched by name, deleted ones included with their mark.
// Returns how many were appended. One value that cannot be converted undoes the whole append,
// since the rows share one write scope.
std::int64_t Store::appendFrom(std::string_view into, Store& source, std::string_view from) {
    const auto table = m_impl->require(into, "append from");
    const auto other = source.m_impl->require(from, "append from");
    const std::vector<FieldDef>& fields = table->def.fields;
    // For each target field, its position in the source, or nothing if the source lacks it. Target
    // fields b, c and a source with a, b give {1, none}: b is converted from the second source
    // value and c gets its empty value.
    std::vector<std::optional<std::size_t>> sourceIndex;
    for (const FieldDef& f : fields)
        sourceIndex.push_back(other->fieldIndex(f.name));

    // Reading a table while appending to it would meet the new rows: read it whole first.
    std::vector<StoredRow> buffered;
    const bool sameTable = &source == this && other->id == table->id;
    if (sameTable)
        source.m_impl->storage(*other).scan([&](const StoredRow& row) { buffered.push_back(row); });

    WriteScope write(*m_impl);
    TableStorage& rows = m_impl->storage(*table);
    // Read inside the write scope, when no other program can append, so the numbers follow on
    // without a clash: after 10 records the first new one is 11.
    std::int64_t recno = rows.recordCount();
    std::int64_t appended = 0;
    const auto append = [&](const StoredRow& row) {
        StoredRow next;
        next.recno = ++recno;
        next.deleted = row.deleted;
        next.values.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            next.values.push_back(sourceIndex[i]
                                      ? convertValue(other->def.fields[*sourceIndex[i]], fields[i],
                                                     row.values[*sourceIndex[i]], table->def.name,
                                                     next.recno)
                                      : emptyValue(fields[i]));
        computeKeys(*table, next);
        m_impl->beforeWrite(*table, next.recno, "append from");
        rows.insertRow(next);
        ++appended;
    };
    if (sameTable)
        std::for_each(buffered.begin(), buffered.end(), append);
    else
        source.m_impl->storage(*other).scan(append);
    write.commit();
    return appended;
}

// Works in two halves: the changes are first played through on a list of columns, with their
// checks, and only then is the table held and rebuilt. A refused change therefore leaves the table
// untouched.
void Store::alterFields(std::string_view name, const std::vector<FieldChange>& changes) {
    const auto table = m_impl->require(name, "alter table");
    const std::string& tableName = table->def.name;

    // The new field list, each field remembering where its values come from.
    struct Column {
        // `source` is the field's position in the old rows and stays the same however the column
        // moves or is renamed; an added field has none.
        FieldDef def;
        std::optional<std::size_t> source;
    };
    std::vector<Column> columns;
    for (std::size_t i = 0; i < table->def.fields.size(); ++i)
        columns.push_back({table->def.fields[i], i});
    const auto find = [&](std::string_view field) {
        const std::string wanted = lower(field);
        const auto it = std::find_if(columns.begin(), columns.end(),
                                     [&](const Column& c) { return lower(c.def.name) == wanted; });
        if (it == columns.end())
            throw FieldMissing("Variable/field not found", tableName, 0, std::string(field),
                               "alter table");
        return it;
    };
    // Refuses a name another column already has, regardless of case. `except` is the column being
    // changed, which may keep its own name or just change its case.
    const auto refuseTaken = [&](const std::string& field, const Column* except) {
        const std::string wanted = lower(field);
        for (const Column& c : columns)
            if (&c != except && lower(c.def.name) == wanted)
                throw GeneralFailure("Field " + field + " already exists", tableName, 0, field,
                                     "alter table");
    };
    // The changes apply in order, each seeing the result of those before it. From fields a, b, c,
    // renaming b to x and dropping a leaves x with source 1 and c with source 2. A later change in
    // the same call must say x, as b is no longer found.
    for (const FieldChange& change : changes) {
        switch (change.kind) {
        case FieldChange::Kind::Add: {
            checkFieldDef(change.field, tableName);
            refuseTaken(change.field.name, nullptr);
            // An empty `after` puts the new field at the end, otherwise it goes right behind the
            // named one, which may itself have been added earlier in the same call.
            const auto at = change.after.empty() ? columns.end() : std::next(find(change.after));
            columns.insert(at, Column{change.field, std::nullopt});
            break;
        }
        case FieldChange::Kind::Alter: {
            const auto it = find(change.name);
            checkFieldDef(change.field, tableName);
            refuseTaken(change.field.name, &*it);
            // Only the definition is replaced, not the source, so the old values are converted to
            // the new type in the rebuild. The new definition may carry a new name as well.
            it->def = change.field;
            break;
        }
        case FieldChange::Kind::Drop:
            columns.erase(find(change.name));
            break;
        case FieldChange::Kind::Rename: {
            const auto it = find(change.name);
            if (!isValidFieldName(change.field.name))
                throw GeneralFailure("Field name " + change.field.name + " is not allowed",
                                     tableName, 0, change.field.name, "alter table");
            refuseTaken(change.field.name, &*it);
            it->def.name = change.field.name;
            break;
        }
        }
    }
    TableDef def;
    def.name = tableName;
    for (const Column& c : columns)
        def.fields.push_back(c.def);
    // Each tag is tried alone against the new fields, so one that no longer builds does not take
    // the others with it. It is left out without an error. Expressions are not rewritten, so a tag
    // that reads a renamed field by its old name is lost in the same way.
    for (const TagDef& tag : table->def.tags) {
        TableState probe;
        try {
            prepareTable(probe, TableDef{tableName, def.fields, {tag}});
        } catch (const EngineError&) {
            continue; // the tag reads a field that is gone
        }
        def.tags.push_back(tag);
    }
    TableState next;
    prepareTable(next, def);

    // The rebuild: every record converted, or, on the first value that does not fit, nothing.
    ExclusiveUse use(*m_impl, *table, "alter table");
    writePendingOf(*table);
    WriteScope write(*m_impl);
    const std::vector<FieldDef> oldFields = table->def.fields;
    // The callback receives a row in the old layout and turns it into the new one. The values are
    // replaced before the keys are computed, because the tags in `next` are bound to the new
    // positions. A conversion that throws leaves through the write scope, which rolls back.
    m_impl->backend->rebuildTable(
        table->id, table->def, def, keyTypesOf(next), [&](StoredRow& row) {
            std::vector<Value> values;
            values.reserve(columns.size());
            for (const Column& c : columns)
                values.push_back(c.source
                                     ? convertValue(oldFields[*c.source], c.def,
                                                    row.values[*c.source], tableName, row.recno)
                                     : emptyValue(c.def));
            row.values = std::move(values);
            computeKeys(next, row);
            m_impl->beforeWrite(*table, row.recno, "alter table");
            return true;
        });
    write.commit();
    m_impl->refreshCatalog();
}

namespace {

// Rebuilds a table with `def`'s tags, computing every key.
void rebuildTags(Store::Impl& store, TableState& table, const TableDef& def,
                 const std::string& operation, bool stamp) {
    // The caller must already hold exclusive use and have had pending changes written. `table`
    // stays in its old state throughout the rebuild; the refresh at the end brings the new tags
    // into it.
    TableState next;
    prepareTable(next, def);
    WriteScope write(store);
    store.backend->rebuildTable(table.id, table.def, def, keyTypesOf(next), [&](StoredRow& row) {
        computeKeys(next, row);
        store.beforeWrite(table, row.recno, operation);
        return true;
    });
    // Stamped within the same transaction, so the reindex time cannot be stored without the
    // rebuilt keys or the other way round.
    if (stamp)
        store.backend->setReindexed(table.id, now());
    write.commit();
    store.refreshCatalog();
}

} // namespace

void Store::addTag(std::string_view tableName, const TagDef& tag) {
    const auto table = m_impl->require(tableName, "add tag");
    if (!isValidTagName(tag.name))
        throw GeneralFailure("Tag name " + tag.name + " is not allowed", table->def.name, 0, {},
                             "add tag");
    TableDef def = table->def;
    const auto same = std::find_if(def.tags.begin(), def.tags.end(), [&](const TagDef& t) {
        return lower(t.name) == lower(tag.name);
    });
    // A tag of the same name, regardless of case, is replaced where it stands, so the other tags
    // keep their positions. A new one goes last.
    if (same != def.tags.end())
        *same = tag;
    else
        def.tags.push_back(tag);
    {
        // Tries the tags before the table is held, so a bad expression is reported even while
        // others use the table and costs no rebuild.
        TableState probe;
        prepareTable(probe, def);
    }
    ExclusiveUse use(*m_impl, *table, "add tag");
    writePendingOf(*table);
    rebuildTags(*m_impl, *table, def, "add tag", false);
}

// An unknown tag is an error here, raised before exclusive use is asked for. The whole table is
// rebuilt so that the keys of the remaining tags line up with their new positions.
void Store::dropTag(std::string_view tableName, std::string_view tag) {
    const auto table = m_impl->require(tableName, "drop tag");
    TableDef def = table->def;
    const auto it = std::find_if(def.tags.begin(), def.tags.end(),
                                 [&](const TagDef& t) { return lower(t.name) == lower(tag); });
    if (it == def.tags.end())
        throw IndexMissing("Tag " + std::string(tag) + " is not found", def.name, 0, {},
                           "drop tag");
    def.tags.erase(it);
    ExclusiveUse use(*m_impl, *table, "drop tag");
    writePendingOf(*table);
    rebuildTags(*m_impl, *table, def, "drop tag", false);
}

void Store::dropAllTags(std::string_view tableName) {
    const auto table = m_impl->require(tableName, "drop tags");
    TableDef def = table->def;
    def.tags.clear();
    ExclusiveUse use(*m_impl, *table, "drop tags");
    writePendingOf(*table);
    rebuildTags(*m_impl, *table, def, "drop tags", false);
}

// Rebuilds with the unchanged definition, which computes every key afresh from the record values,
// and stamps the time that lastReindex returns.
void Store::reindex(std::string_view tableName) {
    const auto table = m_impl->require(tableName, "reindex");
    ExclusiveUse use(*m_impl, *table, "reindex");
    writePendingOf(*table);
    rebuildTags(*m_impl, *table, table->def, "reindex", true);
}

DateTime Store::lastReindex(std::string_view table) const {
    return m_impl->require(table, "last reindex")->reindexed;
}

// Reads the source completely into memory first, then writes the result in one transaction,
// replacing a table of the same name. Returns the number of rows written. The source is moved
// during the scan and is put back where it stood before the writing starts.
std::int64_t Store::deriveTable(std::string_view name, OpenTable& source,
                                const std::vector<DerivedColumn>& columns,
                                const std::function<bool(const OpenTable&)>& where,
                                const std::vector<TagDef>& tags) {
    using Kind = DerivedColumn::Kind;
    TableDef def;
    def.name = std::string(name);
    for (const DerivedColumn& c : columns)
        def.fields.push_back(c.field);
    def.tags = tags;
    // One column of a kind other than Value is enough to group the whole result. With no GroupBy
    // column, the records that pass `where` form a single group; if none pass, there is no group
    // and the table stays empty.
    const bool grouped = std::any_of(columns.begin(), columns.end(),
                                     [](const DerivedColumn& c) { return c.kind != Kind::Value; });

    // The scan: one row per record, or one per group in the order groups are first met.
    struct Group {
        std::vector<Value> values;
        std::vector<double> sums;
        std::int64_t count = 0;
    };
    std::vector<Group> rows;
    std::map<std::vector<std::string>, std::size_t> groupOf;
    const std::int64_t startRecno = source.recno();
    // The position past the end is remembered separately, since it cannot be reached by a record
    // number; it is restored below by going to the last record and skipping one.
    const bool startEof = source.eof();
    std::optional<NarrowReads> narrow;
    narrow.emplace(std::initializer_list<OpenTable*>{&source});
    for (source.goTop(); !source.eof(); source.skip()) {
        if (where && !where(source))
            continue;
        std::vector<Value> values;
        // Computed values are converted to the column's field right away, so Min, Max and Sum work
        // on what would be stored. Count columns, and those without a computation, stay null until
        // the rows are written.
        for (const DerivedColumn& c : columns)
            values.push_back(c.kind == Kind::Count || !c.compute
                                 ? Value()
                                 : fieldValue(c.field, c.compute(source), def.name, 0));
        if (!grouped) {
            rows.push_back({std::move(values), {}, 1});
            continue;
        }
        // The key keeps each GroupBy value as a string of its own rather than joining them, so
        // that "ab", "c" and "a", "bc" remain two groups.
        std::vector<std::string> groupKey;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].kind == Kind::GroupBy)
                groupKey.push_back(values[i].text());
        // rows.size() is the index a new group will get, so it must be taken before the push
        // below. For a known key, emplace changes nothing and gives back the index stored earlier.
        auto [it, isNew] = groupOf.emplace(groupKey, rows.size());
        if (isNew) {
            // Sums and count start at zero because the first record passes through the code below
            // like any other. Value and GroupBy columns keep what this first record gave them.
            rows.push_back({values, std::vector<double>(columns.size(), 0.0), 0});
        }
        Group& g = rows[it->second];
        ++g.count;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            switch (columns[i].kind) {
            case Kind::Sum:
                g.sums[i] += values[i].number();
                break;
            case Kind::Min:
            case Kind::Max: {
                const Value& a = values[i];
                const Value& b = g.values[i];
                bool less = false;
                if (a.isText())
                    less = a.text() < b.text();
                else if (a.isDate())
                    less = a.date() < b.date();
                else if (a.isDateTime())
                    less = a.dateTime() < b.dateTime();
                else if (a.isNumber())
                    less = a.number() < b.number();
                // One comparison serves both kinds. With 5 held, Min takes 3 (less is true) and
                // leaves 7; Max takes 7 (less is false) and leaves 3. On a tie Max stores the
                // equal value again, which changes nothing in the order.
                if (less == (columns[i].kind == Kind::Min))
                    g.values[i] = values[i];
                break;
            }
            default:
                break;
            }
        }
    }
    // The narrowed reading is ended before the source is moved back, so that it covers the scan
    // alone.
    narrow.reset();
    if (startEof) {
        source.goBottom();
        source.skip();
    } else {
        source.go(startRecno);
    }

    // The writes: the table replaced as a whole.
    WriteScope write(*m_impl);
    if (m_impl->find(name))
        eraseTable(name);
    createTable(def);
    const auto table = m_impl->require(name, "derive table");
    TableStorage& storage = m_impl->storage(*table);
    std::int64_t recno = 0;
    for (Group& g : rows) {
        StoredRow row;
        row.recno = ++recno;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Counts and sums are known only now and are converted to their fields here. A value
            // still null becomes the field's empty value, so no null reaches the storage from the
            // other columns.
            if (columns[i].kind == Kind::Count)
                row.values.push_back(fieldValue(columns[i].field, g.count, def.name, recno));
            else if (columns[i].kind == Kind::Sum)
                row.values.push_back(fieldValue(columns[i].field, g.sums[i], def.name, recno));
            else if (g.values[i].isNull())
                row.values.push_back(emptyValue(columns[i].field));
            else
                row.values.push_back(g.values[i]);
        }
        computeKeys(*table, row);
        m_impl->beforeWrite(*table, recno, "derive table");
        storage.insertRow(row);
    }
    write.commit();
    return recno;
}

// The count starts with the next call of beforeWrite in this store, so n = 1 acts at the very next
// write. It acts once; passing 0 switches it off.
void Store::atNthWrite(int n, std::function<void()> action) {
    m_impl->writeActionCountdown = n;
    m_impl->writeAction = std::move(action);
}

void Store::failNthWrite(int n) {
    m_impl->failWriteCountdown = n;
}
// Applies to the next StepTransaction commit that gets as far as checking it, which also clears
// it. A WriteScope that commits on its own does not look at it.
void Store::failNextCommit(bool fail) {
    m_impl->failCommit = fail;
}

StoreBackend& Store::backend() {
    return *m_impl->backend;
}
LockFile& Store::locks() {
    return *m_impl->locks;
}

// ---- transactions -----------------------------------------------------------------------------

StoreTransaction::StoreTransaction(Store& store) : m_step({&store}) {}

// Nothing to do here: the destructor of m_step rolls back a transaction that was not committed.
StoreTransaction::~StoreTransaction() = default;

void StoreTransaction::commit() {
    m_step.commit();
}

bool StoreTransaction::isOpen(const Store& store) {
    return store.m_impl->transactionDepth > 0;
}

// Runs the action at once when no transaction is open. Otherwise it is queued on the store, run by
// the outermost StepTransaction once its commit succeeded, and dropped if that step rolls back.
void StoreTransaction::afterCommit(Store& store, std::function<void()> action) {
    Store::Impl& s = store.impl();
    if (s.transactionDepth == 0)
        action();
    else
        s.afterCommit.push_back(std::move(action));
}

// ---- steps over several stores ----------------------------------------------------------------

StepTransaction::StepTransaction(const std::vector<Store*>& stores) {
    // A store listed twice is kept once, or it would be joined to itself and its depth counted
    // double. The first store given becomes the leader.
    for (Store* store : stores)
        if (std::find(m_stores.begin(), m_stores.end(), store) == m_stores.end())
            m_stores.push_back(store);
    assert(!m_stores.empty());
    // There are three cases. With none open this step begins the transaction, with all open it
    // joins them, and anything between, such as 1 of 3, is refused and the open ones are marked so
    // that they cannot commit.
    const auto open = std::count_if(m_stores.begin(), m_stores.end(), [](Store* store) {
        return store->m_impl->transactionDepth > 0;
    });
    if (open > 0 && open < static_cast<std::ptrdiff_t>(m_stores.size())) {
        // A store cannot be taken into a step that has begun writing: its writes would be
        // committed apart from the others.
        for (Store* store : m_stores)
            if (store->m_impl->transactionDepth > 0)
                store->m_impl->transactionFailed = true;
        throw GeneralFailure("A step cannot take in another data file once it has begun", {}, 0, {},
                             "begin");
    }
    m_outer = open == 0;
    // The leader's backend begins for the whole group, with the others joined to it; later commits
    // and rollbacks therefore go to the leader's backend alone.
    if (m_outer) {
        Store::Impl& lead = *m_stores.front()->m_impl;
        std::vector<StoreBackend*> others;
        for (std::size_t i = 1; i < m_stores.size(); ++i)
            others.push_back(m_stores[i]->m_impl->backend.get());
        if (others.empty())
            lead.backend->begin();
        else
            lead.backend->beginJoined(others);
        // What an earlier step left behind is cleared only after the begin succeeded. Inner steps
        // skip this, or they would wipe the failure mark and the queued actions of the step around
        // them.
        for (Store* store : m_stores) {
            Store::Impl& s = *store->m_impl;
            ++s.transactionSerial;
            s.transactionFailed = false;
            s.afterCommit.clear();
        }
    }
    for (Store* store : m_stores)
        ++store->m_impl->transactionDepth;
}

// Reached without a commit, an inner step only marks the stores as failed, leaving the rollback to
// the outermost one. That step drops the queued actions, rolls back through the leader and then
// lets each store tidy up.
StepTransaction::~StepTransaction() {
    if (m_closed)
        return;
    for (Store* store : m_stores)
        --store->m_impl->transactionDepth;
    if (m_committed)
        return;
    if (!m_outer) {
        for (Store* store : m_stores)
            store->m_impl->transactionFailed = true;
        return;
    }
    for (Store* store : m_stores)
        store->m_impl->afterCommit.clear();
    m_stores.front()->m_impl->backend->rollback();
    for (Store* store : m_stores)
        store->m_impl->afterRollback();
}

// Takes the stores out of the step ahead of the destructor. m_closed tells the destructor that the
// depth has already been lowered.
void StepTransaction::close() {
    m_closed = true;
    for (Store* store : m_stores) {
        --store->m_impl->transactionDepth;
        store->m_impl->afterCommit.clear();
    }
}

void StepTransaction::commit() {
    if (m_committed || m_closed)
        return;
    // An inner step commits nothing by itself; its destructor still lowers the depth.
    if (!m_outer) {
        m_committed = true;
        return;
    }
    // From here the step is closed whatever happens: rolled back or kept in every store.
    const auto abandon = [&](const std::string& why) {
        close();
        m_stores.front()->m_impl->backend->rollback();
        for (Store* store : m_stores)
            store->m_impl->afterRollback();
        throw GeneralFailure(why, {}, 0, {}, "commit");
    };
    bool failCommit = false;
    for (Store* store : m_stores) {
        if (store->m_impl->transactionFailed)
            abandon("The transaction was rolled back: a step inside it failed");
        // The exchange stands first so that || cannot skip it: with the flag set in two stores,
        // both are cleared. The other way round, the second would stay set and fail a later
        // commit.
        failCommit = std::exchange(store->m_impl->failCommit, false) || failCommit;
    }
    if (failCommit)
        abandon("Commit failed (test hook)");
    try {
        m_stores.front()->m_impl->backend->commit();
    } catch (const EngineError& e) {
        close();
        for (Store* store : m_stores)
            store->m_impl->afterRollback();
        throw GeneralFailure("Commit failed: " + e.message(), {}, 0, {}, "commit");
    }
    // The actions are collected and run only after each store is out of the step and its locks are
    // gone, so an action may begin a step of its own on the same stores.
    std::vector<std::function<void()>> actions;
    for (Store* store : m_stores) {
        Store::Impl& s = *store->m_impl;
        --s.transactionDepth;
        s.releaseStepLocks();
        for (auto& action : s.afterCommit)
            actions.push_back(std::move(action));
        s.afterCommit.clear();
    }
    m_committed = true;
    // Set before the actions run: if one throws, the data is already committed and the destructor
    // must neither roll back nor lower the depth again.
    m_closed = true;
    for (const auto& action : actions)
        action();
}

} // namespace zentu::engine
