// The hand-over table of the separate master schedule program, kept in this workstation's temp
// folder: one record whose order number is the order chosen there. This program only reads it.
#pragma once

#include "data/catalog.h"
#include "engine/schema.h"

#include <string_view>

namespace zentu::data {

namespace MSOrdNum {
inline constexpr std::string_view kTable = "MSOrdNum";
inline constexpr std::string_view kAlias = "msordnum";
// the order chosen in the master schedule: seven digits as text, as the other program writes it
inline constexpr std::string_view ordernumbr = "ordernumbr";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace MSOrdNum

} // namespace zentu::data
