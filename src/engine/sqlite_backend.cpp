// The SQLite storage of a store.
//
// Layout of the database file:
//   _meta(version)            one row; the catalog version, raised by every catalog change
//   _tables(id, name, lname, reindexed)   ids are never used again: locks are kept by id
//   _fields(tableid, pos, name, type, width, decimals)
//   _tags(tableid, pos, name, keyexpr, filter, isunique, descending)
//   t<id>                     a table's rows: recno INTEGER PRIMARY KEY, del, c0..cn-1 (one
//                             column per field), k0..km-1 (one key column per tag)
//   t<id>_k<j>                the index of tag j on (k<j>, recno), holding only the records
//                             inside the tag's filter (key not NULL)
//   "<table name>"            a read-only view of t<id> by the table's own names (see below)
// The names in SQL text are these generated names and the catalog's table and field names,
// always quoted; every value is bound.
#include "engine/errors.h"
#include "engine/field_values.h"
#include "engine/store_backend.h"
#include "engine/text.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <unordered_map>
#include <utility>

namespace zentu::engine {

namespace {

constexpr int kBusyTimeoutMs = 5000;

[[noreturn]] void fail(int rc, const std::string& message, const std::string& operation) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw TableInUse("File is in use by another: " + message, {}, 0, {}, operation);
    throw GeneralFailure("Table engine failure: " + message, {}, 0, {}, operation);
}

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& operation) {
    fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), operation);
}

std::string sqlName(const std::string& identifier) {
    std::string quoted = "\"";
    for (const char c : identifier)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// A column of the row a statement stands on, read through SQLite's value of it: one call of
// the statement's interface for the column, where asking its type, text and length of the
// statement would make one each (each taking the connection's error state in and out), for
// every column of every row read. Valid until the statement steps on or is reset. The value
// is read on the thread that steps the statement, as every connection of a store is.
class Column {
public:
    Column(sqlite3_stmt* s, int c) : m_value(sqlite3_column_value(s, c)) {}
    int type() const { return sqlite3_value_type(m_value); }
    bool isNull() const { return type() == SQLITE_NULL; }
    std::int64_t integer() const { return sqlite3_value_int64(m_value); }
    double number() const { return sqlite3_value_double(m_value); }
    // The text first, then its length, as SQLite asks.
    std::string_view text() const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(m_value));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(m_value)))
                 : std::string_view();
    }
    std::string blob() const {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(m_value));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(m_value)))
                 : std::string();
    }

private:
    sqlite3_value* m_value;
};

// A prepared statement, reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const std::string& sql) : m_db(db) {
        const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc, "prepare");
        m_params = sqlite3_bind_parameter_count(m_stmt);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept
        : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_params(other.m_params) {
    }
    Statement& operator=(Statement&& other) noexcept {
        std::swap(m_db, other.m_db);
        std::swap(m_stmt, other.m_stmt);
        std::swap(m_params, other.m_params);
        return *this;
    }

    bool prepared() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    int parameterCount() const { return m_params; }

    void bindNull(int i) { check(sqlite3_bind_null(m_stmt, i)); }
    void bindInt(int i, std::int64_t v) { check(sqlite3_bind_int64(m_stmt, i, v)); }
    void bindDouble(int i, double v) { check(sqlite3_bind_double(m_stmt, i, v)); }
    void bindText(int i, const std::string& v) {
        check(sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // Text that stays in place until the statement is reset, as a row's values do while the
    // row is written or read on from: bound without a copy (reset() clears every binding).
    void bindTextInPlace(int i, const std::string& v) {
        check(sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC));
    }
    void bindBlob(int i, const std::string& v) {
        check(sqlite3_bind_blob(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // A key: Null, Text, Number or Integer.
    void bindKey(int i, const Value& key) {
        if (const auto* text = std::get_if<std::string>(&key.storage()))
            bindTextInPlace(i, *text);
        else if (key.isInteger())
            bindInt(i, key.integer());
        else if (key.isNumber())
            bindDouble(i, key.number());
        else
            bindNull(i);
    }

    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        sqlite3_reset(m_stmt);
        fail(m_db, rc, "step");
    }
    void run() {
        step();
        reset();
    }
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // For a statement whose every parameter is bound again before each step: the bindings
    // left (text bound in place among them) are never read.
    void resetKeepingBindings() { sqlite3_reset(m_stmt); }

    std::int64_t columnInt(int c) const { return sqlite3_column_int64(m_stmt, c); }
    double columnDouble(int c) const { return sqlite3_column_double(m_stmt, c); }
    bool columnIsNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    std::string columnText(int c) const { return std::string(columnTextView(c)); }
    // Valid until the statement steps on or is reset.
    std::string_view columnTextView(int c) const { return Column(m_stmt, c).text(); }
    std::string columnBlob(int c) const { return Column(m_stmt, c).blob(); }

private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            fail(m_db, rc, "bind");
    }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    int m_params = 0;
};

// Resets a statement however the scope is left.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& s) : m_s(s) {}
    ~ResetOnExit() { m_s.reset(); }

private:
    Statement& m_s;
};

// The same for a statement whose every parameter each use binds.
class ResetKeepingBindingsOnExit {
public:
    explicit ResetKeepingBindingsOnExit(Statement& s) : m_s(s) {}
    ~ResetKeepingBindingsOnExit() { m_s.resetKeepingBindings(); }

private:
    Statement& m_s;
};

void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        fail(db, rc, "execute");
}

const char* columnType(FieldType type) {
    switch (type) {
    case FieldType::Character:
    case FieldType::Memo:
    case FieldType::DateTime:
        return "TEXT";
    case FieldType::Numeric:
    case FieldType::Currency:
        return "REAL";
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::Logical:
        return "INTEGER";
    case FieldType::Binary:
        return "BLOB";
    }
    return "";
}

void bindField(Statement& s, int i, const FieldDef& field, const Value& v) {
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        if (const auto* text = std::get_if<std::string>(&v.storage()))
            s.bindTextInPlace(i, *text);
        else
            s.bindText(i, v.text());
        break;
    case FieldType::Numeric:
    case FieldType::Currency:
        s.bindDouble(i, v.number());
        break;
    case FieldType::Integer:
        s.bindInt(i, v.integer());
        break;
    case FieldType::Date: {
        const Date d = v.date();
        if (d.isEmpty())
            s.bindNull(i);
        else
            s.bindInt(i, d.dayNumber());
        break;
    }
    case FieldType::DateTime: {
        const DateTime t = v.dateTime();
        if (t.isEmpty())
            s.bindNull(i);
        else
            s.bindText(i, t.stamp14());
        break;
    }
    case FieldType::Logical:
        s.bindInt(i, v.logical() ? 1 : 0);
        break;
    case FieldType::Binary:
        s.bindBlob(i, v.bytes());
        break;
    }
}

// Reads column `c` into `into`, a value of a row read into again (texts keep their storage).
void readField(const Statement& s, int c, const FieldDef& field, Value& into) {
    const Column column(s.get(), c);
    switch (field.type) {
    case FieldType::Character:
        if (column.isNull())
            into = std::string(static_cast<std::size_t>(field.width), ' ');
        else
            into.assignText(column.text());
        return;
    case FieldType::Memo:
        into.assignText(column.text());
        return;
    case FieldType::Numeric:
    case FieldType::Currency:
        into = column.number();
        return;
    case FieldType::Integer:
        into = column.integer();
        return;
    case FieldType::Date:
        into = column.isNull() ? Date() : Date::fromDayNumber(column.integer());
        return;
    case FieldType::DateTime:
        into = column.isNull() ? DateTime() : DateTime::fromStamp14(column.text());
        return;
    case FieldType::Logical:
        into = column.integer() != 0;
        return;
    case FieldType::Binary:
        into = Value::Bytes{column.blob()};
        return;
    }
}

void readKey(const Statement& s, int c, Value& into) {
    const Column column(s.get(), c);
    switch (column.type()) {
    case SQLITE_NULL:
        into = Value();
        return;
    case SQLITE_INTEGER:
        into = column.integer();
        return;
    case SQLITE_FLOAT:
        into = column.number();
        return;
    default:
        into.assignText(column.text());
        return;
    }
}

