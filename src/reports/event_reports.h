// The event reports of the client edition's Reports menu: activity, wait-listed and cancelled
// orders, order changes and non-fee items, and the new orders report that every edition offers.
//
// Each is a report control form of the frame (report_frame.h): both dates set to the workstation
// date on opening, spinners, the calendar from the date fields only, "Print" and "Quit". The
// forms stand beside the order windows; their launchers return at once.
#pragma once

#include "reports/report_frame.h"

#include <functional>
#include <memory>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::reports {

// NaltoAct: orders going out in the range, not wait-listed, cancelled or quoted. NaltoCan: orders
// going out in the range that are cancelled or wait-listed. NaltoTrk: the change log's entries
// of the range. NaltoFre: the non-fee lines ("00-" items) of the orders NaltoAct reports.
// NaltoNew: orders taken in the range, not cancelled, quotes only when asked.
enum class EventReport { NaltoAct, NaltoCan, NaltoTrk, NaltoFre, NaltoNew };

// The public name of each form, which is also its launcher's and its layout's.
const char* eventReportName(EventReport report);
const char* eventReportCaption(EventReport report);

inline constexpr const char* kBasedOnDeliveryDate = "BASED ON DELIVERY DATE";
inline constexpr const char* kIncludeQuotes = "Include Quotes";
inline constexpr const char* kStartingCollection = "Starting Collection of Data.";
inline constexpr const char* kCollectionDone = "Collection Done. Indexing Results.";

// The non-fee items extract in the temp folder, rebuilt by every run of NaltoFre.
inline constexpr std::string_view kNaltoFre = "NaltoFre";
inline constexpr std::string_view kItemAmt = "itemamt";

// A line's amount after discount. Without the discount shown as a total the extension already
// holds it; with it, price times quantity less the line's discount, times the time quantity
// unless the company prices at a flat rate, to the cent.
double nonFeeItemAmount(const engine::OpenTable& line, bool discountAsTotal, bool flatRate);

// Makes NaltoFre afresh in the temp store (its fields those of Order and OrdItem it copies, plus
// itemamt; tag itemord) and fills it, in one transaction, with a record per "00-" line of every
// order going out from `start` to `end` that is neither cancelled nor wait-listed. Leaves the
// extract open for exclusive use in the order of itemord, on its first record. A failure
// leaves no half-filled table behind it.
engine::OpenTable& buildNaltoFre(shell::Globals& g, engine::Date start, engine::Date end);

class EventReportForm {
public:
    EventReportForm(shell::Globals& g, const ReportServices& services, EventReport report);

    EventReport report() const { return m_report; }
    DateForm& dates() { return m_dates; }
    bool includeQuotes = false; // NaltoNew only, unticked on opening

    // Checks the dates (refused: the note, the focus to the start, the form open), runs the
    // report's layout to the preview with the caller's work area and order restored, and
    // closes the form. A selection without records gives an empty preview.
    FormStep print();
    FormStep quit() { return m_dates.quit(); }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    EventReport m_report;
    DateForm m_dates;
};

// Registers the launchers NaltoAct, NaltoCan, NaltoTrk, NaltoFre and NaltoNew: each makes its
// form and hands it to `open`, which shows it beside the other windows and returns at once (the
// window owns the form). The procedures keep a copy of `services`; `g` must outlive the registry.
void addEventReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const ReportServices& services,
                              std::function<void(std::shared_ptr<EventReportForm>)> open);

} // namespace zentu::reports
