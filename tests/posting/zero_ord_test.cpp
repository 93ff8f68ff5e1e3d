// Unposting an invoice: its rows of the order's customer at zero, the payments back in the
// order, sold stock back on the shelf; posting it again leaves the books as one posting does.
#include "posting/zero_ord.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "platform/scripted_dialogs.h"
#include "posting/oe_post.h"
#include "posting_fixture.h"
#include "shell/procedure_registry.h"

#include "../engine/child_process.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentu::posting::test {
namespace {

namespace d = data;
namespace Hdr = data::Order;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;
using platform::Answer;

// The three stores of a workstation. The process tests also back up and restore exactly these
// folders, so a store kept elsewhere would escape the restore.
const char* const kFolders[] = {"data", "inventory", "temp1"};
const engine::Date kOut = day(2026, 12, 10);
const engine::Date kBack = day(2026, 12, 12);

// Drives both openAreas() and everything(): a table added here is opened and also compared in
// full. The company control and item tables are opened separately because they need another alias,
// buffering or store.
const std::vector<std::string_view> kDataTables = {
    d::Order::kTable,    d::OrdItem::kTable,  d::AcctInfo::kTable, d::IvcMas::kTable,
    d::IvcRecap::kTable, d::ARTrns::kTable,   d::ARRecap::kTable,  d::CashTrns::kTable,
    d::Ledger::kTable,   d::LdgrMstr::kTable, d::ChngLog::kTable};

// Scripted answers, and a step that runs when the payment question is asked: another
// workstation posting meanwhile.
class Dialogs : public platform::ScriptedDialogs {
public:
    // The hook runs before the scripted answer is given, so its change falls after the unposting
    // has put the question and before it learns the reply. The title must match exactly or the
    // hook never runs.
    Answer message(const platform::MessageBox& box) override {
        if (box.title == "Confirmation required." && whileAsked)
            whileAsked();
        return ScriptedDialogs::message(box);
    }
    std::function<void()> whileAsked;
};

// A workstation of the company, its clock stopped.
struct Workstation {
    // Opens the stores but no tables, because on first use the tables do not exist yet. The caller
    // creates them if needed and then calls openAreas().
    explicit Workstation(const std::filesystem::path& root) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "inventory\\";
        g->tempdir = "temp1\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "FRONT1";
        g->gvUserCd = "JD";
        g->gvUserRights = "MASTER";
        // The workstation date is a day behind the clock, so the two can be told apart in what
        // gets written.
        g->gvWsDate = day(2026, 12, 20);
        g->gvOneTimePostDt = g->gvWsDate;
        g->clock().set(day(2026, 12, 21), 10, 30, 5);
        data = engine::Store::open(root / "data");
        inventory = engine::Store::open(root / "inventory");
        temp = engine::Store::open(root / "temp1");
    }
    // The globals own the work areas, which use tables of these stores, so they go first and the
    // store pointers after them.
    ~Workstation() {
        g.reset();
        data.reset();
        inventory.reset();
        temp.reset();
    }

    // Needs every table to exist already. Finishes with the order area at its first record,
    // because posting and unposting are called without an order number and work from the current
    // record.
    void openAreas() {
        auto& areas = g->workAreas();
        for (std::string_view table : kDataTables)
            areas.use(data, table, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "co_ctrl");
        areas.use(inventory, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive);
        areas.find(Hdr::kTable)->goTop();
    }

    // The alias must be open; the pointer from find is not checked. The company control table goes
    // by "co_ctrl".
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    // The tests keep a single order, so going to the top always finds it. The area is row
    // buffered, and update() writes the replaced fields out together.
    void setOrder(std::initializer_list<std::pair<std::string_view, Value>> values) {
        auto& order = table(Hdr::kTable);
        order.goTop();
        order.replace(values);
        order.update();
    }

    // Answers both questions yes and unposts.
    void unpost() {
        // Two answers cover the notice and the payment confirmation. The warning between them has
        // only an Ok button and uses up no scripted answer.
        dialogs.answer(Answer::Yes);
        dialogs.answer(Answer::Yes);
        table(Hdr::kTable).goTop();
        ZeroOrd(*g);
    }

    Dialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, inventory, temp;
};

// The order's totals as the order form works them out again when the order is loaded.
void totalsAgain(Workstation& ws) {
    // Unposting leaves the order POSTED with zero totals, so both have to be put back before it
    // can be posted again: 315 + 26 + 20 = 361. The payment is left alone, since unposting has
    // already put it in the order.
    ws.setOrder({{Hdr::status, "IN"},
                 {Hdr::itemtotal, 315.0},
                 {Hdr::taxedamt, 315.0},
                 {Hdr::misc_chrg1, 26.0},
                 {Hdr::freight, 20.0},
                 {Hdr::ordtot, 361.0}});
}