// Every store keeps a rollback journal, on a local disk as on a network share. A business step
// that writes the files of several folders (an order and its bookings) commits them as one
// only through one connection with the other files attached, and SQLite keeps that promise
// (a super-journal naming every file's journal) only when none of them is in WAL mode: WAL
// commits each file on its own. A rollback journal also is what a network share needs.
constexpr const char* kJournalMode = "DELETE";

// ---- the tables by their own names -----------------------------------------------------------
//
// Beside each table's storage t<id> stands a view named as the table, for the sibling programs,
// spreadsheet imports and people who read a folder's tables with their own SQLite tools: the
// record number, the deletion mark and the fields by their own names in field order, dates and
// date-times as ISO text. The program itself never reads through the views. A view without
// triggers cannot be written, so no outside tool can write past the engine's locks and tag keys.
//
// Traps:
// - A view must describe the structure beside it: every structure change remakes the table's
//   view inside its own transaction, so a change rolled back leaves the old view.
// - A view over a storage table that is gone makes SQLite refuse every ALTER TABLE of the file,
//   and a rebuild renames the new storage into place: the view is dropped before its storage
//   goes and made again after, never left over a missing table.
// - A table named like the engine's own storage (t12, t12_k0, t12_new) or like SQLite's own
//   objects (sqlite_...) gets no view, which would take a name the storage needs.

bool hasView(const std::string& table) {
    static const std::regex storageName("t[0-9]+(_k[0-9]+|_new)?|sqlite_.*");
    return isValidTableName(table) && !std::regex_match(lower(table), storageName);
}

// A view of this engine reads one storage table and nothing else.
bool isEngineView(const std::string& sql) {
    static const std::regex readsStorage(" FROM \"t[0-9]+\"$");
    return std::regex_search(sql, readsStorage);
}

// Day 1 of the engine is 0001-01-01, which is Julian day 1721426 at noon.
constexpr std::int64_t kJulianDayOfDayZero = 1721425;

std::string viewColumn(const FieldDef& field, std::size_t index) {
    const std::string c = "c" + std::to_string(index);
    switch (field.type) {
    case FieldType::Date:
        return "date(" + c + " + " + std::to_string(kJulianDayOfDayZero) + ")";
    case FieldType::DateTime: {
        // YYYYMMDDhhmmss as YYYY-MM-DD hh:mm:ss, the form SQLite's own date functions give.
        const auto part = [&](int from, int length) {
            return "substr(" + c + ", " + std::to_string(from) + ", " + std::to_string(length) +
                   ")";
        };
        return part(1, 4) + " || '-' || " + part(5, 2) + " || '-' || " + part(7, 2) +
               " || ' ' || " + part(9, 2) + " || ':' || " + part(11, 2) + " || ':' || " +
               part(13, 2);
    }
    default:
        return c;
    }
}

// The statement that makes table `id`'s view, exactly as sqlite_master then keeps it, so that a
// view of another structure shows by comparing the two; empty when the table gets no view.
std::string viewSql(std::int64_t id, const TableDef& def) {
    if (!hasView(def.name))
        return {};
    // The fields keep their names; the engine's two columns give way to a field of theirs.
    const auto ownColumn = [&](const std::string& name) {
        const bool taken = std::any_of(def.fields.begin(), def.fields.end(),
                                       [&](const FieldDef& f) { return lower(f.name) == name; });
        return sqlName(taken ? "_" + name : name);
    };
    std::string sql = "CREATE VIEW " + sqlName(def.name) + " AS SELECT recno AS " +
                      ownColumn("recno") + ", del AS " + ownColumn("deleted");
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        if (!isValidFieldName(def.fields[i].name))
            return {}; // a damaged catalog entry, which the store refuses to use
        sql += ", " + viewColumn(def.fields[i], i) + " AS " + sqlName(def.fields[i].name);
    }
    return sql + " FROM " + sqlName("t" + std::to_string(id));
}

class SqliteTable;

class SqliteBackend final : public StoreBackend {
public:
    SqliteBackend(const std::string& file, bool create);
    ~SqliteBackend() override;

    void begin() override { m_begin.run(); }
    bool tryBegin() override {
        sqlite3_busy_timeout(m_db, 0);
        const int rc = sqlite3_step(m_begin.get());
        sqlite3_reset(m_begin.get());
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        if (rc == SQLITE_DONE)
            return true;
        if ((rc & 0xFF) == SQLITE_BUSY)
            return false;
        fail(m_db, rc, "begin");
    }
    void beginJoined(const std::vector<StoreBackend*>& others) override;
    void commit() override;
    void rollback() override;

    std::vector<CatalogEntry> readCatalog() override;
    std::int64_t catalogVersion() override {
        // Held, the version stands for the whole hold; inside a transaction this program may
        // change the catalog itself, so it is read again there.
        if (m_readHolds > 0 && m_heldVersion && sqlite3_get_autocommit(m_db))
            return *m_heldVersion;
        m_heldVersion.reset();
        ResetOnExit r(m_version);
        return m_version.step() ? m_version.columnInt(0) : 0;
    }
    // The version's statement is left on its row until the release: while a statement stands
    // on a row the connection keeps its read lock.
    void holdRead() override {
        if (m_readHolds++ > 0 || !sqlite3_get_autocommit(m_db))
            return;
        try {
            if (m_version.step())
                m_heldVersion = m_version.columnInt(0);
            else
                sqlite3_reset(m_version.get());
        } catch (...) {
            sqlite3_reset(m_version.get());
            --m_readHolds;
            throw;
        }
    }
    void releaseRead() override {
        if (m_readHolds == 0 || --m_readHolds > 0)
            return;
        if (m_heldVersion)
            sqlite3_reset(m_version.get());
        m_heldVersion.reset();
    }

    std::int64_t createTable(const TableDef& def, const std::vector<KeyType>& keyTypes,
                             DateTime created) override;
    void dropTable(std::int64_t id) override;
    void renameTable(std::int64_t id, const std::string& name) override;
    void rebuildTable(std::int64_t id, const TableDef& from, const TableDef& def,
                      const std::vector<KeyType>& keyTypes,
                      const std::function<bool(StoredRow&)>& convert) override;
    void setReindexed(std::int64_t id, DateTime when) override;
    TableStorage& table(std::int64_t id, const TableDef& def) override;

private:
    // A name of this store's file as the current connection reaches it.
    std::string qualified(const std::string& name) const {
        return sqlName(m_schema) + "." + sqlName(name);
    }
    struct JoinedConnection;
    struct Parked;
    // The connection kept for steps over this file and `others`, found or made.
    JoinedConnection& joinedConnection(const std::vector<SqliteBackend*>& others);
    // Reads and writes go through `step`, where this store's file is `schema`, with the
    // tables parked there; routeBack parks them there again and returns to the own connection.
    void routeThrough(JoinedConnection& step, std::size_t slot, const std::string& schema);
    void routeBack(JoinedConnection& step, std::size_t slot);
    void endJoin() noexcept;
    std::string journalMode(const std::string& schema);

