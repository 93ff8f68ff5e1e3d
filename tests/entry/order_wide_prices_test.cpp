// The header's order-wide boxes: % Discount and Price Factor re-price every line through the
// shared walk; Billing Time Qty hands a change to the time unit dialog.
#include "header_fixture.h"

#include "orders/order_wide_prices.h"

#include <cstdio>
#include <functional>

namespace zentu::entry::test {
namespace {

namespace Line = data::OrdItem;
using platform::Answer;

class OrderWidePricesTest : public HeaderFixture {
public:
    // Five lines: a discounted rental chair, a sale table, a rental tent half subrented, a text
    // line and an item without a list price.
    void fiveLines() {
        setLineFields(1, {{Line::partnumbr, "CHAIR"}, {Line::salescat, "RENT"},
                          {Line::price1, 10.0}, {Line::price2, 10.0}, {Line::shipqnty, 2.0},
                          {Line::timeqty, 1.0}, {Line::timeunit, "DAY"}, {Line::discount, 4.0},
                          {Line::priceext, 19.2}});
        setLineFields(2, {{Line::partnumbr, "TABLE"}, {Line::salescat, "SALE"},
                          {Line::price1, 8.0}, {Line::price2, 8.0}, {Line::shipqnty, 1.0},
                          {Line::timeqty, 1.0}, {Line::timeunit, "DAY"}, {Line::priceext, 8.0}});
        setLineFields(3, {{Line::partnumbr, "TENT"}, {Line::salescat, "RENT"},
                          {Line::price1, 100.0}, {Line::price2, 100.0}, {Line::shipqnty, 2.0},
                          {Line::subcount, 1.0}, {Line::timeqty, 1.0}, {Line::timeunit, "DAYS"},
                          {Line::priceext, 200.0}});
        setLineFields(4, {{Line::partnumbr, "X"}, {Line::partdesc, "Deliver to the back door"}});
        setLineFields(5, {{Line::partnumbr, "FREE"}, {Line::salescat, "SALE"},
                          {Line::price1, 5.0}, {Line::shipqnty, 1.0}, {Line::timeqty, 1.0},
                          {Line::priceext, 5.0}});
    }

    // "n price1 discount extension" of lines 1 to 5, then the header's percent, override and
    // factor.
    std::string shown() {
        std::string out;
        for (int n = 1; n <= 5; ++n) {
            auto& items = line(n);
            char row[96];
            std::snprintf(row, sizeof row, "%d %.2f %.2f %.2f\n", n, items.number(Line::price1),
                          items.number(Line::discount), items.number(Line::priceext));
            out += row;
        }
        return out + "order " + field(Hdr::prcntdscnt) + " " + field(Hdr::usetdscnt) + " " +
               field(Hdr::pricefactr) + "\n";
    }

