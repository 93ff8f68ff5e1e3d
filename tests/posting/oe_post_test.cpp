/*
 * Posts orders through OEPost in a complete set of tables and compares the resulting books, as
 * text, with expected rows. The fixture holds one saved order and a working header that names it;
 * tests change the saved row, call OEPost and read the tables, the dialog transcript and the
 * one-time settings. Writes made to fail on purpose show that a posting is kept whole or not at
 * all. The last two tests build orders of up to 500 lines and work out the expected amounts
 * separately in whole numbers, so no floating-point rounding enters the expected values.
 */
#include "posting/oe_post.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "platform/scripted_dialogs.h"
#include "posting/post_invt.h"
#include "posting_fixture.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace zentu::posting::test {
namespace {

namespace Hdr = data::Order;
namespace I = data::IvcMas;
using engine::Value;

// A workstation with a data folder holding one saved order of two lines (rented 100.00, sold
// 50.00, delivery 20.00, tax 8.25: 178.25) for customer 000101, and its working header.
class OEPostTest : public ::testing::Test {
protected:
    // Tests with several cases call TearDown and SetUp themselves, so everything a posting touches
    // has to be rebuilt here.
    void SetUp() override {
        m_root = std::make_unique<zentu::testing::TempFolder>();
        m_root->make("data/temp");
        // The dialogs object is a plain member that TearDown does not replace, so a repeated SetUp
        // would otherwise keep the transcript of the previous case.
        dialogs.clearTranscript();
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root->path());
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "FRONT1";
        g->gvUserCd = "JD";
        g->gvWsDate = day(2026, 12, 20);
        // A posting date equal to the workstation date means that no one-time date is in force; a
        // posting then ends with the plain DONE note.
        g->gvOneTimePostDt = g->gvWsDate;
        // The clock is set one day after the workstation date on purpose: a record dated 12/21
        // took the system's date, one dated 12/20 the posting date.
        g->clock().set(day(2026, 12, 21), 10, 30, 5);
        data = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        // The stock log and the two availability tables are left out. OEPost makes the first
        // itself, and the tests on reservations create the others.
        for (const engine::TableDef& def :
             {data::Order::definition(), data::OrdItem::definition(), data::AcctInfo::definition(),
              data::IvcMas::definition(), data::IvcRecap::definition(), data::ARTrns::definition(),
              data::ARRecap::definition(), data::CashTrns::definition(), data::Ledger::definition(),
              data::LdgrMstr::definition(), data::CoCtrl::definition(), data::Invt::definition()})
            data->createTable(def);
        temp->createTable(data::TmpOrder::definition());
        auto& areas = g->workAreas();
        for (std::string_view table :
             {data::Order::kTable, data::OrdItem::kTable, data::AcctInfo::kTable,
              data::IvcMas::kTable, data::IvcRecap::kTable, data::ARTrns::kTable,
              data::ARRecap::kTable, data::CashTrns::kTable, data::Ledger::kTable,
              data::LdgrMstr::kTable, data::Invt::kTable})
            areas.use(data, table, engine::UseMode::Shared, engine::Buffering::Row);
        namespace C = data::CoCtrl;
        // These codes decide where the amounts land: a rented line without a code of its own goes
        // to 40000 and a sold one to 41000. The table is opened under the alias co_ctrl instead of
        // its own name.
        areas.use(data, C::kTable, engine::UseMode::Shared, engine::Buffering::None, "co_ctrl")
            .append({{std::string(C::lc_rent), "40000"},
                     {std::string(C::lc_sale), "41000"},
                     {std::string(C::lc_tax), "21000"},
                     {std::string(C::lc_freight), "40500"},
                     {std::string(C::lc_cash), "11500"},
                     {std::string(C::lc_ar), "12000"},
                     {std::string(C::lc_advance), "20100"}});
        table(data::AcctInfo::kTable)
            .append({{std::string(data::AcctInfo::acctnum), "000101"},
                     {std::string(data::AcctInfo::typeabbr), "CB"},
                     {std::string(data::AcctInfo::terms), "NET 30"}});
        // Of the 150.00 in items 100.00 is taxed, so the invoice row is expected to split into
        // 100.00 taxable and 50.00 not taxable.
        table(Hdr::kTable)
            .append({{std::string(Hdr::ordernumbr), "0004711"},
                     {std::string(Hdr::custnumbr), "000101"},
                     {std::string(Hdr::status), "IN"},
                     {std::string(Hdr::billco), "Party Co"},
                     {std::string(Hdr::typepay), "CASH"},
                     {std::string(Hdr::itemtotal), 150.0},
                     {std::string(Hdr::subtotal), 150.0},
                     {std::string(Hdr::taxedamt), 100.0},
                     {std::string(Hdr::misc_chrg1), 8.25},
                     {std::string(Hdr::freight), 20.0},
                     {std::string(Hdr::ordtot), 178.25}});
        auto& lines = table(data::OrdItem::kTable);
        namespace L = data::OrdItem;
        // Neither line has a part number, so the basic tests post amounts without moving stock.
        lines.append({{std::string(L::ordernumbr), "0004711"},
                      {std::string(L::linenumbr), 1},
                      {std::string(L::salescat), "RENT"},
                      {std::string(L::orderqnty), 2.0},
                      {std::string(L::priceext), 100.0}});
        lines.append({{std::string(L::ordernumbr), "0004711"},
                      {std::string(L::linenumbr), 2},
                      {std::string(L::salescat), "SALE"},
                      {std::string(L::orderqnty), 1.0},
                      {std::string(L::priceext), 50.0}});
        // OEPost takes the order number from this working header and looks the saved order up by
        // it. A successful posting writes the status here as well.
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive)
            .append({{std::string(Hdr::ordernumbr), "0004711"}});
    }

    // The work areas in the Globals go first, then the stores under them, and the folder last.
    // Resetting the pointers also makes it possible to call SetUp again.
    void TearDown() override {
        g.reset();
        data.reset();
        temp.reset();
        m_root.reset();
    }

public:
    // The alias must be open, as the result of find is dereferenced unchecked. This and setOrder
    // are public because free functions and lambdas reach them through an OEPostTest reference,
    // which protected access would not allow.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    void setOrder(std::initializer_list<std::pair<std::string_view, Value>> values) {
        // The table holds a single order, so its top row is the one to change. The update call
        // writes the changed row.
        auto& order = table(Hdr::kTable);
        order.goTop();
        order.replace(values);
        order.update();
    }

protected:
    // Every posting table as short lines.
    std::string books() {
        namespace R = data::IvcRecap;
        namespace T = data::ARTrns;
        namespace P = data::ARRecap;
        namespace C = data::CashTrns;
        namespace L = data::Ledger;
        namespace A = data::AcctInfo;
        // The order itself is not part of this text. A test that also needs the order unchanged
        // adds orderState() to it.
        return "AcctInfo\n" + rows(table(A::kTable), {A::accntbalnc, A::ytdsales, A::dec}) +
               "IvcMas\n" +
               rows(table(I::kTable),
                    {I::invoicedt, I::duedt, I::cumnontax, I::cumtaxable, I::cumtax, I::cumship,
                     I::invoicetot, I::cumpaymnts, I::balance}) +
               "IvcRecap\n" +
               rows(table(R::kTable),
                    {R::invoicedt, R::netsaleamt, R::total, R::payment, R::cumbalance}) +
               "ARTrns\n" + rows(table(T::kTable), {T::trancode, T::transamnt, T::duedate}) +
               "ARRecap\n" + rows(table(P::kTable), {P::trancode, P::invoiceamt, P::payamt}) +
               "CashTrns\n" + rows(table(C::kTable), {C::wsid, C::typepay, C::payment, C::change}) +
               "Ledger\n" + rows(table(L::kTable), {L::trandt, L::lc, L::quantity, L::amount});
    }

    std::string orderState() {
        return rows(table(Hdr::kTable), {Hdr::status, Hdr::invoicedt, Hdr::typepay, Hdr::payment,
                                         Hdr::change, Hdr::priorpmt});
    }

    std::unique_ptr<zentu::testing::TempFolder> m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
};

