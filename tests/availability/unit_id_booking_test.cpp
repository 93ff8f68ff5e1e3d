/*
 * Checks whether one numbered unit of an item is already taken for a period, by the minute with
 * IdTimeBooked and by whole days with IdDayBooked. Two sources count: saved orders that still hold
 * a booking in the detail rows, and the other lines of the working order in tmpitems. The fixture
 * prepares a working order 0000500, and the tests add a competing order or working lines before
 * asking. Both the answer and the unchanged position or order of the tables are checked.
 */
#include "availability/unit_id_booking.h"
#include "rebuild_fixture.h"

namespace zentu::availability::test {
namespace {

// Another saved order holds the tent's unit u1 on 10 March, its event from 10:00 to 14:00 with
// two set-up hours and one clean-up hour on the line.
class UnitIdBookingTest : public RebuildFixture {
protected:
    void SetUp() override {
        RebuildFixture::SetUp();
        // The base SetUp has to come first, because tmporder must be open for this lookup and the
        // pointer is used at once.
        engine::OpenTable& header = *g->workAreas().find("tmporder");
        header.replace({{data::Order::ordernumbr, std::string("0000500")},
                        {data::Order::status, std::string("PLACED")}});
    }

    void otherOrder(const std::string& status, double booked = 1) {
        addOrder("0000900", "Y", status, day(3, 10), day(3, 10), at(day(3, 10), 10),
                 at(day(3, 10), 14));
        // The 2 and 1 are the hours around the event, so 10:00 to 14:00 holds the unit from 08:00
        // to 15:00. The unit is written in lower case with a blank behind it, while most cases ask
        // for U1, so case and padding must not matter.
        addLine("0000900", 1, {"TENT", 1, "RENT", "u1 ", 2, 1});
        bookLine("0000900", "TENT", day(3, 10), day(3, 10), 1);
        // Releasing after booking leaves a detail row with quantity 0, so the order and its line
        // still name the unit but no longer hold it.
        if (booked == 0)
            SetAvail(*g, release("TENT", "0000900", day(3, 10), day(3, 10), 1));
    }

    void workingLine(std::int64_t line, const std::string& item, const std::string& unit) {
        engine::OpenTable& lines = *g->workAreas().find("tmpitems");
        // The line number is the record number, so blank records are added until that record
        // exists. The table is left standing on the line just written.
        while (lines.recordCount() < line)
            lines.appendBlank();
        lines.go(line);
        lines.replace({{data::OrdItem::partnumbr, item}, {data::OrdItem::unitid, unit}});
    }
};

TEST_F(UnitIdBookingTest, AnotherOrdersUnitIsTakenWhereTheirPeriodsMeet) {
    struct Case {
        const char* name;
        const char* status;
        double booked;
        const char* unit;
        bool byTime;
        engine::DateTime start;
        engine::DateTime end;
        bool taken;
    } cases[] = {
        {"clean-up ends at the start asked", "PLACED", 1, "U1", true, at(day(3, 10), 15),
         at(day(3, 10), 18), true},
        {"a minute after the clean-up", "PLACED", 1, "U1", true, at(day(3, 10), 15, 1),
         at(day(3, 10), 18), false},
        {"set-up begins at the end asked", "PICKED", 1, "U1", true, at(day(3, 10), 6),
         at(day(3, 10), 8), true},
        {"a minute before the set-up", "PLACED", 1, "U1", true, at(day(3, 10), 6),
         at(day(3, 10), 7, 59), false},
        {"same day by whole days", "IN", 1, "u1", false, at(day(3, 10), 0), at(day(3, 10), 0),
         true},
        {"next day by whole days", "PLACED", 1, "U1", false, at(day(3, 11), 0), at(day(3, 12), 0),
         false},
        {"a later start moment than its in day", "PLACED", 1, "U1", false, at(day(3, 10), 9),
         at(day(3, 12), 0), false},
        {"another unit", "PLACED", 1, "U2", false, at(day(3, 10), 0), at(day(3, 10), 0), false},
        {"a quote", "QUOTE", 1, "U1", false, at(day(3, 10), 0), at(day(3, 10), 0), false},
        {"a cancelled order", "CANCELLED!", 1, "U1", true, at(day(3, 10), 9), at(day(3, 10), 18),
         false},
        {"a released booking", "PLACED", 0, "U1", false, at(day(3, 10), 0), at(day(3, 10), 0),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        otherOrder(c.status, c.booked);
        const UnitRequest request{"TENT", c.unit, c.start, c.end, "0000500"};
        // By time, both ends count as taken: a start at 15:00 meets the clean-up, 15:01 does not;
        // an end at 08:00 meets the set-up, 07:59 does not. By day, the in date counts as its
        // midnight, so a request starting at 09:00 on 10 March already lies after it.
        EXPECT_EQ(c.byTime ? IdTimeBooked(*g, request) : IdDayBooked(*g, request), c.taken);
    }
}

TEST_F(UnitIdBookingTest, TheWorkingOrdersOtherLinesTakeTheUnitButNotTheCallersOwn) {
    struct Case {
        const char* name;
        const char* status;
        std::int64_t ownLine;
        bool taken;
    } cases[] = {
        {"another line of the order", "PLACED", 2, true},
        {"the caller's own line", "PLACED", 3, false},
        {"a quote's lines", "QUOTE", 2, false},
        {"a cancelled order's lines", "cancelled", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->workAreas().find("tmporder")->replace(data::Order::status, std::string(c.status));
        workingLine(3, "TENT", "u1");
        workingLine(2, "CHAIR", "");
        const UnitRequest request{"tent ",           " U1",     at(day(3, 10), 0),
                                  at(day(3, 10), 0), "0000500", c.ownLine};
        EXPECT_EQ(IdDayBooked(*g, request), c.taken);
        EXPECT_EQ(g->workAreas().find("tmpitems")->recno(), 2);
    }
}

TEST_F(UnitIdBookingTest, TheWorkingOrdersOwnAndThisWorkstationsUnsavedBookingsAreNotExamined) {
    // The saved copy of the working order names the same unit on the same day, as happens when a
    // saved order is opened again for editing. Counting it would make the order clash with itself.
    addOrder("0000500", "Y", "PLACED", day(3, 10), day(3, 10));
    addLine("0000500", 1, {"TENT", 1, "RENT", "U1"});
    bookLine("0000500", "TENT", day(3, 10), day(3, 10), 1);
    bookLine("", "TENT", day(3, 10), day(3, 10), 1);
    engine::OpenTable& detail = *g->workAreas().find("availdtl");
    // An order set by the caller on the detail table must still be in force after the search.
    detail.setOrder("dtpartord");
    EXPECT_FALSE(IdDayBooked(*g, {"TENT", "U1", at(day(3, 10), 0), at(day(3, 10), 0), "0000500"}));
    EXPECT_EQ(detail.order(), "dtpartord");
}

} // namespace
} // namespace zentu::availability::test
