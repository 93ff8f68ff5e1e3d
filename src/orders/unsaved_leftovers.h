// The bookings that a workstation's crashed run left behind.
//
// While an order has no number, its rental lines book under a blank order number and this
// workstation's id (gvWsId). When the program dies with such an order on the screen, those rows
// stay in the availability detail and the day rows stay lowered by them; the next unsaved order
// of the workstation would take them over at its first save. Start-up releases them first.
#pragma once

#include "shell/globals.h"

namespace zentu::orders {

// Releases every booking row of this workstation under a blank order number, as a release of
// the booked units would: in availdtl (inventory folder) and, in multi-site operation, in
// cmavldtl (shared folder) for this location's store code (gvStoreCd); each day row loses what
// its detail row held, never passing zero, and the detail row is left holding nothing. Rows of
// other workstations, of other locations and of numbered orders stay as they are. A folder
// without the table has nothing to release.
//
// Requires: no working line books under the blank number (start-up, after the working tables
// were made anew and before the first OrdInit or TestandClear): every such row is then a
// leftover. When a working line of an unsaved order does hold a booking, nothing is released
// and the fault is written to ZentuErr, since its rows cannot be told from the leftovers.
// The caller's work area comes back. Tables that were open stay open (the detail tables on
// their booking tags); tables it had to open are closed again, so that start-up can open them
// in their own step.
void releaseLeftUnsavedBookings(shell::Globals& g);

} // namespace zentu::orders
