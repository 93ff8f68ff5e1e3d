// Print Invoice with Up-To-Date Balance: the invoice of an order that has receivables
// activity, reprinted with its invoice master row as it stands now, so that the balance shows
// every posting and payment made since the order was invoiced.
#pragma once

#include "printing/windows_down.h"

#include "shell/globals.h"

namespace zentu::printing {

// Order Actions bar 8. Refuses while the working order has unsaved changes ("Order in
// progress needs to be saved or cleared."); opens GetOrdNo by name and stops silently when it
// hands back no order; refuses an order without an IvcMas row of its number and customer
// ("Use normal Order Actions|Print option."). Each refusal leaves the caller's selection and
// every window as they were. Otherwise it makes the print copy and prints, with the windows
// down, the workstation's balance layout (WS.arbivcfrm, else invoiceA) through a preview over
// that IvcMas row, on the PDF printer when the workstation has one and the user asks for a
// PDF file; the working set and the windows come back after, whatever the print did.
void ARBalInvc(shell::Globals& g, const WindowsDownPrints& prints);

} // namespace zentu::printing
