// Printing with the windows down: the balance invoice, the batch print of selected orders and
// production print from tables of their own, so the order windows and every open table go
// first, and the working set and the windows come back after, whatever the print did.
//
// WORKING SET TRAP. Every table is closed for the print, the working order's tables included;
// what the working order held stays in its temp-folder tables, which OpenDBFs reopens with
// their records. A print that throws still gets the working set and the windows back before
// the failure goes on to the caller.
#pragma once

#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <functional>

namespace zentu::printing {

struct WindowsDownServices {
    ui::WindowRegistry* windows = nullptr;
    shell::ProcedureRegistry* procedures = nullptr;      // runs MkLkVars
    std::function<void(shell::Globals&)> openWorkingSet; // OpenDBFs in the application
    std::function<void()> shoForms;                      // re-creates the order windows
};

// Releases KytItmFm and AcctFrm, and NaltoFrm in the client edition or else ShipFrm and
// KytOrdFm; closes every table and forgets the alternate price files opened so far; opens the
// print's tables (`openPrintSet`) and runs `print`. Then closes every table again and runs
// OpenDBFs, MkLkVars and ShoForms.
void withWindowsDown(shell::Globals& g, const WindowsDownServices& services,
                     const std::function<void()>& openPrintSet, const std::function<void()>& print);

} // namespace zentu::printing
