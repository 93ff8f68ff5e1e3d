/*
 * Runs an order header window for events: it fills a blank order from the customer and the
 * defaults, moves the item bookings when the start or end date changes, and maintains the holds,
 * payment terms and card fields. Handlers take the order row from header(), write it with replace
 * and finish with update. The date, time and discount boxes work in pairs: the enter handler
 * stores the old value, and the leave handler compares against it to decide whether bookings or
 * item lines must follow. gvDoingSubform ties the handlers together: while it is set, left() does
 * nothing and dateEntered keeps the old date already stored.
 */
#include "entry/nalto_frm.h"

#include "data/card_fields.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/customer_window.h"
#include "entry/order_ops.h"
#include "entry/ship_frm.h"
#include "orders/ord_book.h"
#include "orders/order_wide_prices.h"
#include "orders/stat_updt.h"
#include "orders/time_quantities.h"
#include "shell/pick_list.h"
#include "ui/window_registry.h"

#include <cassert>
#include <chrono>
#include <cstdlib>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
namespace Cust = data::AcctInfo;

constexpr std::string_view kPayByDefaultNote =
    "PAY BY being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";
constexpr std::string_view kTermsDefaultNote =
    "Terms being set to default.  You can change default using File Maintenance|Edit List of "
    "Valid Data.";

// The default notes go with the next key, and at the latest after a while: the window's entry
// rule runs at start-up too, where no one may be there to press one.
constexpr std::chrono::seconds kDefaultNoteTime{2};

// Lower bound for dates that may move a booking. dateLeft compares with a strict greater-than, so
// 1 January 1990 itself moves nothing either.
const engine::Date kDatesBegin = engine::Date::fromYmd(1990, 1, 1);

std::string upperTrimmed(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// Compares only the beginning, after trimming and upper-casing, so a code such as " Terms 30"
// counts as a terms pay-by.
bool isTermsPayBy(std::string_view code) {
    return upperTrimmed(code).starts_with("TERMS");
}

// The stored old dates are engine::Value globals that may hold something other than a date; such a
// value becomes the empty date.
engine::Date dateOf(const engine::Value& value) {
    return value.isDate() ? value.date() : engine::Date();
}

std::string_view dateField(EventEnd which) {
    return which == EventEnd::Start ? Hdr::estdt : Hdr::eendt;
}

std::string_view timeField(EventEnd which) {
    return which == EventEnd::Start ? Hdr::sttm : Hdr::entm;
}

// Ties a pick list to the order: the lookup cursor and the column it lists, then the header fields
// that take the answer. An empty secondField means that the answer goes whole into codeField.
struct PickTarget {
    std::string_view cursor;
    std::string_view column;
    std::string_view codeField;
    std::string_view secondField;
};

PickTarget pickTarget(NaltoPick field) {
    switch (field) {
    case NaltoPick::EventType:
        return {"etype", "cddat", Hdr::eventtype, Hdr::eventdesc};
    case NaltoPick::Source:
        return {"source", "lucode", Hdr::source, {}};
    case NaltoPick::PayBy:
        return {"payby", "cddat", Hdr::typepaycd, Hdr::typepay};
    case NaltoPick::Terms:
        return {"terms", "cddat", Hdr::termscd, Hdr::terms};
    case NaltoPick::TaxCat:
        break;
    }
    // TaxCat leaves the switch to return here, so the function has a result on every path. Its
    // second field is the numeric tax rate, not a description, which is why pick() converts that
    // part.
    return {"taxrates", "cddat", Hdr::taxcat, Hdr::taxrate};
}

} // namespace

std::string naltoFrmCaption() {
    return "Order Information" + std::string(66, ' ') + "Order Information";
}

// Gives the first Saturday strictly after the workstation date. The search starts one day on, so a
// Friday gives the next day, while a Saturday gives the Saturday a week later.
engine::Date proposedEventStart(engine::Date workstationDate) {
    constexpr int kSaturday = 7;
    engine::Date day = workstationDate.addDays(1);
    while (day.dayOfWeek() != kSaturday) {
        day = day.addDays(1);
    }
    return day;
}

