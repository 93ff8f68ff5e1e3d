// Posting and printing the recurring orders, the rest of the Recurring Orders Menu:
//   PostMany  "Post Invoices for Recurring Orders NOT Yet Posted": invoices and posts the last
//             order made for each schedule and lists what it posted in PostList;
//   ReVuReIn  "Review Posting List Last Created By Above Posting": the browser of that list;
//   PrPostLs  "Print The Invoices That Were Most Recently Posted Above": the print form
//             RepInvcs over the list, which prints through PrintIt;
//   RepRpt    "Report Recurring Orders": the print form of the schedule report (layout repeats).
//
// PostList lives in the workstation's temp folder from one PostMany to the next and describes
// only the last run on this workstation, with whatever the browser changed in it since.
#pragma once

#include "orders/ord_place.h"
#include "shell/globals.h"

#include <functional>

namespace zentu::report {
class ReportWriter;
}
namespace zentu::ui {
class WindowRegistry;
}
namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::posting {

inline constexpr const char* kPostListAlias = "postlist";
inline constexpr const char* kRepeatsLayout = "repeats";
inline constexpr const char* kPostListTitle = "POSTLIST";
inline constexpr const char* kRepInvcsTitle = "Invoices from Recurring Orders  Print Form";
inline constexpr const char* kRepRptTitle = "Recurring Orders Print Form";

struct RecurringPostingServices {
    orders::PlacingServices placing;       // OrdPlace, with the working order's services
    ui::WindowRegistry* windows = nullptr; // OEPost's reduction dialog; null: none opens
};

// The run. Without the schedule table open: "Abandoning procedure." (title "File of Recurring
// Orders NOT FOUND!"). A kept working order (SafeExit) ends it with nothing posted. Then
// PostList is made anew and every live schedule with a last order is gone through in record
// order: a last order that is missing ends the run ("Cannot post order: " + number, title
// "Posting STOPPED!   Order not found."), the rows listed so far staying; a PLACED order with
// no invoice amount posted yet is saved as IN, posted (OEPost "INVOICE") and saved again, the
// schedule's ivcdt stamped with the computer's date and a PostList row appended. An order that
// placing or posting refuses is neither stamped nor listed, and the run goes on; any other
// order is passed over without a word, so a second run never posts an order twice.
void PostMany(shell::Globals& g, const RecurringPostingServices& services);

// With a PostList in the temp folder: opens it when it is not open and runs `openBrowser`;
// otherwise the note "No recurring orders in posting list yet." (5 seconds).
void ReVuReIn(shell::Globals& g, const std::function<void()>& openBrowser);

// Without a PostList in the temp folder: "No posted orders on file." (title "Operation
// halted."); otherwise opens it when it is not open and runs `openPrintForm` (RepInvcs).
void PrPostLs(shell::Globals& g, const std::function<void()>& openPrintForm);

// The controller of RepInvcs.
class RepInvcs {
public:
    // `printIt` prints the order MiscData names (PrintIt).
    RepInvcs(shell::Globals& g, std::function<void()> printIt);
    bool printAll() const { return m_printAll; }
    void setPrintAll(bool on) { m_printAll = on; }
    // "Press to Print Invoices": every live row of PostList in record order is asked about
    // ("This order is for <name>." / "Do you want to print it?", title "<number> has been
    // posted."); it is printed on Yes, or whatever the answer when "Print All Invoices" is
    // ticked. The window then closes.
    void printInvoices();

private:
    shell::Globals& m_g;
    std::function<void()> m_printIt;
    bool m_printAll = false;
};

// With a Repeats file in the data folder: the schedule table selected (opened when needed) and
// `openForm` run; otherwise "No repeating orders found." (title "Cannot report.").
void RepRpt(shell::Globals& g, const std::function<void()>& openForm);

// "Press to Print Recurring Orders Report": previews the layout repeats over every live
// schedule in the table's current order; the table's tag and record come back.
void printRecurringOrders(shell::Globals& g, report::ReportWriter& writer);

// Registers PostMany (ReVuReIn, PrPostLs and RepRpt open windows and are registered with them).
void registerRecurringPosting(shell::ProcedureRegistry& registry, shell::Globals& g,
                              RecurringPostingServices services);

} // namespace zentu::posting
