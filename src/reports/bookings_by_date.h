// The bookings by date reports of the Reports menu's Order Related bars: the work or sales of a
// period (FutureFm), the out list (OutLstFm) and the out list of chosen sales reps (RepOutFm).
// Each runs one layout over Order in the order of a tag; the choices they make are plain
// functions here, the forms themselves are ActivityForm's (reports/order_activity.h).
#pragma once

#include "reports/report_frame.h"

#include <string>
#include <string_view>

namespace zentu::shell {
class Globals;
}

namespace zentu::reports {

enum class BookingsReport { FutureFm, OutLstFm, RepOutFm };

// The layout by the date used, the grouping and the company's charge 2 value: zero takes the
// plain family, any other value (below zero too) the charge-2 family.
const char* bookingsLayout(bool inDate, bool byCustomer, double charge2);

// The tag: by customer acctdt (highest account first, each customer's latest out date first),
// by date dtaccord for the in date and outaccor for the out date.
const char* bookingsTag(bool inDate, bool byCustomer);

// A question a form asks before its run: its title, its text and its default button (1 Yes,
// 2 No).
struct BookingsQuestion {
    const char* title;
    const char* text;
    int defaultButton;
};
BookingsQuestion detailQuestion(BookingsReport report);
BookingsQuestion groupingQuestion(BookingsReport report);

// The heading line of FutureFm's rep field: "for Sales Rep: J", empty for no rep.
std::string salesRepHeading(std::string_view rep);

// Whether FutureFm reports an order of `salesman` under the rep field's code: every order for an
// empty field, else the orders whose rep begins with the code (J takes J and JA).
bool futureRepReports(std::string_view salesman, std::string_view rep);

// Whether RepOutFm reports an order of `salesman` under the list of reps: an empty list takes
// exactly the orders without a rep; any other list the reps it names whole (AB,CD takes AB and
// CD, never B, never an order without a rep).
bool repOutReports(std::string_view salesman, std::string_view repList);

// Whether the order's status is one a form reports: never one beginning with CANCELLED or
// QUOTE, and for RepOutFm neither one beginning with POSTED or IN.
bool bookingsStatusReported(BookingsReport report, std::string_view status);

// What a form's run uses besides the dates.
struct BookingsChoice {
    bool inDate = false; // "Select Date to Use": the in date, else the out date
    std::string rep;     // FutureFm's "Restrict Output to Sales Rep: "
};

// The run of the form's "Print" once the dates are accepted: the two questions, the heading
// lines, the layout to the preview over Order (detail or summary), or "No report." for a company
// whose order-entry type is not a rental one. RepOutFm's heading gvRepOutRptPhrase holds text
// only during its run. The caller's work area and Order's tag and record are left as they were.
void runBookings(shell::Globals& g, const ReportServices& services, BookingsReport report,
                 engine::Date start, engine::Date end, const BookingsChoice& choice);

// The company's order-entry type as it stands now (the start-up copy without the record), and
// its charge 2 value (0 without the record).
std::string companyEntryType(shell::Globals& g);
double companyCharge2(shell::Globals& g);

} // namespace zentu::reports