NaltoFrmController::NaltoFrmController(shell::Globals& g, const NaltoServices& services)
    : m_g(g), m_services(services) {
    // Read once when the controller is built; a later change to the company's flag does not reach
    // m_taxFieldsShown through this code.
    m_taxFieldsShown = data::flagOf(g.workAreas().find(data::CoCtrl::kAlias), data::CoCtrl::taxcats);
}

// Puts tmporder back on record 1 before handing it out, unless the table is empty. Handlers call
// it again after dialogs, bookings and other windows instead of relying on a position taken
// earlier.
engine::OpenTable& NaltoFrmController::header() const {
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, kNaltoFrm);
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

// Null when acctinfo is not open or stands at end of file, so callers must test the result before
// reading customer fields.
engine::OpenTable* NaltoFrmController::customer() const {
    engine::OpenTable* cust = m_g.workAreas().find(Cust::kTable);
    return cust && !cust->eof() ? cust : nullptr;
}

bool NaltoFrmController::customerLocked() const {
    const engine::OpenTable* cust = customer();
    return cust && isLocked(cust->text(Cust::lockedacct));
}

// Shows the note for two seconds and then opens the finance window by name. Without a window
// registry only the note appears.
void NaltoFrmController::creditPopup(std::string_view note) {
    m_g.dialogs().wait({std::string(note), std::chrono::seconds(2), false, false});
    if (m_services.booking.windows) {
        m_services.booking.windows->open(kFinFrm);
    }
}

// Fills only what is blank, so an address typed for this event survives. Both activation and
// refreshPlace come through here; only activation asks for the extension.
void NaltoFrmController::fillPlaceFromCustomer(bool withExtension) {
    engine::OpenTable* cust = customer();
    if (!cust) {
        return;
    }
    engine::OpenTable& order = header();
    if (engine::isBlank(order.text(Hdr::shipaddr1))) {
        order.replace(Hdr::shipaddr1, cust->text(Cust::addr1));
    }
    if (engine::isBlank(order.text(Hdr::area))) {
        // Area and ship city are written as a pair, so a blank area replaces the ship city even
        // when that already holds a value.
        order.replace({{Hdr::area, cust->text(Cust::city)}, {Hdr::shipcity, cust->text(Cust::city)}});
    }
    if (engine::isBlank(order.text(Hdr::mappage))) {
        order.replace(Hdr::mappage, cust->text(Cust::mappage));
    }
    const std::string phone(engine::trim(order.text(Hdr::shipphone)));
    // A phone box left with only its mask holds dashes and blanks: "   -   -" trims to "-   -" and
    // counts as empty. The extension is copied only together with the phone, so it is not attached
    // to a different number.
    if (phone.empty() || phone.starts_with("-   -")) {
        order.replace(Hdr::shipphone, cust->text(Cust::phone));
        if (withExtension) {
            order.replace(Hdr::shipext, cust->text(Cust::ext));
        }
    }
    order.update();
}

// The steps build on each other: the customer number and place come first, then the discount, then
// the pay-by, whose terms depend on the code chosen. Returns false while a subform is being
// handled.
bool NaltoFrmController::activated() {
    engine::OpenTable& order = header();
    engine::OpenTable* cust = customer();

    // 1. The customer in focus, the ship-via default, the place from the customer.
    order.replace(Hdr::custnumbr, cust ? cust->text(Cust::acctnum) : std::string());
    if (engine::isBlank(order.text(Hdr::shipviacd))) {
        order.replace({{Hdr::shipviacd, std::string(engine::trim(m_g.gvShipByCd1))},
                       {Hdr::shipvia, std::string(engine::trim(m_g.gvShipByDat1))}});
    }
    order.update();
    fillPlaceFromCustomer(true);

    // 2. A new order takes the customer's discount and waiver.
    if (cust && order.date(Hdr::estdt).isEmpty()) {
        // A discount already on the order wins: with 5 on the order and 10 on the customer it
        // stays 5, while 0 becomes 10.
        if (order.number(Hdr::prcntdscnt) == 0 && cust->number(Cust::pctdiscnt) != 0) {
            order.replace(Hdr::prcntdscnt, cust->number(Cust::pctdiscnt));
        }
        if (cust->logical(Cust::nowaiver)) {
            order.replace(Hdr::waiveprcnt, 0.0);
        }
        order.update();
    }

    // 3. The pay-by of the customer, or the default.
    if (engine::isBlank(order.text(Hdr::typepaycd))) {
        if (cust) {
            order.replace({{Hdr::typepaycd, engine::upper(cust->text(Cust::typepaycd))},
                           {Hdr::typepay, engine::upper(cust->text(Cust::typepay))}});
            order.update();
        }
        // Runs after the customer's code is copied, so the general default applies only if that
        // was blank too. The rule also sets or clears the terms to match.
        applyPayByRule();
    }
    return !m_g.gvDoingSubform;
}

