/*
 * Turns the buttons of the order view into functions that read the Order record in focus, work
 * through callbacks and answer Stay or Close. The print, copy and e-mail paths leave the order
 * number and the kind of job in MiscData for those callbacks; the load paths leave the number in
 * gvTestOrdNum before calling loadOrder. Reset Status decides and writes under a record lock, and
 * loads and books only after that write. addViewActions binds the functions to the view's hooks
 * together with a copy of the services.
 */
#include "views/view_actions.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/order_rules.h"
#include "shell/procedure_registry.h"

namespace zentu::views {

namespace {

namespace Ord = data::Order;
namespace Misc = data::MiscData;
using engine::Value;

constexpr std::string_view kZeroOrd = "ZeroOrd";
constexpr std::string_view kTmpOrdPk = "TmpOrdPk"; // the print copy of the order header

// Hands out the open table itself, not a snapshot, so a callback that moves the record or changes
// a field changes what the caller reads next through the same reference.
engine::OpenTable& shownOrder(shell::Globals& g) {
    return g.workAreas().required(Ord::kTable, "the order view's actions");
}

std::string shownNumber(shell::Globals& g) {
    const auto& order = shownOrder(g);
    return order.eof() ? std::string() : order.text(Ord::ordernumbr);
}

// Trimmed and upper-cased so that the exact comparisons elsewhere hold: "Cancelled! " comes out as
// "CANCELLED!". With no record in focus the status is empty and matches none of them.
std::string shownStatus(shell::Globals& g) {
    const auto& order = shownOrder(g);
    return order.eof() ? std::string() : engine::upper(engine::trim(order.text(Ord::status)));
}

// The order handed to printing, and what kind of print it is.
void handToPrinting(shell::Globals& g, std::string_view kindField, std::string_view kind) {
    auto& misc = g.workAreas().required(Misc::kTable, "the order view's actions");
    // Printing and copying pass search15c with "INVOICE", e-mailing passes search5c with "EMAIL".
    // At end of file the number written is empty.
    misc.replace({{Misc::search7c, Value(shownNumber(g))}, {kindField, Value(std::string(kind))}});
    misc.update();
}

bool confirmed(shell::Globals& g, const std::string& title) {
    return g.dialogs().message({title, {"Do you want to continue?"}, platform::Buttons::YesNo}) ==
           platform::Answer::Yes;
}

// The selected work area and its tag, given back when the action ends.
class SelectedSpot {
public:
    explicit SelectedSpot(shell::Globals& g)
        : m_g(g), m_area(g.workAreas().selectedArea()),
          m_tag(g.workAreas().selected() ? g.workAreas().selected()->order() : std::string()) {}
    // Runs on each way out of the action, early returns included. The area is selected first
    // because selected() must mean the caller's table by the time its tag is set.
    ~SelectedSpot() {
        m_g.workAreas().select(m_area);
        if (auto* table = m_g.workAreas().selected()) {
            table->setOrder(m_tag);
        }
    }
    // A copy would put the selection back a second time, at a moment of its own.
    SelectedSpot(const SelectedSpot&) = delete;
    SelectedSpot& operator=(const SelectedSpot&) = delete;

private:
    shell::Globals& m_g;
    int m_area;
    std::string m_tag;
};

void load(OrdVuFrmController& view, const ViewActionServices& services, const std::string& number) {
    shell::Globals& g = view.globals();
    // Set before the call because loadOrder is passed nothing but the globals.
    g.gvTestOrdNum = number;
    if (services.working.loadOrder) {
        services.working.loadOrder(g);
    }
}

void bookAgain(shell::Globals& g, const ViewActionServices& services) {
    // The number comes from the working order's header, not from the shown order, so this has to
    // follow load(). An empty header books nothing.
    const auto& header = g.workAreas().required(data::TmpOrder::kTable, "Reset Status");
    if (services.bookLines && !header.eof()) {
        services.bookLines(g, header.text(Ord::ordernumbr));
    }
}

bool cancelHold(const engine::OpenTable& order) {
    for (int n = 1; n <= 6; ++n) {
        // The switch and the reason must both agree: hold 3 switched on with "Cancelled by phone"
        // counts, the same reason with its switch off does not.
        if (order.logical(Ord::orderhold(n)) &&
            engine::startsWith(engine::upper(order.text(Ord::whyhold(n))), "CANCEL")) {
            return true;
        }
    }
    return false;
}

bool chargeTwoIsAnAmount(shell::Globals& g) {
    const auto* company = g.workAreas().find("co_ctrl");
    // Without an open company table or a record in it the answer is no, and a misc charge 2 other
    // than 0 then stops the reset to PLACED.
    return company && !company->eof() && company->logical(data::CoCtrl::usechrg2);
}

// CancelHold, Placed and Reinstated mean that the record was written. The other three mean it was
// left alone, and Nothing is the one that tells the user nothing.
enum class Reset { CancelHold, Placed, Reinstated, ChargeTwoPercent, AmountLeft, Nothing };

// The three tests of Reset Status on the record as its lock reads it, and the one write the
// first that applies makes, written at once under that lock before anything is announced.
Reset resetUnderLock(shell::Globals& g, engine::OpenTable& order) {
    const bool chargeTwoAmount = chargeTwoIsAnAmount(g);
    // The lambda's return value is the set of fields to write, so what was decided travels out
    // through this captured variable.
    Reset outcome = Reset::Nothing;
    order.replaceLocked([&](const engine::OpenTable& locked) {
        const std::string status = engine::upper(engine::trim(locked.text(Ord::status)));
        // Tested first, so a cancel hold wins over the status: a "CANCELLED!" order with such a
        // hold becomes "CANCELLED", not "PLACED".
        if (cancelHold(locked)) {
            outcome = Reset::CancelHold;
            return engine::RecordValues{{std::string(Ord::status), Value("CANCELLED")},
                                        {std::string(Ord::cleared), Value("")},
                                        {std::string(Ord::cleardt), Value(engine::Date())},
                                        {std::string(Ord::cleartm), Value(engine::DateTime())}};
        }
        if (!engine::startsWith(status, "CANCEL") && !engine::startsWith(status, "QUOTE")) {
            // An empty set of values leaves the fields as they are. When this test and the next
            // would both stop the order, the amount is what gets reported.
            if (!moneyFieldsZero(locked)) {
                outcome = Reset::AmountLeft;
                return engine::RecordValues{};
            }
            // moneyFieldsZero leaves misc_chrg2 out because its meaning depends on the company
            // switch: a value of 25 stops the reset as a percent but not as an amount.
            if (!chargeTwoAmount && locked.number(Ord::misc_chrg2) != 0) {
                outcome = Reset::ChargeTwoPercent;
                return engine::RecordValues{};
            }
            outcome = Reset::Placed;
            return engine::RecordValues{{std::string(Ord::status), Value("PLACED")},
                                        {std::string(Ord::cleared), Value("Y")},
                                        {std::string(Ord::cleardt), Value(g.clock().today())},
                                        {std::string(Ord::cleartm), Value(g.clock().now())}};
        }
        // An exact match: plain "CANCELLED" without a cancel hold falls through to Nothing, as a
        // quote does. The clearance fields are not touched here.
        if (status == "CANCELLED!") {
            outcome = Reset::Reinstated;
            return engine::RecordValues{{std::string(Ord::status), Value("PLACED")}};
        }
        return engine::RecordValues{};
    });
    return outcome;
}

} // namespace

// Needs a record in focus, which viewUnpost checks first. A negative amount counts as not zero
// just as a positive one does.
bool moneyFieldsZero(const engine::OpenTable& order) {
    static constexpr std::string_view kMoney[] = {Ord::itemtotal,  Ord::taxedamt,   Ord::ordtot,
                                                  Ord::margin,     Ord::priorpmt,   Ord::change,
                                                  Ord::balance,    Ord::misc_chrg1, Ord::misc_chrg3,
                                                  Ord::misc_chrg4, Ord::misc_chrg5, Ord::ivctot};
    for (std::string_view field : kMoney) {
        if (order.number(field) != 0) {
            return false;
        }
    }
    return true;
}

After viewPrint(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    // Asked before MiscData is written, so a No changes nothing.
    if (!confirmed(g, "Printing closes the Order View Window")) {
        return After::Stay;
    }
    handToPrinting(g, Misc::search15c, "INVOICE");
    if (services.printIt) {
        services.printIt(g);
    }
    view.hideView();
    return After::Close;
}

After viewCopy(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    if (!confirmed(g, "Copying closes this Order View Window")) {
        return After::Stay;
    }
    handToPrinting(g, Misc::search15c, "INVOICE");
    view.hideView();
    if (services.copyOrd) {
        services.copyOrd(g);
    }
    return After::Close;
}

After viewEmail(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    const SelectedSpot caller(g);
    auto& order = shownOrder(g);
    // The callbacks below may move the Order record, so its record number is kept to come back to;
    // 0 stands for no record.
    const std::int64_t shown = order.eof() ? 0 : order.recno();
    handToPrinting(g, Misc::search5c, "EMAIL");
    if (services.printitPrep) {
        services.printitPrep(g);
    }
    const std::string pdf = services.makePdf ? services.makePdf(g) : std::string();
    if (!pdf.empty()) {
        bool addressed = false;
        if (auto* copy = g.workAreas().find(kTmpOrdPk)) {
            // The address test reads the first record of the print copy, then puts its position
            // back for the sender that follows.
            const std::int64_t at = copy->eof() ? 0 : copy->recno();
            copy->goTop();
            addressed = !copy->eof() && (!engine::isBlank(copy->text(Ord::billemail)) ||
                                         !engine::isBlank(copy->text(Ord::shipemail)));
            if (at > 0) {
                copy->go(at);
            }
        }
        // One filled address, billing or delivery, is enough. If the print copy is not open at
        // all, the order counts as having no address.
        if (!addressed) {
            g.dialogs().ok("PDF print done. Emailing abandoned.",
                           {"You must fill in a billing or a delivery email address."});
        } else if (services.email) {
            services.email(g, pdf);
        }
    }
    // The view goes on with the same order, stepping in its own tag.
    order.setOrder(view.viewTag());
    // Goes back by record number after the tag is set, whether or not a message was sent.
    if (shown > 0) {
        order.go(shown);
    }
    return After::Stay;
}

After viewMakeActive(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    const SelectedSpot caller(g);
    if (orders::isFinished(shownStatus(g))) {
        g.dialogs().ok("Order cannot be made active.",
                       {"Order STATUS may not be IN, POSTED or CANCELLED!."});
        return After::Stay;
    }
    // Taken before SafeExit runs, so the load gets the order the user was looking at even if the
    // focus moves.
    const std::string number = shownNumber(g);
    // Kept as the business has it: the view is gone before SafeExit asks, so a user who keeps
    // the working order's changes finds the view closed.
    view.hideView();
    if (!orders::SafeExit(g, services.working)) {
        return After::Close;
    }
    load(view, services, number);
    // Set after the load, so that whatever loading does to the flag does not count.
    // viewResetStatus sets it the other way for the same reason.
    g.nochanges = true;
    return After::Close;
}

After viewUnpost(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    if (shownStatus(g) == "CANCELLED!") {
        // The answer is passed on as it is, so Unpost can close the view on this path.
        return viewResetStatus(view, services);
    }
    if (services.procedures) {
        services.procedures->run(kZeroOrd);
    }
    // Read after ZeroOrd has run, so the test sees the amounts it left. A missing record does not
    // count as zero.
    const auto& order = shownOrder(g);
    if (!order.eof() && moneyFieldsZero(order)) {
        view.showResetStatus();
    }
    return After::Stay;
}

After viewResetStatus(OrdVuFrmController& view, const ViewActionServices& services) {
    shell::Globals& g = view.globals();
    const SelectedSpot caller(g);
    auto& order = shownOrder(g);
    if (order.eof()) {
        return After::Stay;
    }
    view.close();
    // Copied out before the write and the load, which need not leave this record in focus.
    const std::string number = order.text(Ord::ordernumbr);
    const Reset outcome = resetUnderLock(g, order);
    switch (outcome) {
    case Reset::AmountLeft:
        g.dialogs().ok("Order STATUS IS NOT PLACED.",
                       {"Invoice amount must be $0.00 to reset its status."});
        return After::Stay;
    case Reset::ChargeTwoPercent:
        g.dialogs().ok("Order STATUS IS NOT PLACED.",
                       {"Misc charge 2 needs to be zero percent not a percent."});
        return After::Stay;
    case Reset::Nothing:
        return After::Stay;
    case Reset::CancelHold:
    case Reset::Placed:
    case Reset::Reinstated:
        break;
    }
    // Reached only when the lock wrote a new status; a refused reset has returned above with the
    // view still showing.
    view.hideView();
    load(view, services, number);
    if (outcome == Reset::CancelHold) {
        g.dialogs().wait({"Status dictates items are not being reserved!", {}, false, true});
    } else {
        g.dialogs().wait({outcome == Reset::Placed
                              ? "Reinstating item reservations!"
                              : "CANCELLED status being changed back to PLACED.",
                          {},
                          false,
                          true});
        // Follows load() because the lines booked are those of the working order just loaded. The
        // cancel hold branch skips it.
        bookAgain(g, services);
    }
    g.nochanges = false;
    return After::Close;
}

void addViewActions(OrderViewServices& view, const ViewActionServices& services) {
    using Action = After (*)(OrdVuFrmController&, const ViewActionServices&);
    // Services are captured by value at both levels, so the hooks stay usable after the caller's
    // argument is gone. The registry is held by pointer and has to outlive them.
    const auto hook = [services](Action action) {
        return [services, action](OrdVuFrmController& shown) { return action(shown, services); };
    };
    view.print = hook(viewPrint);
    view.copy = hook(viewCopy);
    view.email = services.email ? hook(viewEmail) : std::function<After(OrdVuFrmController&)>();
    view.makeActive = hook(viewMakeActive);
    view.unpost = hook(viewUnpost);
    view.resetStatus = hook(viewResetStatus);
    view.procedures = services.procedures;
}

} // namespace zentu::views
