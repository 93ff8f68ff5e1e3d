/*
 * Drives a dialog that edits the dates of the working order's header. Out and In live in two
 * members, loaded on opening and changed by typing, spinner or calendar; useDates compares them
 * with the header, and in RENT mode checks them and moves the reservations before the new dates
 * stand. Event and follow-up values go straight into the header, and a stored event date or time
 * is then combined into its moment field. So opened() has to run first, and a field has to be
 * written before its moment is computed.
 */
#include "entry/dt_change.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/kyt_ord_fm.h"
#include "orders/ord_book.h"
#include "orders/time_quantities.h"

#include <cctype>
#include <chrono>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

// An Out date on or before this day counts as not set. An In date equal to it fails too, because
// Out would then have to be either on or before the mark or later than In.
const engine::Date kBlankDateMark = engine::Date::fromYmd(1990, 1, 1);

// A prefix test that ignores leading blanks and case, so " Rental" also counts.
bool rentMode(const shell::Globals& g) {
    return engine::upper(engine::trimLeft(g.gvStartMode)).starts_with("RENT");
}

// In leaves the switch and takes the final return. dateAccepted handles Out and In before it gets
// here, so its call only asks for the event and follow-up fields.
std::string_view dateField(DateBox box) {
    switch (box) {
    case DateBox::EventStart:
        return Hdr::estdt;
    case DateBox::EventEnd:
        return Hdr::eendt;
    case DateBox::FollowUp:
        return Hdr::followupdt;
    case DateBox::Out:
        return Hdr::toshipdt;
    case DateBox::In:
        break;
    }
    return Hdr::instoredt;
}

} // namespace

