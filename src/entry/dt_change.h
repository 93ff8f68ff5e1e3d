// The dates dialog DtChange "Enter Dates & Times": the working order's Out and In dates, the
// event's dates and times and the follow-up date, and the move of the order's reservations to
// new dates.
//
// The Out and In boxes are the dialog's own values and reach tmporder only through Use These
// Dates; every other box is bound to its tmporder field and writes it when accepted, so
// Abandon Changes does not undo those.
#pragma once

#include "orders/line_booking.h"
#include "shell/date_dialogs.h"
#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::entry {

inline constexpr const char* kDtChangeCaption = "Enter Dates & Times";

// The seconds of the day that a typed event time gives: hours, optional minutes and seconds,
// optional AM or PM ("5PM", "5:30 pm", "17:30:15"); an empty time is midnight. None when the
// text is no time of day.
std::optional<int> eventTimeOfDay(std::string_view text);

struct DtChangeServices {
    orders::LineBookingServices booking; // OrdBook's moves of the reservations
    shell::CalendarRunner calendar;      // answers in caldate
    std::function<void()> timeList;      // TimeSet, answers in gvTod
};

enum class DateBox { Out, In, EventStart, EventEnd, FollowUp };
enum class TimeBox { Start, End };

class DtChangeController {
public:
    // Requires: tmporder and tmpitems open.
    DtChangeController(shell::Globals& g, const DtChangeServices& services);

    // Opening: initvalue nulled (the header's % Discount and Price Factor compare nothing when
    // next left) and the Out and In boxes loaded from the order.
    void opened();

    engine::Date out() const { return m_out; }
    engine::Date in() const { return m_in; }
    std::string outWeekday() const;
    std::string inWeekday() const;

    // The Out and In boxes accepted (typed or from the calendar).
    void outAccepted(engine::Date date);
    void inAccepted(engine::Date date);
    // A spinner step (up is a day earlier); nothing while the box is empty. The replaced date
    // goes to gvOrigShipDt or gvOrigEstInDt first.
    void spinOut(shell::SpinArrow arrow);
    void spinIn(shell::SpinArrow arrow);

    // Entering an event, time or follow-up box marks the order changed; an event date not yet
    // set takes the dialog's Out (start) or In (end) date.
    void boxEntered(DateBox box);
    void timeEntered();
    // Event start, end and follow-up dates accepted: written, and the event moments follow.
    void dateAccepted(DateBox box, engine::Date date);
    // A time accepted: a leading T of the time-list key dropped; an unreadable time becomes
    // "12:00:00AM" with its 4-second note; the event moment follows. Returns the box's text.
    std::string timeAccepted(TimeBox box, std::string_view typed);
    // Called when a refused time has been replaced, before its note: the box shows the time.
    std::function<void(TimeBox)> timeStored;

    // The calendar from a date box. Out and In take a picked day at once; the other boxes get
    // it back to hold until they are left. None when abandoned.
    std::optional<engine::Date> calendar(DateBox box);
    // The time list from a time box: a chosen time is accepted at once. None when "NONE" or
    // abandoned.
    std::optional<std::string> timeList(TimeBox box);
    // The hint letters "D" and "T": their note for 5 seconds.
    void hint(char letter);

    // Use These Dates (the button or F4): the checks, the move of the reservations, the dates
    // written, the holiday warnings. True when the dialog closes; false when a check refused
    // the dates (the boxes keep them, nothing is written).
    bool useDates();
    // Abandon Changes: the note until a key, and the dialog closes. The Out and In dates stay.
    void abandon();

private:
    engine::OpenTable& header() const;
    void eventMoment(TimeBox box);

    shell::Globals& m_g;
    DtChangeServices m_services;
    engine::Date m_out;
    engine::Date m_in;
};

} // namespace zentu::entry