// A company whose order 0004711 for customer 000101 (balance 500.00) was paid 100.00 in
// advance and is IN: a tent rented, plates sold, napkins that are never depleted, and a chair
// of the rental stock sold (315.00, tax 26.00, delivery 20.00: 361.00), with 200.00 tendered.
class Unposting : public ::testing::Test {
protected:
    // The order of steps matters: the folders before the stores, the tables before the work areas,
    // and the work areas before fill(), which appends through them.
    void SetUp() override {
        for (const char* folder : kFolders)
            m_root.make(folder);
        ws = std::make_unique<Workstation>(m_root.path());
        for (const engine::TableDef& def :
             {d::Order::definition(), d::OrdItem::definition(), d::AcctInfo::definition(),
              d::IvcMas::definition(), d::IvcRecap::definition(), d::ARTrns::definition(),
              d::ARRecap::definition(), d::CashTrns::definition(), d::Ledger::definition(),
              d::LdgrMstr::definition(), d::CoCtrl::definition(), d::ChngLog::definition()})
            ws->data->createTable(def);
        for (const engine::TableDef& def :
             {d::Invt::definition(), d::Avail::definition(), d::AvailDtl::definition()})
            ws->inventory->createTable(def);
        ws->temp->createTable(d::TmpOrder::definition());
        ws->openAreas();
        fill();
    }

    void fill() {
        auto& areas = ws->g->workAreas();
        namespace C = d::CoCtrl;
        areas.find("co_ctrl")->append({{std::string(C::lc_rent), "40000"},
                                       {std::string(C::lc_sale), "41000"},
                                       {std::string(C::lc_tax), "21000"},
                                       {std::string(C::lc_freight), "40500"},
                                       {std::string(C::lc_cash), "11500"},
                                       {std::string(C::lc_ar), "12000"},
                                       {std::string(C::lc_advance), "20100"}});
        // Both customers start at 500.00. The second one shows that nothing spills over to another
        // account, and in one test it pays the advance.
        for (const char* customer : {"000101", "000202"})
            areas.find(d::AcctInfo::kTable)
                ->append({{std::string(d::AcctInfo::acctnum), customer},
                          {std::string(d::AcctInfo::typeabbr), "CB"},
                          {std::string(d::AcctInfo::terms), "NET 30"},
                          {std::string(d::AcctInfo::accntbalnc), 500.0}});
        // The order begins as PLACED with a payment of 100.00, ready for the advance. The later
        // invoice step changes only its status and payment.
        areas.find(Hdr::kTable)
            ->append({{std::string(Hdr::ordernumbr), "0004711"},
                      {std::string(Hdr::custnumbr), "000101"},
                      {std::string(Hdr::status), "PLACED"},
                      {std::string(Hdr::typepay), "CASH"},
                      {std::string(Hdr::billco), "Party Co"},
                      {std::string(Hdr::toshipdt), kOut},
                      {std::string(Hdr::instoredt), day(2026, 12, 11)},
                      {std::string(Hdr::itemtotal), 315.0},
                      {std::string(Hdr::subtotal), 315.0},
                      {std::string(Hdr::taxedamt), 315.0},
                      {std::string(Hdr::misc_chrg1), 26.0},
                      {std::string(Hdr::freight), 20.0},
                      {std::string(Hdr::ordtot), 361.0},
                      {std::string(Hdr::deposit), 75.0},
                      {std::string(Hdr::payment), 100.0}});
        areas.find(d::TmpOrder::kTable)->append({{std::string(Hdr::ordernumbr), "0004711"}});
        // The extended prices add up to the order's item total: 200 + 60 + 30 + 25 = 315. The
        // lines cover a rental, a plain sale, a sale marked nodeplete, and a sale whose item
        // belongs to the rental stock, so that just one of them, PLATE, moves the quantity on
        // hand.
        const struct {
            const char* part;
            const char* itemCategory;
            const char* lineCategory;
            bool nodeplete;
            double qty, price;
        } lines[] = {{"TENT", "RENT", "RENT", false, 2, 200},
                     {"PLATE", "SALE", "SALE", false, 20, 60},
                     {"NAPKIN", "SALE", "SALE", true, 30, 30},
                     {"CHAIR", "RENT", "SALE", false, 1, 25}};
        auto& invt = *areas.find(d::Invt::kTable);
        auto& items = *areas.find(d::OrdItem::kTable);
        int n = 0;
        for (const auto& line : lines) {
            namespace L = d::OrdItem;
            namespace V = d::Invt;
            // Every item starts with 100 in all three stock fields, so a change in on_hand reads
            // directly as the quantity taken or returned.
            invt.append({{std::string(V::part_numbr), line.part},
                         {std::string(V::salescat), line.itemCategory},
                         {std::string(V::nodeplete), line.nodeplete},
                         {std::string(V::on_hand), 100.0},
                         {std::string(V::onhand_l1), 100.0},
                         {std::string(V::onhand_l2), 100.0}});
            items.append({{std::string(L::ordernumbr), "0004711"},
                          {std::string(L::linenumbr), ++n},
                          {std::string(L::partnumbr), line.part},
                          {std::string(L::salescat), line.lineCategory},
                          {std::string(L::orderqnty), line.qty},
                          {std::string(L::shipqnty), line.qty},
                          {std::string(L::priceext), line.price}});
            // Tests the category of the line, not of the item: TENT gets a reservation, while
            // CHAIR, a rental item on a sale line, gets none.
            if (line.lineCategory[0] == 'R') {
                availability::ReservationMove booking;
                booking.item = line.part;
                booking.order = "0004711";
                booking.newOut = Value(kOut);
                booking.newIn = Value(kBack);
                booking.newQty = line.qty;
                availability::SetAvail(*ws->g, booking);
            }
        }
    }

