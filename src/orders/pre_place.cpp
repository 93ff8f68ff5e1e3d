/*
 * Checks a working order before a keyboard save, then recalculates its charges and hands over to
 * the procedure that places it. The refusals come first and return before anything is changed;
 * only an order that passes them all reaches CalcChrg and then OrdPlace.
 */
#include "orders/pre_place.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/line_booking.h"
#include "orders/order_rules.h"

#include <string>

namespace zentu::orders {

namespace d = data;

void PrePlace(shell::Globals& g, const shell::ProcedureRegistry& procedures,
              ui::WindowRegistry* windows) {
    auto& areas = g.workAreas();
    const engine::OpenTable& order = *areas.find(d::TmpOrder::kTable);
    // Upper-casing lets the prefix tests below ignore case. They match beginnings, so a status
    // such as "Invoiced" is caught by "IN".
    const std::string status = engine::upper(order.text(d::Order::status));

    // Posted orders are saved through the order actions, which keep the ledger in step.
    if (engine::startsWith(status, "POSTED") || engine::startsWith(status, "IN")) {
        g.dialogs().ok("Order is already posted.",
                       {"Order status prevents saving this way.", "Use the Order Actions menu."});
        return;
    }
    if (engine::startsWith(status, "CANCELLED!")) {
        g.dialogs().ok("Order is posted as CANCELLED!.",
                       {"Order status prevents saving this way.", "Use the Order Actions menu."});
        return;
    }
    if (g.gvStartMode == "RENT") {
        if (lacksOutDate(order.date(d::Order::toshipdt))) {
            g.dialogs().ok("", {"No OUT DATE yet.  Dates must be specified before you can "
                                "invoice."});
            return;
        }
    }
    // The order of these tests matters: the account number can be read only once the table is
    // known to exist and to stand on a record.
    const engine::OpenTable* customer = areas.find(d::AcctInfo::kTable);
    if (customer == nullptr || customer->eof() ||
        engine::numberValue(customer->text(d::AcctInfo::acctnum)) <= 0) {
        g.dialogs().ok("", {"Customer must be selected to place an order."});
        return;
    }

    lines::CallerPlace caller(g);

    g.showcalc = false;
    const bool showPayments = g.gvShowPaymentMsg;
    g.gvShowPaymentMsg = false;
    CalcChrg(g, windows);
    g.gvShowPaymentMsg = showPayments;

    // This runs after the recalculation so that the order is placed with its current charges.
    procedures.run("OrdPlace");
}

} // namespace zentu::orders