    // The user types `value` in a box the controller was told of on entry and leaves it.
    void typeIn(std::string_view boxField, double value) {
        setHeader({{boxField, value}});
    }
};

constexpr const char* kUntouched = "1 10.00 4.00 19.20\n2 8.00 0.00 8.00\n3 100.00 0.00 200.00\n"
                                   "4 0.00 0.00 0.00\n5 5.00 0.00 5.00\n";
constexpr const char* kDiscountAsked =
    "message \"You have changed the discount %.\" [YesNo] Do you want all the item discounts "
    "changed. -> ";
constexpr const char* kFactorAsked =
    "message \"You have changed the price factor for the order.\" [YesNo] Do you want all the "
    "item prices changed. -> ";
const std::string kTooHigh =
    "note Value too high. Resetting discount percent to maximum of 100% (4000 ms) -> no key\n";

TEST_F(OrderWidePricesTest, DiscountAndPriceFactorRepriceEveryLineOnceConfirmed) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, engine::Value>> before; // the header on entry
        bool factor;                 // Price Factor, else % Discount
        double typed;
        std::optional<Answer> answer;
        bool datesBetween; // the dates dialog opened while the box had the focus
        std::string lines;
        std::string transcript;
    };
    const std::vector<Case> cases = {
        {"150 is held at 100 and asked; No keeps the lines",
         {}, false, 150, Answer::No, false,
         std::string(kUntouched) + "order 100.00 7.00 1.00\n",
         kTooHigh + kDiscountAsked + "No\n"},
        {"150 over 100 is held at 100 and asks nothing",
         {{Hdr::prcntdscnt, 100.0}}, false, 150, std::nullopt, false,
         std::string(kUntouched) + "order 100.00 7.00 1.00\n", kTooHigh},
        // The half-subrented tent gets 5 from ItmDscnt and is extended at its own 5; the text
        // line and the line without a list price keep what they had.
        {"Yes clears the override and gives each line its discount",
         {}, false, 10, Answer::Yes, false,
         "1 10.00 10.00 18.00\n2 8.00 10.00 7.20\n3 100.00 5.00 190.00\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\norder 10.00 0.00 1.00\n",
         std::string(kDiscountAsked) + "Yes\n"},
        {"with one discount total the extensions stay whole",
         {{Hdr::dscnttotal, true}}, false, 10, Answer::Yes, false,
         "1 10.00 10.00 20.00\n2 8.00 10.00 8.00\n3 100.00 5.00 200.00\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\norder 10.00 0.00 1.00\n",
         std::string(kDiscountAsked) + "Yes\n"},
        {"nothing after the dates dialog opened",
         {}, false, 10, std::nullopt, true,
         std::string(kUntouched) + "order 10.00 7.00 1.00\n", ""},
        // Line 1 keeps its own discount of 4 in its extension.
        {"a factor of 1.1 prices the listed lines",
         {}, true, 1.1, Answer::Yes, false,
         "1 11.00 4.00 21.12\n2 8.80 0.00 8.80\n3 110.00 0.00 220.00\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\norder 0.00 7.00 1.10\n",
         std::string(kFactorAsked) + "Yes\n"},
        {"a factor of 0 confirmed means the list prices",
         {{Hdr::pricefactr, 1.1}}, true, 0, Answer::Yes, false,
         "1 10.00 4.00 19.20\n2 8.00 0.00 8.00\n3 100.00 0.00 200.00\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\norder 0.00 7.00 0.00\n",
         std::string(kFactorAsked) + "Yes\n"},
        {"a factor answered No stays on the order alone",
         {}, true, 1.5, Answer::No, false,
         std::string(kUntouched) + "order 0.00 7.00 1.50\n", std::string(kFactorAsked) + "No\n"},
        {"the same factor asks nothing",
         {}, true, 1, std::nullopt, false,
         std::string(kUntouched) + "order 0.00 7.00 1.00\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fiveLines();
        setHeader({{Hdr::prcntdscnt, 0.0}, {Hdr::usetdscnt, 7.0}, {Hdr::pricefactr, 1.0}});
        for (const auto& [name, value] : c.before) {
            setHeader({{name, value}});
        }
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        KytOrdFmController header(*g, headerServices());
        g->nochanges = true;
        c.factor ? header.priceFactorEntered() : header.discountEntered();
        EXPECT_FALSE(g->nochanges);
        if (c.datesBetween) {
            g->initvalue = engine::Value();
        }
        typeIn(c.factor ? Hdr::pricefactr : Hdr::prcntdscnt, c.typed);
        c.factor ? header.priceFactorLeft() : header.discountLeft();
        EXPECT_EQ(shown(), c.lines);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

// The walk recomputes the charges once from the re-priced lines and leaves line 1 current.
TEST_F(OrderWidePricesTest, WalkEndsOnTheFirstLineWithTheChargesWorkedOut) {
    fiveLines();
    setHeader({{Hdr::prcntdscnt, 10.0}});
    line(3);
    orders::repriceOrderLines(*g, orders::LinePricing::NoDiscount, nullptr);
    EXPECT_EQ(table("tmpitems").recno(), 1);
    // 20 + 8 + 200 + 5, the override's walk leaves no line discount.
    EXPECT_EQ(field(Hdr::itemtotal), "233.00");
}

// A discount finer than a line keeps (12.34 kept as 12.3) extends each line at the discount it
// keeps, so that the line's discount and its extension agree.
TEST_F(OrderWidePricesTest, ExtensionsFollowTheDiscountEachLineKeeps) {
    struct Case {
        const char* name;
        orders::LinePricing pricing;
        std::string lines;
    };
    const std::vector<Case> cases = {
        {"the order's discount, the tent's subrented half at 6.17 kept as 6.2",
         orders::LinePricing::OrderDiscount,
         "1 10.00 12.30 17.54\n2 8.00 12.30 7.02\n3 100.00 6.20 187.60\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\n"},
        {"the order's percent on every listed line", orders::LinePricing::OrderPercent,
         "1 10.00 12.30 17.54\n2 8.00 12.30 7.02\n3 100.00 12.30 175.40\n4 0.00 0.00 0.00\n"
         "5 5.00 0.00 5.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fiveLines();
        setHeader({{Hdr::prcntdscnt, 12.34}, {Hdr::usetdscnt, 0.0}, {Hdr::pricefactr, 1.0}});
        orders::repriceOrderLines(*g, c.pricing, nullptr);
        const std::string lines = shown();
        EXPECT_EQ(lines.substr(0, lines.find("order")), c.lines);
    }
}

// The lines are re-priced in one step: a write failing part way leaves every line as it was.
TEST_F(OrderWidePricesTest, AFailedWriteLeavesEveryLineAtItsOldPrice) {
    fiveLines();
    setHeader({{Hdr::prcntdscnt, 10.0}});
    const std::string before = shown();
    table("tmpitems").store().failNthWrite(3);
    EXPECT_THROW(orders::repriceOrderLines(*g, orders::LinePricing::OrderPercent, nullptr),
                 engine::GeneralFailure);
    table("tmpitems").store().failNthWrite(0);
    EXPECT_EQ(shown(), before);
}

TEST_F(OrderWidePricesTest, NewBillingTimeOpensTheUnitDialogOnlyWhenALineWouldFollow) {
    struct Case {
        const char* name;
        const char* unit;
        bool allDays; // every line's unit is DAYS
        double typed;
        const char* log;
    };
    // Only the lines the dialog's Apply would change open it: DAY is not DAYS.
    const Case cases[] = {
        {"a DAY line at the old quantity", "DAY", false, 2, "NewTmU open\n"},
        {"a DAY order whose lines are all DAYS", "DAY", true, 2, ""},
        {"a DAYS order with a DAYS line", "DAYS", false, 2, "NewTmU open\n"},
        {"a blank unit", "", false, 2, ""},
        {"the same quantity", "DAY", false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fiveLines();
        if (c.allDays) {
            setLineFields(1, {{Line::timeunit, "DAYS"}});
            setLineFields(2, {{Line::timeunit, "DAYS"}});
        }
        windows.setOpener("NewTmU", [this] {
            log.push_back(std::string("NewTmU open") + (g->gvDoingSubform ? "" : " (not a subform)"));
        });
        setHeader({{Hdr::timeqty, 1.0}, {Hdr::timeunit, c.unit}});
        KytOrdFmController header(*g, headerServices());
        g->nochanges = true;
        header.timeQtyEntered();
        EXPECT_TRUE(g->nochanges);
        typeIn(Hdr::timeqty, c.typed);
        header.timeQtyLeft();
        EXPECT_EQ(logText(), c.log);
        EXPECT_EQ(g->nochanges, c.typed == 1);
        EXPECT_EQ(g->OriginalValue.number(), 1);
    }
}

TEST_F(OrderWidePricesTest, UnitListGivesTheOrderItsUnitAndNoLineChanges) {
    fiveLines();
    HeaderServices s = headerServices();
    std::deque<std::string> answers = {" weeks ", ""};
    s.lookupTimeUnit = [&] {
        log.push_back(std::string("LkupTmU") + (g->gvDoingSubform ? " subform" : ""));
        g->gvLkupVal = answers.front();
        answers.pop_front();
    };
    KytOrdFmController header(*g, s);
    g->gvDoingSubform = true;
    header.unitEntered();
    EXPECT_FALSE(g->gvDoingSubform);
    EXPECT_FALSE(g->nochanges);
    header.unitList();
    EXPECT_EQ(field(Hdr::timeunit), "WEEKS");
    header.unitList(); // abandoned
    EXPECT_EQ(field(Hdr::timeunit), "WEEKS");
    EXPECT_EQ(logText(), "LkupTmU subform\nLkupTmU subform\n");
    EXPECT_EQ(shown(), std::string(kUntouched) + "order 0.00 0.00 0.00\n");
}

} // namespace
} // namespace zentu::entry::test
