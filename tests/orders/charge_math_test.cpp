/*
 * Checks calculateCharges, the charge arithmetic that works on plain structs without tables. Each
 * test fills a Calc with an order, lines, company rates and context, calls run, and compares the
 * returned result, mostly as two-decimal text. Tests about kept answers or tax categories copy
 * returned fields into the order by hand before a second run, as a stored order would hold them.
 * Questions and notes go to scripted dialogs whose transcript can be compared too, and a question
 * without a queued answer fails the test.
 */
#include "orders/charge_math.h"

#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zentu::orders {
namespace {

using platform::Answer;

// One taxable rental for a single time period. priceext is price times quantity with the discount
// left out, so a test that wants the net amount overwrites it, as with 90 for a price of 100 less
// 10 percent.
ChargeLine rentLine(double price, double qty, double discountPct = 0) {
    ChargeLine line;
    line.price1 = price;
    line.shipqnty = qty;
    line.timeqty = 1;
    line.discount = discountPct;
    line.priceext = price * qty;
    line.salescat = "RENT";
    line.taxstatus = "Y";
    return line;
}

// Differs from rentLine only in the category, so a sale line is taxable too and carries a time
// quantity of 1.
ChargeLine saleLine(double price, double qty, double discountPct = 0) {
    ChargeLine line = rentLine(price, qty, discountPct);
    line.salescat = "SALE";
    return line;
}

// One calculation over a small order; the company starts with a sales tax of 0.
struct Calc {
    ChargeOrder order;
    std::vector<ChargeLine> lines;
    ChargeCompany company;
    ChargeContext context;
    platform::ScriptedDialogs dialogs;