    bool catalogExists() {
        Statement s(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '_meta'");
        return s.step();
    }
    void bumpCatalog() {
        exec(m_db, "UPDATE " + qualified("_meta") + " SET version = version + 1");
    }
    void writeCatalogEntry(std::int64_t id, const TableDef& def);
    void createPhysical(const std::string& name, const TableDef& def);
    void createIndexes(const std::string& table, std::int64_t id, const TableDef& def);
    // The statements that read one table's definition, prepared once for a read of the whole
    // catalog.
    struct DefinitionReads {
        Statement name, fields, tags;
    };
    DefinitionReads definitionReads();
    TableDef readDefinition(std::int64_t id);
    TableDef readDefinition(std::int64_t id, DefinitionReads& reads);

    // Table `id`'s view made afresh as `def` describes it (none when its name gets none).
    void makeView(std::int64_t id, const TableDef& def) {
        dropView(def.name);
        const std::string sql = viewSql(id, def);
        if (sql.empty())
            return;
        // In another store's step the view is named with this file's schema; SQLite keeps the
        // statement without it, as viewSql gives it, and reads the storage of the same file.
        const std::string unqualified = "CREATE VIEW " + sqlName(def.name);
        exec(m_db, "CREATE VIEW " + qualified(def.name) + sql.substr(unqualified.size()));
    }
    void dropView(const std::string& table) {
        if (hasView(table))
            exec(m_db, "DROP VIEW IF EXISTS " + qualified(table));
    }
    // The views that differ from the catalog as stored: to drop (by name), and to make.
    struct ViewChanges {
        std::vector<std::string> drop;
        std::vector<std::string> make;
    };
    ViewChanges staleViews();
    void keepViewsCurrent();

    std::string m_file;
    sqlite3* m_own = nullptr; // this store's own connection
    // The connection in use: the own one, or during a step over several files the step's
    // connection (this store's or another's, see beginJoined), where this file is m_schema.
    sqlite3* m_db = nullptr;
    std::string m_schema = "main";
    std::vector<SqliteBackend*> m_joined; // the other stores of this one's step
    JoinedConnection* m_step = nullptr;   // the connection of this one's step over several files
    // The connections of this store's steps over several files, one per set of files joined,
    // the last used last.
    std::vector<std::unique_ptr<JoinedConnection>> m_joinedConnections;
    Statement m_begin, m_commit, m_rollback, m_version;
    int m_readHolds = 0;
    std::optional<std::int64_t> m_heldVersion; // read by the hold, its statement on its row
    std::unordered_map<std::int64_t, std::unique_ptr<SqliteTable>> m_tables;
    // During a step over several files: its tables and catalog read as its own connection
    // reaches them, kept with their prepared statements for when the step ends. The step may
    // change a table's layout, so each is checked once against the catalog when used again.
    std::unordered_map<std::int64_t, std::unique_ptr<SqliteTable>> m_ownTables;
    Statement m_ownVersion;
};

class SqliteTable final : public TableStorage {
public:
    // `name`: the table's name as `db` reaches it, quoted.
    SqliteTable(sqlite3* db, std::string name, TableDef def)
        : m_db(db), m_name(std::move(name)), m_def(std::move(def)) {
        m_columns = "recno, del";
        for (std::size_t i = 0; i < m_def.fields.size(); ++i)
            m_columns += ", +c" + std::to_string(i);
        for (std::size_t j = 0; j < m_def.tags.size(); ++j)
            m_columns += ", +k" + std::to_string(j);
        m_nav.resize(m_def.tags.size() + 1);
    }

    bool laidOutAs(const TableDef& def) const {
        return def.fields == m_def.fields && def.tags == m_def.tags;
    }
    // Set when the table comes back from before a step of another store, which may have
    // changed its layout meanwhile: its next use checks it (see SqliteBackend::table).
    bool unchecked = false;

    std::int64_t recordCount() override {
        if (!m_count.prepared())
            m_count = Statement(m_db, "SELECT coalesce(max(recno), 0) FROM " + m_name);
        ResetOnExit r(m_count);
        return m_count.step() ? m_count.columnInt(0) : 0;
    }

    bool readRow(std::int64_t recno, StoredRow& row, const std::vector<char>* fields,
                 int keyOf) override {
        Statement& s = fields ? narrowRead(*fields, keyOf) : m_read;
        if (!s.prepared())
            s = Statement(m_db, "SELECT " + (fields ? narrowColumns(*fields, keyOf) : m_columns) +
                                    " FROM " + m_name + " WHERE recno = ?1");
        ResetOnExit r(s);
        s.bindInt(1, recno);
        if (!s.step())
            return false;
        readRow(s, row, fields, keyOf);
        return true;
    }

    void insertRow(const StoredRow& row) override {
        if (!m_insert.prepared()) {
            std::string params = "?1, ?2";
            const std::size_t n = 2 + m_def.fields.size() + m_def.tags.size();
            for (std::size_t i = 3; i <= n; ++i)
                params += ", ?" + std::to_string(i);
            // Every storage table is laid out in the order m_columns reads (createPhysical), so
            // the values go in column order without the names: SQLite finds each named column
            // by a search of the table's columns, which for a wide table costs more than the
            // rest of the preparation. A table of another width refuses the statement.
            m_insert = Statement(m_db, "INSERT INTO " + m_name + " VALUES (" + params + ")");
        }
        ResetKeepingBindingsOnExit r(m_insert);
        int p = 1;
        m_insert.bindInt(p++, row.recno);
        m_insert.bindInt(p++, row.deleted ? 1 : 0);
        for (std::size_t i = 0; i < m_def.fields.size(); ++i)
            bindField(m_insert, p++, m_def.fields[i], row.values[i]);
        for (std::size_t j = 0; j < m_def.tags.size(); ++j)
            m_insert.bindKey(p++, row.keys[j]);
        m_insert.step();
    }

    void updateRow(const StoredRow& row, const std::vector<int>& fields,
                   const std::vector<int>& keys, bool mark) override {
        std::vector<int>& signature = m_signature;
        signature.clear();
        if (mark)
            signature.push_back(-1);
        signature.insert(signature.end(), fields.begin(), fields.end());
        for (const int k : keys)
            signature.push_back(100000 + k);
        if (signature.empty())
            return;
        auto it = m_updates.find(signature);
        if (it == m_updates.end()) {
            std::string sets;
            int p = 1;
            const auto add = [&](const std::string& column) {
                sets += (sets.empty() ? "" : ", ") + column + " = ?" + std::to_string(p++);
            };
            if (mark)
                add("del");
            for (const int i : fields)
                add("c" + std::to_string(i));
            for (const int j : keys)
                add("k" + std::to_string(j));
            it =
                m_updates
                    .emplace(signature, Statement(m_db, "UPDATE " + m_name + " SET " + sets +
                                                            " WHERE recno = ?" + std::to_string(p)))
                    .first;
        }
        Statement& s = it->second;
        ResetKeepingBindingsOnExit r(s);
        int p = 1;
        if (mark)
            s.bindInt(p++, row.deleted ? 1 : 0);
        for (const int i : fields)
            bindField(s, p++, m_def.fields[static_cast<std::size_t>(i)],
                      row.values[static_cast<std::size_t>(i)]);
        for (const int j : keys)
            s.bindKey(p++, row.keys[static_cast<std::size_t>(j)]);
        s.bindInt(p, row.recno);
        s.step();
    }

    std::size_t fetch(const RowOrder& order, const RowPosition* from, int limit,
                      std::vector<StoredRow>& rows, const std::vector<char>* fields) override {
        assert(order.tag >= -1 && order.tag < static_cast<int>(m_def.tags.size()));
        const auto wantedAll = static_cast<std::size_t>(std::max(limit, 0));
        std::size_t count = 0;
        const auto bind = [&](Statement& s, int wanted) {
            s.bindInt(1, order.hideDeleted ? 0 : 1);
            s.bindInt(2, wanted);
            if (from && s.parameterCount() >= 3)
                s.bindKey(3, from->key);
            if (from && s.parameterCount() >= 4)
                s.bindInt(4, from->recno);
        };
        // Reads the rows of `s` from the one it stands on (when `more`) up to the limit.
        const auto collect = [&](Statement& s, bool more) {
            for (; more && count < wantedAll; more = s.step()) {
                if (count == rows.size())
                    rows.emplace_back();
                readRow(s, rows[count++], fields, order.tag);
            }
        };
        const auto take = [&](Phase phase) {
            const int wanted = static_cast<int>(wantedAll - count);
            if (wanted <= 0)
                return;
            Statement& s = navigation(order, phase, fields);
            ResetOnExit r(s);
            bind(s, wanted);
            collect(s, s.step());
        };
        if (!from) {
            take(Phase::Start);
        } else if (order.tag < 0) {
            take(Phase::Beyond);
        } else if (from->key.isNull()) {
            // A record outside the tag has no place in it to read on from.
            return 0;
        } else if (from->recno == 0 && order.forward) {
            take(Phase::AtKey);
        } else if (m_def.tags[static_cast<std::size_t>(order.tag)].unique && from->recno != 0) {
            take(Phase::Beyond);
        } else {
            // The keys beyond are opened before the ties are read, so that both come from one
            // read of the file: outside a transaction each read takes the file's lock anew.
            Statement& beyond = navigation(order, Phase::Beyond, fields);
            ResetOnExit r(beyond);
            bind(beyond, limit);
            const bool more = beyond.step();
            take(Phase::Ties);
            collect(beyond, more);
        }
        return count;
    }