TEST_F(OEPostTest, AnInvoicePaidInFullPostsEveryRecordOnceAndMarksTheOrderPosted) {
    // Tendered 200.00 less 21.75 change is 178.25, exactly the order total. The receivable and the
    // ledger are expected to carry this net amount, while the cash row keeps the two figures
    // apart.
    setOrder({{Hdr::payment, 200.0}, {Hdr::change, 21.75}, {Hdr::typepay, "credit card"}});
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    EXPECT_EQ(books(),
              "AcctInfo\n"
              "1 accntbalnc=0.00 ytdsales=178.25 dec=178.25\n"
              "IvcMas\n"
              "1 invoicedt=2026-12-20 duedt=2026-12-20 cumnontax=50.00 cumtaxable=100.00 "
              "cumtax=8.25 cumship=20.00 invoicetot=178.25 cumpaymnts=-178.25 balance=0.00\n"
              "IvcRecap\n"
              "1 invoicedt=2026-12-20 netsaleamt=150.00 total=178.25 payment=0.00 "
              "cumbalance=178.25\n"
              "2 invoicedt=2026-12-20 netsaleamt=0.00 total=0.00 payment=-178.25 "
              "cumbalance=0.00\n"
              "ARTrns\n"
              "1 trancode=IN transamnt=178.25 duedate=2026-12-20\n"
              "2 trancode=PY transamnt=-178.25 duedate=2026-12-20\n"
              "ARRecap\n"
              "1 trancode=IN invoiceamt=178.25 payamt=0.00\n"
              "2 trancode=PY invoiceamt=0.00 payamt=178.25\n"
              "CashTrns\n"
              "1 wsid=FRONT1 typepay=CC payment=200.00 change=21.75\n"
              "Ledger\n"
              "1 trandt=2026-12-20 lc=40000 quantity=2.00 amount=-100.0000\n"
              "2 trandt=2026-12-20 lc=41000 quantity=1.00 amount=-50.0000\n"
              "3 trandt=2026-12-20 lc=40500 quantity=1.00 amount=-20.0000\n"
              "4 trandt=2026-12-20 lc=21000 quantity=1.00 amount=-8.2500\n"
              "5 trandt=2026-12-20 lc=11500 quantity=1.00 amount=178.2500\n");
    EXPECT_EQ(orderState(), "1 status=POSTED invoicedt=2026-12-20 typepay=credit card "
                            "payment=200.00 change=21.75 priorpmt=0.00\n");
    // Only six characters are compared because the field text is padded to its full width.
    EXPECT_EQ(table(data::TmpOrder::kTable).text(Hdr::status).substr(0, 6), "POSTED");
    EXPECT_EQ(dialogs.transcript(),
              "note Invoice number for ledger posting is: 0004711 (4000 ms) -> no key\n"
              "note Posting is DONE.\n");
    // The receivable note carries the system's date and time, not the posting date.
    EXPECT_EQ(engine::trimRight(table(data::ARTrns::kTable).text(data::ARTrns::note)),
              "Posted via app OEPost on 12/21/2026 at 10:30:05");

    // A second posting of the order meets it POSTED and writes nothing.
    const std::string before = books();
    dialogs.clearTranscript();
    // The first posting turned the status from IN into POSTED, and an invoice requires IN. That
    // check is what keeps an order from being invoiced twice.
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Refused);
    EXPECT_EQ(books(), before);
    EXPECT_EQ(
        dialogs.transcript(),
        "message \"\" [Ok] Order (0004711) is not IN yet.  Cannot Post until it's IN. -> Ok\n");
}

TEST_F(OEPostTest, AFailedWriteKeepsNothingAndTheOneTimeDateAndId) {
    g->gvOneTimePostDt = day(2026, 12, 18);
    g->gvOneTimeWsID = "BACK";
    setOrder({{Hdr::payment, 100.0}});
    const std::string before = books() + orderState();
    // The failure is placed at three depths of the posting, so that a later one leaves earlier
    // writes to be undone. Because nothing of a failed attempt remains, the same order can be
    // tried again in the next round without a new fixture.
    for (const int n : {1, 4, 9}) {
        SCOPED_TRACE(n);
        dialogs.clearTranscript();
        data->failNthWrite(n);
        EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Failed);
        // Zero switches the planned failure off before the tables are read and the next round
        // begins.
        data->failNthWrite(0);
        EXPECT_EQ(books() + orderState(), before);
        // A successful posting creates this table, so finding it here would mean that a failed one
        // had left something behind.
        EXPECT_FALSE(data->hasTable(data::CommitWatch::kTable)) << "the stock log is made anyway";
        // The first 33 characters are the fixed beginning of the message; the rest is left open.
        EXPECT_EQ(dialogs.lines().front().substr(0, 33), "message \"\" [Ok] Order NOT POSTED!");
        // A failed posting can be repeated, so the chosen date and drawer must still be there for
        // the next attempt.
        EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 18));
        EXPECT_EQ(g->gvOneTimeWsID, "BACK");
        EXPECT_EQ(g->gvWsDate, day(2026, 12, 20));
    }
    // Posted on the one-time date, into the one-time drawer; both are reset afterwards.
    dialogs.clearTranscript();
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    EXPECT_EQ(rows(table(data::CashTrns::kTable), {data::CashTrns::wsid}), "1 wsid=BACK\n");
    EXPECT_EQ(cell(table(I::kTable), I::invoicedt), "2026-12-18");
    EXPECT_EQ(dialogs.transcript(),
              "note Invoice number for ledger posting is: 0004711 (4000 ms) -> no key\n"
              "note Posting is Done.  Resetting one time posting date to "
              "date specified at startup.\n");
    // Success uses both one-time settings up: the date returns to the workstation date and the
    // drawer id is cleared.
    EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 20));
    EXPECT_EQ(g->gvOneTimeWsID, "");
}

