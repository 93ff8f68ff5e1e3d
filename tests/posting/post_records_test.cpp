/*
 * Checks the functions that write one posting event into the customer, invoice, recap, receivables
 * and cash tables, by comparing the stored rows with worked amounts. Amounts carry a sign: an
 * invoice is positive and a payment negative, so a refund is a positive payment. PostCust finds
 * its customer by number, while PostIvc works on the invoice row that is current, which is why
 * PostNIvc runs first and leaves the table on that row. The rows helper restores the record it
 * found, so a check between postings does not disturb this.
 */
#include "posting/post_records.h"

#include "posting_fixture.h"

namespace zentu::posting::test {
namespace {

namespace A = data::AcctInfo;
namespace I = data::IvcMas;

using PostCustTest = PostingFixture;

// The balance of 000101 takes all four events: 10 + 250.75 - 200.25 + 40 + 0.05 = 100.55. Sales
// take the two IN amounts alone, giving 350.80 for the period and 1250.80 for the year, and the
// event's date picks the month, so December gets 250.75 and January 0.05. The second customer
// shows that another row is not touched.
TEST_F(PostCustTest, AnInvoiceAddsToBalanceAndSalesAPaymentToTheBalanceOnly) {
    addCustomer("000101", 10, 100, 1000);
    addCustomer("000102", 0, 0, 0);
    const struct {
        const char* code;
        double amount;
        engine::Date date;
    } events[] = {
        {"IN", 250.75, day(2026, 12, 31)},
        {"PY", -200.25, day(2026, 12, 31)},
        {"PY", 40, day(2027, 1, 2)}, // a refund raises the balance again
        {"IN", 0.05, day(2027, 1, 2)},
    };
    for (const auto& e : events)
        EXPECT_TRUE(PostCust(*acctInfo, "000101", e.code, dollars(e.amount), e.date));
    EXPECT_EQ(
        rows(*acctInfo, {A::acctnum, A::accntbalnc, A::ptdsales, A::ytdsales, A::jan, A::dec}),
        "1 acctnum=000101 accntbalnc=100.55 ptdsales=350.80 ytdsales=1250.80 jan=0.05 "
        "dec=250.75\n"
        "2 acctnum=000102 accntbalnc=0.00 ptdsales=0.00 ytdsales=0.00 jan=0.00 dec=0.00\n");
}

TEST_F(PostCustTest, AMissingCustomerChangesNothing) {
    addCustomer("000101", 10, 0, 0);
    EXPECT_FALSE(PostCust(*acctInfo, "000999", "IN", dollars(5), day(2026, 3, 1)));
    // "00010" is the beginning of a number that exists. It must find nothing, since a match on the
    // first characters would post to the wrong customer.
    EXPECT_FALSE(PostCust(*acctInfo, "00010", "IN", dollars(5), day(2026, 3, 1)));
    EXPECT_EQ(rows(*acctInfo, {A::accntbalnc, A::mar}), "1 accntbalnc=10.00 mar=0.00\n");
}

using PostArTest = PostingFixture;

TEST_F(PostArTest, EachCodeFillsItsOwnRecapColumn) {
    namespace R = data::ARRecap;
    // Payments, discounts and credits come in negative and are stored with the sign turned, so -80
    // becomes 80.00 and a refund of 15 becomes -15.00. BF shares a column with IN, and AD with DB.
    // The code ZZ has no column but still gets its row, with the six amounts at zero.
    const struct {
        const char* code;
        double amount;
        const char* columns;
    } cases[] = {
        {"IN", 120.5, "0.00 0.00 0.00 0.00 0.00 120.50"},
        {"BF", 7, "0.00 0.00 0.00 0.00 0.00 7.00"},
        {"PY", -80, "80.00 0.00 0.00 0.00 0.00 0.00"},
        {"PY", 15, "-15.00 0.00 0.00 0.00 0.00 0.00"}, // a refund
        {"DS", -3, "0.00 3.00 0.00 0.00 0.00 0.00"},
        {"CR", -4, "0.00 0.00 4.00 0.00 0.00 0.00"},
        {"DB", 5, "0.00 0.00 0.00 5.00 0.00 0.00"},
        {"AD", 6, "0.00 0.00 0.00 6.00 0.00 0.00"},
        {"TX", 2.25, "0.00 0.00 0.00 0.00 2.25 0.00"},
        {"ZZ", 9, "0.00 0.00 0.00 0.00 0.00 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PostARR(*arRecap, "000101", "Party Co", "0004711", c.code, dollars(c.amount),
                day(2026, 5, 4), "1234");
        std::string columns;
        for (std::string_view f :
             {R::payamt, R::discount, R::credit, R::debit, R::tax, R::invoiceamt})
            columns += (columns.empty() ? "" : " ") + cell(*arRecap, f);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(cell(*arRecap, R::trancode) + " " + cell(*arRecap, R::custname) + " " +
                      cell(*arRecap, R::chknum) + " " + cell(*arRecap, R::trandt),
                  std::string(c.code) + " Party Co 1234 2026-05-04");
    }
}

TEST_F(PostArTest, APaymentCarriesItsReferenceRightAligned) {
    namespace T = data::ARTrns;
    PostART(*arTrns, "000101", "0004711", day(2026, 5, 4), "PO-77", day(2026, 6, 3), "IN",
            dollars(120.5), "Posted via app OEPost on 05/04/2026 at 10:00:00");
    PostART(*arTrns, "000101", "0004711", day(2026, 5, 4), "PO-77", day(2026, 5, 4), "PY",
            dollars(-80), "n");
    PostART(*arTrns, "000101", "0004711", day(2026, 5, 4), "A-PO-NUMBER-OF-20CH", {}, "PY",
            dollars(-1), "n");
    EXPECT_EQ(rows(*arTrns, {T::trancode, T::transamnt, T::transdate, T::duedate, T::note}),
              "1 trancode=IN transamnt=120.50 transdate=2026-05-04 duedate=2026-06-03 "
              "note=Posted via app OEPost on 05/04/2026 at 10:00:00\n"
              "2 trancode=PY transamnt=-80.00 transdate=2026-05-04 duedate=2026-05-04 note=n\n"
              "3 trancode=PY transamnt=-1.00 transdate=2026-05-04 duedate=- note=n\n");
    arTrns->go(1);
    // The reference field is 20 wide. On an invoice the order number starts at the left; on a
    // payment it is right-aligned in the first 15 places, here 10 blanks, PO-77 and 5 blanks. The
    // third one has 19 characters, so its first four are dropped to fit the 15.
    EXPECT_EQ(arTrns->text(T::referncnbr), "PO-77" + std::string(15, ' '));
    arTrns->go(2);
    EXPECT_EQ(arTrns->text(T::referncnbr), std::string(10, ' ') + "PO-77" + std::string(5, ' '));
    arTrns->go(3);
    EXPECT_EQ(engine::trimRight(arTrns->text(T::referncnbr)), "-NUMBER-OF-20CH");
}

using InvoiceMasterTest = PostingFixture;

NewInvoice invoiceOf(double nontaxed, double taxed, double tax, double freight, double waiver,
                     double chrg2) {
    // The invoice total is the sum of the six amounts. For 60, 100, 8.25, 20, 5 and 1.5, used in
    // two tests below, it is 194.75.
    NewInvoice n;
    n.custnum = "000101";
    n.invcnum = "0004711";
    n.nontaxed = dollars(nontaxed);
    n.taxed = dollars(taxed);
    n.tax = dollars(tax);
    n.freight = dollars(freight);
    n.waiver = dollars(waiver);
    n.chrg2 = dollars(chrg2);
    n.date = day(2026, 12, 20);
    n.duedt = day(2027, 1, 19);
    n.terms = "NET 30";
    n.custpo = "PO-77";
    n.custnam = "Party Co";
    n.salesper = "ABC";
    n.margin = dollars(40);
    return n;
}

InvoiceChange paymentOf(double amount) {
    InvoiceChange c;
    c.payment = dollars(amount);
    return c;
}

const std::vector<std::string_view> kInvoiceFields = {
    I::invoicedt, I::duedt,   I::terms,      I::ponumbr,    I::cumnontax, I::cumtaxable,
    I::cumtax,    I::cumship, I::invoicetot, I::cumpaymnts, I::balance,   I::newbalance};

TEST_F(InvoiceMasterTest, AnInvoiceThenItsPaymentOnANewRow) {
    // The new row is left current for PostIvc, and zero is returned as there was no advance. The
    // payment is added with its sign, so cumpaymnts is -150 and the balance 194.75 - 150 = 44.75,
    // while the December payments hold it with the sign turned, as 150.00.
    EXPECT_EQ(PostNIvc(*ivcMas, invoiceOf(60, 100, 8.25, 20, 5, 1.5)), Money());
    ASSERT_TRUE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 12, 20), paymentOf(-150)));
    EXPECT_EQ(rows(*ivcMas, kInvoiceFields),
              "1 invoicedt=2026-12-20 duedt=2027-01-19 terms=NET 30 ponumbr=PO-77 "
              "cumnontax=60.00 cumtaxable=100.00 cumtax=8.25 cumship=20.00 invoicetot=194.75 "
              "cumpaymnts=-150.00 balance=44.75 newbalance=44.75\n");
    EXPECT_EQ(cell(*ivcMas, I::monthpmt(12)), "150.00");
    EXPECT_EQ(cell(*ivcMas, I::margin) + " " + cell(*ivcMas, I::salesman), "40.00 ABC");
}

