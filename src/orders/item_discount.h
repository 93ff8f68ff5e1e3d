// ItmDscnt: a working line's discount percent from the order's discount percent.
#pragma once

#include "shell/globals.h"

#include <optional>

namespace zentu::orders {

// Works on the current record of the selected work area (callers select tmpitems) and reads
// the order's percent, override and subrental switch from tmporder. Nothing changes in the
// client edition or on a line with no price before the price factor (price2 0). A rental
// line's subrented units take no discount unless the order discounts subrentals too.
void ItmDscnt(shell::Globals& g);
// The discount ItmDscnt would write on the selected line; none where it leaves the line alone.
// For a caller that writes the discount together with other fields of the line.
std::optional<double> itemDiscount(shell::Globals& g);

} // namespace zentu::orders