// Refused differs from Failed in the one-time settings: a refusal gives up the date but keeps the
// drawer id, while a failure keeps both.
TEST_F(OEPostTest, ARefusalWritesNothingResetsTheOneTimeDateAndKeepsTheId) {
    const struct {
        const char* name;
        std::function<void(OEPostTest&)> arrange;
        const char* trantype;
        const char* message;
    } cases[] = {
        {"order not saved",
         [](OEPostTest& t) {
             // Only the saved order is renumbered. The working header still says 0004711, which
             // then matches no order.
             t.setOrder({{Hdr::ordernumbr, "0004712"}});
         },
         "PAYMENT",
         "message \"\" [Ok] Order 0004711 is not in the order file.  Nothing has been "
         "posted. -> Ok"},
        {"cancellation hold",
         [](OEPostTest& t) {
             // The reason is in lower case and begins with a blank, and it still counts as a
             // cancellation.
             t.setOrder({{Hdr::orderhold(3), true}, {Hdr::whyhold(3), " cancelled by phone"}});
         },
         "PAYMENT",
         "message \"Warning: incorrect setting detected!\" [Ok] You are trying to post an order "
         "that has the CANCELLED box marked. / Edit the order to remove the mark in order to "
         "procede. / Order NOT POSTED. -> Ok"},
        {"not IN yet",
         [](OEPostTest& t) {
             // PLACED is refused for an invoice only; the advance payment test posts a PAYMENT in
             // this status.
             t.setOrder({{Hdr::status, "PLACED"}});
         },
         "INVOICE",
         "message \"\" [Ok] Order (0004711) is not IN yet.  Cannot Post until it's "
         "IN. -> Ok"},
        {"customer not on file",
         [](OEPostTest& t) {
             t.setOrder({{Hdr::custnumbr, "000999"}});
         },
         "INVOICE", "message \"\" [Ok] Customer 000999 not found in PostCust -> Ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh tables. Its arrangement has to come after SetUp, which would
        // overwrite it.
        TearDown();
        SetUp();
        g->gvOneTimePostDt = day(2026, 12, 18);
        g->gvOneTimeWsID = "BACK";
        c.arrange(*this);
        // Taken after the arrangement, so the comparison covers the posting alone.
        const std::string before = books();
        EXPECT_EQ(OEPost(*g, c.trantype), PostOutcome::Refused);
        EXPECT_EQ(books(), before);
        EXPECT_EQ(dialogs.transcript(),
                  std::string(c.message) +
                      "\nnote Resetting one time posting date to date specified at startup.\n");
        EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 20));
        EXPECT_EQ(g->gvOneTimeWsID, "BACK");
    }
}

TEST_F(OEPostTest, AnAdvancePaymentPostsOnceAndIsUsedByTheInvoice) {
    setOrder({{Hdr::status, "PLACED"}, {Hdr::payment, 50.0}, {Hdr::typepay, "CHECK"}});
    // A payment before the invoice goes to the advance code 20100. The order's payment is then
    // emptied into priorpmt, which is why the order shows payment 0.00 and priorpmt 50.00 while
    // its status stays PLACED.
    EXPECT_EQ(OEPost(*g, "PAYMENT"), PostOutcome::Posted);
    EXPECT_EQ(orderState(), "1 status=PLACED invoicedt=- typepay=CHECK payment=0.00 "
                            "change=0.00 priorpmt=50.00\n");
    // Posting again finds no payment left to post.
    EXPECT_EQ(OEPost(*g, "PAYMENT"), PostOutcome::Posted);
    // Of 178.25 the advance covers 50.00 and this payment 100.00, which leaves 28.25 open.
    setOrder({{Hdr::status, "IN"}, {Hdr::payment, 100.0}, {Hdr::balance, 28.25}});
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    // The invoice first takes the advance back out of 20100 with +50.00, so that code ends at
    // zero. Its seven ledger rows balance: 50.00 + 100.00 + 28.25 against 100.00 + 50.00 + 20.00 +
    // 8.25. The recap's running balance goes from -50.00 over 128.25 to 28.25, the same as the
    // customer's balance.
    EXPECT_EQ(books(),
              "AcctInfo\n"
              "1 accntbalnc=28.25 ytdsales=178.25 dec=178.25\n"
              "IvcMas\n"
              "1 invoicedt=2026-12-20 duedt=2026-12-20 cumnontax=50.00 cumtaxable=100.00 "
              "cumtax=8.25 cumship=20.00 invoicetot=178.25 cumpaymnts=-150.00 balance=28.25\n"
              "IvcRecap\n"
              "1 invoicedt=2026-12-20 netsaleamt=0.00 total=0.00 payment=-50.00 "
              "cumbalance=-50.00\n"
              "2 invoicedt=2026-12-20 netsaleamt=0.00 total=0.00 payment=0.00 "
              "cumbalance=-50.00\n"
              "3 invoicedt=2026-12-20 netsaleamt=150.00 total=178.25 payment=0.00 "
              "cumbalance=128.25\n"
              "4 invoicedt=2026-12-20 netsaleamt=0.00 total=0.00 payment=-100.00 "
              "cumbalance=28.25\n"
              "ARTrns\n"
              "1 trancode=PY transamnt=-50.00 duedate=2026-12-20\n"
              "2 trancode=PY transamnt=0.00 duedate=2026-12-20\n"
              "3 trancode=IN transamnt=178.25 duedate=2026-12-20\n"
              "4 trancode=PY transamnt=-100.00 duedate=2026-12-20\n"
              "ARRecap\n"
              "1 trancode=PY invoiceamt=0.00 payamt=50.00\n"
              "2 trancode=PY invoiceamt=0.00 payamt=0.00\n"
              "3 trancode=IN invoiceamt=178.25 payamt=0.00\n"
              "4 trancode=PY invoiceamt=0.00 payamt=100.00\n"
              "CashTrns\n"
              "1 wsid=FRONT1 typepay=CHECK payment=50.00 change=0.00\n"
              "2 wsid=FRONT1 typepay=CHECK payment=0.00 change=0.00\n"
              "3 wsid=FRONT1 typepay=CHECK payment=100.00 change=0.00\n"
              "Ledger\n"
              "1 trandt=2026-12-20 lc=20100 quantity=1.00 amount=-50.0000\n"
              "2 trandt=2026-12-20 lc=11500 quantity=1.00 amount=50.0000\n"
              "3 trandt=2026-12-20 lc=20100 quantity=1.00 amount=0.0000\n"
              "4 trandt=2026-12-20 lc=11500 quantity=1.00 amount=0.0000\n"
              "5 trandt=2026-12-20 lc=20100 quantity=1.00 amount=50.0000\n"
              "6 trandt=2026-12-20 lc=40000 quantity=2.00 amount=-100.0000\n"
              "7 trandt=2026-12-20 lc=41000 quantity=1.00 amount=-50.0000\n"
              "8 trandt=2026-12-20 lc=40500 quantity=1.00 amount=-20.0000\n"
              "9 trandt=2026-12-20 lc=21000 quantity=1.00 amount=-8.2500\n"
              "10 trandt=2026-12-20 lc=11500 quantity=1.00 amount=100.0000\n"
              "11 trandt=2026-12-20 lc=12000 quantity=1.00 amount=28.2500\n");
    // The open balance is owed on the customer's terms from now on; this posting still went
    // by the check it was paid with (due at once, a cash row).
    EXPECT_EQ(orderState(), "1 status=POSTED invoicedt=2026-12-20 typepay=TERMS payment=100.00 "
                            "change=0.00 priorpmt=50.00\n");
}

TEST_F(OEPostTest, TheCashGoesToTheOneTimeDrawerOnlyWhenItIsAnother) {
    const struct {
        const char* chosen;
        // FRO is only the beginning of FRONT1 and yet counts as the same station, so the cash
        // stays in FRONT1. A different name such as BACK moves it.
        const char* drawer;
    } cases[] = {{"", "FRONT1"}, {"FRONT1", "FRONT1"}, {"FRO", "FRONT1"}, {"BACK", "BACK"}};
    setOrder({{Hdr::status, "PLACED"}, {Hdr::typepay, "CASH"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        g->gvOneTimeWsID = c.chosen;
        // The payment has to be entered again each round, since a posting moves it into priorpmt
        // and leaves 0.00.
        setOrder({{Hdr::payment, 10.0}});
        EXPECT_EQ(OEPost(*g, "PAYMENT"), PostOutcome::Posted);
        auto& cash = table(data::CashTrns::kTable);
        // The newest cash row is the last one, as the rows of earlier rounds stay in the table.
        cash.goBottom();
        EXPECT_EQ(cell(cash, data::CashTrns::wsid), c.drawer);
        // The id is cleared also when it did not change the drawer.
        EXPECT_EQ(g->gvOneTimeWsID, "");
    }
}

} // namespace
} // namespace zentu::posting::test

