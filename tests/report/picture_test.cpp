/*
 * Checks how formatValue turns numbers, text, dates and logicals into print text through a picture
 * string. Each PictureCase goes through one parameterised test body, which compares the result
 * with the expected text exactly, blanks included. The list comes from pictureCases, and the
 * instantiation at the end names each test after its case.
 */
#include "report/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentu::report {
namespace {

struct PictureCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    engine::Value value;
    const char* picture;
    const char* printed;
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, PrintsValueThroughPicture) {
    EXPECT_EQ(formatValue(GetParam().value, GetParam().picture), GetParam().printed);
}

// Built when the suite is registered, not at static initialisation, as the cases hold dates.
std::vector<PictureCase> pictureCases() {
    // A number fills the width of its picture without the @ function, so @Z 999.99 gives six
    // characters. One $ place goes to the sign itself: $$$,$$9.99 has six whole-number places, so
    // 999999 leaves none for it and becomes stars. 2.675 is stored slightly below its decimal
    // value, yet must print as 2.68.
    return {
        {"MoneyFloatsCurrencySign", 1234.5, "$$$,$$9.99", " $1,234.50"},
        {"MoneySmallAmountDropsComma", 5.0, "$$$,$$9.99", "     $5.00"},
        {"MoneyBelowOneKeepsZero", 0.5, "$$$,$$9.99", "     $0.50"},
        {"MoneyRoundsHalfAway", 2.675, "$$$,$$9.99", "     $2.68"},
        {"MoneyNegativeSignBeforeCurrency", -19.99, "$$$,$$9.99", "   -$19.99"},
        {"MoneyFillingEveryPlaceLeavesNoRoomForSign", 999999.0, "$$$,$$9.99", "**********"},
        {"MoneyTooWideIsStars", 1000000.0, "$$$,$$9.99", "**********"},
        {"NumberThousands", 1234567.891, "9,999,999.99", "1,234,567.89"},
        {"NumberLeadingBlanks", 42.0, "999,999.99", "     42.00"},
        {"WholeNumberRounds", 5.6, "999", "  6"},
        {"HashIsADigitPlace", 7.0, "###", "  7"},
        {"OnlyDecimals", 0.25, ".99", ".25"},
        {"NegativeWithoutRoomIsStars", -123.0, "999", "***"},
        {"BlankWhenZero", 0.0, "@Z 999.99", "      "},
        {"BlankWhenZeroKeepsOthers", 3.0, "@Z 999.99", "  3.00"},
        {"IntegerValue", std::int64_t{12}, "99", "12"},
        {"TextHoldingNumber", "  17.5", "999.99", " 17.50"},
        {"DateDefault", engine::Date::fromYmd(2026, 3, 7), "", "03/07/2026"},
        {"DatePicture", engine::Date::fromYmd(2026, 12, 25), "DD.MM.YY", "25.12.26"},
        {"EmptyDateIsBlank", engine::Date(), "MM/DD/YYYY", "          "},
        {"TextLosesTrailingBlanks", "Avery   ", "", "Avery"},
        {"TextInCapitals", "Baker hall ", "@!", "BAKER HALL"},
        {"PlainNumber", 2.5, "", "2.5"},
        {"Logical", true, "", "Y"},
    };
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureTest, ::testing::ValuesIn(pictureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zentu::report
