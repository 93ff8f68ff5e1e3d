/*
 * Calls SetAvail against the fixture's tables and compares the stored rows, the global overbooking
 * figures and the dialogs shown with exact text. A move carries an old window to give back and a
 * new one to book, and the helpers booking and release fill one side each. Expected day rows read
 * date, item, owned/ordered/available, then subrented/subbooked. Detail rows hold an order's or
 * workstation's share of a day. Later calls in a test build on rows left by earlier ones, so the
 * call order matters, and table-driven tests that need empty tables run TearDown and SetUp for
 * each case.
 */
#include "availability_fixture.h"

namespace zentu::availability::test {
namespace {

using SetAvailTest = AvailabilityFixture;

TEST_F(SetAvailTest, FirstBookingMakesDayAndDetailRowsAndReleaseEmptiesThem) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 5), 2));
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/2/3 sub 0/0\n"
                                   "03/05/2027 CHAIR 5/2/3 sub 0/0\n");
    EXPECT_EQ(details(data, "AvailDtl"), "03/04/2027 CHAIR [0000101|WS1] 2 sub 0/0\n"
                                         "03/05/2027 CHAIR [0000101|WS1] 2 sub 0/0\n");

    // Giving the units back keeps both kinds of row and brings their quantities to zero, so 5/2/3
    // becomes 5/0/5. The rows are not deleted.
    SetAvail(*g, release("CHAIR", "0000101", day(3, 4), day(3, 5), 2));
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/0/5 sub 0/0\n"
                                   "03/05/2027 CHAIR 5/0/5 sub 0/0\n");
    EXPECT_EQ(details(data, "AvailDtl"), "03/04/2027 CHAIR [0000101|WS1] 0 sub 0/0\n"
                                         "03/05/2027 CHAIR [0000101|WS1] 0 sub 0/0\n");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(SetAvailTest, OverbookingIsToldWithTheStoreLineAndItsDepth) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 2));
    // The first booking took 2 of 5 chairs, so 4 more make 6 ordered and 5 - 6 = -1 available.
    // That depth of 1 must show up in the day row, in gvCoWideOvBk and in the message text.
    ReservationMove second = booking("CHAIR", "0000102", day(3, 4), day(3, 4), 4);
    second.showMessages = true;
    SetAvail(*g, second);
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/6/-1 sub 0/0\n");
    EXPECT_EQ(g->gvCoWideOvBk, 1);
    EXPECT_EQ(dialogs.transcript(),
              "message \"ITEM OVERBOOKED\" [Ok] CHAIR: White folding chair / 4 wanted from "
              "03/04/2027 to 03/04/2027 / 5 owned 6 ordered 1 overbooked IN STORE. -> Ok\n");
}

TEST_F(SetAvailTest, MovingAWindowReleasesTheOldDaysAndMeasuresOnlyTheNew) {
    SetAvail(*g, booking("TABLE", "0000201", day(3, 1), day(3, 3), 2));
    // With 2 tables owned, this booking takes 1 March to 3 ordered and leaves it one short. The
    // move below frees that day, so its measure must come back as 0 and no overbooking message may
    // appear.
    SetAvail(*g, booking("TABLE", "0000202", day(3, 1), day(3, 1), 1));
    // The old window 1 to 3 March and the new one 2 to 5 March overlap on two days. On those days
    // 2 units are given back and 2 booked again, which ends at 2 ordered; counting the new booking
    // without the release would give 4. 1 March keeps the single unit of order 0000202.
    ReservationMove move = booking("TABLE", "0000201", day(3, 2), day(3, 5), 2);
    move.oldOut = day(3, 1);
    move.oldIn = day(3, 3);
    move.oldQty = 2;
    move.showMessages = true;
    SetAvail(*g, move);
    EXPECT_EQ(days(data, "Avail"), "03/01/2027 TABLE 2/1/1 sub 0/0\n"
                                   "03/02/2027 TABLE 2/2/0 sub 0/0\n"
                                   "03/03/2027 TABLE 2/2/0 sub 0/0\n"
                                   "03/04/2027 TABLE 2/2/0 sub 0/0\n"
                                   "03/05/2027 TABLE 2/2/0 sub 0/0\n");
    EXPECT_EQ(g->gvCoWideOvBk, 0);
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(SetAvailTest, TwoLinesOfOneOrderShareTheDetailRow) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 2));
    // A detail row is found again by day, item, order number and workstation, not by order line,
    // so the second line adds to the first: 2 + 1 = 3 in one row.
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 1));
    EXPECT_EQ(details(data, "AvailDtl"), "03/04/2027 CHAIR [0000101|WS1] 3 sub 0/0\n");
}

