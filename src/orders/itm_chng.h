// ItmChng: a change of the item number or the ordered quantity of the current working line,
// applied at once.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

namespace zentu::orders {

// Releases what the line booked last (when its item or quantity changed), takes the item's data
// and price from the inventory, works out price, discount, tax status and extension, and books
// the new state: a rental line day by day from its out date to the order's in date plus its
// clean-up days, with the subrental of a deepened overbooking (SetSubRent); a sale line by
// raising the item's committed quantity, with "Low stock detected." when that passes the stock.
//
// A line whose item and quantity did not change is priced again and books nothing. A blank
// item, the X item or an item not in the inventory blanks the line's item data (its item number
// and quantity stay as typed) and books nothing; the release has already happened then. A price
// that no time unit gives stays at 999999.99 after a warning. Rental lines of a QUOTE or
// CANCELLED order, and lines marked nodeplete, are priced and not booked.
//
// Sets nochanges false, availchange true when the item or quantity changed (and clears the
// order's xfrmade then), gvCoWideOrigOvBk, gvCoWideOvBk, gvCoWideOvBkDelta, gvCleanUpDays; on
// return gvCoWideOvBkRmvd holds the subrented count the release freed. Requires: the working
// order is open; customer (acctinfo) and company (co_ctrl) are read when open. The caller's work
// area and tag come back, except after an item that is not found: tmpitems is then selected.
void ItmChng(shell::Globals& g, const LineBookingServices& services);

} // namespace zentu::orders
