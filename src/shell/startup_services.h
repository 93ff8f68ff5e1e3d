// What start-up needs of the rest of the program: the windows and the menu bar of the Qt side,
// the modal dialogs it runs, and the procedures of other subsystems it calls at fixed points.
//
// Every member may be empty. An empty dialog hook is a wiring fault that start-up reports as an
// engine-free failure (std::logic_error) at the point it needs it; an empty procedure hook
// means that procedure is not part of this program yet, and start-up goes on without it. The
// procedures of subsystems built after the shell (the working order's TestandClear, MkLkVars,
// StartDDE, ResetAvail, ReleaseLeftUnsavedBookings, InvtRoll and CustRoll) are found by name in the
// procedure registry, so start-up picks each one up when its subsystem registers it.
#pragma once

#include "shell/daily_setup.h"
#include "shell/main_menu.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::platform {
class PrinterList;
}
namespace zentu::ui {
class KeyTraps;
class WindowRegistry;
} // namespace zentu::ui

namespace zentu::shell {

class Globals;
class ProcedureRegistry;

struct StartupServices {
    // The open windows by public name; the order-entry windows are made through the openers
    // their subsystems register. Null: no windows are made or placed (a test without them).
    ui::WindowRegistry* windows = nullptr;
    // F4 is trapped here once start-up is ready. Null: no key traps.
    ui::KeyTraps* keyTraps = nullptr;
    // Procedures of later subsystems by name. Null: none.
    const ProcedureRegistry* procedures = nullptr;
    // The installed printers, for the pole display test. Null: none is installed.
    const platform::PrinterList* printers = nullptr;

    // The main window's caption.
    std::function<void(const std::string& caption)> setCaption;
    // The main window's icon, a host path; a missing file leaves the icon as it was.
    std::function<void(const std::string& iconFile)> setIcon;
    // The login dialog, modally; it leaves its answer in selectedrn (0: the user quit).
    std::function<void()> runLogin;
    // The Daily Setup dialog, modally.
    std::function<DayOpening()> runDailySetup;
    // Get1stNo, modally, on a workstation's first run against an empty order table.
    std::function<void()> runGet1stNo;
    // Builds the menu bar from the model and shows it.
    std::function<void(const MainMenu& menu)> showMainMenu;
    // The index tests of the orders and the customers: true when the tag is in step with the
    // table. Empty: taken as in step.
    std::function<bool(Globals& g)> OrderFileOK;
    std::function<bool(Globals& g)> AcctFileOK;
};

} // namespace zentu::shell