namespace zentu::posting::test {
namespace {

TEST_F(OEPostTest, EachLineMovesTheStockOfItsItemByWhatItIs) {
    namespace V = data::Invt;
    namespace L = data::OrdItem;
    // Outside RENT mode the rented TENT line must leave the reservation and the stock alone and
    // say so in two messages.
    g->gvStartMode = "SALE";
    auto& invt = table(V::kTable);
    // The on-hand figure goes into the total and into onhand_l2, while onhand_l1 stays at zero, so
    // the result shows which of the two a sale draws on. The ptd argument fills both the period
    // and the year counter.
    const auto item = [&](const char* part, const char* category, double onHand, double committed,
                          bool nodeplete, double ptd, double dec) {
        invt.append({{std::string(V::part_numbr), part},
                     {std::string(V::salescat), category},
                     {std::string(V::on_hand), onHand},
                     {std::string(V::onhand_l2), onHand},
                     {std::string(V::committed), committed},
                     {std::string(V::nodeplete), nodeplete},
                     {std::string(V::ptd_qty), ptd},
                     {std::string(V::ytd_qty), ptd},
                     {std::string(V::month(12)), dec}});
    };
    // Ten are sold. 9,999,995 + 10 would pass 9,999,999, so both counters restart at zero and end
    // at 10. The month drops a million instead: 1,000,020 + 10 becomes 30. Committed was only 3
    // and stops at 0 rather than going to -7.
    item("CHAIR", "SALE", 10, 3, false, 9999995, 1000020);
    item("GLASS", "SALE", 50, 5, true, 0, 0);
    item("TENT", "RENT", 2, 0, false, 0, 0);
    auto& lines = table(L::kTable);
    // Ordered and shipped quantity are the same, so these lines do not show which of the two moves
    // the stock.
    const auto line = [&](int n, const char* part, const char* category, double qty) {
        lines.append({{std::string(L::ordernumbr), "0004711"},
                      {std::string(L::linenumbr), n},
                      {std::string(L::partnumbr), part},
                      {std::string(L::salescat), category},
                      {std::string(L::orderqnty), qty},
                      {std::string(L::shipqnty), qty}});
    };
    line(3, "CHAIR", "SALE", 10);
    line(4, "GLASS", "SALE", 2);
    // TENT is rented stock in the inventory, but this line sells it. The next line rents the same
    // item, so its expected row is the sum of both: the month counts 2, the period and year
    // counters only the 1 that was sold.
    line(5, "TENT", "SALE", 1);
    line(6, "TENT", "RENT", 1);
    // No inventory record has this part number. The line moves nothing, brings up no message and
    // does not stop the posting.
    line(7, "GONE", "SALE", 1);
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    EXPECT_EQ(rows(invt, {V::part_numbr, V::on_hand, V::onhand_l1, V::onhand_l2, V::committed,
                          V::ptd_qty, V::ytd_qty, V::month(12), V::last_sale, V::contractno}),
              // sold: depleted; the counters wrap at 9,999,999, the month's past a million
              "1 part_numbr=CHAIR on_hand=0 onhand_l1=0 onhand_l2=0 committed=0 ptd_qty=10 "
              "ytd_qty=10 dec=30 last_sale=2026-12-20 contractno=0004711\n"
              // not to deplete: counters only
              "2 part_numbr=GLASS on_hand=50 onhand_l1=0 onhand_l2=50 committed=5 ptd_qty=2 "
              "ytd_qty=2 dec=2 last_sale=2026-12-20 contractno=0004711\n"
              // a rental item sold keeps its stock; rented outside RENT mode: the month only
              "3 part_numbr=TENT on_hand=2 onhand_l1=0 onhand_l2=2 committed=0 ptd_qty=1 "
              "ytd_qty=1 dec=2 last_sale=2026-12-20 contractno=0004711\n");
    // The stock log is made by this first posting, in the data folder.
    engine::OpenTable stockLog(data, data::CommitWatch::kTable);
    EXPECT_EQ(rows(stockLog, {data::CommitWatch::msg}),
              "1 msg=order 0004711 item number GLASS           committed did not get reduced "
              "properly.\n"
              "2 msg=order 0004711 item number GLASS          : item marked nodeplete\n");
    // OEPost gets no window registry here, so the sale of TENT shows its note without opening a
    // dialog. The messages follow the order of the lines.
    EXPECT_EQ(dialogs.transcript(),
              "note Invoice number for ledger posting is: 0004711 (4000 ms) -> no key\n"
              "note resetting Inventory PTD Qty to zero for item CHAIR (kept shown)\n"
              "note resetting Inventory YTD Qty to zero for item CHAIR (kept shown)\n"
              "note Selling item:TENT marked for RENT. Tracking entry being created to adjust "
              "inventory. (3000 ms) -> no key\n"
              "message \"Reservation status of item has not been altered.\" [Ok] TENTis marked "
              "for RENT  / but is a NON-RENT item or program is not in RENT mode. -> Ok\n"
              "message \"Posting change to inventory has been skipped.\" [Ok] TENTis marked for "
              "RENT  / but is a NON-RENT item or program is not in RENT mode. -> Ok\n"
              "note Posting is DONE.\n");
}

} // namespace
} // namespace zentu::posting::test

