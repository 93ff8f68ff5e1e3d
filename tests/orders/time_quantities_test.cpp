/*
 * Checks the functions that count an order's lines and change their time quantities and times. The
 * tests fill lines of the tmpitems table through the fixture, call one of the functions and read
 * back counts, prices or times. Moving to a line changes the table's current record, which the
 * functions share with their caller, so two tests also check that the record pointer comes back to
 * where it was.
 */
#include "orders/time_quantities.h"

#include "order_fixture.h"

namespace zentu::orders {
namespace {

using test::money;

class TimeQuantitiesTest : public test::OrderFixture {
protected:
    // Leaves the table on line n and does not reprice, so extended prices stay as setLine made
    // them until the tested function runs.
    void setTime(int n, double qty, const char* unit) {
        auto& items = table("tmpitems");
        items.go(n);
        items.replace({{data::OrdItem::timeqty, qty}, {data::OrdItem::timeunit, unit}});
        items.update();
    }
};

TEST_F(TimeQuantitiesTest, CountsLinesWithItemsAndBookableItems) {
    EXPECT_FALSE(InvtItem(*g));
    setLine(2, "X", 5, 1);
    setLine(9, "TENT20", 100, 0);
    EXPECT_FALSE(InvtItem(*g)); // a text line and a line with no quantity book nothing
    EXPECT_EQ(2, ItemCnt(*g));
    // The count takes in the text line and the line without quantity, but only this chair line
    // makes InvtItem true.
    setLine(11, "CHAIR", 2, 40);
    EXPECT_TRUE(InvtItem(*g));
    EXPECT_EQ(3, ItemCnt(*g));
}

TEST_F(TimeQuantitiesTest, ABookableLineAnswersWhateverTheLinesAfterItHoldAndThePointerStays) {
    setLine(3, "CHAIR", 2, 40);
    setLine(4, "X", 5, 1);
    setLine(6, "TENT20", 100, 0);
    auto& items = table("tmpitems");
    items.go(7);
    EXPECT_TRUE(InvtItem(*g));
    EXPECT_EQ(7, items.recno());
}

TEST_F(TimeQuantitiesTest, TimeItmsMatchesQuantityAndUnitPrefix) {
    setLine(1, "A", 1, 1);
    setLine(2, "B", 1, 1);
    setLine(3, "C", 1, 1);
    setTime(1, 2, "DAY");
    setTime(2, 2, "DAYS");
    setTime(3, 2, "WEEK");
    // The unit is matched without regard to case or trailing blanks and as a prefix, so "day "
    // finds DAY and DAYS. An empty unit matches all three lines, and quantity 0 with "*" counts
    // the same lines as ItemCnt.
    EXPECT_EQ(2, TimeItms(*g, 2, "day "));
    EXPECT_EQ(3, TimeItms(*g, 2, ""));
    EXPECT_EQ(ItemCnt(*g), TimeItms(*g, 0, "*"));
    EXPECT_EQ(0, TimeItms(*g, 3, "DAY"));
}

TEST_F(TimeQuantitiesTest, ChngTmQsRepricesOnlyTheMatchingLines) {
    for (bool totalMode : {false, true}) {
        SCOPED_TRACE(totalMode ? "total-discount mode" : "per-line mode");
        auto& hdr = table("tmporder");
        hdr.replace(data::Order::dscnttotal, totalMode);
        hdr.update();
        setLine(1, "A", 10, 3);
        setLine(2, "B", 10, 3);
        for (int n : {1, 2}) {
            auto& items = table("tmpitems");
            items.go(n);
            items.replace(data::OrdItem::discount, 10.0);
            items.update();
        }
        setTime(1, 2, "DAY");
        setTime(2, 2, "WEEK");
        ChngTmQs(*g, 2, 3, "DAY", "DAY");
        auto& items = table("tmpitems");
        items.go(1);
        EXPECT_EQ(totalMode ? "90.00" : "81.00", money(items.number(data::OrdItem::priceext)));
        EXPECT_EQ(3, items.number(data::OrdItem::timeqty));
        items.go(2);
        EXPECT_EQ("30.00 2", money(items.number(data::OrdItem::priceext)) + " " +
                                 std::to_string(items.integer(data::OrdItem::timeqty)));
    }
}

TEST_F(TimeQuantitiesTest, ReTmItmsSetsEveryLineAndKeepsTheCurrentOne) {
    auto& items = table("tmpitems");
    items.go(500);
    const engine::DateTime end(engine::Date::fromYmd(2026, 12, 24), 18 * 3600);
    ReTmItms(*g, "END", end);
    EXPECT_EQ(500, items.recno());
    int set = 0;
    for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
        items.go(n);
        // Counts a line only if it has the new end time and its outdt is still empty, so writing
        // to the wrong field would lower the total.
        set += items.dateTime(data::OrdItem::indt) == end &&
               items.dateTime(data::OrdItem::outdt).isEmpty();
    }
    EXPECT_EQ(500, set);
    items.go(500);
    // Setting times on blank lines must not make them count as items.
    EXPECT_EQ(0, ItemCnt(*g));
    EXPECT_EQ(500, items.recno());
}

} // namespace
} // namespace zentu::orders
