// Raw SQLite tables of the shape of an engine table (a column per field, a key column per tag
// with its index, record number and deleted mark) and their rows copied in from the engine's
// table, for yardsticks that read the program's own data with raw statements.
#pragma once

#include "engine/open_table.h"
#include "raw_location.h"

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::availability::bench {

inline std::string identifier(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The raw key column of a tag: k_ and the tag's name.
inline std::string keyColumn(std::string_view tag) {
    return identifier("k_" + std::string(tag));
}

inline const char* rawColumnType(engine::FieldType type) {
    switch (type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Currency:
        return "REAL";
    case engine::FieldType::Integer:
    case engine::FieldType::Date:
    case engine::FieldType::Logical:
        return "INTEGER";
    case engine::FieldType::Binary:
        return "BLOB";
    default:
        return "TEXT";
    }
}

// Binds a field value or key as the engine keeps it: dates as day numbers, stamps as text,
// logicals as 0 or 1.
inline void bindValue(sqlite3_stmt* s, int i, const engine::Value& v) {
    if (v.isText() || v.isBytes()) {
        const std::string& text = v.bytes();
        sqlite3_bind_text(s, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (v.isInteger()) {
        sqlite3_bind_int64(s, i, v.integer());
    } else if (v.isNumber()) {
        sqlite3_bind_double(s, i, v.number());
    } else if (v.isLogical()) {
        sqlite3_bind_int(s, i, v.logical() ? 1 : 0);
    } else if (v.isDate() && !v.date().isEmpty()) {
        sqlite3_bind_int64(s, i, v.date().dayNumber());
    } else if (v.isDateTime() && !v.dateTime().isEmpty()) {
        const std::string stamp = v.dateTime().stamp14();
        sqlite3_bind_text(s, i, stamp.c_str(), static_cast<int>(stamp.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(s, i);
    }
}

// A value read by a raw statement as the engine holds it for `field`.
inline engine::Value columnValue(sqlite3_stmt* s, int column, const engine::FieldDef& field) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (field.type == engine::FieldType::Date)
            return engine::Date::fromDayNumber(sqlite3_column_int64(s, column));
        if (field.type == engine::FieldType::Logical)
            return sqlite3_column_int64(s, column) != 0;
        return static_cast<std::int64_t>(sqlite3_column_int64(s, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(s, column);
    default: {
        const std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
        if (field.type == engine::FieldType::DateTime)
            return engine::DateTime::fromStamp14(text);
        return text;
    }
    }
}

// Makes the raw table of `table`'s shape, named as the engine names it, and copies its records
// into it with their record numbers, deleted marks and every tag's key (null outside a tag's
// filter). The engine table's order is left on record order.
inline void copyTable(sqlite3* db, engine::OpenTable& table) {
    const std::string name = identifier(table.tableName());
    const std::vector<engine::FieldDef>& fields = table.fields();
    const std::vector<engine::TagDef> tags = table.tags();

    std::string create = "CREATE TABLE " + name + " (recno INTEGER PRIMARY KEY, del INTEGER NOT "
                                                  "NULL DEFAULT 0";
    std::string columns = "recno, del";
    std::string params = "?1, ?2";
    int p = 2;
    for (const engine::FieldDef& f : fields) {
        create += ", " + identifier(f.name) + " " + rawColumnType(f.type);
        columns += ", " + identifier(f.name);
        params += ", ?" + std::to_string(++p);
    }
    for (const engine::TagDef& t : tags)
        create += ", " + keyColumn(t.name);
    check(sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr), db);
    for (const engine::TagDef& t : tags)
        check(sqlite3_exec(db,
                           ("CREATE INDEX " + identifier(table.tableName() + "_" + t.name) + " ON " +
                            name + " (" + keyColumn(t.name) + (t.descending ? " DESC" : "") +
                            ", recno)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              db);

    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    {
        Statement insert(db, ("INSERT INTO " + name + " (" + columns + ") VALUES (" + params +
                              ")")
                                 .c_str());
        table.setShowDeleted(true);
        table.setOrder("");
        for (table.goTop(); !table.eof(); table.skip()) {
            insert.integer(1, table.recno()).integer(2, table.isDeleted() ? 1 : 0);
            for (std::size_t i = 0; i < fields.size(); ++i)
                bindValue(insert.get(), static_cast<int>(3 + i), table.value(i));
            insert.run();
        }
        for (const engine::TagDef& t : tags) {
            Statement setKey(db, ("UPDATE " + name + " SET " + keyColumn(t.name) +
                                  " = ?2 WHERE recno = ?1")
                                     .c_str());
            table.setOrder(t.name);
            for (table.goTop(); !table.eof(); table.skip()) {
                setKey.integer(1, table.recno());
                bindValue(setKey.get(), 2, table.currentKey());
                setKey.run();
            }
        }
        table.setOrder("");
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

} // namespace zentu::availability::bench