// Brings the derived fields into line with the two dates when the window is left: the event
// moments, toshipdt and instoredt. It stops at once if a subform caused the leaving, because the
// user is still working on the order.
void NaltoFrmController::left() {
    if (m_g.gvDoingSubform) {
        return;
    }
    engine::OpenTable& order = header();
    // Acts only when instoredt differs from the end date, so an order already in line is not
    // rewritten here.
    auto endInLine = [&] {
        const engine::Date end = order.date(Hdr::eendt);
        if (!end.isEmpty() && end != order.date(Hdr::instoredt)) {
            m_g.nochanges = false;
            order.replace({{Hdr::eventen, orders::orderMoment(end, order.text(Hdr::entm))},
                           {Hdr::instoredt, end}});
            order.update();
        }
    };
    auto startInLine = [&] {
        const engine::Date start = order.date(Hdr::estdt);
        if (!start.isEmpty() && start != order.date(Hdr::toshipdt)) {
            m_g.nochanges = false;
            order.replace({{Hdr::eventst, orders::orderMoment(start, order.text(Hdr::sttm))},
                           {Hdr::toshipdt, start}});
            order.update();
        }
    };
    endInLine();
    dateEntered(EventEnd::End);
    startInLine();
    dateEntered(EventEnd::Start);
    // Repeated because dateEntered may just have proposed a start date; the first call could not
    // yet carry that date to eventst and toshipdt.
    startInLine();
}

void NaltoFrmController::boxEntered() {
    m_g.nochanges = false;
}

// Stores the date that dateLeft will compare with. When focus returns from the calendar,
// gvDoingSubform is still set, so the stored date stays the one from before the pick and the
// booking moves from the right day. The flag is then cleared for the next entry.
void NaltoFrmController::dateEntered(EventEnd which) {
    engine::OpenTable& order = header();
    m_g.nochanges = false;
    if (which == EventEnd::Start) {
        if (!m_g.gvDoingSubform) {
            m_g.gvOrigShipDt = engine::Value(order.date(Hdr::estdt));
        }
        m_g.gvDoingSubform = false;
        // A proposal moves no booking: the order had no start to move from.
        if (dateNotSet(order.date(Hdr::estdt))) {
            order.replace(Hdr::estdt, proposedEventStart(m_g.gvWsDate));
            order.update();
        }
        return;
    }
    if (order.date(Hdr::eendt).isEmpty()) {
        order.replace(Hdr::eendt, order.date(Hdr::estdt));
        order.update();
        // The previous end is the filled one, so the leave rule moves nothing.
        m_g.gvOrigEstInDt = engine::Value(order.date(Hdr::eendt));
        // Called for its writes alone: since old and new end are equal, it goes straight to
        // filling eventen and instoredt.
        dateLeft(EventEnd::End);
    }
    if (!m_g.gvDoingSubform) {
        m_g.gvOrigEstInDt = engine::Value(order.date(Hdr::eendt));
    }
    m_g.gvDoingSubform = false;
}

