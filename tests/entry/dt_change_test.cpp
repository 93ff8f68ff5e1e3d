// The dates dialog: the checks of Use These Dates, the move of the reservations, holidays, the
// event dates and times, and Abandon Changes.
#include "header_fixture.h"

#include "entry/dt_change.h"
#include "orders/ord_book.h"

namespace zentu::entry::test {
namespace {

// Drives the dates dialog's controller without a window: opened() first, then accepted or spun
// dates, then useDates() or abandon(). The out and in dates stay in the controller until
// useDates() accepts them, when the header, the lines and the availability follow. Event dates and
// times go to the working header at once, so abandon() does not take them back. The tests compare
// header fields, holdings and the dialog transcript, and clear the transcript or the availchange
// flag just before the step under test.
class DtChangeTest : public HeaderFixture {
public:
    // The time list closure reads timeAnswer when it is called, so a test may set the answer after
    // the controller has been built. It captures this, so the services must not outlive the
    // fixture.
    DtChangeServices dialogServices() {
        DtChangeServices s;
        s.booking = services;
        s.calendar = headerServices().calendar;
        s.timeList = [this] { g->gvTod = timeAnswer; };
        return s;
    }

    // Reads the header, not the controller, and so tells whether the dialog's dates were really
    // stored.
    std::string dates() { return field(Hdr::toshipdt) + "-" + field(Hdr::instoredt); }

