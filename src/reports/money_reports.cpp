/*
 * Backs the date windows of the cash, refund, invoice history and tax reports and runs the reports
 * behind them. A form gathers a date range, and for cash and refunds a workstation; its print step
 * refuses bad dates or calls a run function, which picks table order, row test and layout and
 * starts the report writer. Refunds receive their dates as arguments, while the other three runs
 * build a fresh DateForm over the same globals and read the range from it. Cash and refunds split
 * the payments of one table between them through a shared pair of row tests.
 */
#include "reports/money_reports.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <cassert>
#include <cctype>
#include <chrono>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using platform::Answer;
namespace d = zentu::data;

namespace {

// The numeric value of an invoice number as its leading digits read (blank or text: 0).
long invoiceValue(std::string_view number) {
    const std::string_view digits = engine::trim(number);
    long value = 0;
    for (char c : digits) {
        // The cast keeps characters above 127 from reaching isdigit as negative values, which is
        // undefined. Reading stops at the first non-digit: "1042A" gives 1042, "A1042" gives 0.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// A prefix test, so "Check 118" counts as a check as well as "CHECK".
bool paidByCheck(std::string_view typepay) {
    return engine::startsWith(engine::upper(engine::trim(typepay)), "CHECK");
}

// Both end dates count. A row whose invoice number does not read as a positive number is kept out
// of the cash and the refund report alike.
bool postedInRange(const CashRow& row, Date start, Date end) {
    return row.date >= start && row.date <= end && invoiceValue(row.invoicenbr) > 0;
}

// Co-Ctrl under its alias, standing on its record; null when it is not open or empty.
const OpenTable* company(shell::Globals& g) {
    OpenTable* co = g.workAreas().find(d::CoCtrl::kAlias);
    // Standing at the end does not mean the table is empty, so the pointer goes to the top and is
    // tested again before null is returned.
    if (co != nullptr && co->eof()) {
        co->goTop();
    }
    return co != nullptr && !co->eof() ? co : nullptr;
}

// Whether any row of `table` passes `test`.
bool anyRow(OpenTable& table, const std::function<bool(const OpenTable&)>& test) {
    // Moves the record pointer: it ends on the first passing row, or at the end when none passes.
    // Callers therefore go back to the top before they run a layout.
    for (table.goTop(); !table.eof(); table.skip()) {
        if (test(table)) {
            return true;
        }
    }
    return false;
}

// runLayout with the run's own dates as StDt and EnDt in place of those stored in MiscData.
void runWithDates(shell::Globals& g, const ReportServices& services, OpenTable& table,
                  const LayoutRun& run, Date start, Date end) {
    report::ReportWriter* writer = services.writer ? services.writer() : nullptr;
    // Without a writer nothing is printed and no message appears.
    if (writer == nullptr) {
        return;
    }
    report::ReportRun options;
    options.layout = run.layout;
    options.folders = layoutFolders(g, services, run.fromProgramFolder);
    options.preview = run.preview;
    options.summary = run.summary;
    options.relations = run.relations;
    // The row test ignores the source it is handed and reads `table` itself. That works because
    // the source below wraps the same table, so both stand on the same record.
    options.condition = [&table, condition = run.condition](const report::RecordSource&) {
        return condition(table);
    };
    options.values = {
        {"gvRptMsg1", engine::Value(g.gvRptMsg1)},
        {"gvRptPhrase1", engine::Value(g.gvRptPhrase1)},
        {"StDt", engine::Value(start)},
        {"EnDt", engine::Value(end)},
        {"company", engine::Value(g.gvCompany)},
        {"today", engine::Value(g.clock().today())},
    };
    report::OpenTableSource source(table);
    if (services.saveMenuBar && services.restoreMenuBar) {
        services.saveMenuBar();
        // The destructor brings the menu bar back even when the run throws. It is set up only
        // after the bar was saved, and only when both services are present.
        struct Restore {
            const ReportServices& services;
            ~Restore() { services.restoreMenuBar(); }
        } restore{services};
        writer->run(options, source);
        return;
    }
    writer->run(options, source);
}

} // namespace

// Takes money received plus negative payments not made by check; a zero payment is in neither
// report. For example, -25.00 with type "CASH" lowers the cash report, while -25.00 with type
// "CHECK 118" goes to inRefundsReport.
bool inCashReport(const CashRow& row, Date start, Date end) {
    if (!postedInRange(row, start, end)) {
        return false;
    }
    return row.payment > 0 || (row.payment < 0 && !paidByCheck(row.typepay));
}

bool inRefundsReport(const CashRow& row, Date start, Date end) {
    return postedInRange(row, start, end) && row.payment < 0 && paidByCheck(row.typepay);
}

CashRow cashRow(const OpenTable& cash) {
    // Only the date part of the timestamp is kept, so a payment taken late in the evening of the
    // end date is still within the range.
    return {cash.dateTime(d::CashTrns::timestamp).date(), cash.text(d::CashTrns::invoicenbr),
            cash.number(d::CashTrns::payment), cash.text(d::CashTrns::typepay)};
}

// The result is used as a prefix by runCashReport: "FRONT01" with length 5 becomes "FRONT" and
// matches every workstation beginning so. "*" stands for all workstations. A missing or negative
// length, or one not shorter than the id, leaves the id whole; length 0 leaves it blank, which
// selects the summary report.
std::string cashWorkstationDefault(std::string_view wsId, std::optional<int> wsIdULen,
                                   bool devmode) {
    if (devmode) {
        return "*";
    }
    std::string id(engine::trimRight(wsId));
    if (wsIdULen && *wsIdULen >= 0 && static_cast<std::size_t>(*wsIdULen) < id.size()) {
        id.resize(static_cast<std::size_t>(*wsIdULen));
    }
    return id;
}

// Invoice history layouts

bool asksDiscounts(const IvcHisChoice& choice) {
    return choice.dscntTotal && choice.rental;
}

// An unanswered discount question counts as no, so the discount answer must be stored before this
// is asked.
bool asksSuperSummary(const IvcHisChoice& choice) {
    return asksDiscounts(choice) && choice.withDiscounts.value_or(false);
}

// Walks the choices from the outside in; withoutChrg2 matters only for a rental company with
// discount totals. With both of those set, discounts yes, super summary no and withoutChrg2 true,
// the result is "IvcrrsOG".
std::string ivcHisLayout(const IvcHisChoice& choice) {
    if (!choice.dscntTotal) {
        return choice.rental ? "Ivcrrs" : "IvcRecap";
    }
    if (!choice.rental) {
        return "IvcHisOD";
    }
    // Callers must have put the question whenever asksDiscounts holds. Where assertions are
    // compiled out, a missing answer is taken as no.
    assert(choice.withDiscounts.has_value());
    if (!choice.withDiscounts.value_or(false)) {
        return choice.withoutChrg2 ? "IvcrrsOD" : "IvcrrsWD";
    }
    assert(choice.superSummary.has_value());
    if (choice.superSummary.value_or(false)) {
        return choice.withoutChrg2 ? "IvcHisSS" : "IvcHSS2";
    }
    return choice.withoutChrg2 ? "IvcrrsOG" : "IvcrrsWG";
}

// CashFrm

CashForm::CashForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Control, services.calendar) {
    m_dates.abandonKeepsOpen = true;
}

void CashForm::open() {
    m_dates.open();
    const OpenTable* co = company(m_g);
    std::optional<int> length;
    // The length is read only when the table has the field; otherwise it stays unset and the whole
    // workstation id is offered.
    if (co != nullptr && d::hasFieldLike(co->fields(), d::CoCtrl::wsidulen)) {
        length = static_cast<int>(co->number(d::CoCtrl::wsidulen));
    }
    m_workstation = cashWorkstationDefault(m_g.gvWsId, length, m_g.devmode);
}

void CashForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    m_dates.spin(field, arrow, unit);
    // Moving the start shrinks the range to that one day: with 4 to 10 May, a start moved to 5 May
    // gives 5 to 5 May. A later end has to be set after the start.
    if (field == DateField::Start) {
        m_dates.setEnd(m_dates.start());
    }
}

