/*
 * Prints date-ranged reports on orders and on the change log by giving runLayout a table, its
 * order and a condition on the records. EventReportForm holds the dates, and its print() either
 * filters the open table in place or, for NaltoFre, first has buildNaltoFre copy the wanted lines
 * into a temp table and prints that. The dates have to be accepted before they are read. Guard
 * objects put back the caller's selection and the places of the tables when a run ends, by return
 * or by exception. The launchers only make a form and hand it on.
 */
#include "reports/event_reports.h"

#include "printing/caller_place.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <cmath>
#include <stdexcept>

namespace zentu::reports {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// The order's fields a non-fee line carries, then the line's own.
constexpr std::string_view kOrderFields[] = {
    d::Order::ordernumbr, d::Order::billln,     d::Order::billfn,     d::Order::billphone,
    d::Order::toshipdt,   d::Order::instoredt,  d::Order::status,     d::Order::prcntdscnt,
    d::Order::freight,    d::Order::itemtotal,  d::Order::taxedamt,   d::Order::ordtot,
    d::Order::margin,     d::Order::priorpmt,   d::Order::payment,    d::Order::change,
    d::Order::balance,    d::Order::dscnttotal, d::Order::orderhold1, d::Order::orderhold2,
    d::Order::eventst,    d::Order::eventen,    d::Order::refno,      d::Order::area,
    d::Order::mappage,    d::Order::eventtype,  d::Order::honoree,    d::Order::age,
    d::Order::source,     d::Order::confirmed,  d::Order::ticktype,   d::Order::sttm,
    d::Order::entm,       d::Order::driverout,  d::Order::driverin,
};
// The extract's definition and its rows are both built by walking this list and kOrderFields, so a
// field added here reaches both.
constexpr std::string_view kLineFields[] = {
    d::OrdItem::partnumbr, d::OrdItem::partdesc, d::OrdItem::price1,   d::OrdItem::priceext,
    d::OrdItem::shipqnty,  d::OrdItem::timeqty,  d::OrdItem::discount,
};

// The non-fee items, which the charges total apart from the fee items.
constexpr std::string_view kNonFeePrefix = "00-";

// Names are matched without regard to case. A name the table lacks throws at once, before a table
// with a missing column can be made.
engine::FieldDef fieldOf(const engine::TableDef& table, std::string_view name) {
    for (const engine::FieldDef& field : table.fields) {
        if (engine::upper(field.name) == engine::upper(name)) {
            return field;
        }
    }
    throw std::logic_error(table.name + " has no field " + std::string(name));
}

// Types and widths come from the definitions the two stores hold, so the extract follows a change
// to Order or OrdItem without an edit here.
engine::TableDef naltoFreDefinition(const engine::Store& orders, const engine::Store& lines) {
    const engine::TableDef order = orders.definition(d::Order::kTable);
    const engine::TableDef line = lines.definition(d::OrdItem::kTable);
    engine::TableDef def;
    def.name = std::string(kNaltoFre);
    for (std::string_view name : kOrderFields) {
        def.fields.push_back(fieldOf(order, name));
    }
    for (std::string_view name : kLineFields) {
        def.fields.push_back(fieldOf(line, name));
    }
    // itemamt has no source field to copy, so it is defined here, with the two decimals
    // nonFeeItemAmount rounds to.
    def.fields.push_back(engine::numField(std::string(kItemAmt), 11, 2));
    // The item number leads the key, so the lines of one item stand together across orders and run
    // by order number within it.
    def.tags = {{"itemord", "partnumbr + ordernumbr", ""}};
    return def;
}

std::string statusOf(const OpenTable& order) {
    return std::string(engine::trim(order.text(d::Order::status)));
}

// A prefix test, so a status with more text after the word, such as CANCELLED BY PHONE, counts
// too.
bool cancelled(const OpenTable& order) {
    return engine::startsWith(statusOf(order), "CANCELLED");
}

} // namespace