namespace zentu::posting::test {
namespace {

TEST_F(OEPostTest, ARentedLineIsReleasedFromOutToInDateInTheSameStep) {
    namespace V = data::Invt;
    namespace L = data::OrdItem;
    namespace D = data::AvailDtl;
    // Only the tests with reservations need these two tables, so they are created and booked here
    // rather than in SetUp.
    data->createTable(data::Avail::definition());
    data->createTable(data::AvailDtl::definition());
    table(V::kTable).append({{std::string(V::part_numbr), "TENT"},
                             {std::string(V::salescat), "RENT"},
                             {std::string(V::on_hand), 4.0}});
    table(L::kTable).append({{std::string(L::ordernumbr), "0004711"},
                             {std::string(L::linenumbr), 3},
                             {std::string(L::partnumbr), "TENT"},
                             {std::string(L::salescat), "RENT"},
                             {std::string(L::orderqnty), 2.0},
                             {std::string(L::shipqnty), 2.0}});
    // The order's own in date is the 11th. The booking below runs to the 12th, and that difference
    // of one day is what the test is about.
    setOrder({{Hdr::toshipdt, day(2026, 12, 10)}, {Hdr::instoredt, day(2026, 12, 11)}});
    // Booked from the out date to the in date and one clean-up day after it.
    availability::ReservationMove booking;
    booking.item = "TENT";
    booking.order = "0004711";
    booking.newOut = Value(day(2026, 12, 10));
    // One day later than the order's in date, which makes three booked days: the 10th, 11th and
    // 12th.
    booking.newIn = Value(day(2026, 12, 12));
    booking.newQty = 2;
    availability::SetAvail(*g, booking);
    const auto detail = [&] { return rows(table(D::kTable), {D::date, D::orderqty}); };
    ASSERT_EQ(detail(), "1 date=2026-12-10 orderqty=2\n2 date=2026-12-11 orderqty=2\n"
                        "3 date=2026-12-12 orderqty=2\n");

    // The reservation belongs to the same step as the posting: when the eighth write fails, all
    // three days must still hold 2.
    data->failNthWrite(8);
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Failed);
    EXPECT_EQ(detail(), "1 date=2026-12-10 orderqty=2\n2 date=2026-12-11 orderqty=2\n"
                        "3 date=2026-12-12 orderqty=2\n");
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    // The clean-up day keeps the goods while they are cleaned.
    EXPECT_EQ(detail(), "1 date=2026-12-10 orderqty=0\n2 date=2026-12-11 orderqty=0\n"
                        "3 date=2026-12-12 orderqty=2\n");
    // Renting does not deplete: on_hand stays at 4, while the period counter rises by the 2 sent
    // out.
    EXPECT_EQ(rows(table(V::kTable), {V::on_hand, V::ptd_qty, V::last_sale}),
              "1 on_hand=4 ptd_qty=2 last_sale=2026-12-20\n");
}

// Several rented lines release their own item's rows, each capped at what its own item owns.
TEST_F(OEPostTest, EachRentedLineReleasesItsOwnItemsDays) {
    namespace V = data::Invt;
    namespace L = data::OrdItem;
    namespace AV = data::Avail;
    data->createTable(data::Avail::definition());
    data->createTable(data::AvailDtl::definition());
    int lineNumber = 0;
    // TENT and TABLE own different quantities, 4 and 10. If one item's ceiling were applied to the
    // other, the available figures at the end would come out wrong.
    for (auto [part, owned] : {std::pair{"TENT", 4.0}, {"TABLE", 10.0}}) {
        table(V::kTable).append({{std::string(V::part_numbr), part},
                                 {std::string(V::salescat), "RENT"},
                                 {std::string(V::on_hand), owned}});
        table(L::kTable).append({{std::string(L::ordernumbr), "0004711"},
                                 {std::string(L::linenumbr), ++lineNumber},
                                 {std::string(L::partnumbr), part},
                                 {std::string(L::salescat), "RENT"},
                                 {std::string(L::orderqnty), 2.0},
                                 {std::string(L::shipqnty), 2.0}});
        availability::ReservationMove booking;
        booking.item = part;
        booking.order = "0004711";
        booking.newOut = Value(day(2026, 12, 10));
        // Without a clean-up day the booking covers exactly the order's two days, so nothing stays
        // reserved after the release.
        booking.newIn = Value(day(2026, 12, 11));
        booking.newQty = 2;
        availability::SetAvail(*g, booking);
    }
    setOrder({{Hdr::toshipdt, day(2026, 12, 10)}, {Hdr::instoredt, day(2026, 12, 11)}});
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    // Two rows per item, one for each day. With the 2 ordered taken back, TENT returns to 4
    // available and TABLE to 10.
    EXPECT_EQ(rows(table(AV::kTable), {AV::partnumbr, AV::ordered, AV::available}),
              "1 partnumbr=TENT ordered=0 available=4\n2 partnumbr=TENT ordered=0 available=4\n"
              "3 partnumbr=TABLE ordered=0 available=10\n"
              "4 partnumbr=TABLE ordered=0 available=10\n");
}

} // namespace
} // namespace zentu::posting::test

namespace zentu::posting::test {
namespace {

// A discount override of 160 on items of 150: 10 of it is taken off the delivery charge. The
// invoice row, the receivable and the recap all carry the order total, and the ledger balances.
TEST_F(OEPostTest, ADiscountSpillingOntoTheChargesIsCountedOnce) {
    // The subtotal is 150.00 - 160.00 = -10.00, and the order total falls from 178.25 by 160.00 to
    // 18.25. Delivery keeps 10.00 of its 20.00.
    setOrder({{Hdr::dscnttotal, true},
              {Hdr::usetdscnt, 160.0},
              {Hdr::orderdscnt, 160.0},
              {Hdr::shipdscnt, 10.0},
              {Hdr::subtotal, -10.0},
              {Hdr::ordtot, 18.25}});
    EXPECT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);
    namespace R = data::IvcRecap;
    namespace L = data::Ledger;
    // The taxed 100.00 stays as it is, so the untaxed part has to absorb the discount: 150.00 -
    // 100.00 - 150.00 = -100.00. With 8.25 tax and 10.00 delivery the row still makes 18.25.
    EXPECT_EQ(rows(table(I::kTable), {I::cumnontax, I::cumship, I::invoicetot, I::balance}),
              "1 cumnontax=-100.00 cumship=10.00 invoicetot=18.25 balance=18.25\n");
    // The discount column shows 150.00, not 160.00, because the other 10.00 is already missing
    // from the shipping figure. Showing it in both places would count it twice.
    EXPECT_EQ(rows(table(R::kTable), {R::netsaleamt, R::shipping, R::dscntamt, R::total}),
              "1 netsaleamt=0.00 shipping=10.00 dscntamt=150.00 total=18.25\n");
    EXPECT_EQ(cell(table(data::ARTrns::kTable), data::ARTrns::transamnt), "18.25");
    // The item codes come to zero and still get their rows. Delivery 10.00 and tax 8.25 are
    // balanced by the receivable of 18.25.
    EXPECT_EQ(rows(table(L::kTable), {L::lc, L::amount}),
              "1 lc=40000 amount=0.0000\n2 lc=41000 amount=0.0000\n3 lc=40500 amount=-10.0000\n"
              "4 lc=21000 amount=-8.2500\n5 lc=12000 amount=18.2500\n");
}

} // namespace
} // namespace zentu::posting::test

