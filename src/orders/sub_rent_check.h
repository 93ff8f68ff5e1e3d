// SubRentChk: what follows the booking of a rental line.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

namespace zentu::orders {

// When the user has just rejected the subrental that the booking needed (gvResetSubRent), the
// current line's quantity falls by the growth of the overbooking it caused (gvCoWideOvBkDelta),
// not below 0, the line is booked again with ItmChng and gvResetSubRent is cleared. In every
// case the charges are worked out again (CalcChrg).
void SubRentChk(shell::Globals& g, const LineBookingServices& services);

} // namespace zentu::orders