TEST_F(SetAvailTest, UnsavedBookingsOfTwoWorkstationsKeepRowsOfTheirOwn) {
    SetAvail(*g, booking("CHAIR", "", day(3, 4), day(3, 4), 2));
    g->gvWsId = "WS2";
    SetAvail(*g, booking("CHAIR", "", day(3, 4), day(3, 4), 1));
    // A booking without an order number is told apart by its workstation. WS2 asks to give back 3
    // but its own row holds 1, so 1 is released: the day goes from 3 ordered to 2, and the row of
    // WS1 keeps its 2.
    SetAvail(*g, release("CHAIR", "", day(3, 4), day(3, 4), 3));
    EXPECT_EQ(details(data, "AvailDtl"), "03/04/2027 CHAIR [       |WS1] 2 sub 0/0\n"
                                         "03/04/2027 CHAIR [       |WS2] 0 sub 0/0\n");
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/2/3 sub 0/0\n");
}

// A release gives back at most what the order's detail row of the day holds.
TEST_F(SetAvailTest, ReleaseIsHeldAtWhatTheOrderBooked) {
    struct Case {
        const char* name;
        double booked;
        const char* order;
        double released;
        const char* dayRow;
        const char* detailRow;
    } cases[] = {
        {"release of what was booked", 3, "0000101", 3, "5/1/4", "0"},
        {"release of more than was booked stops at zero", 2, "0000101", 5, "5/1/4", "0"},
        {"release of another order changes nothing", 2, "0000999", 2, "5/3/2", "2"},
        {"negative release changes nothing", 2, "0000101", -2, "5/3/2", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs empty tables, since the expected rows count just the two bookings made
        // below.
        TearDown();
        SetUp();
        // Order 0000100 holds one unit throughout, which shows whether a release takes units that
        // belong to someone else. Releasing 5 when order 0000101 booked 2 lowers the day from 3
        // ordered to 1, not to 0 or below, and leaves this order's detail row at 1.
        SetAvail(*g, booking("CHAIR", "0000100", day(3, 4), day(3, 4), 1));
        SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), c.booked));
        SetAvail(*g, release("CHAIR", c.order, day(3, 4), day(3, 4), c.released));
        EXPECT_EQ(days(data, "Avail"), std::string("03/04/2027 CHAIR ") + c.dayRow + " sub 0/0\n");
        EXPECT_EQ(details(data, "AvailDtl"),
                  std::string("03/04/2027 CHAIR [0000100|WS1] 1 sub 0/0\n") +
                      "03/04/2027 CHAIR [0000101|WS1] " + c.detailRow + " sub 0/0\n");
        EXPECT_EQ(sumFaults(data, "Avail", "AvailDtl"), "");
    }
}