    bool seekRow(const RowOrder& order, const Value& key, const SeekLimit* limit,
                 const std::vector<char>* fields, StoredRow& row) override {
        assert(order.tag >= 0 && order.tag < static_cast<int>(m_def.tags.size()) && order.forward);
        const Phase phase =
            !limit ? Phase::AtKey : limit->inclusive ? Phase::AtKeyUpTo : Phase::AtKeyBefore;
        Statement& s = navigation(order, phase, fields);
        // Every parameter of the statement is bound below, at every seek.
        ResetKeepingBindingsOnExit r(s);
        s.bindInt(1, order.hideDeleted ? 0 : 1);
        s.bindInt(2, 1);
        s.bindKey(3, key);
        if (limit)
            s.bindKey(5, limit->key);
        if (!s.step())
            return false;
        readRow(s, row, fields, order.tag);
        return true;
    }

    void scan(const std::function<void(const StoredRow&)>& each) override {
        Statement s(m_db, "SELECT " + m_columns + " FROM " + m_name + " ORDER BY recno");
        StoredRow row;
        while (s.step()) {
            readRow(s, row);
            each(row);
        }
    }

    void removeAll() override { exec(m_db, "DELETE FROM " + m_name); }

    std::vector<std::int64_t> recordNumbers(const RowOrder& order) override {
        assert(order.tag >= -1 && order.tag < static_cast<int>(m_def.tags.size()));
        const std::string& t = m_name;
        std::string where = "(?1 OR del = 0)";
        std::string orderBy = "recno ASC";
        if (order.tag >= 0) {
            const TagDef& tag = m_def.tags[static_cast<std::size_t>(order.tag)];
            const std::string k = "k" + std::to_string(order.tag);
            where += " AND " + k + " IS NOT NULL";
            orderBy = k + (tag.descending ? " DESC" : " ASC") + ", recno ASC";
            if (tag.unique)
                where += " AND NOT EXISTS (SELECT 1 FROM " + t + " AS u WHERE u." + k + " = " + t +
                         "." + k + " AND u.recno < " + t + ".recno)";
        }
        Statement s(m_db, "SELECT recno FROM " + t + " WHERE " + where + " ORDER BY " + orderBy);
        s.bindInt(1, order.hideDeleted ? 0 : 1);
        std::vector<std::int64_t> recnos;
        while (s.step())
            recnos.push_back(s.columnInt(0));
        return recnos;
    }

private:
    // Where a read of a tag starts: at its first entry; after an entry, as the entry's later
    // ties and then the keys beyond it; or at the first entry of a key, read forward, as one
    // read (AtKey), which is what every seek asks, also up to a limit key (?5) before it
    // (AtKeyBefore) or at it (AtKeyUpTo), beyond which a seek can find nothing it wants.
    enum class Phase { Start, Ties, Beyond, AtKey, AtKeyBefore, AtKeyUpTo };
    static constexpr int kPhases = 6;

    // The statements of narrow reads, by the fields read: a scan asks for the same fields row
    // after row, so the last asked for is tried before the look-up.
    Statement& narrowRead(const std::vector<char>& fields, int keyOf) {
        if (!m_lastNarrowRead || m_lastNarrowRead->first.second != keyOf ||
            m_lastNarrowRead->first.first != fields)
            m_lastNarrowRead = &*m_narrowRead.try_emplace({fields, keyOf}).first;
        return m_lastNarrowRead->second;
    }
    std::vector<std::array<Statement, 2 * kPhases>>&
    narrowNavigation(const std::vector<char>& fields) {
        if (!m_lastNarrowNav || m_lastNarrowNav->first != fields)
            m_lastNarrowNav = &*m_narrowNav.try_emplace(fields).first;
        return m_lastNarrowNav->second;
    }

    // With `fields`, only the key of tag `keyOf` (of the order read) is read with them.
    void readRow(const Statement& s, StoredRow& row, const std::vector<char>* fields = nullptr,
                 int keyOf = -1) const {
        row.recno = s.columnInt(0);
        row.deleted = s.columnInt(1) != 0;
        const std::size_t n = m_def.fields.size();
        row.values.resize(n);
        // A narrow read holds the wanted fields only, in field order, then the key read: of a
        // wide table a few, every field marked unread at once and the wanted ones read.
        int column = 2;
        if (!fields) {
            row.unread.clear();
            for (std::size_t i = 0; i < n; ++i)
                readField(s, column++, m_def.fields[i], row.values[i]);
        } else {
            row.unread.assign(n, 1);
            const char* const marks = fields->data();
            for (std::size_t i = 0;; ++i) {
                // Past the unwanted fields eight marks at a time.
                for (std::uint64_t eight = 0; i + 8 <= n; i += 8) {
                    std::memcpy(&eight, marks + i, 8);
                    if (eight != 0)
                        break;
                }
                while (i < n && !marks[i])
                    ++i;
                if (i == n)
                    break;
                readField(s, column++, m_def.fields[i], row.values[i]);
                row.unread[i] = 0;
            }
        }
        row.keys.resize(m_def.tags.size());
        row.unreadKeys.clear();
        if (fields)
            row.unreadKeys.assign(m_def.tags.size(), 1);
        for (std::size_t j = 0; j < m_def.tags.size(); ++j) {
            if (!fields)
                readKey(s, column++, row.keys[j]);
            else if (static_cast<int>(j) == keyOf) {
                readKey(s, column++, row.keys[j]);
                row.unreadKeys[j] = 0;
            }
        }
    }

    // The columns of a read of `fields` in the order of tag `keyOf`: those fields and that key
    // alone, so that a wide table read for a few fields hands over only those.
    std::string narrowColumns(const std::vector<char>& fields, int keyOf) const {
        std::string columns = "recno, del";
        for (std::size_t i = 0; i < m_def.fields.size(); ++i)
            if (fields[i])
                columns += ", +c" + std::to_string(i);
        if (keyOf >= 0)
            columns += ", +k" + std::to_string(keyOf);
        return columns;
    }

    // ?1: show deleted records (1) or not (0); ?2: the row limit; ?3: the key read on from;
    // ?4: the recno read on from; ?5: the limit key. With `fields` only the fields wanted and
    // the key of the tag read are read (see narrowColumns).
    Statement& navigation(const RowOrder& order, Phase phase,
                          const std::vector<char>* fields = nullptr) {
        const int slot = order.tag + 1;
        const int index = (order.forward ? 0 : kPhases) + static_cast<int>(phase);
        auto& statements = !fields ? m_nav : narrowNavigation(*fields);
        statements.resize(m_def.tags.size() + 1);
        Statement& s = statements[static_cast<std::size_t>(slot)][static_cast<std::size_t>(index)];
        if (s.prepared())
            return s;
        const std::string& t = m_name;
        const std::string recDir = order.forward ? "ASC" : "DESC";
        std::string where = "(?1 OR del = 0)";
        std::string orderBy;
        if (order.tag < 0) {
            if (phase == Phase::Beyond)
                where += order.forward ? " AND recno > ?4" : " AND recno < ?4";
            orderBy = "recno " + recDir;
        } else {
            const TagDef& tag = m_def.tags[static_cast<std::size_t>(order.tag)];
            const std::string k = "k" + std::to_string(order.tag);
            const bool keyAscending = order.forward != tag.descending;
            switch (phase) {
            case Phase::Start:
                where += " AND " + k + " IS NOT NULL";
                orderBy = k + (keyAscending ? " ASC" : " DESC") + ", recno " + recDir;
                break;
            case Phase::Ties:
                where += " AND " + k + " = ?3 AND recno " + (order.forward ? ">" : "<") + " ?4";
                orderBy = "recno " + recDir;
                break;
            case Phase::Beyond:
                where += " AND " + k + (keyAscending ? " > ?3" : " < ?3");
                orderBy = k + (keyAscending ? " ASC" : " DESC") + ", recno " + recDir;
                break;
            case Phase::AtKey:
            case Phase::AtKeyBefore:
            case Phase::AtKeyUpTo:
                where += " AND " + k + (keyAscending ? " >= ?3" : " <= ?3");
                if (phase == Phase::AtKeyBefore)
                    where += " AND " + k + (keyAscending ? " < ?5" : " > ?5");
                else if (phase == Phase::AtKeyUpTo)
                    where += " AND " + k + (keyAscending ? " <= ?5" : " >= ?5");
                orderBy = k + (keyAscending ? " ASC" : " DESC") + ", recno " + recDir;
                break;
            }
            if (tag.unique)
                where += " AND NOT EXISTS (SELECT 1 FROM " + t + " AS u WHERE u." + k + " = " + t +
                         "." + k + " AND u.recno < " + t + ".recno)";
        }
        const std::string columns = fields ? narrowColumns(*fields, order.tag) : m_columns;
        s = Statement(m_db, "SELECT " + columns + " FROM " + t + " WHERE " + where + " ORDER BY " +
                                orderBy + " LIMIT ?2");
        return s;
    }

