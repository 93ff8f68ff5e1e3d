// Company-wide overbooking and its cover by subrentals: the depth of the overbooking over a
// line's window before it is booked again (SetOrigOvBk), the move of the subrental counts of
// the line's rows (adjavlsr), and the warning that a saved order freed subrented days
// (SubFreed).
//
// In multi-site operation the measure is the company-wide availability (cmavail, cmavldtl in
// the shared folder): a shortfall at this location that another location covers is no
// overbooking of the company. Otherwise it is the location's (avail, availdtl).
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

#include <string>

namespace zentu::availability {

// Sets gvCoWideOrigOvBk to the depth of the deepest overbooking (lowest available below 0) of
// the current working line's item over the working order's out date to its in date plus the
// line's clean-up days (running SetCleanUp first for an item without unit ids). 0 when there
// is none, when either order date is not after 1/1/1980, when the item is not in invt, for a
// line that is not RENT or does not deplete, outside RENT start mode, and for a transfer
// order. Leaves invt on the line's item; the selected work area and its order come back.
void SetOrigOvBk(shell::Globals& g);

// Moves the subrental counts of the order's rows of `item` by `delta`: its detail rows (for an
// unsaved order only this workstation's, and company-wide only this store's) and the item's
// day rows from `out` to `in` (clean-up days included; nothing when the out date has no row),
// in the company-wide tables in multi-site operation, then in the location's. subbooked moves
// too when `vendor` is not blank. Counts never go below 0 and no row is made. One transaction
// per store. When a reduction met the order's subrented rows, the user is told by how much,
// or which part of it other orders' subrentals should absorb.
void adjavlsr(shell::Globals& g, const std::string& item, const std::string& order,
              engine::Date out, engine::Date in, double delta, const std::string& vendor = {});

// For the current working line, the days its saved side booked and it books no more; when one
// of them carries subrented units company-wide, the user is told that orders of that item on
// that day should be checked (at most one note for the freed start and one for the freed end).
// Changes nothing; the selected work area and its order come back.
void SubFreed(shell::Globals& g);

} // namespace zentu::availability
