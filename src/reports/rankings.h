// The sales of the Reports > Financial pad by who sold and who bought: the orders booked by
// each sales rep (RepBooked) and by each associate who placed them (SABooked), the invoiced
// sales by rep (SRFrm) and by store (StoreRpt), and the rankings of the customers within their
// categories (CusTypFm) and within their caterers (CatererFm).
//
// The bookings copy the orders into the temp-folder extract RepBooked and mark there what
// became of each; the rankings copy the invoice rows into IvcMsSS, keep one row per customer
// and invoice, and number the customers in it. The rep and store reports run straight over
// IvcRecap. Every run reads the shared tables without locks and never writes them; the
// caller's selected work area and its order are put back.
#pragma once

#include "reports/report_frame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::reports {

inline constexpr const char* kNoOrdersFound = "No orders found.";
inline constexpr const char* kNoEntries = "No entries to report.";

// --- What the bookings mark --------------------------------------------------------------------

// What became of a booked order, judged on `today` (the computer's date): OPEN (code blank)
// while its in date is after today, else POSTED ("1") when its status begins with POSTED, else
// LOST ("2") — quotes and cancelled orders too.
struct BookedStatus {
    std::string code;
    std::string name;
    bool operator==(const BookedStatus&) const = default;
};
BookedStatus bookedStatus(engine::Date instoredt, std::string_view status, engine::Date today);

// Whether an order's first placer is one of the associates listed: some item of the comma
// list, as typed (blanks kept), occurs in the placer's name in any letter case. An empty list
// takes every placer; an empty item takes none.
bool placedByListed(std::string_view origplacer, std::string_view list);

// --- The ranking walk --------------------------------------------------------------------------

// One customer of a ranking within its group (a customer category, or a caterer).
struct RankEntry {
    std::string group;     // the group's key: category code, or caterer account
    std::string groupName; // what the group is listed by: the category, or the caterer's name
    double groupTotal = 0;
    std::string customer; // custnumbr
    std::string name;     // billaddr1
    double total = 0;
    std::int64_t recno = 0; // the extract row that stands for the customer
    // Filled by rankingWalk: the place in the walk and the number of the group's block.
    int rank = 0;
    int block = 0;
};

// The customers in the order they are reported, numbered: by sales, the groups from the
// highest total down and within each the customers from the highest total down; by name, the
// groups and then the customers by name. Equal totals and equal names are all kept, by name
// and then by key. Totals compare as values, so a negative total comes last.
std::vector<RankEntry> rankingWalk(std::vector<RankEntry> entries, bool bySales);

// --- Runs ----------------------------------------------------------------------------------------

// The orders first placed in the range of MiscData, by sales rep (associates false: the reps
// of gvRepList, which is trimmed) or by first placer (associates true: the placers listed in
// gvRepList), into the extract RepBooked and through its layout (RepBooked, saBooked), with
// the detail or as a summary. False, after "No orders found." (title "Notice"), when no order
// is left.
bool runRepBookings(shell::Globals& g, const ReportServices& services, bool associates,
                    bool detail);

// The recap rows of the range with a sales rep, those of gvRepList only when it is not blank,
// through SRSales, or RepDtl with the invoice detail. Payment rows are reported too.
void runRepSales(shell::Globals& g, const ReportServices& services, bool detail);

// The invoice rows of the range (net sale or total not 0) by store, those of gvStoreList only
// when it is not blank, through StoreSales, as a summary without the invoice detail.
void runStoreSales(shell::Globals& g, const ReportServices& services, bool detail);

struct RankingChoice {
    bool excludeCaterer = false; // "Exclude Catered Events" (customer categories only)
    bool summary = false;        // "Show Just Categories/Caterers - No Customer Data"
    bool bySales = false;        // "Show in order of Sales "
};

// The ranking of the customers in their categories (CatCusRp) or in their caterers (CaterRp)
// over the invoices of the range in MiscData, one row per customer and invoice (its latest
// posting). Customer categories with excludeCaterer leave out the catered invoices and hold
// their total in gvCateredTot (else 0). The layout reads gvstdate, gvendate, gvcotot (the
// company total, before the caterer selection) and gvCateredTot. False, after "No entries to
// report." (title "Note"), when the range holds no invoice.
bool runCustomerCategorySales(shell::Globals& g, const ReportServices& services,
                              const RankingChoice& choice);
bool runCaterersSales(shell::Globals& g, const ReportServices& services,
                      const RankingChoice& choice);

// --- The forms -----------------------------------------------------------------------------------

enum class SalesForm { RepBooked, SABooked, SRFrm, StoreRpt, CusTypFm, CatererFm };

// What a form shows beyond its dates and Print.
struct SalesFormText {
    const char* name; // the form's public name
    const char* caption;
    const char* startCaption;
    const char* listNote; // beside the list field; null: no list field
    const char* listName; // the list field's name
    const char* closeCaption;
    bool calendarButtons;   // "Calendar" buttons, else "D" markers
    bool detailBox;         // "Show Invoice Detail"
    const char* summaryBox; // null: none
    bool salesOrderBox;     // "Show in order of Sales "
    bool excludeBox;        // "Exclude Catered Events"
};
const SalesFormText& salesFormText(SalesForm form);

inline constexpr const char* kShowInvoiceDetail = "Show Invoice Detail";
inline constexpr const char* kExcludeCatered = "Exclude Catered Events";
inline constexpr const char* kShowInOrderOfSales = "Show in order of Sales ";

// The controller of the six forms.
class SalesReportForm {
public:
    SalesReportForm(shell::Globals& g, const ReportServices& services, SalesForm form);

    SalesForm form() const { return m_form; }
    const SalesFormText& text() const { return salesFormText(m_form); }

    // The bookings, rep and store forms put the workstation date into both dates; the ranking
    // forms show the range last stored.
    void open();
    DateForm& dates() { return m_dates; }
    // The list field, bound to gvRepList (store form: gvStoreList).
    const std::string& list() const;
    void setList(std::string text);

    bool detail = false;
    bool excludeCaterer = false;
    bool summary = false;
    bool salesOrder = false;

    FormStep spin(DateField field, shell::SpinArrow arrow, shell::SpinUnit unit);
    // A calendar left without a date closes the form.
    FormStep calendar(DateField field);
    // The date check (refused: focus on the start), then the report; the form closes after a
    // run and stays when nothing was found.
    FormStep print();
    FormStep done();
    bool closed() const { return m_closed; }

private:
    FormStep after(FormStep step);
    std::string& boundList() const;

    shell::Globals& m_g;
    const ReportServices& m_services;
    SalesForm m_form;
    DateForm m_dates;
    bool m_closed = false;
};

// Registers RepBooked, SABooked, SRRpt, StoreRpt, CusTypRp and CatererRp, each opening its form
// through `open`.
void addRankingProcedures(shell::ProcedureRegistry& procedures,
                          const std::function<void(SalesForm)>& open);

} // namespace zentu::reports