TEST_F(InvoiceMasterTest, AnAdvanceRowBecomesTheInvoiceRowAndReportsTheAdvance) {
    NewInvoice advance = invoiceOf(0, 0, 0, 0, 0, 0);
    advance.terms = advance.custpo = "";
    advance.duedt = {};
    advance.date = day(2026, 11, 2);
    EXPECT_EQ(PostNIvc(*ivcMas, advance), Money());
    ASSERT_TRUE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 11, 2), paymentOf(-50)));
    // Another invoice's row, sorting first, must not be taken for it.
    NewInvoice other = invoiceOf(9, 0, 0, 0, 0, 0);
    other.custnum = "000100";
    PostNIvc(*ivcMas, other);

    // The advance's row is found by customer and invoice number and filled in, so no third row
    // appears. The -50 paid earlier is returned to the caller and stays in cumpaymnts, making the
    // balance 194.75 - 50 = 144.75. Posting the invoice leaves newbalance at the payment's -50.00
    // and ponumbr empty.
    EXPECT_EQ(PostNIvc(*ivcMas, invoiceOf(60, 100, 8.25, 20, 5, 1.5)), dollars(-50));
    EXPECT_EQ(rows(*ivcMas, kInvoiceFields),
              "1 invoicedt=2026-12-20 duedt=2027-01-19 terms=NET 30 ponumbr= cumnontax=60.00 "
              "cumtaxable=100.00 cumtax=8.25 cumship=20.00 invoicetot=194.75 cumpaymnts=-50.00 "
              "balance=144.75 newbalance=-50.00\n"
              "2 invoicedt=2026-12-20 duedt=2027-01-19 terms=NET 30 ponumbr=PO-77 "
              "cumnontax=9.00 cumtaxable=0.00 cumtax=0.00 cumship=0.00 invoicetot=9.00 "
              "cumpaymnts=0.00 balance=9.00 newbalance=0.00\n");
    EXPECT_EQ(ivcMas->recno(), 1);
    EXPECT_EQ(cell(*ivcMas, I::monthpmt(11)), "50.00");
    // A second invoice event on the invoiced row keeps its dates and reports no advance.
    NewInvoice later = invoiceOf(1, 0, 0, 0, 0, 0);
    later.date = day(2027, 2, 1);
    // This row has been invoiced already, so the return is zero even though cumpaymnts is still
    // -50. The 1.00 is added to the total.
    EXPECT_EQ(PostNIvc(*ivcMas, later), Money());
    EXPECT_EQ(cell(*ivcMas, I::invoicedt) + " " + cell(*ivcMas, I::invoicetot),
              "2026-12-20 195.75");
}

