// Report Orders Selected by Order Info Filter: the invoices of the orders going out in a date
// range, with the statuses chosen, that pass a selection over their header fields, in one
// preview, then on request a summary list of them. The selection (gvOrdSelExp) and its title
// (gvOrdSelTitle) are kept for the rest of the program run.
#pragma once

#include "printing/windows_down.h"

#include "shell/globals.h"

#include <string>

namespace zentu::printing {

// The default selection: an amount in charge 1, delivered in the home state, or billed there
// when the delivery has no state. The home state is the company's, trimmed and upper-cased; a
// blank one keeps every order with an amount in charge 1.
std::string defaultOrderSelection(shell::Globals& g);

// Reports bar 18. Asks the date range (GetDates) and the five statuses wanted, copies the
// orders going out in the range with a wanted status into TmpOrdPk (a bill company left blank
// becomes "Last, First"), lets OrdSelFm (opened by name) edit the selection and the title,
// keeps the rows that pass the selection (read by RecordFilter over TmpOrdPk's fields, never
// run) and makes them print-ready, fills TmpItmPk through Getitems and prints them with
// PrtTmpOrd in the workstation's invoice layout, else InvoiceY. Ends early on a cancelled
// range, on no order with a wanted status ("No orders orders found."), on a selection that
// cannot be read (told; it stays for the next run to mend) and on no order passing ("No
// orders to be printed were found."); in each case the windows stay as they were.
void OrdSelRp(shell::Globals& g, const WindowsDownPrints& prints);

// Prints the orders of TmpOrdPk and TmpItmPk with the windows down: the invoices of layout
// gvIvcFrm one after another in the lines' out-date order, in one preview, then, when the
// user asks for it, the summary list OrdSelLs in the order of out date and bill company.
// Requires: both copies made and gvIvcFrm set. The working set and the windows come back
// after, whatever the print did.
void PrtTmpOrd(shell::Globals& g, const WindowsDownPrints& prints);

} // namespace zentu::printing
