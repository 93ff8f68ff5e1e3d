/*
 * Turns a typed item number or quantity into a priced, dated and booked order line. ItmChng
 * compares the line with the item and quantity kept from its last run, releases the old booking,
 * finds the item, prices and writes the line, and only then books the new state. That order
 * matters: the overbooking is measured before the release, and the booking reads its out date and
 * quantity from the line just written. The steps share the gvCoWide counters in the globals, which
 * also carry results back to the caller. Some of the price helpers stop to warn or ask the user.
 */
#include "orders/itm_chng.h"

#include "availability/overbooking.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_restore.h"
#include "orders/ord_book.h"
#include "orders/order_rules.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <optional>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;
namespace Item = data::Invt;
namespace Co = data::CoCtrl;

using engine::isBlank;
using engine::OpenTable;
using engine::upper;

// The price that tells the user a price must be typed in.
constexpr double kNoPrice = 999999.99;

std::string trimmedUpper(std::string_view text) {
    return upper(engine::trim(text));
}

OpenTable* openCompany(shell::Globals& g) {
    auto* co = g.workAreas().find(Co::kAlias);
    return co && !co->eof() ? co : nullptr;
}

// The sales person's or customer's own price of the item, when the company uses alternate
// prices and one of their price files is open.
std::optional<double> alternatePrice(shell::Globals& g, const std::string& item) {
    auto* co = openCompany(g);
    if (!co || !co->logical(Co::altpricing) || isBlank(g.gvAltPriceFn)) {
        return std::nullopt;
    }
    auto* prices = g.workAreas().find(g.gvAltPriceFn);
    if (!prices) {
        return std::nullopt;
    }
    lines::TablePlace place(prices);
    if (prices->seek(engine::Value(item), engine::SeekMode::Exact)) {
        return prices->number(data::PriceFile::price);
    }
    g.dialogs().note(std::string(engine::trimRight(item)) + " alternate price not found.",
                     std::chrono::milliseconds(1));
    return std::nullopt;
}

// Writes the price to price1 and price2 alike, so the order's price factor is not applied to it
// here: with factor 0.9 and an alternate price of 40, both hold 40. False means the line's prices
// were left as they stood.
bool applyAlternatePrice(shell::Globals& g, OpenTable& line) {
    if (auto price = alternatePrice(g, line.text(Line::partnumbr))) {
        line.replace({{Line::price1, *price}, {Line::price2, *price}});
        return true;
    }
    return false;
}

// Blanks the item data of a line whose item is not in the inventory.
void blankItemData(OpenTable& line) {
    // The item number, ordered quantity and time fields stay. Clearing lastpartno and lastoq makes
    // the next run see a change once an item is typed, and clearing lastitmfnd keeps that run from
    // releasing a booking a second time, except on a transfer, where ItmChng sets it back to Y.
    line.replace({{Line::shipqnty, 0.0},   {Line::price1, 0.0},     {Line::price2, 0.0},
                  {Line::priceext, 0.0},   {Line::itemcost, 0.0},   {Line::weight, 0.0},
                  {Line::lastoq, 0.0},     {Line::discount, 0.0},   {Line::setuphrs, 0.0},
                  {Line::cleanuphrs, 0.0}, {Line::lastsubc, 0.0},   {Line::abbrcat, ""},
                  {Line::lastitmfnd, ""},  {Line::lastpartno, ""},  {Line::salescat, ""},
                  {Line::pricecat, ""},    {Line::partdesc, ""},    {Line::ledgercode, ""},
                  {Line::misccat, ""},     {Line::shortcat, ""},    {Line::catcode, ""},
                  {Line::taxstatus, ""},   {Line::applique, ""},    {Line::source, ""},
                  {Line::lastsubv, ""},    {Line::desclock, false}, {Line::xitmtxt, ""}});
    line.update();
}

