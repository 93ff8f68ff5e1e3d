/*
 * The booking, X item and subrental reports take one path: reportRange reads the dates, gather
 * fills TOpenOrd, GetOpenItems or GetBookedItems fills OpenItem, dropLines narrows that table in
 * place and runOverLines previews what is left. The steps hand their results on through those two
 * work areas rather than through return values, so their order is fixed, and a RunEnding closes
 * both areas when the run returns. XSubRpt and runUnitUse stand apart: the first filters an
 * existing log while the layout runs, the second derives its own table straight from the order
 * lines.
 */
#include "reports/item_bookings.h"

#include "reports/open_orders.h"

#include "printing/caller_place.h"

#include "data/availability.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "report/record_source.h"
#include "shell/globals.h"

#include <cmath>
#include <cstdio>

namespace zentu::reports {

using engine::Date;
using engine::OpenTable;
using engine::Value;
namespace d = zentu::data;

namespace {

// The blank belongs to the prefix: "X TABLE" is an X item, "XL TABLE" is not. The text is compared
// as stored, without the upper-casing that isRent does.
bool isXItem(const OpenTable& line) {
    return engine::startsWith(line.text(d::OrdItem::partnumbr), "X ");
}
// A test of the beginning, so "Rent" and "RENTAL" both count as rented.
bool isRent(const OpenTable& line) {
    return engine::startsWith(engine::upper(line.text(d::OrdItem::salescat)), "RENT");
}
bool notFromStock(const OpenTable& line) {
    return line.logical(d::OrdItem::nodeplete);
}

// Both days belong to the range wherever it is tested below.
struct Range {
    Date start;
    Date end;
};

// Returned by value, so a test built from it keeps its dates even if MiscData is rewritten while
// the report runs.
Range reportRange(shell::Globals& g) {
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "report");
    // The record pointer may stand past the end, where there is no row to read the dates from; the
    // first record is then used.
    if (misc.eof()) {
        misc.goTop();
    }
    return {misc.date(d::MiscData::stdt), misc.date(d::MiscData::endt)};
}

// The rental window meets the range, or (with `outDateOnly`) the order goes out in it.
OrderTest windowTest(Range range, bool outDateOnly) {
    // Both values are captured by copy because the test is used after this function has returned.
    // The pass is ignored, so one date test serves whichever passes are gathered.
    return [range, outDateOnly](const OpenTable& order, const GatherPass&) {
        const Date out = order.date(d::Order::toshipdt);
        if (outDateOnly) {
            return range.start <= out && out <= range.end;
        }
        // Two spans meet when each begins no later than the other ends. For a range of the 10th to
        // the 15th, an order out on the 8th and back on the 10th passes, one back on the 9th does
        // not, and one going out on the 16th does not.
        return out <= range.end && order.date(d::Order::instoredt) >= range.start;
    };
}

// What every run of these reports closes and clears, whatever its outcome.
struct RunEnding {
    shell::Globals& g;
    // Runs on each return after the declaration. Callers declare it after their CallerSelection,
    // so by the reverse order of destruction the two tables are closed before that object ends.
    ~RunEnding() {
        g.gvOpenItem.clear();
        g.workAreas().close(kOpenItem);
        g.workAreas().close(kTOpenOrd);
    }
};

// Gathers; false (after its message) when no order passed.
bool gather(shell::Globals& g, const std::vector<GatherPass>& passes, const OrderTest& test,
            const char* none = kNoOpenOrders) {
    // Finding no orders is a normal outcome: the user gets the message, and the caller must return
    // before it copies or previews lines.
    if (gatherOpenOrders(g, passes, test) == 0) {
        g.dialogs().ok(kStatusUpdate, {none});
        return false;
    }
    return true;
}

void dropOutsideKeyRange(OpenTable& lines, const KeySelection& key) {
    // The text comes from the order line itself, not from the item table, so a description changed
    // on the order is matched as it stands there.
    const std::string_view source =
        key.source == KeySource::ItemNumber ? d::OrdItem::partnumbr : d::OrdItem::partdesc;
    // The line's text is first reduced to the chosen part and only then compared, so `from` and
    // `to` have to be given as partial keys too when a part is in use.
    dropLines(lines, [&](const OpenTable& line) {
        return !keyInRange(partialKey(line.text(source), key.part), key.from, key.to);
    });
}

// Each line's out date becomes its order's.
void outDatesFromOrders(shell::Globals& g, OpenTable& lines) {
    OpenTable& orders = g.workAreas().required(kTOpenOrd, "report");
    orders.setOrder("ordernumbr");
    // The index is switched off for the walk because outdt is rewritten on the way: under an index
    // built on that field, a changed line could move and be met twice or passed over. The former
    // order is put back at the end.
    const std::string order = lines.order();
    lines.setOrder("");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        // A line whose order is not in TOpenOrd keeps the out date it has.
        if (orders.seek(Value(lines.text(d::OrdItem::ordernumbr)), engine::SeekMode::Exact)) {
            lines.replace(d::OrdItem::outdt,
                          Value(engine::DateTime(orders.date(d::Order::toshipdt), 0)));
            lines.update();
        }
    }
    lines.setOrder(order);
}

