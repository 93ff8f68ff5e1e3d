// What the engine's tests share: a temporary folder per test and a store in it.
#pragma once

#include "engine/open_table.h"
#include "engine/store.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zentu::engine::testing {

using zentu::testing::TempFolder;

inline TagDef tag(std::string name, std::string key, std::string filter = {}, bool unique = false,
                  bool descending = false) {
    return {std::move(name), std::move(key), std::move(filter), unique, descending};
}

inline FieldChange addField(FieldDef field, std::string after = {}) {
    return {FieldChange::Kind::Add, {}, std::move(field), std::move(after)};
}
inline FieldChange alterField(std::string name, FieldDef field) {
    return {FieldChange::Kind::Alter, std::move(name), std::move(field), {}};
}
inline FieldChange dropField(std::string name) {
    return {FieldChange::Kind::Drop, std::move(name), {}, {}};
}
inline FieldChange renameField(std::string name, std::string to) {
    return {FieldChange::Kind::Rename, std::move(name), FieldDef{std::move(to)}, {}};
}

// `text` `times` over: the long sources of a damaged catalog.
inline std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A value as a test shows it: texts quoted (blanks show), dates as YYYYMMDD or "empty".
inline std::string show(const Value& v) {
    if (v.isNull())
        return "null";
    if (v.isText())
        return "'" + v.text() + "'";
    if (v.isDate())
        return v.date().isEmpty() ? "empty" : v.date().ymd8();
    if (v.isDateTime())
        return v.dateTime().isEmpty() ? "empty" : v.dateTime().stamp19();
    if (v.isLogical())
        return v.logical() ? "T" : "F";
    if (v.isBytes())
        return "bytes(" + std::to_string(v.bytes().size()) + ")";
    return v.text();
}

// The table from the top in its current order, one line per record: the record number, a
// "*" when deleted, the current key (in a tag) and the chosen fields.
inline std::string render(OpenTable& table, const std::vector<std::string>& fields) {
    std::string out;
    for (table.goTop(); !table.eof(); table.skip()) {
        out += std::to_string(table.recno());
        if (table.isDeleted())
            out += "*";
        if (!table.order().empty())
            out += " " + show(table.currentKey());
        for (const std::string& f : fields)
            out += " " + show(table.value(f));
        out += "\n";
    }
    return out;
}

// A test fixture with a store in its own folder.
class StoreTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::shared_ptr<Store> m_store = Store::open(m_folder.path());
};

} // namespace zentu::engine::testing