// Takes the order out at the old dates and puts it back at the new ones. Both calls share one
// step, and keep() is reached only after both have returned. REMOVE needs the old dates, so
// callers must pass them explicitly; the header already holds the new ones.
void NaltoFrmController::moveBookings(engine::Date oldStart, engine::Date oldEnd,
                                      engine::Date newStart, engine::Date newEnd) {
    const std::string ordernumbr = header().text(Hdr::ordernumbr);
    m_g.availchange = true;
    orders::WholeOrderStep step(m_g, m_services.booking);
    orders::OrdBook(step, ordernumbr, "REMOVE", engine::Value(oldStart), engine::Value(oldEnd));
    orders::OrdBook(step, ordernumbr, "ADD", engine::Value(newStart), engine::Value(newEnd));
    step.keep();
}

// Requires that dateEntered or spin has stored the old date first. A changed date moves the
// bookings only if the old date and the opposite end are both real dates and InvtItem agrees;
// otherwise only the derived fields are written.
void NaltoFrmController::dateLeft(EventEnd which) {
    engine::OpenTable& order = header();
    const engine::Date start = order.date(Hdr::estdt);
    const engine::Date end = order.date(Hdr::eendt);
    if (which == EventEnd::Start) {
        const engine::Date before = dateOf(m_g.gvOrigShipDt);
        if (start != before && before > kDatesBegin && end > kDatesBegin && orders::InvtItem(m_g)) {
            // With a start of 10 June and an end of 12 June, a new start of 15 June is put back to
            // 10 June, and the return leaves bookings and derived fields untouched. A start equal
            // to the end is accepted.
            if (end < start) {
                m_g.dialogs().ok("Resetting Date.", {"To make event later set ending date later first."});
                order.replace(Hdr::estdt, before);
                order.update();
                return;
            }
            moveBookings(before, end, start, end);
        }
        // Taken afresh because booking may have moved the table's pointer; header() returns to
        // record 1.
        engine::OpenTable& written = header();
        written.replace({{Hdr::eventst, orders::orderMoment(start, written.text(Hdr::sttm))},
                         {Hdr::toshipdt, start}});
        written.update();
        return;
    }
    const engine::Date before = dateOf(m_g.gvOrigEstInDt);
    if (end != before && start > kDatesBegin && before > kDatesBegin && orders::InvtItem(m_g)) {
        // The mirror of the start rule: an end set before the start returns to its old value, and
        // nothing is booked.
        if (end < start) {
            m_g.dialogs().ok("Resetting Date.", {"To make event sooner set starting date earlier first."});
            order.replace(Hdr::eendt, before);
            order.update();
            return;
        }
        moveBookings(start, before, start, end);
    }
    engine::OpenTable& written = header();
    written.replace({{Hdr::eventen, orders::orderMoment(end, written.text(Hdr::entm))},
                     {Hdr::instoredt, end}});
    written.update();
}

// Does the work of entering, typing and leaving in one go. The old date must be stored before the
// replace: spinning 10 June by 1 makes dateLeft see a move from 10 to 11 June. An empty date has
// nothing to step from and is left alone.
void NaltoFrmController::spin(EventEnd which, int days) {
    engine::OpenTable& order = header();
    const engine::Date date = order.date(dateField(which));
    if (date.isEmpty()) {
        return;
    }
    (which == EventEnd::Start ? m_g.gvOrigShipDt : m_g.gvOrigEstInDt) = engine::Value(date);
    m_g.nochanges = false;
    order.replace(dateField(which), date.addDays(days));
    order.update();
    dateLeft(which);
}

// Writes the picked day but moves no booking; that waits for dateLeft. The subform flag is
// deliberately still set on return, so that dateEntered keeps the date from before the calendar.
void NaltoFrmController::dateCalendar(EventEnd which) {
    m_g.gvDoingSubform = true;
    // Cleared first so that an empty caldate afterwards means no day was picked.
    m_g.caldate = engine::Date();
    if (m_services.calendar) {
        m_services.calendar();
    }
    if (!m_g.caldate.isEmpty()) {
        engine::OpenTable& order = header();
        order.replace(dateField(which), m_g.caldate);
        order.update();
    }
}

// Keeps the time text for timeLeft to compare with, separately for start and end.
void NaltoFrmController::timeEntered(EventEnd which) {
    m_g.nochanges = false;
    m_g.gvDoingSubform = false;
    (which == EventEnd::Start ? m_startTimeBefore : m_endTimeBefore) =
        header().text(timeField(which));
}