// Previews `layout` over OpenItem in `order`, each line with its order's header.
void runOverLines(shell::Globals& g, const ReportServices& services, std::string_view order,
                  const std::string& layout, std::function<bool(const OpenTable&)> condition = {},
                  std::vector<report::Relation> more = {}) {
    OpenTable& orders = g.workAreas().required(kTOpenOrd, "report");
    OpenTable& lines = g.workAreas().required(kOpenItem, "report");
    // The relation below looks up each line's header by order number, which needs this index
    // active on TOpenOrd.
    orders.setOrder("ordernumbr");
    // The run holds only a pointer to this source, so it must live until runLayout has returned.
    report::OpenTableSource header(orders);
    lines.setOrder(order);
    lines.goTop();
    LayoutRun run;
    run.layout = layout;
    run.condition = std::move(condition);
    run.relations = {{std::string(kTOpenOrd), &header, "ordernumbr"}};
    // Further relations are added after the header's; the sources they point to belong to the
    // caller, who must keep them alive during this call.
    for (report::Relation& relation : more) {
        run.relations.push_back(std::move(relation));
    }
    runLayout(g, services, lines, run);
}

// Sorts by the same field that dropOutsideKeyRange filters on, so the report runs in the sequence
// of the key the user gave.
std::string_view keyOrder(const KeySelection& key) {
    return key.source == KeySource::ItemNumber ? "itmdt" : "descdt";
}

// The three key-range booking reports: checks, gathering, lines, narrowing, run.
std::optional<KeyFocus>
keyRangeReport(shell::Globals& g, const ReportServices& services, const KeySelection& key,
               const std::vector<GatherPass>& passes, const OrderTest& test, const char* none,
               const std::function<bool(const OpenTable&)>& drop, const std::string& layout) {
    // Checked before any table is gathered or opened here, so a refusal has nothing to close.
    if (auto refused = checkPartialKey(g, key.part, 15)) {
        return refused;
    }
    printing::CallerSelection caller(g);
    RunEnding ending{g};
    // Nothing is returned here as after a finished run: only a refused partial key gives the
    // caller a field to focus.
    if (!gather(g, passes, test, none)) {
        return std::nullopt;
    }
    GetOpenItems(g);
    OpenTable& lines = g.workAreas().required(kOpenItem, "report");
    dropOutsideKeyRange(lines, key);
    // An empty `drop` leaves the lines within the key range as they are; the transfer report
    // relies on this.
    if (drop) {
        dropLines(lines, drop);
    }
    runOverLines(g, services, keyOrder(key), layout);
    return std::nullopt;
}

// Shared by the reports on open orders; XfrItmRp and XItmUseRp bring lists of their own.
const std::vector<GatherPass> kOpenPasses{kHeldPlaced, kClearedPicked, kClearedPlaced};

// Any answer other than Yes counts as no, which leaves the other categories in.
bool justRent(shell::Globals& g) {
    return g.dialogs().ask("Your choice", {"Just RENT items?"}) == platform::Answer::Yes;
}

} // namespace

// One matching condition is enough to drop a line. What stays is a RENT line that is no X item and
// does not have nodeplete set.
std::optional<KeyFocus> ItemBkRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly) {
    return keyRangeReport(
        g, services, key, kOpenPasses, windowTest(reportRange(g), outDateOnly), kNoOpenOrders,
        [](const OpenTable& line) { return isXItem(line) || notFromStock(line) || !isRent(line); },
        "ItemBkRp");
}

// isRent itself is the drop test, so X items and nodeplete lines stay in as long as their category
// does not begin with RENT.
std::optional<KeyFocus> SalItmRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly) {
    return keyRangeReport(g, services, key, kOpenPasses, windowTest(reportRange(g), outDateOnly),
                          kNoOpenOrders, isRent, "SaleItem");
}

