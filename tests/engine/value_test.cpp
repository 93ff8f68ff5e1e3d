/*
 * Checks the value types that fields and keys are built from: dates, date-times, rounding and the
 * conversions of Value. Most checks run a table of cases through one conversion and compare with
 * fixed text, and dates and stamps are also turned back to show that nothing is lost. Empty dates,
 * blank stamps and text that cannot be read are covered next to ordinary values, since they give a
 * defined result instead of an error.
 */
#include "engine/value.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zentu::engine {
namespace {

TEST(DateTest, CalendarDatesRoundTripThroughDayNumbers) {
    struct Case {
        int y, m, d;
        const char* ymd8;
        int dayOfWeek;
    };
    // Days of the week count from Sunday as 1, so a Monday is 2 and a Friday 6.
    const Case cases[] = {
        {1, 1, 1, "00010101", 2},      // the first day (a Monday)
        {1999, 12, 31, "19991231", 6}, // a Friday
        {2000, 2, 29, "20000229", 3},  // leap day of a century divisible by 400
        {2026, 12, 21, "20261221", 2}, {9999, 12, 31, "99991231", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ymd8);
        const Date date = Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(date.ymd8(), c.ymd8);
        EXPECT_EQ(Date::fromDayNumber(date.dayNumber()), date);
        EXPECT_EQ(Date::fromYmd8(c.ymd8), date);
        EXPECT_EQ(date.dayOfWeek(), c.dayOfWeek);
        // Packs the three parts into one number to compare them at once: 29 February 2000 gives
        // 20000229.
        EXPECT_EQ(date.year() * 10000 + date.month() * 100 + date.day(),
                  c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(DateTest, EmptyDateIsDistinctAndSortsFirst) {
    const Date empty;
    const Date first = Date::fromYmd(1, 1, 1);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_LT(empty, first);
    EXPECT_EQ(empty.ymd8(), "        ");
    // Adding days to the empty date leaves it empty; it does not count on from some day zero.
    EXPECT_EQ(empty.addDays(5), empty);
    EXPECT_EQ(Date::fromYmd(2024, 2, 28).addDays(1).ymd8(), "20240229");
    // 2024 is a leap year, hence 366 and not 365.
    EXPECT_EQ(Date::fromYmd(2024, 1, 1).daysUntil(Date::fromYmd(2025, 1, 1)), 366);
}

TEST(DateTest, UnreadableTextGivesTheEmptyDate) {
    // In turn: blanks, a day that February lacks, seven digits, dashes, and letters.
    for (const char* text : {"        ", "20230230", "2023011", "2023-01-01", "abcdefgh"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Date::fromYmd8(text).isEmpty());
    }
}

TEST(DateTimeTest, StampsRoundTripAndBlankWhenEmpty) {
    // The second argument is the seconds since midnight, here 18367.
    const DateTime t(Date::fromYmd(2026, 3, 4), 5 * 3600 + 6 * 60 + 7);
    EXPECT_EQ(t.stamp14(), "20260304050607");
    EXPECT_EQ(t.stamp19(), "2026-03-04T05:06:07");
    EXPECT_EQ(DateTime::fromStamp14(t.stamp14()), t);
    EXPECT_EQ(DateTime().stamp14(), std::string(14, ' '));
    EXPECT_EQ(DateTime().stamp19(), std::string(19, ' '));
    // Hour 25 does not exist, so the whole stamp becomes empty and not just its time.
    EXPECT_TRUE(DateTime::fromStamp14("20260304250000").isEmpty());
}

TEST(RoundHalfAwayTest, RoundsHalvesAwayFromZeroAfterCorrectingBinaryError) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // The double nearest 2.675 lies slightly below it, so simple rounding would give 2.67. The
    // correction must stay small, as 2.674999 still has to give 2.67. The case -0.004 expects "0",
    // so the result may not be a negative zero, which would print as "-0".
    const Case cases[] = {
        {2.675, 2, "2.68"},    {1.005, 2, "1.01"}, {-2.675, 2, "-2.68"},
        {2.5, 0, "3"},         {-2.5, 0, "-3"},    {0.125, 2, "0.13"},
        {2.674999, 2, "2.67"}, {-0.004, 2, "0"},   {1234.5678, 3, "1234.568"},
        {0.0001, 4, "0.0001"}, {1e20, 2, "1e+20"},
    };
    for (const Case& c : cases) {
        char buf[64];
        // Ten significant digits hide the binary remainder of the rounded result.
        std::snprintf(buf, sizeof buf, "%.10g", roundHalfAway(c.value, c.decimals));
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(std::string(buf), c.expected);
    }
}

TEST(ValueTest, ConversionsFollowTheProgramsHabits) {
    struct Case {
        const char* name;
        Value value;
        std::string text;
        double number;
        bool logical;
    };
    // A number is read from the start of a text and is 0 where none stands there. A date gives no
    // number, although its text is all digits.
    const Case cases[] = {
        {"text with a leading number", Value("  12.5abc"), "  12.5abc", 12.5, false},
        {"negative text", Value("-3"), "-3", -3.0, false},
        {"text without a number", Value("abc"), "abc", 0.0, false},
        {"text T", Value("T"), "T", 0.0, true},
        {"fraction", Value(2.5), "2.5", 2.5, true},
        {"whole double", Value(3.0), "3", 3.0, true},
        {"integer", Value(42), "42", 42.0, true},
        {"date", Value(Date::fromYmd(2026, 1, 2)), "20260102", 0.0, false},
        {"false", Value(false), "F", 0.0, false},
        {"null", Value(), "", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.text(), c.text);
        EXPECT_EQ(c.value.number(), c.number);
        EXPECT_EQ(c.value.logical(), c.logical);
    }
    // A fraction is rounded, not cut off: 2.5 gives 3.
    EXPECT_EQ(Value(2.5).integer(), 3);
    EXPECT_EQ(Value("20260102").date(), Date::fromYmd(2026, 1, 2));
    // A date without a time becomes midnight of that day.
    EXPECT_EQ(Value(Date::fromYmd(2026, 1, 2)).dateTime().stamp14(), "20260102000000");
}

} // namespace
} // namespace zentu::engine