TEST_F(InvoiceMasterTest, ARefundTakesFromThePaymentsAndTheMonth) {
    PostNIvc(*ivcMas, invoiceOf(100, 0, 0, 0, 0, 0));
    ASSERT_TRUE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 12, 20), paymentOf(-120)));
    // The refund moves cumpaymnts from -120 to -100 and the December payments from 120 to 100. The
    // balance, at -20 after the overpayment, comes back to 0.
    ASSERT_TRUE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 12, 21), paymentOf(20)));
    EXPECT_EQ(rows(*ivcMas, {I::cumpaymnts, I::balance, I::newbalance, I::monthpmt(12)}),
              "1 cumpaymnts=-100.00 balance=0.00 newbalance=0.00 decpmt=100.00\n");
}

TEST_F(InvoiceMasterTest, APaymentOnAnotherRowIsNotAdded) {
    PostNIvc(*ivcMas, invoiceOf(100, 0, 0, 0, 0, 0));
    // PostIvc checks the current row and does not look for another. A wrong invoice number, a
    // wrong customer and a table standing past its last record each give false and change nothing,
    // though in the last case the wanted row exists.
    EXPECT_FALSE(PostIvc(*ivcMas, "000101", "0004712", day(2026, 12, 20), paymentOf(-1)));
    EXPECT_FALSE(PostIvc(*ivcMas, "000102", "0004711", day(2026, 12, 20), paymentOf(-1)));
    ivcMas->goBottom();
    ivcMas->skip();
    EXPECT_FALSE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 12, 20), paymentOf(-1)));
    EXPECT_EQ(rows(*ivcMas, {I::cumpaymnts, I::balance}), "1 cumpaymnts=0.00 balance=100.00\n");
}