FormStep CashForm::calendar(DateField field) {
    // Left without a date, the calendar changes nothing and the form stays open.
    const FormStep step = m_dates.calendar(field);
    if (step != FormStep::Stay && field == DateField::Start) {
        m_dates.setEnd(m_dates.start());
    }
    return step;
}

FormStep CashForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    // No dates are passed: the run reads them through a DateForm of its own over the same globals.
    runCashReport(m_g, m_services, m_workstation);
    m_closed = true;
    return FormStep::Close;
}

FormStep CashForm::done() {
    m_closed = true;
    return FormStep::Close;
}

// A blank workstation gives the summary over all workstations, "*" the detailed list over all, and
// anything else the detailed list of ids beginning with it, ignoring case. The questions are put
// only once a matching row is known to exist.
void runCashReport(shell::Globals& g, const ReportServices& services,
                   std::string_view workstation) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& cash = areas.required(d::CashTrns::kTable, "CashRpt");
    OpenTable& customers = areas.required(d::AcctInfo::kTable, "CashRpt");
    printing::PlaceGuard customersPlace(customers);
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();

    const std::string wanted = engine::upper(engine::trim(workstation));
    const bool summary = wanted.empty();
    const bool all = engine::startsWith(wanted, "*");
    // Captures by value, because the test is copied into the run and applied there to every row.
    const auto passes = [=](const OpenTable& row) {
        if (!inCashReport(cashRow(row), start, end)) {
            return false;
        }
        return summary || all ||
               engine::startsWith(engine::upper(row.text(d::CashTrns::wsid)), wanted);
    };

    cash.setOrder(summary ? "dttype" : "cashrpt");
    if (!anyRow(cash, passes)) {
        g.dialogs().ok("Note.", {kNoTransactions});
        return;
    }
    LayoutRun run;
    run.condition = passes;
    run.summary = true;
    if (summary) {
        const bool superSummary = g.dialogs().ask("Invoices in order all together.",
                                                  {"Would you like the Super Summary format?"},
                                                  platform::Buttons::YesNo, 2) == Answer::Yes;
        // Order and layout change together: "cashss" runs over typeivc, "cashsum" over dttype. A
        // change to one needs a look at the other.
        cash.setOrder(superSummary ? "typeivc" : "dttype");
        run.layout = superSummary ? "cashss" : "cashsum";
        // The answer is turned round: Yes to individual transactions switches the summary-only run
        // off.
        run.summary = g.dialogs().ask("", {"Do you want to see individual transactions on your "
                                           "summary report?"}) != Answer::Yes;
    } else {
        run.layout = "cashtrns";
    }
    // The customer of each row, through its account number; the link lives in this run only.
    customers.setOrder("cbacctnum");
    // The run holds only the address of this source, so it must live until runLayout returns.
    report::OpenTableSource customer(customers);
    run.relations = {{std::string(d::AcctInfo::kTable), &customer, "acctnum"}};
    cash.goTop();
    runLayout(g, services, cash, run);
}

