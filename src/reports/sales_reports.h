// What was invoiced, seen from other sides, on the Reports > Financial pad: the caterers'
// commissions (CommFrm), the taxes by category (TaxCatFm), the sold lines of posted orders by
// item (ItmSales), the posted orders by billing zip (ZipRp) and the rental lines by an item
// category (SizeCatRp).
//
// The commission and tax runs read the posted tables straight in a chosen order with a filter;
// the others first copy what they report into an extract in the temp folder, rebuilt by every
// run. Nothing is written to the shared tables, and a relation a layout reads lives in its run
// only. The caller's selected work area and its order are put back.
#pragma once

#include "reports/money_reports.h"
#include "reports/report_frame.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::reports {

inline constexpr const char* kCommCaption = "Commissions Report Control Form";
inline constexpr const char* kTaxCatCaption = "Tax Report Control Form";
inline constexpr const char* kItmSalesCaption = "Select Date Range for Item Sales Report";
inline constexpr const char* kZipNote =
    "Any posted order with invoice date in period selected will be reported.";

// The extracts of the temp folder.
inline constexpr const char* kCaterCom1 = "catercom1";
inline constexpr const char* kItmSales = "ItmSales";
inline constexpr const char* kZipRp = "ZipRp";
inline constexpr const char* kSizeCat = "SizeCat";

// The pop-up of SizeCatRp's item categories, in bar order.
inline constexpr const char* kSizeCatBars[] = {"1. Size Category ", "2. Category",
                                               "3. Price Category", "4. Abbr Category",
                                               "5. Misc Category"};

// The caterers' commissions over the range in MiscData: by invoice date (CaterCom, or CaterDtl
// with the invoice detail) or by the order's event date (the extract catercom1 read by
// CaterCom1, leaving out commissions of 0, or CaterDtl with the detail). Invoices without a
// caterer are in none.
struct CommissionChoice {
    bool invoiceDetail = false; // "Show Invoice Detail"
    bool eventDate = false;     // "Use Event Date NOT Invoice Date"
};
void runCommissions(shell::Globals& g, const ReportServices& services, CommissionChoice choice);

// CommFrm: "Commissions Report Control Form".
class CommForm {
public:
    CommForm(shell::Globals& g, const ReportServices& services);

    // Both dates the workstation date.
    void open();
    DateForm& dates() { return m_dates; }
    CommissionChoice choice;

    void spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);
    // A picked date moves the focus on (start -> end, end -> Print); a calendar left without a
    // date closes the form.
    FormStep calendar(DateField field);
    // "Print": the date check (refused: focus on the start, form open), then the report and
    // the form closes.
    FormStep print();
    FormStep done();
    bool closed() const { return m_closed; }

private:
    FormStep after(FormStep step);

    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
    bool m_closed = false;
};

// The invoice recap rows with a sale amount over the range in MiscData, by tax category and
// date, each with its category's TAXRATES entry (from=Lookup): layout TaxCat.
void runTaxCats(shell::Globals& g, const ReportServices& services);

// TaxCatFm: "Tax Report Control Form".
class TaxCatForm : public DatedReportForm {
public:
    TaxCatForm(shell::Globals& g, const ReportServices& services)
        : DatedReportForm(g, services, runTaxCats) {}
};

// The sold (not rented) lines of the posted orders going out in the range in MiscData, copied
// to the extract ItmSales (the order's number as ordernumbr, the line's as itmordnum) and
// printed by item as a summary. A range whose end is before its start finds nothing.
void runItemSales(shell::Globals& g, const ReportServices& services);

// ItmSales: "Select Date Range for Item Sales Report" (modal), its dates the range last used.
class ItmSalesForm {
public:
    ItmSalesForm(shell::Globals& g, const ReportServices& services);

    DateForm& dates() { return m_dates; }
    // "Run Report": no date check; the report, then the form closes.
    FormStep run();
    // "Quit / Done".
    FormStep quit();
    // Esc in a date field quits, Enter in the end field runs, D opens the calendar.
    FormStep key(DateField field, DateKey key);
    FormStep calendar(DateField field);
    bool closed() const { return m_closed; }

private:
    FormStep after(FormStep step);

    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
    bool m_closed = false;
};

// The date dialog GetDates over MiscData, run modally.
using GetDatesRunner = std::function<void()>;

// Sales by Zip Code: the range asked by `getDates`, then the posted orders invoiced in it that
// are not transfers, by billing zip (leading blanks dropped), with or without the customers
// and their orders. Ends without a word when no posted order was invoiced in the range.
void ZipRp(shell::Globals& g, const ReportServices& services, const GetDatesRunner& getDates);

// Item Sales by Category: the range asked by `getDates`, then the rental lines out and back
// within it, of orders that are neither quotes nor cancelled, by the item category chosen
// from the pop-up (a line whose item is gone: blank). Esc on the pop-up ends it.
void SizeCatRp(shell::Globals& g, const ReportServices& services, const GetDatesRunner& getDates);

// The window side of these reports.
struct SalesReportOpeners {
    std::function<void()> commissions;            // CommFrm, modeless
    std::function<void()> taxCats;                // TaxCatFm, modeless
    std::function<void(ItmSalesForm&)> itemSales; // modal over the controller
    GetDatesRunner getDates;
};

// Registers CommRpt, TaxCatReport (the taxes by category), ItmSales, ZipRp and SizeCatRp.
// The procedures keep copies of `services` and `openers`; `g` must outlive the registry.
void addSalesReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const ReportServices& services, const SalesReportOpeners& openers);

} // namespace zentu::reports
