// Loading a saved order into the working order (Ordrload), the wiring that gives the other order
// procedures their loader, and the diagnostic log that the index fallbacks of loading write to.
#pragma once

#include "orders/line_booking.h"
#include "orders/working_order.h"
#include "shell/globals.h"

#include <string_view>

namespace zentu::orders {

// Copies the saved order that the order work area stands on (its header, its lines, its
// delivery location) into the working order, which the caller has emptied (SafeExit, OrdInit).
// Needs the work areas order, orditem, acctinfo, shipto, co_ctrl, tmporder, tmpitems and
// tmpship (TableMissing when one of them is not open; shipto only for a saved location).
//
// When gvTestOrdNum is set and the order work area stands on another order, the user is told to
// restart and the order is searched record by record; when it is not there the program ends
// (throws ProgramEnd). gvTestOrdNum is empty afterwards.
//
// A customer or line index that finds the wrong record is logged in ZentuErr and the records
// are searched one by one (for lines, every record of the order in the whole table). A customer
// that cannot be found stops the load before anything is copied. Lines that cannot be found leave
// the header loaded and set orderLinesMissing, so that placing refuses to save an order whose lines
// would be lost. A line number the working lines do not have goes to the global error handler and
// the working order is emptied with OrdInit.
//
// A complete load: each line's saved (orig) and booked (last) sides are its loaded values, its
// shipqnty is its orderqnty, spare lines (9999) stay out; an open order takes a customer's TERMS
// pay-by and terms and is recalculated (CalcChrg); the sales person's alternate price file is
// opened where the company prices so; nochanges is set, orderLinesMissing cleared, tmporder
// selected and tmpitems on line 1. Bookings are not touched: the saved order's bookings are
// those of its number, which the working order now carries. The windows are driven through
// services.windows unless notupdatingforms is set.
//
// Returns true only for a complete load. After a stop the caller's work area is selected again.
bool Ordrload(shell::Globals& g, const WorkingOrderServices& services);

// The same load for the customer of `account` in place of the saved order's custnumbr: the
// customer record, the delivery location looked up under that account and the working header's
// custnumbr. The saved order itself is only read. An empty account is the saved one.
bool Ordrload(shell::Globals& g, const WorkingOrderServices& services, const std::string& account);

// The working order's services with loading wired in: loadOrder runs Ordrload, and rebookSaved
// books a numbered saved order again through `booking`, loading it with Ordrload. Ordrload runs
// with `base` (its OrdInit needs no loader).
WorkingOrderServices withLoading(WorkingOrderServices base, const LineBookingServices& booking);

// Appends one entry to ZentuErr in the data folder: errtime the clock's date and time as
// "YYYY-MM-DDThh:mm:ss", errmsg the message. Makes the table when it is missing; uses it shared,
// so that other workstations may log at the same time. The caller's work areas are untouched.
void logZentuErr(shell::Globals& g, std::string_view message);

} // namespace zentu::orders