// A day row never shows more units free than the item owns now.
TEST_F(SetAvailTest, DayRowsAreCappedAtTheQuantityOwnedNow) {
    struct Case {
        const char* name;
        double booked; // by order 101 while 5 are owned
        double onHandNow;
        bool release; // release from order 101, else book for order 102
        double qty;
        const char* dayRow;
    } cases[] = {
        {"release that stays within what is owned", 4, 3, true, 2, "5/2/3"},
        {"release past what is owned is capped", 4, 3, true, 3, "3/1/3"},
        {"owned unchanged is never capped", 4, 5, true, 4, "5/0/5"},
        {"booking is capped too", 1, 2, false, 1, "2/2/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), c.booked));
        // The quantity owned changes after the day row was written, so the row still says 5 owned
        // when the next call reaches it.
        setOnHand(data, "CHAIR", c.onHandNow);
        // The cap compares the units free after the move with what is owned now. From 5/4/1 with 3
        // owned, releasing 2 leaves 3 free, which fits, and the row keeps its old 5 owned.
        // Releasing 3 would leave 4 free, so owned and available both become 3 while ordered stays
        // at 1.
        SetAvail(*g, c.release ? release("CHAIR", "0000101", day(3, 4), day(3, 4), c.qty)
                               : booking("CHAIR", "0000102", day(3, 4), day(3, 4), c.qty));
        EXPECT_EQ(days(data, "Avail"), std::string("03/04/2027 CHAIR ") + c.dayRow + " sub 0/0\n");
        EXPECT_EQ(dialogs.transcript(), "");
    }
}

TEST_F(SetAvailTest, CappingIsToldOnlyWithDebugSwitchOneAndMessages) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 4));
    setOnHand(data, "CHAIR", 3);
    g->gvDebugSwitches = {true};
    // Releasing 3 of 4 would leave 4 units free while 3 are owned, so the row is capped. The
    // switch is on but the move does not ask for messages, and the transcript stays empty.
    ReservationMove move = release("CHAIR", "0000101", day(3, 4), day(3, 4), 3);
    SetAvail(*g, move);
    EXPECT_EQ(dialogs.transcript(), "");
    // The last booked unit is released with messages on. The capped row would again go from 3 free
    // to 4, so the cap applies a second time and is now reported.
    move.oldQty = 1;
    move.showMessages = true;
    SetAvail(*g, move);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Help us find the cause of this problem.\" [Ok] Item CHAIR availability "
              "is being overridden for 03/04/2027. / Please tell the program's support that this "
              "happened when ADDING. -> Ok\n");
}

TEST_F(SetAvailTest, SubrentOnlyBookingLeavesOrderedAlone) {
    // The ordered quantity is 0, yet the call still writes day rows because the subrented and
    // subbooked quantities are not zero. A check for nothing to book must therefore look at more
    // than the ordered quantity.
    ReservationMove move = booking("TENT", "0000301", day(3, 4), day(3, 5), 0);
    move.newSubrent = 2;
    move.newSubbooked = 1;
    SetAvail(*g, move);
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/0/1 sub 2/1\n"
                                   "03/05/2027 TENT 1/0/1 sub 2/1\n");
    ReservationMove back = release("TENT", "0000301", day(3, 4), day(3, 5), 0);
    back.oldSubrent = 2;
    back.oldSubbooked = 1;
    back.newSubrent = 0;
    SetAvail(*g, back);
    // The expected figure is 2 for a window of two days with 2 subrented units on each, so it is
    // not added up over the days.
    EXPECT_EQ(g->gvCoWideOvBkRmvd, 2);
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/0/1 sub 0/0\n"
                                   "03/05/2027 TENT 1/0/1 sub 0/0\n");
}

