/*
 * Checks the text forms of dates and times: month/day/year out, the same form with some leeway in,
 * and 24-hour times. An unusable text parses to the empty date, which formats as blanks around the
 * slashes.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

namespace zentu::platform {
namespace {

TEST(DatesTest, FormatsMonthDayFourDigitYear) {
    EXPECT_EQ(formatDate(engine::Date::fromYmd(2026, 12, 21)), "12/21/2026");
    EXPECT_EQ(formatDate(engine::Date::fromYmd(1985, 1, 5)), "01/05/1985");
    EXPECT_EQ(formatDate(engine::Date()), "  /  /    ");
}

TEST(DatesTest, ParsesTheProgramsDateTexts) {
    struct Case {
        const char* text;
        const char* expected; // as formatted; the blank form for the empty date
    };
    // Two-digit years turn at 80: 80 gives 1980 and 99 gives 1999, while 79 gives 2079 and 00
    // gives 2000. Outer blanks and single-digit months or days are accepted; other separators and
    // three- or five-digit years are not.
    const Case cases[] = {
        {"12/21/2026", "12/21/2026"},   {"12/21/26", "12/21/2026"},   {"1/5/80", "01/05/1980"},
        {"01/05/99", "01/05/1999"},     {"01/05/00", "01/05/2000"},   {"01/05/79", "01/05/2079"},
        {" 02/29/2024 ", "02/29/2024"}, {"02/29/2023", "  /  /    "}, // not a leap year
        {"13/01/2026", "  /  /    "},   {"00/10/2026", "  /  /    "}, {"12/32/2026", "  /  /    "},
        {"12/21/026", "  /  /    "}, // three-digit year
        {"12/21/20261", "  /  /    "},  {"12-21-2026", "  /  /    "}, {"12/21", "  /  /    "},
        {"  /  /    ", "  /  /    "},   {"", "  /  /    "},           {"ab/cd/efgh", "  /  /    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(formatDate(parseDate(c.text)), c.expected);
    }
}

TEST(DatesTest, FormatsTimeOnTheTwentyFourHourClock) {
    EXPECT_EQ(formatTime(0), "00:00:00");
    EXPECT_EQ(formatTime(17 * 3600 + 5 * 60 + 9), "17:05:09");
    // 86399 is the last second of a day, 24 * 3600 - 1.
    EXPECT_EQ(formatTime(86399), "23:59:59");
}

} // namespace
} // namespace zentu::platform
