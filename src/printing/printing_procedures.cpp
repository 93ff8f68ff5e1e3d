#include "printing/printing_procedures.h"

#include "printing/print_copies.h"
#include "printing/print_order.h"
#include "printing/version_history.h"

#include "shell/error_handler.h"

namespace zentu::printing {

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

} // namespace zentu::printing