// Refunds

RefundsForm::RefundsForm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

// Both dates start on the workstation date. Unlike the cash window, the id is not cut to the
// company's length, so the default matches this station's full id.
void RefundsForm::open() {
    m_start = m_g.gvWsDate;
    m_end = m_g.gvWsDate;
    m_workstation = std::string(engine::trimRight(m_g.gvWsId));
}

void RefundsForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    if (field == DateField::Start) {
        m_start = shell::spunDate(m_start, arrow, unit);
        m_end = m_start;
    } else {
        m_end = shell::spunDate(m_end, arrow, unit);
    }
}

FormStep RefundsForm::calendar(DateField field) {
    // The calendar works on the shared caldate: the field's date goes in and the picked one is
    // read back. With no calendar service the date comes back unchanged and is treated as picked.
    m_g.caldate = field == DateField::Start ? m_start : m_end;
    if (m_services.calendar) {
        m_services.calendar();
    }
    // Leaving the calendar without a date closes this window, where the cash window stays open.
    if (m_g.caldate.isEmpty()) {
        return done();
    }
    if (field == DateField::End) {
        m_end = m_g.caldate;
        return FormStep::FocusRun;
    }
    m_start = m_g.caldate;
    m_end = m_start;
    return FormStep::FocusEnd;
}