    // The advance, then the invoice with 200.00 tendered.
    void postAdvanceAndInvoice() {
        // The two postings take 100.00 and then 200.00, so 300.00 is paid in all, and the balance
        // goes 500 - 100 + 361 - 200 = 561. A failed assertion here leaves this helper but not the
        // calling test.
        ASSERT_EQ(OEPost(*ws->g, "PAYMENT"), PostOutcome::Posted);
        ws->setOrder({{Hdr::status, "IN"}, {Hdr::payment, 200.0}});
        ASSERT_EQ(OEPost(*ws->g, "INVOICE"), PostOutcome::Posted);
        ws->dialogs.clearTranscript();
    }

    // What unposting and posting again move: the customers' balances, the invoice sums per
    // customer, and the stock.
    std::string figures() {
        namespace A = d::AcctInfo;
        namespace I = d::IvcMas;
        namespace V = d::Invt;
        // Amounts are summed per customer and not listed row by row. Zeroed rows left by an
        // unposting therefore add nothing, and the text after posting again can equal the text
        // after the first posting.
        std::string out = "AcctInfo\n" + rows(ws->table(A::kTable), {A::acctnum, A::accntbalnc});
        for (const char* customer : {"000101", "000202"}) {
            const struct {
                std::string_view table, customerField;
                std::vector<std::string_view> fields;
            } sums[] = {{I::kTable, I::custnumbr, {I::invoicetot, I::cumpaymnts, I::balance}},
                        {d::IvcRecap::kTable,
                         d::IvcRecap::custnumbr,
                         {d::IvcRecap::total, d::IvcRecap::payment}},
                        {d::ARTrns::kTable, d::ARTrns::custnumbr, {d::ARTrns::transamnt}},
                        {d::ARRecap::kTable,
                         d::ARRecap::custnumbr,
                         {d::ARRecap::invoiceamt, d::ARRecap::payamt}},
                        {d::Ledger::kTable, d::Ledger::acctnum, {d::Ledger::amount}},
                        {d::CashTrns::kTable, d::CashTrns::acctnum, {d::CashTrns::payment}}};
            out += customer;
            for (const auto& s : sums) {
                auto& t = ws->table(s.table);
                for (std::string_view field : s.fields) {
                    Money sum;
                    // Walks the shared work area and leaves it at the end of the table, so code
                    // that needs a current record has to position the area again. The stored
                    // customer number is trimmed before it is compared.
                    for (t.goTop(); !t.eof(); t.skip())
                        if (engine::trim(t.text(s.customerField)) == customer)
                            sum += Money::read(t, field);
                    out += " " + std::string(s.table) + "." + std::string(field) + "=" + sum.text();
                }
            }
            out += "\n";
        }
        return out + "Invt\n" +
               rows(ws->table(V::kTable), {V::part_numbr, V::on_hand, V::onhand_l1, V::ptd_qty,
                                           V::ytd_qty, V::month(12)});
    }

