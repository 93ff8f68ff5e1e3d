/*
 * Takes one saved order through the shared working order: the pick comes back in the global
 * selectedrn, its number is left in gvTestOrdNum for the load, and recalculation, saving and
 * emptying then follow in that order.
 */
#include "orders/ord_rcalc.h"

#include "data/orders.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/line_booking.h"
#include "shell/procedure_registry.h"

#include <string>

namespace zentu::orders {

void OrdRcalc(shell::Globals& g, const shell::ProcedureRegistry& procedures,
              const RecalcServices& services) {
    lines::CallerPlace caller(g);
    if (!SafeExit(g, services.working)) {
        return;
    }

    // The order to recalculate.
    auto& order = g.workAreas().required(data::Order::kTable, "OrdRcalc");
    order.setOrder("ordernumbr");
    // Cleared first, because a record number left from earlier would otherwise pass for a pick
    // when the user chooses nothing.
    g.selectedrn = 0;
    if (services.pickOrder) {
        services.pickOrder(g);
    }
    if (g.selectedrn == 0) {
        return;
    }
    // Kept locally, since selectedrn is shared and later steps may change it.
    const std::int64_t picked = g.selectedrn;
    order.go(picked);
    // Compares the beginning only, in any case: "Placed 5" matches, "Not placed" doesn't.
    if (engine::startsWith(engine::upper(order.text(data::Order::status)), "PLACED")) {
        g.dialogs().wait({"You can get this order.  When you place it the totals will be reset "
                          "automatically.",
                          {},
                          true,
                          false});
        return;
    }

    // Load, recalculate, save, and empty the working order again.
    g.gvTestOrdNum = std::string(engine::trim(order.text(data::Order::ordernumbr)));
    const bool loaded = services.working.loadOrder && services.working.loadOrder(g);
    if (!loaded) {
        OrdInit(g, services.working);
        return;
    }
    CalcChrg(g, services.working.windows);
    // No result is checked here, so the emptying and the question below follow even a refused
    // save.
    procedures.run("OrdPlace");
    OrdInit(g, services.working);

    if (g.dialogs().ask("Question", {"View order?"}) == platform::Answer::Yes &&
        services.viewOrder) {
        // Loading and saving may have moved the record pointer.
        order.go(picked);
        services.viewOrder(g);
    }
}

} // namespace zentu::orders
