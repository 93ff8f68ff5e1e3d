/*
 * Checks a clock that can be fixed to a moment, moved by seconds or handed back to the system
 * time. Moments are compared as formatted text, so a wrong day and a wrong time show up in one
 * message.
 */
#include "platform/clock.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

namespace zentu::platform {
namespace {

std::string shown(const engine::DateTime& moment) {
    return formatDate(moment.date()) + " " + formatTime(moment.secondsOfDay());
}

TEST(ClockTest, ASetClockStandsStill) {
    Clock clock;
    clock.set(engine::Date::fromYmd(2026, 12, 21), 17, 30, 5);
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(shown(clock.now()), "12/21/2026 17:30:05");
    EXPECT_EQ(formatDate(clock.today()), "12/21/2026");
    EXPECT_EQ(clock.secondsOfDay(), 17 * 3600 + 30 * 60 + 5);
}

TEST(ClockTest, AdvanceCrossesDaysBothWays) {
    struct Case {
        const char* name;
        int seconds;
        const char* expected;
    };
    // Each case starts at 12/31/2026 22:59:00. For example 3700 seconds are 1:01:40, which passes
    // midnight and gives 00:00:40 on 01/01/2027.
    const Case cases[] = {
        {"within the day", 3600, "12/31/2026 23:59:00"},
        {"past midnight into a new year", 3700, "01/01/2027 00:00:40"},
        {"several days", 3 * 86400, "01/03/2027 22:59:00"},
        {"backwards over midnight", -23 * 3600, "12/30/2026 23:59:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock;
        clock.set(engine::Date::fromYmd(2026, 12, 31), 22, 59, 0);
        clock.advance(c.seconds);
        EXPECT_EQ(shown(clock.now()), c.expected);
    }
}

TEST(ClockTest, SystemClockGivesARealDate) {
    Clock clock;
    // Fixing the clock in 2000 first means that a switch that did nothing would fail the year
    // check.
    clock.set(engine::Date::fromYmd(2000, 1, 1));
    clock.useSystemClock();
    EXPECT_FALSE(clock.isFixed());
    EXPECT_GE(clock.today().year(), 2024);
}

} // namespace
} // namespace zentu::platform