    sqlite3* m_db;
    std::string m_name; // quoted, with its schema
    TableDef m_def;
    // The columns of a whole row as the reads list them. Each field and key is read as the
    // expression +c<i> (+k<j>), the same value: SQLite gives a result column that names a
    // table column its declared type and origin besides its name, copied for each column of
    // each statement as it is prepared, which for a wide table is a third of the preparation
    // of its whole-row reads. The program reads none of them.
    std::string m_columns;
    Statement m_count, m_read, m_insert;
    std::map<std::pair<std::vector<char>, int>, Statement> m_narrowRead; // by fields and key
    std::map<std::vector<int>, Statement> m_updates;
    std::vector<int> m_signature; // of the update at hand, read into again by the next
    std::vector<std::array<Statement, 2 * kPhases>> m_nav;
    // The same reads of only some fields, by the fields read.
    std::map<std::vector<char>, std::vector<std::array<Statement, 2 * kPhases>>> m_narrowNav;
    // The entries last used (map entries stay where they are).
    std::pair<const std::pair<std::vector<char>, int>, Statement>* m_lastNarrowRead = nullptr;
    std::pair<const std::vector<char>, std::vector<std::array<Statement, 2 * kPhases>>>*
        m_lastNarrowNav = nullptr;
};

struct SqliteBackend::Parked {
    std::unordered_map<std::int64_t, std::unique_ptr<SqliteTable>> tables;
    Statement version;
};

struct SqliteBackend::JoinedConnection {
    sqlite3* db = nullptr;
    std::vector<std::string> files; // the other files, attached as joined1, joined2, ...
    // This file and the others as they were when attached: a file made anew in the same place
    // since is another file, which this connection does not reach.
    std::vector<std::pair<dev_t, ino_t>> identities;
    Statement begin, commit, rollback;
    std::vector<Statement> journalModes; // of main, joined1, joined2, ...
    // [0] the tables of this store, [i] those of the store of files[i - 1], as reached here.
    std::vector<Parked> parked;

    ~JoinedConnection() {
        parked.clear();
        begin = {};
        commit = {};
        rollback = {};
        journalModes.clear();
        sqlite3_close_v2(db);
    }

    static std::string schema(std::size_t slot) {
        return slot == 0 ? std::string("main") : "joined" + std::to_string(slot);
    }
    std::string journalMode(std::size_t slot) {
        ResetOnExit r(journalModes[slot]);
        return journalModes[slot].step() ? journalModes[slot].columnText(0) : std::string();
    }
};

SqliteBackend::SqliteBackend(const std::string& file, bool create) : m_file(file) {
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreUnavailable("The data file cannot be opened: " + message, {}, 0, {},
                               "open " + file);
    }
    m_own = m_db;
    try {
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(m_db, 1);
        // A file another program still uses in WAL mode stays in it until the last one closes
        // it; it opens, but no step over several files takes it in until then.
        try {
            exec(m_db, std::string("PRAGMA journal_mode = ") + kJournalMode);
        } catch (const TableInUse&) {
        }
        exec(m_db, "PRAGMA synchronous = FULL");
        exec(m_db, "PRAGMA foreign_keys = OFF");
        // Room for the pages of a whole-table step (a rebuild writes every row and key of two
        // tables in one transaction): with SQLite's 2 MB the step spills half-written pages to
        // the file and reads them back many times over. Pages are taken only as they are used.
        exec(m_db, "PRAGMA cache_size = -65536");
        m_begin = Statement(m_db, "BEGIN IMMEDIATE");
        m_commit = Statement(m_db, "COMMIT");
        m_rollback = Statement(m_db, "ROLLBACK");
        // The catalog is made under the write lock only when it is missing: opening a store
        // must not wait for another program's transaction.
        if (!catalogExists()) {
            begin();
            exec(m_db,
                 "CREATE TABLE IF NOT EXISTS _meta (version INTEGER NOT NULL);"
                 "INSERT INTO _meta (version) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM _meta);"
                 "CREATE TABLE IF NOT EXISTS _tables (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "name TEXT NOT NULL, lname TEXT NOT NULL UNIQUE, reindexed TEXT);"
                 "CREATE TABLE IF NOT EXISTS _fields (tableid INTEGER NOT NULL, pos INTEGER NOT "
                 "NULL, name TEXT NOT NULL, type INTEGER NOT NULL, width INTEGER NOT NULL, "
                 "decimals INTEGER NOT NULL, PRIMARY KEY (tableid, pos));"
                 "CREATE TABLE IF NOT EXISTS _tags (tableid INTEGER NOT NULL, pos INTEGER NOT "
                 "NULL, name TEXT NOT NULL, keyexpr TEXT NOT NULL, filter TEXT NOT NULL, "
                 "isunique INTEGER NOT NULL, descending INTEGER NOT NULL, PRIMARY KEY "
                 "(tableid, pos));");
            commit();
        }
        m_version = Statement(m_db, "SELECT version FROM _meta");
        keepViewsCurrent();
    } catch (const EngineError& e) {
        rollback();
        m_begin = {};
        m_commit = {};
        m_rollback = {};
        m_version = {};
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreUnavailable("The data file cannot be opened: " + e.message(), {}, 0, {},
                               "open " + file);
    }
}

SqliteBackend::~SqliteBackend() {
    assert(m_db == m_own && m_joined.empty() && !m_step);
    m_joinedConnections.clear();
    m_tables.clear();
    m_ownTables.clear();
    m_ownVersion = {};
    m_begin = {};
    m_commit = {};
    m_rollback = {};
    m_version = {};
    sqlite3_close(m_db);
}

// HOW A STEP OVER SEVERAL FILES STAYS WHOLE. The step runs on one connection of this store's
// file with the other stores' files attached, as one transaction of that connection: BEGIN
// IMMEDIATE takes every file's write lock before anything is written (or fails, writing
// nothing), and COMMIT writes a super-journal that names every file's rollback journal before
// it commits any file. A program killed or a machine losing power part way leaves the
// super-journal behind; the next program to open any of the files finds its hot journal, sees
// the super-journal still there and rolls the file back, so every file is as before or every
// file is as after. That holds only when no file is in WAL mode, so a file in WAL is refused.
//
// The connection is not the store's own: SQLite expires every prepared statement of a
// connection when a file is detached from it, so a connection that attached and detached the
// files for each step would prepare all its statements again after each one. Nor may the own
// connection keep them attached: its BEGIN IMMEDIATE would then take every attached file's
// write lock for a step of its own file alone and hold up the other workstations. So each set
// of files joined gets a connection of its own that keeps them attached between steps, and
// every store of the step keeps its tables, with their statements, parked there for the next.
// Between steps that connection holds no lock of any file.
namespace {

bool identify(const std::string& file, std::pair<dev_t, ino_t>& identity) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    identity = {st.st_dev, st.st_ino};
    return true;
}

// Connections kept per store for steps over several files: a store joins few sets of files.
constexpr std::size_t kJoinedConnectionsKept = 4;

} // namespace

