// What the benchmarks' raw SQLite yardsticks share: statements prepared once, failures thrown,
// and the settings the program's own tables are kept with (a rollback journal, every commit
// synced, a 64 MB page cache), so that the engine and its yardstick pay for the same safety.
#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace zentu::rawsql {

inline constexpr const char* kStoreSettings =
    "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA cache_size = -65536;";

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

inline void exec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql) : m_db(db) {
        check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_s, nullptr),
              db);
    }
    ~RawStatement() { sqlite3_finalize(m_s); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    sqlite3_stmt* get() const { return m_s; }
    bool step() {
        const int rc = sqlite3_step(m_s);
        check(rc, m_db);
        return rc == SQLITE_ROW;
    }
    void reset() { sqlite3_reset(m_s); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_s = nullptr;
};

} // namespace zentu::rawsql
