// The keyboard save of the items window (Ctrl+S).
#pragma once

#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::orders {

// Refuses, with a message and nothing written, an order that is posted ("POSTED", "IN",
// "CANCELLED!"), a rental order without an out date, and one without a customer (acctinfo's
// account number of value 0 or less). Otherwise recalculates the charges without the payment
// messages or the calculation report (gvShowPaymentMsg is given back as it was) and places the
// order by running "OrdPlace" from `procedures`; while nothing carries that name, the keyboard
// save ends after the recalculation. The caller's work area and its tag are restored.
// Requires: tmporder and acctinfo open.
void PrePlace(shell::Globals& g, const shell::ProcedureRegistry& procedures,
              ui::WindowRegistry* windows = nullptr);

} // namespace zentu::orders