SqliteBackend::JoinedConnection&
SqliteBackend::joinedConnection(const std::vector<SqliteBackend*>& others) {
    std::vector<std::pair<dev_t, ino_t>> identities(others.size() + 1);
    identify(m_file, identities[0]);
    for (std::size_t i = 0; i < others.size(); ++i) {
        // SQLite would make a missing file anew, empty.
        if (!identify(others[i]->m_file, identities[i + 1]))
            throw StoreUnavailable("The data file does not exist", {}, 0, {},
                                   "join " + others[i]->m_file);
    }
    for (auto it = m_joinedConnections.begin(); it != m_joinedConnections.end(); ++it) {
        JoinedConnection& c = **it;
        if (c.files.size() != others.size() ||
            !std::equal(
                others.begin(), others.end(), c.files.begin(),
                [](const SqliteBackend* o, const std::string& f) { return o->m_file == f; }))
            continue;
        if (c.identities != identities) {
            m_joinedConnections.erase(it);
            break;
        }
        std::rotate(it, it + 1, m_joinedConnections.end());
        return *m_joinedConnections.back();
    }
    auto c = std::make_unique<JoinedConnection>();
    const int rc = sqlite3_open_v2(m_file.c_str(), &c->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail(c->db, rc, "join");
    sqlite3_busy_timeout(c->db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(c->db, 1);
    exec(c->db, "PRAGMA synchronous = FULL");
    exec(c->db, "PRAGMA foreign_keys = OFF");
    exec(c->db, "PRAGMA cache_size = -65536");
    for (std::size_t i = 0; i < others.size(); ++i) {
        Statement attach(c->db,
                         "ATTACH DATABASE ?1 AS " + sqlName(JoinedConnection::schema(i + 1)));
        attach.bindText(1, others[i]->m_file);
        attach.run();
        c->files.push_back(others[i]->m_file);
    }
    c->identities = identities;
    // Prepared once the files are attached: BEGIN IMMEDIATE prepared before would lock the
    // main file alone.
    c->begin = Statement(c->db, "BEGIN IMMEDIATE");
    c->commit = Statement(c->db, "COMMIT");
    c->rollback = Statement(c->db, "ROLLBACK");
    for (std::size_t slot = 0; slot <= others.size(); ++slot)
        c->journalModes.emplace_back(c->db, "PRAGMA " + sqlName(JoinedConnection::schema(slot)) +
                                                ".journal_mode");
    c->parked.resize(others.size() + 1);
    if (m_joinedConnections.size() >= kJoinedConnectionsKept)
        m_joinedConnections.erase(m_joinedConnections.begin());
    m_joinedConnections.push_back(std::move(c));
    return *m_joinedConnections.back();
}

void SqliteBackend::beginJoined(const std::vector<StoreBackend*>& others) {
    assert(m_db == m_own && m_joined.empty() && !m_step);
    std::vector<SqliteBackend*> stores;
    for (StoreBackend* other : others)
        stores.push_back(static_cast<SqliteBackend*>(other));
    // The step's connection, given up after a failure other than a file in use.
    JoinedConnection* connection = nullptr;
    const auto giveUp = [&] {
        const auto it = std::find_if(m_joinedConnections.begin(), m_joinedConnections.end(),
                                     [&](const auto& c) { return c.get() == connection; });
        if (it != m_joinedConnections.end())
            m_joinedConnections.erase(it);
    };
    try {
        if (journalMode("main") == "wal")
            throw StoreUnavailable("The data file is still in use in WAL mode", {}, 0, {},
                                   "join " + m_file);
        JoinedConnection& c = joinedConnection(stores);
        connection = &c;
        m_step = &c;
        routeThrough(c, 0, "main");
        for (std::size_t i = 0; i < stores.size(); ++i) {
            m_joined.push_back(stores[i]);
            stores[i]->routeThrough(c, i + 1, JoinedConnection::schema(i + 1));
        }
        const auto refuseWal = [&] {
            for (std::size_t slot = 0; slot < c.journalModes.size(); ++slot)
                if (c.journalMode(slot) == "wal")
                    throw StoreUnavailable("The data file is still in use in WAL mode", {}, 0, {},
                                           "join " + (slot == 0 ? m_file : c.files[slot - 1]));
        };
        refuseWal();
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            // A file that cannot be written would refuse only the step's first write to it.
            if (sqlite3_db_readonly(c.db, JoinedConnection::schema(i + 1).c_str()) == 1 ||
                ::access(c.files[i].c_str(), W_OK) != 0)
                throw StoreUnavailable("File access denied: the data file is read-only", {}, 0, {},
                                       "join " + c.files[i]);
        }
        // Takes the write lock of every file or fails (a file locked past the bounded wait)
        // before anything is written.
        c.begin.run();
        // Under the locks no other program can turn a file to WAL: asked again, the answer
        // holds for the whole step.
        refuseWal();
    } catch (const TableInUse&) {
        rollback();
        throw;
    } catch (const StoreUnavailable&) {
        rollback();
        giveUp();
        throw;
    } catch (const EngineError& e) {
        rollback();
        giveUp();
        throw StoreUnavailable("The data file cannot take part in the step: " + e.message(), {}, 0,
                               {}, "join");
    }
}

void SqliteBackend::commit() {
    Statement& commit = m_step ? m_step->commit : m_commit;
    assert(m_db == (m_step ? m_step->db : m_own));
    const int rc = sqlite3_step(commit.get());
    sqlite3_reset(commit.get());
    if (rc != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(m_db);
        rollback();
        fail(rc, message, "commit");
    }
    endJoin();
}

void SqliteBackend::rollback() {
    sqlite3* db = m_step ? m_step->db : m_own;
    Statement& rollback = m_step ? m_step->rollback : m_rollback;
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(rollback.get());
        sqlite3_reset(rollback.get());
    }
    endJoin();
}

void SqliteBackend::routeThrough(JoinedConnection& step, std::size_t slot,
                                 const std::string& schema) {
    Parked& parked = step.parked[slot];
    m_ownTables = std::move(m_tables);
    m_tables = std::move(parked.tables);
    parked.tables.clear();
    for (auto& [id, table] : m_tables)
        table->unchecked = true;
    // A read held on the own connection would keep the step's commit waiting on this file.
    if (m_heldVersion)
        sqlite3_reset(m_version.get());
    m_heldVersion.reset();
    m_ownVersion = std::move(m_version);
    m_db = step.db;
    m_schema = schema;
    m_version = parked.version.prepared()
                    ? std::move(parked.version)
                    : Statement(m_db, "SELECT version FROM " + qualified("_meta"));
}

void SqliteBackend::routeBack(JoinedConnection& step, std::size_t slot) {
    Parked& parked = step.parked[slot];
    parked.tables = std::move(m_tables);
    parked.version = std::move(m_version);
    m_tables = std::move(m_ownTables);
    m_ownTables.clear();
    for (auto& [id, table] : m_tables)
        table->unchecked = true;
    m_version = std::move(m_ownVersion);
    m_heldVersion.reset();
    m_db = m_own;
    m_schema = "main";
}

void SqliteBackend::endJoin() noexcept {
    if (!m_step)
        return;
    for (std::size_t i = 0; i < m_joined.size(); ++i)
        m_joined[i]->routeBack(*m_step, i + 1);
    m_joined.clear();
    if (m_db != m_own)
        routeBack(*m_step, 0);
    m_step = nullptr;
}

std::string SqliteBackend::journalMode(const std::string& schema) {
    Statement s(m_own, "PRAGMA " + sqlName(schema) + ".journal_mode");
    return s.step() ? s.columnText(0) : std::string();
}

namespace {

// A stored number as a field's type, width or decimals; one out of range reads as -1, which the
// store's checks refuse, rather than wrapping round to a width that looks right.
int catalogNumber(std::int64_t stored) {
    return stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()
               ? -1
               : static_cast<int>(stored);
}

} // namespace

SqliteBackend::DefinitionReads SqliteBackend::definitionReads() {
    return {Statement(m_db, "SELECT name FROM " + qualified("_tables") + " WHERE id = ?1"),
            Statement(m_db, "SELECT name, type, width, decimals FROM " + qualified("_fields") +
                                " WHERE tableid = ?1 ORDER BY pos"),
            Statement(m_db, "SELECT name, keyexpr, filter, isunique, descending FROM " +
                                qualified("_tags") + " WHERE tableid = ?1 ORDER BY pos")};
}

TableDef SqliteBackend::readDefinition(std::int64_t id) {
    DefinitionReads reads = definitionReads();
    return readDefinition(id, reads);
}

TableDef SqliteBackend::readDefinition(std::int64_t id, DefinitionReads& reads) {
    TableDef def;
    {
        Statement& s = reads.name;
        ResetOnExit r(s);
        s.bindInt(1, id);
        if (s.step())
            def.name = s.columnText(0);
    }
    {
        Statement& s = reads.fields;
        ResetOnExit r(s);
        s.bindInt(1, id);
        while (s.step())
            def.fields.push_back({s.columnText(0),
                                  static_cast<FieldType>(catalogNumber(s.columnInt(1))),
                                  catalogNumber(s.columnInt(2)), catalogNumber(s.columnInt(3))});
    }
    {
        Statement& s = reads.tags;
        ResetOnExit r(s);
        s.bindInt(1, id);
        while (s.step())
            def.tags.push_back({s.columnText(0), s.columnText(1), s.columnText(2),
                                s.columnInt(3) != 0, s.columnInt(4) != 0});
    }
    return def;
}

