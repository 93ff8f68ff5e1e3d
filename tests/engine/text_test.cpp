#include "engine/text.h"

#include <gtest/gtest.h>

namespace zentu::engine {
namespace {

// Renders what every helper makes of one text, bracketed so that blanks show.
std::string rendered(std::string_view text) {
    return "upper[" + upper(text) + "] lower[" + lower(text) + "] trim[" + std::string(trim(text)) +
           "] left[" + std::string(trimLeft(text)) + "] right[" + std::string(trimRight(text)) +
           "] blank=" + (isBlank(text) ? "Y" : "N");
}

TEST(TextTest, CaseAndBlanksFollowTheProgramsRules) {
    struct Case {
        const char* name;
        std::string_view text;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", "", "upper[] lower[] trim[] left[] right[] blank=Y"},
        {"only blanks", "   ", "upper[   ] lower[   ] trim[] left[] right[] blank=Y"},
        {"padded word", "  Ab c ",
         "upper[  AB C ] lower[  ab c ] trim[Ab c] left[Ab c ] "
         "right[  Ab c] blank=N"},
        // Only the space is a blank: a tab is kept and makes the text not blank.
        {"tab", "\tx ", "upper[\tX ] lower[\tx ] trim[\tx] left[\tx ] right[\tx] blank=N"},
        // Letter case is ASCII only: the bytes of "é" and "É" pass unchanged.
        {"utf-8", "\xC3\xA9z\xC3\x89",
         "upper[\xC3\xA9Z\xC3\x89] lower[\xC3\xA9z\xC3\x89] "
         "trim[\xC3\xA9z\xC3\x89] left[\xC3\xA9z\xC3\x89] "
         "right[\xC3\xA9z\xC3\x89] blank=N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rendered(c.text), c.expected);
    }
}

TEST(TextTest, ComparisonsHoldWhereTheTextBeginsWithTheOther) {
    EXPECT_TRUE(startsWith("PLACED", "PLACE"));
    EXPECT_TRUE(startsWith("PLACED", ""));
    EXPECT_FALSE(startsWith("PLACE", "PLACED"));
    EXPECT_FALSE(startsWith("placed", "PLACE")); // letter case counts
    EXPECT_TRUE(sameInAnyCase("OrdItem", "orditem"));
    EXPECT_FALSE(sameInAnyCase("OrdItem", "orditems"));
    EXPECT_FALSE(sameInAnyCase("\xC3\xA9", "\xC3\x89"));
}

TEST(TextTest, NumbersAreReadFromWhereTheTextBegins) {
    const std::pair<std::string_view, long long> cases[] = {
        {"0000042", 42}, {"  000101", 101}, {"-5", -5}, {"+7 days", 7},
        {"12AB", 12},    {"", 0},           {"   ", 0}, {"X12", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(numberValue(text), value) << "[" << text << "]";
    }
}

} // namespace
} // namespace zentu::engine
