#include "orders/ord_book.h"

#include "availability/availability_tables.h"
#include "availability/overbooking.h"
#include "availability/unit_id_booking.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/order_rules.h"
#include "orders/sub_rent_check.h"
#include "platform/dates.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cmath>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;
namespace Item = data::Invt;

using engine::isBlank;
using engine::OpenTable;

// A window argument when it is a date, else the order's own date.
engine::Date windowDate(const engine::Value& argument, engine::Date orderDate) {
    if (argument.isDate()) {
        return argument.date();
    }
    if (argument.isDateTime()) {
        return argument.dateTime().date();
    }
    return orderDate;
}

std::string whole(double value) {
    return std::to_string(std::llround(value));
}

} // namespace

void OrdBook(shell::Globals& g, const LineBookingServices& services, const std::string& ordernumbr,
             std::string_view op, const engine::Value& start, const engine::Value& end) {
    auto& header = lines::workingHeader(g);

    // 1-2. The window.
    const engine::Date startDate = windowDate(start, header.date(Hdr::toshipdt));
    const engine::Date endDate = windowDate(end, header.date(Hdr::instoredt));
    if (startDate.isEmpty() || endDate.isEmpty() || startDate == noDate() || endDate == noDate()) {
        return;
    }

    // 3. What comes back afterwards.
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);
    auto& invt = lines::inventory(g);
    lines::TablePlace orderPlace(g.workAreas().find(Hdr::kTable));
    lines::TablePlace savedLinesPlace(g.workAreas().find(Line::kTable));
    lines::TablePlace invtPlace(&invt);
    lines::TablePlace linePlace(&line);

    // 4. The operator.
    const std::string which = engine::upper(engine::trim(op));
    const bool booking = which == "ADD";
    if (!booking && which != "SUBTRACT" && which != "REMOVE") {
        g.dialogs().ok("Please notify Zentu support staff.",
                       {"OrdBook routine received an invalid Operator."});
        return;
    }
    const bool holdsBookings = !booksNothing(header.text(Hdr::status));
    const bool transfer = header.logical(Hdr::transfer);
    const engine::DateTime startMoment = orderMoment(startDate, header.text(Hdr::sttm));
    const engine::DateTime endMoment = orderMoment(endDate, header.text(Hdr::entm));
    auto momentText = [](const engine::DateTime& moment) {
        return platform::formatDate(moment.date()) + " " +
               platform::formatTime(moment.secondsOfDay());
    };
    std::string lastReported; // the item whose unit conflict was told last in this call

    // 5. Every line that books.
    int rentalLines = 0;
    const std::int64_t count = line.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        line.go(n);
        const std::string item = line.text(Line::partnumbr);
        if (isBlank(item) || isUnbookedXLine(engine::upper(item)) ||
            line.logical(Line::nodeplete)) {
            continue;
        }
        if (!lines::isRentCategory(line.text(Line::salescat))) {
            if (holdsBookings && lines::findItem(invt, item) && !invt.logical(Item::nodeplete)) {
                if (booking) {
                    lines::addCommitted(g, invt, line.number(Line::orderqnty));
                } else {
                    lines::releaseCommitted(g, invt, line.number(Line::orderqnty));
                }
            }
            continue;
        }
        if (!lines::inRentMode(g)) {
            lines::warnNotRentMode(g);
            continue;
        }
        if (!holdsBookings) {
            continue;
        }
        ++rentalLines;
        const int cleanUp = lines::lineCleanUpDays(g);
        const double subcount = line.number(Line::subcount);
        const double booked = isBlank(line.text(Line::subvendnum)) ? 0 : subcount;
        availability::ReservationMove move;
        move.item = item;
        move.order = ordernumbr;
        move.showMessages = true;
        if (booking) {
            // (a) Event orders that test unit ids by time tell a unit's conflict themselves.
            const std::string unitId = line.text(Line::unitid);
            const bool unitTest = g.gvNaltoAcct && g.gvProSwap && !isBlank(unitId) &&
                                  engine::upper(engine::trim(item)) != lastReported;
            move.showMessages = !unitTest;
            g.gvCleanUpDays = cleanUp;
            line.replace({{Line::outdt, engine::DateTime(startDate, 0)},
                          {Line::indt, engine::DateTime(endDate, 0)},
                          {Line::lastoutdt, engine::DateTime(startDate, 0)},
                          {Line::lastindt, engine::DateTime(endDate, 0)}});
            line.update();
            availability::SetOrigOvBk(g);
            move.newOut = startDate;
            move.newIn = endDate.addDays(cleanUp);
            move.newQty = line.number(Line::orderqnty);
            move.longTerm = rentalLines == 1 ? header.logical(Hdr::longterm) : true;
            move.newSubrent = subcount;
            move.newSubbooked = booked;
            lines::moveReservation(g, transfer, move, services.storeOvb);
            g.gvCoWideOvBkDelta = g.gvCoWideOvBk - g.gvCoWideOrigOvBk;
            g.gvResetSubRent = false;
            SetSubRent(g, services);
            SubRentChk(g, services);
            line.go(n);
            // (e)
            if (unitTest && availability::IdTimeBooked(
                                g, {item, unitId, startMoment, endMoment, ordernumbr, n})) {
                g.dialogs().ok("Warning",
                               {"Item " + std::string(engine::trim(item)) + " Serial Number " +
                                    std::string(engine::trim(unitId)),
                                "is already booked in at a time conflicting ",
                                "with " + momentText(startMoment) + " - " + momentText(endMoment)});
                lastReported = engine::upper(engine::trim(item));
            }
        } else {
            move.oldOut = startDate;
            move.oldIn = endDate.addDays(cleanUp);
            move.oldQty = line.number(Line::orderqnty);
            move.longTerm = true;
            move.oldSubrent = subcount;
            move.oldSubbooked = booked;
            lines::moveReservation(g, transfer, move, services.storeOvb);
            const double freed = g.gvCoWideOvBkRmvd;
            if (freed != 0) {
                g.dialogs().ok("Note", {std::string(engine::trim(line.text(Line::partdesc))) +
                                        ": Removing reservation for " + whole(freed) +
                                        " units has freed inventory that can replace subrentals."});
            }
            if (freed > 0) {
                line.replace(Line::subcount, std::max(0.0, subcount - freed));
                line.update();
            }
        }
    }
}