namespace zentu::posting::test {
namespace {

// Each rental item sold opens the reduction dialog once the posting is kept, one line after
// another in line order, right after its note, pre-filled with that line; nothing else opens it.
TEST_F(OEPostTest, ARentalItemSoldOpensTheReductionDialogPrefilledOnceThePostingIsKept) {
    namespace V = data::Invt;
    namespace L = data::OrdItem;
    // URN is a rental item too, but marked not to deplete, and that alone must keep the dialog
    // closed.
    const struct {
        const char* part;
        const char* category;
        const char* desc;
        bool nodeplete;
    } items[] = {{"TENT", "RENT", "Frame tent 20x40", false},
                 {"PLATE", "SALE", "Dinner plate", false},
                 {"CANOPY", "RENT", "Pop-up canopy", false},
                 {"URN", "RENT", "Coffee urn", true}};
    for (const auto& i : items)
        table(V::kTable).append({{std::string(V::part_numbr), i.part},
                                 {std::string(V::salescat), i.category},
                                 {std::string(V::desc), i.desc},
                                 {std::string(V::nodeplete), i.nodeplete},
                                 {std::string(V::on_hand), 5.0}});
    // The price decides the reason: even 0.001 gives PAID, while 0 leaves it empty. TENT appears
    // twice because the dialog is opened per line, not per item. PLATE sells 10 of 5 and is
    // expected at -5, so a sale is not held back by missing stock.
    const struct {
        const char* part;
        double qty, price1;
    } sold[] = {{"TENT", 2, 150.5},  // a price: paid for
                {"PLATE", 10, 1.25}, // not a rental item: depleted, no dialog
                {"CANOPY", 1.5, 0},  // free: no reason
                {"URN", 1, 12},      // not to deplete: no dialog
                {"TENT", 1, 0.001}};
    int n = 2;
    for (const auto& s : sold)
        table(L::kTable).append({{std::string(L::ordernumbr), "0004711"},
                                 {std::string(L::linenumbr), ++n},
                                 {std::string(L::partnumbr), s.part},
                                 {std::string(L::salescat), "SALE"},
                                 {std::string(L::orderqnty), s.qty},
                                 {std::string(L::shipqnty), s.qty},
                                 {std::string(L::price1), s.price1}});

    // The dialog as a recording stand-in: what it is pre-filled with, what was shown just
    // before it, and whether any posting file is inside a transaction while it is open.
    std::string opened;
    ui::WindowRegistry windows;
    // The opener reads the prefilled values out of the Globals at the moment it is called, before
    // a later line can replace them.
    windows.setOpener(kInvtLoss, [&] {
        // Both stores are asked, because a transaction left open on either would hold it for as
        // long as the user keeps the dialog open.
        const bool inStep =
            engine::StoreTransaction::isOpen(*data) || engine::StoreTransaction::isOpen(*temp);
        opened += g->gvItItemNum + "|" + g->gvItItemDesc + "|" + g->gvItAcctType + "|" +
                  g->gvItAcctNum + "|" + g->gvItAcctNam + "|" + g->gvItOrdNum + "|" +
                  Value(g->gvItQty).text() + "|" + g->gvItReason + "|" +
                  (inStep ? "in a transaction" : "no transaction") +
                  "\n  after: " + dialogs.lines().back() + "\n";
    });

    // A posting that is undone must not have opened the dialog, since the user would then adjust
    // stock for a sale that was never recorded.
    data->failNthWrite(6);
    EXPECT_EQ(OEPost(*g, "INVOICE", &windows), PostOutcome::Failed);
    EXPECT_EQ(opened, "");

    dialogs.clearTranscript();
    EXPECT_EQ(OEPost(*g, "INVOICE", &windows), PostOutcome::Posted);
    const auto noteFor = [](const std::string& item) {
        return "note Selling item:" + item +
               " marked for RENT. Tracking entry being created to adjust inventory. (3000 ms) -> "
               "no key";
    };
    // The last line shown before each opening is that item's own note, which proves that notes and
    // dialogs alternate instead of coming in two blocks.
    EXPECT_EQ(opened, "TENT|Frame tent 20x40|C|000101|Party Co|0004711|2|PAID|no transaction\n"
                      "  after: " +
                          noteFor("TENT") + "\n" +
                          "CANOPY|Pop-up canopy|C|000101|Party Co|0004711|1.5||no transaction\n"
                          "  after: " +
                          noteFor("CANOPY") + "\n" +
                          "TENT|Frame tent 20x40|C|000101|Party Co|0004711|1|PAID|no transaction\n"
                          "  after: " +
                          noteFor("TENT") + "\n");
    // Their stock is left to the dialog; the plate is depleted.
    EXPECT_EQ(rows(table(V::kTable), {V::part_numbr, V::on_hand}),
              "1 part_numbr=TENT on_hand=5\n2 part_numbr=PLATE on_hand=-5\n"
              "3 part_numbr=CANOPY on_hand=5\n4 part_numbr=URN on_hand=5\n");
    // The closing note comes only after the last dialog.
    EXPECT_EQ(dialogs.lines().back(), "note Posting is DONE.");
}

} // namespace
} // namespace zentu::posting::test

