/*
 * Edits the working order's header and moves the reservations of its lines when a date change
 * calls for it. Typed, picked and spun dates meet in dateAccepted, which compares the new pair
 * with the dates stored in the header, since those are what the lines are booked over. Once lines
 * are booked, writing an Out or In date by another path would leave the bookings behind.
 * m_unbooked marks a copied order whose lines have nothing to release yet. Event dates and times
 * take a separate path through setMoment and touch no reservation.
 */
#include "entry/kyt_old_or.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/ord_book.h"
#include "orders/order_wide_prices.h"
#include "orders/time_quantities.h"

#include <chrono>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
namespace Cust = data::AcctInfo;

const engine::Date kBlankDateMark = engine::Date::fromYmd(1990, 1, 1);

// Stricter than dateNotSet: 1/1/1990 itself, the date of a copied order, is not unset there but is
// not usable here.
bool afterMark(engine::Date date) {
    return !date.isEmpty() && date > kBlankDateMark;
}

std::string_view dateField(BookedDate box) {
    return box == BookedDate::Out ? Hdr::toshipdt : Hdr::instoredt;
}

} // namespace

KytOldOrController::KytOldOrController(shell::Globals& g, const OldHeaderServices& services)
    : m_g(g), m_services(services), m_header(g, services.header) {
    m_unbooked = isCopiedOrderDate(order().date(Hdr::toshipdt));
}

engine::OpenTable& KytOldOrController::order() const {
    engine::OpenTable& header = m_g.workAreas().required(data::TmpOrder::kTable, kKytOldOr);
    if (header.recno() != 1 && header.recordCount() > 0) {
        header.go(1);
    }
    return header;
}

OldHeaderView KytOldOrController::activated() {
    m_g.workAreas().select(data::TmpOrder::kTable);
    engine::OpenTable& header = order();
    const engine::OpenTable& cust = m_g.workAreas().required(Cust::kTable, kKytOldOr);
    if (order().date(Hdr::toshipdt).isEmpty() && !cust.eof()) {
        // The customer's percent fills in for a zero only, so a percent already on the order
        // survives a return to the window.
        if (header.number(Hdr::prcntdscnt) == 0 && cust.number(Cust::pctdiscnt) != 0) {
            header.replace(Hdr::prcntdscnt, cust.number(Cust::pctdiscnt));
        }
        if (cust.logical(Cust::nowaiver)) {
            header.replace(Hdr::waiveprcnt, 0.0);
        }
        header.update();
    }
    m_header.customerDefaults();
    // Set here but not cleared; the flag goes off in dateAccepted, once the lines have been
    // booked.
    if (isCopiedOrderDate(order().date(Hdr::toshipdt))) {
        m_unbooked = true;
    }
    OldHeaderView view;
    view.focusOutDate = !m_g.gvDoingSubform;
    view.eventFieldsShown = m_g.devmode;
    view.billingTimeShown = !m_g.gvCoFlatRate;
    return view;
}

engine::Date KytOldOrController::inDefault(engine::Date out) const {
    // An Out date on a Wednesday gives the Monday five days later, and one on a Monday gives the
    // Monday after it.
    return m_g.gvNaltoAcct ? out : nextMonday(out);
}

void KytOldOrController::deactivated() {
    m_g.nochanges = false;
    engine::OpenTable& header = order();
    // Out comes first because the In default is counted from it. A copied order's 1/1/1990 does
    // not count as unset and stays, so it is still recognised at the next activation.
    if (dateNotSet(header.date(Hdr::toshipdt))) {
        header.replace(Hdr::toshipdt, m_g.gvWsDate);
        header.update();
    }
    if (dateNotSet(header.date(Hdr::instoredt)) && !m_g.gvDoingSubform) {
        header.replace(Hdr::instoredt, inDefault(header.date(Hdr::toshipdt)));
        header.update();
    }
    // With no number in initvalue, discountLeft returns without asking.
    m_g.initvalue = engine::Value();
}

engine::Date KytOldOrController::outEntered() {
    m_g.nochanges = false;
    m_g.gvOrigShipDt = engine::Value(order().date(Hdr::toshipdt));
    m_g.gvDoingSubform = false;
    const engine::Date out = order().date(Hdr::toshipdt);
    // The default is shown, not stored, so dateAccepted still compares against what the order
    // really holds.
    return dateNotSet(out) ? m_g.gvWsDate : out;
}

