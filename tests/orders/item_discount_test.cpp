#include "orders/item_discount.h"

#include "order_fixture.h"

namespace zentu::orders {
namespace {

class ItemDiscountTest : public test::OrderFixture {};

TEST_F(ItemDiscountTest, DiscountFollowsTheOrderPercent) {
    // Each case starts from an order percent of 10 and a line discount of 3. In the first, only 6
    // of the 10 units are not subrented, so 10 x 6 / 10 gives 6.00. An expected 3.00 means that
    // ItmDscnt left the line alone.
    struct Case {
        const char* name;
        const char* salescat;
        const char* source;
        double shipqnty, subcount, price2, override;
        bool clientEdition, dscntsubs;
        const char* expected;
    } cases[] = {
        {"rental with subrented units", "RENT", "", 10, 4, 5, 0, false, false, "6.00"},
        {"rental with nothing to ship", "RENT", "", 0, 4, 5, 0, false, false, "10.00"},
        {"subrented rental item", "RENT", "sub", 10, 0, 5, 0, false, false, "0.00"},
        {"subrentals discounted too", "RENT", "", 10, 4, 5, 0, false, true, "10.00"},
        {"override set", "RENT", "", 10, 0, 5, 25, false, false, "0.00"},
        {"sale of a SUB item", "SALE", "SUB", 10, 4, 5, 0, false, false, "10.00"},
        {"nothing to discount", "RENT", "", 10, 0, 0, 0, false, false, "3.00"},
        {"client edition", "RENT", "", 10, 0, 5, 0, true, false, "3.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& hdr = table("tmporder");
        hdr.replace({{data::Order::prcntdscnt, 10.0},
                     {data::Order::usetdscnt, c.override},
                     {data::Order::dscntsubs, c.dscntsubs}});
        hdr.update();
        g->gvNaltoAcct = c.clientEdition;
        auto& line = table("tmpitems");
        line.go(1);
        line.replace({{data::OrdItem::salescat, c.salescat},
                      {data::OrdItem::source, c.source},
                      {data::OrdItem::shipqnty, c.shipqnty},
                      {data::OrdItem::subcount, c.subcount},
                      {data::OrdItem::price2, c.price2},
                      {data::OrdItem::discount, 3.0}});
        line.update();
        // ItmDscnt is given no line, so the selected area and its current record decide which one
        // it works on.
        g->workAreas().select("tmpitems");
        ItmDscnt(*g);
        EXPECT_EQ(c.expected, test::money(line.number(data::OrdItem::discount)));
    }
}

} // namespace
} // namespace zentu::orders
