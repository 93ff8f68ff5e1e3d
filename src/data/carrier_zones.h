// The carrier's ground zones by zip prefix: one row a zone, from the lowest three-digit prefix
// of the zone, with its ground transit days. The program neither makes nor fills the table; a
// data folder may hold one kept elsewhere.
#pragma once

#include "data/catalog.h"

#include <string_view>

namespace zentu::data {

namespace UPSZip {
inline constexpr std::string_view kTable = "UPSZip";
inline constexpr std::string_view lowzip = "lowzip";     // lowest zip prefix of the zone, C 3
inline constexpr std::string_view grnddays = "grnddays"; // ground transit days
// Tag lowzip.
engine::TableDef definition(const CatalogContext& context = {});
} // namespace UPSZip

} // namespace zentu::data
