/*
 * Prints one customer's orders from a temporary extract. open() takes the account from the current
 * customer record and has to succeed before either print command, since both rely on the account
 * and heading it stores. print() copies that customer's orders into the extract through a cursor
 * of its own, then runs the layout over the copy, with a date and status condition for the dated
 * form and none for the full history.
 */
#include "reports/account_history.h"

#include "printing/caller_place.h"
#include "printing/print_copies.h"

#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "shell/globals.h"

#include <cstdlib>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

AccHisForm::AccHisForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Control, services.calendar) {}

bool AccHisForm::open() {
    m_dates.open();
    const OpenTable* customers = m_g.workAreas().find(d::AcctInfo::kTable);
    if (customers != nullptr && !customers->eof()) {
        m_account = printing::trimmed(*customers, d::AcctInfo::acctnum);
    }
    // Without a current customer the account is still empty, atoi gives 0, and the return here
    // keeps the null table from being read below. Text with no leading number is refused in the
    // same way.
    if (std::atoi(m_account.c_str()) <= 0) {
        m_g.dialogs().ok(kNoAccountTitle, {kNoAccount});
        return false;
    }
    m_customer = m_account + " " + printing::trimmed(*customers, d::AcctInfo::company);
    m_caption = "Account History " + m_customer;
    return true;
}

FormStep AccHisForm::printForDates() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    print(true);
    return FormStep::Close;
}

FormStep AccHisForm::printAll() {
    print(false);
    return FormStep::Close;
}

void AccHisForm::print(bool dated) {
    printing::CallerSelection caller(m_g);
    OpenTable& ordersArea = m_g.workAreas().required(d::Order::kTable, "AccHisRp");
    // A second cursor on the same store: the order set and the records walked here belong to it,
    // not to the order table the caller has open.
    OpenTable orders(ordersArea.storePtr(), d::Order::kTable, engine::UseMode::Shared,
                     engine::Buffering::None, "acchis_orders");
    orders.setShowDeleted(false);
    orders.setOrder("acctdt");

    // The customer's orders, memos and all, latest out date first.
    engine::TableDef def = orders.store().definition(d::Order::kTable);
    def.name = std::string(printing::kTmpOrdPk);
    // With no tags the extract is read as its rows were appended, so the acctdt order of the loop
    // below becomes the printed order.
    def.tags.clear();
    OpenTable& copy = makeExtract(m_g, def);
    {
        engine::StoreTransaction writes(copy.store());
        if (orders.seek(Value(m_account), engine::SeekMode::Prefix)) {
            // The seek matches a prefix, so the whole number is compared too: account 12 does not
            // take in the orders of 123. The loop ends at the first other account, which relies on
            // acctdt keeping a customer's orders together.
            for (; !orders.eof() && printing::trimmed(orders, d::Order::custnumbr) == m_account;
                 orders.skip()) {
                copy.append(orders.scatter());
                printing::sealCardValues(m_g, copy);
                copy.update();
            }
        }
        writes.commit();
    }
    copy.goTop();

    const Date start = m_dates.start();
    const Date end = m_dates.end();
    LayoutRun run;
    run.layout = "AccHisRp";
    run.values["customer"] = Value(m_customer);
    if (dated) {
        m_g.gvRptPhrase1 = platform::formatDate(start) + " - " + platform::formatDate(end);
        run.values["period"] = Value(m_g.gvRptPhrase1);
        run.condition = [start, end, posted = postedOnly](const OpenTable& order) {
            // Orders without an in date are left out. Both ends count: for March 1 to March 31, an
            // order in on March 31 passes and one in on April 1 does not.
            const Date in = order.date(d::Order::instoredt);
            if (in.isEmpty() || in < start || in > end) {
                return false;
            }
            // Only the start of the status is tested, in any letter case, so "posted late" also
            // counts as posted.
            return !posted ||
                   engine::startsWith(engine::upper(engine::trim(order.text(d::Order::status))),
                                      "POSTED");
        };
    } else {
        // An earlier report's period is no heading for every order there is.
        run.values["period"] = Value(std::string(kAllHistory));
    }
    // Closes the extract on leaving the function, also when runLayout throws.
    struct Closing {
        shell::Globals& g;
        ~Closing() { g.workAreas().close(printing::kTmpOrdPk); }
    } closing{m_g};
    runLayout(m_g, m_services, copy, run);
}

void AccHisRp(shell::Globals& g, const ReportServices& services,
              const std::function<void(AccHisForm&)>& runForm) {
    printing::CallerSelection caller(g);
    g.workAreas().select(d::MiscData::kTable);
    AccHisForm form(g, services);
    // The form is a local object, so runForm must not return while the form is still in use.
    if (form.open() && runForm) {
        runForm(form);
    }
}

} // namespace zentu::reports