std::optional<KeyFocus> XfrItmRp(shell::Globals& g, const ReportServices& services,
                                 const KeySelection& key, bool outDateOnly) {
    // Built first and copied into the test below, which adds the transfer flag to it; the dates
    // are looked at only for orders with that flag.
    const OrderTest dates = windowTest(reportRange(g), outDateOnly);
    return keyRangeReport(
        g, services, key, {kClearedPosted, kClearedPicked, kClearedPlaced},
        [dates](const OpenTable& order, const GatherPass& pass) {
            return order.logical(d::Order::transfer) && dates(order, pass);
        },
        "No Transfer orders to report at this time.", {}, "XfrItem");
}

void XItmBkRp(shell::Globals& g, const ReportServices& services) {
    printing::CallerSelection caller(g);
    RunEnding ending{g};
    if (!gather(g, kOpenPasses, windowTest(reportRange(g), true))) {
        return;
    }
    GetOpenItems(g);
    OpenTable& lines = g.workAreas().required(kOpenItem, "XItmBkRp");
    dropLines(lines, [](const OpenTable& line) { return !isXItem(line) || notFromStock(line); });
    // Asked only after the gathering, so that a run without orders ends with its message and no
    // needless question.
    const bool rentOnly = justRent(g);
    // RENT lines stay whatever their quantity. Of the others, Yes drops all, while No drops just
    // those with quantity 0: a sale line of 2 is kept, one of 0 goes.
    dropLines(lines, [rentOnly](const OpenTable& line) {
        return !isRent(line) && (rentOnly || line.number(d::OrdItem::orderqnty) == 0);
    });
    // Must come before the preview, so that the layout reads the order's out date and not the
    // line's former one.
    outDatesFromOrders(g, lines);
    // The booking and usage reports share one layout; this text tells them apart.
    g.gvRptMsg1 = "X Item Bookings ";
    runOverLines(g, services, "dt", "XItmBkRp");
}

void XItmUseRp(shell::Globals& g, const ReportServices& services) {
    printing::CallerSelection caller(g);
    RunEnding ending{g};
    if (!gather(g, {kClearedPosted, kClearedIn}, windowTest(reportRange(g), true))) {
        return;
    }
    GetBookedItems(g);
    OpenTable& lines = g.workAreas().required(kOpenItem, "XItmUseRp");
    // Unlike in XItmBkRp, a No here drops nothing, so lines with quantity 0 remain.
    if (justRent(g)) {
        dropLines(lines, [](const OpenTable& line) { return !isRent(line); });
    }
    outDatesFromOrders(g, lines);
    g.gvRptMsg1 = "X Item Booked Usage ";
    // X items are picked by the run's condition and not by dropping lines, so OpenItem still holds
    // the other lines while the layout runs.
    runOverLines(g, services, "dt", "XItmBkRp", isXItem);
}

namespace {

// The subrental reports' common steps up to the narrowing by subcount.
bool subrentedLines(shell::Globals& g, const KeySelection& key) {
    // Passing false tests the whole rental window, not just the out date. The caller must already
    // hold a RunEnding, since this function leaves the tables open on both results.
    if (!gather(g, kOpenPasses, windowTest(reportRange(g), false))) {
        return false;
    }
    GetOpenItems(g);
    OpenTable& lines = g.workAreas().required(kOpenItem, "SubRent");
    dropOutsideKeyRange(lines, key);
    dropLines(lines, [](const OpenTable& line) {
        return isXItem(line) || notFromStock(line) || !isRent(line);
    });
    return true;
}

} // namespace

std::optional<KeyFocus> SubRentRp(shell::Globals& g, const ReportServices& services,
                                  const KeySelection& key) {
    if (auto refused = checkPartialKey(g, key.part, 15)) {
        return refused;
    }
    printing::CallerSelection caller(g);
    RunEnding ending{g};
    if (!subrentedLines(g, key)) {
        return std::nullopt;
    }
    OpenTable& lines = g.workAreas().required(kOpenItem, "SubRentRp");
    dropLines(lines, [](const OpenTable& line) { return line.number(d::OrdItem::subcount) <= 0; });
    // The vendor number in six digits, blank as 000000, so that each line finds its vendor.
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        // Blank text counts as 0 and a negative number is raised to 0, so "123" becomes "000123"
        // and a blank "000000".
        const double number = Value(lines.text(d::OrdItem::subvendnum)).number();
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06lld",
                      static_cast<long long>(std::llround(std::max(0.0, number))));
        lines.replace(d::OrdItem::subvendnum, Value(std::string(digits).substr(0, 6)));
        lines.update();
    }
    std::vector<report::Relation> vendor;
    // The relation points into this optional, so it is declared in the function's own scope,
    // outside the block that fills it, and outlives the preview.
    std::optional<report::OpenTableSource> vendors;
    std::optional<printing::PlaceGuard> vendorPlace;
    // Without an open vendor table the report still runs, just without the vendor relation.
    if (OpenTable* table = g.workAreas().find(d::Vendor::kTable)) {
        vendorPlace.emplace(*table);
        table->setOrder("AcctNum");
        vendors.emplace(*table);
        vendor.push_back({"Vendor", &*vendors, "subvendnum"});
    }
    runOverLines(g, services, "venddesc", "SubRentRp", {}, std::move(vendor));
    return std::nullopt;
}