FormStep RefundsForm::print() {
    // Only a start after the end is refused; a single day, with both dates equal, passes.
    if (m_start > m_end) {
        m_g.dialogs().note(kDatesSetIncorrectly, std::chrono::seconds(0));
        return FormStep::FocusStart;
    }
    runRefunds(m_g, m_services, m_start, m_end, m_workstation);
    return done();
}

FormStep RefundsForm::done() {
    m_closed = true;
    return FormStep::Close;
}

// Reads the workstation as runCashReport does: blank for the summary, "*" for all, else a prefix.
// Only the summary layout links the customer table.
void runRefunds(shell::Globals& g, const ReportServices& services, Date start, Date end,
                std::string_view workstation) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& cash = areas.required(d::CashTrns::kTable, "Refunds");
    OpenTable& customers = areas.required(d::AcctInfo::kTable, "Refunds");
    printing::PlaceGuard customersPlace(customers);

    const std::string wanted = engine::upper(engine::trim(workstation));
    const bool summary = wanted.empty();
    const bool all = engine::startsWith(wanted, "*");
    const auto passes = [=](const OpenTable& row) {
        if (!inRefundsReport(cashRow(row), start, end)) {
            return false;
        }
        return summary || all ||
               engine::startsWith(engine::upper(row.text(d::CashTrns::wsid)), wanted);
    };
    cash.setOrder(summary ? "dttype" : "cashrpt");
    if (!anyRow(cash, passes)) {
        g.dialogs().ok("Note", {kNoTransactions});
        return;
    }
    LayoutRun run;
    run.condition = passes;
    run.summary = true;
    run.layout = "refunds";
    // Declared outside the branch because the relation keeps its address until the run at the end
    // has finished.
    report::OpenTableSource customer(customers);
    if (summary) {
        run.layout = "refundsu";
        run.summary = g.dialogs().ask("", {"Do you want to see individual transactions on your "
                                           "summary report?"}) != Answer::Yes;
        customers.setOrder("cbacctnum");
        run.relations = {{std::string(d::AcctInfo::kTable), &customer, "acctnum"}};
    }
    cash.goTop();
    // The dates go along explicitly so that the report's StDt and EnDt agree with the rows
    // `passes` lets through.
    runWithDates(g, services, cash, run, start, end);
}

// IvcHisFm and TaxRp

DatedReportForm::DatedReportForm(shell::Globals& g, const ReportServices& services, Report report)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Control, services.calendar),
      m_report(std::move(report)) {}

void DatedReportForm::open() {
    m_dates.open();
}

// The single place that marks this form closed; every handler that can end the form returns its
// step through here.
FormStep DatedReportForm::after(FormStep step) {
    if (step == FormStep::Close) {
        m_closed = true;
    }
    return step;
}

FormStep DatedReportForm::spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit) {
    m_dates.spin(field, arrow, unit);
    return FormStep::Stay;
}

FormStep DatedReportForm::calendar(DateField field) {
    return after(m_dates.calendar(field));
}

FormStep DatedReportForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    // The report function gets no dates and has to read the accepted range from a DateForm of its
    // own.
    m_report(m_g, m_services);
    return after(FormStep::Close);
}

FormStep DatedReportForm::done() {
    return after(FormStep::Close);
}

