// What the Tm Unit and SN/ID cells of the items grid choose for the current working line.
#pragma once

#include "engine/value.h"
#include "items/invt_pk.h"
#include "shell/globals.h"

#include <string>
#include <vector>

namespace zentu::items {

// The entries of an item's own time units (tmupricing on): "UNIT,", then the unit's price with
// its cents, right-aligned in ten, from the fifth unit to the first. Empty for an item priced
// otherwise. Requires: invt stands on the item.
std::vector<std::string> timeUnitEntries(const engine::OpenTable& invt);

// The time-unit list of the current tmpitems line: nothing at a flat rate; the item's own units
// in "Select One", or, for an item without units, the message and the company's list (LkupTmU),
// whose unit takes the price 999999.99 for the user to correct. A chosen unit becomes the line's
// time unit and its price the line's price (the extension follows when the line's money is next
// worked out); Esc changes nothing. True when the line changed.
bool chooseTimeUnit(shell::Globals& g, const PickListRunner& runPickList);

// `moment` moved by `hours` (negative: earlier); the empty moment stays empty.
engine::DateTime shiftedByHours(engine::DateTime moment, double hours);

} // namespace zentu::items