std::optional<KeyFocus> SubRentHs(shell::Globals& g, const ReportServices& services,
                                  const KeySelection& key) {
    if (auto refused = checkPartialKey(g, key.part, 15)) {
        return refused;
    }
    printing::CallerSelection caller(g);
    RunEnding ending{g};
    if (!subrentedLines(g, key)) {
        return std::nullopt;
    }
    OpenTable& lines = g.workAreas().required(kOpenItem, "SubRentHs");
    // A line marked as subrented by its source stays even once its subrental was released.
    dropLines(lines, [](const OpenTable& line) {
        // Both conditions must hold for a line to go: with subcount 0, a source of "Subrent" keeps
        // the line and a blank one drops it.
        return line.number(d::OrdItem::subcount) <= 0 &&
               !engine::startsWith(engine::upper(line.text(d::OrdItem::source)), "SUB");
    });
    runOverLines(g, services, "descdt", "SubRentHs");
    return std::nullopt;
}

void XSubRpt(shell::Globals& g, const ReportServices& services,
             const std::function<void()>& getDates) {
    if (!engine::startsWith(engine::upper(engine::trim(g.gvStartMode)), "RENT")) {
        g.dialogs().ok("Abandoning operation.", {"Must be in RENT mode to run this report."});
        return;
    }
    printing::CallerSelection caller(g);
    OpenTable& misc = g.workAreas().required(d::MiscData::kTable, "XSubRpt");
    if (misc.eof()) {
        misc.goTop();
    }
    // Both dates start as the working date, so without a `getDates` the report covers that single
    // day.
    misc.replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
    misc.update();
    if (getDates) {
        getDates();
    }
    // Read only now, because `getDates` leaves its result in MiscData.
    const Range range = reportRange(g);
    if (range.start > range.end) {
        return;
    }

    // The choice of report, with the range shown until it is made.
    g.dialogs().wait({"Esc to Exit.  Date Range for report will be " +
                          platform::formatDate(range.start) + " - " +
                          platform::formatDate(range.end),
                      {},
                      false,
                      true});
    const std::vector<std::string> bars(std::begin(kXSubRptBars), std::end(kXSubRptBars));
    const std::optional<std::size_t> chosen = g.dialogs().choose("Reduced Overboookings", bars);
    // Taken down before the choice is looked at, so the note goes away whether or not a report was
    // chosen.
    g.dialogs().removeNote();
    if (!chosen || *chosen >= bars.size()) {
        return;
    }

    // The position in kXSubRptBars encodes both choices: the first two entries are the eliminated
    // ones, and even positions go by rental date. Position 2 is thus reduced by rental date.
    // Reordering the captions would change what each one runs.
    const bool eliminated = *chosen < 2;
    const bool byRentalDate = *chosen % 2 == 0;
    g.gvRptPhrase1 = eliminated ? "Items That Were Overbooked" : "Reduced Overbookings";
    OpenTable& log = g.workAreas().required(d::XSubRent::kTable, "XSubRpt");
    printing::PlaceGuard logPlace(log);
    log.setOrder(byRentalDate ? "RentDate" : "XSubDate");
    log.goTop();
    LayoutRun run;
    run.layout = byRentalDate ? "WasOvrRD" : "WasOvrXD";
    run.fromProgramFolder = false;
    run.condition = [range, eliminated, byRentalDate](const OpenTable& row) {
        // The tested date follows the same choice as the index and the layout above.
        const Date day = row.date(byRentalDate ? d::Avail::date : d::XSubRent::xsubdate);
        if (day < range.start || day > range.end) {
            return false;
        }
        const double available = row.number(d::Avail::available);
        const double prior = row.number(d::Avail::prioravail);
        // Gone means a shortage fully lifted, as from -3 to 0. The reduced report takes these too,
        // plus shortages that only shrank: -5 to -2 passes, -2 to -5 does not.
        const bool gone = available >= 0 && prior < 0;
        return eliminated ? gone : gone || (available < 0 && prior < available);
    };
    std::optional<report::OpenTableSource> items;
    std::optional<printing::PlaceGuard> itemsPlace;
    if (OpenTable* invt = g.workAreas().find(d::Invt::kTable)) {
        itemsPlace.emplace(*invt);
        invt->setOrder("ItemNum");
        items.emplace(*invt);
        run.relations.push_back({"Invt", &*items, "partnumbr"});
    }
    runLayout(g, services, log, run);
}

