/*
 * Keeps subrental figures in the availability rows in step with order lines and tells the user
 * when a change affects them. SetOrigOvBk measures how far the current line's item is overbooked,
 * adjavlsr adds or takes back subrented units, and SubFreed points out subrents that may no longer
 * be needed. They work on shared work areas: the current line comes from TmpItems, and
 * company-wide or local day rows are read in an order that fits the search. Each puts the caller's
 * selected area back when it ends.
 */
#include "availability/overbooking.h"

#include "availability/availability_tables.h"
#include "availability/clean_up.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/dates.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zentu::availability {

using engine::Date;
using engine::OpenTable;
using engine::Value;

namespace {

namespace AV = data::Avail;
namespace AD = data::AvailDtl;
namespace OI = data::OrdItem;

// Rounds to the nearest unit, halves away from zero, for use in messages: 2.5 shows as 3.
std::string whole(double value) {
    return std::to_string(std::llround(value));
}

// Puts the selected work area and its order back when a procedure ends.
class SelectionAndOrder {
public:
    explicit SelectionAndOrder(shell::Globals& g)
        : m_g(g), m_area(g.workAreas().selectedArea()),
          m_order(g.workAreas().selected() ? g.workAreas().selected()->order() : std::string()) {}
    // The area must be selected again first, because the order belongs to the table found there.
    // Orders changed in other work areas are not put back by this class.
    ~SelectionAndOrder() {
        m_g.workAreas().select(m_area);
        if (OpenTable* t = m_g.workAreas().selected(); t && t->order() != m_order)
            t->setOrder(m_order);
    }
    SelectionAndOrder(const SelectionAndOrder&) = delete;
    SelectionAndOrder& operator=(const SelectionAndOrder&) = delete;

private:
    shell::Globals& m_g;
    int m_area;
    std::string m_order;
};

// The day rows of one level (the company's or the location's).
OpenTable& dayTable(shell::Globals& g, bool company) {
    // Both levels use dtpart, whose key is the date followed by the item, as SetOrigOvBk builds
    // it.
    return company ? useArea(g, "cmavail", g.shareddir, data::CmAvail::kTable, "dtpart")
                   : useArea(g, "avail", inventoryFolder(g), data::Avail::kTable, "dtpart");
}

// One subrental change of a row: d above 0 adds, below 0 takes away but never past 0.
struct SubrentChange {
    double delta = 0;
    bool withVendor = false;
    double shortfall = 0; // the largest part of a reduction that a row could not absorb

    // Changes one detail or day row. With 5 subrented, a delta of -3 leaves 2; with 2 subrented, a
    // delta of -5 leaves 0 and a shortfall of 3. A reduction on a row with no subrental changes
    // nothing and adds no shortfall.
    void apply(OpenTable& row) {
        const double subrent = row.number(AV::subrent);
        const double subbooked = row.number(AV::subbooked);
        if (delta > 0) {
            row.replace(AV::subrent, subrent + delta);
            if (withVendor)
                row.replace(AV::subbooked, subbooked + delta);
        } else if (delta < 0 && subrent > 0) {
            if (subrent + delta > 0) {
                row.replace(AV::subrent, subrent + delta);
                // subbooked can be lower than subrent, so it is held at 0 on its own even while
                // subrent stays positive.
                if (withVendor)
                    row.replace(AV::subbooked, std::max(0.0, subbooked + delta));
            } else {
                row.replace(AV::subrent, 0.0);
                if (withVendor)
                    row.replace(AV::subbooked, 0.0);
                // The largest shortfall is kept rather than the sum, because the rows describe the
                // same units on different days: shortfalls of 3 and 1 on two days mean 3 units,
                // not 4.
                shortfall = std::max(shortfall, -(subrent + delta));
            }
        }
        row.update();
    }
};

} // namespace

