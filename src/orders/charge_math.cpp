/*
 * Computes the money totals of an order, from line sums through discounts, waiver, delivery,
 * charge 2, tax and commission to change and balance. One pass over the lines gathers raw sums,
 * which are then rounded, adjusted for typed overrides and combined. The order of steps matters:
 * tax needs the discount, delivery, waiver and charge 2 first, and the balance needs the finished
 * total. Work is done on the structs passed in, and the result carries a text report of the steps.
 * Dialogs can open on the way, and the answer to the overpayment question changes the result.
 */
#include "orders/charge_math.h"

#include "engine/text.h"
#include "engine/value.h"

#include <algorithm>
#include <cstdio>

namespace zentu::orders {

namespace {

using engine::isBlank;
using engine::roundHalfAway;
using engine::startsWith;
using engine::trim;
using engine::trimLeft;
using engine::upper;

double round2(double x) {
    return roundHalfAway(x, 2);
}
// Summed discounts lose an exact half cent: 1.005 becomes 1.00.
double round2Down(double x) {
    return roundHalfAway(x - 0.0001, 2);
}

// The width is a minimum: 0 gives the bare number for use inside a sentence, and an amount wider
// than the column is not cut.
std::string amount(double value, int width) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.2f", width, value);
    return buffer;
}

// The working of the calculation: a label, an amount right-aligned, and a carriage return.
class CalcReport {
public:
    void entry(const std::string& label, double value, int width = 7) {
        m_text += label + amount(value, width) + '\r';
    }
    void line(const std::string& text) { m_text += text + '\r'; }
    // Gives the text away, so it is called after the last entry.
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// An override spread over the parts of the order it covers, in turn.
class OverrideSpread {
public:
    explicit OverrideSpread(double toSpread) : m_left(toSpread) {}
    // Each part takes what it can from the remainder: with 100 to spread, a delivery of 30 takes
    // 30, a waiver of 20 takes 20, and 50 is left for the next. Zero or negative parts take
    // nothing.
    double share(double x) {
        if (x <= 0 || m_left <= 0) {
            return 0;
        }
        double part = std::min(x, m_left);
        m_left = std::max(0.0, m_left - part);
        return part;
    }
    // Returned by reference so that the rent and sale steps of calculateCharges can lower the
    // remainder themselves.
    double& left() { return m_left; }

private:
    double m_left;
};

} // namespace

ChargeResult calculateCharges(const ChargeOrder& order, const std::vector<ChargeLine>& lines,
                              const ChargeCompany& company, const ChargeContext& context,
                              platform::UserDialogs& dialogs) {
    ChargeResult result;
    CalcReport report;
    const bool totalMode = order.dscnttotal;
    // Decimals kept per line. In total mode fractions survive until the sum is rounded: three
    // discounts of 0.333 make 0.999 and then 1.00. Otherwise each line is rounded to 0.33 and the
    // sum is 0.99.
    const int r = totalMode ? 4 : 2;

    // Retail mode: charge 1 is the sales tax.
    result.retail = upper(company.chrg1name).find("TAX") != std::string::npos;
    double taxRate = 0;
    if (result.retail) {
        // Rates are stored as percentages and used as fractions: 8.25 becomes 0.0825.
        taxRate = company.misc_chrg[1] / 100;
    } else {
        static const char* const kFeeLabels[] = {
            "color fee:     ", "dyeing fee:    ", "Mfgr color fee:",
            "Matt fee:      ", "Handling fee:  ", "Attaching fee:  "};
        for (int i = 0; i < 6; ++i) {
            report.entry(kFeeLabels[i], company.misc_chrg[i + 1]);
        }
    }

    // Charge-2 percentage.
    double charge2Pct = 0;
    // A percentage of 0 from here on means that charge 2 is the amount typed in the order, not
    // that there is none.
    if (!company.usechrg2 && company.misc_chrg[2] > 0) {
        charge2Pct = company.misc_chrg[2] / 100;
    }
    if (company.chrg2bycus && order.nochrg2) {
        charge2Pct = 0;
    }

    // Tax category: once in the order it is kept; the delivery address wins over the customer.
    result.taxcat = order.taxcat;
    result.taxrate = order.taxrate;
    if (order.taxcats) {
        // The two sources are tried in turn, the later overwriting the earlier: a customer at 7
        // and a delivery address at 5 give a rate of 0.05. If both categories are blank, the rate
        // set above stays.
        if (isBlank(order.taxcat)) {
            if (!isBlank(context.customer.taxcat)) {
                result.taxcat = context.customer.taxcat;
                result.taxrate = context.customer.taxrate;
                taxRate = result.taxrate / 100;
            }
            if (context.delivery && !isBlank(context.delivery->taxcat)) {
                result.taxcat = context.delivery->taxcat;
                result.taxrate = context.delivery->taxrate;
                taxRate = result.taxrate / 100;
            }
        } else {
            // The order's own rate replaces the company rate even when it is 0.
            taxRate = order.taxrate / 100;
        }
    }

    // The pass over the lines.
    double itemTotal = 0, setupTotal = 0, weightTotal = 0, taxed = 0, rentTaxed = 0, saleTaxed = 0,
           orderDiscount = 0, itemDiscounts = 0, rentDiscount = 0, saleDiscount = 0, waiver = 0,
           subrent = 0, rentTotal = 0, saleTotal = 0, margin = 0, noFee = 0, fee = 0;
    const double W = order.waiveprcnt / 100;
    for (const auto& line : lines) {
        const double P = line.price1, Q = line.shipqnty, S = line.subcount, E = line.priceext;
        // Under flat rate the stored time quantity is ignored, as XItmFrm::close() does when it
        // builds the extension.
        const double T = context.flatRate ? 1 : line.timeqty;
        const double D = line.discount / 100;
        const bool rent = startsWith(line.salescat, "RENT");
        const bool sub = startsWith(line.source, "SUB");

        // The extension is already net of the line discount unless dscnttotal is on. In total mode
        // this sum is therefore gross, and the discount comes off once, further down.
        itemTotal += E;
        setupTotal += Q * line.setuphrs;
        if (context.clientEdition) {
            double lineAmount = totalMode ? round2(P * Q * T * (1 - D)) : E;
            (startsWith(line.partnumbr, "00-") ? noFee : fee) += lineAmount;
        }
        weightTotal += line.weight * Q;

        // Rented lines are taxed when the order has taxrentals on; other lines need just the Y
        // status.
        if (startsWith(upper(line.taxstatus), "Y") && (!rent || order.taxrentals)) {
            double part;
            if (!totalMode) {
                part = (!order.dscntsubs && !sub && Q == 0) ? 0 : E;
            } else if (order.dscntsubs) {
                part = round2(P * Q * T * (1 - D));
            } else {
                // The subrented pieces are taxed at full price. Price 10, quantity 5 with 2
                // subrented, time 1 and 10 percent off: 3 pieces give 27, 2 give 20, together 47.
                part = round2(P * (Q - S) * T * (1 - D)) + round2(P * S * T);
            }
            taxed += part;
            (rent ? rentTaxed : saleTaxed) += part;
        }

        double lineDiscount;
        if (order.dscntsubs) {
            lineDiscount = roundHalfAway(P * Q * T * D, r);
        } else if (sub) {
            lineDiscount = 0;
        } else if (S != 0) {
            // The discount covers the pieces that are not subrented: price 10, quantity 5 with 2
            // subrented and 10 percent give 3. The max keeps a count above the quantity from
            // making the discount negative.
            lineDiscount = roundHalfAway(P * T * std::max(Q - S, 0.0) * D, r);
        } else {
            lineDiscount = roundHalfAway(P * Q * T * D, r);
        }
        (rent ? rentDiscount : saleDiscount) += lineDiscount;
        (totalMode ? orderDiscount : itemDiscounts) += lineDiscount;

        // The waiver is a percentage of rent. At 10 percent, price 10, quantity 5 with 2 subrented
        // and time 1 give 5 with waiversubs on and 3 without. With dscntwaive on and a 10 percent
        // discount, the 3 becomes 2.70.
        if (order.waiveprcnt != 0 && rent && !line.skipwaiver) {
            if (order.waiversubs) {
                waiver += order.dscntwaive ? roundHalfAway(P * Q * T * (1 - D) * W, r)
                                           : roundHalfAway(P * Q * T * W, r);
            } else if (!sub) {
                waiver += order.dscntwaive ? roundHalfAway(P * (Q - S) * T * (1 - D) * W, r)
                                           : roundHalfAway(P * (Q - S) * T * W, r);
            }
        }

        if (rent) {
            if (sub) {
                subrent += E;
            } else if (S != 0 && Q != 0) {
                // The subrented part is taken in proportion to quantity: 2 of 5 pieces on an
                // extension of 50 give 20. The test on Q prevents a division by zero.
                subrent += E * S / Q;
            }
        }

        // In total mode the discount is taken off here, so the rent and sale totals are net in
        // both modes while itemTotal stays gross.
        double extension = totalMode ? E - lineDiscount : E;
        if (rent) {
            rentTotal += extension;
        } else {
            saleTotal += extension;
            // Margin is kept for sales alone: an extension of 50 on 5 pieces costing 6 each, at
            // time 1, adds 20.
            margin += extension - Q * T * line.itemcost;
        }
    }

    // Rounding of what the pass summed.
    taxed = round2(taxed);
    orderDiscount = round2Down(orderDiscount);
    itemDiscounts = round2Down(itemDiscounts);
    saleDiscount = round2Down(saleDiscount);
    rentDiscount = round2Down(rentDiscount);
    // The switch decides what happens to an exact half cent: a sum of 12.345 becomes 12.34 with it
    // on and 12.35 with it off.
    waiver = order.newwaivrnd ? round2Down(waiver) : round2(waiver);
    subrent = round2(subrent);

    // Discount override.
    if (totalMode && order.usetdscnt != 0) {
        // Reported before it is replaced, so the working shows the calculated figure. Outside
        // total mode orderDiscount is 0 and the typed override does not enter it.
        report.line("Calculated Discount " + amount(orderDiscount, 0) + " has been overridden.");
        orderDiscount = order.usetdscnt;
    }

    // Delivery charge by weight, prorated per 100 lb above 500.
    double delivery = 0;
    // A blank shipping method counts as delivery unless the start mode begins with STORE.
    if (upper(order.shipvia).find("DELIV") != std::string::npos ||
        (isBlank(order.shipvia) && !startsWith(context.startMode, "STORE"))) {
        if (weightTotal <= 0) {
            delivery = 0;
        } else if (weightTotal <= 500) {
            delivery = company.misc_chrg[5];
        } else {
            // With a base of 50 and a rate of 10, a weight of 750 gives 50 + 10 * 250 / 100 = 75.
            // Exactly 500 still costs the base alone.
            delivery =
                round2(company.misc_chrg[5] + company.misc_chrg[6] * (weightTotal - 500) / 100);
        }
        report.entry("Delivery(c) ", delivery);
    }
    if (order.shipfrght != 0) {
        // A typed freight beats the one by weight, even if the order is not delivered. The notice
        // appears while the header's freight differs from it; the result is stored there, so the
        // next recalculation stays quiet.
        delivery = order.shipfrght;
        if (order.freight != order.shipfrght) {
            dialogs.wait(
                {"Using manually set freight charge.", std::chrono::milliseconds(0), false, true});
            report.line("freight reset to manually set amount: " + amount(order.shipfrght, 0));
        }
    }

    // Order discount, charge 2 and tax.
    double charge2 = 0, tax = 0, deliveryShare = 0, waiverShare = 0, charge2Share = 0, taxShare = 0;
    // A typed charge counts when the company has given charge 2 a name; without one it is 0.
    auto typedCharge2 = [&] { return isBlank(company.chrg2name) ? 0.0 : order.misc_chrg2; };
    if (order.usetdscnt == 0) {
        // In total mode the taxed sum is net of line discounts, so adding the discount back taxes
        // the price before discount.
        if (order.taxondscnt)
            taxed += orderDiscount;
        if (order.taxdeliver)
            taxed += delivery;
        if (order.taxwaiver)
            taxed += waiver;
        double subtotal = itemTotal - orderDiscount;
        // Has to be known before taxchrg2 can add it to the taxed sum. Here the percentage applies
        // after the discount, whereas the override branch below applies it to the full item total.
        charge2 = charge2Pct > 0 ? round2Down(subtotal * charge2Pct) : typedCharge2();
        if (order.taxchrg2)
            taxed += charge2;
        tax = round2(taxed * taxRate);
    } else {
        // The override is spread in a fixed order: rent, sale, delivery, waiver, charge 2, tax.
        // With 130 to spread, rent 80 and sale 40 take 120 and a delivery of 30 takes the last 10.
        // The shares record where the discount falls; the order total subtracts the override
        // itself once.
        OverrideSpread spread(totalMode ? orderDiscount : 0);
        if (spread.left() > 0) {
            rentDiscount = rentTotal >= spread.left() ? spread.left() : rentTotal;
            spread.left() -= rentDiscount;
        }
        if (spread.left() > 0) {
            saleDiscount = saleTotal >= spread.left() ? spread.left() : saleTotal;
            spread.left() -= saleDiscount;
        }
        deliveryShare = spread.share(delivery);
        waiverShare = spread.share(waiver);
        charge2 = charge2Pct > 0 ? round2Down(itemTotal * charge2Pct) : typedCharge2();
        charge2Share = spread.share(charge2);
        // The override also lowers the taxed sum, untaxed rent being used up first. Take rent 100
        // with 60 of it taxed. An override of 30 fits the untaxed 40 and changes nothing; 70
        // leaves 30 to come off the taxed rent; 120 removes all 60, and the remaining 20 comes off
        // the other taxed amounts.
        if (!order.taxondscnt && orderDiscount > 0) {
            double rest = 0;
            if (rentTotal - rentTaxed >= orderDiscount) {
                // the untaxed rent absorbs the whole discount
            } else if (rentTotal < orderDiscount) {
                taxed -= rentTaxed;
                rest = orderDiscount - rentTotal;
            } else {
                taxed -= rentTaxed - (rentTotal - orderDiscount);
            }
            // Stops at 0, so the discount cannot make the taxed sum negative before delivery,
            // waiver and charge 2 are added.
            taxed = taxed <= rest ? 0 : taxed - rest;
        }
        if (order.taxdeliver)
            taxed += delivery;
        if (order.taxwaiver)
            taxed += waiver;
        if (order.taxchrg2)
            taxed += charge2;
        tax = round2(taxed * taxRate);
        // A negative tax is kept when the taxed sum itself is negative, as on a return.
        if (taxed >= 0 && tax < 0) {
            tax = 0;
        }
        taxShare = spread.share(tax);
    }

    // A fraction such as 0.4 is shown as 1. This comes after the delivery charge, which used the
    // true weight.
    if (weightTotal > 0 && weightTotal < 1) {
        weightTotal = 1;
    }

    // Commission, on the totals before any override.
    double commission =
        (saleTotal + rentTotal - (order.comonlystk ? subrent : 0)) * order.caterprcnt / 100;
    // With comonlystk on, subrented rent earns no commission: sale 40, rent 80, of it 20
    // subrented, at 10 percent give 10, not 12. The entry precedes the override so that the
    // calculated figure is on record.
    report.entry("Calculated Commission: ", commission);
    if (order.usetcomamt != 0) {
        report.line("Calculated Commission  " + amount(commission, 0) + " has been overridden.");
        commission = order.usetcomamt;
    }

    double rentAmount = rentTotal;
    // The override comes off the rent without letting it cross zero: 80 less 100 gives 0. Negative
    // rent moves only with the sign of the override, and -80 less -100 stops at 0 too.
    if (order.usetdscnt != 0) {
        if (rentAmount > 0) {
            rentAmount = std::max(0.0, rentAmount - order.usetdscnt);
        } else if (rentAmount < 0) {
            rentAmount -= order.usetdscnt;
            if (rentAmount > 0) {
                rentAmount = 0;
            }
        }
    }

    result.rentamt = rentAmount;
    result.saleamt = saleTotal;
    result.subrentamt = subrent;
    result.commamt = commission;
    result.shipmisc1 = setupTotal;
    result.nofeeamt = noFee;
    result.feeonamt = fee;
    report.entry("Rent amount: ", result.rentamt, 11);
    report.entry("SubRent amt: ", result.subrentamt, 11);
    report.entry("Sale amount: ", result.saleamt, 11);

    result.itemtotal = itemTotal;
    result.orderdscnt = orderDiscount;
    result.subtotal = itemTotal - orderDiscount;
    result.weight = weightTotal;
    result.margin = margin;
    result.waiverchrg = waiver;
    result.dwdscnt = waiverShare;
    result.itemdscnts = itemDiscounts;
    result.misc_chrg2 = order.misc_chrg2;
    // The flag tells writeResult to store charge 2 and its name; without it the typed amount in
    // the header stays.
    if (charge2Pct > 0) {
        result.writesCharge2 = true;
        result.misc_chrg2 = charge2;
        result.chrg2name = trim(company.chrg2name);
    }
    result.rentdscnt = rentDiscount;
    result.saledscnt = saleDiscount;
    report.entry("Order item total is: ", result.itemtotal);
    report.entry("Order weight total:  ", result.weight);
    report.entry("Order discount is:   ", result.orderdscnt);
    report.entry("Order subtotal is:   ", result.subtotal);
    report.entry("Order waiver is:     ", result.waiverchrg);
    report.entry("Order margin total:  ", result.margin);

    result.freight = delivery;
    result.shipdscnt = deliveryShare;
    result.chrg2dscnt = charge2Share;

    // Items 120, discount 20, waiver 8, delivery 30 and charge 2 of 5 give 143. Tax is added below
    // in retail mode alone.
    double orderTotal = itemTotal - orderDiscount + waiver + delivery + charge2;
    if (result.retail) {
        result.taxedamt = taxed;
        result.misc_chrg1 = tax;
        result.taxdscnt = taxShare;
        result.chrg1name = trim(company.chrg1name);
        orderTotal += tax;
        report.entry(result.chrg1name + ": ", tax);
    } else {
        result.misc_chrg1 = 0;
        result.chrg1name = "Dyeing Services";
    }
    result.ordtot = orderTotal;

    // Prior payments, the payment note, change and balance.
    result.priorpmt = context.priorPayments;
    const double A = orderTotal - result.priorpmt;
    const double p = order.payment;
    if (context.showPaymentMsg) {
        bool prepaid = startsWith(upper(trimLeft(order.typepaycd)), "CREDITCARD") ||
                       startsWith(upper(trimLeft(order.typepay)), "CC") ||
                       startsWith(upper(trimLeft(order.typepay)), "PREPAID");
        // The note informs the user and changes no figure.
        if (prepaid && p != A && startsWith(upper(trim(context.customerTypepaycd)), "TERMS")) {
            dialogs.ok("Recording a partial payment for customer with terms.",
                       {"After this payment is recorded, customer",
                        "will have their terms restored as the payment method",
                        "the next time you get this order."});
        }
    }
    report.entry("Order total is: ", orderTotal);
    report.entry("Prior Payments: ", result.priorpmt);
    report.entry("Balance Due   : ", A);
    if (p != 0) {
        report.entry(upper(trimLeft(order.typepay)) + " payment: ", p);
    }

    double change = 0, balance = 0;
    // The order of these tests matters: a total of zero or less is settled first and gives no
    // change, whatever was paid.
    if (orderTotal <= 0) {
        change = 0;
        balance = A - p;
    } else if (A < 0 && p < 0) {
        // A refund against an overpaid order: 50 too much paid earlier and 30 given back leave a
        // balance of -20 and no change.
        change = A - p >= 0 ? A - p : 0;
        balance = A - p;
    } else if (A < 0) {
        // Earlier payments already cover the order, so a new payment goes back whole as change and
        // the credit stays in the balance.
        change = p;
        balance = A;
    } else if (p > A) {
        change = p - A;
        balance = 0;
        // The stored change and balance carry the earlier answer: change 0 with a balance not
        // below 0 is no answer yet; after an answer a stored credit (balance below 0) stays a
        // credit, whatever change an earlier calculation made, and anything else makes change.
        if (!startsWith(context.startMode, "STORE")) {
            // Paying 120 on 100 asks once. Yes stores balance -20 and change 0, and the next run
            // keeps the credit without asking; No stores change 20, and the next run makes change
            // again.
            if (order.change == 0 && order.balance >= 0) {
                auto answer = dialogs.ask("Overpayment!",
                                          {"Change will be made unless you want",
                                           "the customer to have a Credit Balance",
                                           "Do you want a Credit Balance?"},
                                          platform::Buttons::YesNo, company.set2change ? 2 : 1);
                if (answer == platform::Answer::Yes) {
                    change = 0;
                    balance = A - p;
                }
            } else if (order.balance < 0) {
                change = 0;
                balance = A - p;
            }
        }
    } else if (p < A) {
        change = 0;
        balance = A - p;
    }
    // A payment that exactly matches the amount due fits no branch above, so both stay 0.
    result.change = change;
    result.balance = balance;
    if (p != 0) {
        report.entry(" Change: ", change);
    }
    result.report = report.take();
    return result;
}

} // namespace zentu::orders
