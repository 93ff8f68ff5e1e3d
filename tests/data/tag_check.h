// Test helpers for the table families: a store in a temporary folder of the test's own, and
// renderings of a table's fields and of its records in a tag's order as short strings.
#pragma once

#include "data/catalog.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zentu::data::tagcheck {

using Row = std::vector<std::pair<std::string, engine::Value>>;

// One tag checked by writing `rows` into a fresh table and reading them back in its order.
struct TagCase {
    const char* name;
    engine::TableDef def;
    std::vector<Row> rows;
    const char* tag;
    const char* field; // rendered beside each record number
    const char* expected;
};

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override { m_store = engine::Store::open(m_folder); }
    void TearDown() override { m_store.reset(); }

    // Creates the table in the store and opens it shared, unbuffered.
    std::unique_ptr<engine::OpenTable> create(const engine::TableDef& def) {
        m_store->createTable(def);
        return std::make_unique<engine::OpenTable>(m_store, def.name);
    }

    // Appends one record per row.
    static void append(engine::OpenTable& table, const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            table.appendBlank();
            for (const auto& [field, value] : row)
                table.replace(field, value);
        }
    }

    // The records in the order of `tag`, as "recno:value" of `field` (trailing blanks cut),
    // separated by blanks.
    static std::string inTagOrder(engine::OpenTable& table, std::string_view tag,
                                  std::string_view field) {
        table.setOrder(tag);
        std::string out;
        for (table.goTop(); !table.eof(); table.skip()) {
            std::string value = table.value(field).text();
            value.erase(value.find_last_not_of(' ') + 1);
            if (!out.empty())
                out += ' ';
            out += std::to_string(table.recno()) + ":" + value;
        }
        return out;
    }

    // Each case in a table of its own, erased afterwards.
    void checkTags(const std::vector<TagCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            {
                auto table = create(c.def);
                append(*table, c.rows);
                EXPECT_EQ(inTagOrder(*table, c.tag, c.field), c.expected);
            }
            m_store->eraseTable(c.def.name);
        }
    }

    zentu::testing::TempFolder m_temp;
    const std::filesystem::path m_folder = m_temp.path();
    std::shared_ptr<engine::Store> m_store;
};

// "name C10", "name N11.3", "name L", ... for each named field of `def` as the store holds it;
// "name missing" for one it lacks. Joined with ", ".
inline std::string fieldTypes(const engine::TableDef& def, const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) {
        std::string one = name + " missing";
        for (const auto& field : def.fields) {
            if (field.name != name)
                continue;
            switch (field.type) {
            case engine::FieldType::Character:
                one = name + " C" + std::to_string(field.width);
                break;
            case engine::FieldType::Numeric:
                one = name + " N" + std::to_string(field.width) + "." +
                      std::to_string(field.decimals);
                break;
            case engine::FieldType::Integer:
                one = name + " I";
                break;
            case engine::FieldType::Currency:
                one = name + " Y";
                break;
            case engine::FieldType::Date:
                one = name + " D";
                break;
            case engine::FieldType::DateTime:
                one = name + " T";
                break;
            case engine::FieldType::Logical:
                one = name + " L";
                break;
            case engine::FieldType::Memo:
                one = name + " M";
                break;
            case engine::FieldType::Binary:
                one = name + " B";
                break;
            }
        }
        if (!out.empty())
            out += ", ";
        out += one;
    }
    return out;
}

inline engine::Date ymd(int year, int month, int day) {
    return engine::Date::fromYmd(year, month, day);
}

} // namespace zentu::data::tagcheck
