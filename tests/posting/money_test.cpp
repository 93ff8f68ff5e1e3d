/*
 * Checks that amounts held as whole ten-thousandths add up exactly where doubles drift, and that
 * dropping decimals rounds a half away from zero. Amounts enter through fromStored or fromUnits
 * and are compared as units or as text. The last test covers roundQuotient, which rounds a wide
 * fraction straight to the decimals asked for.
 */
#include "posting/money.h"

#include <gtest/gtest.h>

namespace zentu::posting {
namespace {

TEST(Money, StoredValuesAddUpExactlyWhereDoublesDrift) {
    Money sum;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += Money::fromStored(0.1);
        drift += 0.1;
    }
    EXPECT_EQ(sum.text(4), "100.0000");
    EXPECT_NE(drift, 100.0);
    EXPECT_EQ((Money::fromStored(0.1) + Money::fromStored(0.2)).units(), 3000);
    EXPECT_EQ(Money::fromStored(-12345678.9999).units(), -123456789999);
}

TEST(Money, RoundsHalfAwayFromZero) {
    const struct {
        const char* name;
        std::int64_t units;
        int decimals;
        const char* text;
    } cases[] = {
        {"half a cent up", 26750, 2, "2.68"},
        {"half a cent down when negative", -26750, 2, "-2.68"},
        {"below half", 26749, 2, "2.67"},
        {"whole units", -25000, 0, "-3"},
        {"four decimals kept", 12345, 4, "1.2345"},
        {"a small negative", -49, 2, "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Money::fromUnits(c.units).rounded(c.decimals).text(c.decimals), c.text);
    }
}

TEST(Money, AQuotientIsRoundedOnceFromItsExactValue) {
    // 19.99 x 3 x 12.5% = 7.49625 exactly: 7.50 at two decimals, 7.4963 at four.
    const __int128 numerator = static_cast<__int128>(199900) * 3 * 125000;
    // Price and percentage each carry a factor of 10000, and the 100 turns percent into a
    // fraction: 74962500000 / 1000000 = 74962.5 units, a true half at four decimals.
    const __int128 denominator = static_cast<__int128>(Money::kScale) * 100;
    EXPECT_EQ(roundQuotient(numerator, denominator, 2).text(2), "7.50");
    EXPECT_EQ(roundQuotient(numerator, denominator, 4).text(4), "7.4963");
    EXPECT_EQ(roundQuotient(-numerator, denominator, 4).text(4), "-7.4963");
    // The quotient counts units of 0.0001, so a third of a unit becomes 0 and two thirds become 1.
    EXPECT_EQ(roundQuotient(1, 3, 4).units(), 0);
    EXPECT_EQ(roundQuotient(2, 3, 4).units(), 1);
}

} // namespace
} // namespace zentu::posting
