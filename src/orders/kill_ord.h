// The end of a cancelled order's life: killing one that was never posted, finaling one, and
// mending posted orders that carry a ticked cancel hold. A cancelled order has already given
// back its bookings and stock commitments (the cancel hold did that), so nothing here moves a
// reservation or a committed quantity.
#pragma once

#include "orders/line_booking.h"
#include "orders/working_order.h"
#include "shell/globals.h"

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::orders {

// Wipes the cancelled, never posted order loaded in the working order, after its checks (an
// order loaded, MASTER or ADMIN rights, not posted, loaded without change, CANCELLED or
// CANCELLED!) and "Are you sure you want to KILL this order.". Each refusal is one message and
// changes nothing. A kill blanks every saved line of the order but for its order and line
// numbers, and blanks its Order record but for its number and the company's discount and
// waiver switches and hold reasons, so that the number stays taken; then it empties the
// order's working lines (RmvItm for the rental lines) and starts an empty working order
// (OrdInit).
// The saved writes are one transaction, decided under the lock of the Order record: when the
// record is no longer what the checks read (another workstation changed the order while the
// user was asked), the user is told and nothing is killed. A lock held elsewhere goes to the
// error handler (shell::guarded), and giving up the wait kills nothing. A failure leaves the
// saved order and the working order as they were.
// Requires: the working order, order (any tag) and orditem open; co_ctrl read when open. The
// caller's work area and tag come back before the working order is emptied.
void KillOrd(shell::Globals& g, const WorkingOrderServices& working,
             const LineBookingServices& booking);

// Gives a cancelled working order the final status "CANCELLED!" after "Are you sure you want
// to final this cancelled order?", places it through the "OrdPlace" procedure (which asks its
// own question for an order in process) and clears it through "TestandClear". The status
// change does not count as a change of the order: when placing does not save, clearing an
// order without other changes drops it.
void Can2Post(shell::Globals& g, const shell::ProcedureRegistry& procedures);

// Gives every posted Order record with a ticked hold whose reason begins with CANCEL (upper-
// cased, not trimmed) the status "CANCELLED!", each record written as the pass reaches it.
// Requires: order open. Its tag and record, and the caller's work area and tag, come back.
void MkCancel(shell::Globals& g);

// Registers "KillOrd", "Can2Post" and "MkCancel". The registry and globals must outlive it.
void registerOrderActionProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                   const WorkingOrderServices& working,
                                   const LineBookingServices& booking);

} // namespace zentu::orders
