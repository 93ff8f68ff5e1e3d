// The report procedures that choose order lines by a condition: the orders with lines the
// company's item filter picks (FilterRp), the lines coming back in a range that its returning
// items filter picks (FltrInRp), and the lines coming back from the company's other locations
// (IntInRp). The filters are read by printing::RecordFilter against the fields of an order line
// and evaluated here; they never become a command of any engine.
#pragma once

#include "reports/report_frame.h"

#include <functional>
#include <string>

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::reports {

inline constexpr const char* kFiltered = "Filtered";
inline constexpr const char* kIntInRp = "IntInRp";
inline constexpr const char* kFilterTitle = "Filter is set in Company Control File.";

// The dialogs the procedures open: GetDate over MiscData.stdt, GetDates over stdt and endt.
struct FilteredOpeners {
    std::function<void()> getDate;
    std::function<void()> getDates;
};

// FilterRp: asks the date D (GetDate; its Quit runs from the workstation date), copies every line
// of OrdItem the item filter passes into Filtered, one per order, and previews FilterLs over the
// orders whose kept line goes out on or after D, in order number order. A blank filter, or one
// that cannot be read, is told and nothing is copied.
void FilterRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers);

// FltrInRp: asks the range (GetDates), copies the cleared orders coming back in it (tag dtin)
// into TmpOrdPk, their lines into TmpItmPk, the lines the returning items filter passes into
// Filtered, and previews InFilter by order and description. When no order, line or passing line
// is found, the counts are told instead. Order is left on its tag and record.
void FltrInRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers);

// IntInRp: as FltrInRp for the cleared orders of the accounts under which the other locations
// of SiteInfo are customers here; their lines without a description, or with "<<<" or "***" in
// it, are left out; IntInByDesc previews the rest by description and customer, the period in
// gvRptPhrase1.
void IntInRp(shell::Globals& g, const ReportServices& services, const FilteredOpeners& openers);

// Registers FilterRp, FltrInRp and IntInRp. The procedures keep copies of `services` and
// `openers`; `g` must outlive the registry.
void addFilteredReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                 const ReportServices& services, const FilteredOpeners& openers);

} // namespace zentu::reports
