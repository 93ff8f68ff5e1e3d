/*
 * Checks the order rules on plain strings, with no tables or fixture. Statuses run through several
 * rules at once and are compared as one short code, while hold reasons and line markers are tried
 * singly.
 */
#include "orders/order_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zentu::orders {
namespace {

// One line per status: finished, open, held (not cleared), books nothing.
std::string classify(const std::string& status) {
    // The fifth letter is for cancelled. "CANCELLED!" gives "Y--YY": finished, neither open nor
    // held, books nothing, cancelled.
    auto yn = [](bool b) { return b ? 'Y' : '-'; };
    return std::string() + yn(isFinished(status)) + yn(isOpen(status)) + yn(isHeld(status, "N")) +
           yn(booksNothing(status)) + yn(isCancelled(status));
}

TEST(OrderRules, StatusesArePrefixTests) {
    struct Case {
        const char* status;
        const char* expected;
    } cases[] = {
        {"      ", "-----"},     {"PLACED    ", "-YY--"}, {"PICKED    ", "-Y---"},
        {"QUOTE     ", "---Y-"}, {"CANCELLED ", "---YY"}, {"CANCELLED!", "Y--YY"},
        {"IN        ", "Y----"}, {"POSTED    ", "Y----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(c.expected, classify(c.status));
    }
    // The same status counts as held in the table above, where the second argument is "N".
    EXPECT_FALSE(isHeld("PLACED", "Y"));
}

TEST(OrderRules, HoldReasonsAndLineMarkers) {
    EXPECT_TRUE(isCancelReason("CANCELLED BY CUSTOMER"));
    EXPECT_TRUE(isCancelReason("cancel"));
    EXPECT_TRUE(isQuoteReason("PRICE QUOTE ONLY"));
    EXPECT_FALSE(isQuoteReason("PRICE QUOTE"));
    EXPECT_TRUE(isCreditReason("CREDIT CHECK"));

    EXPECT_TRUE(isEmptyLine("               "));
    EXPECT_TRUE(isXItem("X              "));
    EXPECT_FALSE(isXItem("XL-TENT        "));
    // An X followed by a blank marks the line, whatever comes after; "XL-TENT" is an ordinary
    // part.
    EXPECT_TRUE(isUnbookedXLine("X              "));
    EXPECT_TRUE(isUnbookedXLine("X LINEN        "));
    EXPECT_FALSE(isUnbookedXLine("XL-TENT        "));
}

} // namespace
} // namespace zentu::orders
