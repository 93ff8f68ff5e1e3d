/*
 * Builds and previews the overbooking reports. OverBkRp settles a date range in MiscData and loops
 * over the choices; the daily ones filter day rows straight into a layout, while the item-maximum
 * ones first fill the work tables AvailMx and AvailDx and then preview AvailDx. The loss check
 * compares an item's on hand with its future bookings and lists the orders in LossOverages. The
 * range travels through MiscData rather than as an argument, so it has to be set before a choice
 * runs. Filters that seek do so on an area that the layout's relations do not share.
 */
#include "availability/overbooking_reports.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/dates.h"
#include "report/record_source.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

namespace zentu::availability {

namespace d = zentu::data;
using engine::Date;
using engine::OpenTable;
using engine::Value;
using platform::Answer;
using platform::Buttons;

namespace {

// Both ends count, so a range whose start equals its end holds that one day.
struct Range {
    Date start;
    Date end;
    bool holds(Date day) const { return day >= start && day <= end; }
};

// Uses MiscData's current row, or its first when the area stands at its end. Null means that the
// table is not open or has no rows.
OpenTable* miscData(shell::Globals& g) {
    OpenTable* misc = g.workAreas().find(d::MiscData::kTable);
    if (misc && misc->eof())
        misc->goTop();
    return misc && !misc->eof() ? misc : nullptr;
}

// The report procedures call this afresh, so the dates last written to MiscData apply. Without a
// MiscData row both dates keep their default.
Range reportRange(shell::Globals& g) {
    OpenTable* misc = miscData(g);
    return misc ? Range{misc->date(d::MiscData::stdt), misc->date(d::MiscData::endt)} : Range{};
}

// A work area of its own over `table` of the store that the program's area `alias` uses, else
// of the folder's store; null when the table is not there.
std::unique_ptr<OpenTable> reader(shell::Globals& g, std::string_view alias,
                                  const std::string& folder, std::string_view table,
                                  std::string_view tag) {
    std::unique_ptr<OpenTable> open;
    // An open program area decides both the store and the table name; `folder` and `table` count
    // only when that area is not open. The new area has its own position and tag, so seeking in it
    // does not move the program's record.
    if (OpenTable* area = g.workAreas().find(alias)) {
        open = std::make_unique<OpenTable>(area->storePtr(), area->tableName());
    } else if (!trimmed(folder).empty()) {
        auto store = engine::Store::open(g.paths().resolve(folder));
        if (store->hasTable(table))
            open = std::make_unique<OpenTable>(store, table);
    }
    // An empty `tag` leaves the new area without a chosen order.
    if (open && !tag.empty())
        open->setOrder(tag);
    return open;
}

std::unique_ptr<OpenTable> localDays(shell::Globals& g, std::string_view tag) {
    return reader(g, "avail", inventoryFolder(g), d::Avail::kTable, tag);
}
std::unique_ptr<OpenTable> companyDays(shell::Globals& g, std::string_view tag) {
    return reader(g, "cmavail", g.shareddir, d::CmAvail::kTable, tag);
}
std::unique_ptr<OpenTable> detailReader(shell::Globals& g, std::string_view table,
                                        std::string_view tag) {
    // The comparison ignores case, and a name other than CmAvlDtl reads the location's AvailDtl.
    const bool company = upper(table) == upper(d::CmAvlDtl::kTable);
    return company ? reader(g, "cmavldtl", g.shareddir, d::CmAvlDtl::kTable, tag)
                   : reader(g, "availdtl", inventoryFolder(g), d::AvailDtl::kTable, tag);
}
std::unique_ptr<OpenTable> items(shell::Globals& g, bool company) {
    return company ? reader(g, "cminvt", g.shareddir, d::CmInvt::kTable, "itemnum")
                   : reader(g, "invt", inventoryFolder(g), d::Invt::kTable, "itemnum");
}
std::unique_ptr<OpenTable> orders(shell::Globals& g) {
    return reader(g, "order", g.datadir, d::Order::kTable, "ordernumbr");
}

// The relations the layouts read, each over a reader kept alive for the run.
struct Related {
    std::vector<std::unique_ptr<OpenTable>> tables;
    std::vector<std::unique_ptr<report::OpenTableSource>> sources;
    std::vector<report::Relation> relations;

