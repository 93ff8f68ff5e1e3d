// Removing working lines, giving back what they book.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

namespace zentu::orders {

// Removes the current working line: a booked rental line releases its days (the order's out
// date to its in date plus the clean-up days, its quantity and its positive subrented count),
// another line its committed quantity (never below 0). An item missing from the inventory is
// told about ("Item ... not found") and releases nothing. The line is then blank except for its
// order and line numbers, and origpartno "X" makes the next save blank its saved record. The
// items window is redrawn; the caller's work area and tag come back.
void RmvItm(shell::Globals& g, const LineBookingServices& services);

// After "Delete ALL Line Items and Restore to Inventory?" is answered OK: every line changed
// since it was loaded is first put back to its saved side (ItmRstor), every line whose item was
// found then releases what it books (RmvLast), and the 500 working lines are built again empty.
// Cancel changes nothing. Leaves tmpitems on line 1 and the caller's work area selected.
void RmvAll(shell::Globals& g, const LineBookingServices& services);

} // namespace zentu::orders