// The item's data on a line that now holds it.
void takeItemData(OpenTable& line, const OpenTable& invt) {
    // Starts the line over for the new item: the subrental count and vendor and the component,
    // zero-price and invoice marks of the old item must not pass to it. The time quantity and unit
    // are left alone, because itemPrice tries them first. ItmChng writes the prices again once
    // factor and discount are known.
    line.replace({{Line::price1, invt.value(Item::price)},
                  {Line::price2, invt.value(Item::price)},
                  {Line::priceext, 0.0},
                  {Line::itemcost, invt.value(Item::cost)},
                  {Line::abbrcat, invt.value(Item::abbrcat)},
                  {Line::weight, invt.value(Item::weight)},
                  {Line::salescat, invt.value(Item::salescat)},
                  {Line::pricecat, invt.value(Item::pricecat)},
                  {Line::partdesc, invt.value(Item::desc)},
                  {Line::ledgercode, invt.value(Item::ledgercode)},
                  {Line::misccat, invt.value(Item::misccat)},
                  {Line::shortcat, invt.value(Item::category)},
                  {Line::catcode, invt.value(Item::category)},
                  {Line::setuphrs, invt.value(Item::setuphrs)},
                  {Line::cleanuphrs, invt.value(Item::cleanuphrs)},
                  {Line::nosns, invt.value(Item::nosns)},
                  {Line::snrequired, invt.value(Item::snrequired)},
                  {Line::nodeplete, invt.value(Item::nodeplete)},
                  {Line::kit, invt.value(Item::kit)},
                  {Line::applique, ""},
                  {Line::source, ""},
                  {Line::subemp, ""},
                  {Line::subvendnum, ""},
                  {Line::unitid, ""},
                  {Line::subcount, 0.0},
                  {Line::component, false},
                  {Line::zeroprice, false},
                  {Line::notoninvc, false},
                  {Line::xitmtxt, ""}});
    if (!invt.logical(Item::taxsw)) {
        line.replace({{Line::taxstatus, "N"}, {Line::taxsw, false}});
    }
}

struct Pricing {
    double unitPrice = kNoPrice; // before the order's price factor
    double timeQty = 0;
    std::string timeUnit;
};

// The unit price of a line whose item changed, from the item's flat or time-unit prices.
Pricing itemPrice(shell::Globals& g, const OpenTable& line, const OpenTable& header,
                  const OpenTable& invt) {
    Pricing p{kNoPrice, line.number(Line::timeqty), line.text(Line::timeunit)};
    if (g.gvCoFlatRate || !invt.logical(Item::tmupricing)) {
        return {invt.number(Item::price), 1, "FLAT RATE"};
    }
    if (p.timeQty == 0) {
        p.timeQty = header.number(Hdr::timeqty);
    }
    // The unit is sought on the line, then on the order, and last on the item, but there only when
    // its units 2 to 5 are blank: with several units to choose from, taking the first would be a
    // guess.
    if (isBlank(p.timeUnit)) {
        bool onlyFirst = true;
        for (int n = 2; n <= 5; ++n) {
            onlyFirst = onlyFirst && isBlank(invt.text(Item::timeunit(n)));
        }
        if (!isBlank(header.text(Hdr::timeunit))) {
            p.timeUnit = header.text(Hdr::timeunit);
        } else if (onlyFirst) {
            p.timeUnit = invt.text(Item::timeunit(1));
        }
    }
    for (int n = 1; n <= 5; ++n) {
        // A blank unit is kept out because it would equal an unused slot of the item and take that
        // slot's price. Otherwise the first match wins: for DAY and an item with HOUR, DAY and
        // WEEK, n is 2 and tmuprice(2) is taken.
        if (!isBlank(p.timeUnit) &&
            trimmedUpper(invt.text(Item::timeunit(n))) == trimmedUpper(p.timeUnit)) {
            p.unitPrice = invt.number(Item::tmuprice(n));
            return p;
        }
    }
    g.dialogs().ok("Warning!", {"No unit of time for this inventory item matches",
                                " the unit of time entered for this order.",
                                "Time unit and/or price need to be typed in."});
    return p;
}

// The unit price of a line whose item stayed: the typed price, or the price before the factor
// when price1 is still that price times the factor.
double keptPrice(const OpenTable& line, const OpenTable& header) {
    const double factor = header.number(Hdr::pricefactr);
    const double price1 = line.number(Line::price1);
    const double price2 = line.number(Line::price2);
    // With factor 0.9 and price2 40, a price1 of 36 is the charged price of the last run and gives
    // 40 back; without this the factor would be taken again at each run. A price1 of 50 does not
    // fit that product, counts as typed, and is then charged at 45.
    if (factor != 0 && price1 == engine::roundHalfAway(price2 * factor, 2)) {
        return price2;
    }
    return price1;
}

// A rented item sold on this line: its selling price, or 4 times its rent price when it has
// none, which the user may keep as its selling price.
double rentItemSoldPrice(shell::Globals& g, OpenTable& invt) {
    const double saleprice = invt.number(Item::saleprice);
    if (saleprice != 0) {
        return saleprice;
    }
    // A rent price of 25 gives 100. On Yes it is stored in the inventory record, so the next sale
    // of this item finds it above and does not ask; on another answer it holds for this line only.
    const double price = 4 * invt.number(Item::price);
    const auto answer =
        g.dialogs().ask("Warning: NO SELLING PRICE SET",
                        {"Setting selling price in this order to 4 times rental price.",
                         "Set this selling price in the inventory record for next timt?"},
                        platform::Buttons::YesNo, 2);
    if (answer == platform::Answer::Yes) {
        invt.replace(Item::saleprice, price);
        invt.update();
    }
    return price;
}