// Reads left to right and must consume the whole text. "5:30 pm" gives hour 5, minute 30 and
// suffix PM, hence 17 * 3600 + 30 * 60 = 63000. The largest result is 86399, for 23:59:59.
std::optional<int> eventTimeOfDay(std::string_view typed) {
    const std::string text = engine::upper(engine::trim(typed));
    if (text.empty()) {
        return 0;
    }
    std::size_t pos = 0;
    // Takes the whole run of digits at pos and accepts it only when it is one or two long, so
    // "530" without a colon is refused rather than read as 5:30.
    auto digits = [&](int& out) {
        const std::size_t start = pos;
        out = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            out = out * 10 + (text[pos++] - '0');
        }
        return pos > start && pos - start <= 2;
    };
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digits(hour)) {
        return std::nullopt;
    }
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!digits(minute) || minute > 59) {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!digits(second) || second > 59) {
                return std::nullopt;
            }
        }
    }
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    // Whatever is left must be exactly AM, PM or nothing; "5 P" is refused.
    const std::string suffix = text.substr(pos);
    if (suffix == "AM" || suffix == "PM") {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 first, so 12AM is hour 0 and 12PM is hour 12. With a
        // suffix, hours 0 and 13 were refused above.
        hour = hour % 12 + (suffix == "PM" ? 12 : 0);
    } else if (!suffix.empty() || hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

DtChangeController::DtChangeController(shell::Globals& g, const DtChangeServices& services)
    : m_g(g), m_services(services) {}

// Puts the table back on record 1 at each call, so callers ask again after anything that may have
// moved the pointer. An empty table is left where it stands.
engine::OpenTable& DtChangeController::header() const {
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, kDtChange);
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

void DtChangeController::opened() {
    m_g.initvalue = engine::Value();
    m_out = header().date(Hdr::toshipdt);
    m_in = header().date(Hdr::instoredt);
}

std::string DtChangeController::outWeekday() const {
    return weekdayName(m_out);
}

std::string DtChangeController::inWeekday() const {
    return weekdayName(m_in);
}

// Changes only the dialog's value and the changed flag; the header keeps its old Out date, which
// useDates needs to see that the date moved.
void DtChangeController::outAccepted(engine::Date date) {
    m_out = date;
    m_g.nochanges = false;
}

void DtChangeController::inAccepted(engine::Date date) {
    m_in = date;
    m_g.nochanges = false;
}

void DtChangeController::spinOut(shell::SpinArrow arrow) {
    if (m_out.isEmpty()) {
        return;
    }
    // Saved before outAccepted overwrites m_out.
    m_g.gvOrigShipDt = m_out;
    outAccepted(shell::spunDate(m_out, arrow, shell::SpinUnit::Days));
}

void DtChangeController::spinIn(shell::SpinArrow arrow) {
    if (m_in.isEmpty()) {
        return;
    }
    m_g.gvOrigEstInDt = m_in;
    inAccepted(shell::spunDate(m_in, arrow, shell::SpinUnit::Days));
}

void DtChangeController::boxEntered(DateBox box) {
    m_g.nochanges = false;
    engine::OpenTable& order = header();
    if (box == DateBox::EventStart && dateNotSet(order.date(Hdr::estdt))) {
        order.replace(Hdr::estdt, m_out);
        order.update();
    } else if (box == DateBox::EventEnd && dateNotSet(order.date(Hdr::eendt))) {
        order.replace(Hdr::eendt, m_in);
        order.update();
    }
}

void DtChangeController::timeEntered() {
    m_g.nochanges = false;
}

// Reads date and time back from the header, so callers store and update them first.
void DtChangeController::eventMoment(TimeBox box) {
    engine::OpenTable& order = header();
    const bool start = box == TimeBox::Start;
    const engine::Date date = order.date(start ? Hdr::estdt : Hdr::eendt);
    const std::string time = order.text(start ? Hdr::sttm : Hdr::entm);
    // A time the dialog reads, seconds included, is kept to the second.
    const std::optional<int> seconds = eventTimeOfDay(time);
    // The test is whether a time was read, not its value: midnight gives 0 and still counts. With
    // an unreadable time or an empty date, orderMoment decides instead.
    order.replace(start ? Hdr::eventst : Hdr::eventen,
                  seconds && !date.isEmpty() ? engine::DateTime(date, *seconds)
                                             : orders::orderMoment(date, time));
    order.update();
}

void DtChangeController::dateAccepted(DateBox box, engine::Date date) {
    if (box == DateBox::Out) {
        outAccepted(date);
        return;
    }
    if (box == DateBox::In) {
        inAccepted(date);
        return;
    }
    engine::OpenTable& order = header();
    order.replace(dateField(box), date);
    order.update();
    if (box == DateBox::EventStart) {
        // An event given its start but no end ends on the Out date (the event edition: the
        // day it starts).
        if (!date.isEmpty() && order.date(Hdr::eendt).isEmpty()) {
            // Only an empty end date is filled, so one already entered is kept. It is updated
            // before eventMoment reads it.
            order.replace(Hdr::eendt, m_g.gvNaltoAcct ? date : m_out);
            order.update();
            eventMoment(TimeBox::End);
        }
        eventMoment(TimeBox::Start);
    } else if (box == DateBox::EventEnd) {
        eventMoment(TimeBox::End);
    }
}

// "T5PM" is stored as "5PM". A lone T leaves an empty text, which reads as midnight and is stored
// empty, not refused.
std::string DtChangeController::timeAccepted(TimeBox box, std::string_view typed) {
    std::string text(typed);
    if (!text.empty() && (text.front() == 't' || text.front() == 'T')) {
        text.erase(0, 1);
    }
    text = std::string(engine::trim(text));
    const bool refused = !eventTimeOfDay(text);
    if (refused) {
        text = "12:00:00AM";
    }
    engine::OpenTable& order = header();
    order.replace(box == TimeBox::Start ? Hdr::sttm : Hdr::entm, text);
    order.update();
    eventMoment(box);
    if (refused) {
        // The box shows midnight while the note says why.
        if (timeStored) {
            timeStored(box);
        }
        m_g.dialogs().wait({box == TimeBox::Start
                                ? "START TIME IS INVALID.  REPLACED WITH 12:00:00AM."
                                : "END TIME IS INVALID.  REPLACED WITH 12:00:00AM.",
                            std::chrono::seconds(4), false, false});
    }
    return text;
}

std::optional<engine::Date> DtChangeController::calendar(DateBox box) {
    m_g.gvDoingSubform = true;
    if (m_services.calendar) {
        m_services.calendar();
    }
    m_g.gvDoingSubform = false;
    if (m_g.caldate.isEmpty()) {
        return std::nullopt;
    }
    const engine::Date picked = m_g.caldate;
    // The other boxes only get the day returned; nothing is written for them until dateAccepted is
    // called.
    if (box == DateBox::Out || box == DateBox::In) {
        dateAccepted(box, picked);
    }
    return picked;
}

std::optional<std::string> DtChangeController::timeList(TimeBox box) {
    m_g.gvDoingSubform = true;
    // Cleared first so that a choice left from an earlier opening is not taken as this one's
    // answer.
    m_g.gvTod.clear();
    if (m_services.timeList) {
        m_services.timeList();
    }
    m_g.gvDoingSubform = false;
    if (engine::isBlank(m_g.gvTod)) {
        return std::nullopt;
    }
    return timeAccepted(box, m_g.gvTod);
}

void DtChangeController::hint(char letter) {
    const char* text =
        letter == 'T'
            ? "This T means you can right click or type a T in the associated field and get the "
              "time list."
            : "This D means you can right click or type a D in the associated field and get the "
              "calendar.";
    m_g.dialogs().wait({text, std::chrono::seconds(5), false, false});
}

bool DtChangeController::useDates() {
    engine::OpenTable& order = header();
    // The old dates are read before anything is written, because the REMOVE booking must name the
    // period the reservations hold now.
    const engine::Date oldOut = order.date(Hdr::toshipdt);
    const engine::Date oldIn = order.date(Hdr::instoredt);

    // In other modes the checks and the reservation move are skipped, and the dates are written as
    // they stand.
    if (rentMode(m_g)) {
        // 1. The checks. An Out date not set never passes, whatever the In date.
        const bool outBad = m_out <= kBlankDateMark || m_out > m_in;
        // Equal dates pass, so an order may go out and come back on the same day with a span of 0.
        const bool inBad = m_in < kBlankDateMark || m_in < m_out;
        if (outBad || inBad) {
            m_g.dialogs().ok("Dates entered are Invalid.", {"Resetting dates."});
            return false;
        }
        const std::int64_t span = m_out.daysUntil(m_in);
        // 731 days is two years with one leap day: January 1, 2024 to January 1, 2026 is 366 + 365
        // = 731 and passes, one day more is refused.
        if (span > 731) {
            m_g.dialogs().ok("Use repeat bookings method.", {"Dates cannot span more than two years."});
            return false;
        }
        // 2. The month warning.
        if (span > 31) {
            // A warning only; the move goes on. January 1 to February 1 is 31 days and stays
            // silent, February 2 makes 32 and warns.
            m_g.dialogs().ok("", {"Dates span more than 31 days ",
                                  "Check the LONG TERM box on the Order Info Form",
                                  "to avoid warning messages when restting availability."});
        }
        // 3. The reservations move with the dates.
        if ((m_out != oldOut || m_in != oldIn) && orders::InvtItem(m_g)) {
            m_g.nochanges = false;
            m_g.availchange = true;
            const std::string ordernumbr = order.text(Hdr::ordernumbr);
            // One step spans the removal, the header write and the new booking, and keep() is
            // reached only after all three have returned.
            orders::WholeOrderStep step(m_g, m_services.booking);
            if (!isCopiedOrderDate(oldOut)) {
                orders::OrdBook(step, ordernumbr, "REMOVE", oldOut, oldIn);
            }
            // Asked for again so the write lands on record 1 wherever the booking left the table.
            // The header holds the new dates before ADD runs.
            engine::OpenTable& written = header();
            written.replace({{Hdr::toshipdt, m_out}, {Hdr::instoredt, m_in}});
            written.update();
            orders::OrdBook(step, ordernumbr, "ADD", m_out, m_in);
            step.keep();
        }
    }

    // 4. The dates, unless the move has written them already.
    engine::OpenTable& written = header();
    if (written.date(Hdr::toshipdt) != m_out || written.date(Hdr::instoredt) != m_in) {
        written.replace({{Hdr::toshipdt, m_out}, {Hdr::instoredt, m_in}});
        written.update();
    }

    // 5. Holidays warn and stop nothing.
    for (const engine::Date holiday : m_g.gvHoliDates) {
        // Without this skip, an Out or In date left empty outside RENT mode would match an empty
        // slot and warn of a holiday.
        if (holiday.isEmpty()) {
            continue;
        }
        if (m_out == holiday) {
            m_g.dialogs().ok("Warning", {"Delivery date is a holiday."});
        }
        if (m_in == holiday) {
            m_g.dialogs().ok("Warning", {"Return date is a holiday."});
        }
    }
    return true;
}

// Needs no undo for Out and In, since the header gets them only in useDates and opened() loads the
// boxes afresh.
void DtChangeController::abandon() {
    m_g.dialogs().wait({"Dates have not been changed.", std::chrono::milliseconds(0), true, false});
}

} // namespace zentu::entry
