// What the tests of the upgrade steps, the format installs and the index rebuild share: the
// spine's installation with stores in it, tables made in an older format, and renderings of a
// table's structure and records as lines.
#pragma once

#include "data/card_fields.h"
#include "data/field_tests.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "spine_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentu::shell::fixture {

inline std::string typeName(const engine::FieldDef& field) {
    switch (field.type) {
    case engine::FieldType::Character:
        return "C" + std::to_string(field.width);
    case engine::FieldType::Numeric:
        return "N" + std::to_string(field.width) + "." + std::to_string(field.decimals);
    case engine::FieldType::Integer:
        return "I";
    case engine::FieldType::Currency:
        return "Y";
    case engine::FieldType::Date:
        return "D";
    case engine::FieldType::DateTime:
        return "T";
    case engine::FieldType::Logical:
        return "L";
    case engine::FieldType::Memo:
        return "M";
    case engine::FieldType::Binary:
        return "B";
    }
    return "?";
}

inline std::string lowerName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// The fields as "name type" lines in name order, so that two formats compare whatever the
// order their columns were added in.
inline std::string structureOf(const std::vector<engine::FieldDef>& fields) {
    std::vector<std::string> lines;
    for (const auto& field : fields)
        lines.push_back(lowerName(field.name) + " " + typeName(field));
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// `def` without the fields named (and without the tags that read them), with the fields of
// `older` in place of those of the same name or added when missing.
inline engine::TableDef olderFormat(engine::TableDef def, const std::vector<std::string>& without,
                                    const std::vector<engine::FieldDef>& older = {}) {
    std::vector<engine::FieldDef> fields;
    for (const auto& field : def.fields) {
        const bool dropped = std::any_of(without.begin(), without.end(), [&](const auto& name) {
            return lowerName(name) == lowerName(field.name);
        });
        if (!dropped)
            fields.push_back(field);
    }
    for (const auto& field : older) {
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
            return lowerName(f.name) == lowerName(field.name);
        });
        if (it != fields.end())
            *it = field;
        else
            fields.push_back(field);
    }
    def.tags = data::tagsForFields(def, fields);
    def.fields = fields;
    return def;
}

// The values of `fields` in every record, one record a line: "recno: f=value|f=value". A sealed
// card value shows what it opens to with the key of the table's folder: "sealed(4111...)".
inline std::string recordsOf(engine::OpenTable& table, const std::vector<std::string>& fields) {
    data::CardFields cards(table.store().folder());
    std::string text;
    for (std::int64_t recno = 1; recno <= table.recordCount(); ++recno) {
        table.go(recno);
        text += std::to_string(recno) + ":";
        for (const auto& field : fields) {
            std::string value = table.fieldIndex(field) ? table.value(field).text() : "(none)";
            value.erase(value.find_last_not_of(' ') + 1);
            if (data::isSealed(value))
                value = "sealed(" + cards.open(value).value_or("unreadable") + ")";
            text += " " + field + "=" + value;
        }
        text += "\n";
    }
    return text;
}

// The table in the order of `tag`: one line per record, its number and its key.
inline std::string tagContents(engine::OpenTable& table, const std::string& tag) {
    table.setOrder(tag);
    std::string text;
    for (table.goTop(); !table.eof(); table.skip())
        text += std::to_string(table.recno()) + " " + table.currentKey().text() + "\n";
    table.setOrder("");
    return text;
}

class UpgradeTest : public SpineTest {
protected:
    std::shared_ptr<engine::Store> storeIn(const std::string& relative) {
        return engine::Store::open(folder.make(relative));
    }
    engine::OpenTable& use(const std::shared_ptr<engine::Store>& store, const std::string& table,
                           engine::UseMode mode = engine::UseMode::Shared) {
        return g->workAreas().use(store, table, mode);
    }
};

} // namespace zentu::shell::fixture
