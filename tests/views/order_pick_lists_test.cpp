/*
 * Checks the two order pickers on their own: which orders the delivery date list holds and in what
 * order, and how both pass a choice on. A choice leaves its record number in g->selectedrn and the
 * order table on that record.
 */
#include "views_fixture.h"

#include "views/order_pick_lists.h"

namespace zentu::views::test {
namespace {

using orders::test::june;

class OrderPickListsTest : public ViewsFixture {};

// Cancelled orders stay out; later dates first, the higher number first on one date, no date
// last; records marked deleted are passed over while the list is open.
TEST_F(OrderPickListsTest, DeliveryDateListHoldsTheOrdersNotCancelledLatestFirst) {
    addOrder("0000101", "000123", "QUOTE", june(5));
    addOrder("0000102", "000123", "CANCELLED", june(9));
    addOrder("0000103", "000123", "PLACED", {});
    addOrder("0000104", "000123", "PICKED", june(5));
    addOrder("0000105", "000123", "IN", june(7));
    addOrder("0000106", "000123", "CANCELLED!", june(7));
    addOrder("0000107", "000123", "POSTED", june(2));
    deleteOrder(addOrder("0000108", "000123", "", june(8)));
    auto& order = table("order");
    order.setOrder("dtoutl1");
    std::string listed;
    {
        // The two orders of June 5 settle the tie rule: 0000104 comes before 0000101. Both kinds
        // of cancelled order are missing, although their dates would put them near the top.
        OrdPkLstController list(*g);
        for (std::int64_t recno : list.rows()) {
            order.go(recno);
            listed +=
                number(order) + " " + std::string(engine::trim(order.text(Ord::status))) + "\n";
        }
    }
    EXPECT_EQ("0000105 IN\n0000104 PICKED\n0000101 QUOTE\n0000107 POSTED\n0000103 PLACED\n",
              listed);
}

TEST_F(OrderPickListsTest, DeliveryDateListChoosesOnlyFromTheDateColumn) {
    addOrder("0000101", "000123", "PLACED", june(5));
    const std::int64_t second = addOrder("0000102", "000123", "PLACED", june(9));
    table("order").setOrder("dtoutl1");
    OrdPkLstController list(*g);
    g->selectedrn = 0;
    // Column 1 is not the date column, so the click chooses nothing and selectedrn stays 0.
    EXPECT_EQ(After::Stay, list.click(1, 1));
    EXPECT_EQ(0, g->selectedrn);
    EXPECT_EQ(After::Close, list.click(second, 0));
    EXPECT_EQ(second, g->selectedrn);
    EXPECT_EQ("0000102", g->gvTestOrdNum);
    EXPECT_EQ(second, table("order").recno());
    // Quitting wipes the choice made just before, so that 0 always means nothing was picked.
    EXPECT_EQ(After::Close, list.quit());
    EXPECT_EQ(0, g->selectedrn);
}

TEST_F(OrderPickListsTest, OrderNumberPickerRestoresTheTableAfterAMissAndTakesARetry) {
    addOrder("0000101", "000123", "PLACED");
    const std::int64_t wanted = addOrder("0000123", "000123", "POSTED");
    auto& order = table("order");
    order.setOrder("ordernumbr");
    // A known starting record: the miss below must bring the table back here.
    order.go(1);
    g->workAreas().select("order");
    g->selectedrn = 0;
    OrdNumPkController picker(*g);

    picker.setText(" ");
    EXPECT_EQ(After::Stay, picker.getTheOrder());
    EXPECT_EQ("0000000", picker.text());
    EXPECT_EQ(1, order.recno());
    EXPECT_EQ(0, g->selectedrn);
    EXPECT_EQ("message \"Warning\" [Ok] Order 0000000 not found. -> Ok\n", dialogs.transcript());

    // The same picker is used again after its miss, so a failed search must leave it ready for
    // another number.
    picker.setText("123");
    EXPECT_EQ(After::Close, picker.getTheOrder());
    EXPECT_EQ(wanted, g->selectedrn);
    EXPECT_EQ(wanted, order.recno());
}

} // namespace
} // namespace zentu::views::test
