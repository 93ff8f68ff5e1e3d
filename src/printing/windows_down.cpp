/*
 * Runs a print between taking the program's windows and tables down and bringing them back. The
 * caller supplies the steps as functions, and the rebuilding is shared by the normal and the
 * failing path. The table opener at the end relies on the work areas having been closed before it
 * is called.
 */
#include "printing/windows_down.h"

#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/pictures.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "shell/open_dbfs.h"

namespace zentu::printing {

// Passes an empty function for the extra step, which the longer form tests for and skips.
void withWindowsDown(shell::Globals& g, const WindowsDownServices& services,
                     const std::function<void()>& openPrintSet,
                     const std::function<void()>& print) {
    withWindowsDown(g, services, openPrintSet, print, {});
}

void withWindowsDown(shell::Globals& g, const WindowsDownServices& services,
                     const std::function<void()>& openPrintSet, const std::function<void()>& print,
                     const std::function<void()>& beforeShoForms) {
    // Down: the order windows, every table, the alternate price files.
    if (services.windows != nullptr) {
        services.windows->release("KytItmFm");
        services.windows->release("AcctFrm");
        if (g.gvNaltoAcct) {
            services.windows->release("NaltoFrm");
        } else {
            services.windows->release("ShipFrm");
            services.windows->release("KytOrdFm");
        }
    }
    g.workAreas().closeAll();
    g.altpricesources = {{}};

    // Up again afterwards, also when the print fails.
    const auto reopen = [&g, &services] {
        // The print may have left its own tables open, some of them for exclusive use, so they are
        // closed before the working set is opened.
        g.workAreas().closeAll();
        // This function must be set, since calling an empty one throws; the windows, procedures
        // and shoForms members may be left out.
        services.openWorkingSet(g);
        if (services.procedures != nullptr) {
            services.procedures->run("MkLkVars");
        }
    };
    const auto showForms = [&services] {
        if (services.shoForms) {
            services.shoForms();
        }
    };
    // Opening the print's tables is inside the try as well, so a failure halfway through opening
    // them also brings the working set back. beforeShoForms is not run on this path.
    try {
        openPrintSet();
        print();
    } catch (...) {
        reopen();
        showForms();
        throw;
    }
    reopen();
    // The working set is already open here, so a failure only needs the windows shown before it
    // goes on.
    try {
        if (beforeShoForms) {
            beforeShoForms();
        }
    } catch (...) {
        showForms();
        throw;
    }
    showForms();
}

bool openPrintCopies(shell::Globals& g, std::string_view lineOrder) {
    using engine::Buffering;
    using engine::UseMode;
    shell::openTable(g, g.datadir, data::CoCtrl::kTable, UseMode::Shared, Buffering::Row, {},
                     "co_ctrl");
    g.gvUsingTmpCo = false;
    shell::openTable(g, g.tempdir, data::MiscData::kTable, UseMode::Exclusive, Buffering::None);

    const std::shared_ptr<engine::Store> temp = shell::folderStore(g, g.tempdir);
    // Tags are added before the table is opened, because the opening names one of them as its
    // order.
    temp->addTag(kTmpOrdPk, {"dtco", "date8(toshipdt) + billco", ""});
    temp->addTag(kTmpOrdPk, {"ordernumbr", "ordernumbr", ""});
    shell::openTable(g, g.tempdir, kTmpOrdPk, UseMode::Exclusive, Buffering::None, "ordernumbr");

    const bool nologo = !shell::folderHolds(g, g.datadir, data::Pictures::kTable);
    if (!nologo) {
        shell::openTable(g, g.datadir, data::Pictures::kTable, UseMode::Shared, Buffering::None);
    }

    temp->addTag(kTmpItmPk, {"ordlnnum", "ordernumbr + num(linenumbr, 4)", ""});
    temp->addTag(kTmpItmPk, {"dtordln", "date8(outdt) + ordernumbr + num(linenumbr, 4)", ""});
    // lineOrder has to name a tag of this table, such as ordlnnum or dtordln added just above.
    shell::openTable(g, g.tempdir, kTmpItmPk, UseMode::Exclusive, Buffering::Row, lineOrder);
    g.workAreas().select(kTmpItmPk);
    return nologo;
}

} // namespace zentu::printing