// Rewrites the event moment on every leave, but passes the new time to the item lines only when
// the text differs from what timeEntered stored.
void NaltoFrmController::timeLeft(EventEnd which) {
    engine::OpenTable& order = header();
    std::string text = order.text(timeField(which));
    // The key that opens the time list never belongs to the time.
    if (!text.empty() && (text[0] == 't' || text[0] == 'T')) {
        text = text.substr(1);
        order.replace(timeField(which), text);
        order.update();
    }
    const bool start = which == EventEnd::Start;
    const engine::DateTime moment =
        orders::orderMoment(order.date(dateField(which)), order.text(timeField(which)));
    order.replace(start ? Hdr::eventst : Hdr::eventen, moment);
    order.update();
    std::string& before = start ? m_startTimeBefore : m_endTimeBefore;
    const std::string now = header().text(timeField(which));
    if (now != before) {
        orders::ReTmItms(m_g, start ? "START" : "END", moment);
        // Remembering the new text keeps a second leave without a fresh entry from retiming the
        // items again.
        before = now;
    }
}

// As with the calendar, gvTod is emptied first so an abandoned list changes nothing, and the
// subform flag stays set until a date or time box is entered.
void NaltoFrmController::timeList(EventEnd which) {
    m_g.gvDoingSubform = true;
    m_g.gvTod.clear();
    if (m_services.timeList) {
        m_services.timeList();
    }
    if (!m_g.gvTod.empty()) {
        engine::OpenTable& order = header();
        order.replace(timeField(which), m_g.gvTod);
        order.update();
    }
}

// Valid for holds 1 to 3, and expects the box's new value to be on the order already. The status
// update runs last, after any credit hold has been restored, so it works from the final holds.
void NaltoFrmController::holdClicked(int n) {
    assert(n >= 1 && n <= 3);
    engine::OpenTable& order = header();
    if (order.text(Hdr::whyhold(n)).starts_with("CREDIT") && customerLocked()) {
        order.replace(Hdr::orderhold(n), true);
        order.update();
        creditPopup("Credit not able to be cleared by order taker.");
    }
    // Reads the hold again after the credit rule: a restored credit hold is on and gets no time,
    // while a hold that is off is stamped with the moment of release.
    if (!header().logical(Hdr::orderhold(n))) {
        engine::OpenTable& written = header();
        written.replace(Hdr::ordholdtm(n), m_g.clock().now());
        written.update();
    }
    orders::StatUpdt(m_g, m_services.booking);
}

// Switches off all six holds, then goes through the first three, which have a reason and a time
// here. A reason beginning with CREDIT goes back on if the customer is locked. The status is
// updated once at the end, not per hold.
void NaltoFrmController::clearAll() {
    m_g.nochanges = false;
    engine::OpenTable& order = header();
    for (int n = 1; n <= 6; ++n) {
        order.replace(Hdr::orderhold(n), false);
    }
    order.update();
    // Read once before the loop, so the finance window opened by creditPopup cannot change the
    // answer between holds.
    const bool locked = customerLocked();
    for (int n = 1; n <= 3; ++n) {
        engine::OpenTable& row = header();
        if (row.text(Hdr::whyhold(n)).starts_with("CREDIT") && locked) {
            row.replace(Hdr::orderhold(n), true);
            row.update();
            creditPopup("Credit not able to be cleared.  Account has a credit lock.");
        }
        engine::OpenTable& stamped = header();
        stamped.replace(Hdr::ordholdtm(n), m_g.clock().now());
        stamped.update();
    }
    orders::StatUpdt(m_g, m_services.booking);
}

void NaltoFrmController::discountEntered() {
    m_g.initvalue = engine::Value(header().number(Hdr::prcntdscnt));
    m_g.nochanges = false;
}

