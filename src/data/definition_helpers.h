// The small pieces the table families' definitions are written with. Internal to data/: the
// family sources include it, nothing outside this folder does.
#pragma once

#include "engine/schema.h"

#include <array>
#include <string>
#include <string_view>

namespace zentu::data {

// A field-name constant as the std::string the engine's definitions hold.
inline std::string str(std::string_view name) {
    return std::string(name);
}

// A tag of the table being defined; most tags need only a name and a key.
inline engine::TagDef tag(std::string name, std::string key, std::string filter = {},
                          bool unique = false, bool descending = false) {
    return {std::move(name), std::move(key), std::move(filter), unique, descending};
}

// The name of the `n`th of a run of numbered fields: stem, number, tail ("hold3start").
inline std::string numbered(std::string_view stem, int n, std::string_view tail = {}) {
    return std::string(stem) + std::to_string(n) + std::string(tail);
}

// The month stems of the fields kept once a month ("jan" ... "dec").
inline constexpr std::array<std::string_view, 12> kMonths = {
    "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

} // namespace zentu::data
