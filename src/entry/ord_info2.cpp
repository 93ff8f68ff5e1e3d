/*
 * Applies the side effects of the additional order boxes to the working header, the line prices
 * and the customer record. Two sequences matter: entering the sales person box notes the initials
 * that acceptance compares with, and an accepted password opens the store code until that box is
 * left. Leaving it closes the code again and copies it to the customer.
 */
#include "entry/ord_info2.h"

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/passwords.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/ship_frm.h"
#include "orders/record_lock.h"
#include "shell/pick_list.h"

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
namespace Cust = data::AcctInfo;

// The one row of a lookup category without entries, chosen like any other.
constexpr const char* kNoneOnFile = "NONE ON FILE";

} // namespace

OrdInfo2Controller::OrdInfo2Controller(shell::Globals& g, OrdInfo2Services services)
    : m_g(g), m_services(std::move(services)) {}

engine::OpenTable& OrdInfo2Controller::header() const {
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, kOrdInfo2);
    // Reads and writes below rely on standing on record 1, the working header; an empty table is
    // not moved.
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

void OrdInfo2Controller::boxEntered() {
    m_g.nochanges = false;
}

void OrdInfo2Controller::honoreeAccepted() {
    if (!m_g.gvMkProper) {
        return;
    }
    engine::OpenTable& order = header();
    order.replace(Hdr::honoree, properCase(order.text(Hdr::honoree)));
    order.update();
}

void OrdInfo2Controller::pick(InfoPick box) {
    m_g.nochanges = false;
    const std::string_view cursorName = box == InfoPick::EventType ? "etype" : "source";
    shell::PickList list(m_g);
    // A cursor that is not open is treated like an empty one, so the list still has a row to show.
    if (engine::OpenTable* cursor = m_g.workAreas().find(cursorName);
        cursor && cursor->recordCount() > 0) {
        list.setRows(*cursor, [](const engine::OpenTable& row) {
            return std::string(engine::trimRight(row.text("ludata")));
        });
    } else {
        list.setRows({kNoneOnFile});
    }
    // Cleared before the list runs; otherwise an answer left by an earlier list would be written
    // to the order when this one is closed without a choice.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList) {
        m_services.runPickList(list);
    }
    const std::string answer(engine::trim(m_g.gvLkupVal));
    if (answer.empty()) {
        return;
    }
    engine::OpenTable& order = header();
    order.replace(box == InfoPick::EventType ? Hdr::eventtype : Hdr::source, answer);
    order.update();
}

void OrdInfo2Controller::salesPersonEntered() {
    m_g.nochanges = false;
    m_salesOnEntry = std::string(engine::trim(header().text(Hdr::salesman)));
}

// The upper-cased initials are stored even when nothing else follows. With "AB" on entry, typing
// "ab" stores "AB" and stops there, while "CD" goes on to the price file. Blank initials are
// stored too, but leave the prices alone.
void OrdInfo2Controller::salesPersonAccepted() {
    engine::OpenTable& order = header();
    const std::string initials = engine::upper(engine::trim(order.text(Hdr::salesman)));
    order.replace(Hdr::salesman, initials);
    order.update();
    if (initials.empty() || initials == m_salesOnEntry) {
        return;
    }
    // Remembered as the new starting point, so accepting the same initials again does not offer
    // the re-pricing twice.
    m_salesOnEntry = initials;
    availability::OpenAltPrice(m_g, "REP", initials);
    // A blank name after the call means these initials have no price file, and the lines keep
    // their prices.
    if (!engine::isBlank(m_g.gvAltPriceFn)) {
        availability::ResetAltPrices(m_g, m_services.reprice);
    }
}

bool OrdInfo2Controller::passwordAccepted(const std::string& typed) {
    if (engine::isBlank(typed)) {
        return false;
    }
    const engine::OpenTable& co = m_g.workAreas().required(data::CoCtrl::kAlias, kOrdInfo2);
    const std::string verifier(engine::trim(co.text(data::CoCtrl::pswd2)));
    // No level-2 password set: nothing unlocks the store code.
    if (!verifier.empty() && data::companyPasswordMatches(verifier, typed)) {
        m_storeCodeOpen = true;
        return true;
    }
    m_g.dialogs().wait({kPasswordIncorrect, std::chrono::milliseconds(0), true, false});
    return false;
}

void OrdInfo2Controller::storeCodeLeft() {
    if (!m_storeCodeOpen) {
        return;
    }
    // Closed before the customer is checked, so the password is needed again even when no customer
    // record takes the code.
    m_storeCodeOpen = false;
    engine::OpenTable& customer = m_g.workAreas().required(Cust::kTable, kOrdInfo2);
    // Without a current record or with an account number below 1 there is no customer to write to;
    // the code then stays on the order alone.
    if (customer.eof() || engine::numberValue(customer.text(Cust::acctnum)) < 1) {
        return;
    }
    const std::string code = header().text(Hdr::storecd);
    // The lock object lives to the end of the method and so spans both the replace and the update.
    const orders::RecordLock lock(customer, "OrdInfo2");
    // Code and lock flag change together: a filled code sets the flag, and a blank one clears it
    // along with the customer's code.
    customer.replace({{Cust::storecd, code}, {Cust::storcdlock, !engine::isBlank(code)}});
    customer.update();
}

} // namespace zentu::entry