void SetSubRent(shell::Globals& g, const LineBookingServices& services) {
    const double delta = g.gvCoWideOvBkDelta;
    if (delta <= 0 || g.gvResetSubRent) {
        return;
    }
    auto& line = lines::workingLines(g);

    // 1. The authorisation, where it is asked for.
    auto* co = g.workAreas().find(data::CoCtrl::kAlias);
    const bool askForm =
        g.gvMultiSite || (co && !co->eof() && co->logical(data::CoCtrl::subrentfrm));
    if (askForm && services.windows) {
        struct SubformScope {
            shell::Globals& g;
            ~SubformScope() { g.gvDoingSubform = false; }
        } scope{g};
        g.gvDoingSubform = true;
        services.windows->open("SubRent");
    }

    // 2-3. The line subrents the growth, never more than the whole overbooking nor than it
    // orders, and its rows carry what it subrents.
    const double subcount = line.number(Line::subcount);
    double count = subcount <= -delta ? 0.0 : subcount + delta;
    count = std::min(count, g.gvCoWideOvBk);
    count = lines::subcountWithinQuantity(count, line.number(Line::orderqnty));
    g.availchange = true;
    lines::setLineSubcount(g, count, static_cast<int>(std::lround(g.gvCleanUpDays)));
}

void SetTmpItemsMoney(shell::Globals& g) {
    auto& line = lines::workingLines(g);
    auto& header = lines::workingHeader(g);
    double extension = line.number(Line::orderqnty) * line.number(Line::price1);
    if (!g.gvCoFlatRate) {
        extension *= line.number(Line::timeqty);
    }
    if (!header.logical(Hdr::dscnttotal)) {
        extension *= 1 - line.number(Line::discount) / 100;
    }
    const double factor = header.number(Hdr::pricefactr);
    const double price2 =
        factor != 0 ? line.number(Line::price1) / factor : line.number(Line::price1);
    line.replace({{Line::price2, price2}, {Line::priceext, extension}});
    line.update();
}

void rebookSaved(shell::Globals& g, const LineBookingServices& services,
                 const std::string& ordernumbr, const std::function<void(shell::Globals&)>& load) {
    OrdBook(g, services, ordernumbr, "REMOVE");
    auto* order = g.workAreas().find(Hdr::kTable);
    if (!order || !load) {
        return;
    }
    order->setOrder("ordernumbr");
    if (!order->seek(engine::Value(ordernumbr), engine::SeekMode::Exact)) {
        return;
    }
    struct BackgroundScope {
        shell::Globals& g;
        ~BackgroundScope() { g.notupdatingforms = false; }
    } scope{g};
    g.notupdatingforms = true;
    g.gvTestOrdNum = ordernumbr;
    load(g);
    g.notupdatingforms = false;
    OrdBook(g, services, ordernumbr, "ADD");
}

} // namespace zentu::orders