    // Every record of every table, each field shown.
    std::string everything() {
        // Covers the tables in kDataTables and the items. The control, availability and temporary
        // order tables are not part of this text.
        std::string out;
        for (std::string_view name : kDataTables) {
            auto& t = ws->table(name);
            std::vector<std::string_view> fields;
            // Field names come from the table itself, so a field added to a definition is compared
            // without a change here.
            for (const engine::FieldDef& f : t.fields())
                fields.push_back(f.name);
            out += std::string(name) + "\n" + rows(t, fields);
        }
        auto& invt = ws->table(d::Invt::kTable);
        std::vector<std::string_view> fields;
        for (const engine::FieldDef& f : invt.fields())
            fields.push_back(f.name);
        return out + "Invt\n" + rows(invt, fields);
    }

    std::string orderTotals() {
        // Shows the fields unposting has to settle, together with the deposit, which has to keep
        // its 75.00.
        return rows(ws->table(Hdr::kTable),
                    {Hdr::status, Hdr::payment, Hdr::priorpmt, Hdr::change, Hdr::itemtotal,
                     Hdr::misc_chrg1, Hdr::misc_chrg2, Hdr::freight, Hdr::ordtot, Hdr::deposit});
    }

    void unpostTwice(bool usechrg2, const char* chrg2After);

    zentu::testing::TempFolder m_root;
    std::unique_ptr<Workstation> ws;
};