    // A table that could not be opened is passed over, and the layout then gets no relation under
    // that alias. The source refers to the table object, which stays at its address when its
    // pointer moves into `tables`.
    void add(std::unique_ptr<OpenTable> table, const std::string& alias, const std::string& key) {
        if (!table)
            return;
        sources.push_back(std::make_unique<report::OpenTableSource>(*table));
        // The relation keeps a bare pointer to the source. Sources are therefore held by pointer,
        // so growth of the vector does not move them, and this object must live until the preview
        // returns.
        relations.push_back({alias, sources.back().get(), key});
        tables.push_back(std::move(table));
    }
};

// Choices 1 and 3: every overbooked day of the range, by item and day.
void dailyList(shell::Globals& g, const AvailabilityServices& services, bool company) {
    const Range range = reportRange(g);
    // The partdt tag supplies the order by item and day; the filter below only picks rows.
    std::unique_ptr<OpenTable> days = company ? companyDays(g, "partdt") : localDays(g, "partdt");
    if (!days)
        return;
    Related related;
    related.add(items(g, company), company ? "CmInvt" : "Invt", "partnumbr");
    // The MultiOBk layout also serves choice 5, whose rows are the location's, so both give it a
    // CmAvail relation. Here the relation finds the company row of the same item and day as the
    // row being printed.
    if (company)
        related.add(companyDays(g, "dtpart"), "CmAvail", "date8(date) + partnumbr");
    previewLayout(g, services, *days,
                  {company ? "MultiOBk" : "Avail", related.relations,
                   [range](const OpenTable& row) {
                       // CmAvail is read with the field names of Avail. An available of -3 is
                       // listed, while 0 means fully booked but not overbooked and is left out.
                       return row.number(d::Avail::available) < 0 &&
                              range.holds(row.date(d::Avail::date));
                   },
                   false});
}

// Choice 5: this location's days where the company as a whole is overbooked.
void localDaysCompanyShort(shell::Globals& g, const AvailabilityServices& services) {
    const Range range = reportRange(g);
    std::unique_ptr<OpenTable> days = localDays(g, "partdt");
    // Shared because the filter below captures it and a std::function needs a copyable target; a
    // unique_ptr could not be captured by copy.
    std::shared_ptr<OpenTable> company = companyDays(g, "dtpart");
    if (!days || !company)
        return;
    Related related;
    related.add(items(g, true), "CmInvt", "partnumbr");
    // A second reader over the same table: the filter seeks in `company` for the rows it tests,
    // and sharing one area would let it move the record that the layout reads.
    related.add(companyDays(g, "dtpart"), "CmAvail", "date8(date) + partnumbr");
    previewLayout(g, services, *days,
                  {"MultiOBk", related.relations,
                   [range, company](const OpenTable& row) {
                       const Date day = row.date(d::Avail::date);
                       // The range is tested first, which saves the seek for days outside it. The
                       // location's own figure plays no part: a day with 4 available here and -2
                       // company-wide is listed. A day with no company row is not.
                       return range.holds(day) &&
                              company->seek(Value(day.ymd8() + row.text(d::Avail::partnumbr)),
                                            engine::SeekMode::Exact) &&
                              company->number(d::Avail::available) < 0;
                   },
                   false});
}

// The AvailDx rows whose item's deepest day is not covered by what is booked with vendors.
std::function<bool(const OpenTable&)> needsSubrenting(OpenTable& maxima) {
    // The returned test seeks by item, so `maxima` has to stay open and on mxitem for as long as
    // the test is used.
    maxima.setOrder("mxitem");
    return [&maxima](const OpenTable& row) {
        // Deepest available plus the units booked with vendors: -5 with 3 subbooked leaves -2, so
        // the item's rows are shown; with 5 subbooked the sum is 0 and they are not.
        return maxima.seek(Value(row.text(d::AvailDtl::partnumbr)), engine::SeekMode::Exact) &&
               maxima.number(d::Avail::available) + maxima.number(d::Avail::subbooked) < 0;
    };
}

// Stops on the first row that passes and leaves the table there, so a caller that goes on to read
// the table has to return to the top.
bool anyRow(OpenTable& table, const std::function<bool(const OpenTable&)>& test) {
    for (table.goTop(); !table.eof(); table.skip())
        if (test(table))
            return true;
    return false;
}

void itemMaxima(shell::Globals& g, const AvailabilityServices& services, bool company) {
    std::string detail(d::AvailDtl::kTable);
    // The answer changes only which bookings are listed. The deepest days still come from the
    // company-wide table, so with Yes an item can be short because of orders that the report
    // leaves out.
    if (company) {
        const Answer local =
            g.dialogs().ask("Your Option.", {"Exclude orders from other locations."},
                            Buttons::YesNo, 2);
        detail = local == Answer::Yes ? d::AvailDtl::kTable : d::CmAvlDtl::kTable;
    }
    // Both work tables are left open in the program's work areas, where the next two lines pick
    // them up; they are closed at the end of this procedure.
    fillItemMaxima(g, company, detail);
    OpenTable& maxima = g.workAreas().required(d::AvailMx::kTable);
    OpenTable& rows = g.workAreas().required(d::AvailDx::kTable);

    Related related;
    // The layout's relation gets a reader of its own over AvailMx, because needsSubrenting seeks
    // in `maxima` while rows are being chosen.
    auto maximaReader = std::make_unique<OpenTable>(maxima.storePtr(), d::AvailMx::kTable);
    maximaReader->setOrder("mxitem");
    related.add(std::move(maximaReader), "AvailMx", "partnumbr");
    related.add(items(g, company), company ? "CmInvt" : "Invt", "partnumbr");
    related.add(orders(g), "Order", "ordernumbr");

    // With a single site there are no further questions and no filter: the bookings in AvailDx are
    // previewed as they were filled.
    if (!company) {
        previewLayout(g, services, rows, {"AvailDx", related.relations, {}, false});
    } else {
        const auto uncovered = needsSubrenting(maxima);
        rows.setOrder("avldx2");
        const Answer limit = g.dialogs().ask(
            "Limit Report?", {"Would like to see just the items that need more confirmed subrenting."},
            Buttons::YesNo, 2);
        // Stays empty when there is nothing to report, and the preview below is then skipped. That
        // is why the choice of all items sets a test that passes every row instead of leaving this
        // unset.
        std::function<bool(const OpenTable&)> shown;
        if (limit == Answer::Yes) {
            // The rows are tried beforehand, so a limit that would leave nothing gives a note
            // rather than an empty report.
            if (!anyRow(rows, uncovered)) {
                g.dialogs().ok("Note", {"No items to report"});
            } else {
                g.gvRptMsg1 = "More SubRenting Needed";
                shown = uncovered;
            }
        } else if (rows.recordCount() == 0) {
            g.dialogs().ok("Note", {"No items to report"});
        } else if (g.dialogs().ask("Limit Report?",
                                   {"Exclude items that are covered by subrenting from a "
                                    "specified vendor."}) == Answer::Yes) {
            g.gvRptMsg1 = "Items not available in-company and not subrented";
            shown = uncovered;
        } else {
            g.gvRptMsg1 = "All items not available in-company";
            shown = [](const OpenTable&) { return true; };
        }
        if (shown) {
            // anyRow may have left the table in the middle, so the tag is set and the top sought
            // again before the preview.
            rows.setOrder("avldx2");
            rows.goTop();
            previewLayout(g, services, rows, {"AvailDM", related.relations, shown, false});
        }
    }
    // Sources go before the tables they refer to, and the reader over AvailMx goes before the work
    // tables are closed.
    related.sources.clear();
    related.tables.clear();
    g.workAreas().close(d::AvailDx::kTable);
    g.workAreas().close(d::AvailMx::kTable);
}

} // namespace

// OverBkRp picks the report by the first character of the chosen text, so the leading digit must
// keep matching its switch when the wording changes.
std::vector<std::string> overbookingChoices(bool multiSite) {
    std::vector<std::string> rows{"1) Daily List of Overages",
                                  "2) Item Maximum Overages Within Period"};
    if (multiSite) {
        rows.push_back("3) Company-wide Daily List of Overbookings");
        rows.push_back("4) Company-wide Item Maximum Overages Within Period");
        rows.push_back("5) Item Maximum Overages Within Period with Co-Wide Info Too");
    }
    return rows;
}

// Works in two steps, each with its own transaction: the first reduces the overbooked day rows to
// one per item and collects the item numbers, the second copies the bookings of those items.
// Bookings cover the whole range and not only the deepest day.
void fillItemMaxima(shell::Globals& g, bool companyWide, std::string_view detailTable) {
    const Range range = reportRange(g);
    std::unique_ptr<OpenTable> days = companyWide ? companyDays(g, "partdt") : localDays(g, "partdt");
    std::unique_ptr<OpenTable> detail = detailReader(g, detailTable, "partdtord");

    // Each item's deepest overbooked day of the range.
    OpenTable& maxima = makeWorkTable(g, d::AvailMx::definition(companyWide));
    std::set<std::string> overbooked;
    {
        engine::StoreTransaction step(maxima.store());
        if (days)
            for (days->goTop(); !days->eof(); days->skip())
                if (days->number(d::Avail::available) < 0 &&
                    range.holds(days->date(d::Avail::date)))
                    maxima.append(days->scatter());
        // The tag brings an item's rows together with the deepest first, so the loop keeps the
        // first row of each item. An item with days at -2, -7 and -4 keeps the -7 row, and the
        // other two are deleted.
        maxima.setOrder(companyWide ? "avlmx1" : "partmx");
        std::string last;
        for (maxima.goTop(); !maxima.eof(); maxima.skip()) {
            const std::string item = maxima.text(d::Avail::partnumbr);
            if (item == last)
                maxima.deleteRecord();
            last = item;
            overbooked.insert(item);
        }
        step.commit();
    }
    // Removes the rows just marked as deleted, after the transaction that marked them is
    // committed.
    maxima.pack();

    // The range's bookings of those items, one per item and order, with the description.
    const engine::TableDef detailDef = detail ? detail->store().definition(detail->tableName())
                                              : d::AvailDtl::definition();
    // Made even when there is no detail table, from the AvailDtl definition, because itemMaxima
    // requires the area to be open.
    OpenTable& rows = makeWorkTable(g, d::AvailDx::definition(detailDef, companyWide));
    std::unique_ptr<OpenTable> company = companyWide ? items(g, true) : nullptr;
    engine::StoreTransaction step(rows.store());
    for (const std::string& item : overbooked) {
        if (!detail)
            break;
        // A soft seek: the first booking of the item on or after the start.
        detail->seek(Value(item + range.start.ymd8()), engine::SeekMode::Prefix, true);
        // Ends at the next item or past the last day. For a range of the 10th to the 12th and
        // bookings on the 8th, 11th and 15th, the seek lands on the 11th, that row is copied, and
        // the 15th ends the loop.
        for (; !detail->eof() && detail->text(d::AvailDtl::partnumbr) == item &&
               detail->date(d::AvailDtl::date) <= range.end;
             detail->skip()) {
            engine::RecordValues values = detail->scatter();
            // An item missing from the company's item table still has its bookings listed, only
            // without a description.
            if (company && company->seek(Value(item), engine::SeekMode::Exact))
                values.emplace_back(std::string(d::AvailDx::desc), company->value(d::Invt::desc));
            rows.append(values);
        }
    }
    step.commit();
    rows.setOrder(companyWide ? "avldx2" : "avldx1");
    rows.goTop();
}

void OverBkRp(shell::Globals& g, const AvailabilityServices& services) {
    if (upper(g.gvStartMode).rfind("RENT", 0) != 0) {
        g.dialogs().ok("Abandoning operation.", {"Must be in RENT mode to run this report."});
        return;
    }
    if (OpenTable* misc = miscData(g)) {
        // Both dates start at the workstation date, and they stay there when no GetDates service
        // was supplied.
        misc->replace({{d::MiscData::stdt, Value(g.gvWsDate)}, {d::MiscData::endt, Value(g.gvWsDate)}});
        misc->update();
    }
    if (services.GetDates)
        services.GetDates();
    // Read only after GetDates, which has MiscData to put its dates in. A start later than the end
    // leaves without a message.
    const Range range = reportRange(g);
    if (range.start > range.end)
        return;

    const std::vector<std::string> choices = overbookingChoices(g.gvMultiSite);
    for (;;) {
        g.gvReturningFromLkup = true;
        // The note with the date range stays up while the choice is open and is taken down before
        // a report runs, so each round has to put it up again.
        g.dialogs().wait({"Date Range for report will be " + platform::formatDate(range.start) +
                              " - " + platform::formatDate(range.end),
                          {},
                          false,
                          true});
        const std::optional<std::size_t> chosen = g.dialogs().choose(kSelectReport, choices);
        g.dialogs().removeNote();
        if (!chosen || *chosen >= choices.size())
            return;
        // The first character decides, not the position in the list.
        switch (choices[*chosen].front()) {
        case '1': dailyList(g, services, false); break;
        case '2': itemMaxima(g, services, false); break;
        case '3': dailyList(g, services, true); break;
        case '4': itemMaxima(g, services, true); break;
        case '5': localDaysCompanyShort(g, services); break;
        default: return;
        }
    }
}

void overbyloss(shell::Globals& g, const AvailabilityServices& services, std::string_view item,
                double /*quantity*/) {
    // What the item now owns.
    const bool company = g.gvMultiSite;
    OpenTable* itemTable = g.workAreas().find(company ? d::CmInvt::kTable : d::Invt::kTable);
    // Looked up in the program's own item area. An item that is not found stops the check here,
    // before a work table is made.
    const ItemOnHand owned = lookUpItem(itemTable, item);
    if (!owned.found) {
        g.dialogs().ok("Data error.  Overbookings not checked!",
                       {rtrimmed(item) + " not found to set number owned."});
        return;
    }

    // The future days its bookings exceed that, with the saved orders booked on them.
    engine::SelectionGuard selection(g.workAreas());
    OpenTable& losses = makeWorkTable(g, d::LossOverages::definition());
    std::unique_ptr<OpenTable> days = company ? companyDays(g, "partdt") : localDays(g, "partdt");
    std::unique_ptr<OpenTable> detail =
        detailReader(g, company ? d::CmAvlDtl::kTable : d::AvailDtl::kTable, "partdtord");
    const Date today = g.clock().today();
    const engine::DateTime now = g.clock().now();
    char moment[24];
    // One moment is formed for the whole run, so the rows of one check carry the same timestamp.
    std::snprintf(moment, sizeof moment, "%s %02d:%02d:%02d", platform::formatDate(today).c_str(),
                  now.hour(), now.minute(), now.second());
    // Padded to 15 characters so that it lines up with the date in the seek key and equals the
    // stored item number in the comparisons below.
    const std::string key = padded(item, 15);
    bool overbooked = false;
    engine::StoreTransaction step(losses.store());
    if (days) {
        // A soft seek: the item's first day from today on.
        days->seek(Value(key + today.ymd8()), engine::SeekMode::Prefix, true);
        for (; !days->eof() && days->text(d::Avail::partnumbr) == key; days->skip()) {
            // Measured against what is owned now and not the stored available figure: with 8 on
            // hand, 10 ordered gives -2 and the day is listed, while 8 ordered gives 0 and it is
            // passed over.
            if (owned.onHand - days->number(d::Avail::ordered) >= 0)
                continue;
            overbooked = true;
            const Date day = days->date(d::Avail::date);
            // The values common to the day. The row is appended once by itself and then once per
            // booking with the order, quantity and store added.
            const engine::RecordValues row{
                {std::string(d::LossOverages::timestamp), Value(std::string(moment))},
                {std::string(d::LossOverages::partnumbr), Value(key)},
                {std::string(d::LossOverages::date), Value(day)},
                {std::string(d::LossOverages::owned), Value(owned.onHand)}};
            losses.append(row);
            // Without bookings for the day only the bare row is there, and it is deleted below;
            // `overbooked` is already set, so the preview still comes up.
            if (!detail || !detail->seek(Value(key + day.ymd8())))
                continue;
            for (; !detail->eof() && detail->text(d::AvailDtl::partnumbr) == key &&
                   detail->date(d::AvailDtl::date) == day;
                 detail->skip()) {
                engine::RecordValues booking = row;
                booking.emplace_back(std::string(d::LossOverages::ordrnumbr),
                                     detail->value(d::AvailDtl::ordernumbr));
                booking.emplace_back(std::string(d::LossOverages::orderqty),
                                     detail->value(d::AvailDtl::orderqty));
                // Cut to at most ten characters.
                booking.emplace_back(std::string(d::LossOverages::storecd),
                                     Value(detail->text(d::AvailDtl::storecd).substr(0, 10)));
                losses.append(booking);
            }
        }
    }
    // Only the saved orders' rows are listed: the day rows and unsaved bookings go.
    for (losses.goTop(); !losses.eof(); losses.skip())
        if (std::atol(trimmed(losses.text(d::LossOverages::ordrnumbr)).c_str()) == 0)
            losses.deleteRecord();
    step.commit();
    // Decided by the days found and not by the rows left after the deletion.
    if (!overbooked)
        return;
    losses.pack();
    losses.setOrder("partdt");
    losses.goTop();
    previewLayout(g, services, losses, {"LossOverages", {}, {}, false});
}

void registerOverbookingReports(shell::ProcedureRegistry& registry, shell::Globals& g,
                                AvailabilityServices services) {
    // The closure keeps its own copy of `services` but only a reference to `g`.
    registry.add("OverBkRp", [&g, services] { OverBkRp(g, services); });
}

} // namespace zentu::availability