// Compares with the value stored on entry. Going from 10 to 15 asks whether to reprice the lines;
// answering anything but Yes keeps 15 on the header and leaves the lines as they are.
void NaltoFrmController::discountLeft() {
    const double now = header().number(Hdr::prcntdscnt);
    if (!m_g.initvalue.isNumber() || m_g.initvalue.number() == now) {
        return;
    }
    // Stored before the question is asked, so another leave with the same value does not ask
    // again.
    m_g.initvalue = engine::Value(now);
    if (m_g.dialogs().ask("You have changed the discount %.",
                          {"Do you want all the item discounts changed."}) != platform::Answer::Yes) {
        return;
    }
    orders::repriceOrderLines(m_g, orders::LinePricing::OrderPercent, m_services.booking.windows);
}

void NaltoFrmController::priceFactorEntered() {
    orders::PriceFactorEntered(m_g);
}

void NaltoFrmController::priceFactorLeft() {
    orders::PriceFactorLeft(m_g, m_services.booking.windows);
}

// Shows the list for one code box and splits the answer at its first comma. The order counts as
// changed even if the list is abandoned. A picked pay-by does not settle the terms here; that
// happens in payByLeft.
void NaltoFrmController::pick(NaltoPick field, std::string_view typed) {
    const PickTarget target = pickTarget(field);
    m_g.nochanges = false;
    m_g.gvDoingSubform = true;
    shell::PickList list(m_g);
    if (engine::OpenTable* cursor = m_g.workAreas().find(target.cursor)) {
        const std::string column(target.column);
        // The lambda holds its own copy of the column name. Trailing blanks are trimmed from each
        // row, so they do not end up in the answer's text.
        list.setRows(*cursor, [column](const engine::OpenTable& row) {
            return std::string(engine::trimRight(row.text(column)));
        });
    }
    list.highlightFirstBeginning(typed);
    m_g.gvLkupVal.clear();
    if (m_services.runPickList) {
        m_services.runPickList(list);
    }
    const std::string answer = m_g.gvLkupVal;
    if (answer.empty()) {
        return;
    }
    engine::OpenTable& order = header();
    const std::size_t comma = answer.find(',');
    const bool split = comma != std::string::npos;
    // Without a comma, find gives npos and substr returns the whole answer, so the code is still
    // filled and the second part is empty.
    const std::string before = answer.substr(0, comma);
    const std::string after = split ? answer.substr(comma + 1) : std::string();
    const std::string whole(engine::trim(answer));
    switch (field) {
    case NaltoPick::TaxCat:
        // "A,8.25" gives category "A" and rate 8.25. strtod turns an empty or non-numeric second
        // part into 0.
        order.replace({{Hdr::taxcat, before}, {Hdr::taxrate, std::strtod(after.c_str(), nullptr)}});
        break;
    case NaltoPick::Source:
        order.replace(Hdr::source, whole);
        break;
    case NaltoPick::EventType:
        // An answer without a comma serves as both type and description, unlike pay-by and terms,
        // where the second field would then be blank.
        order.replace({{Hdr::eventtype, split ? std::string(engine::trim(before)) : whole},
                       {Hdr::eventdesc, split ? std::string(engine::trim(after)) : whole}});
        break;
    case NaltoPick::PayBy:
    case NaltoPick::Terms:
        order.replace({{target.codeField, std::string(engine::trim(before))},
                       {target.secondField, std::string(engine::trim(after))}});
        break;
    }
    order.update();
}

// Settles the pay-by first and then the terms, because only a code beginning with TERMS may carry
// terms. Blank terms take the customer's, then the general default; any other pay-by clears both
// terms fields.
void NaltoFrmController::applyPayByRule() {
    engine::OpenTable& order = header();
    if (engine::isBlank(order.text(Hdr::typepaycd))) {
        m_g.dialogs().wait({std::string(kPayByDefaultNote), kDefaultNoteTime, true, false});
        order.replace({{Hdr::typepaycd, m_g.gvPayByCd1}, {Hdr::typepay, m_g.gvPayByDat1}});
        order.update();
    }
    engine::OpenTable& written = header();
    if (isTermsPayBy(written.text(Hdr::typepaycd))) {
        engine::OpenTable* cust = customer();
        if (engine::isBlank(written.text(Hdr::termscd)) && cust) {
            written.replace({{Hdr::termscd, cust->text(Cust::termscd)}, {Hdr::terms, cust->text(Cust::terms)}});
        }
        // Tested again because there may be no customer, or the customer's own terms code may be
        // blank.
        if (engine::isBlank(written.text(Hdr::termscd))) {
            written.replace({{Hdr::termscd, m_g.gvTermsCd1}, {Hdr::terms, m_g.gvTermsDat1}});
        }
    } else {
        written.replace({{Hdr::termscd, ""}, {Hdr::terms, ""}});
    }
    written.update();
}

