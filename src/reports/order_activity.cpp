#include "reports/order_activity.h"

#include "printing/caller_place.h"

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
    }
    return "";
}

void ActRpBoxes::setStatus(bool& box, bool ticked) {
    box = ticked;
    if (ticked) {
        all = false;
    }
}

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

bool actRpReports(std::string_view status, const ActRpBoxes& boxes) {
    if (boxes.all) {
        return true;
    }
    const std::string entry(engine::trim(status));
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

FormStep ActivityForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    printing::CallerSelection caller(m_g);
    const engine::Date start = m_dates.start();
    const engine::Date end = m_dates.end();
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
        run.condition = [inRange, boxes = boxes](const OpenTable& entry) {
            return inRange(entry.dateTime(d::ChngLog::datetime).date()) &&
                   actRpReports(entry.text(d::ChngLog::status), boxes);
        };
        break;
    }
    }
    printing::PlaceGuard place(*table);
    table->setOrder(tag);
    areas.select(table->alias());
    runLayout(m_g, m_services, *table, run);
    return FormStep::Close;
}

void addActivityProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                           const ReportServices& services,
                           std::function<void(ActivityForm&)> open) {
    for (const auto& [name, report] : {std::pair{"CancelRp", ActivityReport::CancelRp},
                                       std::pair{"QuotesRp", ActivityReport::QuotesRp},
                                       std::pair{"ActRp", ActivityReport::ActRp}}) {
        procedures.add(name, [&g, services, open, report = report] {
            ActivityForm form(g, services, report);
            if (open) {
                open(form);
            }
        });
    }
}

// The order selection form

OrdSelFm::OrdSelFm(shell::Globals& g) : m_g(g) {}

const std::string& OrdSelFm::expression() const {
    return m_g.gvOrdSelExp;
}

const std::string& OrdSelFm::title() const {
    return m_g.gvOrdSelTitle;
}

void OrdSelFm::setExpression(std::string text) {
    m_g.gvOrdSelExp = std::move(text);
}

void OrdSelFm::setTitle(std::string text) {
    m_g.gvOrdSelTitle = std::move(text);
}

} // namespace zentu::reports
