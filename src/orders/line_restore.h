// Undoing and releasing what a working line books.
//
// Each working line carries three states: what it holds now (partnumbr, orderqnty, subcount,
// outdt, indt), its booked side (the last fields: what availability or committed stock holds
// for it) and its saved side (the orig fields: as loaded or last saved). These procedures move
// the bookings between them; all work on the current tmpitems line and give back the caller's
// selected work area, its tag and the inventory's place.
//
// A rental line (category RENT) books day by day in RENT start mode only, and never for a
// line marked nodeplete or an order whose status begins with QUOTE or CANCELLED; any other
// line moves the item's committed quantity unless the item is marked nodeplete or the order
// books nothing. The restores leave alone a side whose item begins with "X" or four blanks.
//
// The line keeps no category, no-deplete mark or clean-up hours of an item it held before:
// when the saved (or booked) side names another item than the line holds now, that side is
// moved with the category, marks and clean-up hours of its own inventory record, and a line
// put back to it takes them again, so that what is booked again is what the saved order
// booked and a later release finds the same days.
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <cstdint>

namespace zentu::orders {

// Releases the line's booked side (lastpartno, lastoq, lastsubc over the order's out date to
// its in date plus the clean-up days, or the committed lastoq), then makes the booked side the
// present state and blanks ledgercode, which the line change fills again. A last item missing
// from the inventory is told about ("Last Item ... not found") and its booking left alone.
// Leaves gvCoWideOvBkRmvd at the subrented count released.
void RmvLast(shell::Globals& g);

// Puts the line back to its saved side: releases what it holds now, books the saved side
// (origpartno, origoq, origsubc over origoutdt to origindt plus clean-up days, or the
// committed origoq) and copies the saved side into the present and booked sides. The order's
// number, status, transfer and long-term flags come from `order`, since the working header may
// already be empty when the order is being cleared.
void ItmRstor(shell::Globals& g, const OrderIdentity& order);

// Puts the line back to its booked side in the same way: releases what it holds now (and, for a
// line that is not rented, the item's dedicated quantity by the line's), books the last side
// over lastoutdt to lastindt and copies it into the present side. Works on the working header.
void RstrLast(shell::Globals& g);

// The hook OrdInit runs for each line changed since it was saved: ItmRstor on working line
// `line` (its record number) under the order as it was before the header was emptied.
void restoreLine(shell::Globals& g, std::int64_t line, const OrderIdentity& order);

} // namespace zentu::orders
