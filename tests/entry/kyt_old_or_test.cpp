// The older order header: dates typed, picked and spun move the bookings from the dates they
// are booked over; the defaults when the window loses the focus; the event times; its own
// holds and % Discount.
#include "header_fixture.h"

#include "data/customers.h"
#include "entry/kyt_old_or.h"
#include "orders/ord_book.h"

namespace zentu::entry::test {
namespace {

namespace Cust = data::AcctInfo;
namespace Line = data::OrdItem;
using platform::Answer;

// 6/1/2027 is a Tuesday.
constexpr const char* kLater = "message \"Resetting Date.\" [Ok] To make event later set ending "
                               "date later first. -> Ok\n";
// Expected when the In date would fall before the Out date; kLater is for an Out date after the In
// date. Both are compared whole, so wording and button must match exactly.
constexpr const char* kSooner = "message \"Resetting Date.\" [Ok] To make event sooner set "
                                "starting date earlier first. -> Ok\n";

class KytOldOrTest : public HeaderFixture {
public:
    // The time list stub reads timeAnswer when it is called, so a test may set the answer after
    // the window has been built.
    OldHeaderServices oldServices() {
        OldHeaderServices s;
        s.header = headerServices();
        s.timeList = [this] { g->gvTod = timeAnswer; };
        return s;
    }

    // Unset dates print as nothing: an order with only an Out date of May 24 reads "05/24/2027-".
    std::string dates() { return field(Hdr::toshipdt) + "-" + field(Hdr::instoredt); }

    // What the location holds once lines 1 and 2 are booked straight over `out` to `in`.
    std::string freshBooking(engine::Date out, engine::Date in) {
        // Starts over each time, so whatever was booked or changed before the call is gone. Tests
        // therefore take the expected holdings first and build their starting state with a second
        // call.
        fresh();
        // The dates go in before the lines, because entering a line books it over the header's
        // dates.
        setHeader({{Hdr::toshipdt, out}, {Hdr::instoredt, in}});
        enter(1, "CHAIR", 3);
        enter(2, "TENT", 1);
        return holdings();
    }

