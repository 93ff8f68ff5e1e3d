// Recalculating and saving one saved order chosen by number.
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <functional>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::orders {

// The windows OrdRcalc opens; either may be empty (then that step is passed over as when the
// user closed it without a choice).
struct RecalcServices {
    WorkingOrderServices working;
    // "OrdNumPk": the user finds an order by number; sets selectedrn to its Order record, or
    // leaves it 0.
    std::function<void(shell::Globals&)> pickOrder;
    // "OrdVuFrm" read-only on the Order record in focus, with the system menu off while it is
    // open; returns when it closes.
    std::function<void(shell::Globals&)> viewOrder;
};

// After SafeExit, the user picks an order; a PLACED order is only told about ("You can get this
// order.  When you place it the totals will be reset automatically."), any other is loaded
// into the working order, its charges are recalculated (CalcChrg), it is saved through the
// "OrdPlace" procedure (which asks its own question for an order in process) and the working
// order is emptied (OrdInit). Then "View order?" offers the view. A source that cannot be
// loaded whole is not saved (placing half an order would wipe its other lines): the working
// order is emptied and the run ends.
// Requires: the working order, order and co_ctrl open. The caller's work area and tag come
// back.
void OrdRcalc(shell::Globals& g, const shell::ProcedureRegistry& procedures,
              const RecalcServices& services);

} // namespace zentu::orders
