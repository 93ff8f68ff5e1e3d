// A store's database file as another program sees it through the plain SQLite library, past
// the engine: the sibling programs, a spreadsheet import, a person's own SQLite tool.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace zentu::testing {

class OutsideDatabase {
public:
    explicit OutsideDatabase(const std::filesystem::path& file, bool writable = false) {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_db);
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~OutsideDatabase() { sqlite3_close(m_db); }
    OutsideDatabase(const OutsideDatabase&) = delete;
    OutsideDatabase& operator=(const OutsideDatabase&) = delete;

    // The result of `sql`, a line per row, its values separated by " | ": texts quoted, numbers
    // as SQLite writes them, null, blobs by their size; or "error: " and SQLite's message.
    std::string query(const std::string& sql) {
        std::string out;
        return run(sql,
                   [&](sqlite3_stmt* s) {
                       for (int c = 0; c < sqlite3_column_count(s); ++c)
                           out += (c ? " | " : "") + show(s, c);
                       out += "\n";
                   })
                   ? out
                   : error();
    }

    // The column names of `sql`'s result, separated by ", "; or "error: " and SQLite's message.
    std::string columns(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return error();
        std::string out;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            out += (c ? ", " : "") + std::string(sqlite3_column_name(s, c));
        sqlite3_finalize(s);
        return out;
    }

    // Runs a statement that returns no rows: "ok" or "error: " and SQLite's message.
    std::string execute(const std::string& sql) {
        return run(sql, [](sqlite3_stmt*) {}) ? "ok" : error();
    }

private:
    template <typename EachRow> bool run(const std::string& sql, EachRow each) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            each(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }
    static std::string show(sqlite3_stmt* s, int c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_NULL:
            return "null";
        case SQLITE_BLOB:
            return "blob(" + std::to_string(sqlite3_column_bytes(s, c)) + ")";
        case SQLITE_TEXT:
            return "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))) +
                   "'";
        default:
            return reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        }
    }
    std::string error() const { return "error: " + std::string(sqlite3_errmsg(m_db)); }

    sqlite3* m_db = nullptr;
};

} // namespace zentu::testing