std::vector<StoreBackend::CatalogEntry> SqliteBackend::readCatalog() {
    std::vector<CatalogEntry> entries;
    {
        Statement s(m_db, "SELECT id, reindexed FROM " + qualified("_tables") + " ORDER BY id");
        while (s.step()) {
            CatalogEntry e;
            e.id = s.columnInt(0);
            e.reindexed = s.columnIsNull(1) ? DateTime() : DateTime::fromStamp14(s.columnText(1));
            entries.push_back(std::move(e));
        }
    }
    DefinitionReads reads = definitionReads();
    for (CatalogEntry& e : entries)
        e.def = readDefinition(e.id, reads);
    // A table whose fields and tags are as they were keeps its prepared statements: they name
    // the same columns, and SQLite prepares them again itself when another program rebuilt the
    // storage under them. Any other table's statements are prepared afresh from its new layout.
    std::unordered_map<std::int64_t, std::unique_ptr<SqliteTable>> kept;
    for (const CatalogEntry& e : entries) {
        const auto it = m_tables.find(e.id);
        if (it != m_tables.end() && it->second->laidOutAs(e.def))
            kept.emplace(e.id, std::move(it->second));
    }
    m_tables = std::move(kept);
    return entries;
}

SqliteBackend::ViewChanges SqliteBackend::staleViews() {
    std::map<std::string, std::string> wanted; // by lower-case table name
    std::vector<std::int64_t> ids;
    {
        Statement s(m_db, "SELECT id FROM _tables ORDER BY id");
        while (s.step())
            ids.push_back(s.columnInt(0));
    }
    for (const std::int64_t id : ids) {
        const TableDef def = readDefinition(id);
        if (std::string sql = viewSql(id, def); !sql.empty())
            wanted[lower(def.name)] = std::move(sql);
    }
    ViewChanges changes;
    Statement s(m_db, "SELECT name, sql FROM sqlite_master WHERE type = 'view'");
    while (s.step()) {
        const std::string name = s.columnText(0);
        const std::string sql = s.columnText(1);
        const auto it = wanted.find(lower(name));
        if (it != wanted.end() && it->second == sql)
            wanted.erase(it);
        else if (it != wanted.end() || isEngineView(sql))
            changes.drop.push_back(name);
    }
    for (auto& [name, sql] : wanted)
        changes.make.push_back(std::move(sql));
    return changes;
}

// A store made before the views were, or changed by a program that does not keep them, gets
// its views here. The program never reads them, so a store whose views cannot be brought up to
// date just now (another program is writing, the file is read-only) opens as it always did,
// without waiting, and the next open tries again.
void SqliteBackend::keepViewsCurrent() {
    const auto current = [](const ViewChanges& c) { return c.drop.empty() && c.make.empty(); };
    if (sqlite3_db_readonly(m_db, "main") == 1 || current(staleViews()))
        return;
    sqlite3_busy_timeout(m_db, 0);
    try {
        begin();
        // Again under the write lock: another program may have just done it.
        const ViewChanges changes = staleViews();
        for (const std::string& name : changes.drop)
            exec(m_db, "DROP VIEW IF EXISTS " + sqlName(name));
        for (const std::string& sql : changes.make)
            exec(m_db, sql);
        commit();
    } catch (const EngineError&) {
        rollback();
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

void SqliteBackend::writeCatalogEntry(std::int64_t id, const TableDef& def) {
    {
        Statement s(m_db, "DELETE FROM " + qualified("_fields") + " WHERE tableid = ?1");
        s.bindInt(1, id);
        s.run();
    }
    {
        Statement s(m_db, "DELETE FROM " + qualified("_tags") + " WHERE tableid = ?1");
        s.bindInt(1, id);
        s.run();
    }
    Statement field(m_db, "INSERT INTO " + qualified("_fields") +
                              " (tableid, pos, name, type, width, decimals) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        field.bindInt(1, id);
        field.bindInt(2, static_cast<std::int64_t>(i));
        field.bindText(3, f.name);
        field.bindInt(4, static_cast<int>(f.type));
        field.bindInt(5, f.width);
        field.bindInt(6, f.decimals);
        field.run();
    }
    Statement tag(m_db, "INSERT INTO " + qualified("_tags") +
                            " (tableid, pos, name, keyexpr, filter, isunique, "
                            "descending) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (std::size_t j = 0; j < def.tags.size(); ++j) {
        const TagDef& t = def.tags[j];
        tag.bindInt(1, id);
        tag.bindInt(2, static_cast<std::int64_t>(j));
        tag.bindText(3, t.name);
        tag.bindText(4, t.key);
        tag.bindText(5, t.filter);
        tag.bindInt(6, t.unique ? 1 : 0);
        tag.bindInt(7, t.descending ? 1 : 0);
        tag.run();
    }
}

void SqliteBackend::createPhysical(const std::string& name, const TableDef& def) {
    std::string sql = "CREATE TABLE " + qualified(name) +
                      " (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0";
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        sql += ", c" + std::to_string(i) + " " + columnType(def.fields[i].type);
    // Key columns take no type, so that each keeps the kind of value its tag computes.
    for (std::size_t j = 0; j < def.tags.size(); ++j)
        sql += ", k" + std::to_string(j);
    sql += ")";
    exec(m_db, sql);
}

void SqliteBackend::createIndexes(const std::string& table, std::int64_t id, const TableDef& def) {
    for (std::size_t j = 0; j < def.tags.size(); ++j) {
        const std::string k = "k" + std::to_string(j);
        const std::string index = "t" + std::to_string(id) + "_" + k;
        exec(m_db, "CREATE INDEX " + qualified(index) + " ON " + sqlName(table) + " (" + k +
                       (def.tags[j].descending ? " DESC" : " ASC") + ", recno ASC) WHERE " + k +
                       " IS NOT NULL");
    }
}

std::int64_t SqliteBackend::createTable(const TableDef& def, const std::vector<KeyType>&,
                                        DateTime created) {
    std::int64_t id = 0;
    {
        Statement s(m_db, "INSERT INTO " + qualified("_tables") +
                              " (name, lname, reindexed) VALUES (?1, lower(?1), ?2)");
        s.bindText(1, def.name);
        if (created.isEmpty())
            s.bindNull(2);
        else
            s.bindText(2, created.stamp14());
        s.run();
        id = sqlite3_last_insert_rowid(m_db);
    }
    writeCatalogEntry(id, def);
    const std::string name = "t" + std::to_string(id);
    createPhysical(name, def);
    createIndexes(name, id, def);
    makeView(id, def);
    bumpCatalog();
    return id;
}

void SqliteBackend::dropTable(std::int64_t id) {
    m_tables.erase(id);
    dropView(readDefinition(id).name);
    exec(m_db, "DROP TABLE IF EXISTS " + qualified("t" + std::to_string(id)));
    for (const char* catalog : {"_fields", "_tags"}) {
        Statement s(m_db, "DELETE FROM " + qualified(catalog) + " WHERE tableid = ?1");
        s.bindInt(1, id);
        s.run();
    }
    Statement s(m_db, "DELETE FROM " + qualified("_tables") + " WHERE id = ?1");
    s.bindInt(1, id);
    s.run();
    bumpCatalog();
}

void SqliteBackend::renameTable(std::int64_t id, const std::string& name) {
    dropView(readDefinition(id).name);
    Statement s(m_db, "UPDATE " + qualified("_tables") +
                          " SET name = ?1, lname = lower(?1) WHERE id = ?2");
    s.bindText(1, name);
    s.bindInt(2, id);
    s.run();
    makeView(id, readDefinition(id));
    bumpCatalog();
}

void SqliteBackend::rebuildTable(std::int64_t id, const TableDef& from, const TableDef& def,
                                 const std::vector<KeyType>&,
                                 const std::function<bool(StoredRow&)>& convert) {
    const std::string name = "t" + std::to_string(id);
    const std::string building = name + "_new";
    SqliteTable& old = static_cast<SqliteTable&>(table(id, from));
    dropView(from.name);
    exec(m_db, "DROP TABLE IF EXISTS " + qualified(building));
    createPhysical(building, def);
    {
        std::string params = "?1, ?2";
        const std::size_t n = 2 + def.fields.size() + def.tags.size();
        for (std::size_t i = 3; i <= n; ++i)
            params += ", ?" + std::to_string(i);
        std::string columns = "recno, del";
        for (std::size_t i = 0; i < def.fields.size(); ++i)
            columns += ", c" + std::to_string(i);
        for (std::size_t j = 0; j < def.tags.size(); ++j)
            columns += ", k" + std::to_string(j);
        Statement insert(m_db, "INSERT INTO " + qualified(building) + " (" + columns +
                                   ") VALUES (" + params + ")");
        old.scan([&](const StoredRow& source) {
            StoredRow row = source;
            if (!convert(row))
                return;
            int p = 1;
            insert.bindInt(p++, row.recno);
            insert.bindInt(p++, row.deleted ? 1 : 0);
            for (std::size_t i = 0; i < def.fields.size(); ++i)
                bindField(insert, p++, def.fields[i], row.values[i]);
            for (std::size_t j = 0; j < def.tags.size(); ++j)
                insert.bindKey(p++, row.keys[j]);
            insert.run();
        });
    }
    m_tables.erase(id);
    exec(m_db, "DROP TABLE " + qualified(name));
    // The rename must not look into the views: one that another program made over this
    // table's view reads nothing until the view is made again below, and SQLite would refuse
    // the rename for it. No view or trigger of the engine names the storage being renamed.
    exec(m_db, "PRAGMA legacy_alter_table = ON");
    try {
        exec(m_db, "ALTER TABLE " + qualified(building) + " RENAME TO " + sqlName(name));
    } catch (const EngineError&) {
        exec(m_db, "PRAGMA legacy_alter_table = OFF");
        throw;
    }
    exec(m_db, "PRAGMA legacy_alter_table = OFF");
    createIndexes(name, id, def);
    {
        Statement s(m_db, "UPDATE " + qualified("_tables") +
                              " SET name = ?1, lname = lower(?1) WHERE id = ?2");
        s.bindText(1, def.name);
        s.bindInt(2, id);
        s.run();
    }
    writeCatalogEntry(id, def);
    makeView(id, def);
    bumpCatalog();
}

void SqliteBackend::setReindexed(std::int64_t id, DateTime when) {
    Statement s(m_db, "UPDATE " + qualified("_tables") + " SET reindexed = ?1 WHERE id = ?2");
    if (when.isEmpty())
        s.bindNull(1);
    else
        s.bindText(1, when.stamp14());
    s.bindInt(2, id);
    s.run();
    bumpCatalog();
}

TableStorage& SqliteBackend::table(std::int64_t id, const TableDef& def) {
    auto it = m_tables.find(id);
    if (it != m_tables.end() && it->second->unchecked) {
        if (it->second->laidOutAs(def)) {
            it->second->unchecked = false;
        } else {
            m_tables.erase(it);
            it = m_tables.end();
        }
    }
    if (it == m_tables.end())
        it = m_tables
                 .emplace(id, std::make_unique<SqliteTable>(
                                  m_db, qualified("t" + std::to_string(id)), def))
                 .first;
    return *it->second;
}

// A new database file is made here, empty, before SQLite opens it: read and written by the
// owner and the installation's group only, whatever the umask. SQLite gives the journals it
// makes beside it (-wal, -shm, -journal) the database file's mode.
void makeDatabaseFile(const std::string& file) {
    constexpr mode_t kDatabaseFileMode = 0660;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kDatabaseFileMode);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw StoreUnavailable(std::string("The data file cannot be made: ") + std::strerror(errno),
                               {}, 0, {}, "open " + file);
    }
    const bool made = ::fchmod(fd, kDatabaseFileMode) == 0;
    const int error = errno;
    ::close(fd);
    if (!made)
        throw StoreUnavailable(std::string("The data file cannot be made: ") + std::strerror(error),
                               {}, 0, {}, "open " + file);
}

} // namespace

