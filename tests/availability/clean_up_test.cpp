/*
 * Checks how clean-up hours are stretched to reach the weekly transfer day and shortened back to a
 * plain figure. The first tests call the conversion functions directly with an in-date and a
 * weekday number. The last goes through SetCleanUp, which takes the order's in-date and the
 * weekday from the globals and rewrites the working line in place.
 */
#include "availability/clean_up.h"
#include "availability_fixture.h"

namespace zentu::availability::test {
namespace {

// Weekdays count from Sunday as 1, so Saturday is 7; -1 in a case means there is no transfer day.
constexpr int kWednesday = 4;

// 2027: March 1 is a Monday, March 3 a Wednesday, March 5 a Friday.
TEST(TransferDayCodeTest, HoursAndDaysForTheInDate) {
    struct Case {
        const char* name;
        double hours;
        Date in;
        int xferDow;
        // Back on Friday, Wednesday is 5 days off, so 25 * 5 + 25 = 150; back on Monday it is 2
        // days off, so 25 * 2 + 25 = 75.
        double written;
        int days;
    } cases[] = {
        {"25 hours back on Friday", 25, day(3, 5), kWednesday, 150, 6},
        {"extended, back on the transfer day", 150, day(3, 3), kWednesday, 25, 1},
        {"extended, back on Monday", 150, day(3, 1), kWednesday, 75, 3},
        {"12 hours back on Friday", 12, day(3, 5), kWednesday, 150, 6},
        {"whole days never change", 48, day(3, 5), kWednesday, 48, 2},
        {"no transfer day", 25, day(3, 5), -1, 25, 1},
        {"11 hours back on the transfer day", 11, day(3, 3), kWednesday, 11, 0},
        {"5 hours stay plain", 5, day(3, 3), kWednesday, 5, 0},
        {"Saturday transfer day, back on Sunday", 25, day(3, 7), 7, 175, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double written = transferDayHours(c.hours, c.in, c.xferDow);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(cleanUpDays(written), c.days);
    }
}

TEST(TransferDayCodeTest, AnExtensionIsUndoneByTheSameLineGoingBackToPlain) {
    const double extended = transferDayHours(49, day(3, 5), kWednesday);
    EXPECT_EQ(extended, 25 * 5 + 48 + 1);
    EXPECT_EQ(plainCleanUpHours(extended), 49);
    EXPECT_EQ(transferDayHours(extended, day(3, 3), kWednesday), 49);
}

using SetCleanUpTest = AvailabilityFixture;

TEST_F(SetCleanUpTest, WritesTheWorkingLinesHoursForTheOrdersInDate) {
    auto& areas = g->workAreas();
    auto& line = *areas.find("tmpitems");
    line.replace(data::OrdItem::cleanuphrs, 25.0);
    areas.find("tmporder")->replace(data::Order::instoredt, day(3, 5));
    areas.select("co_ctrl");
    g->gvXferDow = kWednesday;
    SetCleanUp(*g);
    EXPECT_EQ(line.number(data::OrdItem::cleanuphrs), 150);
    EXPECT_EQ(areas.selected()->alias(), "co_ctrl");

    // The line still holds 150 from the first call, so this one has to recover the plain 25 before
    // it adds nothing for zero days.
    areas.find("tmporder")->replace(data::Order::instoredt, day(3, 3));
    SetCleanUp(*g);
    EXPECT_EQ(line.number(data::OrdItem::cleanuphrs), 25);
}

} // namespace
} // namespace zentu::availability::test