// Asks at most two questions, the second depending on the first, then runs over the invoice dates.
// There is no search for matching rows beforehand, so the layout is started even for a range
// without invoices.
void runInvoiceHistory(shell::Globals& g, const ReportServices& services) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& recap = areas.required(d::IvcRecap::kTable, "IvcHisRp");
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();

    // The questions the company's settings call for.
    const OpenTable* co = company(g);
    IvcHisChoice choice;
    choice.dscntTotal = d::flagOf(co, d::CoCtrl::dscnttotal);
    choice.rental = d::textOf(co, d::CoCtrl::oetype).find("RENT") != std::string::npos;
    // The field is looked up before it is read, since the table may lack it. Either this amount or
    // the usechrg2 flag is enough to make withoutChrg2 false.
    const bool chrg2 = co != nullptr && d::hasFieldLike(co->fields(), d::CoCtrl::misc_chrg2) &&
                       co->number(d::CoCtrl::misc_chrg2) != 0;
    choice.withoutChrg2 = !chrg2 && !d::flagOf(co, d::CoCtrl::usechrg2);
    if (asksDiscounts(choice)) {
        choice.withDiscounts = g.dialogs().ask("Effective since version 2.0.87 was installed.",
                                               {"Do you want Rent and Sale amounts to include "
                                                "discounts."}) == Answer::Yes;
    }
    // Must follow the discount question, whose answer it reads. Together the two blocks fill
    // exactly the answers ivcHisLayout asserts.
    if (asksSuperSummary(choice)) {
        choice.superSummary = g.dialogs().ask("Super Summary shows grand totals only.",
                                              {"Would like the super summary?"}) == Answer::Yes;
    }

    // The invoice rows of the range; a payment row carries no item amount and no delivery.
    recap.setOrder("histrpt");
    recap.goTop();
    LayoutRun run;
    run.layout = ivcHisLayout(choice);
    run.summary = true;
    run.condition = [start, end](const OpenTable& row) {
        const Date date = row.date(d::IvcRecap::invoicedt);
        // One nonzero amount is enough, and a negative one counts: a sale of -40.00 without
        // shipping is listed.
        return date >= start && date <= end &&
               (row.number(d::IvcRecap::netsaleamt) != 0 || row.number(d::IvcRecap::shipping) != 0);
    };
    runLayout(g, services, recap, run);
}

void runTaxBilling(shell::Globals& g, const ReportServices& services) {
    auto& areas = g.workAreas();
    printing::CallerSelection caller(g);
    OpenTable& orders = areas.required(d::Order::kTable, "TaxRp");
    printing::PlaceGuard ordersPlace(orders);
    DateForm range(g, FormFamily::Control, {});
    const Date start = range.start();
    const Date end = range.end();
    orders.setOrder("invoicedt");
    LayoutRun run;
    run.layout = "tax";
    // Here Yes means summary, the reverse of the question in the cash and refund runs.
    run.summary = g.dialogs().ask("Your Choice", {"Do you want a summary report."}) == Answer::Yes;
    run.condition = [start, end](const OpenTable& order) {
        const Date date = order.date(d::Order::invoicedt);
        return date >= start && date <= end;
    };
    orders.goTop();
    runLayout(g, services, orders, run);
}

// Registration

void addMoneyReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const MoneyReportOpeners& openers) {
    // The lambda refers to `g`, which must outlive the registry, but holds its own copy of the
    // openers. The id length is refreshed in the globals on each call, before the window opens.
    procedures.add("CashRpt", [&g, openers] {
        if (const OpenTable* co = company(g);
            co != nullptr && d::hasFieldLike(co->fields(), d::CoCtrl::wsidulen)) {
            g.gvWsIdULen = static_cast<int>(co->number(d::CoCtrl::wsidulen));
        }
        if (openers.cash) {
            openers.cash();
        }
    });
    // As with the other procedures here, an opener that was not supplied makes the call do
    // nothing.
    procedures.add("Refunds", [openers] {
        if (openers.refunds) {
            openers.refunds();
        }
    });
    procedures.add("TaxRp", [openers] {
        if (openers.taxBilling) {
            openers.taxBilling();
        }
    });
    procedures.add("IvcHisRp", [openers] {
        if (openers.invoiceHistory) {
            openers.invoiceHistory();
        }
    });
}

} // namespace zentu::reports