engine::Date KytOldOrController::inEntered() {
    m_g.nochanges = false;
    engine::OpenTable& header = order();
    engine::Date in = header.date(Hdr::instoredt);
    const engine::Date out = header.date(Hdr::toshipdt);
    // With no Out date there is no day to count from: the In box stays as it is.
    const engine::Date shown = in.isEmpty() && afterMark(out) ? inDefault(out) : in;
    m_g.gvOrigEstInDt = engine::Value(in);
    m_g.gvDoingSubform = false;
    return shown;
}

void KytOldOrController::writeDate(BookedDate box, engine::Date date) {
    engine::OpenTable& header = order();
    header.replace(dateField(box), date);
    header.update();
}

DateOutcome KytOldOrController::dateAccepted(BookedDate box, engine::Date typed) {
    engine::OpenTable& header = order();
    // The lines are booked over the order's dates as stored.
    const engine::Date bookedOut = header.date(Hdr::toshipdt);
    const engine::Date bookedIn = header.date(Hdr::instoredt);
    const engine::Date booked = box == BookedDate::Out ? bookedOut : bookedIn;
    // One box is accepted at a time, so the new pair is the typed date and the other stored one.
    const engine::Date out = box == BookedDate::Out ? typed : bookedOut;
    const engine::Date in = box == BookedDate::In ? typed : bookedIn;

    // 1. The checks: only a move in RENT mode over two set dates, with item lines.
    const bool bothSet = afterMark(out) && afterMark(in);
    // Take a copied order with lines, Out 1/1/1990 and In on the 10th: typing Out as the 5th
    // passes through m_unbooked and books the 5th to the 10th. Had In been typed first, Out would
    // not be after the mark and the date would just be written. The line test comes last and runs
    // when the rest holds.
    const bool booking = typed != booked && bothSet &&
                         (m_unbooked || (afterMark(bookedOut) && afterMark(bookedIn))) &&
                         orders::lines::inRentMode(m_g) && orders::InvtItem(m_g);
    if (!booking) {
        writeDate(box, typed);
        if (box == BookedDate::Out) {
            m_g.gvOrigShipDt = engine::Value(typed);
        } else {
            m_g.gvOrigEstInDt = engine::Value(typed);
        }
        return DateOutcome::Taken;
    }
    // Equal dates pass. With In on the 10th, an Out of the 12th is refused before anything is
    // written, so dates and bookings stay as they were.
    if (out > in) {
        m_g.dialogs().ok("Resetting Date.",
                         {box == BookedDate::Out ? "To make event later set ending date later first."
                                              : "To make event sooner set starting date earlier first."});
        return DateOutcome::Refused;
    }

    // 2. The move: released over the booked dates, booked over the new ones, in one step.
    const std::string ordernumbr = header.text(Hdr::ordernumbr);
    {
        // Both bookings and the new date belong to the same step, and keep() is reached only when
        // all of them have run without an exception.
        orders::WholeOrderStep step(m_g, m_services.header.booking);
        if (!m_unbooked) {
            orders::OrdBook(step, ordernumbr, "REMOVE", bookedOut, bookedIn);
        }
        writeDate(box, typed);
        orders::OrdBook(step, ordernumbr, "ADD", out, in);
        step.keep();
    }
    m_unbooked = false;
    m_g.gvOrigShipDt = engine::Value(out);
    m_g.gvOrigEstInDt = engine::Value(in);
    m_g.availchange = true;
    m_g.nochanges = false;
    return DateOutcome::Moved;
}

DateOutcome KytOldOrController::dateCalendar(BookedDate box) {
    // The flag stays true on this path until a box is entered; meanwhile deactivated leaves an
    // unset In date alone.
    m_g.gvDoingSubform = true;
    if (m_services.header.calendar) {
        m_services.header.calendar();
    }
    if (m_g.caldate.isEmpty()) {
        return DateOutcome::Refused;
    }
    return dateAccepted(box, m_g.caldate);
}

DateOutcome KytOldOrController::spin(BookedDate box, bool up) {
    const engine::Date date = order().date(dateField(box));
    if (date.isEmpty()) {
        return DateOutcome::Refused;
    }
    return dateAccepted(box, date.addDays(up ? -1 : 1));
}

std::string KytOldOrController::weekday(BookedDate box) const {
    const engine::Date date = order().date(dateField(box));
    return afterMark(date) ? weekdayName(date) : std::string();
}