    std::string timeAnswer;
};

// Compares the holdings after a date change with those of an order booked directly over the final
// dates. A booking left behind on the old days, or made twice, would show as a difference.
TEST_F(KytOldOrTest, EachAcceptedDateMovesTheBookingsOnceOrIsRefused) {
    struct Case {
        const char* name;
        const char* mode;
        bool lines;
        BookedDate box;
        engine::Date typed;
        DateOutcome outcome;
        // For a refused or merely written date these stay June 1 and June 4, the dates the lines
        // were booked over at the start.
        engine::Date bookedOut, bookedIn; // where the lines end up booked
        const char* transcript;
    };
    const std::vector<Case> cases = {
        {"Tuesday-Friday to Monday", "RENT", true, BookedDate::Out, may(31), DateOutcome::Moved,
         may(31), june(4), ""},
        {"an Out date after the In date", "RENT", true, BookedDate::Out, june(5),
         DateOutcome::Refused, june(1), june(4), kLater},
        {"an In date equal to the Out date", "RENT", true, BookedDate::In, june(1),
         DateOutcome::Moved, june(1), june(1), ""},
        {"an In date before the Out date", "RENT", true, BookedDate::In, may(31),
         DateOutcome::Refused, june(1), june(4), kSooner},
        {"a later In date", "RENT", true, BookedDate::In, june(8), DateOutcome::Moved, june(1),
         june(8), ""},
        {"outside RENT the date is only written", "STORE", true, BookedDate::Out, may(31),
         DateOutcome::Taken, june(1), june(4), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = freshBooking(c.bookedOut, c.bookedIn);
        freshBooking(june(1), june(4));
        g->gvStartMode = c.mode;
        // Cleared after the bookings, so that a true further down comes from the window and not
        // from preparing the case.
        g->availchange = false;
        KytOldOrController window(*g, oldServices());
        EXPECT_EQ(window.dateAccepted(c.box, c.typed), c.outcome);
        EXPECT_EQ(holdings(), expected);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
        EXPECT_EQ(g->availchange, c.outcome == DateOutcome::Moved);
        // A refusal must also leave the header as it was: June 5 typed as the Out date is later
        // than June 4, so 06/01 stays.
        if (c.outcome == DateOutcome::Refused) {
            EXPECT_EQ(dates(), "06/01/2027-06/04/2027");
        }
    }
}

TEST_F(KytOldOrTest, WithoutItemLinesTheDatesChangeAndNothingIsBooked) {
    // The order has no item lines here, so this is the state that the change from June 1 to May 31
    // must leave untouched.
    const std::string released = holdings();
    KytOldOrController window(*g, oldServices());
    EXPECT_EQ(window.dateAccepted(BookedDate::Out, may(31)), DateOutcome::Taken);
    EXPECT_EQ(dates(), "05/31/2027-06/03/2027");
    EXPECT_EQ(holdings(), released);
}

TEST_F(KytOldOrTest, CalendarPicksAndSpinnersMoveOneDayAtATime) {
    // Out goes from June 1 to May 31 by the calendar and to May 30 by the spinner; In goes from
    // June 4 to June 5. The result must equal one booking over May 30 to June 5.
    const std::string expected = freshBooking(may(30), june(5));
    freshBooking(june(1), june(4));
    KytOldOrController window(*g, oldServices());
    // The empty date is the answer of an abandoned calendar. The accepted date between the two
    // calls does not use up an answer.
    calendarAnswers = {may(31), engine::Date()};
    EXPECT_EQ(window.dateCalendar(BookedDate::Out), DateOutcome::Moved);
    // Leaving the box afterwards with the picked date moves nothing more.
    EXPECT_EQ(window.dateAccepted(BookedDate::Out, may(31)), DateOutcome::Taken);
    EXPECT_EQ(window.dateCalendar(BookedDate::Out), DateOutcome::Refused); // abandoned
    EXPECT_EQ(window.spin(BookedDate::Out, true), DateOutcome::Moved);     // up: a day earlier
    EXPECT_EQ(window.spin(BookedDate::In, false), DateOutcome::Moved);     // down: a day later
    EXPECT_EQ(dates(), "05/30/2027-06/05/2027");
    EXPECT_EQ(holdings(), expected);
    EXPECT_EQ(window.weekday(BookedDate::Out), "Sunday");

    // With no date to count from, the spinner refuses and the box stays empty.
    setHeader({{Hdr::instoredt, engine::Date()}});
    EXPECT_EQ(window.spin(BookedDate::In, true), DateOutcome::Refused);
    EXPECT_EQ(field(Hdr::instoredt), "");
}

TEST_F(KytOldOrTest, ACopiedOrderIsBookedOnceWhenBothItsDatesAreSet) {
    const std::string expected = freshBooking(june(8), june(9));
    // Both dates of the copied order start at this value, which the window takes as not yet set:
    // June 8 as the Out date is accepted although it is later than this In date.
    const engine::Date mark = engine::Date::fromYmd(1990, 1, 1);
    fresh();
    // The fields are written directly instead of through enter(), so the lines exist without being
    // booked.
    setLineFields(1, {{Line::partnumbr, "CHAIR"}, {Line::orderqnty, 3.0}, {Line::shipqnty, 3.0},
                      {Line::salescat, "RENT"}});
    setLineFields(2, {{Line::partnumbr, "TENT"}, {Line::orderqnty, 1.0}, {Line::shipqnty, 1.0},
                      {Line::salescat, "RENT"}});
    setHeader({{Hdr::toshipdt, mark}, {Hdr::instoredt, mark}});
    const std::string unbooked = holdings();
    KytOldOrController window(*g, oldServices());
    EXPECT_EQ(window.dateAccepted(BookedDate::Out, june(8)), DateOutcome::Taken);
    EXPECT_EQ(holdings(), unbooked);
    // Only the second date completes the pair, and both lines are then booked together over June 8
    // to June 9.
    EXPECT_EQ(window.dateAccepted(BookedDate::In, june(9)), DateOutcome::Moved);
    EXPECT_EQ(holdings(), expected);
}

// The Out date comes from the workstation date, Monday May 24, and not from the clock, which
// stands at May 20. One week on gives May 31 as the next Monday.
TEST_F(KytOldOrTest, LosingTheFocusGivesANewOrderItsDatesAndBooksNothing) {
    const struct Case {
        const char* name;
        bool nalto;
        bool subform;
        const char* dates;
    } cases[] = {
        {"the next Monday", false, false, "05/24/2027-05/31/2027"},
        {"the client edition: the same day", true, false, "05/24/2027-05/24/2027"},
        {"a subform open: no In date", false, true, "05/24/2027-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The dates are emptied before the line is entered, so the holdings taken next belong to
        // an order without dates.
        setHeader({{Hdr::toshipdt, engine::Date()}, {Hdr::instoredt, engine::Date()}});
        enter(1, "CHAIR", 3);
        const std::string held = holdings();
        g->gvNaltoAcct = c.nalto;
        g->gvDoingSubform = c.subform;
        // Given a value first, so that finding it null afterwards proves that the window cleared
        // it.
        g->initvalue = engine::Value(5.0);
        KytOldOrController window(*g, oldServices());
        window.deactivated();
        EXPECT_EQ(dates(), c.dates);
        EXPECT_EQ(holdings(), held);
        EXPECT_TRUE(g->initvalue.isNull());
        EXPECT_FALSE(g->nochanges);
    }
    // An In box entered with neither date set stays empty.
    fresh();
    // The In box is entered while the Out date is still empty, so there is nothing to derive a
    // date from; entering the Out box then gives the workstation date.
    setHeader({{Hdr::toshipdt, engine::Date()}, {Hdr::instoredt, engine::Date()}});
    KytOldOrController window(*g, oldServices());
    EXPECT_TRUE(window.inEntered().isEmpty());
    EXPECT_EQ(window.outEntered(), may(24));
}

TEST_F(KytOldOrTest, EventTimesDropTheListKeyAndAnUnreadableTimeIsMidnight) {
    KytOldOrController window(*g, oldServices());
    // Passing through the start box is enough to give both event dates the order's Out date, June
    // 1.
    window.eventStartEntered();
    window.eventStartLeft();
    EXPECT_EQ(field(Hdr::estdt) + " " + field(Hdr::eendt), "06/01/2027 06/01/2027");
    // The first character is the list's key: "t5:30PM" is stored as 5:30PM and stamped 173000. The
    // typed "soonish" is kept as text, while its stamp gets 000000.
    timeAnswer = "t5:30PM";
    window.timeList(true);
    window.timeAccepted(false, "soonish");
    EXPECT_EQ(field(Hdr::sttm) + "|" + field(Hdr::entm), "5:30PM|soonish");
    EXPECT_EQ(working().value(Hdr::eventst).dateTime().stamp14(), "20270601173000");
    EXPECT_EQ(working().value(Hdr::eventen).dateTime().stamp14(), "20270601000000");
    window.hint(false);
    EXPECT_EQ(dialogs.transcript(), std::string("note ") + kDateHint + " (5000 ms) -> no key\n");
}

TEST_F(KytOldOrTest, DiscountGivesEveryPricedLineTheOrdersPercent) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        fresh();
        setLineFields(1, {{Line::partnumbr, "TENT"}, {Line::salescat, "RENT"}, {Line::price1, 100.0},
                          {Line::price2, 100.0}, {Line::shipqnty, 2.0}, {Line::subcount, 1.0},
                          {Line::timeqty, 1.0}, {Line::priceext, 200.0}});
        setLineFields(2, {{Line::partnumbr, "FREE"}, {Line::price1, 5.0}, {Line::shipqnty, 1.0},
                          {Line::timeqty, 1.0}, {Line::priceext, 5.0}});
        // A different percentage from the 10 entered later, to show that neither answer overwrites
        // usetdscnt.
        setHeader({{Hdr::usetdscnt, 7.0}});
        dialogs.answer(yes ? Answer::Yes : Answer::No);
        KytOldOrController window(*g, oldServices());
        // The calls keep the order of a real visit to the box: entered with the old percentage,
        // changed, then left, which is when the question is answered.
        window.discountEntered();
        setHeader({{Hdr::prcntdscnt, 10.0}});
        window.discountLeft();
        EXPECT_EQ(orders::test::money(line(1).number(Line::discount)) + " " +
                      orders::test::money(line(1).number(Line::priceext)) + " | " +
                      orders::test::money(line(2).number(Line::priceext)) + " | " +
                      field(Hdr::usetdscnt),
                  yes ? "10.00 180.00 | 5.00 | 7.00" : "0.00 200.00 | 5.00 | 7.00");
    }
}

TEST_F(KytOldOrTest, ClearHoldsStampsEveryHoldAndRebooksACancelledOrder) {
    enter(1, "CHAIR", 3);
    const std::string booked = holdings();
    setHeader({{Hdr::whyhold(1), "CANCELLED"}, {Hdr::whyhold(2), "PRICE QUOTE ONLY"}});
    // The box is set before holdClicked() because the window reads the state that the click has
    // already produced.
    setHeader({{Hdr::orderhold(1), true}});
    KytOldOrController window(*g, oldServices());
    window.holdClicked(1);
    // These two stop the test if the cancellation released nothing, since finding the same
    // holdings at the end would then prove no rebooking.
    ASSERT_EQ(field(Hdr::status), "CANCELLED");
    ASSERT_NE(holdings(), booked);
    window.clearHolds();
    EXPECT_EQ("[" + field(Hdr::status) + "]", "[]");
    EXPECT_EQ(holdings(), booked);
    // Only hold 1 was ticked, yet all six holds must carry a time.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(working().value(Hdr::ordholdtm(n)).dateTime().isEmpty()) << "hold " << n;
    }
}

TEST_F(KytOldOrTest, ACreditHoldOfALockedCustomerIsForTheOfficeToClear) {
    customer({{Cust::acctnum, "000123"}, {Cust::lockedacct, "y"}});
    // False is the box just after the order taker's click to clear it; the window must turn it
    // back on, tell the user and open FinFrm.
    setHeader({{Hdr::whyhold(3), "CREDIT"}, {Hdr::orderhold(3), false}});
    KytOldOrController window(*g, oldServices());
    window.holdClicked(3);
    EXPECT_EQ(field(Hdr::orderhold(3)), "T");
    EXPECT_EQ(dialogs.transcript(),
              "note Credit not able to be cleared by order taker. (2000 ms) -> no key\n");
    EXPECT_EQ(logText(), "FinFrm open\n");
}

} // namespace
} // namespace zentu::entry::test