void runUnitUse(shell::Globals& g, const ReportServices& services) {
    printing::CallerSelection caller(g);
    auto& areas = g.workAreas();
    g.dialogs().wait({"Doing Setup.", {}, false, true});
    const Range range = reportRange(g);
    OpenTable& items = areas.required(d::OrdItem::kTable, "UnitUse");
    OpenTable& order = areas.required(d::Order::kTable, "UnitUse");
    printing::PlaceGuard itemsPlace(items);
    printing::PlaceGuard orderPlace(order);
    order.setOrder("ordernumbr");
    // No index is needed to read the lines, because the derived table gets its own for sorting.
    items.setOrder("");
    g.dialogs().wait({"Collecting Data.", {}, false, true});

    // Each unit-id line with its order: the order read once per line by its number.
    const auto orderPasses = [&order, range](const OpenTable& line) {
        // The cheap tests come first, so lines without a unit id cost no seek. A successful seek
        // also leaves `order` on this line's order, which the checks below and the derived columns
        // read.
        if (engine::isBlank(line.text(d::OrdItem::unitid)) || line.isDeleted() ||
            !order.seek(Value(line.text(d::OrdItem::ordernumbr)), engine::SeekMode::Exact)) {
            return false;
        }
        const Date out = order.date(d::Order::toshipdt);
        return range.start <= out && out <= range.end &&
               !engine::startsWith(engine::upper(order.text(d::Order::status)), "CANCELLED") &&
               !order.logical(d::Order::orderhold1) && !order.logical(d::Order::orderhold2);
    };
    using Column = engine::Store::DerivedColumn;
    std::vector<Column> columns;
    // These columns ignore the line they are given and read `order` where orderPasses left it, so
    // they are right only while the test runs on a line before its columns are taken.
    const auto fromOrder = [&](std::string_view name) {
        columns.push_back({order.field(name), Column::Kind::Value,
                           [&order, name](const OpenTable&) { return order.value(name); }});
    };
    const auto fromLine = [&](std::string_view name) {
        columns.push_back({items.field(name), Column::Kind::Value,
                           [name](const OpenTable& line) { return line.value(name); }});
    };
    for (std::string_view name :
         {d::Order::ordernumbr, d::Order::status, d::Order::orderhold1, d::Order::orderhold2,
          d::Order::toshipdt, d::Order::instoredt, d::Order::dscnttotal}) {
        fromOrder(name);
    }
    for (std::string_view name :
         {d::OrdItem::orderqnty, d::OrdItem::timeqty, d::OrdItem::timeunit, d::OrdItem::tmuprice,
          d::OrdItem::partnumbr, d::OrdItem::unitid, d::OrdItem::partdesc, d::OrdItem::price1,
          d::OrdItem::priceext, d::OrdItem::discount, d::OrdItem::itemcost, d::OrdItem::outdt,
          d::OrdItem::indt, d::OrdItem::nodeplete}) {
        fromLine(name);
    }
    auto temp = tempStore(g);
    // An earlier run's UnitUse may still be open; it is closed before the table is derived again
    // under the same name.
    areas.closeTable(*temp, kUnitUse);
    areas.close(kUnitUse);
    {
        // The orders are read for a few fields each, however wholly others read them.
        const engine::NarrowReads fewFields{&order};
        temp->deriveTable(kUnitUse, items, columns, orderPasses,
                          {{"itemunitid", "upper(partnumbr + unitid)", ""}});
    }

    g.dialogs().wait({"Refining and Sorting Data.", {}, false, true});
    OpenTable& use = areas.use(temp, kUnitUse, engine::UseMode::Exclusive);
    // Brings the lines of one item and unit together, which the summary needs for its groups.
    use.setOrder("itemunitid");
    use.goTop();
    g.dialogs().removeNote();

    LayoutRun run;
    run.layout = "UnitUse";
    run.summary = true;
    run.keepMenuBar = true;
    runLayout(g, services, use, run);
}

} // namespace zentu::reports
