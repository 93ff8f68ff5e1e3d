// The printing procedures by name, for the menu bars and for order placing, which runs
// PrintitPrep and MakeVerHist after every save that raised the version and reads the outcome
// of PrintitPrep from the selected table.
#pragma once

#include "printing/print_dispatch.h"
#include "printing/windows_down.h"

#include "shell/globals.h"
#include "shell/procedure_registry.h"

namespace zentu::printing {

// Registers PrintitPrep, MakeVerHist, PrintIt and PrtOrder. Failures of the engine or the
// platform go to the global error handler; a snapshot that fails leaves the saved order as it
// is. `services` outlive the registry.
void registerPrintingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                PrintingServices& services);

// Registers ARBalInvc (Print Invoice with Up-To-Date Balance) and PrtAddendum (Print order
// addendum(s), `addendums` opening the Addendums dialog modally). `prints` is copied.
void registerReprints(shell::ProcedureRegistry& registry, shell::Globals& g,
                      const WindowsDownPrints& prints, std::function<void()> addendums);

// Registers OrdSelRp (Report Orders Selected by Order Info Filter) when what it runs is there:
// the procedure Getitems and an opener of the window OrdSelFm; false (nothing registered, so
// the bar stays out of the menu) otherwise.
bool registerOrderSelection(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const WindowsDownPrints& prints);

// Registers the Production bars 1, 2 and 5 (PickUpSt), once `safeExit` (SafeExit of the working order) lets
// the working order go: SelectOrdersToPick runs StProd with the window `pickPk` and then
// PrtPick when the user asked for step 2; ProcessOrdersForPicking runs PrtPick. `prints` is
// copied.
void registerProduction(shell::ProcedureRegistry& registry, shell::Globals& g,
                        const WindowsDownPrints& prints,
                        std::function<bool(shell::Globals&)> safeExit,
                        std::function<void()> pickPk);

// Registers the batch services that no bar runs: _s0j08mapf (the customer window forward, then
// PrtBatch) and _s0j08mapk (GetBatch, then ReBatch with the number typed unless it is none),
// `getBatch` opening GetBatch modally. `prints` is copied.
void registerPickBatches(shell::ProcedureRegistry& registry, shell::Globals& g,
                         const WindowsDownPrints& prints, std::function<void()> getBatch);

} // namespace zentu::printing
