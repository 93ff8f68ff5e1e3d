// The printing procedures by name, for the menu bars and for order placing, which runs
// PrintitPrep and MakeVerHist after every save that raised the version and reads the outcome
// of PrintitPrep from the selected table.
#pragma once

#include "printing/print_dispatch.h"

#include "shell/globals.h"
#include "shell/procedure_registry.h"

namespace zentu::printing {

// Registers PrintitPrep, MakeVerHist, PrintIt and PrtOrder. Failures of the engine or the
// platform go to the global error handler; a snapshot that fails leaves the saved order as it
// is. `services` outlive the registry.
void registerPrintingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                PrintingServices& services);

} // namespace zentu::printing