const char* eventReportName(EventReport report) {
    switch (report) {
    case EventReport::NaltoAct:
        return "NaltoAct";
    case EventReport::NaltoCan:
        return "NaltoCan";
    case EventReport::NaltoTrk:
        return "NaltoTrk";
    case EventReport::NaltoFre:
        return "NaltoFre";
    case EventReport::NaltoNew:
        return "NaltoNew";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new report lacks its case.
    return "";
}

const char* eventReportCaption(EventReport report) {
    switch (report) {
    case EventReport::NaltoAct:
        return "Activity Report Control Form";
    case EventReport::NaltoCan:
        return "Wait Listed and Cancelled Orders Report Control Form";
    case EventReport::NaltoTrk:
        return "Order Change Report Control Form";
    case EventReport::NaltoFre:
        return "Non-Fee Items Activity Report Control Form";
    case EventReport::NaltoNew:
        return "New Orders Report Control Form";
    }
    return "";
}

// With the discount as a total, a price of 12.50, quantity 3 and discount 10 give 33.75; a time
// quantity of 2 makes that 67.50 unless the rate is flat.
double nonFeeItemAmount(const OpenTable& line, bool discountAsTotal, bool flatRate) {
    if (!discountAsTotal) {
        return line.number(d::OrdItem::priceext);
    }
    double amount = line.number(d::OrdItem::price1) * line.number(d::OrdItem::shipqnty) *
                    (1.0 - line.number(d::OrdItem::discount) / 100.0);
    if (!flatRate) {
        amount *= line.number(d::OrdItem::timeqty);
    }
    // Rounded once, after the time quantity. 1.99 less 15 percent is 1.6915, and four times that
    // gives 6.77; rounding before the multiplication would give 6.76.
    return std::round(amount * 100.0) / 100.0;
}

OpenTable& buildNaltoFre(shell::Globals& g, engine::Date start, engine::Date end) {
    auto& areas = g.workAreas();
    OpenTable& order = areas.required(d::Order::kTable, "NaltoFre");
    OpenTable& items = areas.required(d::OrdItem::kTable, "NaltoFre");
    OpenTable& extract = makeExtract(g, naltoFreDefinition(order.store(), items.store()));
    {
        // The walk changes the order and record of both tables. The inner block ends the guards,
        // and so restores both, before the extract is put in order for the caller.
        printing::PlaceGuard orderPlace(order);
        printing::PlaceGuard itemsPlace(items);
        order.setOrder("outaccor");
        items.setOrder("ordln");
        engine::StoreTransaction writes(extract.store());
        // Starting at the first date and stopping at the first order past the end, or without a
        // date, is right only while outaccor runs by out date. Another tag here would end the loop
        // early and lose orders.
        order.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
        for (; !order.eof() && !order.date(d::Order::toshipdt).isEmpty() &&
               order.date(d::Order::toshipdt) <= end;
             order.skip()) {
            // The start date is tested again, so an earlier order is passed over wherever the seek
            // lands.
            if (order.isDeleted() || order.date(d::Order::toshipdt) < start || cancelled(order) ||
                order.logical(d::Order::orderhold1)) {
                continue;
            }
            const std::string number = order.text(d::Order::ordernumbr);
            const bool discountAsTotal = order.logical(d::Order::dscnttotal);
            // Relies on ordln keeping an order's lines together: the walk ends at the first line
            // of another order. An order without lines fails the seek and adds nothing.
            for (bool found = items.seek(Value(number)); found && !items.eof() &&
                                                         items.text(d::OrdItem::ordernumbr) == number;
                 items.skip()) {
                if (items.isDeleted() ||
                    !engine::startsWith(items.text(d::OrdItem::partnumbr), kNonFeePrefix)) {
                    continue;
                }
                engine::RecordValues row;
                // The order's values are repeated on each of its lines, so adding up ordtot over
                // the extract would count an order once per line; itemamt is the amount that can
                // be summed.
                for (std::string_view name : kOrderFields) {
                    row.emplace_back(std::string(name), order.value(name));
                }
                for (std::string_view name : kLineFields) {
                    row.emplace_back(std::string(name), items.value(name));
                }
                row.emplace_back(std::string(kItemAmt),
                                 Value(nonFeeItemAmount(items, discountAsTotal, g.gvCoFlatRate)));
                extract.append(row);
            }
        }
        // Reached only when the whole range has been read; an exception earlier leaves the block
        // without the commit.
        writes.commit();
    }
    extract.setOrder("itemord");
    extract.goTop();
    return extract;
}

// The form keeps a reference to the services, not a copy, so they must outlive it.
EventReportForm::EventReportForm(shell::Globals& g, const ReportServices& services,
                                 EventReport report)
    : m_g(g), m_services(services), m_report(report),
      m_dates(g, FormFamily::Control, services.calendar) {
    m_dates.open();
}

FormStep EventReportForm::print() {
    if (!m_dates.datesAccepted()) {
        return FormStep::FocusStart;
    }
    // Made before any select below, so the caller's selection comes back on both ways out of the
    // printing.
    printing::CallerSelection caller(m_g);
    const engine::Date start = m_dates.start();
    const engine::Date end = m_dates.end();
    // Both ends count, and an empty date is refused before it is compared. The dates are captured
    // by value, so the conditions built on this do not reach back into the form.
    const auto inRange = [start, end](engine::Date day) {
        return !day.isEmpty() && day >= start && day <= end;
    };
    auto& areas = m_g.workAreas();
    LayoutRun run;
    run.layout = eventReportName(m_report);

    if (m_report == EventReport::NaltoFre) {
        // Closes the extract however this branch is left, also when the build or the layout
        // throws. Being declared after the caller's guard, it runs first, so the extract is closed
        // before the old selection returns.
        struct Closing {
            shell::Globals& g;
            ~Closing() { g.workAreas().close(kNaltoFre); }
        } closing{m_g};
        m_g.dialogs().wait({kStartingCollection, std::chrono::seconds(2), false, false});
        OpenTable& extract = buildNaltoFre(m_g, start, end);
        m_g.dialogs().wait({kCollectionDone, std::chrono::milliseconds(0), true, false});
        areas.select(extract.alias());
        // The run carries no condition here, because buildNaltoFre has already picked the lines.
        runLayout(m_g, m_services, extract, run);
        return FormStep::Close;
    }

    // Set by each case below except NaltoFre, which has returned by now. A new report must set it
    // too, since it is dereferenced after the switch.
    OpenTable* table = nullptr;
    const char* tag = "outaccor";
    switch (m_report) {
    case EventReport::NaltoAct:
        table = &areas.required(d::Order::kTable, run.layout);
        run.condition = [inRange](const OpenTable& order) {
            return inRange(order.date(d::Order::toshipdt)) &&
                   !order.logical(d::Order::orderhold1) && !cancelled(order) &&
                   !engine::startsWith(statusOf(order), "QUOTE");
        };
        break;
    case EventReport::NaltoCan:
        table = &areas.required(d::Order::kTable, run.layout);
        run.condition = [inRange](const OpenTable& order) {
            return inRange(order.date(d::Order::toshipdt)) &&
                   (cancelled(order) || order.logical(d::Order::orderhold1));
        };
        break;
    case EventReport::NaltoTrk:
        table = &areas.required(d::ChngLog::kTable, run.layout);
        tag = "ordnumdt";
        // The entry's time is dropped before the comparison, so a change made late on the end date
        // still counts.
        run.condition = [inRange](const OpenTable& entry) {
            return inRange(entry.dateTime(d::ChngLog::datetime).date());
        };
        break;
    case EventReport::NaltoNew:
        table = &areas.required(d::Order::kTable, run.layout);
        // The tick box is copied as it stands at printing. Orders are picked by the date taken but
        // still run in the order of outaccor, by out date.
        run.condition = [inRange, quotes = includeQuotes](const OpenTable& order) {
            return inRange(order.date(d::Order::orderdt)) && !cancelled(order) &&
                   (quotes || !engine::startsWith(statusOf(order), "QUOTE"));
        };
        break;
    case EventReport::NaltoFre:
        break;
    }
    // Must stand before setOrder, or it would record the report's tag as the one to restore.
    printing::PlaceGuard place(*table);
    table->setOrder(tag);
    areas.select(table->alias());
    runLayout(m_g, m_services, *table, run);
    return FormStep::Close;
}

void addEventReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              const ReportServices& services,
                              std::function<void(std::shared_ptr<EventReportForm>)> open) {
    for (EventReport report : {EventReport::NaltoAct, EventReport::NaltoCan, EventReport::NaltoTrk,
                               EventReport::NaltoFre, EventReport::NaltoNew}) {
        // An empty open makes the launcher do nothing. The form refers to the copy of services
        // held in this procedure, so the procedure has to stay registered while the form is in
        // use.
        procedures.add(eventReportName(report), [&g, services, open, report] {
            if (open) {
                open(std::make_shared<EventReportForm>(g, services, report));
            }
        });
    }
}

} // namespace zentu::reports