namespace zentu::posting::test {
namespace {

// The hand count below is in whole numbers: the order's amounts in cents, the lines' discounts
// and the ledger's amounts in ten-thousandths.
using Units = std::int64_t;

// num / den rounded half away from zero, as the business rounds. Requires: den > 0.
Units roundedHalfAway(__int128 num, __int128 den) {
    // Integer division cuts toward zero, so adding half the divisor rounds correctly only for a
    // positive number; the sign is taken off first and put back at the end. For -5 over 10: (10 +
    // 10) / 20 = 1, giving -1. For 4 over 10: 18 / 20 = 0.
    const __int128 magnitude = num < 0 ? -num : num;
    const auto q = static_cast<Units>((2 * magnitude + den) / (2 * den));
    return num < 0 ? -q : q;
}

Units toCent(Units units) {
    // The result stays in ten-thousandths: 12345 becomes 12300 and 12350 becomes 12400.
    return roundedHalfAway(units, 100) * 100;
}

// Ten-thousandths as decimal text of 2 or 4 places.
std::string decimal(Units units, int decimals) {
    // With two places the amount must already be a whole cent, as anything below it is cut off and
    // not rounded.
    const Units step = decimals == 2 ? 100 : 1;
    const Units scaled = std::llabs(units) / step;
    const Units per = decimals == 2 ? 100 : 10000;
    std::string fraction = std::to_string(scaled % per);
    // The zeros in front are needed for small fractions: 405 at four places gives "405", which
    // must become "0405" to read 0.0405.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return (units < 0 ? "-" : "") + std::to_string(scaled / per) + "." + fraction;
}

// A line of order 0004712: price and time in thousandths, quantity in hundredths, the percent
// in tenths and the extension in cents.
struct OrderLine {
    int n;
    // Empty when the line has no code of its own; the default for rented or sold lines applies
    // then.
    std::string lc;
    bool rent;
    Units price, qty, time, percent, priceext;
};

// The whole-number units are turned into the decimal values of the table only here. The ITEM part
// numbers have no inventory record in these tests, so the lines post amounts and leave the stock
// alone.
void addLine(OEPostTest& test, const OrderLine& l) {
    namespace L = data::OrdItem;
    test.table(L::kTable).append(
        {{std::string(L::ordernumbr), "0004712"},
         {std::string(L::linenumbr), l.n},
         {std::string(L::partnumbr), "ITEM" + std::to_string(l.n)},
         {std::string(L::salescat), l.rent ? "RENT" : "SALE"},
         {std::string(L::ledgercode), l.lc},
         {std::string(L::orderqnty), static_cast<double>(l.qty) / 100},
         {std::string(L::shipqnty), static_cast<double>(l.qty) / 100},
         {std::string(L::timeqty), static_cast<double>(l.time) / 1000},
         {std::string(L::price1), static_cast<double>(l.price) / 1000},
         {std::string(L::discount), static_cast<double>(l.percent) / 10},
         {std::string(L::priceext), static_cast<double>(l.priceext) / 100}});
}

// The amounts of order 0004712 in cents, as the charge calculation leaves them.
struct OrderAmounts {
    // True when one discount is taken from the order as a whole, with the extensions left
    // undiscounted. Otherwise the extensions already have each line's discount taken off.
    bool totalDiscount;
    Units orderdscnt, itemdscnts, itemtotal, taxed, tax, freight, ordtot, payment;
};

// Renumbers the saved order to 0004712, which leaves the fixture's two lines behind under 0004711.
// The caller must give the working header the same number, or OEPost finds no order.
void setAmounts(OEPostTest& test, const OrderAmounts& a) {
    const auto money = [](Units cents) { return static_cast<double>(cents) / 100; };
    test.setOrder({{Hdr::ordernumbr, "0004712"},
                   {Hdr::dscnttotal, a.totalDiscount},
                   {Hdr::orderdscnt, money(a.orderdscnt)},
                   {Hdr::itemdscnts, money(a.itemdscnts)},
                   {Hdr::itemtotal, money(a.itemtotal)},
                   {Hdr::subtotal, money(a.itemtotal - a.orderdscnt)},
                   {Hdr::taxedamt, money(a.taxed)},
                   {Hdr::misc_chrg1, money(a.tax)},
                   {Hdr::freight, money(a.freight)},
                   {Hdr::ordtot, money(a.ordtot)},
                   {Hdr::payment, money(a.payment)}});
}

// A 500-line order of awkward prices (thousandths), quantities, time quantities (a third of a
// day) and discount percents (tenths) over six ledger codes, one of them 30500, posted in
// full: what the books hold is worked out here in whole ten-thousandths, line by line.
TEST_F(OEPostTest, A500LineOrderPostsToTheTenThousandthOfAHandCount) {
    namespace L = data::OrdItem;
    namespace R = data::IvcRecap;
    namespace T = data::ARTrns;
    // Each way of discounting gets its own fixture, so row numbers and the first rows of the
    // tables start afresh.
    for (const bool totalDiscount : {false, true}) {
        SCOPED_TRACE(totalDiscount ? "one total discount" : "line discounts in the prices");
        TearDown();
        SetUp();
        // The fixture's own order goes aside; this one is numbered 0004712.
        table(data::TmpOrder::kTable).replace(Hdr::ordernumbr, Value("0004712"));
        table(data::TmpOrder::kTable).update();

        // The ledger rows are expected in this order. The map beside it sorts by code and could
        // not supply it.
        std::vector<std::string> codes; // in the order they first appear
        std::map<std::string, Units> sales;
        Units itemtotal = 0, taxed = 0; // cents
        Units discounts = 0;            // the lines' discounts as the ledger forms them
        for (int n = 1; n <= 500; ++n) {
            // Prices run from 0.001 to 250.000. The first line gets 104730, a price of 104.730.
            const Units price = n * 104729 % 250000 + 1;               // thousandths
            const Units qty = n % 5 == 0 ? 250 : (n % 9 + 1) * 100;    // hundredths
            // Every eleventh line has 0.333; the others have 1, 1.5, 2 or 2.5.
            const Units time = n % 11 == 0 ? 333 : 1000 + n % 4 * 500; // thousandths
            // From 0 to 29.9 percent; the first line gets 37, which is 3.7 percent.
            const Units percent = n * 37 % 300;                        // tenths
            // Seven is tested before thirteen, so a line divisible by both, such as 91, goes to
            // 30500. The thirteens spread over 42100, 42101 and 42102.
            const std::string lc = n % 7 == 0    ? "30500"
                                   : n % 13 == 0 ? "42" + std::to_string(100 + n % 3)
                                                 : "";
            const bool rent = n % 2 == 1;
            const std::string code = !lc.empty() ? lc : rent ? "40000" : "41000";
            // price x quantity x time in units of 10^-8; the extension in cents, undiscounted
            // with a total discount, else less the line's discount.
            const __int128 pqt = static_cast<__int128>(price) * qty * time;
            Units priceext, lineSales;
            if (totalDiscount) {
                // The first line is 104.730 x 2.00 x 1.500 = 314.19, so 31419 cents. Its 3.7
                // percent is 11.62503, kept as 116250 ten-thousandths, which leaves sales of
                // 302.5650. The divisor 10^7 is made of 10^4, from 10^-8 down to ten-thousandths,
                // and 10^3 for the percent in tenths.
                priceext = roundedHalfAway(pqt, 1000000);
                const Units discount = roundedHalfAway(pqt * percent, 10000000);
                discounts += discount;
                lineSales = priceext * 100 - discount;
            } else {
                // Here the discount is inside the price: 96.3 percent of 314.19 is 302.56497,
                // rounded once to 302.56. The sales are therefore whole cents already, and the
                // discount is rounded to the cent as well, 11.63.
                priceext = roundedHalfAway(pqt * (1000 - percent), 1000000000);
                discounts += roundedHalfAway(pqt * percent, 1000000000) * 100;
                lineSales = priceext * 100;
            }
            itemtotal += priceext;
            // Only sold lines are taxed in this order.
            if (!rent)
                taxed += priceext;
            // Must come before the addition below, because sales[code] creates the entry and the
            // code would then never be listed.
            if (!sales.count(code))
                codes.push_back(code);
            sales[code] += lineSales;
            addLine(*this, {n, lc, rent, price, qty, time, percent, priceext});
        }
        // The order shows its summed discount less a ten-thousandth, rounded to the cent.
        const Units orderdscnt = totalDiscount ? toCent(discounts - 1) / 100 : 0;
        // A tax of 8.375 percent, rounded once on the taxed sum and not line by line.
        const Units tax = roundedHalfAway(static_cast<__int128>(taxed) * 8375, 100000);
        // 47.13 delivery and 1000.01 paid. The part payment makes the invoice end in both a cash
        // row and a receivable row.
        const Units freight = 4713, payment = 100001;
        const Units ordtot = itemtotal - orderdscnt + tax + freight;
        setAmounts(*this, {totalDiscount, orderdscnt, totalDiscount ? 0 : discounts / 100,
                           itemtotal, taxed, tax, freight, ordtot, payment});
        ASSERT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);

        // The codes balanced to the cent: while their cents disagree with the total's, the
        // first code not yet on a whole cent is rounded the other way. With a total discount
        // the total is the items' less the discount the order charged, and every code ends on
        // a whole cent, what is still apart going on the first.
        std::vector<Units> entries;
        for (const std::string& code : codes)
            entries.push_back(sales[code]);
        Units total = 0;
        for (Units e : entries)
            total += e;
        // The lines' discounts are summed in ten-thousandths, while the order charged whole cents.
        // The codes have to add up to what was charged.
        if (totalDiscount)
            total = (itemtotal - orderdscnt) * 100;
        for (;;) {
            Units cents = 0;
            for (Units e : entries)
                cents += toCent(e);
            // Too few cents call for an entry that was rounded down, too many for one that was
            // rounded up. Half a cent tips it over: 10030 rounds to 10000, but 10080 to 10100. The
            // entry is then a whole cent and cannot be picked again, so the loop comes to an end.
            const bool up = toCent(total) > cents;
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&](Units e) { return up ? e > toCent(e) : e < toCent(e); });
            if (cents == toCent(total) || it == entries.end())
                break;
            *it = toCent(*it + (up ? 50 : -50));
        }
        // Rounds the entries in place and adds them up in the same pass. What is left between that
        // sum and the total goes on the first code, after which the entries make the total
        // exactly.
        if (totalDiscount) {
            Units cents = 0;
            for (Units& e : entries)
                cents += e = toCent(e);
            entries.front() += total - cents;
        }
        // The fixed-code check: credits beyond the cash and receivable come off the 30500 row.
        Units credits = freight * 100 + tax * 100;
        for (Units e : entries)
            credits += e;
        // What delivery, tax and the codes credit beyond the order total. The check below expects
        // 0, since the codes were balanced to the charged amount.
        const Units difference = credits - ordtot * 100;
        std::string ledger;
        int row = 0;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // Only a surplus on the credit side is taken off, and only from 30500. With the
            // difference at zero the row keeps its full amount.
            const Units taken = codes[i] == "30500" && difference > 0 ? difference : 0;
            ledger += std::to_string(++row) + " lc=" + codes[i] +
                      " amount=" + decimal(-entries[i] + taken, 4) + "\n";
        }
        // The fixed rows follow the item codes: delivery and tax as credits, then the cash
        // received and what is still owed as debits.
        for (const auto& [lc, amount] : {std::pair{"40500", -freight * 100},
                                         {"21000", -tax * 100},
                                         {"11500", payment * 100},
                                         {"12000", (ordtot - payment) * 100}})
            ledger += std::to_string(++row) + " lc=" + lc + " amount=" + decimal(amount, 4) + "\n";

        EXPECT_EQ(difference, 0) << "the lines' rows carry the discount the order charged";
        EXPECT_EQ(rows(table(data::Ledger::kTable), {data::Ledger::lc, data::Ledger::amount}),
                  ledger);
        Money sum;
        auto& rowsOf = table(data::Ledger::kTable);
        for (rowsOf.goTop(); !rowsOf.eof(); rowsOf.skip())
            sum += Money::read(rowsOf, data::Ledger::amount);
        // Debits and credits must cancel without a remainder, down to the ten-thousandth.
        EXPECT_EQ(sum, Money());
        // The invoice row, the receivable and the recap of the invoice all carry the total.
        const auto first = [&](std::string_view alias, std::string_view field) {
            engine::OpenTable& t = table(alias);
            t.goTop();
            return cell(t, field);
        };
        const std::string owed = decimal(ordtot * 100, 2);
        EXPECT_EQ(first(I::kTable, I::invoicetot) + " " + first(T::kTable, T::transamnt) + " " +
                      first(R::kTable, R::total),
                  owed + " " + owed + " " + owed);
    }
}

