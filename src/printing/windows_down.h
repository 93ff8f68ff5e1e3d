// Printing with the windows down: the balance invoice, the batch print of selected orders and
// production print from tables of their own, so the order windows and every open table go
// first, and the working set and the windows come back after, whatever the print did.
//
// WORKING SET TRAP. Every table is closed for the print, the working order's tables included;
// what the working order held stays in its temp-folder tables, which OpenDBFs reopens with
// their records. A print that throws still gets the working set and the windows back before
// the failure goes on to the caller.
#pragma once

#include "printing/print_dispatch.h"

#include "report/document.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <functional>
#include <string_view>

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
// The same, running `beforeShoForms` once the working set is open again and before the windows
// come back (production sets the statuses of its batch there), unless the print failed.
void withWindowsDown(shell::Globals& g, const WindowsDownServices& services,
                     const std::function<void()>& openPrintSet, const std::function<void()>& print,
                     const std::function<void()>& beforeShoForms);

// What the prints with the windows down use of the running program besides the windows.
struct WindowsDownPrints {
    PrintingServices* printing = nullptr;
    WindowsDownServices down; // its registries also open GetOrdNo and OrdSelFm by name
    // The main menu bar, set aside while a layout is previewed and put back after.
    std::function<void()> saveMenu;
    std::function<void()> restoreMenu;
    // One preview of pages laid out apart (the invoices of a batch, one after another).
    std::function<void(const report::Document&)> preview;
    // GetDates over MiscData.stdt and endt.
    std::function<void()> getDates;
};

// The menu bar set aside for as long as it lives (a preview), put back when it goes.
class MenuSetAside {
public:
    explicit MenuSetAside(const WindowsDownPrints& prints) : m_restore(prints.restoreMenu) {
        if (prints.saveMenu) {
            prints.saveMenu();
        }
    }
    ~MenuSetAside() {
        if (m_restore) {
            m_restore();
        }
    }
    MenuSetAside(const MenuSetAside&) = delete;
    MenuSetAside& operator=(const MenuSetAside&) = delete;

private:
    std::function<void()> m_restore;
};

// Opens, after withWindowsDown closed every table, what the order layouts read: the real
// company record as co_ctrl (gvUsingTmpCo false), MiscData of the temp folder for exclusive
// use, TmpOrdPk for exclusive use with its tags dtco (out date and bill company) and
// ordernumbr built anew, in order ordernumbr, Pictures when the data folder holds it, and
// TmpItmPk for exclusive use, row buffered, with ordlnnum and dtordln (out date, order, line)
// built anew, in order `lineOrder` and selected. Returns nologo: whether there is no Pictures.
bool openPrintCopies(shell::Globals& g, std::string_view lineOrder);

} // namespace zentu::printing