TEST_F(SetAvailTest, CallsThatBookNothing) {
    // The initialisers fill the move in the order item, order number, old out, old in, new out,
    // new in, old quantity, new quantity. Reordering the fields of ReservationMove would change
    // what these cases test.
    struct Case {
        const char* name;
        ReservationMove move;
        const char* transcript;
    } cases[] = {
        {"blank dates 1/1/1990",
         {"CHAIR", "0000101", day(1, 1, 1990), day(1, 1, 1990), day(1, 1, 1990), day(1, 1, 1990), 1,
          1},
         ""},
        {"non-inventory item", {"X ", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1}, ""},
        {"non-inventory item in lower case",
         {"x balloons", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1},
         ""},
        {"bare X", {"X", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1}, ""},
        {"bare x", {"x", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1}, ""},
        {"X padded to the item's width",
         {"X              ", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1},
         ""},
        {"X with trailing blanks", {"X  ", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1}, ""},
        {"blank item", {"", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 1}, ""},
        {"nothing to book", {"CHAIR", "0000101", {}, {}, day(3, 4), day(3, 5), 0, 0}, ""},
        {"out after in",
         {"CHAIR", "0000101", {}, {}, day(3, 5), day(3, 4), 0, 1},
         "message \"Order Entry\" [Ok] WARNING: Out is after Proposed In date in order "
         "0000101. -> Ok\n"},
        {"date of the wrong kind",
         {"CHAIR", "0000101", {}, {}, engine::Value("03/04/2027"), day(3, 5), 0, 1},
         "note Bad parm passed to setavil.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // A leftover value from an earlier call must not survive a call that returns without
        // booking, because a caller would read it as the result of this call. The 7 shows that the
        // figure is set back to 0 on these early exits too.
        g->gvCoWideOvBk = 7;
        SetAvail(*g, c.move);
        // The tables are not remade between cases, so a row written by one case also fails the
        // cases after it.
        EXPECT_EQ(days(data, "Avail"), "");
        EXPECT_EQ(details(data, "AvailDtl"), "");
        EXPECT_EQ(g->gvCoWideOvBk, 0);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

TEST_F(SetAvailTest, AnItemThatOnlyBeginsWithXBooks) {
    addItem(data, "X1", "Extension cord", 3);
    // X marks a non-inventory item when it stands alone or is followed by a blank. X1 has another
    // character there, so it is booked like other stock.
    SetAvail(*g, booking("X1", "0000101", day(3, 4), day(3, 4), 1));
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 X1 3/1/2 sub 0/0\n");
}

// Keys are fitted by characters, as the fields are: an item number with a letter beyond ASCII
// finds its own rows again.
TEST_F(SetAvailTest, AnItemWithALetterBeyondAsciiIsReleasedWhole) {
    addItem(data, "SILLAÑ", "Silla plegable", 1);
    SetAvail(*g, booking("SILLAÑ", "0000101", day(3, 1), day(3, 3), 1));
    // The unsaved booking falls on the last day of the saved one and takes 3 March to 2 ordered
    // with 1 owned. Both releases must find their own detail row under the same item number before
    // that day can return to 1/0/1.
    SetAvail(*g, booking("SILLAÑ", "", day(3, 3), day(3, 3), 1));
    SetAvail(*g, release("SILLAÑ", "0000101", day(3, 1), day(3, 3), 1));
    SetAvail(*g, release("SILLAÑ", "", day(3, 3), day(3, 3), 1));
    EXPECT_EQ(days(data, "Avail"), "03/01/2027 SILLAÑ 1/0/1 sub 0/0\n"
                                   "03/02/2027 SILLAÑ 1/0/1 sub 0/0\n"
                                   "03/03/2027 SILLAÑ 1/0/1 sub 0/0\n");
    EXPECT_EQ(sumFaults(data, "Avail", "AvailDtl"), "");
}

// The calendar ends on 12/31/9999; the day after it is no day at all.
TEST_F(SetAvailTest, AWindowEndingOnTheLastDayOfTheCalendarStopsThere) {
    const Date last = Date::fromYmd(9999, 12, 31);
    // A runaway day loop would write on and on; a two-day window takes a handful of writes.
    data->failNthWrite(40);
    SetAvail(*g, booking("CHAIR", "0000101", last.addDays(-1), last, 2));
    // The same order shrinks from two days to the last day alone. 30 December goes back to 0
    // ordered, while 31 December gives back 2 and takes 1, ending at 5/1/4.
    ReservationMove move = release("CHAIR", "0000101", last.addDays(-1), last, 2);
    move.newOut = last;
    move.newIn = last;
    move.newQty = 1;
    SetAvail(*g, move);
    // Zero switches the simulated failure off again before the rows are read back.
    data->failNthWrite(0);
    EXPECT_EQ(days(data, "Avail"), "12/30/9999 CHAIR 5/0/5 sub 0/0\n"
                                   "12/31/9999 CHAIR 5/1/4 sub 0/0\n");
    EXPECT_EQ(sumFaults(data, "Avail", "AvailDtl"), "");
}

TEST_F(SetAvailTest, WindowsOfMoreThanAMonthAreWarnedAboutUnlessLongTerm) {
    struct Case {
        const char* name;
        int days;
        bool longTerm;
        bool warned;
    } cases[] = {
        {"31 days", 31, false, false},
        {"32 days", 32, false, true},
        {"32 days long term", 32, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // Adding 31 days to 1 March gives 1 April, the longest span that passes without a warning.
        // The tables are kept between cases, so the same order holds 1, then 2, then 3 of the 5
        // chairs, which never overbooks them and adds no other message.
        ReservationMove move = booking("CHAIR", "0000101", day(3, 1), day(3, 1).addDays(c.days), 1);
        move.longTerm = c.longTerm;
        SetAvail(*g, move);
        EXPECT_EQ(dialogs.transcript(),
                  c.warned ? "message \"Order Entry\" [Ok] WARNING: Out and In dates span more "
                             "than a month in order 0000101. -> Ok\n"
                           : "");
    }
}

TEST_F(SetAvailTest, MissingItemBooksOwnedZeroAndLogsDaysFromToday) {
    // With the clock on 5 March, the window covers yesterday and today. Both days are booked with
    // 0 owned, but the log gets one line, for today, because days already past are not logged.
    g->clock().set(day(3, 5));
    SetAvail(*g, booking("LOST", "0000101", day(3, 4), day(3, 5), 1));
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 LOST 0/1/-1 sub 0/0\n"
                                   "03/05/2027 LOST 0/1/-1 sub 0/0\n");
    engine::OpenTable log(temp, data::ErrorLog::kTable);
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(rtrimmed(log.text(data::ErrorLog::error)),
              "Setting Avail: on 03/05/2027 Part(LOST) not found in local inventory. Order is: "
              "MAIN  0000101");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(SetAvailTest, TheFirstLineOfARunReplacesAnEarlierErrorList) {
    // A table left by an earlier run is already there when the first missing item is met. Its line
    // must be gone afterwards, while the second call must add to the new list and not start it
    // over.
    temp->createTable(data::ErrorLog::definition());
    engine::OpenTable(temp, data::ErrorLog::kTable)
        .append({{std::string(data::ErrorLog::error), std::string("line of an earlier run")}});
    g->clock().set(day(3, 4));
    SetAvail(*g, booking("LOST", "0000101", day(3, 4), day(3, 4), 1));
    SetAvail(*g, booking("GONE", "0000101", day(3, 4), day(3, 4), 1));
    engine::OpenTable log(temp, data::ErrorLog::kTable);
    std::string lines;
    for (log.goTop(); !log.eof(); log.skip())
        lines += rtrimmed(log.text(data::ErrorLog::error)).substr(0, 38) + "\n";
    EXPECT_EQ(lines, "Setting Avail: on 03/04/2027 Part(LOST\n"
                     "Setting Avail: on 03/04/2027 Part(GONE\n");
}

TEST_F(SetAvailTest, DateTimesCountAsTheirDates) {
    ReservationMove move = booking("CHAIR", "0000101", {}, {}, 1);
    // 23:00 on 4 March to 00:01 on 5 March is little more than an hour, yet it books two days,
    // since the time of day is dropped before the days are counted.
    move.newOut = engine::DateTime(day(3, 4), 23 * 3600);
    move.newIn = engine::DateTime(day(3, 5), 60);
    SetAvail(*g, move);
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/1/4 sub 0/0\n"
                                   "03/05/2027 CHAIR 5/1/4 sub 0/0\n");
}

TEST_F(SetAvailTest, MissingItemWithMessagesTellsTheUserAfterTheWrites) {
    g->clock().set(day(3, 5));
    ReservationMove move = booking("LOST", "0000101", day(3, 5), day(3, 5), 1);
    move.showMessages = true;
    SetAvail(*g, move);
    const std::string table = (m_root / "data" / "Invt").string();
    // The two messages come in a fixed order, the missing item first and the overbooking second.
    // An item that is not on file has no description, so nothing follows the colon after LOST, and
    // with 0 owned the single unit booked is already 1 overbooked.
    EXPECT_EQ(dialogs.transcript(),
              "message \"Owned being set to zero.\" [Ok] Setting Avail: on 03/05/2027 / "
              "Part(LOST) not found in local inventory. / Local Inventory File is: " +
                  table +
                  " / Please report this to the program's support. -> Ok\n"
                  "message \"ITEM OVERBOOKED\" [Ok] LOST:  / 1 wanted from 03/05/2027 to "
                  "03/05/2027 / 0 owned 1 ordered 1 overbooked IN STORE. -> Ok\n");
}

TEST_F(SetAvailTest, AFailedWriteLeavesNoHalfMovedReservation) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 1), day(3, 3), 2));
    const std::string dayRows = days(data, "Avail");
    const std::string detailRows = details(data, "AvailDtl");
    ReservationMove move = booking("CHAIR", "0000101", day(3, 2), day(3, 6), 1);
    move.oldOut = day(3, 1);
    move.oldIn = day(3, 3);
    move.oldQty = 2;
    // The seventh write is one that comes after part of the move has been stored. The rows can
    // then match the copies taken above only if those earlier writes are undone along with the
    // failed one.
    data->failNthWrite(7);
    EXPECT_THROW(SetAvail(*g, move), engine::GeneralFailure);
    data->failNthWrite(0);
    EXPECT_EQ(days(data, "Avail"), dayRows);
    EXPECT_EQ(details(data, "AvailDtl"), detailRows);
}

