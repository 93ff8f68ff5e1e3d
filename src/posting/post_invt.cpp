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

namespace zentu::posting {

namespace {

namespace d = data;
namespace L = data::OrdItem;
namespace V = data::Invt;
using engine::OpenTable;
using engine::RecordValues;
using engine::Value;

constexpr double kCounterLimit = 9999999;
constexpr double kMonthLimit = 1000000;
constexpr double kLargeQuantity = 50000;

bool rentCategory(std::string_view category) {
    return engine::startsWith(engine::upper(engine::trim(category)), "RENT");
}

platform::MessageBox box(std::string title, std::vector<std::string> lines) {
    platform::MessageBox b;
    b.title = std::move(title);
    b.lines = std::move(lines);
    return b;
}

} // namespace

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
    const auto log = [&](const std::string& msg) {
        watch.append({{std::string(d::CommitWatch::timestamp), Value(g.clock().now())},
                      {std::string(d::CommitWatch::msg), Value(msg)}});
    };

    // The rented lines' releases share the booking tables, opened once.
    std::optional<availability::BookingTables> bookingTables;
    invt.setOrder("itemnum");
    lines.setOrder("ordln");
    for (bool found = lines.seek(Value(invoice)); found && !lines.eof(); lines.skip()) {
        if (engine::trim(lines.text(L::ordernumbr)) != invoice)
            break;
        const std::string part = lines.text(L::partnumbr);
        const std::string item(engine::trim(part));
        const double orderqnty = lines.number(L::orderqnty);
        const double shipqnty = lines.number(L::shipqnty);
        const bool rentedLine = rentCategory(lines.text(L::salescat));

        // ---- the stock of the line's item --------------------------------------------------
        if (!item.empty() && engine::upper(item) != "X" &&
            invt.seek(Value(item), engine::SeekMode::Exact)) {
            const bool rentalItem = rentCategory(invt.text(V::salescat));
            const bool nodeplete = invt.logical(V::nodeplete);
            const std::vector<std::string> notRental = {
                item + "is marked for RENT ",
                "but is a NON-RENT item or program is not in RENT mode."};
            // A line booked as a rental is released as one in RENT mode, whatever its item
            // has become since.
            if (rentedLine) {
                if (rentMode) {
                    availability::ReservationMove release;
                    release.item = part;
                    release.order = invoice;
                    release.oldOut = order.value(d::Order::toshipdt);
                    release.oldIn = order.value(d::Order::instoredt);
                    release.oldQty = orderqnty;
                    release.longTerm = order.logical(d::Order::longterm);
                    std::vector<platform::MessageBox> held;
                    release.heldMessages = &held;
                    release.keptTables = &bookingTables;
                    g.gvTransfer = order.logical(d::Order::transfer);
                    availability::SetAvail(g, release);
                    g.gvTransfer = false;
                    out.notices.insert(out.notices.end(), held.begin(), held.end());
                } else {
                    out.notices.push_back(
                        box("Reservation status of item has not been altered.", notRental));
                }
            }
            if (orderqnty > kLargeQuantity && !rentedLine)
                out.notices.push_back(box(
                    "Warning: Large ship quantity encountered.",
                    {"If order quantity is inappropriately high, ",
                     "please make a note and let tech support know about this message.",
                     "Order: " + invoice, "LINE: " + std::to_string(lines.integer(L::linenumbr)),
                     "Item: " + item, "Amount: " + Value(shipqnty).text()}));
            const std::string desc(engine::trimRight(invt.text(V::desc)));
            const bool counters = !rentedLine || rentMode;
            const bool deplete = !rentedLine && !nodeplete && !rentalItem;
            double committedBefore = 0;
            double committedAfter = 0;
            std::vector<std::string> resets;
            invt.replaceLocked([&](const OpenTable& t) {
                resets.clear();
                RecordValues values = {{std::string(V::contractno), Value(invoice)}};
                // A month counter past a million starts again from its remainder.
                const double monthQty = t.number(month);
                const double base =
                    monthQty > kMonthLimit ? std::fmod(monthQty, kMonthLimit) : monthQty;
                values.emplace_back(month, Value(base + shipqnty));
                if (counters) {
                    for (auto [field, text] :
                         {std::pair{V::ptd_qty, "resetting Inventory PTD Qty to zero for item "},
                          {V::ytd_qty, "resetting Inventory YTD Qty to zero for item "}}) {
                        double next = t.number(field) + shipqnty;
                        if (next > kCounterLimit) {
                            next = shipqnty;
                            resets.push_back(text + item);
                        }
                        values.emplace_back(std::string(field), Value(next));
                    }
                    values.emplace_back(std::string(V::last_sale), Value(date));
                }
                committedBefore = t.number(V::committed);
                committedAfter = committedBefore;
                if (deplete) {
                    const double onHand = t.number(V::on_hand) - orderqnty;
                    committedAfter = std::max(0.0, committedBefore - orderqnty);
                    values.emplace_back(std::string(V::on_hand), Value(onHand));
                    values.emplace_back(std::string(V::onhand_l1), Value(onHand));
                    values.emplace_back(std::string(V::onhand_l2),
                                        Value(std::max(0.0, t.number(V::onhand_l2) - orderqnty)));
                    values.emplace_back(std::string(V::committed), Value(committedAfter));
                }
                return values;
            });
            for (const std::string& reset : resets)
                out.notices.push_back(platform::WaitNote{reset, {}, false, true});
            if (rentedLine && !rentMode)
                out.notices.push_back(
                    box("Posting change to inventory has been skipped.", notRental));
            if (!rentedLine) {
                if (!nodeplete && rentalItem) {
                    out.notices.push_back(platform::WaitNote{
                        "Selling item:" + item +
                            " marked for RENT. Tracking entry being created to adjust inventory.",
                        std::chrono::seconds(3)});
                    out.notices.push_back(
                        StockReduction{item, desc, custnum, billco, invoice, orderqnty,
                                       lines.number(L::price1) != 0 ? "PAID" : ""});
                }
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
        line.ledgercode = lines.text(L::ledgercode);
        line.salescat = lines.text(L::salescat);
        line.source = lines.text(L::source);
        for (auto [field, into] : {std::pair{L::orderqnty, &line.orderqnty},
                                   {L::shipqnty, &line.shipqnty},
                                   {L::subcount, &line.subcount},
                                   {L::price1, &line.price1},
                                   {L::timeqty, &line.timeqty},
                                   {L::discount, &line.discount},
                                   {L::priceext, &line.priceext}})
            *into = Money::read(lines, field);
        out.codes.add(line, rules);
    }
    return out;
}

void showNotice(shell::Globals& g, ui::WindowRegistry* windows, const PostingNotice& notice) {
    if (const auto* shown = std::get_if<platform::MessageBox>(&notice)) {
        g.dialogs().message(*shown);
    } else if (const auto* note = std::get_if<platform::WaitNote>(&notice)) {
        g.dialogs().wait(*note);
    } else {
        const auto& r = std::get<StockReduction>(notice);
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
