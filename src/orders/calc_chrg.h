// CalcChrg: recomputes every money field of the working header from its lines, the company
// controls and the order's own switches (orders/charge_math.h holds the arithmetic).
#pragma once

#include "shell/globals.h"

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::orders {

// Requires: the work areas hold tmporder (the working header on its one record), tmpitems
// (its 500 lines) and co_ctrl; acctinfo standing on the order's customer, tmpship and ivcmas
// are read when open. Writes the results into tmporder and redraws the items window
// (KytItmFm) when `windows` carries it. With showcalc on, the working goes to report.txt in
// the temp folder, which is then shown. The selected work area, its order and the current
// working line come back as they were; ivcmas is left in tag invcacct.
void CalcChrg(shell::Globals& g, ui::WindowRegistry* windows = nullptr);

} // namespace zentu::orders
