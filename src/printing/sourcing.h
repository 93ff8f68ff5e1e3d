// Sub-sourcing lists: a location the company sources goods for is one customer with many
// orders. Source gathers that customer's orders going out in a range, StoreIn those coming back,
// into the print copies; the processing step then prints them in its sourcing form (pick
// lists, invoices, the summary SubSum and the item summary) without a batch number and
// without setting any status. Neither run writes to Order or OrdItem.
#pragma once

#include "printing/pick_ups.h"
#include "printing/windows_down.h"

#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <functional>
#include <optional>

namespace zentu::printing {

// The customer shown in the customer window (the record AcctInfo stands on), with the working
// order's out date (`returning` false) or in date; none when no account above 000001 shows.
std::optional<SourcedCustomer> activeCustomer(shell::Globals& g, bool returning);

// Gathering the customer's orders going out: GetDates (opened on the working order's out date
// when it has one), the cleared orders of the range, then on request the held ones (asked
// whenever the range holds held orders of anyone), into TmpOrdPk, each flagged "Y" on the copy
// and a blank company filled "Last, First", and their lines into TmpItmPk with their order's
// out date. gvDoProd2 tells whether any order was gathered.
void StSource(shell::Globals& g, const SourcedCustomer& customer,
              const std::function<void()>& getDates);

// Gathering the customer's orders coming back in the range, by in date: every placed or
// picked one, cleared or held, without asking. As StSource otherwise.
void StStorIn(shell::Globals& g, const SourcedCustomer& customer,
              const std::function<void()>& getDates);

// The two Misc. bars. Without a customer: "Customer needs to show in Customer Info Form".
// Otherwise, once `safeExit` lets the working order go, the gathering and, when it found
// orders, the processing step in its sourcing form.
void Source(shell::Globals& g, const WindowsDownPrints& prints,
            const std::function<bool(shell::Globals&)>& safeExit);
void StoreIn(shell::Globals& g, const WindowsDownPrints& prints,
             const std::function<bool(shell::Globals&)>& safeExit);

// Registers Source and StoreIn. `prints` is copied.
void registerSourcing(shell::ProcedureRegistry& registry, shell::Globals& g,
                      const WindowsDownPrints& prints,
                      std::function<bool(shell::Globals&)> safeExit);

} // namespace zentu::printing