std::string taxStatus(shell::Globals& g, const OpenTable& invt) {
    auto* customer = g.workAreas().find(data::AcctInfo::kTable);
    // A customer table that is closed or at its end does not exempt. An N on either the customer
    // or the item is enough for N; a blank in either counts as taxable.
    const bool customerExempt = customer && !customer->eof() &&
                                trimmedUpper(customer->text(data::AcctInfo::taxblswtch)) == "N";
    return customerExempt || trimmedUpper(invt.text(Item::taxable)) == "N" ? "N" : "Y";
}

// Books the rental line as it now stands and follows up its overbooking.
void bookRentalLine(shell::Globals& g, const LineBookingServices& services, OpenTable& line,
                    OpenTable& header, double released) {
    // The window: the line's out date to the order's in date plus the clean-up days.
    const int cleanUp = lines::lineCleanUpDays(g);
    g.gvCleanUpDays = cleanUp;
    // An order due in on the 10th with 2 clean-up days is booked with the 12th as its in date.
    const engine::Date in = header.date(Hdr::instoredt).addDays(cleanUp);
    const std::string order = header.text(Hdr::ordernumbr);
    const std::string item = line.text(Line::partnumbr);
    // The booking carries no more subrented units than the line may have.
    const double subcount =
        lines::subcountWithinQuantity(line.number(Line::subcount), line.number(Line::orderqnty));
    if (subcount != line.number(Line::subcount)) {
        line.replace({{Line::subcount, subcount}, {Line::lastsubc, subcount}});
        line.update();
    }

    availability::ReservationMove move;
    move.item = item;
    move.order = order;
    move.newOut = line.value(Line::outdt);
    move.newIn = in;
    move.newQty = line.number(Line::orderqnty);
    move.showMessages = !line.logical(Line::snrequired);
    move.longTerm = header.logical(Hdr::longterm);
    move.newSubrent = subcount;
    move.newSubbooked = isBlank(line.text(Line::subvendnum)) ? 0 : subcount;
    // Zeroed before the move, because the difference below takes its value afterwards as the new
    // overbooking.
    g.gvCoWideOvBk = 0;
    lines::moveReservation(g, header.logical(Hdr::transfer), move, services.storeOvb);

    // How much this change deepened the overbooking, and the subrental that covers it.
    g.gvCoWideOvBkRmvd = released;
    // An overbooking of 3 before and 5 now gives 2. A fall from 5 to 2 gives -3, and then a line
    // with 4 subrented units keeps 1, and a line with 2 keeps 0, since the count is held at zero.
    g.gvCoWideOvBkDelta = g.gvCoWideOvBk - g.gvCoWideOrigOvBk;
    SetSubRent(g, services);
    if (g.gvCoWideOvBkDelta < 0) {
        lines::setLineSubcount(g, std::max(0.0, line.number(Line::subcount) + g.gvCoWideOvBkDelta),
                               cleanUp);
    }

    // A line never subrents more than it orders (a return: nothing).
    const double limited =
        lines::subcountWithinQuantity(line.number(Line::subcount), line.number(Line::orderqnty));
    if (limited != line.number(Line::subcount)) {
        lines::setLineSubcount(g, limited, cleanUp);
    }
}

} // namespace

