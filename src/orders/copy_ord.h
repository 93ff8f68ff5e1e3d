// Copying a saved order into a new, unsaved working order.
//
// A COPY RENTS NOTHING UNTIL ITS DATES ARE SET. The copy's lines come from the source order
// with the source's bookings behind them, but they must not be taken for them: the header and
// every line with an item (its present, saved and booked sides) carry the no-date out and in
// dates 1/1/1990, so that nothing the copy releases or books can land on the source's days.
// Setting the dates in the header window then books the copy's rentals. Stock that does not
// rent has no days: the copy commits it when it is made, as lines keyed into a new order are,
// so that clearing the copy or removing a line gives back what the copy itself took and never
// the source's commitment.
#pragma once

#include "orders/line_booking.h"
#include "orders/working_order.h"
#include "shell/globals.h"

namespace zentu::orders {

// Makes the working order a copy of the Order record in focus: after "Do you want to
// proceed?" (not asked with the workstation's Express Copy) and SafeExit, the source is loaded
// with working.loadOrder, and its number, status, dates, version, placer history and every
// line's subrental are reset; the current user is the only placer, and its sale stock is
// committed. The copy can be re-priced from the inventory (asked, or by the company's
// express-copy switch): a line whose item has a price takes it and runs ItmChng, a line whose
// item has price 0 and a text line keep their price and are marked nonewprice
// (gvLk4NoNewPrices), a line whose item is gone stays as copied; CalcChrg follows when a price
// changed. Order stays on the source record.
//
// Ends without a change when the user says No or keeps the current working order. When the
// source cannot be loaded whole, the working order is left empty (OrdInit) and nothing is
// copied: a copy without all its lines would look complete. Requires: the working order,
// order, orditem and co_ctrl open; ws read when open.
void CopyOrd(shell::Globals& g, const WorkingOrderServices& working,
             const LineBookingServices& booking);

} // namespace zentu::orders
