// The bookings of an order that had no number yet: while it is unsaved, its rental lines book
// under a blank order number and this workstation's id, so that workstations entering new orders
// at the same time keep their bookings apart.
#pragma once

#include "shell/globals.h"

#include <string>

namespace zentu::orders {

// Gives this workstation's (gvWsId) unsaved booking rows the order's new number: in availdtl and,
// in multi-site operation, in cmavldtl for this location's store code (gvStoreCd). Unsaved rows of
// other workstations and other locations stay as they are. A table that is not open is passed
// over. Runs inside the save's transaction, so a failed save leaves the rows unsaved. Each table
// keeps its tag; the caller's work area stays selected.
void renameUnsavedBookings(shell::Globals& g, const std::string& ordernumbr);

} // namespace zentu::orders