void NaltoFrmController::payByLeft() {
    applyPayByRule();
}

// Applies the same dependency from the terms side: text typed under another kind of pay-by is
// wiped. A blank code goes directly to the general default here, without looking at the customer's
// terms.
void NaltoFrmController::termsLeft() {
    engine::OpenTable& order = header();
    if (!isTermsPayBy(order.text(Hdr::typepaycd))) {
        order.replace({{Hdr::termscd, ""}, {Hdr::terms, ""}});
    } else if (engine::isBlank(order.text(Hdr::termscd))) {
        m_g.dialogs().wait({std::string(kTermsDefaultNote), kDefaultNoteTime, true, false});
        order.replace({{Hdr::termscd, m_g.gvTermsCd1}, {Hdr::terms, m_g.gvTermsDat1}});
    }
    order.update();
}

void NaltoFrmController::properCaseLeft(std::string_view field) {
    if (!m_g.gvMkProper) {
        return;
    }
    engine::OpenTable& order = header();
    order.replace(field, properCase(order.text(field)));
    order.update();
}

// Keeps the ship city equal to the area. Blanking the area does not blank the city.
void NaltoFrmController::areaLeft() {
    engine::OpenTable& order = header();
    if (!engine::isBlank(order.text(Hdr::area))) {
        order.replace(Hdr::shipcity, order.text(Hdr::area));
        order.update();
    }
}

void NaltoFrmController::refreshPlace() {
    if (m_g.dialogs().ask("Note.", {"About to replace Location, Area, Map Page and Phone # ",
                                    "on this form if they are blank with ", "customer billing data.",
                                    "Continue?"}) == platform::Answer::Yes) {
        // False leaves the extension as it is, even when the phone is replaced.
        fillPlaceFromCustomer(false);
    }
}

// A blank number, or one with a dash in fourth place such as "555-", gets the dashed mask.
// Anything else, such as "+44 20", gets none, so its own format can stand. The size test guards
// the index.
std::string NaltoFrmController::phoneMask() const {
    const std::string phone = header().text(Hdr::shipphone);
    return engine::isBlank(phone) || (phone.size() > 3 && phone[3] == '-') ? "999-999-9999" : "";
}

// A name in the box marks the order as confirmed; removing the name later does not take the mark
// back.
void NaltoFrmController::confirmerLeft() {
    engine::OpenTable& order = header();
    if (!engine::isBlank(order.text(Hdr::confirmer))) {
        order.replace(Hdr::confirmed, true);
        order.update();
    }
}

// The flag is set around the call so that left() does nothing if opening the window takes the
// focus away. It is cleared here, not by a later entry as with the lists.
void NaltoFrmController::openOrderOps() {
    m_g.gvDoingSubform = true;
    if (m_services.booking.windows) {
        m_services.booking.windows->open(kOrderOps);
    }
    m_g.gvDoingSubform = false;
}

// The stored field is sealed, so it is opened first and masked afterwards. A value that cannot be
// opened is treated as an empty string.
std::string NaltoFrmController::cardNumberShown() const {
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    return data::maskedCardNumber(cards.open(header().text(Hdr::ccnum)).value_or(std::string()));
}

std::string NaltoFrmController::cardValue(std::string_view field) const {
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    return cards.open(header().text(field)).value_or(std::string());
}

// Seals the typed text before the replace, so the order field receives the sealed form that
// cardValue and cardNumberShown expect to open.
void NaltoFrmController::cardValueAccepted(std::string_view field, const std::string& typed) {
    data::CardFields cards(m_g.paths().resolve(m_g.datadir));
    engine::OpenTable& order = header();
    order.replace(field, cards.seal(typed));
    order.update();
}

} // namespace zentu::entry