TEST_F(Unposting, PostUnpostAndPostAgainLeaveTheBooksAsOnePostingDoes) {
    postAdvanceAndInvoice();
    const std::string posted = figures();
    // Of the stock only PLATE falls, from 100 to 80. NAPKIN is marked nodeplete, and TENT and
    // CHAIR are rental stock, yet all four count in the period, year and December quantities. The
    // ledger rows of the customer add up to 0.00, and the invoice balance is 361 - 300 = 61.
    EXPECT_EQ(posted, "AcctInfo\n"
                      "1 acctnum=000101 accntbalnc=561.00\n"
                      "2 acctnum=000202 accntbalnc=500.00\n"
                      "000101 IvcMas.invoicetot=361.00 IvcMas.cumpaymnts=-300.00 "
                      "IvcMas.balance=61.00 IvcRecap.total=361.00 IvcRecap.payment=-300.00 "
                      "ARTrns.transamnt=61.00 ARRecap.invoiceamt=361.00 ARRecap.payamt=300.00 "
                      "Ledger.amount=0.00 CashTrns.payment=300.00\n"
                      "000202 IvcMas.invoicetot=0.00 IvcMas.cumpaymnts=0.00 IvcMas.balance=0.00 "
                      "IvcRecap.total=0.00 IvcRecap.payment=0.00 ARTrns.transamnt=0.00 "
                      "ARRecap.invoiceamt=0.00 ARRecap.payamt=0.00 Ledger.amount=0.00 "
                      "CashTrns.payment=0.00\n"
                      "Invt\n"
                      "1 part_numbr=TENT on_hand=100 onhand_l1=100 ptd_qty=2 ytd_qty=2 dec=2\n"
                      "2 part_numbr=PLATE on_hand=80 onhand_l1=80 ptd_qty=20 ytd_qty=20 dec=20\n"
                      "3 part_numbr=NAPKIN on_hand=100 onhand_l1=100 ptd_qty=30 ytd_qty=30 "
                      "dec=30\n"
                      "4 part_numbr=CHAIR on_hand=100 onhand_l1=100 ptd_qty=1 ytd_qty=1 dec=1\n");

    ws->unpost();
    // The whole transcript is compared, so the wording, the order of the boxes and the absence of
    // further ones are all fixed here.
    EXPECT_EQ(ws->dialogs.transcript(),
              "message \"Notice\" [YesNo] This procedure will allow you to set all the posted / "
              "financial entries for invoice 0004711 to zero. / It will put nonRENT stock items "
              "back into inventory.  / It will reduce the inventory cummulative totals. / It "
              "will NOT change the customer's monthly totals. / Do you want to proceed. -> Yes\n"
              "message \"Warning\" [Ok] You are about to move posted payments made by the "
              "customer. / This includes payments made in Order Entry and in A/R. -> Ok\n"
              "message \"Confirmation required.\" [YesNo] Move customer's payment from "
              "permanent record / to payment field in this order. -> Yes\n");
    // Unposted: the customer owes what stood before the order, its payments wait in the order,
    // the plates are back and every counter is down; the deposit stays.
    EXPECT_EQ(figures(), "AcctInfo\n"
                         "1 acctnum=000101 accntbalnc=500.00\n"
                         "2 acctnum=000202 accntbalnc=500.00\n"
                         "000101 IvcMas.invoicetot=0.00 IvcMas.cumpaymnts=0.00 "
                         "IvcMas.balance=0.00 IvcRecap.total=0.00 IvcRecap.payment=0.00 "
                         "ARTrns.transamnt=0.00 ARRecap.invoiceamt=0.00 ARRecap.payamt=0.00 "
                         "Ledger.amount=0.00 CashTrns.payment=0.00\n"
                         "000202 IvcMas.invoicetot=0.00 IvcMas.cumpaymnts=0.00 "
                         "IvcMas.balance=0.00 IvcRecap.total=0.00 IvcRecap.payment=0.00 "
                         "ARTrns.transamnt=0.00 ARRecap.invoiceamt=0.00 ARRecap.payamt=0.00 "
                         "Ledger.amount=0.00 CashTrns.payment=0.00\n"
                         "Invt\n"
                         "1 part_numbr=TENT on_hand=100 onhand_l1=100 ptd_qty=0 ytd_qty=0 dec=0\n"
                         "2 part_numbr=PLATE on_hand=100 onhand_l1=100 ptd_qty=0 ytd_qty=0 "
                         "dec=0\n"
                         "3 part_numbr=NAPKIN on_hand=100 onhand_l1=100 ptd_qty=0 ytd_qty=0 "
                         "dec=0\n"
                         "4 part_numbr=CHAIR on_hand=100 onhand_l1=100 ptd_qty=0 ytd_qty=0 "
                         "dec=0\n");
    // The payment of 300.00 joins the advance of 100.00 and the 200.00 paid with the invoice. The
    // status reads POSTED even though every total is zero.
    EXPECT_EQ(orderTotals(), "1 status=POSTED payment=300.00 priorpmt=0.00 change=0.00 "
                             "itemtotal=0.00 misc_chrg1=0.00 misc_chrg2=0.00 freight=0.00 "
                             "ordtot=0.00 deposit=75.00\n");
    namespace L = d::ChngLog;
    // The change log holds the amounts from before the unposting, 361.00 and 300.00, which the
    // order itself no longer shows as its total.
    EXPECT_EQ(rows(ws->table(L::kTable), {L::ordernumbr, L::status, L::ordtot, L::payamt}),
              "1 ordernumbr=0004711 status=POSTED ordtot=361.00 payamt=300.00\n");
    // Every row of the invoice is still there, at zero, for the new rows to stand beside.
    EXPECT_EQ(rows(ws->table(d::ARTrns::kTable), {d::ARTrns::trancode, d::ARTrns::transamnt}),
              "1 trancode=PY transamnt=0.00\n"
              "2 trancode=IN transamnt=0.00\n"
              "3 trancode=PY transamnt=0.00\n");

    // Reset and posted again: as after the one posting, the zeroed rows beside the new.
    totalsAgain(*ws);
    ASSERT_EQ(OEPost(*ws->g, "INVOICE"), PostOutcome::Posted);
    EXPECT_EQ(figures(), posted);
    // The second posting adds one payment row of -300.00 where the first time there were two,
    // since the order now holds both payments as one. The sum is still 361 - 300 = 61, as in the
    // first posting.
    EXPECT_EQ(rows(ws->table(d::ARTrns::kTable), {d::ARTrns::trancode, d::ARTrns::transamnt}),
              "1 trancode=PY transamnt=0.00\n"
              "2 trancode=IN transamnt=0.00\n"
              "3 trancode=PY transamnt=0.00\n"
              "4 trancode=IN transamnt=361.00\n"
              "5 trancode=PY transamnt=-300.00\n");
}

// Unposts twice, charge 2 an amount or a percent: the second run finds the totals at zero.
void Unposting::unpostTwice(bool usechrg2, const char* chrg2After) {
    // The control area is opened without buffering, so no update() follows the replace, unlike in
    // setOrder(). The setting has to be in place before the invoice is posted and unposted.
    auto& company = ws->table("co_ctrl");
    company.goTop();
    company.replace(d::CoCtrl::usechrg2, Value(usechrg2));
    // The second charge raises the total from 361.00 to 373.00, so posting and unposting both run
    // with that charge in use.
    ws->setOrder({{Hdr::misc_chrg2, 12.0}, {Hdr::ordtot, 373.0}});
    postAdvanceAndInvoice();
    ws->unpost();
    const std::string once = figures();
    ws->dialogs.clearTranscript();
    // A single answer is enough this time: the payments have already moved to the order, so the
    // second run has none to ask about and stops after the stock message.
    ws->dialogs.answer(Answer::Yes);
    ws->table(Hdr::kTable).goTop();
    ZeroOrd(*ws->g);
    // Equal figures show that the second run neither returns the 20 plates again nor lowers the
    // item counters below zero.
    EXPECT_EQ(figures(), once);
    // The payment must still be 300.00, so a second run does not replace the moved amount with the
    // now empty posted one.
    EXPECT_EQ(orderTotals(), std::string("1 status=POSTED payment=300.00 priorpmt=0.00 "
                                         "change=0.00 itemtotal=0.00 misc_chrg1=0.00 "
                                         "misc_chrg2=") +
                                 chrg2After + " freight=0.00 ordtot=0.00 deposit=75.00\n");
    EXPECT_EQ(ws->dialogs.transcript(),
              "message \"Notice\" [YesNo] This procedure will allow you to set all the posted / "
              "financial entries for invoice 0004711 to zero. / It will put nonRENT stock items "
              "back into inventory.  / It will reduce the inventory cummulative totals. / It "
              "will NOT change the customer's monthly totals. / Do you want to proceed. -> Yes\n"
              "message \"Order already Cancelled.\" [Ok] NOT restoring inventory. -> Ok\n");
}

