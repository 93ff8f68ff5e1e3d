/*
 * Answers questions about a table's columns and current record, so that code can work with tables
 * of older formats. The work-area tests each pick a table and pass it through testArea to
 * hasFieldLike, which compares prefixes. tagsForFields compares whole names instead, and the
 * remaining functions read the current record. Nothing here writes to a table.
 */
#include "data/field_tests.h"

#include "engine/errors.h"
#include "engine/expression.h"
#include "engine/field_values.h"
#include "engine/text.h"

#include <algorithm>
#include <string>

namespace zentu::data {

namespace {
bool testArea(const engine::OpenTable* table, std::string_view name) {
    return table && hasFieldLike(table->fields(), name);
}
} // namespace

bool hasFieldLike(const std::vector<engine::FieldDef>& fields, std::string_view name) {
    const std::string wanted = engine::upper(engine::trim(name));
    return std::any_of(fields.begin(), fields.end(), [&](const engine::FieldDef& field) {
        return engine::startsWith(engine::upper(field.name), wanted);
    });
}

bool FieldIs(const engine::WorkAreas& areas, std::string_view name) {
    return testArea(areas.selected(), name);
}

bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, int area) {
    // When at() yields null the answer is false; unlike an unknown alias, a number does not fall
    // back to the selected area.
    return testArea(area != 0 ? areas.at(area) : areas.selected(), name);
}

bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, std::string_view alias) {
    const engine::OpenTable* table = areas.find(alias);
    // Only a missing alias falls back: an open table that lacks the field gives false.
    return testArea(table ? table : areas.selected(), name);
}

std::vector<engine::TagDef> tagsForFields(const engine::TableDef& wanted,
                                          const std::vector<engine::FieldDef>& fields) {
    auto readsOnlyPresentFields = [&](const engine::TagDef& tag) {
        for (const auto& source : {tag.key, tag.filter}) {
            for (const auto& field : engine::Expression::parse(source).fieldNames()) {
                bool present = std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
                    // Whole names must match here. Under the prefix rule a field ext2 would pass
                    // for ext, and a tag reading the absent ext would be kept.
                    return engine::upper(engine::trim(f.name)) ==
                           engine::upper(engine::trim(field));
                });
                if (!present)
                    return false;
            }
        }
        return true;
    };
    std::vector<engine::TagDef> tags;
    // The kept tags stay in the order of the definition.
    std::copy_if(wanted.tags.begin(), wanted.tags.end(), std::back_inserter(tags),
                 readsOnlyPresentFields);
    return tags;
}

bool holdsValue(const engine::OpenTable& table, std::string_view field,
                const engine::Value& value) {
    try {
        // The value is first converted to its stored form: with two decimals, 1.234 becomes 1.23
        // and equals a stored 1.23.
        return engine::fieldValue(table.field(field), value, table.tableName(), table.recno()) ==
               table.value(field);
    } catch (const engine::NumericOverflow&) {
        return false;
    }
}

bool flagOf(const engine::OpenTable* table, std::string_view field) {
    // The order matters: the pointer is tested before its use, the field's presence before its
    // value is read.
    return table != nullptr && !table->eof() && table->fieldIndex(field) && table->logical(field);
}

std::string textOf(const engine::OpenTable* table, std::string_view field) {
    return table != nullptr && !table->eof() && table->fieldIndex(field) ? table->text(field)
                                                                         : std::string();
}

} // namespace zentu::data
