// The order activity reports of the Reports menu's Order Related bars, and OrdSelFm, the small
// form the batch print of selected orders (printing/order_selection.h) opens to have its
// selection and title edited.
#pragma once

#include "reports/report_frame.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::reports {

// --- The date-range report control forms ------------------------------------------------------

// CancelRp: cancelled orders by out date; QuotesRp: quotes by out date; ActRp: the change log's
// entries written in the range; FollowUp: the orders to follow up in the range; SourceXT: the
// orders going out in the range by ad source (reports/sales_by_source.h); InLstRp: the orders
// coming back in the range; FutureFm, OutLstFm and RepOutFm: the orders going out or coming back
// in the range (reports/bookings_by_date.h); SalesFm: the invoice history summary of the range
// (reports/sales_by_source.h).
enum class ActivityReport {
    CancelRp,
    QuotesRp,
    ActRp,
    FollowUp,
    SourceXT,
    InLstRp,
    FutureFm,
    OutLstFm,
    RepOutFm,
    SalesFm
};

// The caption of each form.
const char* activityCaption(ActivityReport report);

// The status boxes of ActRp under "Status to Report", ALL ticked on opening.
struct ActRpBoxes {
    bool all = true;
    bool placed = false;
    bool posted = false;
    bool cancelled = false;
    bool quote = false;
    bool in = false;

    // Ticking a status box unticks ALL; unticking one leaves ALL as it is, and ALL leaves the
    // status boxes alone.
    void setStatus(bool& box, bool ticked);
};

// The ticked statuses, each followed by a comma, in the order PLACED, POSTED, QUOTE, CANCELLED,
// IN ("PLACED,IN,"); empty when none is ticked.
std::string actRpStatusList(const ActRpBoxes& boxes);

// Whether a change-log entry of `status` is reported: every entry under ALL, else one whose
// trimmed status is one of the ticked statuses, whole (CANCELLED never takes CANCELLED!, and
// an entry without a status is never taken).
bool actRpReports(std::string_view status, const ActRpBoxes& boxes);

// A report control form of the order activity reports: the frame's date fields (the
// workstation date in both on opening), Print and Quit. Print checks the dates (refused: the
// note, the focus to the start, the form open), runs the report to the preview over the
// shared table in the order of its tag, with the caller's work area and order restored, and
// closes the form. No record passing gives an empty preview. InLstRp first asks whether the
// orders come by customer (the highest account first, each customer's latest out date first)
// or by in date; it leaves out cancelled orders and quotes, and prints for every order-entry
// type.
class ActivityForm {
public:
    ActivityForm(shell::Globals& g, const ReportServices& services, ActivityReport report);

    ActivityReport report() const { return m_report; }
    DateForm& dates() { return m_dates; }
    ActRpBoxes boxes; // ActRp only
    // FollowUp only: cancelled orders are never reported, quotes and posted orders only when
    // asked; an order that is IN (finaled, not yet posted) always.
    bool includeQuotes = false;
    bool includePosted = false;
    // SourceXT only: "Report what ?", "Count of Orders" (false) or "Sales Dollars".
    bool salesDollars = false;
    // FutureFm and OutLstFm: "Select Date to Use", the OUT date on opening (false).
    bool inDate = false;
    // FutureFm only: "Restrict Output to Sales Rep: ", empty on opening.
    std::string rep;
    // RepOutFm only: the rep list field, bound to gvRepList.
    const std::string& repList() const;
    void setRepList(std::string list);

    FormStep print();
    FormStep quit() { return m_dates.quit(); }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    ActivityReport m_report;
    DateForm m_dates;
};

// --- One order's changes ----------------------------------------------------------------------

// The order number an entry stands for: trimmed, zeros in front up to seven characters, and of
// a longer entry its last seven (12 -> 0000012).
std::string orderNumberEntered(std::string_view entry);

// OrdActRp: the change log of the order number entered, oldest entry first. A number the log
// does not hold, or no number, gives an empty preview.
class OrdActRp {
public:
    OrdActRp(shell::Globals& g, const ReportServices& services);

    std::string entry; // "Enter Order Number", empty on opening

    FormStep print();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
};

// --- Placed orders nobody has saved for a while -----------------------------------------------

inline constexpr const char* kNoChngFmCaption = "Placed Orders  That Have Not Been Changed";

// NoChngFm: the placed orders going out today or later (the computer's date) last saved before
// the start of the day that lies gvDayCnt days before today; an order never saved counts as
// unchanged. The days are kept in gvDayCnt for the next opening. Its hidden date range is set
// to the workstation date on opening, as every report control form's.
class NoChngFm {
public:
    NoChngFm(shell::Globals& g, const ReportServices& services);

    int days() const;
    void setDays(int days);
    DateForm& dates() { return m_dates; } // hidden

    // Below zero days: nothing, the form stays open. A company whose order-entry type is not
    // a rental one is told there is no report. Else the layout NoChngRp to the preview.
    FormStep print();
    FormStep done() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    DateForm m_dates;
};

// The window side of these procedures: each opens its form modally and returns when it has
// closed. Tests give scripted stand-ins.
struct ActivityOpeners {
    std::function<void(ActivityForm&)> activity;
    std::function<void(OrdActRp&)> orderChanges;
    std::function<void(NoChngFm&)> unchanged;
    std::function<void(std::shared_ptr<ActivityForm>)> beside; // FollowUp, SourceXT
};

// Registers the menu procedures CancelRp, QuotesRp, ActRp, InLstRp, FutureRp, OutLstRp,
// RepOutLs, OrdActRp, NoChngRp, FollowUp and SourceXT: each makes its form and hands it to its
// opener (the openers of FollowUp and SourceXT show it beside the other windows and return at once;
// the window owns the form). The procedures keep a copy of `services`; `g` must outlive the
// registry.
void addActivityProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                           const ReportServices& services, const ActivityOpeners& openers);

// --- The order selection form -----------------------------------------------------------------

inline constexpr const char* kOrdSelFmCaption = "Order Selection Form";

// OrdSelFm: edits gvOrdSelExp and gvOrdSelTitle in place, as typed, and nothing else: no table
// is opened, selected or moved, so the batch print finds its copies where it left them. The
// selection is read by the print, which reports one it cannot read.
class OrdSelFm {
public:
    explicit OrdSelFm(shell::Globals& g);

    const std::string& expression() const;
    const std::string& title() const;
    void setExpression(std::string text);
    void setTitle(std::string text);

    // "Done" (and the close box): the form closes; what was typed stays.
    FormStep done() { return FormStep::Close; }

private:
    shell::Globals& m_g;
};

} // namespace zentu::reports
