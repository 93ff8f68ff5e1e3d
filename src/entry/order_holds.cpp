/*
 * Applies the hold rules to the working order header: entering a row fills in a missing reason,
 * clicking a row puts back a credit hold that may not be cleared, and clearing the rows unticks
 * all six before ticking the locked credit holds again. Each of these first brings tmporder to its
 * record 1 through workingHeader. The credit test joins the reason text of the row with the lock
 * flag of the customer record in focus. Clicking and clearing end in StatUpdt, which has to come
 * last because it works from the finished hold boxes.
 */
#include "entry/order_holds.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "entry/customer_window.h"
#include "entry/kyt_ord_fm.h"
#include "entry/nalto_frm.h"
#include "orders/stat_updt.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <cassert>
#include <chrono>
#include <optional>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

engine::OpenTable& workingHeader(shell::Globals& g) {
    engine::OpenTable& order = g.workAreas().required(data::TmpOrder::kTable, kKytOrdFm);
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

// With the customer table closed or at its end there is no lock to read, and the answer is false:
// credit holds can then be cleared like the others.
bool customerLocked(shell::Globals& g) {
    const engine::OpenTable* customer = g.workAreas().find(data::AcctInfo::kTable);
    return customer && !customer->eof() && isLocked(customer->text(data::AcctInfo::lockedacct));
}

// The test is case-sensitive and starts at the first character: "CREDIT LIMIT" matches, "Credit
// limit" does not.
bool creditReason(const engine::OpenTable& order, int n) {
    return order.text(Hdr::whyhold(n)).starts_with("CREDIT");
}

void creditPopup(shell::Globals& g, const orders::LineBookingServices& services,
                 std::string_view note) {
    g.dialogs().wait({std::string(note), std::chrono::seconds(2), false, false});
    if (services.windows) {
        services.windows->open(kFinFrm);
    }
}

} // namespace

void holdEntered(shell::Globals& g, int n) {
    assert(n >= 1 && n <= 6);
    // Set before the early return below, so entering a row marks the order changed even when no
    // reason is filled in.
    g.nochanges = false;
    engine::OpenTable& order = workingHeader(g);
    const engine::OpenTable* co = g.workAreas().find(data::CoCtrl::kAlias);
    if (!engine::isBlank(order.text(Hdr::whyhold(n))) || !co || co->eof()) {
        return;
    }
    const std::string company = co->text(data::CoCtrl::whyhold(n));
    if (!engine::isBlank(company)) {
        order.replace(Hdr::whyhold(n), company);
        order.update();
    }
}

void holdClicked(shell::Globals& g, const orders::LineBookingServices& services, int n,
                 HoldRules rules) {
    assert(n >= 1 && n <= 6);
    g.nochanges = false;
    engine::OpenTable& order = workingHeader(g);
    if (creditReason(order, n) && customerLocked(g)) {
        // The click has already written the box, so ticking it here overrides a clear. The test
        // further down then finds it ticked and stamps no time.
        order.replace(Hdr::orderhold(n), true);
        order.update();
        creditPopup(g, services,
                    rules == HoldRules::OlderHeader
                        ? "Credit not able to be cleared by order taker."
                        : "Credit not able to be cleared.  Delete lock in Customer Billing window "
                          "to allow clear..");
        if (rules == HoldRules::OlderHeader) {
            g.workAreas().select(data::TmpOrder::kTable);
        }
    }
    if (!order.logical(Hdr::orderhold(n))) {
        order.replace(Hdr::ordholdtm(n), g.clock().now());
        order.update();
    }
    orders::StatUpdt(g, services);
}

void AllOK(shell::Globals& g, const orders::LineBookingServices& services, HoldRules rules) {
    g.nochanges = false;
    engine::OpenTable& order = workingHeader(g);
    // Each write of the working header is a synced commit: the boxes' writes are committed
    // together, up to a credit lock's note, which waits on no transaction.
    std::optional<engine::StoreTransaction> writes(std::in_place, order.store());
    for (int n = 1; n <= 6; ++n) {
        order.replace(Hdr::orderhold(n), false);
    }
    order.update();
    // Read once before the loop, so one answer holds for all six rows even though the credit
    // pop-up may open in between.
    const bool locked = customerLocked(g);
    for (int n = 1; n <= 6; ++n) {
        if (creditReason(order, n) && locked) {
            order.replace(Hdr::orderhold(n), true);
            order.update();
            writes->commit();
            // The transaction is ended before the note appears and a new one is begun after it.
            // With a credit lock on row 3 alone, the unticking, the stamps of rows 1 and 2 and the
            // new tick of row 3 are committed first; the stamp of row 3 and rows 4 to 6 go into
            // the second transaction.
            writes.reset();
            creditPopup(g, services, "Credit not able to be cleared.  Account has a credit lock.");
            writes.emplace(order.store());
        }
        // A cancel or quote reason keeps the moment it was last set.
        const std::string reason = engine::upper(order.text(Hdr::whyhold(n)));
        // The reason was put in capitals, so "Cancelled" counts here too, unlike in the credit
        // test. The tick is not looked at: a credit hold that stayed on is stamped as well.
        if (rules == HoldRules::OlderHeader ||
            (!reason.starts_with("CANCELLED") && !reason.starts_with("PRICE QUOTE ONLY"))) {
            order.replace(Hdr::ordholdtm(n), g.clock().now());
            order.update();
        }
    }
    writes->commit();
    orders::StatUpdt(g, services);
}

void registerHeaderProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              const orders::LineBookingServices& services) {
    registry.add("AllOK", [&g, services] {
        // Tested at each run and not at registration, so one registered procedure serves both
        // windows.
        if (g.gvNaltoAcct) {
            NaltoServices event;
            event.booking = services;
            NaltoFrmController(g, event).clearAll();
            if (services.windows) {
                services.windows->refresh(kNaltoFrm);
            }
            return;
        }
        AllOK(g, services);
        if (services.windows) {
            services.windows->refresh(kKytOrdFm);
        }
    });
}

} // namespace zentu::entry
