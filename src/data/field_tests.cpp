#include "data/field_tests.h"

#include "engine/expression.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zentu::data {

namespace {
std::string trimmedUpper(std::string_view text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(' ');
    std::string out(text.substr(first, last - first + 1));
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool beginsWith(std::string_view fieldName, std::string_view upperPrefix) {
    return fieldName.size() >= upperPrefix.size() &&
           std::equal(
               upperPrefix.begin(), upperPrefix.end(), fieldName.begin(),
               [](char p, char f) { return p == std::toupper(static_cast<unsigned char>(f)); });
}

bool testArea(const engine::OpenTable* table, std::string_view name) {
    return table && hasFieldLike(table->fields(), name);
}
} // namespace

bool hasFieldLike(const std::vector<engine::FieldDef>& fields, std::string_view name) {
    const std::string wanted = trimmedUpper(name);
    return std::any_of(fields.begin(), fields.end(), [&](const engine::FieldDef& field) {
        return beginsWith(field.name, wanted);
    });
}

bool FieldIs(const engine::WorkAreas& areas, std::string_view name) {
    return testArea(areas.selected(), name);
}

bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, int area) {
    return testArea(area != 0 ? areas.at(area) : areas.selected(), name);
}

bool FldIsIn(const engine::WorkAreas& areas, std::string_view name, std::string_view alias) {
    const engine::OpenTable* table = areas.find(alias);
    return testArea(table ? table : areas.selected(), name);
}

std::vector<engine::TagDef> tagsForFields(const engine::TableDef& wanted,
                                          const std::vector<engine::FieldDef>& fields) {
    auto readsOnlyPresentFields = [&](const engine::TagDef& tag) {
        for (const auto& source : {tag.key, tag.filter}) {
            for (const auto& field : engine::Expression::parse(source).fieldNames()) {
                bool present = std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
                    return trimmedUpper(f.name) == trimmedUpper(field);
                });
                if (!present)
                    return false;
            }
        }
        return true;
    };
    std::vector<engine::TagDef> tags;
    std::copy_if(wanted.tags.begin(), wanted.tags.end(), std::back_inserter(tags),
                 readsOnlyPresentFields);
    return tags;
}

} // namespace zentu::data