TEST_F(InvoiceMasterTest, ChargesAndAdjustmentsMoveTheTotalAndBalance) {
    PostNIvc(*ivcMas, invoiceOf(100, 0, 0, 0, 0, 0));
    // The amounts all differ, so the sums show which of them went in. The balance takes the six:
    // 100 + 2 + 3 - 4 + 5 + 6 - 7 = 105. The total takes tax, freight and adjustment: 113.
    // newbalance is the earlier balance with the discount taken off: 93.
    ASSERT_TRUE(PostIvc(*ivcMas, "000101", "0004711", day(2026, 12, 20),
                        {.tax = dollars(2),
                         .debit = dollars(3),
                         .credit = dollars(-4),
                         .payment = Money(),
                         .freight = dollars(5),
                         .adjustment = dollars(6),
                         .discount = dollars(-7)}));
    EXPECT_EQ(rows(*ivcMas, {I::tax, I::cummiscdeb, I::cummisccrd, I::cumship, I::invoicetot,
                             I::balance, I::newbalance}),
              "1 tax=2.00 cummiscdeb=3.00 cummisccrd=-4.00 cumship=5.00 invoicetot=113.00 "
              "balance=105.00 newbalance=93.00\n");
}

using RecapAndCashTest = PostingFixture;

TEST_F(RecapAndCashTest, ARecapRowTotalsItsPartsAndTaxCategoriesOnlyWhenUsed) {
    namespace R = data::IvcRecap;
    // The total is 160 + 8.25 + 20 + 5 + 1.5 = 194.75; the three discount amounts are recorded but
    // not subtracted. balance is the row's own total plus payment, so -150 on the payment row,
    // while cumbalance is stored as the caller gives it. The last argument decides whether taxcat
    // and taxrate are written.
    RecapRow r;
    r.invcnum = "0004711";
    r.custnum = "000101";
    r.date = day(2026, 12, 20);
    r.itemtot = dollars(160);
    r.tax = dollars(8.25);
    r.freight = dollars(20);
    r.waiveramt = dollars(5);
    r.chrg2 = dollars(1.5);
    r.cumbal = dollars(194.75);
    r.dscntamt = dollars(12);
    r.rentdscnt = dollars(7);
    r.saledscnt = dollars(5);
    r.invctype = " ";
    r.taxcat = "COUNTY";
    r.taxrate = dollars(8.25);
    PostIvcR(*ivcRecap, r, false);
    PostIvcR(*ivcRecap, r, true);
    RecapRow payment;
    payment.invcnum = "0004711";
    payment.custnum = "000101";
    payment.date = day(2026, 12, 20);
    payment.payment = dollars(-150);
    payment.cumbal = dollars(44.75);
    PostIvcR(*ivcRecap, payment, true);
    EXPECT_EQ(rows(*ivcRecap,
                   {R::netsaleamt, R::total, R::payment, R::balance, R::cumbalance, R::dscntamt,
                    R::rentdscnt, R::saledscnt, R::miscchrg2, R::taxcat, R::taxrate}),
              "1 netsaleamt=160.00 total=194.75 payment=0.00 balance=194.75 cumbalance=194.75 "
              "dscntamt=12.00 rentdscnt=7.00 saledscnt=5.00 miscchrg2=1.50 taxcat= taxrate=0.00\n"
              "2 netsaleamt=160.00 total=194.75 payment=0.00 balance=194.75 cumbalance=194.75 "
              "dscntamt=12.00 rentdscnt=7.00 saledscnt=5.00 miscchrg2=1.50 taxcat=COUNTY "
              "taxrate=8.25\n"
              "3 netsaleamt=0.00 total=0.00 payment=-150.00 balance=-150.00 cumbalance=44.75 "
              "dscntamt=0.00 rentdscnt=0.00 saledscnt=0.00 miscchrg2=0.00 taxcat= taxrate=0.00\n");
}

TEST_F(RecapAndCashTest, ACashRowHoldsTenderedAndChange) {
    namespace C = data::CashTrns;
    // The 200 tendered and the 49.75 given back are kept apart, not netted. The time, 36005
    // seconds after midnight or 10:00:05, has to survive storing to the second.
    PostCash(*cashTrns, engine::DateTime(day(2026, 12, 20), 10 * 3600 + 5), "WS2", "CC", "000101",
             "0004711", "JD", dollars(200), dollars(49.75));
    EXPECT_EQ(rows(*cashTrns, {C::userid, C::wsid, C::invoicenbr, C::acctnum, C::payment,
                               C::typepay, C::change}),
              "1 userid=JD wsid=WS2 invoicenbr=0004711 acctnum=000101 payment=200.00 typepay=CC "
              "change=49.75\n");
    EXPECT_EQ(cashTrns->dateTime(C::timestamp), engine::DateTime(day(2026, 12, 20), 36005));
}

} // namespace
} // namespace zentu::posting::test