    Calc() {
        company.chrg1name = "Sales Tax";
        // Outside STORE mode an overpayment can ask a question, and a blank ship-via means
        // delivery; tests that need store behaviour replace this value.
        context.startMode = "RENT";
        order.newwaivrnd = true;
    }
    ChargeResult run() { return calculateCharges(order, lines, company, context, dialogs); }
};

// Compares amounts as printed cents, which hides small binary noise. A negative zero would print
// as -0.00 and not match 0.00.
std::string money(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

TEST(ChargeMath, EmptyLinesGiveZeroEverywhere) {
    Calc calc;
    // Default-built lines act as free lines: 500 of them must add nothing and ask nothing.
    calc.lines.assign(500, ChargeLine{});
    auto result = calc.run();
    EXPECT_EQ("0.00 0.00 0.00 0.00 0.00 0.00",
              money(result.itemtotal) + " " + money(result.orderdscnt) + " " +
                  money(result.waiverchrg) + " " + money(result.ordtot) + " " +
                  money(result.change) + " " + money(result.balance));
    EXPECT_EQ("", calc.dialogs.transcript());
}

TEST(ChargeMath, SummedDiscountsLoseAnExactHalfCent) {
    Calc calc;
    calc.order.dscnttotal = true;
    // Each line discount is 1.0025 at four decimals; their sum 2.005 goes down to 2.00.
    calc.lines = {rentLine(10.025, 1, 10), rentLine(10.025, 1, 10)};
    EXPECT_EQ("2.00", money(calc.run().orderdscnt));
}

TEST(ChargeMath, WaiverRoundingDependsOnTheOrdersAge) {
    for (bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "newer order" : "older order");
        Calc calc;
        calc.order.dscnttotal = true; // four decimals per line: the waiver sums to 1.005
        calc.order.waiveprcnt = 10;
        calc.order.newwaivrnd = newer;
        // 10 percent of 10.05 is 1.005, an exact half cent on paper: the newer rule gives 1.00 and
        // the older one 1.01.
        calc.lines = {rentLine(10.05, 1)};
        EXPECT_EQ(newer ? "1.00" : "1.01", money(calc.run().waiverchrg));
    }
}

// Compares two runs with each other, so no amounts are fixed here. The lines carry discount,
// waiver, tax and cost so that a time factor slipping into one of the four figures would show.
TEST(ChargeMath, FlatRateIgnoresTheTimeQuantity) {
    auto withTime = [](double timeqty) {
        Calc calc;
        calc.context.flatRate = true;
        calc.company.misc_chrg[1] = 10;
        calc.order.waiveprcnt = 10;
        calc.order.taxrentals = true;
        auto line = rentLine(20, 2, 10);
        line.timeqty = timeqty;
        line.priceext = 36;
        calc.lines = {line, saleLine(5, 1)};
        calc.lines[1].timeqty = timeqty;
        calc.lines[1].itemcost = 2;
        auto r = calc.run();
        return money(r.itemdscnts) + " " + money(r.taxedamt) + " " + money(r.waiverchrg) + " " +
               money(r.margin);
    };
    EXPECT_EQ(withTime(1), withTime(3));
}

TEST(ChargeMath, TaxableRentalIsUntaxedWithoutTaxOnRentals) {
    Calc calc;
    calc.company.misc_chrg[1] = 10;
    calc.order.waiveprcnt = 10;
    calc.lines = {rentLine(100, 1, 10)};
    // Net of the 10 percent discount. The waiver still comes to 10.00, so it is taken on the
    // 100.00 before discount; on 90.00 it would be 9.00.
    calc.lines[0].priceext = 90;
    auto result = calc.run();
    EXPECT_EQ("0.00 10.00 10.00", money(result.taxedamt) + " " + money(result.itemdscnts) + " " +
                                      money(result.waiverchrg));
}

TEST(ChargeMath, RetailModeComesFromTheChargeOneName) {
    struct Case {
        const char* name;
        double expectedTax;
        bool retail;
        // Name the result carries. Without a retail name the company's "Handling" gives way to
        // this one, and the 7.75 percent is not charged.
        const char* chrg1name;
    } cases[] = {{"Sales Tax", 7.75, true, "Sales Tax"}, {"Handling", 0, false, "Dyeing Services"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calc calc;
        calc.company.chrg1name = c.name;
        calc.company.misc_chrg[1] = 7.75;
        calc.lines = {saleLine(100, 1)};
        auto result = calc.run();
        EXPECT_EQ(c.retail, result.retail);
        EXPECT_EQ(money(c.expectedTax), money(result.misc_chrg1));
        EXPECT_EQ(c.chrg1name, result.chrg1name);
        EXPECT_EQ(money(100 + c.expectedTax), money(result.ordtot));
    }
}

TEST(ChargeMath, TaxCategoryOnceInTheOrderIsKept) {
    Calc calc;
    calc.order.taxcats = true;
    calc.context.customer = {"A", 5};
    // The delivery source wins over the customer's: B at 8 percent of 100.00 gives 8.00, where A
    // would give 5.00.
    calc.context.delivery = TaxSource{"B", 8};
    calc.lines = {saleLine(100, 1)};
    auto first = calc.run();
    EXPECT_EQ("B 8.00 8.00",
              first.taxcat + " " + money(first.taxrate) + " " + money(first.misc_chrg1));

    calc.order.taxcat = first.taxcat;
    calc.order.taxrate = first.taxrate;
    // Now that the order carries B, a new delivery category C at 3 percent must not replace it.
    calc.context.delivery = TaxSource{"C", 3};
    auto second = calc.run();
    EXPECT_EQ("B 8.00", second.taxcat + " " + money(second.misc_chrg1));
}

TEST(ChargeMath, DeliveryChargeFollowsTheWeight) {
    struct Case {
        const char* name;
        const char* shipvia;
        const char* startMode;
        double weight;
        double shipfrght;
        const char* expected; // freight and stored weight
    } cases[] = {
        {"up to 500 lb", "DELIVERY", "RENT", 500, 0, "50.00 500.00"},
        {"prorated above 500 lb", "DELIVERY", "RENT", 650, 0, "65.00 650.00"},
        {"a fraction of a pound counts as one", "DELIVERY", "RENT", 0.4, 0, "50.00 1.00"},
        {"blank ship-via outside the store delivers", "", "RENT", 100, 0, "50.00 100.00"},
        {"blank ship-via in the store", "", "STORE", 100, 0, "0.00 100.00"},
        {"will call", "WILL CALL", "RENT", 100, 0, "0.00 100.00"},
        {"typed freight on will call", "WILL CALL", "RENT", 100, 12, "12.00 100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calc calc;
        // 50 is the charge up to 500 lb. At 650 lb the expected 65.00 agrees with 50 plus 10 per
        // hundred pounds over: 50 + 1.5 x 10.
        calc.company.misc_chrg[5] = 50;
        calc.company.misc_chrg[6] = 10;
        calc.context.startMode = c.startMode;
        calc.order.shipvia = c.shipvia;
        calc.order.shipfrght = c.shipfrght;
        calc.order.freight = c.shipfrght;
        auto line = saleLine(1, 1);
        line.weight = c.weight;
        calc.lines = {line};
        auto result = calc.run();
        EXPECT_EQ(c.expected, money(result.freight) + " " + money(result.weight));
    }
}

TEST(ChargeMath, TypedFreightIsAnnouncedOnlyWhenItDiffers) {
    Calc calc;
    // The typed 25 replaces the stored 40 and is announced. Once the stored freight is also 25,
    // the second run says nothing.
    calc.order.shipfrght = 25;
    calc.order.freight = 40;
    calc.lines = {saleLine(10, 1)};
    EXPECT_EQ("25.00", money(calc.run().freight));
    EXPECT_EQ("note Using manually set freight charge. (kept shown)\n", calc.dialogs.transcript());

    calc.dialogs.clearTranscript();
    calc.order.freight = 25;
    calc.run();
    EXPECT_EQ("", calc.dialogs.transcript());
}

TEST(ChargeMath, OverrideSpreadsOverRentSaleDeliveryWaiverAndChargeTwo) {
    struct Case {
        const char* name;
        double rent, sale, freight, waiverPct, charge2;
        const char* expected; // rentdscnt saledscnt shipdscnt dwdscnt chrg2dscnt taxdscnt
    } cases[] = {
        {"rent and sale cover it", 80, 50, 30, 0, 0, "80.00 20.00 0.00 0.00 0.00 0.00"},
        {"it reaches charge two", 20, 10, 30, 75, 40, "20.00 10.00 30.00 15.00 25.00 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calc calc;
        calc.order.dscnttotal = true;
        // The 100.00 is used up in a fixed order: rent, sale, freight, waiver, charge two. In the
        // second case rent 20, sale 10 and freight 30 leave 40; the waiver, 75 percent of 20,
        // takes 15, and charge two takes the last 25 out of its 40.
        calc.order.usetdscnt = 100;
        // Will call prevents an automatic delivery charge, so freight is just the amount typed.
        calc.order.shipvia = "WILL CALL";
        calc.order.shipfrght = c.freight;
        calc.order.freight = c.freight;
        calc.order.waiveprcnt = c.waiverPct;
        calc.company.usechrg2 = true;
        calc.company.chrg2name = "Service";
        calc.order.misc_chrg2 = c.charge2;
        calc.lines = {rentLine(c.rent, 1), saleLine(c.sale, 1)};
        auto r = calc.run();
        EXPECT_EQ(c.expected, money(r.rentdscnt) + " " + money(r.saledscnt) + " " +
                                  money(r.shipdscnt) + " " + money(r.dwdscnt) + " " +
                                  money(r.chrg2dscnt) + " " + money(r.taxdscnt));
        // The override comes off rent and sale in full even where part of it was spread over other
        // charges, so the second subtotal is -70.00.
        EXPECT_EQ(money(c.rent + c.sale - 100), money(r.subtotal));
        EXPECT_FALSE(r.writesCharge2); // a typed charge 2 is left as it is
    }
}

// Ten percent of 200.00 less a line discount of 20.00 is 18.00. With an override of the same size
// the base stays at 200.00, giving 20.00.
TEST(ChargeMath, ChargeTwoPercentUsesSubtotalUnlessOverridden) {
    for (bool overridden : {false, true}) {
        SCOPED_TRACE(overridden ? "override" : "line discounts");
        Calc calc;
        calc.company.misc_chrg[2] = 10;
        calc.company.chrg2name = "Service charge";
        calc.order.dscnttotal = true;
        if (overridden) {
            calc.order.usetdscnt = 20;
            calc.lines = {saleLine(200, 1)};
        } else {
            calc.lines = {saleLine(200, 1, 10)}; // a discount of 20
        }
        auto r = calc.run();
        EXPECT_EQ(overridden ? "20.00" : "18.00", money(r.misc_chrg2));
        EXPECT_EQ("Service charge", r.chrg2name);
    }
}

TEST(ChargeMath, OverpaymentAsksOnceAndTheAnswerSticks) {
    Calc calc;
    calc.lines = {saleLine(100, 1)};
    calc.company.chrg1name = "Handling";
    calc.order.payment = 120;

    calc.dialogs.answer(Answer::Yes);
    auto credit = calc.run();
    EXPECT_EQ("0.00 -20.00", money(credit.change) + " " + money(credit.balance));
    EXPECT_EQ("message \"Overpayment!\" [YesNo] Change will be made unless you want / the "
              "customer to have a Credit Balance / Do you want a Credit Balance? -> Yes\n",
              calc.dialogs.transcript());

    calc.dialogs.clearTranscript();
    // A stored balance below zero records that the customer chose a credit, so the same
    // overpayment of 20.00 is settled again without a question.
    calc.order.change = credit.change;
    calc.order.balance = credit.balance;
    auto again = calc.run();
    EXPECT_EQ("0.00 -20.00", money(again.change) + " " + money(again.balance));
    EXPECT_EQ("", calc.dialogs.transcript());

    // A separate Calc starts with change and balance at zero, which is the state that asks. After
    // No, the stored change of 20.00 is what keeps the question away.
    Calc makeChange;
    makeChange.lines = calc.lines;
    makeChange.company = calc.company;
    makeChange.order.payment = 120;
    makeChange.dialogs.answer(Answer::No);
    auto changed = makeChange.run();
    EXPECT_EQ("20.00 0.00", money(changed.change) + " " + money(changed.balance));
    makeChange.order.change = changed.change;
    makeChange.order.balance = changed.balance;
    auto later = makeChange.run(); // no answer queued: a question would fail the test
    EXPECT_EQ("20.00 0.00", money(later.change) + " " + money(later.balance));
}

// The amount due is the total less prior payments. A prior 120 on 100 gives -20: refunding 30
// overshoots by 10, shown both as change and as balance, while paying 5 returns the 5 as change
// and leaves the credit of 20.
TEST(ChargeMath, ChangeAndBalanceTable) {
    struct Case {
        const char* name;
        double price, payment, prior;
        const char* startMode;
        const char* expected; // change balance
        // What the last calculation left; change 0 with a balance not below 0 would ask.
        double storedChange = 0, storedBalance = 0;
    } cases[] = {
        {"store makes change without asking", 100, 120, 0, "STORE", "20.00 0.00"},
        {"order total 0 with a payment", 0, 10, 0, "RENT", "0.00 -10.00"},
        {"part payment", 100, 30, 0, "RENT", "0.00 70.00"},
        {"paid exactly", 100, 100, 0, "RENT", "0.00 0.00"},
        {"prior payments lower what is due", 100, 50, 50, "RENT", "0.00 0.00"},
        {"due below 0 and a refund", 100, -30, 120, "RENT", "10.00 10.00"},
        {"due below 0 and a payment", 100, 5, 120, "RENT", "5.00 -20.00"},
        {"credit kept after an earlier change", 100, 120, 0, "RENT", "0.00 -20.00", 5, -20},
        {"credit kept after no change", 100, 120, 0, "RENT", "0.00 -20.00", 0, -20},
        {"change kept after an earlier change", 100, 120, 0, "RENT", "20.00 0.00", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Calc calc;
        calc.company.chrg1name = "Handling";
        calc.context.startMode = c.startMode;
        calc.context.priorPayments = c.prior;
        calc.order.payment = c.payment;
        calc.order.change = c.storedChange;
        calc.order.balance = c.storedBalance;
        calc.lines = {saleLine(c.price, 1)};
        auto r = calc.run(); // no answer queued: a question would fail the test
        EXPECT_EQ(c.expected, money(r.change) + " " + money(r.balance));
    }
}

} // namespace
} // namespace zentu::orders
