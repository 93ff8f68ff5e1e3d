/*
 * Binds the printing routines to the names by which menus and other code call them. Each entry is
 * a closure that runs its routine inside shell::guarded, so a failure is handled there and does
 * not reach the caller. The globals and the printing services are held by reference or pointer and
 * must outlive the registry, while window settings and callbacks are held by value. Production
 * entries ask safeExit first, and order selection is registered only when its needs are met.
 */
#include "printing/printing_procedures.h"

#include "printing/addenda.h"
#include "printing/balance_invoice.h"
#include "printing/order_selection.h"
#include "printing/print_copies.h"
#include "printing/print_order.h"
#include "printing/pick_batches.h"
#include "printing/pick_ups.h"
#include "printing/prt_pick.h"
#include "printing/st_prod.h"
#include "printing/version_history.h"

#include "engine/text.h"
#include "shell/error_handler.h"

namespace zentu::printing {

// Registration runs nothing; the closures look at g and services only when called.
void registerPrintingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                PrintingServices& services) {
    registry.add("PrintitPrep",
                 [&g] { shell::guarded(g, "PrintitPrep", [&g] { PrintitPrep(g); }); });
    registry.add("MakeVerHist",
                 [&g] { shell::guarded(g, "MakeVerHist", [&g] { MakeVerHist(g); }); });
    registry.add("PrintIt",
                 [&g, &services] { shell::guarded(g, "PrintIt", [&] { PrintIt(g, services); }); });
    registry.add("PrtOrder", [&g, &services] {
        shell::guarded(g, "PrtOrder", [&] { PrtOrder(g, services); });
    });
}

void registerReprints(shell::ProcedureRegistry& registry, shell::Globals& g,
                      const WindowsDownPrints& prints, std::function<void()> addendums) {
    registry.add("ARBalInvc", [&g, prints] {
        shell::guarded(g, "ARBalInvc", [&] { ARBalInvc(g, prints); });
    });
    // The copy of `prints` still points to the caller's PrintingServices, which this closure
    // dereferences; that pointer must be set and stay valid.
    registry.add("PrtAddendum", [&g, prints, addendums = std::move(addendums)] {
        shell::guarded(g, "PrtAddendum",
                       [&] { PrtAddendum(g, *prints.printing, addendums); });
    });
}

bool registerOrderSelection(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const WindowsDownPrints& prints) {
    // Getitems has to be registered before this call, since it is looked up now and not when the
    // procedure runs.
    if (!registry.isRegistered("Getitems") || prints.down.windows == nullptr ||
        !prints.down.windows->hasOpener("OrdSelFm")) {
        return false;
    }
    registry.add("OrdSelRp",
                 [&g, prints] { shell::guarded(g, "OrdSelRp", [&] { OrdSelRp(g, prints); }); });
    return true;
}

void registerProduction(shell::ProcedureRegistry& registry, shell::Globals& g,
                        const WindowsDownPrints& prints,
                        std::function<bool(shell::Globals&)> safeExit,
                        std::function<void()> pickPk) {
    // safeExit is copied into the first two closures and moved only into the last one; moving it
    // earlier would leave the later entries with an emptied function. pickPk is used here alone
    // and can be moved at once.
    registry.add("SelectOrdersToPick", [&g, prints, safeExit, pickPk = std::move(pickPk)] {
        shell::guarded(g, "StProd", [&] {
            if (!safeExit(g)) {
                return;
            }
            StProd(g, {prints.getDates, pickPk});
            // PrtPick also reads gvDoProd2: while it is true the question about the dates is
            // skipped, and PrtPick then clears it.
            if (g.gvDoProd2) {
                PrtPick(g, prints);
            }
        });
    });
    // safeExit is called without a test for emptiness, so the caller must supply one.
    registry.add("PickUpSt", [&g, prints, safeExit] {
        shell::guarded(g, "PickUpSt", [&] {
            if (safeExit(g)) {
                PickUpSt(g, prints);
            }
        });
    });
    registry.add("ProcessOrdersForPicking", [&g, prints, safeExit = std::move(safeExit)] {
        shell::guarded(g, "PrtPick", [&] {
            if (safeExit(g)) {
                PrtPick(g, prints);
            }
        });
    });
}

void registerPickBatches(shell::ProcedureRegistry& registry, shell::Globals& g,
                         const WindowsDownPrints& prints, std::function<void()> getBatch) {
    // Without a window manager the batch is printed all the same; only the bringing forward is
    // left out.
    registry.add("_s0j08mapf", [&g, prints, getBatch] {
        shell::guarded(g, "PrtBatch", [&] {
            if (prints.down.windows != nullptr) {
                prints.down.windows->activate("AcctFrm");
            }
            PrtBatch(g, prints, getBatch);
        });
    });
    registry.add("_s0j08mapk", [&g, getBatch] {
        shell::guarded(g, "ReBatch", [&] {
            // An empty getBatch is allowed: the number GetBatch already holds is then used. A
            // blank number ends the procedure without a rebatch.
            if (getBatch) {
                getBatch();
            }
            const std::string number = GetBatch(g).number();
            if (!engine::isBlank(number)) {
                ReBatch(g, engine::Value(number));
            }
        });
    });
}

} // namespace zentu::printing
