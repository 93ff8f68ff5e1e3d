/*
 * Prints booked orders within a range of dates for three related reports, which differ in their
 * questions, sales rep rule and accepted statuses. runBookings asks for detail and grouping, then
 * derives layout, index tag and date field from the answers so that they agree with each other.
 * Its record condition combines the date range with the status and rep tests defined above it.
 * Headings travel to the layout through globals, so they are set before the run.
 */
#include "reports/bookings_by_date.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

namespace zentu::reports {

using engine::OpenTable;
namespace d = zentu::data;

// A second charge other than 0 selects the layouts ending in 2: by out date, by customer and with
// a charge of 1.5, the result is "AcFutWk2".
const char* bookingsLayout(bool inDate, bool byCustomer, double charge2) {
    const bool plain = charge2 == 0;
    if (inDate) {
        if (byCustomer) {
            return plain ? "AcFuture" : "AcFut2";
        }
        return plain ? "Future" : "Fut2";
    }
    if (byCustomer) {
        return plain ? "AcFutrWk" : "AcFutWk2";
    }
    return plain ? "FutureWk" : "FutWk2";
}

// The records are read in the order of this tag, so it must be given the same two flags as
// bookingsLayout. By customer, one tag serves both in and out dates.
const char* bookingsTag(bool inDate, bool byCustomer) {
    if (byCustomer) {
        return "acctdt";
    }
    return inDate ? "dtaccord" : "outaccor";
}

// The last value is the button preselected: the second for FutureFm, the first for the other
// reports.
BookingsQuestion detailQuestion(BookingsReport report) {
    return {"About to show totals only.", "Would you like to see individual orders.",
            report == BookingsReport::FutureFm ? 2 : 1};
}

BookingsQuestion groupingQuestion(BookingsReport report) {
    switch (report) {
    case BookingsReport::FutureFm:
        return {"About to show sales by date.", "Would you like to see sales by customer instead.",
                2};
    case BookingsReport::OutLstFm:
        return {"About to show sales by date.", "Would you like to see sales by customer instead.",
                1};
    // Leaves the switch for the return below it, whose text says "customer number".
    case BookingsReport::RepOutFm:
        break;
    }
    return {"About to show sales by date.",
            "Would you like to see sales by customer number instead.", 1};
}

// " ab " gives "for Sales Rep: AB"; a blank rep gives an empty heading.
std::string salesRepHeading(std::string_view rep) {
    const std::string code = engine::upper(engine::trim(rep));
    return code.empty() ? std::string() : "for Sales Rep: " + code;
}

// The rep is matched as a prefix: "jo" passes orders of both JOE and JOHN. A blank rep passes
// every order.
bool futureRepReports(std::string_view salesman, std::string_view rep) {
    const std::string code = engine::upper(engine::trim(rep));
    return code.empty() || engine::startsWith(engine::upper(engine::trim(salesman)), code);
}

// A blank list works the other way round from a blank rep in futureRepReports: it passes only
// orders that have no salesman.
bool repOutReports(std::string_view salesman, std::string_view repList) {
    if (engine::isBlank(repList)) {
        return engine::isBlank(salesman);
    }
    return inList(salesman, repList);
}

// Cancelled orders and quotes are left out of all three reports; RepOutFm also drops those posted
// or in. The tests look at the start of the status, so any that begins with "IN" is dropped there.
bool bookingsStatusReported(BookingsReport report, std::string_view status) {
    const std::string value = engine::upper(engine::trim(status));
    if (engine::startsWith(value, "CANCELLED") || engine::startsWith(value, "QUOTE")) {
        return false;
    }
    return report != BookingsReport::RepOutFm ||
           (!engine::startsWith(value, "POSTED") && !engine::startsWith(value, "IN"));
}

std::string companyEntryType(shell::Globals& g) {
    const OpenTable* company = g.workAreas().find(d::CoCtrl::kAlias);
    // The company record decides when there is one; the global entry type stands in when the table
    // is not open or is at its end.
    return engine::upper(
        company != nullptr && !company->eof() ? d::textOf(company, d::CoCtrl::oetype) : g.OEType);
}

double companyCharge2(shell::Globals& g) {
    const OpenTable* company = g.workAreas().find(d::CoCtrl::kAlias);
    // The field is looked for before it is read, as a company table may lack it. The 0 returned
    // then leads to the plain layouts.
    if (company == nullptr || company->eof() ||
        !d::hasFieldLike(company->fields(), d::CoCtrl::misc_chrg2)) {
        return 0;
    }
    return company->number(d::CoCtrl::misc_chrg2);
}

namespace {

// Any answer other than Yes counts as no.
bool asked(shell::Globals& g, const BookingsQuestion& question) {
    return g.dialogs().ask(question.title, {question.text}, platform::Buttons::YesNo,
                           question.defaultButton) == platform::Answer::Yes;
}

// The rep heading of RepOutFm is emptied however its run ends.
struct RepPhraseReset {
    shell::Globals& g;
    ~RepPhraseReset() { g.gvRepOutRptPhrase.clear(); }
};

} // namespace

void runBookings(shell::Globals& g, const ReportServices& services, BookingsReport report,
                 engine::Date start, engine::Date end, const BookingsChoice& choice) {
    printing::CallerSelection caller(g);
    // Declared ahead of the questions so that the early return for other stores, or an exception,
    // clears the phrase as well.
    RepPhraseReset reset{g};
    const bool detail = asked(g, detailQuestion(report));
    const bool repOut = report == BookingsReport::RepOutFm;
    std::string rep;
    if (report == BookingsReport::FutureFm) {
        rep = engine::upper(engine::trim(choice.rep));
        g.gvRptMsg1 = salesRepHeading(rep);
    } else {
        // Keeps the rep heading of an earlier FutureFm run off the other reports.
        g.gvRptMsg1.clear();
    }
    const std::string repList = engine::upper(engine::trim(g.gvRepList));
    if (repOut) {
        g.gvRepOutRptPhrase = "for REP: " + repList;
    }
    const bool byCustomer = asked(g, groupingQuestion(report));
    // RepOutFm goes by the out date whatever the choice says.
    const bool inDate = !repOut && choice.inDate;
    LayoutRun run;
    run.layout = bookingsLayout(inDate, byCustomer, companyCharge2(g));
    run.summary = !detail;
    // The entry type need only contain "RENT", so "RENTAL" passes. A refusal returns before the
    // order table is touched.
    if (companyEntryType(g).find("RENT") == std::string::npos) {
        g.dialogs().ok("Future Bookings is only for Rental Stores.", {"No report."});
        return;
    }
    const std::string_view dateField = inDate ? d::Order::instoredt : d::Order::toshipdt;
    run.condition = [=](const OpenTable& order) {
        const engine::Date day = order.date(dateField);
        // Orders without the chosen date are dropped; the start and end days themselves are
        // included.
        if (day.isEmpty() || day < start || day > end ||
            !bookingsStatusReported(report, order.text(d::Order::status))) {
            return false;
        }
        const std::string salesman = order.text(d::Order::salesman);
        return repOut ? repOutReports(salesman, repList) : futureRepReports(salesman, rep);
    };
    OpenTable& order = g.workAreas().required(d::Order::kTable, run.layout);
    // Taken before setOrder, while the table still has its caller's order and record.
    printing::PlaceGuard place(order);
    order.setOrder(bookingsTag(inDate, byCustomer));
    g.workAreas().select(order.alias());
    runLayout(g, services, order, run);
}

} // namespace zentu::reports