namespace {

// SQLite's allocations, kept for reuse by the thread that frees them. A write of a wide record
// makes and frees a buffer for each of its fields, and the SQLite this program runs on keeps no
// room of its own for them: the general allocator keeps only a few blocks of each size at hand
// and takes its slow path for the rest. Blocks up to kLargest bytes come in sizes of powers of
// two, and each thread keeps up to kKept of each size that it frees; larger ones are plain.
namespace reuse {

constexpr std::size_t kSmallest = 64;
constexpr int kSizes = 7; // 64 to 4096 bytes
constexpr std::size_t kLargest = kSmallest << (kSizes - 1);
constexpr int kKept = 128;

// Before each block, keeping the general allocator's alignment.
struct alignas(16) Header {
    std::size_t size; // usable bytes
    int sizeClass;    // -1 for a plain block
};
static_assert(sizeof(Header) == 16);

struct Kept {
    void* first[kSizes] = {};
    int count[kSizes] = {};
};

// Set while the thread's blocks can be kept: from its first allocation to its end.
thread_local Kept* t_kept = nullptr;
thread_local bool t_ended = false;

struct KeptOwner {
    Kept kept;
    ~KeptOwner() {
        t_kept = nullptr;
        t_ended = true;
        for (void*& first : kept.first)
            while (first) {
                void* next = *static_cast<void**>(first);
                std::free(static_cast<Header*>(first) - 1);
                first = next;
            }
    }
};

Kept* kept() {
    if (!t_kept && !t_ended) {
        static thread_local KeptOwner owner;
        t_kept = &owner.kept;
    }
    return t_kept;
}

int sizeClassOf(std::size_t n) {
    if (n > kLargest)
        return -1;
    int c = 0;
    for (std::size_t size = kSmallest; size < n; size <<= 1)
        ++c;
    return c;
}

Header* headerOf(void* p) {
    return static_cast<Header*>(p) - 1;
}

void* allocate(int bytes) {
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    const int c = sizeClassOf(n);
    if (c >= 0) {
        if (Kept* k = kept(); k && k->first[c]) {
            void* p = k->first[c];
            k->first[c] = *static_cast<void**>(p);
            --k->count[c];
            return p;
        }
    }
    const std::size_t size = c >= 0 ? kSmallest << c : n;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h)
        return nullptr;
    h->size = size;
    h->sizeClass = c;
    return h + 1;
}

void release(void* p) {
    if (!p)
        return;
    Header* h = headerOf(p);
    if (h->sizeClass >= 0)
        if (Kept* k = kept(); k && k->count[h->sizeClass] < kKept) {
            *static_cast<void**>(p) = k->first[h->sizeClass];
            k->first[h->sizeClass] = p;
            ++k->count[h->sizeClass];
            return;
        }
    std::free(h);
}

void* reallocate(void* p, int bytes) {
    if (!p)
        return allocate(bytes);
    const std::size_t held = headerOf(p)->size;
    if (bytes > 0 && static_cast<std::size_t>(bytes) <= held)
        return p;
    void* moved = allocate(bytes);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::min(held, static_cast<std::size_t>(bytes > 0 ? bytes : 0)));
    release(p);
    return moved;
}

int sizeOf(void* p) {
    return p ? static_cast<int>(headerOf(p)->size) : 0;
}

int roundUp(int bytes) {
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    const int c = sizeClassOf(n);
    return static_cast<int>(c >= 0 ? kSmallest << c : (n + 7) & ~std::size_t{7});
}

int start(void*) {
    return SQLITE_OK;
}
void stop(void*) {}

} // namespace reuse

// SQLite counts every allocation of the process under one lock, for figures this program never
// asks for; uncounted, an allocation is a plain one. Its allocations go through `reuse`. Only
// possible before SQLite starts: a process that started it already keeps its own.
void stopCountingAllocations() {
    static const bool once = [] {
        static const sqlite3_mem_methods methods{reuse::allocate, reuse::release, reuse::reallocate,
                                                 reuse::sizeOf,   reuse::roundUp, reuse::start,
                                                 reuse::stop,     nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

} // namespace

std::unique_ptr<StoreBackend> openSqliteBackend(const std::string& file, bool create) {
    stopCountingAllocations();
    if (!create && !std::filesystem::exists(file))
        throw StoreUnavailable("The data file does not exist", {}, 0, {}, "open " + file);
    if (create)
        makeDatabaseFile(file);
    return std::make_unique<SqliteBackend>(file, create);
}

} // namespace zentu::engine