TEST_F(Unposting, ASecondRunRestoresNoStockAndKeepsThePaymentsMoved) {
    // With usechrg2 off, the second charge is cleared together with the other totals.
    unpostTwice(false, "0.00");
}

TEST_F(Unposting, ChargeTwoAsAnAmountIsKeptAndASecondRunStillRestoresNoStock) {
    // With usechrg2 on, the 12.00 stays in the order. The second run must still recognise the
    // order as cancelled although this one charge is not zero.
    unpostTwice(true, "12.00");
}

TEST_F(Unposting, RefusalsWriteNothing) {
    postAdvanceAndInvoice();
    const std::string before = everything();
    // Each case names the rights, the answers to give, whether the invoice changes while the
    // question is open, and the end of the expected transcript. The cases run one after another on
    // the same books, so each has to leave them as it found them.
    const struct {
        const char* name;
        const char* rights;
        std::vector<Answer> answers;
        bool paidElsewhere;
        const char* lastLine;
    } cases[] = {
        {"no rights",
         "CLERK",
         {},
         false,
         "message \"Access to this procedure has been restrictied.\" [Ok] you must have Master "
         "or Administrative rights to edit this data. -> Ok"},
        {"not to proceed", "ADMIN", {Answer::No}, false, "Do you want to proceed. -> No"},
        {"payments kept",
         "MASTER",
         {Answer::Yes, Answer::No},
         false,
         "message \"Note\" [Ok] Cancel not done! -> Ok"},
        {"paid at another workstation while asked",
         "MASTER",
         {Answer::Yes, Answer::Yes},
         true,
         "message \"\" [Ok] Invoice 0004711 was changed by another user.  Nothing was "
         "unposted. -> Ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws->g->gvUserRights = c.rights;
        ws->dialogs.clearTranscript();
        for (Answer a : c.answers)
            ws->dialogs.answer(a);
        std::string paidAt;
        if (c.paidElsewhere)
            ws->dialogs.whileAsked = [&] {
                // Another workstation's payment, in a work area of its own.
                engine::OpenTable ivcMas(ws->data, d::IvcMas::kTable);
                ivcMas.goTop();
                paidAt = ivcMas.text(d::IvcMas::cumpaymnts);
                ivcMas.replace(d::IvcMas::cumpaymnts, Value(-310.0));
                ivcMas.update();
            };
        ws->table(Hdr::kTable).goTop();
        ZeroOrd(*ws->g);
        // The hook refers to variables of this pass of the loop, so it must not outlive it.
        ws->dialogs.whileAsked = nullptr;
        const std::string transcript = ws->dialogs.transcript();
        const std::string last = std::string(c.lastLine) + "\n";
        EXPECT_TRUE(transcript.ends_with(last)) << transcript;
        if (c.paidElsewhere) {
            // Puts the other workstation's payment back to -300.00. After that, a difference from
            // the earlier text can only come from the unposting itself.
            engine::OpenTable ivcMas(ws->data, d::IvcMas::kTable);
            ivcMas.goTop();
            ivcMas.replace(d::IvcMas::cumpaymnts, Value(-300.0));
            ivcMas.update();
        }
        EXPECT_EQ(everything(), before);
        // Unused answers would mean that the refusal came before the question the case is about.
        EXPECT_TRUE(ws->dialogs.allAnswersUsed());
    }
}

TEST_F(Unposting, OnlyTheOrdersCustomerIsUnpostedWhenTheCustomerChangedAfterAnAdvance) {
    // The advance is posted while the order belongs to 000202, whose balance falls to 400.00. The
    // order then passes to 000101 for the invoice.
    ws->setOrder({{Hdr::custnumbr, "000202"}});
    ASSERT_EQ(OEPost(*ws->g, "PAYMENT"), PostOutcome::Posted);
    ws->setOrder({{Hdr::custnumbr, "000101"}, {Hdr::status, "IN"}, {Hdr::payment, 200.0}});
    ASSERT_EQ(OEPost(*ws->g, "INVOICE"), PostOutcome::Posted);
    const std::string posted = figures();
    // Cuts out the line of sums for 000202. The search starts at a line break because the number
    // also appears inside the balance rows above, and it ends where the item section begins.
    const auto advanceRows = [](const std::string& figures) {
        const std::size_t from = figures.find("\n000202 ");
        return figures.substr(from, figures.find("Invt") - from);
    };

    ws->unpost();
    // The advance stays with the customer who paid it; only the final payment comes back.
    EXPECT_EQ(advanceRows(figures()), advanceRows(posted));
    // 000101 returns to 500.00, losing both the 361.00 invoice and the 200.00 payment. 000202
    // stays at 400.00, since its advance was not moved.
    EXPECT_EQ(rows(ws->table(d::AcctInfo::kTable), {d::AcctInfo::accntbalnc}),
              "1 accntbalnc=500.00\n"
              "2 accntbalnc=400.00\n");
    EXPECT_EQ(cell(ws->table(Hdr::kTable), Hdr::payment), "200.00");

    totalsAgain(*ws);
    ASSERT_EQ(OEPost(*ws->g, "INVOICE"), PostOutcome::Posted);
    // The order still held 200.00 from the unposting, so the second posting brings back the first
    // one's figures without the payment being entered again.
    EXPECT_EQ(figures(), posted);
}

TEST_F(Unposting, AnOrderWithAnAdvanceOnlyGetsItBackAndNoStock) {
    ASSERT_EQ(OEPost(*ws->g, "PAYMENT"), PostOutcome::Posted);
    // The status alone changes to IN. No invoice has been posted, so there are payment rows to
    // undo but no stock movement.
    ws->setOrder({{Hdr::status, "IN"}});
    ws->dialogs.clearTranscript();
    // Keeps just the item section, because the balances and payments are expected to change while
    // the stock is not.
    const std::string stock = figures().substr(figures().find("Invt"));
    ws->unpost();
    EXPECT_EQ(figures().substr(figures().find("Invt")), stock);
    EXPECT_EQ(rows(ws->table(d::AcctInfo::kTable), {d::AcctInfo::accntbalnc}),
              "1 accntbalnc=500.00\n"
              "2 accntbalnc=500.00\n");
    EXPECT_EQ(cell(ws->table(Hdr::kTable), Hdr::payment), "100.00");
    // The advance's rows are zeroed like an invoice's; nothing else is said.
    EXPECT_TRUE(ws->dialogs.transcript().ends_with("to payment field in this order. -> Yes\n"))
        << ws->dialogs.transcript();

    // Posted as an invoice now, the advance is taken once.
    totalsAgain(*ws);
    // The 300.00 is the returned advance of 100.00 plus a new 200.00. The balance becomes 500 +
    // 361 - 300 = 561, the same as when the advance and the invoice are posted separately.
    ws->setOrder({{Hdr::payment, 300.0}});
    ASSERT_EQ(OEPost(*ws->g, "INVOICE"), PostOutcome::Posted);
    EXPECT_EQ(rows(ws->table(d::AcctInfo::kTable), {d::AcctInfo::accntbalnc}),
              "1 accntbalnc=561.00\n"
              "2 accntbalnc=500.00\n");
}

TEST_F(Unposting, IsRegisteredByName) {
    shell::ProcedureRegistry registry;
    registerUnposting(registry, *ws->g);
    // Empty rights make the procedure refuse at once, so the test needs no answers and no posted
    // invoice. The run still returns true: the name was found, whatever the procedure then
    // decided.
    ws->g->gvUserRights = "";
    EXPECT_TRUE(registry.run("ZeroOrd"));
    EXPECT_EQ(ws->dialogs.transcript(),
              "message \"Access to this procedure has been restrictied.\" [Ok] you must have "
              "Master or Administrative rights to edit this data. -> Ok\n");
}

// A workstation killed at any write of the unposting, or right after its commit, leaves the
// files as posted or wholly unposted.
class UnpostingProcesses : public Unposting {
protected:
    // Records the posted state and then closes the fixture's workstation, so that no work area of
    // the parent is open while a child writes or the folders are copied.
    void SetUp() override {
        Unposting::SetUp();
        postAdvanceAndInvoice();
        m_posted = everything();
        ws.reset();
    }

    std::string files() {
        // Reads through a newly built workstation, as after a restart, and closes it again. The
        // fixture's ws is therefore null between calls and must not be used there.
        ws = std::make_unique<Workstation>(m_root.path());
        ws->openAreas();
        std::string out = everything();
        ws.reset();
        return out;
    }

    void restore() {
        // Each folder is removed before it is copied back, so files that a killed run left behind
        // cannot leak into the next one.
        for (const char* folder : kFolders) {
            std::filesystem::remove_all(m_root.path() / folder);
            std::filesystem::copy(m_backup.path() / folder, m_root.path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Unposts in a child process and returns true if the child was killed. The arm callback runs
    // once the areas are open and just before the unposting, so a write count set there does not
    // include the work of opening.
    bool killedWhileUnposting(const std::function<void(Workstation&)>& arm) {
        ChildProcess child([&](ParentChannel& parent) {
            Workstation child(m_root.path());
            child.openAreas();
            arm(child);
            child.unpost();
            // Sent only when the unposting has returned, which makes 'U' the sign of a complete
            // run.
            parent.send('U');
        });
        const char answer = child.receive();
        const int status = child.wait();
        // Accepts just two outcomes: finished with 'U' and status 0, or killed with 'X' and status
        // -1. A child that ends in some other way fails the test instead of passing for a killed
        // one.
        EXPECT_TRUE((answer == 'U' && status == 0) || (answer == 'X' && status == -1))
            << answer << " " << status;
        return status != 0;
    }

    std::string m_posted;
    // A folder of its own, outside m_root, so that restore() can delete the working folders
    // without touching the copy.
    zentu::testing::TempFolder m_backup;
};

TEST_F(UnpostingProcesses, KilledAtAnyWriteOrAfterTheCommitLeavesTheFilesPostedOrUnposted) {
    for (const char* folder : kFolders)
        std::filesystem::copy(m_root.path() / folder, m_backup.path() / folder,
                              std::filesystem::copy_options::recursive);
    // Opening and reading the files must not change them, or the comparisons after each killed run
    // would mean nothing.
    ASSERT_EQ(files(), m_posted);
    // A run with nothing armed supplies the reference for the unposted state. The check that it
    // differs from the posted text keeps later comparisons from passing by accident.
    ASSERT_FALSE(killedWhileUnposting([](Workstation&) {}));
    const std::string unposted = files();
    ASSERT_NE(unposted, m_posted);

    // The member pointer selects which store of the child's workstation gets the kill, so the same
    // loop covers the writes to both folders.
    const struct {
        const char* folder;
        std::shared_ptr<engine::Store> Workstation::*store;
    } stores[] = {{"data", &Workstation::data}, {"inventory", &Workstation::inventory}};
    for (const auto& s : stores) {
        int n = 1;
        // Each pass starts from the posted files and kills one write later than the last. If a
        // store took 5 writes, passes 1 to 5 would be killed and pass 6 would finish and end the
        // loop with n at 6.
        for (;; ++n) {
            SCOPED_TRACE(std::string(s.folder) + " write " + std::to_string(n));
            restore();
            if (!killedWhileUnposting(
                    [&](Workstation& w) { (w.*s.store)->atNthWrite(n, [] { ::raise(SIGKILL); }); }))
                break;
            // Whichever write is hit, in either store, a new workstation must read exactly the
            // posted state, with no part of the unposting visible.
            EXPECT_EQ(files(), m_posted);
            ASSERT_LT(n, 200) << "one unposting writes far fewer";
        }
        // The pass that ended the loop ran to completion, so its files must match the reference
        // run.
        EXPECT_EQ(files(), unposted) << s.folder;
        // Had n stayed at 1, no write would have been struck and the loop would have proved
        // nothing about this store.
        EXPECT_GT(n, 1) << s.folder << " is written by the unposting";
    }

    restore();
    ASSERT_TRUE(killedWhileUnposting([](Workstation& w) {
        // The first write serves only as a place to register the action, at a point where the
        // unposting is already writing to this store. The kill itself comes after the commit, so
        // the child dies without sending 'U', yet the files must read as wholly unposted.
        w.data->atNthWrite(
            1, [&w] { engine::StoreTransaction::afterCommit(*w.data, [] { ::raise(SIGKILL); }); });
    }));
    EXPECT_EQ(files(), unposted);
}

} // namespace
} // namespace zentu::posting::test
