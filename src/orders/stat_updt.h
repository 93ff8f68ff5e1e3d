// The six hold boxes of the working order and the status they decide: cancel holds, quote
// holds, credit holds forced by a locked account, and putting an order back to PLACED.
//
// Quotes and cancelled orders hold no bookings, so a status change here books or releases the
// whole order through OrdBook. OrdBook moves nothing while the header's status books nothing,
// so a release runs while the old status still stands and a booking after the new one is set.
#pragma once

#include "orders/line_booking.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

namespace zentu::orders {

// What the six hold boxes of a header say of one kind of reason (the reason trimmed, in any
// case): whether the order has such a box, and whether one of them is ticked.
struct HoldKind {
    bool present = false;
    bool ticked = false;
};
HoldKind holdsOfKind(const engine::OpenTable& header, bool (*isReason)(std::string_view));

// Some hold box of the header is ticked: the order is held and not cleared.
bool anyHoldTicked(const engine::OpenTable& header);

// After a hold box of the working order changed (the header windows' boxes and Clear Holds):
//  - each box's set-by code becomes gvUserCd when the box differs from its state at load, else
//    the code it was loaded with;
//  - the order is cancelled exactly when some ticked box has a reason beginning with CANCEL
//    (any case, leading blanks ignored), and a quote exactly when some ticked box has the
//    reason PRICE QUOTE ONLY; a quote has the last word over a cancel. With no such box ticked,
//    a CANCELLED (QUOTE) order that has a cancel (quote) box goes back to PLACED with orderdt
//    the workstation date, or to a blank status when it was never saved;
//  - the bookings follow the status once: released when it leaves a booked status for QUOTE or
//    CANCELLED, booked when it comes back, untouched between QUOTE and CANCELLED. Any of these
//    decisions (even one that keeps the status) sets nochanges false and availchange true;
//  - cleared is "Y" exactly when no box is ticked; cleardt and cleartm keep the first clearing
//    while the order stays cleared and are emptied when a box is ticked.
// The caller's work area and its tag come back.
// Requires: tmporder and tmpitems open.
void StatUpdt(shell::Globals& g, const LineBookingServices& services);

// After a customer is chosen (acctinfo stands on it): when the account is locked (lockedacct
// beginning with Y), every hold whose reason begins with CREDIT (in capitals) is ticked, with
// the note "Credit not able to be cleared.  Delete lock in Customer Billing window to allow
// clear.." and the credit pop-up FinFrm for each. Every hold's touched time becomes now. The
// order header window is redrawn and StatUpdt runs, so that set-by codes and clearance follow.
// The caller's work area comes back.
void ChkCredit(shell::Globals& g, const LineBookingServices& services);

// The menu bar "Set Current Order to PLACED". Does nothing for an order never saved; refuses
// POSTED and IN orders with a message. Otherwise, once the user says Yes, the working order
// becomes PLACED with a blank batch number; a QUOTE or CANCELLED order gets orderdt the
// workstation date and its lines are booked, as unticking its quote box would. The saved order
// changes only when the order is placed, as the closing message says.
void SetOrderPlaced(shell::Globals& g, const LineBookingServices& services);

// Registers "SetOrderPlaced" (the menu bar), "StatUpdt" and "ChkCredit". `g` must outlive the
// registry; the services are copied.
void registerStatusProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              const LineBookingServices& services);

} // namespace zentu::orders
