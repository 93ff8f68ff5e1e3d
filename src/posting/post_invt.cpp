/*
 * Walks the saved lines of one invoice, moving the stock of a line's item, if it is on file,
 * before adding the line's amounts to the per-code table. Inventory rows and log entries are
 * written during the walk, while messages and reduction requests are only queued, for the caller
 * to pass one by one to showNotice after the commit. The stock move depends on whether the line
 * was booked as a rental, whether the item is a rental item now, whether it is marked nodeplete,
 * and the start mode. The order's rental window is read at the first rented line and shared by
 * later ones.
 */
#include "posting/post_invt.h"

#include "availability/availability_tables.h"
#include "availability/set_avail.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/text.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

namespace zentu::posting {

namespace {

namespace d = data;
namespace L = data::OrdItem;
namespace V = data::Invt;
using engine::OpenTable;
using engine::RecordValues;
using engine::Value;

// The largest period or year quantity kept as it is: a sum of exactly 9999999 stays, one above it
// starts again from the current line's quantity.
constexpr double kCounterLimit = 9999999;
constexpr double kMonthLimit = 1000000;
// Compared with the order quantity of lines not booked as rentals. A larger one only adds a
// warning; the line still posts.
constexpr double kLargeQuantity = 50000;

// A category counts when it begins with RENT in either case: "Rental" does, "PRE-RENT" does not.
// PostInvt asks this of the line and of the item separately, as the two can differ.
bool rentCategory(std::string_view category) {
    return engine::startsWith(engine::upper(engine::trim(category)), "RENT");
}

// A field of a table read on every line of a posting, its place found once. A table that
// lacks the field fails at the read as a read by name does.
class FieldAt {
public:
    // Keeps only a view of the name, so the text behind it must outlive this object; PostInvt's
    // month string is declared ahead of the FieldAt that uses it.
    FieldAt(const OpenTable& table, std::string_view name)
        : m_name(name), m_index(table.fieldIndex(name)) {}
    const Value& of(const OpenTable& table) const {
        if (m_index)
            return table.valueAt(*m_index);
        // The value is parked in a member because a reference is returned; a local would be gone
        // by the time the caller reads it.
        m_missing = table.value(m_name); // throws FieldMissing
        return m_missing;
    }
    std::string text(const OpenTable& table) const { return of(table).text(); }
    double number(const OpenTable& table) const { return of(table).number(); }
    bool logical(const OpenTable& table) const { return of(table).logical(); }

private:
    std::string_view m_name;
    std::optional<std::size_t> m_index;
    mutable Value m_missing;
};

// A character field's text as held, without a copy.
std::string_view heldText(const Value& value) {
    // A value not stored as text gives an empty view, so such a category counts as not rented. The
    // view points into the value and must be used or copied before that value changes.
    if (const auto* text = std::get_if<std::string>(&value.storage()))
        return *text;
    return {};
}

platform::MessageBox box(std::string title, std::vector<std::string> lines) {
    platform::MessageBox b;
    b.title = std::move(title);
    b.lines = std::move(lines);
    return b;
}

} // namespace

// The invoice number must come in trimmed, as it is compared as given with the trimmed order
// number of each line. With no line under that number the result holds just the opening note and a
// code table to which nothing was added.
InventoryPosting PostInvt(shell::Globals& g, const std::string& invoice, engine::Date date,
                          const LedgerRules& rules) {
    auto& areas = g.workAreas();
    OpenTable& order = areas.required(d::Order::kTable, "PostInvt");
    OpenTable& lines = areas.required(d::OrdItem::kTable, "PostInvt");
    OpenTable& invt = areas.required(V::kTable, "PostInvt");
    OpenTable& watch = areas.required(d::CommitWatch::kTable, "PostInvt");
    const bool rentMode = engine::startsWith(g.gvStartMode, "RENT");
    const std::string month = V::month(date.month());
    const std::string custnum(engine::trim(order.text(d::Order::custnumbr)));
    const std::string billco(engine::trim(order.text(d::Order::billco)));
    InventoryPosting out;
    out.notices.push_back(platform::WaitNote{"Invoice number for ledger posting is: " + invoice,
                                             std::chrono::seconds(4)});
    // These entries go to a table inside the caller's step, so they are kept or dropped together
    // with the posting.
    const auto log = [&](const std::string& msg) {
        watch.append({{std::string(d::CommitWatch::timestamp), Value(g.clock().now())},
                      {std::string(d::CommitWatch::msg), Value(msg)}});
    };

    // The rented lines' releases share the booking tables, opened once, and the order's
    // window, read at the first of them (the order is not written while its lines post).
    std::optional<availability::BookingTables> bookingTables;
    struct RentalOfOrder {
        Value out, in;
        bool longTerm = false, transfer = false;
    };
    std::optional<RentalOfOrder> rental;
    invt.setOrder("itemnum");
    // The walk relies on this tag to bring the lines of one order together, since it stops at the
    // first line with another number.
    lines.setOrder("ordln");
    const FieldAt lineOrder(lines, L::ordernumbr), linePart(lines, L::partnumbr),
        lineOrderQty(lines, L::orderqnty), lineShipQty(lines, L::shipqnty),
        lineCategory(lines, L::salescat), linePrice(lines, L::price1),
        lineLedger(lines, L::ledgercode), lineSource(lines, L::source);
    const FieldAt itemCategory(invt, V::salescat), itemNoDeplete(invt, V::nodeplete),
        itemDesc(invt, V::desc), itemMonth(invt, month), itemPtd(invt, V::ptd_qty),
        itemYtd(invt, V::ytd_qty), itemCommitted(invt, V::committed), itemOnHand(invt, V::on_hand),
        itemOnHandL2(invt, V::onhand_l2);
    // Pairs each amount field with the LedgerLine member it fills. The loop at the end of each
    // pass reads them all, so a further amount needs just a row here.
    const std::pair<FieldAt, Money LedgerLine::*> amounts[] = {
        {{lines, L::orderqnty}, &LedgerLine::orderqnty}, {{lines, L::shipqnty}, &LedgerLine::shipqnty},
        {{lines, L::subcount}, &LedgerLine::subcount},   {{lines, L::price1}, &LedgerLine::price1},
        {{lines, L::timeqty}, &LedgerLine::timeqty},     {{lines, L::discount}, &LedgerLine::discount},
        {{lines, L::priceext}, &LedgerLine::priceext}};
    for (bool found = lines.seek(Value(invoice)); found && !lines.eof(); lines.skip()) {
        if (engine::trim(heldText(lineOrder.of(lines))) != invoice)
            break;
        const std::string part = linePart.text(lines);
        const std::string item(engine::trim(part));
        const double orderqnty = lineOrderQty.number(lines);
        const double shipqnty = lineShipQty.number(lines);
        const bool rentedLine = rentCategory(heldText(lineCategory.of(lines)));

        // ---- the stock of the line's item --------------------------------------------------
        if (!item.empty() && engine::upper(item) != "X" &&
            invt.seek(Value(item), engine::SeekMode::Exact)) {
            // Reached only for an item found by its exact number. A line with a blank item, the
            // item X in either case, or an item not on file skips this whole block, but its
            // amounts are still summed below.
            const bool rentalItem = rentCategory(heldText(itemCategory.of(invt)));
            const bool nodeplete = itemNoDeplete.logical(invt);
            const auto notRental = [&] {
                return std::vector<std::string>{
                    item + "is marked for RENT ",
                    "but is a NON-RENT item or program is not in RENT mode."};
            };
            // A line booked as a rental is released as one in RENT mode, whatever its item
            // has become since.
            if (rentedLine) {
                if (rentMode) {
                    // Only the old side of the move is filled in here: the order's saved window
                    // and the line's order quantity, with no new ones. The item goes in as stored,
                    // not trimmed.
                    availability::ReservationMove release;
                    release.item = part;
                    release.order = invoice;
                    if (!rental)
                        rental = RentalOfOrder{order.value(d::Order::toshipdt),
                                               order.value(d::Order::instoredt),
                                               order.logical(d::Order::longterm),
                                               order.logical(d::Order::transfer)};
                    release.oldOut = rental->out;
                    release.oldIn = rental->in;
                    release.oldQty = orderqnty;
                    release.longTerm = rental->longTerm;
                    // Messages from the release are collected here and then joined to the
                    // posting's own queue, since nothing may wait on the user while the step is
                    // open.
                    std::vector<platform::MessageBox> held;
                    release.heldMessages = &held;
                    release.keptTables = &bookingTables;
                    g.gvTransfer = rental->transfer;
                    availability::SetAvail(g, release);
                    g.gvTransfer = false;
                    out.notices.insert(out.notices.end(), held.begin(), held.end());
                } else {
                    out.notices.push_back(
                        box("Reservation status of item has not been altered.", notRental()));
                }
            }
            if (orderqnty > kLargeQuantity && !rentedLine)
                out.notices.push_back(box(
                    "Warning: Large ship quantity encountered.",
                    {"If order quantity is inappropriately high, ",
                     "please make a note and let tech support know about this message.",
                     "Order: " + invoice, "LINE: " + std::to_string(lines.integer(L::linenumbr)),
                     "Item: " + item, "Amount: " + Value(shipqnty).text()}));
            // Copied before the item's row is rewritten, because a reduction request further down
            // may need it.
            const std::string desc(engine::trimRight(heldText(itemDesc.of(invt))));
            // A rented line outside RENT mode leaves the period and year counters and the last
            // sale date alone; the month counter and contractno are still written.
            const bool counters = !rentedLine || rentMode;
            // Stock goes down only when a line not booked as a rental sells a non-rental item that
            // is not marked nodeplete. Of the other sales, a rental item leads to a reduction
            // request below, and a nodeplete item, rental or not, to a log entry.
            const bool deplete = !rentedLine && !nodeplete && !rentalItem;
            double committedBefore = 0;
            double committedAfter = 0;
            std::vector<std::string> resets;
            // The callback computes from the row it is given, not from figures read earlier, and
            // returns only the fields to change. The committed quantity before and after leaves
            // through the captures, for the check further down.
            invt.replaceLocked([&](const OpenTable& t) {
                // Cleared at the start, so that running the callback again would not list a reset
                // twice.
                resets.clear();
                RecordValues values = {{std::string(V::contractno), Value(invoice)}};
                // A month counter past a million starts again from its remainder.
                const double monthQty = itemMonth.number(t);
                // The test is on the stored figure, before this line is added: 1000250 with 10
                // shipped becomes 250 + 10 = 260, while exactly 1000000 goes on to 1000010 and is
                // folded the next time.
                const double base =
                    monthQty > kMonthLimit ? std::fmod(monthQty, kMonthLimit) : monthQty;
                values.emplace_back(month, Value(base + shipqnty));
                if (counters) {
                    for (auto [field, at, text] :
                         {std::tuple{V::ptd_qty, &itemPtd,
                                     "resetting Inventory PTD Qty to zero for item "},
                          {V::ytd_qty, &itemYtd,
                           "resetting Inventory YTD Qty to zero for item "}}) {
                        double next = at->number(t) + shipqnty;
                        // With 9999998 stored and 5 shipped, the sum 10000003 passes the limit, so
                        // 5 is stored and the reset is queued as a note.
                        if (next > kCounterLimit) {
                            next = shipqnty;
                            resets.push_back(text + item);
                        }
                        values.emplace_back(std::string(field), Value(next));
                    }
                    values.emplace_back(std::string(V::last_sale), Value(date));
                }
                committedBefore = itemCommitted.number(t);
                committedAfter = committedBefore;
                if (deplete) {
                    // on_hand and onhand_l1 may go below zero, while committed and onhand_l2 stop
                    // at 0: with 3 on hand, 3 committed and 5 ordered, on hand becomes -2 and
                    // committed 0. Stock moves by the order quantity, the counters above by the
                    // shipped quantity.
                    const double onHand = itemOnHand.number(t) - orderqnty;
                    committedAfter = std::max(0.0, committedBefore - orderqnty);
                    values.emplace_back(std::string(V::on_hand), Value(onHand));
                    values.emplace_back(std::string(V::onhand_l1), Value(onHand));
                    values.emplace_back(std::string(V::onhand_l2),
                                        Value(std::max(0.0, itemOnHandL2.number(t) - orderqnty)));
                    values.emplace_back(std::string(V::committed), Value(committedAfter));
                }
                return values;
            });
            for (const std::string& reset : resets)
                out.notices.push_back(platform::WaitNote{reset, {}, false, true});
            if (rentedLine && !rentMode)
                out.notices.push_back(
                    box("Posting change to inventory has been skipped.", notRental()));
            if (!rentedLine) {
                if (!nodeplete && rentalItem) {
                    out.notices.push_back(platform::WaitNote{
                        "Selling item:" + item +
                            " marked for RENT. Tracking entry being created to adjust inventory.",
                        std::chrono::seconds(3)});
                    // Queued right after the note that announces it, so the dialog follows that
                    // note. on_hand is not changed here.
                    out.notices.push_back(
                        StockReduction{item, desc, custnum, billco, invoice, orderqnty,
                                       linePrice.number(lines) != 0 ? "PAID" : ""});
                }
                // Compares what the sale should leave committed with what was stored. A depleted
                // item always agrees, so the entries come from items left undepleted: 10 committed
                // with 4 ordered expects 6, still holds 10 and logs the second text; 3 committed
                // with 5 ordered logs the first.
                const double expected = committedBefore - orderqnty;
                if (expected <= 0 && committedAfter != 0)
                    log("order " + invoice + " item number " + part +
                        " committed should have gone to 0, but didn't.");
                else if (expected > 0 && committedAfter != expected)
                    log("order " + invoice + " item number " + part +
                        " committed did not get reduced properly.");
                if (nodeplete)
                    log("order " + invoice + " item number " + part + ": item marked nodeplete");
            }
        }

        // ---- the line's amounts, by its ledger code -----------------------------------------
        LedgerLine line;
        line.ledgercode = lineLedger.text(lines);
        line.salescat = lineCategory.text(lines);
        line.source = lineSource.text(lines);
        // Stored numbers become Money before they are summed, the quantities included.
        for (const auto& [field, into] : amounts)
            line.*into = Money::fromStored(field.number(lines));
        out.codes.add(line, rules);
    }
    return out;
}

// The last branch takes whatever is neither of the first two. With a fourth kind of notice
// std::get would throw there, so a new kind needs its own branch.
void showNotice(shell::Globals& g, ui::WindowRegistry* windows, const PostingNotice& notice) {
    if (const auto* shown = std::get_if<platform::MessageBox>(&notice)) {
        g.dialogs().message(*shown);
    } else if (const auto* note = std::get_if<platform::WaitNote>(&notice)) {
        g.dialogs().wait(*note);
    } else {
        const auto& r = std::get<StockReduction>(notice);
        // The dialog is opened by name alone, so every value has to be in the globals before the
        // call.
        g.gvItItemNum = r.itemNum;
        g.gvItItemDesc = r.itemDesc;
        g.gvItAcctType = "C";
        g.gvItAcctNum = r.acctNum;
        g.gvItAcctNam = r.acctNam;
        g.gvItOrdNum = r.ordNum;
        g.gvItQty = r.qty;
        g.gvItReason = r.reason;
        if (windows != nullptr)
            windows->open(kInvtLoss);
    }
}

} // namespace zentu::posting