void ItmChng(shell::Globals& g, const LineBookingServices& services) {
    auto& areas = g.workAreas();
    std::optional<lines::CallerPlace> caller(std::in_place, g);
    auto& line = lines::workingLines(g);
    auto& header = lines::workingHeader(g);
    auto& invt = lines::inventory(g);
    auto* co = openCompany(g);

    // 1-3. The item, a copy of the line, and what changed.
    const std::string key = line.text(Line::partnumbr);
    const bool lookedFor = !isBlank(key) && !isXItem(key);
    const engine::RecordValues before = line.scatter();
    // lastpartno and lastoq are what the previous run wrote: a line with lastoq 5 and quantity 8
    // has changed, while a second run right after one that found its item sees both equal and
    // books nothing.
    const bool itemChanged = line.text(Line::lastpartno) != key;
    const bool qtyChanged = line.number(Line::lastoq) != line.number(Line::orderqnty);
    const bool changed = itemChanged || qtyChanged;

    // 4-6. The overbooking before the change, and the release of the last booking.
    g.gvCoWideOvBkRmvd = 0;
    g.gvCoWideOrigOvBk = 0;
    // Must come before RmvLast: once the old booking is gone, the starting overbooking could no
    // longer be read, and the difference in bookRentalLine would be measured from the wrong base.
    availability::SetOrigOvBk(g);
    if (header.logical(Hdr::transfer)) {
        line.replace(Line::lastitmfnd, "Y");
        line.update();
    }
    // Y says that the last item was in the inventory, so there may be a booking to give back; the
    // transfer branch above forces it.
    if (changed && line.text(Line::lastitmfnd) == "Y") {
        RmvLast(g);
    }
    g.nochanges = false;
    // Kept aside for bookRentalLine, which writes it back to the global after moving the
    // reservation and before SetSubRent runs.
    const double released = g.gvCoWideOvBkRmvd;

    // 7-8. The item's data, or none.
    const bool found = lookedFor && lines::findItem(invt, key);
    if (!found) {
        blankItemData(line);
        g.nochanges = false;
        // Ended before the select, which is why it sits in an optional: if it ended at the return,
        // it would bring back the caller's work area over tmpitems.
        caller.reset();
        areas.select(data::TmpItems::kTable);
        return;
    }
    if (itemChanged &&
        upper(engine::trimRight(key)) == upper(engine::trimRight(invt.text(Item::part_numbr)))) {
        takeItemData(line, invt);
        applyAlternatePrice(g, line);
    }
    line.update();

    // 9. The item's screen message.
    line.replace(Line::lastitmfnd, "Y");
    const std::string shows = trimmedUpper(invt.text(Item::shoitmmsg));
    if (itemChanged && (shows == "S" || shows == "B")) {
        g.dialogs().wait({invt.text(Item::message), std::chrono::milliseconds(0), false, true});
    }

    // 10. The unit price, before the order's price factor.
    Pricing pricing{kNoPrice, line.number(Line::timeqty), line.text(Line::timeunit)};
    if (itemChanged) {
        pricing = itemPrice(g, line, header, invt);
    } else {
        pricing.unitPrice = keptPrice(line, header);
    }
    // Met when the line's category was set to sale while the item itself is a rental one; the
    // selling price then takes the place of the kept price.
    if (lines::isRentCategory(invt.text(Item::salescat)) &&
        lines::isSaleCategory(line.text(Line::salescat))) {
        pricing.unitPrice = rentItemSoldPrice(g, invt);
    }

    // 11-16. Discount, charged price, tax status, description lock, extension and dates.
    const double orderDiscount = header.number(Hdr::prcntdscnt);
    // A new item starts at the order's percent. With the order at 10 and the line at 15, a changed
    // quantity keeps 15 and a changed item goes to 10.
    double discount = orderDiscount;
    if (!itemChanged && line.number(Line::discount) != orderDiscount) {
        discount = line.number(Line::discount);
    }
    const double factor = header.number(Hdr::pricefactr);
    const double charged =
        factor != 0 ? engine::roundHalfAway(pricing.unitPrice * factor, 2) : pricing.unitPrice;
    const std::string tax = taxStatus(g, invt);
    const bool descLock = co && co->logical(Co::desclock) && !invt.logical(Item::descmodok);
    const double qty = line.number(Line::orderqnty);
    // Price 20, quantity 3, time quantity 2 and 10 percent give 20 * 3 * 2 * 0.9 = 108. With
    // dscnttotal set the discount is left out and the line stays at 120.
    auto extensionAt = [&](double price) {
        double extension = price * qty;
        if (!g.gvCoFlatRate) {
            extension *= pricing.timeQty;
        }
        if (!header.logical(Hdr::dscnttotal)) {
            extension *= 1 - discount / 100;
        }
        return extension;
    };
    const double extension = extensionAt(charged);
    const engine::DateTime out = orderMoment(header.date(Hdr::toshipdt), header.text(Hdr::sttm));
    const engine::DateTime in = orderMoment(header.date(Hdr::instoredt), header.text(Hdr::entm));

    // 17. The line.
    if (itemChanged) {
        const std::string invoiceShows = shows;
        // The lastpartno, lastoq and other last fields record this state for the next run to
        // compare with. They are written even for a line that books nothing, such as one on a
        // quote.
        line.replace(
            {{Line::skipwaiver, invt.value(Item::nodamwav)},
             {Line::shipqnty, qty},
             {Line::price1, charged},
             {Line::price2, pricing.unitPrice},
             {Line::priceext, extension},
             {Line::itemcost, invt.value(Item::cost)},
             {Line::abbrcat, invt.value(Item::abbrcat)},
             {Line::weight, invt.value(Item::weight)},
             {Line::salescat, invt.value(Item::salescat)},
             {Line::pricecat, invt.value(Item::pricecat)},
             {Line::partdesc, invt.value(Item::desc)},
             {Line::misccat, invt.value(Item::misccat)},
             {Line::ledgercode, invt.value(Item::ledgercode)},
             {Line::source, invt.value(Item::source)},
             {Line::setuphrs, invt.value(Item::setuphrs)},
             {Line::cleanuphrs, invt.value(Item::cleanuphrs)},
             {Line::snrequired, invt.value(Item::snrequired)},
             {Line::nosns, invt.value(Item::nosns)},
             {Line::nodeplete, invt.value(Item::nodeplete)},
             {Line::catcode, invt.value(Item::abbrcat)},
             {Line::shortcat, invt.value(Item::category)},
             {Line::applique, invt.value(Item::lotsizname)},
             {Line::lastitmfnd, "Y"},
             {Line::lastpartno, key},
             {Line::lastoq, qty},
             {Line::lastoutdt, out},
             {Line::lastindt, in},
             {Line::outdt, out},
             {Line::indt, in},
             {Line::discount, discount},
             {Line::taxstatus, tax},
             {Line::desclock, descLock},
             {Line::timeqty, pricing.timeQty},
             {Line::timeunit, pricing.timeUnit},
             {Line::lastsubc, line.value(Line::subcount)},
             {Line::lastsubv, line.value(Line::subvendnum)},
             {Line::kit, invt.value(Item::kit)},
             {Line::xitmtxt, invoiceShows == "I" || invoiceShows == "B"
                                 ? invt.value(Item::message)
                                 : engine::Value(std::string())},
             {Line::pickmsg, isBlank(invt.text(Item::pickmsg)) ? engine::Value(std::string())
                                                               : invt.value(Item::pickmsg)}});
        // The extension follows the alternate price, so that the order is charged what the
        // line shows.
        if (applyAlternatePrice(g, line)) {
            line.replace(Line::priceext, extensionAt(line.number(Line::price1)));
        }
    } else {
        // Lays the line back as it stood on entry, dropping anything the release and step 9 wrote
        // to it, and then sets only the quantities, prices, dates and last fields. Description,
        // category and tax status thus survive a change of quantity.
        line.gather(before);
        line.replace({{Line::shipqnty, qty},
                      {Line::lastoq, qty},
                      {Line::price1, charged},
                      {Line::price2, pricing.unitPrice},
                      {Line::priceext, extension},
                      {Line::outdt, out},
                      {Line::indt, in},
                      {Line::lastoutdt, out},
                      {Line::lastindt, in},
                      {Line::lastsubc, line.value(Line::subcount)},
                      {Line::lastsubv, line.value(Line::subvendnum)}});
    }
    line.update();

    // 18. A line of no category asks for one where the company rents.
    if (co && upper(co->text(Co::oetype)).find("RENT") != std::string::npos &&
        !lines::isRentCategory(line.text(Line::salescat)) &&
        !lines::isSaleCategory(line.text(Line::salescat)) && services.windows) {
        // The choice is written on the line's item as well: invt stands on it while it asks.
        lines::findItem(invt, key);
        services.windows->open("PickSCat");
    }

    // 19. The booking of the new state.
    const bool depletes = !line.logical(Line::nodeplete) && !booksNothing(header.text(Hdr::status));
    // Asked of the line again, since a category picked in step 18 decides which kind of booking
    // follows.
    if (lines::isRentCategory(line.text(Line::salescat))) {
        if (changed && depletes) {
            if (lines::inRentMode(g)) {
                bookRentalLine(g, services, line, header, released);
            } else {
                lines::warnNotRentMode(g);
            }
        }
    } else if (lines::isSaleCategory(line.text(Line::salescat)) && depletes && changed) {
        lines::TablePlace place(&invt);
        if (lines::findItem(invt, key)) {
            // The whole quantity is added, not the difference: going from 5 to 8, the release gave
            // back 5 and this commits 8. The stock test comes after and only warns: 10 on hand and
            // 12 committed is short, 10 and 10 is not.
            lines::addCommitted(g, invt, qty);
            if (invt.number(Item::on_hand) - invt.number(Item::committed) < 0) {
                g.dialogs().ok("Warning.", {"Low stock detected."});
            }
        }
    }

    // 20. What the order knows of the change.
    g.nochanges = false;
    if (changed) {
        g.availchange = true;
        header.replace(Hdr::xfrmade, false);
        header.update();
    }
    if (lines::findItem(invt, key)) {
        invt.unlock();
    }
}

} // namespace zentu::orders
