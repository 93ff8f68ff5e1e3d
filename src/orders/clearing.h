// Clearing the working order for the next one, settling it before the program ends, and the
// maintenance run that cancels old open orders.
//
// Placing goes through the "OrdPlace" procedure of the registry; whether it saved is read from
// nochanges afterwards (a refusal leaves it false, and the order stays on the screen with its
// changes, so that the user can mend it and try again).
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <functional>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::orders {

// Opens the "Enter Zip Code" dialog; returns when it closes.
using ZipOpener = std::function<void(shell::Globals&)>;

// Throws the working order away: a numbered order whose bookings were changed (availchange) is
// first booked again as it was saved (services.rebookSaved), then OrdInit empties it and puts
// back what its changed lines hold. Asks nothing.
void clearWorkingOrder(shell::Globals& g, const WorkingOrderServices& services);

// Clears the working order for the next one. Without unsaved changes it is emptied at once.
// With changes, "Place Order?" (Yes/No/Cancel, Cancel the default):
// - No, then "Clear Order" Yes: clearWorkingOrder. Anything but Yes keeps the order.
// - Yes: in RENT start mode an order without an out date (before 1/1/1990) is told "No OUT
//   DATE yet..." and kept; otherwise it is placed, and emptied when placing saved it.
// - Cancel: nothing changes.
// Whenever a new empty order was started, STORE start mode with co_ctrl's ask4zip set opens
// `getZip` (when given).
void TestandClear(shell::Globals& g, const WorkingOrderServices& services,
                  const shell::ProcedureRegistry& procedures, const ZipOpener& getZip);

// The working-order part of ending the program (Globals::settleWorkingOrder): true at once when
// there is no unsaved change; otherwise the "Place Order?" box of TestandClear, with no out-date
// check and no zip question, and a placed order is left on the screen. False when the user
// keeps the order (Cancel, "Clear Order" No) or placing refused.
bool settleBeforeLeaving(shell::Globals& g, const WorkingOrderServices& services,
                         const shell::ProcedureRegistry& procedures);

// After "Okay to continue?" and SafeExit, gives every live Order record whose in date lies
// more than 45 days before gvWsDate (an empty in date counts) the status CANCELLED, unless its
// status begins with POSTED, PICKED, IN or CANCELLED; blank (killed) and deleted records are
// left alone. A cancelled order that held bookings (not a quote) gives back the committed
// quantity of its sale lines; its rental day rows are left as they are. Each order's status and
// releases are written as one step, decided under the lock of its Order record from the record
// as the lock reads it: an order that another workstation changed since the pass first read it
// is taken as it is now, and those it no longer cancels are counted and told at the end. A
// record locked elsewhere goes to the error handler (shell::guarded); when the user gives up
// the wait, that order is left as it is and the pass goes on. Old PICKED and IN orders are
// counted and warned about.
// Requires: order and orditem open; invt is opened from the inventory folder when needed.
// Order keeps its tag and record; the caller's work area comes back.
void CanOld(shell::Globals& g, const WorkingOrderServices& services);

// Registers "TestandClear" and "CanOld", and installs settleBeforeLeaving as
// g.settleWorkingOrder, so that every way of ending the program (the shell's TestandEnd, the
// close event) and of switching location settles the working order before shutdown asks
// "Leave now?". The registry and globals must
// outlive the procedures.
void registerClearingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                const WorkingOrderServices& services, ZipOpener getZip);

} // namespace zentu::orders
