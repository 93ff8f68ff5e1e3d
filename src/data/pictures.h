// The logo pictures that order documents print, addressed by record number (a printer slot
// names the record of its logo).
#pragma once

#include "data/catalog.h"

#include <string_view>

namespace zentu::data {

namespace Pictures {
inline constexpr std::string_view kTable = "Pictures";
inline constexpr std::string_view picture = "picture"; // the logo as an image file's bytes
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Pictures

} // namespace zentu::data
