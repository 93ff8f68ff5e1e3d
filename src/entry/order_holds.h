// The six hold rows of the order header window and its hidden "Clear Holds" button: what
// entering and clicking a hold box does, and AllOK, which OrdInit runs for every new order.
//
// The boxes are bound to orderhold1..orderhold6 of tmporder: a click has written the new tick
// before these run. The status, the bookings and the cleared mark follow from StatUpdt.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::entry {

// Entering box n marks the order changed and gives the order the company's reason n when its
// own is blank. Requires: 1 <= n <= 6.
void holdEntered(shell::Globals& g, int n);

// Which header's rules the holds follow: the order header's, or the older header's (KytOldOr),
// which tells the order taker and stamps every hold that Clear Holds clears.
enum class HoldRules { Header, OlderHeader };

// Box n was clicked. A credit hold (reason beginning with CREDIT, in capitals) of a locked
// customer stays ticked, with "Credit not able to be cleared.  Delete lock in Customer Billing
// window to allow clear.." for 2 seconds and the credit pop-up FinFrm (not waited for). A box
// left off is stamped with the time; ticking stamps nothing. Then StatUpdt.
// Requires: 1 <= n <= 6. The older header says "Credit not able to be cleared by order taker."
void holdClicked(shell::Globals& g, const orders::LineBookingServices& services, int n,
                 HoldRules rules = HoldRules::Header);

// Clear Holds: every box off but the credit holds of a locked customer ("Credit not able to be
// cleared.  Account has a credit lock." and FinFrm for each); every hold but those whose reason
// begins with CANCELLED or PRICE QUOTE ONLY is stamped (under the older header's rules every
// hold is); then StatUpdt.
void AllOK(shell::Globals& g, const orders::LineBookingServices& services,
           HoldRules rules = HoldRules::Header);

// Registers "AllOK": the header window's Clear Holds, followed by a redraw of that window; in
// the event order edition the event window's own Clear All and a redraw of that window. `g` must outlive the registry; the services are copied.
void registerHeaderProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              const orders::LineBookingServices& services);

} // namespace zentu::entry