// Invoices of odd prices, quantities, time quantities and discount percents, posted with
// part paid: every Ledger row of the invoice together makes exactly 0, the lines' and the
// charges' rows make the order's total, and so do the invoice, its receivable row, its recap
// and the customer's sales. Nothing is logged as out of step.
TEST_F(OEPostTest, AnInvoicesBooksAgreeWithTheOrderTotalToTheCent) {
    namespace L = data::OrdItem;
    namespace R = data::IvcRecap;
    namespace T = data::ARTrns;
    namespace A = data::AcctInfo;
    // Forty and five hundred lines, each with both ways of discounting, show that rounding
    // differences do not build up with the length of the order.
    const struct {
        const char* name;
        int lines;
        bool totalDiscount;
    } cases[] = {
        {"40 lines, one total discount", 40, true},
        {"40 lines, discounts in the prices", 40, false},
        {"500 lines, one total discount", 500, true},
        {"500 lines, discounts in the prices", 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        table(data::TmpOrder::kTable).replace(Hdr::ordernumbr, Value("0004712"));
        table(data::TmpOrder::kTable).update();

        Units itemtotal = 0, taxed = 0; // cents
        Units discounts = 0;            // ten-thousandths, each line's rounded to them
        for (int n = 1; n <= c.lines; ++n) {
            // Price, quantity and percent never reach zero. The first line is 7.926 x 2.25 x 1.000
            // = 17.8335 at 5.8 percent.
            const Units price = n * 7919 % 90000 + 7;         // thousandths
            const Units qty = (n % 7 + 1) * 100 + n % 3 * 25; // hundredths
            const Units time = n % 5 == 0 ? 1500 : 1000;      // thousandths
            const Units percent = n * 53 % 250 + 5;           // tenths
            const bool rent = n % 3 != 0;
            const __int128 pqt = static_cast<__int128>(price) * qty * time;
            Units priceext;
            if (c.totalDiscount) {
                // For the first line the extension is 17.83 and the discount 1.0343, worked out
                // from the unrounded 17.8335 and not from the extension.
                priceext = roundedHalfAway(pqt, 1000000);
                discounts += roundedHalfAway(pqt * percent, 10000000);
            } else {
                // The first line is charged at 94.2 percent of 17.8335, which is 16.799157 and
                // rounds to 16.80.
                priceext = roundedHalfAway(pqt * (1000 - percent), 1000000000);
            }
            itemtotal += priceext;
            if (!rent)
                taxed += priceext;
            addLine(*this,
                    {n, n % 11 == 0 ? "42100" : "", rent, price, qty, time, percent, priceext});
        }
        // The order charges its summed discount rounded down to the cent.
        const Units orderdscnt = c.totalDiscount ? discounts / 100 : 0;
        // Rounding down makes the discount charged as much as a cent smaller than the sum of the
        // lines' discounts: 123456 ten-thousandths are charged as 12.34, not 12.35. The books must
        // follow the amount charged.
        const Units tax = roundedHalfAway(static_cast<__int128>(taxed) * 8375, 100000);
        const Units freight = 1999, payment = 25003;
        const Units ordtot = itemtotal - orderdscnt + tax + freight;
        // With the discounts inside the prices itemdscnts is simply 1.00, unrelated to what the
        // lines really gave. The ledger is still expected to balance, so the totals must not
        // depend on that field.
        setAmounts(*this, {c.totalDiscount, orderdscnt, c.totalDiscount ? 0 : 100, itemtotal, taxed,
                           tax, freight, ordtot, payment});
        ASSERT_EQ(OEPost(*g, "INVOICE"), PostOutcome::Posted);

        Money sum, credits, debits;
        auto& ledger = table(data::Ledger::kTable);
        for (ledger.goTop(); !ledger.eof(); ledger.skip()) {
            const Money amount = Money::read(ledger, data::Ledger::amount);
            sum += amount;
            // The field text is padded, so it is trimmed before it is compared. Cash (11500) and
            // receivable (12000) are the debits; the remaining codes count as credits and add up
            // to a negative sum, which is turned round below.
            const std::string lc(engine::trim(ledger.text(data::Ledger::lc)));
            (lc == "11500" || lc == "12000" ? debits : credits) += amount;
        }
        const auto first = [&](std::string_view alias, std::string_view field) {
            engine::OpenTable& t = table(alias);
            t.goTop();
            return cell(t, field);
        };
        const std::string owed = decimal(ordtot * 100, 2);
        // One joined text instead of eight checks: when something is off, the failure shows all
        // the figures side by side. The customer's sales can be compared as well, because this is
        // the first posting of a fresh fixture.
        EXPECT_EQ("rows " + sum.text(4) + " credits " + (-credits).text(4) + " debits " +
                      debits.text(4) + " IvcMas " + first(I::kTable, I::invoicetot) + " ARTrns " +
                      first(T::kTable, T::transamnt) + " IvcRecap " + first(R::kTable, R::total) +
                      " customer " + first(A::kTable, A::ytdsales),
                  "rows 0.0000 credits " + decimal(ordtot * 100, 4) + " debits " +
                      decimal(ordtot * 100, 4) + " IvcMas " + owed + " ARTrns " + owed +
                      " IvcRecap " + owed + " customer " + owed);
        const auto store = engine::Store::open(g->paths().resolve(g->datadir), false);
        // A missing table means that nothing was logged. If it exists, its messages are printed as
        // the failure, which tells more than a bare count.
        if (store->hasTable(data::ZentuErr::kTable)) {
            engine::OpenTable log(store, data::ZentuErr::kTable);
            ADD_FAILURE() << rows(log, {data::ZentuErr::errmsg});
        }
    }
}

} // namespace
} // namespace zentu::posting::test