// Joins the stored date and time into one moment, so it has to run after either of them is
// written.
void KytOldOrController::setMoment(bool start) {
    engine::OpenTable& header = order();
    const engine::Date date = header.date(start ? Hdr::estdt : Hdr::eendt);
    const std::string time = header.text(start ? Hdr::sttm : Hdr::entm);
    header.replace(start ? Hdr::eventst : Hdr::eventen, orders::orderMoment(date, time));
    header.update();
}

void KytOldOrController::eventStartEntered() {
    m_g.nochanges = false;
    engine::OpenTable& header = order();
    if (dateNotSet(header.date(Hdr::estdt))) {
        header.replace(Hdr::estdt, header.date(Hdr::toshipdt));
        header.update();
    }
    m_g.gvDoingSubform = false;
}

void KytOldOrController::eventStartLeft() {
    engine::OpenTable& header = order();
    const engine::Date start = header.date(Hdr::estdt);
    if (!start.isEmpty() && header.date(Hdr::eendt).isEmpty()) {
        // An empty end date takes the start date when gvNaltoAcct is set, otherwise the order's
        // Out date.
        header.replace(Hdr::eendt, m_g.gvNaltoAcct ? start : header.date(Hdr::toshipdt));
        header.update();
    }
    setMoment(true);
}

void KytOldOrController::eventEndEntered() {
    m_g.nochanges = false;
    engine::OpenTable& header = order();
    if (dateNotSet(header.date(Hdr::eendt))) {
        header.replace(Hdr::eendt, header.date(Hdr::instoredt));
        header.update();
    }
    m_g.gvDoingSubform = false;
}

void KytOldOrController::eventEndLeft() {
    setMoment(false);
}

void KytOldOrController::eventCalendar(bool start) {
    m_g.gvDoingSubform = true;
    if (m_services.header.calendar) {
        m_services.header.calendar();
    }
    if (m_g.caldate.isEmpty()) {
        return;
    }
    engine::OpenTable& header = order();
    // Only the date is stored here; the moment follows when the box is left.
    header.replace(start ? Hdr::estdt : Hdr::eendt, m_g.caldate);
    header.update();
}

void KytOldOrController::timeAccepted(bool start, const std::string& text) {
    std::string time = text;
    if (!time.empty() && (time[0] == 'T' || time[0] == 't')) {
        // T5:00 becomes 5:00; one letter is dropped, no more.
        time.erase(0, 1);
    }
    engine::OpenTable& header = order();
    header.replace(start ? Hdr::sttm : Hdr::entm, time);
    header.update();
    setMoment(start);
}

void KytOldOrController::timeList(bool start) {
    m_g.gvDoingSubform = true;
    // Cleared first so that closing the list without a choice cannot bring back an earlier time.
    m_g.gvTod.clear();
    if (m_services.timeList) {
        m_services.timeList();
    }
    if (!m_g.gvTod.empty()) {
        timeAccepted(start, m_g.gvTod);
    }
}

void KytOldOrController::timeEntered() {
    m_g.nochanges = false;
    m_g.gvDoingSubform = false;
}

void KytOldOrController::hint(bool time) {
    m_g.dialogs().wait({time ? kTimeHint : kDateHint, std::chrono::seconds(5), false, false});
}

void KytOldOrController::holdEntered() {
    m_g.nochanges = false;
}

void KytOldOrController::holdClicked(int n) {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    entry::holdClicked(m_g, m_services.header.booking, n, HoldRules::OlderHeader);
}

void KytOldOrController::clearHolds() {
    AllOK(m_g, m_services.header.booking, HoldRules::OlderHeader);
}

void KytOldOrController::discountEntered() {
    orders::PrcntDscntEntered(m_g);
}

void KytOldOrController::discountLeft() {
    // Needs the percent from before the edit in initvalue; without a number there, or with the
    // same percent, no line is touched.
    if (!m_g.initvalue.isNumber() ||
        order().number(Hdr::prcntdscnt) == m_g.initvalue.number()) {
        return;
    }
    if (m_g.dialogs().ask("You have changed the discount %.",
                          {"Do you want all the item discounts changed."}) != platform::Answer::Yes) {
        // The new percent stays on the order; the lines are not repriced.
        return;
    }
    orders::repriceOrderLines(m_g, orders::LinePricing::OrderPercent, m_services.header.windows);
}

void KytOldOrController::priceFactorEntered() {
    orders::PriceFactorEntered(m_g);
}

void KytOldOrController::priceFactorLeft() {
    orders::PriceFactorLeft(m_g, m_services.header.windows);
}

void KytOldOrController::pick(PickField field) {
    m_header.pick(field, {}, false);
}

} // namespace zentu::entry
