// The money side of posting on the Reports > Financial pad: the cash transactions of the
// workstations (CashFrm), the refunds paid by check (Refunds), the invoice history (IvcHisFm)
// and the tax billing history (TaxRp).
//
// None builds a work table: each runs its layout straight over the posted table (CashTrns,
// IvcRecap, Order) in a chosen order with a filter, read without locks and never written. The
// caller's selected work area and its order are put back; the posted table is left in the
// order of the last run.
#pragma once

#include "reports/report_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::reports {

inline constexpr const char* kNoTransactions = "No transactions to report.";
inline constexpr const char* kCashCaption = "Cash Transactions - Report Setup";
inline constexpr const char* kRefundsCaption = "Refunds by Check - Report Setup";
inline constexpr const char* kIvcHisCaption = "Invoice History Report Control Form";

// The fields of a CashTrns row that the cash filter reads.
struct CashRow {
    engine::Date date; // date part of timestamp
    std::string invoicenbr;
    double payment = 0;
    std::string typepay;
};

// A row of the cash report: dated in the range, a real invoice (never the daily opening row
// "0000000"), and a payment, or a refund paid any way but by check.
bool inCashReport(const CashRow& row, engine::Date start, engine::Date end);
// A row of the refunds report: dated in the range, a real invoice, a refund paid by check (a
// pay type beginning with CHECK in any case). No row is in both reports.
bool inRefundsReport(const CashRow& row, engine::Date start, engine::Date end);
// The row under CashTrns's record pointer.
CashRow cashRow(const engine::OpenTable& cash);

// The workstation a cash form opens on: "*" in developer mode, else the first `wsIdULen`
// characters of the workstation id (the whole id when the company has no such setting).
std::string cashWorkstationDefault(std::string_view wsId, std::optional<int> wsIdULen,
                                   bool devmode);

// What decides the invoice history layout. A question not asked is empty.
struct IvcHisChoice {
    bool dscntTotal = false;           // Co-Ctrl dscnttotal
    bool rental = false;               // Co-Ctrl oetype contains RENT
    bool withoutChrg2 = true;          // Co-Ctrl misc_chrg2 is 0 and usechrg2 is off
    std::optional<bool> withDiscounts; // "Do you want Rent and Sale amounts to include discounts."
    std::optional<bool> superSummary;  // "Would like the super summary?"
};
// Whether the choice so far asks the discounts question, or the super summary question.
bool asksDiscounts(const IvcHisChoice& choice);
bool asksSuperSummary(const IvcHisChoice& choice);
// The layout of the invoice history. Requires: every question asked is answered.
std::string ivcHisLayout(const IvcHisChoice& choice);

// CashFrm: "Cash Transactions - Report Setup".
class CashForm {
public:
    CashForm(shell::Globals& g, const ReportServices& services);

    // Both dates the workstation date; the workstation field its default.
    void open();
    DateForm& dates() { return m_dates; }
    const std::string& workstation() const { return m_workstation; }
    void setWorkstation(std::string text) { m_workstation = std::move(text); }

    // A spinner step of a date; a start date stepped takes the end date with it.
    void spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);
    // The Calendar button beside a date: a picked start also becomes the end, the focus moves
    // on; a calendar left without a date changes nothing.
    FormStep calendar(DateField field);
    // "Print": the date check (refused: focus on the start, form open), then the report.
    FormStep print();
    FormStep done();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
    std::string m_workstation;
    bool m_closed = false;
};

// The cash report over the range in MiscData for `workstation` ("*" all, blank the summary
// formats, otherwise the workstations whose id begins with it). Says "No transactions to
// report." when no row passes.
void runCashReport(shell::Globals& g, const ReportServices& services, std::string_view workstation);

// The form Refunds: "Refunds by Check - Report Setup". Its dates are its own: they are never
// written to MiscData, so the range another report stored there stays, and the layouts are
// handed these dates as StDt and EnDt.
class RefundsForm {
public:
    RefundsForm(shell::Globals& g, const ReportServices& services);

    // Both dates the workstation date; the workstation field the whole workstation id.
    void open();
    engine::Date start() const { return m_start; }
    engine::Date end() const { return m_end; }
    // Typed dates; a typed start leaves the end alone.
    void setStart(engine::Date date) { m_start = date; }
    void setEnd(engine::Date date) { m_end = date; }
    const std::string& workstation() const { return m_workstation; }
    void setWorkstation(std::string text) { m_workstation = std::move(text); }

    // A start date stepped by its spinners takes the end date with it.
    void spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);
    // A picked start also becomes the end (focus to the end); a calendar left without a date
    // closes the form, as Done does.
    FormStep calendar(DateField field);
    FormStep print();
    FormStep done();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    engine::Date m_start;
    engine::Date m_end;
    std::string m_workstation;
    bool m_closed = false;
};

// The refunds paid by check from `start` to `end` for `workstation` ("*" all, blank the
// summary, otherwise the workstations whose id begins with it). Says "No transactions to
// report." when no row passes.
void runRefunds(shell::Globals& g, const ReportServices& services, engine::Date start,
                engine::Date end, std::string_view workstation);

// A report control form of dates alone, bound to MiscData ("D" markers, spinners, Print,
// Done): IvcHisFm and TaxRp. Print runs its report over the range and closes the form.
class DatedReportForm {
public:
    using Report = std::function<void(shell::Globals&, const ReportServices&)>;
    DatedReportForm(shell::Globals& g, const ReportServices& services, Report report);

    void open();
    DateForm& dates() { return m_dates; }
    FormStep spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);
    // A right click or D in a date field; a calendar left without a date closes the form.
    FormStep calendar(DateField field);
    FormStep print();
    FormStep done();
    bool closed() const { return m_closed; }

private:
    FormStep after(FormStep step);

    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
    Report m_report;
    bool m_closed = false;
};

// The invoice history over the range in MiscData: the questions, then the chosen layout over
// the invoice rows (a payment row never, a delivery-only invoice always), always a summary.
void runInvoiceHistory(shell::Globals& g, const ReportServices& services);

// IvcHisFm: "Invoice History Report Control Form".
class IvcHisForm : public DatedReportForm {
public:
    IvcHisForm(shell::Globals& g, const ReportServices& services)
        : DatedReportForm(g, services, runInvoiceHistory) {}
};

inline constexpr const char* kTaxRpCaption = "Tax Billing History Report Control Form";

// The invoiced orders (status IN or POSTED) whose invoice date lies in the range in MiscData:
// "Do you want a summary report." (title "Your Choice"), then the layout tax, Yes as a summary.
// Order's order and record are put back.
void runTaxBilling(shell::Globals& g, const ReportServices& services);

// The form TaxRp: "Tax Billing History Report Control Form".
class TaxRpForm : public DatedReportForm {
public:
    TaxRpForm(shell::Globals& g, const ReportServices& services)
        : DatedReportForm(g, services, runTaxBilling) {}
};

// The window side of the money reports: each opener shows its form over the controller.
struct MoneyReportOpeners {
    std::function<void()> cash;           // CashFrm
    std::function<void()> refunds;        // Refunds
    std::function<void()> invoiceHistory; // IvcHisFm
    std::function<void()> taxBilling;     // TaxRp
};

// Registers CashRpt, Refunds, IvcHisRp and TaxRp. CashRpt first takes gvWsIdULen from Co-Ctrl
// wsidulen.
void addMoneyReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const MoneyReportOpeners& openers);

} // namespace zentu::reports