TEST_F(SetAvailTest, TheSelectedWorkAreaAndItsOrderComeBack) {
    auto& areas = g->workAreas();
    areas.select("tmpitems");
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 1));
    // The first call leaves avail open as a work area. The test then selects it with an order of
    // its own, the hardest case for the next call, which works in that same area and must put both
    // back.
    ASSERT_NE(areas.find("avail"), nullptr);
    areas.find("avail")->setOrder("partdt");
    areas.select("avail");
    // Unlike the work area, this global is not restored: a call leaves it blank whatever it held
    // before.
    g->gvOrderFileName = "ORDER";
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 5), day(3, 5), 1));
    EXPECT_EQ(areas.selected()->alias(), "avail");
    EXPECT_EQ(areas.selected()->order(), "partdt");
    EXPECT_EQ(g->gvOrderFileName, "");
}

} // namespace
} // namespace zentu::availability::test

namespace zentu::availability::test {
namespace {

TEST_F(SetAvailTest, MakingTheDayAndDetailTablesAnewEmptiesThemForTheRebuild) {
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 5), 2));
    // Both makers replace tables that already hold rows and return them open, the day table for
    // exclusive use. The returned references are good until the areas are closed below.
    engine::OpenTable& avail = mkav(*g, g->IDataDir, "Avail", "avail");
    engine::OpenTable& detail = mkad(*g, g->IDataDir, "AvailDtl", "availdtl");
    EXPECT_EQ(avail.recordCount(), 0);
    EXPECT_EQ(avail.mode(), engine::UseMode::Exclusive);
    EXPECT_EQ(detail.tags().size(), 8u);
    avail.setOrder("partdt");
    // The areas must be closed before SetAvail runs, so that it opens the new tables itself. Its
    // booking of 1 then gives 5/1/4; had the old row survived, 4 March would show 3 ordered.
    g->workAreas().close("avail");
    g->workAreas().close("availdtl");
    SetAvail(*g, booking("CHAIR", "0000101", day(3, 4), day(3, 4), 1));
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 CHAIR 5/1/4 sub 0/0\n");
}

} // namespace
} // namespace zentu::availability::test