void SetOrigOvBk(shell::Globals& g) {
    // Cleared before any test, so every early return leaves 0 and not the figure of a line handled
    // before.
    g.gvCoWideOrigOvBk = 0;
    SelectionAndOrder selection(g);
    OpenTable* line = g.workAreas().find(data::TmpItems::kTable);
    OpenTable* header = g.workAreas().find(data::TmpOrder::kTable);
    if (!line || !header || line->eof() || header->eof())
        return;

    // The item, and whether the line books at all.
    const std::string item = line->text(OI::partnumbr);
    // The inventory folder is looked up only when no work area has the items open already.
    if (!g.workAreas().find("invt") &&
        !engine::Store::open(g.paths().resolve(inventoryFolder(g)))->hasTable(data::Invt::kTable))
        return;
    OpenTable& items = useArea(g, "invt", inventoryFolder(g), data::Invt::kTable, "itemnum");
    const bool found = items.seek(Value(padded(item, 15)), engine::SeekMode::Exact);
    const Date earliest = Date::fromYmd(1980, 1, 1);
    const Date out = header->date(data::Order::toshipdt);
    const Date in = header->date(data::Order::instoredt);
    // A line is measured only when both dates lie after 1 January 1980, the item is on file, line
    // and start mode are both RENT, the line depletes stock and the order is not a transfer.
    // Otherwise the result stays 0.
    if (!(out > earliest && in > earliest) || !found ||
        upper(trimmed(line->text(OI::salescat))) != "RENT" ||
        upper(trimmed(g.gvStartMode)) != "RENT" || line->logical(OI::nodeplete) ||
        header->logical(data::Order::transfer))
        return;

    // The window, clean-up days included.
    int cleanUp = 0;
    // Clean-up lengthens the window only for lines marked nosns whose hours come to at least one
    // day. The hours are read again after SetCleanUp, so a value it changes in the line is the one
    // used.
    if (line->logical(OI::nosns) && cleanUpDays(line->number(OI::cleanuphrs)) >= 1) {
        SetCleanUp(g);
        cleanUp = cleanUpDays(line->number(OI::cleanuphrs));
    }

    // The deepest day.
    OpenTable& days = dayTable(g, g.gvMultiSite);
    const std::string key = padded(item, 15);
    // Starting at 0 means that only negative availability counts. Days at 3, -2 and -5 give an
    // overbooking of 5, and days that are all positive give 0. A day without a row is passed over.
    double lowest = 0;
    forEachDay(out, in.addDays(cleanUp), [&](Date d) {
        if (days.seek(Value(d.ymd8() + key), engine::SeekMode::Exact))
            lowest = std::min(lowest, days.number(AV::available));
    });
    g.gvCoWideOrigOvBk = -lowest;
}

void adjavlsr(shell::Globals& g, const std::string& item, const std::string& order, Date out,
              Date in, double delta, const std::string& vendor) {
    SelectionAndOrder selection(g);
    // One object serves every row of both levels, so its shortfall ends up as the largest met
    // anywhere.
    SubrentChange change{delta, !trimmed(vendor).empty()};
    const std::string itemKey = padded(item, 15);
    const std::string orderKey = padded(order, 7);
    // A blank order number stands for an order not yet saved, and several workstations can have
    // such rows under the same key.
    const bool blankOrder = trimmed(order).empty();
    const std::string wsid = padded(g.gvWsId, 10);

    struct Tables {
        OpenTable* detail;
        OpenTable* days;
        bool company;
    };
    std::vector<Tables> levels;
    // In multi-site operation the company-wide rows are changed as well as the local ones. Detail
    // rows are ordered by item and order, day rows by item and date, as the seeks below require.
    if (g.gvMultiSite)
        levels.push_back({&useArea(g, "cmavldtl", g.shareddir, data::CmAvlDtl::kTable, "partord"),
                          &useArea(g, "cmavail", g.shareddir, data::CmAvail::kTable, "partdt"),
                          true});
    levels.push_back(
        {&useArea(g, "availdtl", inventoryFolder(g), data::AvailDtl::kTable, "partord"),
         &useArea(g, "avail", inventoryFolder(g), data::Avail::kTable, "partdt"), false});

    bool metSubrent = false;
    {
        std::vector<engine::Store*> stores;
        for (const Tables& level : levels)
            for (OpenTable* t : {level.detail, level.days})
                stores.push_back(&t->store());
        // One transaction spans the stores of every level, and the commit comes after the last
        // row, so company-wide and local figures are meant to change together.
        engine::StepTransaction writes(stores);

        for (const Tables& level : levels) {
            // The order's detail rows of the item; for an unsaved order only this
            // workstation's, and company-wide only this store's.
            OpenTable& detail = *level.detail;
            // Padded to the field's width and upper-cased, so that it can be compared directly
            // with the stored code.
            const std::string storeCd = upper(
                padded(g.gvStoreCd, static_cast<std::size_t>(detail.field(AD::storecd).width)));
            const std::string key = itemKey + orderKey;
            if (detail.seek(Value(key), engine::SeekMode::Exact)) {
                for (; !detail.eof() && trimmed(detail.currentKey().text()) == trimmed(key);
                     detail.skip()) {
                    // For a blank order number the key alone does not tell one unsaved order from
                    // another, so rows of other workstations are skipped, and in the company-wide
                    // table also rows of other stores.
                    if (blankOrder &&
                        (detail.text(AD::wsid) != wsid ||
                         (level.company && upper(detail.text(AD::storecd)) != storeCd)))
                        continue;
                    // Rows of days the line no longer books stay behind at zero; they take
                    // no subrental.
                    const Date day = detail.date(AD::date);
                    if (day < out || day > in)
                        continue;
                    // Must be read before apply, which may bring the row's subrental down to 0 and
                    // so hide that there was any to reduce.
                    metSubrent = metSubrent || detail.number(AD::subrent) > 0;
                    change.apply(detail);
                }
            }
            // The item's day rows over the window, from the out date's row on.
            OpenTable& days = *level.days;
            if (days.seek(Value(itemKey + out.ymd8()), engine::SeekMode::Exact)) {
                // In item and date order the walk can stop at the first row of another item or
                // past the in date. These rows cover the item across orders, so no order filter
                // applies.
                for (; !days.eof() && days.text(AV::partnumbr) == itemKey &&
                       days.date(AV::date) <= in;
                     days.skip())
                    change.apply(days);
            }
        }
        writes.commit();
    }

    // Shown after the commit, and only when a row of this order had subrental to give back. For a
    // reduction of 5 with a shortfall of 3 the message names the 3 units that other orders should
    // give up; without a shortfall it names the full 5.
    if (delta < 0 && metSubrent) {
        OpenTable* items = g.workAreas().find("invt");
        const ItemOnHand info = lookUpItem(items, item);
        g.dialogs().ok(rtrimmed(info.desc) + "(" + trimmed(item) +
                           ") subrental has been reduced in this order.",
                       {change.shortfall > 0
                            ? "Some of the subrent reduction (" + whole(change.shortfall) +
                                  ") should reduce the amount subrented in other orders."
                            : "by " + whole(-delta) + " unit(s)."});
    }
}

