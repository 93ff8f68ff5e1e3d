/*
 * Checks how shortages and subrentals show up in the availability rows. Each test first books
 * through SetAvail, then calls SetOrigOvBk to measure the deepest shortage in a line's window,
 * adjavlsr to move subrental counts on day and detail rows, or SubFreed to warn about days an
 * edited line gives up. SetOrigOvBk and SubFreed work from the tmporder and tmpitems work areas,
 * so those are filled before the call.
 */
#include "availability/overbooking.h"
#include "availability_fixture.h"

namespace zentu::availability::test {
namespace {

class OverbookingTest : public AvailabilityFixture {
protected:
    void setLine(const std::string& item, double qty, double cleanUpHours = 0) {
        auto& line = *g->workAreas().find("tmpitems");
        line.replace({{data::OrdItem::partnumbr, item},
                      {data::OrdItem::orderqnty, qty},
                      {data::OrdItem::salescat, std::string("RENT")},
                      {data::OrdItem::nosns, true},
                      {data::OrdItem::cleanuphrs, cleanUpHours}});
    }
    void setOrderDates(Date out, Date in) {
        g->workAreas()
            .find("tmporder")
            ->replace({{data::Order::toshipdt, out}, {data::Order::instoredt, in}});
    }
};

// The fixture owns one tent, so bookings of 2, 4 and 3 leave shortages of 1, 3 and 2 on their
// days. The expected depth is the worst single day in the window, not the sum of its days.
TEST_F(OverbookingTest, OriginalOverbookingIsTheDeepestDayOfTheLinesWindow) {
    SetAvail(*g, booking("TENT", "0000101", day(3, 2), day(3, 2), 2));
    SetAvail(*g, booking("TENT", "0000102", day(3, 3), day(3, 3), 4));
    const Date lastDay = Date::fromYmd(9999, 12, 31);
    SetAvail(*g, booking("TENT", "0000103", lastDay, lastDay, 3));
    setLine("TENT", 1, 24);
    // With 24 clean-up hours the window March 1 to 2 also takes in March 3, and the depth goes
    // from 1 to 3. Store mode and transfer orders give 0 although their dates cover both short
    // days.
    struct Case {
        const char* name;
        Date out;
        Date in;
        double cleanUpHours;
        const char* startMode;
        bool transfer;
        double depth;
    } cases[] = {
        {"overbooked day in the window", day(3, 1), day(3, 2), 0, "RENT", false, 1},
        {"deeper day reached by the clean-up day", day(3, 1), day(3, 2), 24, "RENT", false, 3},
        {"window without rows", day(4, 1), day(4, 2), 0, "RENT", false, 0},
        {"window ending on the last day of the calendar", lastDay.addDays(-1), lastDay, 0, "RENT",
         false, 2},
        {"store mode", day(3, 1), day(3, 3), 0, "STORE", false, 0},
        {"transfer order", day(3, 1), day(3, 3), 0, "RENT", true, 0},
        {"dates not set", Date(), Date(), 0, "RENT", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLine("TENT", 1, c.cleanUpHours);
        setOrderDates(c.out, c.in);
        g->workAreas().find("tmporder")->replace(data::Order::transfer, c.transfer);
        g->gvStartMode = c.startMode;
        // Starts from a value no case expects, so a zero result shows that SetOrigOvBk writes the
        // global even without a shortage.
        g->gvCoWideOrigOvBk = 9;
        SetOrigOvBk(*g);
        EXPECT_EQ(g->gvCoWideOrigOvBk, c.depth);
    }
}

// With a vendor number both subrental figures rise by 2; the calls without one in the next tests
// raise only the first. Availability stays at -2, because subrented units are not added to it.
TEST_F(OverbookingTest, SubrentalIncreaseMovesDetailAndDayRowsWithTheVendor) {
    SetAvail(*g, booking("TENT", "0000101", day(3, 2), day(3, 3), 3));
    adjavlsr(*g, "TENT", "0000101", day(3, 2), day(3, 3), 2, "000017");
    EXPECT_EQ(days(data, "Avail"), "03/02/2027 TENT 1/3/-2 sub 2/2\n"
                                   "03/03/2027 TENT 1/3/-2 sub 2/2\n");
    EXPECT_EQ(details(data, "AvailDtl"), "03/02/2027 TENT [0000101|WS1] 3 sub 2/2\n"
                                         "03/03/2027 TENT [0000101|WS1] 3 sub 2/2\n");
    EXPECT_EQ(dialogs.transcript(), "");
}

// Reductions stop at zero and the rest is only reported: with 1 subrented, a change of -2 takes
// that 1 away and the message names the other 1. With nothing subrented the call is silent.
TEST_F(OverbookingTest, SubrentalReductionsAreToldAndNeverGoBelowZero) {
    struct Case {
        const char* name;
        double subrented;
        double delta;
        const char* rows;
        const char* told;
    } cases[] = {
        {"reduction within the subrental", 3, -1, "2/0",
         "message \"Frame tent(TENT) subrental has been reduced in this order.\" [Ok] by 1 "
         "unit(s). -> Ok\n"},
        {"reduction past the subrental", 1, -2, "0/0",
         "message \"Frame tent(TENT) subrental has been reduced in this order.\" [Ok] Some of the "
         "subrent reduction (1) should reduce the amount subrented in other orders. -> Ok\n"},
        {"reduction without a subrental", 0, -2, "0/0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetAvail(*g, booking("TENT", "0000101", day(3, 2), day(3, 2), 3));
        if (c.subrented > 0)
            adjavlsr(*g, "TENT", "0000101", day(3, 2), day(3, 2), c.subrented);
        adjavlsr(*g, "TENT", "0000101", day(3, 2), day(3, 2), c.delta);
        EXPECT_EQ(details(data, "AvailDtl"),
                  std::string("03/02/2027 TENT [0000101|WS1] 3 sub ") + c.rows + "\n");
        EXPECT_EQ(days(data, "Avail"), std::string("03/02/2027 TENT 1/3/-2 sub ") + c.rows + "\n");
        EXPECT_EQ(dialogs.transcript(), c.told);
    }
}

TEST_F(OverbookingTest, UnsavedSubrentalsMoveOnlyThisWorkstationsRows) {
    SetAvail(*g, booking("TENT", "", day(3, 2), day(3, 2), 1));
    // Unsaved orders share a blank number, so the workstation id tells the two bookings apart.
    // adjavlsr follows the current id, now WS2, and the WS1 row stays at 0.
    g->gvWsId = "WS2";
    SetAvail(*g, booking("TENT", "", day(3, 2), day(3, 2), 1));
    adjavlsr(*g, "TENT", "", day(3, 2), day(3, 2), 1);
    EXPECT_EQ(details(data, "AvailDtl"), "03/02/2027 TENT [       |WS1] 1 sub 0/0\n"
                                         "03/02/2027 TENT [       |WS2] 1 sub 1/0\n");
}

TEST_F(OverbookingTest, DaysALineNoLongerBooksAreLeftWithoutSubrental) {
    SetAvail(*g, booking("TENT", "0000101", day(3, 2), day(3, 3), 2));
    ReservationMove move = booking("TENT", "0000101", day(3, 5), day(3, 5), 2);
    // The old window and quantity let SetAvail take the 2 tents off March 2 and 3. Their detail
    // rows remain with quantity 0, and the subrental must reach only March 5.
    move.oldOut = day(3, 2);
    move.oldIn = day(3, 3);
    move.oldQty = 2;
    SetAvail(*g, move);
    adjavlsr(*g, "TENT", "0000101", day(3, 5), day(3, 5), 1);
    EXPECT_EQ(details(data, "AvailDtl"), "03/02/2027 TENT [0000101|WS1] 0 sub 0/0\n"
                                         "03/03/2027 TENT [0000101|WS1] 0 sub 0/0\n"
                                         "03/05/2027 TENT [0000101|WS1] 2 sub 1/0\n");
    EXPECT_EQ(sumFaults(data, "Avail", "AvailDtl"), "");
}

class SubFreedTest : public OverbookingTest {
protected:
    void SetUp() override {
        OverbookingTest::SetUp();
        makeMultiSite();
    }
    // Writes the line as saved (the orig fields) beside the line as edited, the two sides SubFreed
    // compares. The hours are the same on both, so cases differ by day alone.
    void setSides(const std::string& savedItem, Date savedOut, Date savedIn, double savedQty,
                  const std::string& item, Date out, Date in, double qty) {
        auto& line = *g->workAreas().find("tmpitems");
        line.replace({{data::OrdItem::origpartno, savedItem},
                      {data::OrdItem::origoutdt, engine::DateTime(savedOut, 9 * 3600)},
                      {data::OrdItem::origindt, engine::DateTime(savedIn, 17 * 3600)},
                      {data::OrdItem::origoq, savedQty},
                      {data::OrdItem::partnumbr, item},
                      {data::OrdItem::outdt, engine::DateTime(out, 9 * 3600)},
                      {data::OrdItem::indt, engine::DateTime(in, 17 * 3600)},
                      {data::OrdItem::orderqnty, qty}});
    }
};

TEST_F(SubFreedTest, FreedDaysWithSubrentalsAreNamed) {
    // Another order books March 6 to 10, but only the 10th carries a subrental, so the note names
    // that day however many days are freed.
    ReservationMove sub = booking("TENT", "0000900", day(3, 10), day(3, 10), 1);
    sub.newSubrent = 1;
    SetAvail(*g, sub);
    SetAvail(*g, booking("TENT", "0000900", day(3, 6), day(3, 9), 1));
    const std::string note = "message \"Note possible status change.\" [Ok] Placing this order may "
                             "have reduced the need for subrenting. / Orders for TENT on "
                             "03/10/2027 should to be checked. -> Ok\n";
    // An in date of the 8th or 9th gives up the 10th; an out date of the 7th gives up only the
    // 6th, which has no subrental. A lower quantity or another item frees tents over the whole
    // saved window.
    struct Case {
        const char* name;
        std::string savedItem;
        std::string item;
        Date out;
        Date in;
        double qty;
        std::string told;
    } cases[] = {
        {"in date moved from the 10th to the 8th", "TENT", "TENT", day(3, 6), day(3, 8), 2, note},
        {"in date moved from the 10th to the 9th", "TENT", "TENT", day(3, 6), day(3, 9), 2, note},
        {"out date moved later only", "TENT", "TENT", day(3, 7), day(3, 10), 2, ""},
        {"quantity lowered", "TENT", "TENT", day(3, 6), day(3, 10), 1, note},
        {"item changed", "TENT", "CHAIR", day(3, 6), day(3, 10), 2, note},
        {"window unchanged", "TENT", "TENT", day(3, 6), day(3, 10), 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        setSides(c.savedItem, day(3, 6), day(3, 10), 2, c.item, c.out, c.in, c.qty);
        SubFreed(*g);
        EXPECT_EQ(dialogs.transcript(), c.told);
    }
}

} // namespace
} // namespace zentu::availability::test
