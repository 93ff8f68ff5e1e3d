// What a column holds in the database file itself, read with SQLite past the engine: for the
// tests that show a value is never kept in the clear.
#pragma once

#include "engine/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::testing {

// The stored texts of `field` of `table`, one per record in record order.
inline std::vector<std::string> rawColumn(const engine::Store& store, std::string_view table,
                                          std::string_view field) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store.databaseFile().string().c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << store.databaseFile();
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* find = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT t.id, f.pos FROM _tables t JOIN _fields f ON f.tableid = t.id "
                       "WHERE t.lname = lower(?1) AND lower(f.name) = lower(?2)",
                       -1, &find, nullptr);
    sqlite3_bind_text(find, 1, std::string(table).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(find, 2, std::string(field).c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(find) != SQLITE_ROW) {
        ADD_FAILURE() << "no column " << field << " in " << table;
    } else {
        const std::string sql = "SELECT \"c" + std::to_string(sqlite3_column_int64(find, 1)) +
                                "\" FROM \"t" + std::to_string(sqlite3_column_int64(find, 0)) +
                                "\" ORDER BY recno";
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(read, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(read);
    }
    sqlite3_finalize(find);
    sqlite3_close(db);
    return values;
}

// The longest run of digits in `text`: a card number is at least 13.
inline std::size_t longestDigitRun(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (char c : text) {
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace zentu::testing