void SubFreed(shell::Globals& g) {
    SelectionAndOrder selection(g);
    OpenTable* line = g.workAreas().find(data::TmpItems::kTable);
    if (!line || line->eof())
        return;
    const std::string savedItem = line->text(OI::origpartno);
    const std::string item = line->text(OI::partnumbr);
    const Date savedOut = line->dateTime(OI::origoutdt).date();
    const Date savedIn = line->dateTime(OI::origindt).date();
    const Date newOut = line->dateTime(OI::outdt).date();
    const Date newIn = line->dateTime(OI::indt).date();
    // Without saved dates the line booked nothing before, so it has nothing to free.
    if (savedOut.isEmpty() || savedIn.isEmpty())
        return;

    // The days the saved side booked and the line books no more.
    struct Range {
        Date first;
        Date last;
    };
    std::vector<Range> freed;
    const bool sameItem = upper(trimmed(savedItem)) == upper(trimmed(item));
    // Another item or a smaller quantity frees units on every saved day, so the whole saved range
    // is checked, whatever the new dates are.
    if (!sameItem || line->number(OI::orderqnty) < line->number(OI::origoq)) {
        freed.push_back({savedOut, savedIn});
    } else {
        // With the same item and no smaller quantity only the days cut off at either end count. A
        // line saved for the 1st to the 10th and moved to the 3rd to the 8th frees the 1st to 2nd
        // and the 9th to 10th. The limits keep each range within the saved days: saved 1st to 5th
        // and moved to 8th to 12th frees the 1st to 5th, not up to the 7th.
        if (savedOut < newOut)
            freed.push_back({savedOut, std::min(newOut.addDays(-1), savedIn)});
        if (savedIn > newIn)
            freed.push_back({std::max(newIn.addDays(1), savedOut), savedIn});
    }
    if (freed.empty())
        return;
    const auto shared = engine::Store::open(g.paths().resolve(g.shareddir));
    if (!g.workAreas().find("cmavail") && !shared->hasTable(data::CmAvail::kTable))
        return;

    OpenTable& days = useArea(g, "cmavail", g.shareddir, data::CmAvail::kTable, {});
    // cmavail may already be open for other code in an order of its own, and the selection guard
    // covers just the selected table, so its order is kept here and set back at the end.
    const std::string formerOrder = days.order();
    days.setOrder("partdt");
    const std::string itemKey = padded(savedItem, 15);
    for (const Range& range : freed) {
        days.seek(Value(itemKey + range.first.ymd8()), engine::SeekMode::Prefix, true);
        // The conditions also check the row the seek lands on, so landing on another item or past
        // the range ends it without a message.
        for (; !days.eof() && days.text(AV::partnumbr) == itemKey &&
               days.date(AV::date) <= range.last;
             days.skip()) {
            if (days.number(AV::subrent) > 0) {
                g.dialogs().ok("Note possible status change.",
                               {"Placing this order may have reduced the need for subrenting.",
                                "Orders for " + trimmed(savedItem) + " on " +
                                    platform::formatDate(days.date(AV::date)) +
                                    " should to be checked."});
                // One message per freed range is enough, naming its first day with subrental; a
                // line shortened at both ends can therefore bring two.
                break;
            }
        }
    }
    days.setOrder(formerOrder);
}

} // namespace zentu::availability
