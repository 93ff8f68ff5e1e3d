/*
 * Two sales previews, built in different ways. SourceXT copies the orders of a date range into a
 * work table in the temp store, spreading each order's figure over three columns, and runs its
 * layout over that copy. SalesFm copies nothing: it picks one of four layouts from the company's
 * settings and runs it over IvcRecap itself, with the date range as a row condition. Both hand the
 * finished LayoutRun to runLayout, after the table has been put in the order the layout reads it
 * in.
 */
#include "reports/sales_by_source.h"

#include "printing/caller_place.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include "reports/bookings_by_date.h"

#include <stdexcept>

namespace zentu::reports {

using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// A field of Order as the data folder defines it, renamed to nothing else.
engine::FieldDef orderField(const engine::TableDef& order, std::string_view name) {
    // Names are compared in capitals, so the case used in the table definition does not matter.
    for (const engine::FieldDef& field : order.fields) {
        if (engine::upper(field.name) == engine::upper(name)) {
            return field;
        }
    }
    // A missing field is an error in the program or its schema, not in the user's data, so it
    // throws instead of showing a message.
    throw std::logic_error("Order has no field " + std::string(name));
}

} // namespace

void SourceXT(shell::Globals& g, const ReportServices& services, engine::Date start,
              engine::Date end, bool dollars) {
    auto& areas = g.workAreas();
    OpenTable& order = areas.required(d::Order::kTable, "SourceXT");
    g.dialogs().wait({"Source Results Compilation Started", {}, false, true});

    // The work table, its figures sized for counting or for dollars.
    const engine::TableDef orderDef = order.store().definition(d::Order::kTable);
    engine::TableDef def;
    def.name = kSource1;
    // Fields taken from Order keep the type and width defined there. The width of titleunits fits
    // its one text exactly: "Sales Dollars" has 13 characters, "Order Count" 11. The three figure
    // columns take two decimals for dollars and none for counts.
    def.fields = {orderField(orderDef, d::Order::toshipdt),
                  orderField(orderDef, d::Order::ordtot),
                  engine::logicalField(std::string(d::Order::orderhold1)),
                  engine::logicalField(std::string(d::Order::orderhold2)),
                  orderField(orderDef, d::Order::source),
                  engine::charField("status", 12),
                  engine::charField("titleunits", dollars ? 13 : 11),
                  engine::numField("normal", 11, dollars ? 2 : 0),
                  engine::numField("waitlisted", 11, dollars ? 2 : 0),
                  engine::numField("cancelled", 11, dollars ? 2 : 0)};
    def.tags = {{"source", "source", ""}};
    OpenTable& source1 = makeExtract(g, def);

    // Every order out in the range, whatever its status.
    {
        // The inner block ends the place guard and the transaction before the layout runs.
        printing::PlaceGuard place(order);
        order.setOrder("outaccor");
        order.seek(Value(start.ymd8()), engine::SeekMode::Prefix, true);
        engine::StoreTransaction writes(source1.store());
        // The walk relies on outaccor keeping the orders by out date: it ends at the first order
        // past the end date, or at one without a date.
        for (; !order.eof() && !order.date(d::Order::toshipdt).isEmpty() &&
               order.date(d::Order::toshipdt) <= end;
             order.skip()) {
            const bool wait = order.logical(d::Order::orderhold1);
            const bool cancelled = order.logical(d::Order::orderhold2);
            // An order of 250.00 with hold 1 alone gives waitlisted 250.00 and zeros elsewhere;
            // when counting, it gives waitlisted 1. With both holds the figure stands in two
            // columns, so the three columns can add up to more than the orders do.
            const Value figure = dollars ? Value(order.number(d::Order::ordtot)) : Value(1);
            // One write a row: the values go in with the new record.
            source1.append(
                {{std::string(d::Order::toshipdt), Value(order.date(d::Order::toshipdt))},
                 {std::string(d::Order::ordtot), Value(order.number(d::Order::ordtot))},
                 {std::string(d::Order::orderhold1), Value(wait)},
                 {std::string(d::Order::orderhold2), Value(cancelled)},
                 {std::string(d::Order::source), Value(order.text(d::Order::source))},
                 {"status", Value(cancelled ? "Cancelled"
                                  : wait    ? "Wait Listed"
                                            : "Normal")},
                 {"titleunits", Value(dollars ? "Sales Dollars" : "Order Count")},
                 {"normal", wait || cancelled ? Value(0) : figure},
                 {"waitlisted", wait ? figure : Value(0)},
                 {"cancelled", cancelled ? figure : Value(0)}});
        }
        // Committed before the table is read again below for the test on an empty result.
        writes.commit();
    }
    g.dialogs().wait({"Source Results Compilation Phase 2 Started", {}, false, true});
    source1.goTop();
    if (source1.eof()) {
        g.dialogs().removeNote();
        g.dialogs().ok("Note", {"No ordrs were found to report."});
        return;
    }

    // By source, blank first.
    source1.setOrder("source");
    g.dialogs().removeNote();
    LayoutRun run;
    run.layout = "SourceXT";
    runLayout(g, services, source1, run);
}

// The discount setting is tested first and the rental setting then picks within the pair:
// discounts as one total for a rental company give IvcrrsOD.
const char* salesFmLayout(bool discountTotal, bool rental) {
    if (discountTotal) {
        return rental ? "IvcrrsOD" : "IvcHisOD";
    }
    return rental ? "Ivcrrs" : "IvcRecap";
}

void SalesFm(shell::Globals& g, const ReportServices& services, engine::Date start,
             engine::Date end) {
    auto& areas = g.workAreas();
    const OpenTable* company = areas.find(d::CoCtrl::kAlias);
    LayoutRun run;
    // A company counts as rental when its entry type contains RENT anywhere, in capitals.
    run.layout = salesFmLayout(d::flagOf(company, d::CoCtrl::dscnttotal),
                               companyEntryType(g).find("RENT") != std::string::npos);
    run.summary = true;
    // The dates are captured by value. A row without an invoice date is refused before its date is
    // compared.
    run.condition = [start, end](const OpenTable& recap) {
        const engine::Date day = recap.date(d::IvcRecap::invoicedt);
        return !day.isEmpty() && day >= start && day <= end;
    };
    OpenTable& recap = areas.required(d::IvcRecap::kTable, run.layout);
    // Taken before setOrder, so that the guard sees the order and row the caller had.
    printing::PlaceGuard place(recap);
    recap.setOrder("histrpt");
    areas.select(recap.alias());
    runLayout(g, services, recap, run);
}

} // namespace zentu::reports
