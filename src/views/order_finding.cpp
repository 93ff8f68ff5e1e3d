/*
 * Finds a saved order by number, customer, date or status and passes it on in one of two ways:
 * openView shows it in the Order View Form, load makes it the working order. The bars that can do
 * both view a finished order and load another one, after SafeExit has agreed to let the current
 * working order go. Pickers and dialogs hand their answer back in g.selectedrn, with 0 for none,
 * or act on the order themselves. registerViewProcedures puts the bars under the names by which
 * they are run.
 */
#include "views/order_finding.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/ord_rcalc.h"
#include "orders/order_rules.h"
#include "orders/ordrload.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"
#include "views/order_pick_lists.h"

namespace zentu::views {

namespace {

namespace Ord = data::Order;
using orders::isFinished;

constexpr std::string_view kAcctFrm = "AcctFrm";
constexpr std::string_view kKeyNotFound =
    "Program error.  Key not found in Order View Form | Load.";

// The selected work area and its tag, taken when a bar starts and given back when it ends.
class CallerSpot {
public:
    // There is no destructor that restores: the spot is given back where restore() is called, so a
    // path that loads an order can leave the selection as loading set it. The record pointer is
    // not kept.
    explicit CallerSpot(shell::Globals& g)
        : m_g(g), m_area(g.workAreas().selectedArea()),
          m_tag(g.workAreas().selected() ? g.workAreas().selected()->order() : std::string()) {}
    void restore() const {
        m_g.workAreas().select(m_area);
        if (auto* table = m_g.workAreas().selected()) {
            table->setOrder(m_tag);
        }
    }

private:
    shell::Globals& m_g;
    int m_area;
    std::string m_tag;
};

engine::OpenTable& orderTable(shell::Globals& g) {
    return g.workAreas().required(Ord::kTable, "finding an order");
}

engine::OpenTable& customers(shell::Globals& g) {
    return g.workAreas().required(data::AcctInfo::kTable, "finding an order");
}

std::string trimmed(const engine::OpenTable& table, std::string_view field) {
    return std::string(engine::trim(table.text(field)));
}

bool customerActive(const engine::OpenTable& acct) {
    return !acct.eof() && engine::numberValue(engine::trim(acct.text(data::AcctInfo::acctnum))) > 0;
}

// Seeks the first record of the current tag whose key begins with `key`, passing over records
// marked deleted.
bool seekLive(engine::OpenTable& table, const std::string& key) {
    if (!table.seek(engine::Value(key))) {
        return false;
    }
    // Each skip can leave the run of matching keys, so eof and the key are tested again before the
    // next record is looked at. eof comes first, as there is no key to read there.
    while (table.isDeleted()) {
        table.skip();
        if (table.eof() || !engine::startsWith(table.currentKey().text(), key)) {
            return false;
        }
    }
    return true;
}

// The last record of the current tag that is not marked deleted.
bool goLastLive(engine::OpenTable& table) {
    table.goBottom();
    while (!table.eof() && !table.bof() && table.isDeleted()) {
        table.skip(-1);
    }
    // Tested once more because the loop also ends when the table is empty or holds deleted records
    // throughout.
    return !table.eof() && !table.bof() && !table.isDeleted();
}

// The last record of the current tag whose key begins with `key` and is not marked deleted.
bool seekLastLive(engine::OpenTable& table, const std::string& key) {
    if (!table.seek(engine::Value(key))) {
        return false;
    }
    // Record numbers start at 1, so 0 can stand for no live record. The walk goes past the last
    // match before it ends, which is why the pointer is set back to `last`; on failure it stays
    // beyond the matches.
    std::int64_t last = 0;
    for (; !table.eof() && engine::startsWith(table.currentKey().text(), key); table.skip()) {
        if (!table.isDeleted()) {
            last = table.recno();
        }
    }
    if (last == 0) {
        return false;
    }
    table.go(last);
    return true;
}

void keyNote(shell::Globals& g, std::string_view text) {
    g.dialogs().wait({std::string(text), {}, true, false});
}

void showCustomerWindow(const ViewServices& services) {
    if (services.working.windows) {
        services.working.windows->show(kAcctFrm);
    }
}

void refreshCustomerWindow(const ViewServices& services) {
    if (services.working.windows) {
        services.working.windows->refresh(kAcctFrm);
    }
}

void locateCustomer(const ViewServices& services) {
    if (services.procedures && services.procedures->isRegistered("AcctPk")) {
        services.procedures->run("AcctPk");
    }
}

// Loads the Order record `recno` into the working order; SafeExit has let the working order go.
void load(shell::Globals& g, const ViewServices& services, std::int64_t recno) {
    auto& order = orderTable(g);
    order.go(recno);
    // loadOrder receives nothing but the globals, so the Order pointer and gvTestOrdNum must be
    // set before it is called.
    g.gvTestOrdNum = trimmed(order, Ord::ordernumbr);
    if (services.working.loadOrder) {
        services.working.loadOrder(g);
    }
}

// The customer whose orders a bar shows: the active one, or the one chosen in "Locate A
// Customer" when none is active; then SafeExit (for a chosen customer only where `exitForChosen`),
// and acctinfo back on the customer. Its record, or 0 when there is none or the user kept the
// working order.
std::int64_t customerForOrders(shell::Globals& g, const ViewServices& services,
                               bool exitForChosen) {
    auto& acct = customers(g);
    showCustomerWindow(services);
    std::int64_t customer = customerActive(acct) ? acct.recno() : 0;
    const bool chosen = customer == 0;
    if (chosen) {
        // Cleared first, so that a record number left by an earlier picker is not read as the
        // customer chosen now.
        g.selectedrn = 0;
        locateCustomer(services);
        if (g.selectedrn == 0) {
            return 0;
        }
        customer = g.selectedrn;
    }
    // An active customer always needs SafeExit; a chosen one needs it just where exitForChosen is
    // set, as in GetCusLO but not in VuAccOrd.
    if ((!chosen || exitForChosen) && !orders::SafeExit(g, services.working)) {
        return 0;
    }
    // The picker and SafeExit can have moved acctinfo, so it is placed on the customer again
    // before the window is refreshed.
    acct.go(customer);
    refreshCustomerWindow(services);
    return customer;
}

// Looks for the order `key` record by record, for an order index that found another order.
bool locateOrder(engine::OpenTable& order, const std::string& key) {
    // Going by record number avoids the index, which is the part in doubt here. Without a match
    // the table is left on the last record tried.
    for (std::int64_t n = 1; n <= order.recordCount(); ++n) {
        order.go(n);
        if (!order.isDeleted() && trimmed(order, Ord::ordernumbr) == key) {
            return true;
        }
    }
    return false;
}

// The first uncleared PLACED or cleared PICKED order, viewed in tag cleared.
void viewCleared(shell::Globals& g, const ViewServices& services, const std::string& key,
                 std::string_view noneFound) {
    const CallerSpot caller(g);
    auto& order = orderTable(g);
    order.setOrder("cleared");
    // The key is the clearing mark followed by the status. The view's own stepping in this tag
    // then holds to the status of the order found.
    if (seekLive(order, key)) {
        openView(g, services, "cleared");
    } else {
        keyNote(g, noneFound);
    }
    caller.restore();
}

} // namespace

std::string orderKey(std::string_view text) {
    const std::string_view typed = engine::trim(text);
    if (engine::startsWith(typed, "*")) {
        return "*";
    }
    // Seven zeros in front guarantee at least seven characters, so the substr start cannot go
    // below zero. "123" becomes "0000123", an empty text "0000000", and "12345678" keeps its last
    // seven digits, "2345678".
    const std::string padded = "0000000" + std::string(typed);
    return padded.substr(padded.size() - 7);
}

// Order must already stand on the record to show; this sets its tag, which decides the records
// PRIOR and NEXT walk through, but does not move it. showView is expected to return when the view
// is closed, as the menu bar and the caller's area are given back straight after it.
void openView(shell::Globals& g, const ViewServices& services, std::string_view tag) {
    const CallerSpot caller(g);
    auto& areas = g.workAreas();
    if (services.menuBar) {
        services.menuBar(false);
    }
    // Reached when VuItems is not open yet: the table is created if need be in the store that
    // holds tmpitems, so tmpitems must be open. It is left open for later views.
    if (!areas.find(data::VuItems::kTable)) {
        auto temp = areas.required(data::TmpItems::kTable, "the order view").storePtr();
        if (!temp->hasTable(data::VuItems::kTable)) {
            temp->createTable(data::VuItems::definition());
        }
        areas.use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
    }
    areas.required(data::OrdItem::kTable, "the order view").setOrder("ordln");
    orderTable(g).setOrder(tag);
    if (services.showView) {
        services.showView(g);
    }
    if (services.menuBar) {
        services.menuBar(true);
    }
    caller.restore();
}

// ---- GetCusOr ----

GetCusOrController::GetCusOrController(shell::Globals& g, const ViewServices& services)
    : m_g(g), m_services(services) {
    // Without an active customer the constructor stops before it touches Order, m_opens is false
    // and rows() returns nothing.
    auto& acct = customers(g);
    m_opens = customerActive(acct);
    if (!m_opens) {
        return;
    }
    m_customer = trimmed(acct, data::AcctInfo::acctnum);
    auto& order = orderTable(g);
    order.setOrder("acctdt");
    // The key begins with the whole customer number field: a shorter number is not a prefix
    // of a longer one's orders.
    m_key = m_customer;
    // If the field were six wide, "42" would become "42" and four blanks, which no key of customer
    // "420" begins with. The max keeps a longer number from being cut.
    m_key.resize(std::max<std::size_t>(m_key.size(), order.field(Ord::custnumbr).width), ' ');
    m_showedDeleted = order.showsDeleted();
    order.setShowDeleted(false);
    if (seekLive(order, m_key)) {
        m_current = order.recno();
    }
}

GetCusOrController::~GetCusOrController() {
    letGo();
}

// Does its work once: the optional is emptied, so selectOrder or printReport may call it and the
// destructor may follow without undoing a setting made in between.
void GetCusOrController::letGo() {
    if (m_showedDeleted) {
        orders().setShowDeleted(*m_showedDeleted);
        m_showedDeleted.reset();
    }
}

engine::OpenTable& GetCusOrController::orders() const {
    return orderTable(m_g);
}

std::vector<std::int64_t> GetCusOrController::rows() const {
    std::vector<std::int64_t> listed;
    if (!m_opens) {
        return listed;
    }
    const auto& order = orders();
    // A second, read-only table is walked, so listing the rows moves neither the record nor the
    // tag of the program's Order. Its setting for deleted records is its own, hence the test
    // inside the loop.
    engine::OpenTable reader(order.storePtr(), order.tableName(), engine::UseMode::ReadOnly);
    reader.setOrder("acctdt");
    if (reader.seek(engine::Value(m_key))) {
        for (; !reader.eof() && engine::trim(reader.text(Ord::custnumbr)) == m_customer;
             reader.skip()) {
            if (!reader.isDeleted()) {
                listed.push_back(reader.recno());
            }
        }
    }
    return listed;
}

const std::vector<GetCusOrController::Column>& GetCusOrController::columns() {
    static const std::vector<Column> kColumns = {
        {"Order #", std::string(Ord::ordernumbr)}, {"PO #", std::string(Ord::ponumbr)},
        {"Ordered", std::string(Ord::orderdt)},    {"Status", std::string(Ord::status)},
        {"Date Out", std::string(Ord::toshipdt)},  {"Date In", std::string(Ord::invoicedt)},
        {"Deliver to", std::string(Ord::shipco)}};
    return kColumns;
}

void GetCusOrController::setCurrentOrder(std::int64_t recno) {
    m_current = recno;
    orderTable(m_g).go(recno);
}

bool GetCusOrController::canPrintReport() const {
    return m_services.procedures && m_services.procedures->isRegistered("AccHisRp");
}

void GetCusOrController::selectOrder() {
    letGo();
    const CallerSpot caller(m_g);
    auto& order = orderTable(m_g);
    std::string number;
    if (m_current != 0) {
        order.go(m_current);
        number = trimmed(order, Ord::ordernumbr);
    }

    order.setOrder("ordernumbr");
    // An empty number is refused before the seek, as an empty key would be a prefix of every key.
    if (number.empty() || !seekLive(order, number)) {
        m_g.dialogs().ok("Note", {"Order not Found"});
        caller.restore();
        return;
    }
    const std::int64_t recno = order.recno();
    m_g.gvTestOrdNum = number;

    if (isFinished(order.text(Ord::status))) {
        order.setOrder("custord");
        // The view walks in custord, so the order is found again by customer and number, which
        // keeps PRIOR and NEXT among this customer's orders. If that key is missing, the record
        // found under ordernumbr is shown all the same.
        if (!seekLive(order, std::string(order.text(Ord::custnumbr)) + number)) {
            keyNote(m_g, kKeyNotFound);
            order.go(recno);
        }
        openView(m_g, m_services, "custord");
        caller.restore();
        return;
    }
    if (!orders::SafeExit(m_g, m_services.working)) {
        caller.restore();
        return;
    }
    // restore() is not called on this path: whatever area and tag loading selects stay selected.
    load(m_g, m_services, recno);
}

void GetCusOrController::printReport() {
    letGo();
    if (canPrintReport()) {
        m_services.procedures->run("AccHisRp");
    }
}

// ---- GetOrder ----

After GetOrderController::act() {
    const CallerSpot caller(m_g);
    std::string key = orderKey(m_text);
    if (key != "*") {
        m_text = key;
    }
    // SafeExit comes before the search and so applies even when the order proves finished or is
    // not found. A refusal leaves the dialog open.
    if (!orders::SafeExit(m_g, m_services.working)) {
        caller.restore();
        return After::Stay;
    }

    auto& order = orderTable(m_g);
    order.setOrder("ordernumbr");
    if (key == "*") {
        // "*" stands for the last live order in the tag. Its number then replaces the key, and the
        // seek and checks below run for it as for a typed one.
        if (!goLastLive(order)) {
            m_g.dialogs().ok("Note", {"Order not Found"});
            return After::Close;
        }
        key = trimmed(order, Ord::ordernumbr);
        m_text = key;
        m_g.gvTestOrdNum = key;
    }
    if (!seekLive(order, key)) {
        m_g.dialogs().ok("Note", {"Order not Found"});
        return After::Close;
    }

    // An index that hands over another order than the one sought is damaged: the order is
    // looked for record by record, and each step is logged for whoever refreshes the files.
    if (trimmed(order, Ord::ordernumbr) != key) {
        orders::logZentuErr(m_g, "Order " + key +
                                     " found with SEEK, but a record with a different order "
                                     "number got focus.");
        // locateOrder leaves Order on the match, so the code below continues as if the seek had
        // found it. When it fails too, the dialog stays open for another number.
        if (!locateOrder(order, key)) {
            m_g.dialogs().ok("Order index has a problem.",
                             {"Try getting order another way.",
                              "If problem persists run the Daily File Refresher."});
            orders::logZentuErr(m_g, "Order " + key + " not found with LOCATE.");
            caller.restore();
            return After::Stay;
        }
        orders::logZentuErr(m_g, "Order " + key + " with SEEK problem, found with LOCATE.");
    }

    if (isFinished(order.text(Ord::status))) {
        openView(m_g, m_services, "ordernumbr");
        caller.restore();
        return After::Close;
    }
    load(m_g, m_services, order.recno());
    return After::Close;
}

After GetOrderController::quit() {
    m_g.workAreas().select(data::AcctInfo::kTable);
    return After::Close;
}

// ---- GetOrdNo ----

GetOrdNoController::GetOrdNoController(shell::Globals& g, const ViewServices& services)
    : OrderNumberDialog(g, services) {
    // A dialog closed without act() thus reports no choice; the callers test for 0.
    m_g.selectedrn = 0;
}

After GetOrdNoController::act() {
    const std::string key = orderKey(m_text);
    if (key != "*") {
        m_text = key;
    }
    if (!orders::SafeExit(m_g, m_services.working)) {
        m_g.selectedrn = 0;
        return After::Stay;
    }
    auto& order = orderTable(m_g);
    order.setOrder("ordernumbr");
    const bool found = key == "*" ? goLastLive(order) : seekLive(order, key);
    // The answer goes through the globals, because VuOrders and CanOrder read it after the dialog
    // object is gone. A number that is not found closes the dialog without a message, with 0 as
    // the answer.
    if (found) {
        m_g.selectedrn = order.recno();
        m_g.gvTestOrdNum = trimmed(order, Ord::ordernumbr);
        m_text = m_g.gvTestOrdNum;
    } else {
        m_g.selectedrn = 0;
        m_g.gvTestOrdNum.clear();
    }
    return After::Close;
}

After GetOrdNoController::quit() {
    m_g.selectedrn = 0;
    return After::Close;
}

// ---- The bars ----

void GetCustomerOrder(shell::Globals& g, const ViewServices& services) {
    const CallerSpot caller(g);
    auto& acct = customers(g);
    showCustomerWindow(services);
    // With no active customer SafeExit is not asked for here; selectOrder asks it before it loads
    // an order. The list then checks again whether the locating made a customer active, and is not
    // shown if it did not.
    if (!customerActive(acct)) {
        locateCustomer(services);
    } else {
        const std::int64_t customer = acct.recno();
        if (!orders::SafeExit(g, services.working)) {
            caller.restore();
            return;
        }
        acct.go(customer);
    }
    GetCusOrController list(g, services);
    if (list.opens() && services.showCustomerOrders) {
        services.showCustomerOrders(list);
    }
    refreshCustomerWindow(services);
}

void GetOrderNumber(shell::Globals& g, const ViewServices& services) {
    orderTable(g).setOrder("ordernumbr");
    GetOrderController dialog(g, services);
    if (services.showOrderNumber) {
        services.showOrderNumber(dialog);
    }
}

void GetByDtOut(shell::Globals& g, const ViewServices& services) {
    auto& order = orderTable(g);
    order.setOrder("dtoutl1");
    g.selectedrn = 0;
    {
        OrdPkLstController list(g);
        order.goTop();
        if (services.showOrderList) {
            services.showOrderList(list);
        }
    }
    if (g.selectedrn == 0) {
        return;
    }
    // Copied, because SafeExit receives the same globals and the number is needed again for load.
    const std::int64_t chosen = g.selectedrn;
    order.go(chosen);
    if (isFinished(order.text(Ord::status))) {
        openView(g, services, "dtoutl1");
        return;
    }
    if (!orders::SafeExit(g, services.working)) {
        return;
    }
    load(g, services, chosen);
}

void GetCusLO(shell::Globals& g, const ViewServices& services) {
    const CallerSpot caller(g);
    const std::int64_t customer = customerForOrders(g, services, true);
    if (customer == 0) {
        caller.restore();
        return;
    }
    auto& order = orderTable(g);
    order.setOrder("acctdt");
    if (!seekLive(order, trimmed(customers(g), data::AcctInfo::acctnum))) {
        g.dialogs().ok("Note", {"No order found for customer."});
        caller.restore();
        return;
    }
    g.gvTestOrdNum = trimmed(order, Ord::ordernumbr);
    if (isFinished(order.text(Ord::status))) {
        openView(g, services, "acctdt");
        caller.restore();
        return;
    }
    load(g, services, order.recno());
}

void VuAccOrd(shell::Globals& g, const ViewServices& services) {
    const CallerSpot caller(g);
    if (customerForOrders(g, services, false) == 0) {
        caller.restore();
        return;
    }
    const std::string account = trimmed(customers(g), data::AcctInfo::acctnum);
    std::string working;
    if (auto* header = g.workAreas().find(data::TmpOrder::kTable);
        header && header->recordCount() > 0) {
        // The working order's header is read from its first record. A number of 0 or less counts
        // as no working order: `working` stays empty and the seek goes by the customer alone.
        header->go(1);
        if (engine::numberValue(engine::trim(header->text(Ord::ordernumbr))) > 0) {
            working = trimmed(*header, Ord::ordernumbr);
        }
    }
    auto& order = orderTable(g);
    order.setOrder("custord");
    if (!seekLive(order, account + working)) {
        keyNote(g, "Customer or Customer+Order not found.");
        caller.restore();
        return;
    }
    // The view opens on the customer's highest order number, whatever the working order was.
    const std::int64_t found = order.recno();
    // seekLastLive can move Order even when it fails, so the record found first is noted to return
    // to.
    if (!seekLastLive(order, account)) {
        keyNote(g, kKeyNotFound);
        order.go(found);
    }
    openView(g, services, "custord");
    caller.restore();
}

void VuOrders(shell::Globals& g, const ViewServices& services) {
    const CallerSpot caller(g);
    {
        GetOrdNoController dialog(g, services);
        if (services.showOrderNumber) {
            services.showOrderNumber(dialog);
        }
    }
    if (g.selectedrn == 0) {
        caller.restore();
        return;
    }
    auto& order = orderTable(g);
    order.setOrder("ordernumbr");
    order.go(g.selectedrn);
    // Unlike GetOrderNumber, this views the order whatever its status.
    openView(g, services, "ordernumbr");
    caller.restore();
}

void ViewOpenOrders(shell::Globals& g, const ViewServices& services) {
    // The leading blank is part of the key: it takes the place where ViewPickedOrders has Y.
    viewCleared(g, services, " PLACED", "No Open(Uncleared) Orders found.");
}

void ViewPickedOrders(shell::Globals& g, const ViewServices& services) {
    viewCleared(g, services, "YPICKED", "No PICKED Orders found.");
}

void CanOrder(shell::Globals& g, const ViewServices& services) {
    const CallerSpot caller(g);
    // The test is on the beginning of the rights text, so "MASTER" with more after it passes too.
    if (!shell::startsWith(g.gvUserRights, "MASTER")) {
        g.dialogs().ok("Access to this procedure is restrictied.",
                       {"You must have Master rights to cancel an order."});
        caller.restore();
        return;
    }
    {
        GetOrdNoController dialog(g, services);
        if (services.showOrderNumber) {
            services.showOrderNumber(dialog);
        }
    }
    if (g.selectedrn == 0) {
        caller.restore();
        return;
    }
    auto& order = orderTable(g);
    order.setOrder("ordernumbr");
    order.go(g.selectedrn);
    if (!isFinished(order.text(Ord::status))) {
        g.dialogs().ok("No need to cancel order " + trimmed(order, Ord::ordernumbr) + ".",
                       {"Order not posted.  It can still be changed."});
        caller.restore();
        return;
    }
    // Cancel mode lasts exactly as long as the view, also when the view fails.
    struct CancelMode {
        shell::Globals& g;
        explicit CancelMode(shell::Globals& globals) : g(globals) { g.cancelmode = true; }
        ~CancelMode() { g.cancelmode = false; }
    };
    {
        // Must be set before openView: the view's controller reads cancelmode once, when it is
        // made, and offers Unpost Order in place of Make Active.
        const CancelMode unposting(g);
        openView(g, services, "ordernumbr");
    }
    caller.restore();
}

void registerViewProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                            const ViewServices& services) {
    using Bar = void (*)(shell::Globals&, const ViewServices&);
    const std::pair<std::string_view, Bar> bars[] = {{"GetCustomerOrder", GetCustomerOrder},
                                                     {"GetOrderNumber", GetOrderNumber},
                                                     // the items window's Ctrl+A
                                                     {"_s0j08mans", GetOrderNumber},
                                                     {"GetByDtOut", GetByDtOut},
                                                     {"GetCusLO", GetCusLO},
                                                     {"VuAccOrd", VuAccOrd},
                                                     {"VuOrders", VuOrders},
                                                     {"ViewOpenOrders", ViewOpenOrders},
                                                     {"ViewPickedOrders", ViewPickedOrders},
                                                     {"CanOrder", CanOrder}};
    for (const auto& [name, bar] : bars) {
        // Each entry copies `services` but holds `g` by reference, so the globals must outlive the
        // registry's use of these entries.
        procedures.add(name, [&g, services, bar] { bar(g, services); });
    }

    procedures.add("_s0j08manv", [&g, services] {
        if (services.showHeldOrders) {
            services.showHeldOrders(g);
        }
    });

    orders::RecalcServices recalc;
    recalc.working = services.working;
    recalc.pickOrder = [services](shell::Globals& g) {
        g.workAreas().select(Ord::kTable);
        OrdNumPkController picker(g);
        if (services.showOrderNumberPicker) {
            services.showOrderNumberPicker(picker);
        }
    };
    // Shows whatever record Order stands on, so the caller must have placed it.
    recalc.viewOrder = [services](shell::Globals& g) { openView(g, services, "ordernumbr"); };
    procedures.add("OrdRcalc",
                   [&g, &procedures, recalc] { orders::OrdRcalc(g, procedures, recalc); });
}

} // namespace zentu::views
