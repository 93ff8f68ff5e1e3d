/*
 * Checks how invoice lines become balanced ledger rows. Lines are collected by ledger code in a
 * CodeTable, cents are balanced there, and invoiceLedgerRows turns the table, the charges and the
 * payments into rows that sum to 0. Sales and charges are given as positive amounts and come out
 * negative, while cash and receivable stay positive. Further tests cover line discounts, discount
 * overrides, advances, and the check that corrects rows already written to the table.
 */
#include "posting/ledger.h"

#include "posting_fixture.h"

namespace zentu::posting::test {
namespace {

namespace L = data::Ledger;

// Filled by position, so the order matters. The tests below show 20100 taking advances, 40500
// freight, 40600 the waiver, 21000 tax, 11500 payments and 12000 the open balance.
const CompanyCodes kCompany = {"20100", "40500", "40600", "21000", "40700", "11500", "12000"};

std::string shown(const std::vector<LedgerRow>& rows) {
    std::string out;
    for (const LedgerRow& r : rows)
        out += r.lc + " " + r.quantity.text(2) + " " + r.amount.text(4) + "\n";
    return out;
}

// Puts the entries in directly instead of through add(), so a test sets the exact amounts and
// their order, on which balancing and overrides depend.
CodeTable tableOf(const std::vector<std::pair<std::string, double>>& sales) {
    CodeTable codes;
    for (const auto& [lc, amount] : sales)
        codes.entries().push_back({lc, Money::fromStored(1), Money::fromStored(amount), {}});
    return codes;
}

std::string salesOf(const CodeTable& codes) {
    std::string out;
    for (const LedgerCode& e : codes.entries())
        out += (out.empty() ? "" : " ") + e.sales.text(4);
    return out;
}

// A line's own code wins even over a rental category, and is trimmed as well as upper-cased. The
// category wins over the mode: LINENS goes to the sale code in RENT mode, and rent linens to the
// rent code in SALE mode. The mode decides only when both are blank.
TEST(LedgerCodes, ALineTakesItsOwnCodeElseTheCompanysByCategoryElseByMode) {
    const struct {
        const char* name;
        const char* ledgercode;
        const char* salescat;
        bool rentMode;
        const char* code;
    } cases[] = {
        {"own code, upper-cased", " 41x00", "RENTAL", true, "41X00"},
        {"rental category", "", "rent linens", false, "40000"},
        {"sale category", "", "LINENS", true, "41000"},
        {"text line in RENT mode", "", "", true, "40000"},
        {"text line in SALE mode", "", "", false, "41000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerLine line;
        line.ledgercode = c.ledgercode;
        line.salescat = c.salescat;
        LedgerRules rules;
        rules.lcRent = "40000";
        rules.lcSale = "41000";
        rules.rentMode = c.rentMode;
        EXPECT_EQ(lineLedgerCode(line, rules), c.code);
    }
}

// The product must not be rounded on the way. Rounding 19.99 x 3 x 12.5% = 7.49625 to 7.4963 first
// and then multiplying by 1.5 gives 11.24445, which rounds to 11.2445 instead of 11.2444.
TEST(LedgerCodes, ALineDiscountIsFormedExactlyAndRoundedOnce) {
    const struct {
        const char* name;
        bool override, dscntsubs, flatRate;
        const char* source;
        double subcount;
        int precision;
        const char* discount;
    } cases[] = {
        // 19.99 x 3 x 12.5% x 1.5 = 11.244375
        {"four decimals", false, false, false, "", 0, 4, "11.2444"},
        {"two decimals", false, false, false, "", 0, 2, "11.2400"},
        {"flat rate leaves out the time", false, false, true, "", 0, 4, "7.4963"},
        {"a discount override takes the place of line discounts", true, false, false, "", 0, 4,
         "0.0000"},
        {"subrented line left out", false, false, false, "subrent", 0, 4, "0.0000"},
        {"subrented line with subrentals discounted", false, true, false, "SUB", 0, 4, "11.2444"},
        // 19.99 x 2 x 12.5% x 1.5 = 7.49625, at two decimals whatever the precision
        {"only the part not covered by a subrental", false, false, false, "", 1, 4, "7.5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerLine line;
        line.price1 = dollars(19.99);
        line.shipqnty = dollars(3);
        line.discount = dollars(12.5);
        line.timeqty = dollars(1.5);
        line.source = c.source;
        line.subcount = dollars(c.subcount);
        LedgerRules rules;
        rules.dscnttotal = true;
        rules.discountOverride = c.override;
        rules.dscntsubs = c.dscntsubs;
        rules.flatRate = c.flatRate;
        rules.precision = c.precision;
        EXPECT_EQ(lineDiscount(line, rules).text(4), c.discount);
    }
}

// Only the first entry moves, and the others keep their fractions of a cent. In the first case the
// entries round to 0.33 each, 0.99 against a total of 1.00, so 0.333 goes up to 0.34. In the
// second they round to 0.34 + 0.34 + 0.33 = 1.01, so 0.336 goes down to 0.33.
TEST(LedgerCodes, CentBalancingRoundsTheFirstEntryTheOtherWay) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, double>> sales;
        const char* balanced;
    } cases[] = {
        {"short of the total", {{"a", 0.333}, {"b", 0.333}, {"c", 0.334}}, "0.3400 0.3330 0.3340"},
        {"over the total", {{"a", 0.336}, {"b", 0.336}, {"c", 0.328}}, "0.3300 0.3360 0.3280"},
        {"already in cents", {{"a", 1.25}, {"b", -0.25}}, "1.2500 -0.2500"},
        {"negative entries",
         {{"a", -0.333}, {"b", -0.333}, {"c", -0.334}},
         "-0.3400 -0.3330 -0.3340"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CodeTable codes = tableOf(c.sales);
        // Taken before balancing, which changes the first entry: afterwards the unrounded entries
        // of the first case sum to 1.007, and only their rounded values still sum to 1.00.
        const Money total = codes.totalSales().rounded(2);
        codes.balanceCents();
        EXPECT_EQ(salesOf(codes), c.balanced);
        Money cents;
        for (const LedgerCode& e : codes.entries())
            cents += e.sales.rounded(2);
        EXPECT_EQ(cents.text(2), total.text(2));
    }
}

// Opens the ledger and the account master for each test. A test that adds no accounts runs with an
// empty master, which changes the order in which an override is spread.
class LedgerRowsTest : public PostingFixture {
protected:
    void SetUp() override {
        PostingFixture::SetUp();
        ledger = open(L::kTable);
        ldgrMstr = open(data::LdgrMstr::kTable);
    }
    void account(std::string_view lc, std::string_view name) {
        ldgrMstr->append(
            {{std::string(data::LdgrMstr::lc), lc}, {std::string(data::LdgrMstr::acctname), name}});
    }
    // Builds the rows of an invoice whose discount is one override amount for the whole invoice.
    // The invoice is passed by value, so charges set by the test stay and only the discount is
    // replaced.
    std::vector<LedgerRow> overrideRows(CodeTable& codes, double discount,
                                        InvoiceLedger invoice = {}) {
        invoice.discountShown = dollars(discount);
        LedgerRules rules;
        rules.dscnttotal = true;
        rules.discountOverride = true;
        rules.precision = 4;
        return invoiceLedgerRows(codes, invoice, rules, kCompany, *ldgrMstr);
    }
    std::unique_ptr<engine::OpenTable> ledger, ldgrMstr;
};

// The 150 first takes all 100 of 40000, the RENT account, then 50 of the 80 of 41000, the SALE
// account. 45000 stands between them in the table but keeps its 20; the rows still come in table
// order.
TEST_F(LedgerRowsTest, AnOverrideGoesToTheRentAndSaleAccountsFirst) {
    account("40000", "RENT");
    account("41000", "SALE");
    CodeTable codes = tableOf({{"40000", 100}, {"45000", 20}, {"41000", 80}});
    EXPECT_EQ(shown(overrideRows(codes, 150)),
              "40000 1.00 0.0000\n45000 1.00 -20.0000\n41000 1.00 -30.0000\n");
}

// The account with the blank name is served first: 45000 gives up its 20, and the remaining 10
// come off 40000, the first code in the table with an amount left.
TEST_F(LedgerRowsTest, ABlankAccountNameTakesThePlaceOfTheRentAccount) {
    account("45000", "");
    account("40000", "RENT");
    CodeTable codes = tableOf({{"40000", 100}, {"45000", 20}, {"41000", 80}});
    EXPECT_EQ(shown(overrideRows(codes, 30)),
              "40000 1.00 -90.0000\n45000 1.00 0.0000\n41000 1.00 -80.0000\n");
}

// The 20 takes 10 from 40000 and 8 from 41000, and the last 2 come off the freight of 4. Negative
// amounts, here 45000 and the waiver, are passed over, and the tax is not reached. A code reduced
// to 0 keeps its row.
TEST_F(LedgerRowsTest, WithoutAccountsTheOverrideGoesToTheCodesInTheirOrderThenTheCharges) {
    CodeTable codes = tableOf({{"40000", 10}, {"45000", -5}, {"41000", 8}});
    InvoiceLedger invoice;
    invoice.freight = dollars(4);
    invoice.waiver = dollars(-1);
    invoice.tax = dollars(3);
    EXPECT_EQ(shown(overrideRows(codes, 20, invoice)),
              "40000 1.00 0.0000\n45000 1.00 5.0000\n41000 1.00 0.0000\n"
              "40500 1.00 -2.0000\n40600 1.00 1.0000\n21000 1.00 -3.0000\n");
}

TEST_F(LedgerRowsTest, AnAdvanceIsBookedAsPaidThenAsUsed) {
    EXPECT_EQ(shown(paymentLedgerRows(dollars(50), kCompany)),
              "20100 1.00 -50.0000\n11500 1.00 50.0000\n");
    // A payment of 0 still gives both rows, unlike the charges of an invoice, which get no row
    // when they are 0.
    EXPECT_EQ(shown(paymentLedgerRows(Money(), kCompany)),
              "20100 1.00 0.0000\n11500 1.00 0.0000\n");
    // The used advance comes in as -50 and is booked as +50, which clears the -50 booked when it
    // was paid. The invoice balances: 50 + 20 + 59.60 = 120 + 9.60.
    CodeTable codes = tableOf({{"40000", 120}});
    InvoiceLedger invoice;
    invoice.usedAdvance = dollars(-50);
    invoice.tax = dollars(9.6);
    invoice.netPayment = dollars(20);
    invoice.invoiceBalance = dollars(59.6);
    EXPECT_EQ(shown(invoiceLedgerRows(codes, invoice, {}, kCompany, *ldgrMstr)),
              "20100 1.00 50.0000\n40000 1.00 -120.0000\n21000 1.00 -9.6000\n"
              "11500 1.00 20.0000\n12000 1.00 59.6000\n");
}

// The first invoice sums to -0.01. Its first 30500 row, -0.005, is too small to take that, so the
// second goes from -40 to -39.99 and nothing remains. Rows of the other invoice in the same table
// must not be touched by the call.
TEST_F(LedgerRowsTest, TheFixedCodeCheckTakesTheDifferenceOffTheFirst30500RowThatCoversIt) {
    const auto write = [&](std::string_view ivcnum, std::vector<LedgerRow> rows) {
        writeLedgerRows(*ledger, rows, day(2026, 12, 20), ivcnum, "000101");
    };
    const Money one = dollars(1);
    write("0004711", {{"30500", one, dollars(-0.005)},
                      {"30500", one, dollars(-40)},
                      {"40000", one, dollars(-60.005)},
                      {"11500", one, dollars(100)}});
    write("0004712",
          {{"30500", one, dollars(-3)}, {"40000", one, dollars(-2)}, {"11500", one, dollars(1)}});
    EXPECT_EQ(balanceFixedCodes(*ledger, "0004711"), Money());
    // No row covers the other invoice's difference of 4: it stays and is reported.
    EXPECT_EQ(balanceFixedCodes(*ledger, "0004712").text(2), "-4.00");
    EXPECT_EQ(rows(*ledger, {L::ivcnum, L::lc, L::amount}),
              "1 ivcnum=0004711 lc=30500 amount=-0.0050\n"
              "2 ivcnum=0004711 lc=30500 amount=-39.9900\n"
              "3 ivcnum=0004711 lc=40000 amount=-60.0050\n"
              "4 ivcnum=0004711 lc=11500 amount=100.0000\n"
              "5 ivcnum=0004712 lc=30500 amount=-3.0000\n"
              "6 ivcnum=0004712 lc=40000 amount=-2.0000\n"
              "7 ivcnum=0004712 lc=11500 amount=1.0000\n");
}

// 500 lines of awkward prices: the rows of the lines, the charges, the cash and the
// receivable sum to exactly 0, and the lines' rows to exactly the items' total.
TEST_F(LedgerRowsTest, A500LineInvoiceBalancesExactly) {
    LedgerRules rules;
    rules.lcRent = "40000";
    rules.lcSale = "41000";
    CodeTable codes;
    Money items;
    for (int n = 1; n <= 500; ++n) {
        LedgerLine line;
        line.ledgercode = n % 7 == 0 ? "4" + std::to_string(1000 + n % 13) : "";
        line.salescat = n % 2 ? "RENTAL" : "LINENS";
        line.orderqnty = dollars(n % 9 + 1);
        line.priceext = dollars((n * 7919 % 100000) / 100.0 + 0.07);
        items += line.priceext;
        codes.add(line, rules);
    }
    // Balancing comes after the last add(), as the total to match is not known before.
    codes.balanceCents();
    InvoiceLedger invoice;
    invoice.freight = dollars(33.33);
    invoice.tax = dollars(1234.57);
    invoice.waiver = dollars(0.01);
    const Money ordtot = items + invoice.freight + invoice.tax + invoice.waiver;
    invoice.netPayment = dollars(1000.01);
    // The balance is derived from the total, so the rows can sum to 0 only if each part is booked
    // once and with the right sign.
    invoice.invoiceBalance = ordtot - invoice.netPayment;
    const std::vector<LedgerRow> ledgerRows =
        invoiceLedgerRows(codes, invoice, rules, kCompany, *ldgrMstr);
    Money sum, lines;
    for (const LedgerRow& r : ledgerRows) {
        sum += r.amount;
        // Freight and waiver codes also begin with 4 and are left out, so only the lines' rows are
        // compared with the items. Sales rows are negative, hence the subtraction.
        if (r.lc.front() == '4' && r.lc != "40500" && r.lc != "40600")
            lines -= r.amount;
    }
    EXPECT_EQ(sum, Money());
    EXPECT_EQ(lines, items);
    // The five further rows are freight, waiver, tax, payment and open balance. No advance was
    // used, so it adds no row.
    EXPECT_EQ(ledgerRows.size(), codes.entries().size() + 5);
}

} // namespace
} // namespace zentu::posting::test
