// The workstation's one working order: the header TmpOrder, the 500 lines TmpItems and the
// delivery record TmpShip in the temp folder, and the procedures that start it afresh.
//
// The procedures work on the work areas tmporder, tmpitems and tmpship (opened for exclusive
// use by start-up), with co_ctrl, acctinfo, shipto and ws where they are open. The windows
// they drive are reached through the window registry; with notupdatingforms set the window
// steps are skipped and the data steps run all the same.
#pragma once

#include "orders/pole_display.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zentu::ui {
class WindowRegistry;
}
namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::orders {

// The working order's identity when its lines are undone: each restore releases and books
// under the order's own number.
struct OrderIdentity {
    std::string ordernumbr;
    std::string status;
    bool transfer = false;
    bool longterm = false;
};

// What the working order needs of the rest of the program. Every member may be empty: an empty
// booking service means nothing is booked yet, so there is nothing to undo.
struct WorkingOrderServices {
    ui::WindowRegistry* windows = nullptr;
    shell::ProcedureRegistry* procedures = nullptr; // the header window's hidden AllOK
    // Puts one working line (record number) back to its saved side, booking and releasing.
    std::function<void(shell::Globals&, std::int64_t line, const OrderIdentity&)> restoreLine;
    // Loads the saved order that Order stands on into the working order (Ordrload); false when
    // nothing or not all of it could be loaded.
    std::function<bool(shell::Globals&)> loadOrder;
    // Books a numbered saved order again exactly as it was saved.
    std::function<void(shell::Globals&, const std::string& ordernumbr)> rebookSaved;
    // Sends raw bytes to the pole display (printer or port as the workstation names it).
    std::function<void(const std::string& bytes)> poleDisplay;
};

// Empties the working order and gives it the company's defaults and hold start states,
// undoing every unsaved line change first. Leaves tmpitems selected.
void OrdInit(shell::Globals& g, const WorkingOrderServices& services);

// Rebuilds the 500 empty working lines (record n is line n, tag linenumbr) and checks them.
// The caller's work area and order come back.
void LnItmInit(shell::Globals& g, const WorkingOrderServices& services);

// Asks before the working order is replaced. True when it may be (it has then been emptied by
// OrdInit, after a changed saved order was booked again as saved); false when the user keeps
// it, with everything as it was.
bool SafeExit(shell::Globals& g, const WorkingOrderServices& services);

} // namespace zentu::orders