    std::string timeAnswer;
};

TEST_F(DtChangeTest, UseTheseDatesChecksTheDatesInRentMode) {
    const engine::Date out = june(1);
    // The cases sit on both sides of the limits: 31 days pass silently, 32 warn but still close,
    // 731 still close and 732 are refused. Out and in on the same day are valid. STORE mode
    // accepts even a reversed pair without a message.
    const struct Case {
        const char* name;
        const char* mode;
        engine::Date out;
        engine::Date in;
        bool closes;
        std::string shown;
    } cases[] = {
        {"731 days", "RENT", out, out.addDays(731), true,
         "message \"\" [Ok] Dates span more than 31 days  / Check the LONG TERM box on the Order "
         "Info Form / to avoid warning messages when restting availability. -> Ok\n"},
        {"732 days", "RENT", out, out.addDays(732), false,
         "message \"Use repeat bookings method.\" [Ok] Dates cannot span more than two years. -> "
         "Ok\n"},
        {"31 days", "RENT", out, out.addDays(31), true, ""},
        {"32 days", "RENT", out, out.addDays(32), true,
         "message \"\" [Ok] Dates span more than 31 days  / Check the LONG TERM box on the Order "
         "Info Form / to avoid warning messages when restting availability. -> Ok\n"},
        {"equal", "RENT", out, out, true, ""},
        {"reversed", "RENT", out, out.addDays(-1), false,
         "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n"},
        {"empty in", "RENT", out, engine::Date(), false,
         "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n"},
        {"empty out with an in date", "RENT", engine::Date(), out, false,
         "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n"},
        {"the copied-order mark", "RENT", engine::Date::fromYmd(1990, 1, 1), out, false,
         "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n"},
        {"reversed in STORE mode", "STORE", out, out.addDays(-1), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvStartMode = c.mode;
        // June 10 to 12 matches none of the cases, so a refused dialog that had written its dates
        // would show.
        setHeader({{Hdr::toshipdt, june(10)}, {Hdr::instoredt, june(12)}});
        DtChangeController dialog(*g, dialogServices());
        dialog.opened();
        dialog.outAccepted(c.out);
        dialog.inAccepted(c.in);
        // Drops whatever opening and entering the dates reported, leaving the messages of
        // useDates() alone to compare.
        dialogs.clearTranscript();
        EXPECT_EQ(dialog.useDates(), c.closes);
        EXPECT_EQ(dialogs.transcript(), c.shown);
        // A dialog that closes must have stored the case's dates; one that stays open must have
        // left June 10 to 12 in the header.
        EXPECT_EQ(dates(), c.closes ? (c.out.isEmpty() ? "" : platform::formatDate(c.out)) + "-" +
                                          (c.in.isEmpty() ? "" : platform::formatDate(c.in))
                                    : "06/10/2027-06/12/2027");
    }
}

TEST_F(DtChangeTest, NewDatesLeaveTheAvailabilityAsAFreshBookingWould) {
    // What booking the lines straight over 6/8 to 6/9 holds.
    setHeader({{Hdr::toshipdt, june(8)}, {Hdr::instoredt, june(9)}});
    enter(1, "CHAIR", 3);
    enter(2, "PLATE", 4);
    enter(3, "TENT", 1);
    const std::string fresh = holdings();
    // The release comes before the header gets other dates, because the lines were booked over
    // June 8 to 9 and must be taken off those days.
    orders::OrdBook(*g, services, "", "REMOVE");
    setHeader({{Hdr::toshipdt, june(1)}, {Hdr::instoredt, june(3)}});
    orders::OrdBook(*g, services, "", "ADD");
    // If both periods gave the same holdings, the final comparison would pass even with nothing
    // moved.
    ASSERT_NE(holdings(), fresh);

    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    dialog.outAccepted(june(8));
    dialog.inAccepted(june(9));
    // Cleared here so that a true value afterwards can come only from useDates().
    g->availchange = false;
    EXPECT_TRUE(dialog.useDates());
    EXPECT_EQ(holdings(), fresh);
    EXPECT_EQ(dates(), "06/08/2027-06/09/2027");
    EXPECT_TRUE(g->availchange);
    // The field may hold a date or a date with time, so it is reduced to the day before comparing.
    const engine::Value lineOut = line(1).value(data::OrdItem::outdt);
    EXPECT_EQ(lineOut.isDateTime() ? lineOut.dateTime().date() : lineOut.date(), june(8));
}

TEST_F(DtChangeTest, ACopiedOrderIsBookedOverItsNewDatesWithoutAReleaseFirst) {
    // A copy's lines were never booked; a release over 1/1/1990 would take from nothing.
    const engine::Date mark = engine::Date::fromYmd(1990, 1, 1);
    // The line's fields are set directly instead of through enter(), so the line exists without
    // being booked, as on a copy.
    setLineFields(1, {{data::OrdItem::partnumbr, "CHAIR"}, {data::OrdItem::orderqnty, 3.0},
                      {data::OrdItem::salescat, "RENT"}});
    setHeader({{Hdr::toshipdt, june(8)}, {Hdr::instoredt, june(9)}});
    // Books and releases once to record the expected holdings; the dialog then starts with nothing
    // held.
    orders::OrdBook(*g, services, "", "ADD");
    const std::string fresh = holdings();
    orders::OrdBook(*g, services, "", "REMOVE");
    // Both header dates carry the mark. Moving the booking in the usual way would begin with a
    // release over that day.
    setHeader({{Hdr::toshipdt, mark}, {Hdr::instoredt, mark}});

    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    dialog.outAccepted(june(8));
    dialog.inAccepted(june(9));
    EXPECT_TRUE(dialog.useDates());
    EXPECT_EQ(holdings(), fresh);
}

TEST_F(DtChangeTest, UnchangedDatesMoveNothingAndHolidaysWarnInTheirOrder) {
    enter(1, "CHAIR", 3);
    const std::string booked = holdings();
    // The order runs June 1 to 3. Slots 0 and 5 hit the return date and slot 2 the delivery date,
    // so the messages come as return, delivery, return: in slot order, with the repeated date
    // warned about twice.
    g->gvHoliDates[0] = june(3);
    g->gvHoliDates[2] = june(1);
    g->gvHoliDates[5] = june(3);
    g->gvHoliDates[6] = engine::Date::fromYmd(2026, 6, 1); // another year is no holiday
    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    g->availchange = false;
    dialogs.clearTranscript();
    // No date was accepted beforehand, so the dialog uses the dates that opened() took from the
    // header.
    EXPECT_TRUE(dialog.useDates());
    EXPECT_EQ(holdings(), booked);
    EXPECT_FALSE(g->availchange);
    EXPECT_EQ(dialogs.transcript(), "message \"Warning\" [Ok] Return date is a holiday. -> Ok\n"
                                    "message \"Warning\" [Ok] Delivery date is a holiday. -> Ok\n"
                                    "message \"Warning\" [Ok] Return date is a holiday. -> Ok\n");
}

TEST_F(DtChangeTest, AnOrderWithoutItemLinesTakesNewDatesWithoutAvailabilityChange) {
    // A part number of X with quantity zero does not count as an item line, so there is nothing to
    // book.
    setLineFields(1, {{data::OrdItem::partnumbr, "X "}, {data::OrdItem::orderqnty, 0.0}});
    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    // Only the in date changes; the out date stays at June 1 from the header.
    dialog.inAccepted(june(5));
    g->availchange = false;
    EXPECT_TRUE(dialog.useDates());
    EXPECT_EQ(dates(), "06/01/2027-06/05/2027");
    EXPECT_FALSE(g->availchange);
}

TEST_F(DtChangeTest, TheEventDatesDefaultFromTheDialogsDates) {
    setHeader({{Hdr::sttm, "5PM"}, {Hdr::entm, "11PM"}});
    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    dialog.outAccepted(june(2));
    // Entering the empty start box fills it from the dialog's out date, June 2, although the
    // header still has June 1 because useDates() has not run.
    dialog.boxEntered(DateBox::EventStart);
    EXPECT_EQ(field(Hdr::estdt), "06/02/2027");
    dialog.dateAccepted(DateBox::EventStart, june(2));
    EXPECT_EQ(field(Hdr::eendt), "06/02/2027");
    // The end date was already filled when the start was accepted, and entering its box leaves it
    // alone.
    dialog.boxEntered(DateBox::EventEnd);
    EXPECT_EQ(field(Hdr::eendt), "06/02/2027");
    // The stamps join event date and time: June 2 with 5PM gives 170000 as the time part, and 11PM
    // gives 230000.
    EXPECT_EQ(working().value(Hdr::eventst).dateTime().stamp14(), "20270602170000");
    EXPECT_EQ(working().value(Hdr::eventen).dateTime().stamp14(), "20270602230000");

    // The event edition ends an event on its own first day.
    setHeader({{Hdr::eendt, engine::Date()}});
    g->gvNaltoAcct = true;
    // The end date was emptied above, so June 4 can come only from this call.
    dialog.dateAccepted(DateBox::EventStart, june(4));
    EXPECT_EQ(field(Hdr::eendt), "06/04/2027");
}

TEST_F(DtChangeTest, TimesAreCheckedAndTheTimeListKeyIsDropped) {
    // Expected text is the box, a space, then the transcript, which is why a time taken without a
    // note ends in a space. A blank entry has to be typed as one space, since an empty string
    // selects the time list.
    const struct Case {
        const char* name;
        TimeBox box;
        std::string typed;     // empty: the time list
        std::string listPick;  // the list's answer
        std::string expected;  // the box, then the notes
    } cases[] = {
        {"25:00", TimeBox::End, "25:00", "",
         "12:00:00AM note END TIME IS INVALID.  REPLACED WITH 12:00:00AM. (4000 ms) -> no key\n"},
        {"a bad start", TimeBox::Start, "5 oclock", "",
         "12:00:00AM note START TIME IS INVALID.  REPLACED WITH 12:00:00AM. (4000 ms) -> no key\n"},
        {"T then 5PM from the list", TimeBox::End, "", "T5PM", "5PM "},
        {"NONE keeps the time", TimeBox::End, "", "", "10AM "},
        {"seconds and a small pm", TimeBox::Start, "5:30:15 pm", "", "5:30:15 pm "},
        {"empty is midnight", TimeBox::Start, " ", "", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Both boxes start at 10AM, so an empty answer from the list can be seen to leave the old
        // time in place.
        setHeader({{Hdr::sttm, "10AM"}, {Hdr::entm, "10AM"}});
        DtChangeController dialog(*g, dialogServices());
        dialog.opened();
        dialogs.clearTranscript();
        if (c.typed.empty()) {
            // A list answer of T5PM must arrive in the box as 5PM, without its leading key.
            timeAnswer = c.listPick;
            dialog.timeList(c.box);
        } else {
            dialog.timeAccepted(c.box, c.typed);
        }
        EXPECT_EQ(field(c.box == TimeBox::Start ? Hdr::sttm : Hdr::entm) + " " +
                      dialogs.transcript(),
                  c.expected);
    }
}

TEST_F(DtChangeTest, AbandonKeepsTheDatesButNotTheBoundBoxesUndone) {
    enter(1, "CHAIR", 3);
    const std::string booked = holdings();
    DtChangeController dialog(*g, dialogServices());
    // Any value that is not null will do; it shows that opened() clears initvalue.
    g->initvalue = engine::Value(12.5);
    dialog.opened();
    EXPECT_TRUE(g->initvalue.isNull());
    dialog.outAccepted(june(10));
    dialog.inAccepted(june(12));
    dialog.dateAccepted(DateBox::EventStart, june(11));
    dialogs.clearTranscript();
    dialog.abandon();
    // The dates accepted as June 10 and 12 never reached the header, but the event start of June
    // 11 did and remains.
    EXPECT_EQ(dates() + " " + field(Hdr::estdt), "06/01/2027-06/03/2027 06/11/2027");
    EXPECT_EQ(holdings(), booked);
    EXPECT_EQ(dialogs.transcript(), "note Dates have not been changed. (until key) -> no key\n");
}

TEST_F(DtChangeTest, SpinnersGoADayEarlierUpwardsAndRememberTheDateReplaced) {
    DtChangeController dialog(*g, dialogServices());
    dialog.opened();
    // Up moves June 1 back to May 31, across the month's end, and Down moves June 3 on to June 4.
    dialog.spinOut(shell::SpinArrow::Up);
    dialog.spinIn(shell::SpinArrow::Down);
    EXPECT_EQ(platform::formatDate(dialog.out()) + " " + platform::formatDate(dialog.in()) + " " +
                  dialog.outWeekday(),
              "05/31/2027 06/04/2027 Monday");
    // These hold the dates from before the spin, not the new ones shown in the dialog.
    EXPECT_EQ(g->gvOrigShipDt.date(), june(1));
    EXPECT_EQ(g->gvOrigEstInDt.date(), june(3));
}

} // namespace
} // namespace zentu::entry::test
