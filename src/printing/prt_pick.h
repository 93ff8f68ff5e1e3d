// Processing orders for picking: the orders flagged for picking that go out in the date range
// (MiscData.stdt to endt) become one numbered pick batch; their pick lists, the compact
// overview, the invoices and the summary print with the order windows down, and, when the
// user agrees, the orders are set to PICKED under the batch number.
//
// BATCH NUMBER TRAP. The counters live in the shared company record: Co-Ctrl.batchnum is the
// last batch finished, Co-Ctrl.nwbatchnum the batch a run has claimed. The run claims its
// number before it copies anything, re-reading both counters under the record's lock, so a
// second workstation starting meanwhile sees the claim and gets the in-process question
// instead of printing a second batch under the same number. Every way out that sets no
// status frees the claim; a run that is killed leaves it, and the next run offers to clear it.
#pragma once

#include "printing/pick_ups.h"
#include "printing/windows_down.h"

#include "engine/value.h"
#include "shell/globals.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::printing {

// The number after `last`: its numeric value plus one, three digits with leading zeros, the
// last three kept, so "999" is followed by "000" and a blank by "001".
std::string nextBatchNumber(std::string_view last);

// What a run has made and Set2Pic uses.
struct PickRun {
    std::string batch;                // the claimed number
    bool includePicked = false;       // tag inpick (PLACED or PICKED) rather than topick
    engine::Date end;                 // the last out date of the run
    std::vector<std::string> numbers; // the orders copied, in the order of the tag
};

// Claims the next batch number for a run: asks the in-process question when a claim stands
// ("Yes" takes it over, "No" tells the user and gives up). The claimed number, or empty when
// nothing was claimed. Co-Ctrl must be open as co_ctrl (the real record, not a copy).
std::string claimBatchNumber(shell::Globals& g);

// Gives a claim back: nwbatchnum blank again, when it still holds `batch`.
void freeBatchNumber(shell::Globals& g, const std::string& batch);

// Production bar 2 and step 2 of the selection. Ends early, with nothing changed, on a range
// not set ("Dates need to be set."), dates not confirmed, a batch in process not cleared, no
// flagged order in the range and nothing to print. Otherwise prints with the windows down
// (prepickx, then on request ProdComp, the invoices for internal use and for the customers
// when Co-Ctrl.prodivcs is set, and the summary picksum) and then runs Set2Pic before the
// windows come back. With Co-Ctrl.prodprom each of these but the summary, once previewed,
// prints on a printer the user picks.
// In the client edition the window NaltoPrd (none: abandoned) chooses what prints instead:
// the invoices (NaltoIvc or NaltoEI, without a logo NalIvcnp or NalEInp) once or twice per
// order or not at all, then on request delivery and pick-up tickets, each order in turn by out
// date, company and last name, straight to the printer (previewed in developer mode); the
// summary NaltoPks; Abandon prints nothing and summary only sets no status, and neither uses
// the number.
// With gvSubSourcing (a sourcing run, `sourced` its customer) the copies gathered are printed
// as they are: no batch number is claimed (a batch in process is still asked about), the pick
// lists prepicky are asked for, the summary is SubSum, the item summary follows, and no status
// is set.
void PrtPick(shell::Globals& g, const WindowsDownPrints& prints,
             const SourcedCustomer* sourced = nullptr);

// Asks whether the batch's statuses are to be set. On Yes stamps every order of the run that
// still passes the run's tag, each stored at once: batchnum, status PICKED, pickdt today,
// weardt its out date; then the company counters (batchnum advanced, nwbatchnum blank). An
// order flagged elsewhere after the copies were made was never printed and stays as it is.
// On No, or when no order could be stamped ("No order of this batch could be set to
// PICKED."), the number is freed and the counters stay. A failure part way keeps the orders
// stamped before it and leaves nwbatchnum holding the batch, for the next run to ask about.
void Set2Pic(shell::Globals& g, const PickRun& run);

// Lays out `layout` for every order of the print copies, in the order of the lines, each order
// on pages of its own, and shows them in one preview; the pages come back.
report::Document previewEachOrder(shell::Globals& g, const WindowsDownPrints& prints,
                                  const std::string& layout);

} // namespace zentu::printing
