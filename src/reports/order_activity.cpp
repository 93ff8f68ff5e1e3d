/*
 * Runs the order activity reports: it checks the dates, chooses table, order and filter for the
 * report asked for, and hands them to the layout. ActivityForm::print serves the date-range
 * reports, passing some to SourceXT, SalesFm or runBookings and running the others itself over
 * Order or ChngLog. OrdActRp lists the changes of one order, and NoChngFm the placed orders not
 * saved for a number of days. The rep list, the day count and the order selection live in Globals,
 * so they outlast the forms. addActivityProcedures ties the names to forms that are built anew at
 * each call.
 */
#include "reports/order_activity.h"

#include "reports/bookings_by_date.h"
#include "reports/sales_by_source.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <array>

namespace zentu::reports {

using engine::OpenTable;
namespace d = zentu::data;

// The date-range report control forms

const char* activityCaption(ActivityReport report) {
    switch (report) {
    case ActivityReport::CancelRp:
        return "Cancelled Orders Report Control Form";
    case ActivityReport::QuotesRp:
        return "Quotes Report Control Form";
    case ActivityReport::ActRp:
        return "Order Change Report Control Form";
    case ActivityReport::FollowUp:
        return "Order Follow-Up Report Control Form";
    case ActivityReport::SourceXT:
        return "Source Report Control Form";
    case ActivityReport::InLstRp:
        return "In List Report Control Form";
    case ActivityReport::FutureFm:
        return "Future Sales Report Control Form";
    case ActivityReport::OutLstFm:
        return "Out List Report Control Form";
    case ActivityReport::RepOutFm:
        return "Rep Out List Report Control Form";
    case ActivityReport::SalesFm:
        return "Sales History Report Control Form";
    }
    // Reached only by a value that has no case above.
    return "";
}

// Ticking a status must clear `all`, because actRpReports looks at `all` first and would ignore
// the tick. Unticking does not set it again, so with every box off no entry is reported.
void ActRpBoxes::setStatus(bool& box, bool ticked) {
    box = ticked;
    if (ticked) {
        all = false;
    }
}

// Each status is followed by a comma, the last one too, and actRpReports relies on that. Placed
// and In ticked give "PLACED,IN,"; no box ticked gives an empty list.
std::string actRpStatusList(const ActRpBoxes& boxes) {
    const std::array<std::pair<bool, const char*>, 5> order{{{boxes.placed, "PLACED"},
                                                             {boxes.posted, "POSTED"},
                                                             {boxes.quote, "QUOTE"},
                                                             {boxes.cancelled, "CANCELLED"},
                                                             {boxes.in, "IN"}}};
    std::string list;
    for (const auto& [ticked, status] : order) {
        if (ticked) {
            list += std::string(status) + ",";
        }
    }
    return list;
}

// The status is searched for with a comma on both sides, in the list with a comma put before it:
// ",IN," is found in ",PLACED,IN," but not in ",PLACED,".
bool actRpReports(std::string_view status, const ActRpBoxes& boxes) {
    if (boxes.all) {
        return true;
    }
    const std::string entry(engine::trim(status));
    // A blank status belongs to no box; only `all` lets such an entry in.
    if (entry.empty()) {
        return false;
    }
    // Whole items of the list: a status found inside another (IN in PLACED,) does not count.
    return ("," + actRpStatusList(boxes)).find("," + entry + ",") != std::string::npos;
}

ActivityForm::ActivityForm(shell::Globals& g, const ReportServices& services, ActivityReport report)
    : m_g(g), m_services(services), m_report(report),
      m_dates(g, FormFamily::Control, services.calendar) {
    m_dates.open();
}

const std::string& ActivityForm::repList() const {
    return m_g.gvRepList;
}

// Written straight to the global, so the list is still there when the next form opens.
void ActivityForm::setRepList(std::string list) {
    m_g.gvRepList = std::move(list);
}

FormStep ActivityForm::print() {
    // Nothing has been selected or run at this point, so a refused range leaves the work areas as
    // they were.
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    printing::CallerSelection caller(m_g);
    const engine::Date start = m_dates.start();
    const engine::Date end = m_dates.end();
    // This report and the ones in the next two branches have their own runners, which take the
    // dates as arguments; they must leave before the table and tag are chosen below.
    if (m_report == ActivityReport::SourceXT) {
        SourceXT(m_g, m_services, start, end, salesDollars);
        return FormStep::Close;
    }
    if (m_report == ActivityReport::SalesFm) {
        SalesFm(m_g, m_services, start, end);
        return FormStep::Close;
    }
    if (m_report == ActivityReport::FutureFm || m_report == ActivityReport::OutLstFm ||
        m_report == ActivityReport::RepOutFm) {
        // The enclosing test admits three reports only, so the last branch can be none but
        // RepOutFm.
        const BookingsReport bookings =
            m_report == ActivityReport::FutureFm   ? BookingsReport::FutureFm
            : m_report == ActivityReport::OutLstFm ? BookingsReport::OutLstFm
                                                   : BookingsReport::RepOutFm;
        runBookings(m_g, m_services, bookings, start, end, {inDate, rep});
        return FormStep::Close;
    }
    // Both end dates count as inside, and an empty date is refused outright before it is compared.
    const auto inRange = [start, end](engine::Date day) {
        return !day.isEmpty() && day >= start && day <= end;
    };
    LayoutRun run;
    OpenTable* table = nullptr;
    const char* tag = "";
    auto& areas = m_g.workAreas();
    switch (m_report) {
    case ActivityReport::CancelRp:
    case ActivityReport::QuotesRp: {
        // Points to a string literal, so the filter can keep a copy of the pointer. The two
        // reports differ only in this text and the layout; they share table, tag and date field.
        const char* begins = m_report == ActivityReport::CancelRp ? "CANCELLED" : "QUOTE";
        run.layout = m_report == ActivityReport::CancelRp ? "CancelRp" : "QuotesRp";
        table = &areas.required(d::Order::kTable, run.layout);
        tag = "outaccor";
        run.condition = [inRange, begins](const OpenTable& order) {
            return inRange(order.date(d::Order::toshipdt)) &&
                   engine::startsWith(engine::trim(order.text(d::Order::status)), begins);
        };
        break;
    }
    case ActivityReport::ActRp: {
        run.layout = "ActRp";
        table = &areas.required(d::ChngLog::kTable, run.layout);
        tag = "dtordnum";
        // Only the date part of the time stamp is compared, so a change made late in the evening
        // of the end date is still in. The boxes are copied into the filter.
        run.condition = [inRange, boxes = boxes](const OpenTable& entry) {
            return inRange(entry.dateTime(d::ChngLog::datetime).date()) &&
                   actRpReports(entry.text(d::ChngLog::status), boxes);
        };
        break;
    }
    case ActivityReport::FollowUp: {
        run.layout = "Followup";
        table = &areas.required(d::Order::kTable, run.layout);
        tag = "followup";
        // Cancelled orders never pass. Posted orders and quotes pass only when their box is set,
        // and any other status needs just a follow-up date in the range.
        run.condition = [inRange, quotes = includeQuotes,
                         posted = includePosted](const OpenTable& order) {
            const std::string status(engine::trim(order.text(d::Order::status)));
            return inRange(order.date(d::Order::followupdt)) &&
                   !engine::startsWith(status, "CANCELLED") &&
                   (posted || !engine::startsWith(status, "POSTED")) &&
                   (quotes || !engine::startsWith(status, "QUOTE"));
        };
        break;
    }
    case ActivityReport::InLstRp: {
        // Asked after the dates are accepted and before the table is touched. The answer changes
        // only the sort order: Yes lists by acctdt, any other answer by dtaccord, with the same
        // orders in both.
        const bool byCustomer =
            m_g.dialogs().ask("About to show orders by date.",
                              {"Would you like to see orders by customer instead."}) ==
            platform::Answer::Yes;
        run.layout = "InLst";
        table = &areas.required(d::Order::kTable, run.layout);
        tag = byCustomer ? "acctdt" : "dtaccord";
        run.condition = [inRange](const OpenTable& order) {
            const std::string status(engine::trim(order.text(d::Order::status)));
            return inRange(order.date(d::Order::instoredt)) &&
                   !engine::startsWith(status, "CANCELLED") && !engine::startsWith(status, "QUOTE");
        };
        break;
    }
    // These reports returned earlier. The cases complete the switch and return, because `table` is
    // still null for them and is dereferenced below.
    case ActivityReport::SourceXT:
    case ActivityReport::FutureFm:
    case ActivityReport::OutLstFm:
    case ActivityReport::RepOutFm:
    case ActivityReport::SalesFm:
        return FormStep::Close;
    }
    // Has to come before setOrder, so that the order and record it restores are the caller's.
    printing::PlaceGuard place(*table);
    table->setOrder(tag);
    areas.select(table->alias());
    runLayout(m_g, m_services, *table, run);
    return FormStep::Close;
}

// One order's changes

std::string orderNumberEntered(std::string_view entry) {
    // Brings an entry to the seven characters that order numbers are compared in: "1234" becomes
    // "0001234", and a longer entry such as "AB0001234" keeps its last seven. A blank entry stays
    // blank and is not filled to "0000000", so that OrdActRp::print can tell it from a number.
    const std::string number(engine::trim(entry));
    if (number.empty()) {
        return number;
    }
    if (number.size() >= 7) {
        return number.substr(number.size() - 7);
    }
    return std::string(7 - number.size(), '0') + number;
}

OrdActRp::OrdActRp(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services) {}

FormStep OrdActRp::print() {
    printing::CallerSelection caller(m_g);
    const std::string number = orderNumberEntered(entry);
    OpenTable& log = m_g.workAreas().required(d::ChngLog::kTable, "OrdActRp");
    printing::PlaceGuard place(log);
    // Nothing is sought: the tag only sets the sequence of the changes, and the condition below
    // picks those of the order.
    log.setOrder("ordnumdt");
    m_g.workAreas().select(log.alias());
    LayoutRun run;
    run.layout = "OrdActRp";
    // Inside the filter `entry` is the log row and hides the form's field of that name, which is
    // why the number is worked out beforehand and captured. A blank number matches no row.
    run.condition = [number](const OpenTable& entry) {
        return !number.empty() && engine::trim(entry.text(d::ChngLog::ordernumbr)) == number;
    };
    runLayout(m_g, m_services, log, run);
    return FormStep::Close;
}

// Placed orders nobody has saved for a while

NoChngFm::NoChngFm(shell::Globals& g, const ReportServices& services)
    : m_g(g), m_services(services), m_dates(g, FormFamily::Control, services.calendar) {
    m_dates.open();
}

int NoChngFm::days() const {
    return m_g.gvDayCnt;
}

void NoChngFm::setDays(int days) {
    m_g.gvDayCnt = days;
}

FormStep NoChngFm::print() {
    // Zero is accepted and means not saved since midnight today; a negative count keeps the form
    // open.
    if (m_g.gvDayCnt < 0) {
        return FormStep::Stay;
    }
    printing::CallerSelection caller(m_g);
    m_g.gvRptMsg1.clear();
    auto& areas = m_g.workAreas();
    // The company's order-entry type as it stands now; the start-up copy without the record.
    const OpenTable* company = areas.find("co_ctrl");
    // Upper-casing lets the RENT test below find the word in any case and anywhere in the type. A
    // company table standing at its end has no record to read, so the global copy is used then
    // too.
    const std::string type = engine::upper(
        company != nullptr && !company->eof() ? d::textOf(company, d::CoCtrl::oetype) : m_g.OEType);
    if (type.find("RENT") == std::string::npos) {
        m_g.dialogs().ok("Unchanged Orders Report is only for Rental Stores.", {"No report."});
        return FormStep::Close;
    }
    const engine::Date today = m_g.clock().today();
    // Midnight at the start of the day that many days back. On 20 June with 5 days it is 15 June
    // 00:00: an order last saved on 14 June at 23:59 is listed, one saved at 00:00 on the 15th is
    // not.
    const engine::DateTime cutOff(today.addDays(-m_g.gvDayCnt), 0);
    OpenTable& order = areas.required(d::Order::kTable, "NoChngRp");
    printing::PlaceGuard place(order);
    order.setOrder("outaccor");
    areas.select(order.alias());
    LayoutRun run;
    run.layout = "NoChngRp";
    // An order never saved counts as unchanged. One without an out date, or with an out date
    // before today, is left out however long it has been untouched.
    run.condition = [today, cutOff](const OpenTable& order) {
        const engine::Date out = order.date(d::Order::toshipdt);
        const engine::DateTime saved = order.dateTime(d::Order::lastentry1);
        return engine::startsWith(engine::trim(order.text(d::Order::status)), "PLACED") &&
               !out.isEmpty() && out >= today && (saved.isEmpty() || saved < cutOff);
    };
    runLayout(m_g, m_services, order, run);
    return FormStep::Close;
}

void addActivityProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                           const ReportServices& services, const ActivityOpeners& openers) {
    // The procedure name need not equal the report's own name: FutureRp, OutLstRp and RepOutLs
    // open FutureFm, OutLstFm and RepOutFm.
    for (const auto& [name, report] :
         {std::pair{"CancelRp", ActivityReport::CancelRp},
          std::pair{"QuotesRp", ActivityReport::QuotesRp},
          std::pair{"ActRp", ActivityReport::ActRp}, std::pair{"InLstRp", ActivityReport::InLstRp},
          std::pair{"FutureRp", ActivityReport::FutureFm},
          std::pair{"OutLstRp", ActivityReport::OutLstFm},
          std::pair{"RepOutLs", ActivityReport::RepOutFm}}) {
        // `g` is held by reference and must outlive the registered procedures, while the services
        // and the opener are copied in. The form lives only for this call, so the opener has to be
        // finished with it when it returns.
        procedures.add(name, [&g, services, open = openers.activity, report = report] {
            ActivityForm form(g, services, report);
            if (open) {
                open(form);
            }
        });
    }
    procedures.add("OrdActRp", [&g, services, open = openers.orderChanges] {
        OrdActRp form(g, services);
        if (open) {
            open(form);
        }
    });
    procedures.add("NoChngRp", [&g, services, open = openers.unchanged] {
        NoChngFm form(g, services);
        if (open) {
            open(form);
        }
    });
    // These two forms are shared pointers because they may stay open beside other windows: the
    // opener can keep its copy after the procedure has returned.
    for (const auto& [name, report] : {std::pair{"FollowUp", ActivityReport::FollowUp},
                                       std::pair{"SourceXT", ActivityReport::SourceXT}}) {
        procedures.add(name, [&g, services, open = openers.beside, report = report] {
            if (open) {
                open(std::make_shared<ActivityForm>(g, services, report));
            }
        });
    }
}

// The order selection form

OrdSelFm::OrdSelFm(shell::Globals& g) : m_g(g) {}

// Refers to the global itself, so a kept reference shows whatever setExpression stores later.
const std::string& OrdSelFm::expression() const {
    return m_g.gvOrdSelExp;
}

const std::string& OrdSelFm::title() const {
    return m_g.gvOrdSelTitle;
}

// Takes effect at once, with no separate step to accept it; a form opened later shows the text
// left here, and the same holds for the title.
void OrdSelFm::setExpression(std::string text) {
    m_g.gvOrdSelExp = std::move(text);
}

void OrdSelFm::setTitle(std::string text) {
    m_g.gvOrdSelTitle = std::move(text);
}

} // namespace zentu::reports
