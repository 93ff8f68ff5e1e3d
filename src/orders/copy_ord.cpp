#include "orders/copy_ord.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/itm_chng.h"
#include "orders/order_rules.h"
#include "ui/window_registry.h"

#include <string>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Item = data::Invt;

using engine::Value;
using platform::Answer;
using platform::Buttons;

// The copy is a new order of today by the current user; everything else of the header is the
// source's.
void resetHeader(shell::Globals& g, engine::OpenTable& header, engine::Date noDate) {
    header.replace({{Hdr::ordernumbr, ""},
                    {Hdr::status, ""},
                    {Hdr::toshipdt, noDate},
                    {Hdr::instoredt, noDate},
                    {Hdr::invoicedt, Value()},
                    {Hdr::shippeddt, Value()},
                    {Hdr::orderdt, g.gvWsDate},
                    {Hdr::ordversion, 0},
                    {Hdr::newwaivrnd, true},
                    {Hdr::placer1, g.gvUser},
                    {Hdr::lastentry1, g.clock().now()}});
    for (int n = 2; n <= 5; ++n) {
        header.replace(Hdr::placer(n), "");
        header.replace(Hdr::lastentry(n), Value());
    }
    header.update();
}

// Every line loses its tie to the source and its subrental. A line with an item books on the
// no-date window on every side, so that neither a release nor a booking reaches the source's
// days; a line of stock that does not rent is committed now, as a line keyed into a new order
// would be, so that what the copy gives back when it is cleared or its line removed is its own.
void resetLines(shell::Globals& g, engine::OpenTable& items, engine::Date noDate) {
    const engine::DateTime noMoment(noDate, 0);
    auto& invt = lines::inventory(g);
    lines::TablePlace invtPlace(&invt);
    for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
        items.go(n);
        items.replace({{Line::ordernumbr, ""},
                       {Line::subcount, 0.0},
                       {Line::subemp, ""},
                       {Line::subvendnum, ""},
                       {Line::origoq, 0.0},
                       {Line::origsubc, 0.0},
                       {Line::origsubv, ""}});
        const std::string item = items.text(Line::partnumbr);
        if (!engine::isBlank(item)) {
            items.replace({{Line::outdt, noMoment},
                           {Line::indt, noMoment},
                           {Line::origoutdt, noMoment},
                           {Line::origindt, noMoment},
                           {Line::lastoutdt, noMoment},
                           {Line::lastindt, noMoment},
                           {Line::lastsubc, 0.0},
                           {Line::lastsubv, ""}});
            if (!lines::isRentCategory(items.text(Line::salescat)) && !lines::isNoStockKey(item) &&
                lines::findItem(invt, item) && !invt.logical(Item::nodeplete)) {
                lines::addCommitted(g, invt, items.number(Line::orderqnty));
                items.replace({{Line::lastpartno, items.value(Line::partnumbr)},
                               {Line::lastoq, items.value(Line::orderqnty)},
                               {Line::lastitmfnd, "Y"}});
            }
        }
        items.update();
    }
}

// Brings each line to the inventory's current price; returns whether any line took one.
bool reprice(shell::Globals& g, const LineBookingServices& booking) {
    auto& areas = g.workAreas();
    auto& items = lines::workingLines(g);
    auto& invt = lines::inventory(g);
    g.gvLk4NoNewPrices = false;
    bool priced = false;
    for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
        items.go(n);
        const std::string item = items.text(Line::partnumbr);
        if (engine::isBlank(item)) {
            continue;
        }
        auto keepOldPrice = [&] {
            items.replace(data::TmpItems::nonewprice, true);
            items.update();
            g.gvLk4NoNewPrices = true;
        };
        if (isXItem(item)) {
            keepOldPrice();
            continue;
        }
        if (!lines::findItem(invt, item)) {
            continue;
        }
        const double price = invt.number(Item::price);
        if (price == 0) {
            keepOldPrice();
            continue;
        }
        items.replace({{Line::price1, price}, {Line::price2, price}, {Line::priceext, 0.0}});
        items.update();
        areas.select(data::TmpItems::kTable);
        ItmChng(g, booking);
        priced = true;
    }
    return priced;
}

} // namespace

void CopyOrd(shell::Globals& g, const WorkingOrderServices& working,
             const LineBookingServices& booking) {
    auto& areas = g.workAreas();
    auto& order = areas.required(Hdr::kTable, "CopyOrd");
    const std::int64_t source = order.recno();
    const std::string number(engine::trim(order.text(Hdr::ordernumbr)));
    const bool express = data::flagOf(areas.find("ws"), data::WS::xprescopy);

    // The questions before the working order is replaced.
    if (!express && g.dialogs().ask("About to make a copy of order " + number + ".",
                                    {"Do you want to proceed?"}) != Answer::Yes) {
        return;
    }
    g.gvTestOrdNum = number;
    if (!SafeExit(g, working)) {
        return;
    }

    // The source into the working order. Putting the previous order back as saved moves
    // Order, and emptying the working order forgets the number.
    order.go(source);
    g.gvTestOrdNum = number;
    if (!working.loadOrder || !working.loadOrder(g)) {
        OrdInit(g, working);
        order.go(source);
        return;
    }
    order.go(source);

    // What ties the copy to the source.
    resetHeader(g, lines::workingHeader(g), noDate());
    auto& items = lines::workingLines(g);
    resetLines(g, items, noDate());
    items.goTop();

    // Prices.
    bool newPrices = false;
    if (express) {
        newPrices = data::flagOf(areas.find("co_ctrl"), data::CoCtrl::xcupdtqa);
        g.dialogs().wait({newPrices ? "Prices are being updated." : "Prices are NOT being updated.",
                          {},
                          false,
                          true});
    } else {
        newPrices =
            g.dialogs().ask("Prices may be out of date.",
                            {"Do you want to change prices to current prices from your local "
                             "inventory?"},
                            Buttons::YesNo, 2) == Answer::Yes;
    }
    if (newPrices) {
        if (reprice(g, booking)) {
            CalcChrg(g, working.windows);
        }
        items.goTop();
        if (working.windows) {
            working.windows->refresh("KytItmFm");
        }
    }

    if (!express) {
        g.dialogs().ok("Order items are not reserved yet.",
                       {"You will have to SET the OUT and IN DATES to reserve the line items in "
                        "this order."});
    }
    if (working.windows) {
        working.windows->refresh(g.gvNaltoAcct ? "NaltoFrm" : "KytOrdFm");
    }
}

} // namespace zentu::orders
