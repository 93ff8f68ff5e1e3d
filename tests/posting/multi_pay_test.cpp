// The payments of a week's finished orders: gathered into the work table, typed in the grid,
// posted and cancelled in one run.
#include "posting/multi_pay.h"

#include "availability/set_avail.h"
#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "data/shipped_layouts.h"
#include "platform/printers.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "platform/dates.h"
#include "platform/scripted_dialogs.h"
#include "posting_fixture.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/pick_list.h"
#include "shell/procedure_registry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zentu::posting::test {
namespace {

namespace d = data;
namespace Hdr = data::Order;
namespace M = data::MstrPay;
namespace L = data::OrdItem;
namespace V = data::Invt;
using engine::Date;
using engine::Value;
using platform::Answer;

// Wednesday: the week before ran from Monday 12/21 to Sunday 12/27.
const Date kToday = day(2026, 12, 30);

// One saved order as addOrders writes it. ordtot also fills the item total and subtotal, priorpmt
// is money taken before this payment, and the fields with defaults can be left off, which gives an
// unpaid order with no paid-by and no billing name.
struct OrderRow {
    const char* number;
    const char* customer;
    const char* status;
    Date in;
    double ordtot;
    double priorpmt = 0;
    double payment = 0;
    const char* typepay = "";
    const char* billco = "";
    const char* billln = "";
};

// A rental company's workstation: customers 000101 (granted terms) and 000202 (cash only),
// a chair to rent and plates to sell, and the saved orders each test adds; today 12/30/2026.
class MultiPayTest : public ::testing::Test {
protected:
    // Builds the workstation from the bottom up: folders, then the stores over them, then the
    // table definitions, then the work areas the posting code finds by alias, and last the
    // services that stand in for windows. A table must be created in its store before a work area
    // can use it.
    void SetUp() override {
        for (const char* folder : {"data", "inventory", "temp1"})
            m_root.make(folder);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        // Runs before the assignments below, so that the folders, user and dates given here are
        // the values that remain.
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "inventory\\";
        g->tempdir = "temp1\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "FRONT1";
        g->gvUserCd = "JD";
        g->gvWsDate = kToday;
        g->gvOneTimePostDt = kToday;
        // The clock is set apart from the two session dates. A test that moves the clock alone
        // leaves gvWsDate and gvOneTimePostDt at 12/30/2026.
        g->clock().set(kToday, 9, 0, 0);
        data = engine::Store::open(m_root.path() / "data");
        inventory = engine::Store::open(m_root.path() / "inventory");
        temp = engine::Store::open(m_root.path() / "temp1");
        for (const engine::TableDef& def :
             {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
              d::Order::definition(), d::OrdItem::definition(), d::IvcMas::definition(),
              d::IvcRecap::definition(), d::ARTrns::definition(), d::ARRecap::definition(),
              d::CashTrns::definition(), d::Ledger::definition(), d::LdgrMstr::definition()})
            data->createTable(def);
        for (const engine::TableDef& def :
             {d::Invt::definition(), d::Avail::definition(), d::AvailDtl::definition()})
            inventory->createTable(def);
        auto& areas = g->workAreas();
        namespace C = d::CoCtrl;
        // One company row with the ledger accounts for rent, sales, tax, cash and receivables,
        // which posting needs for its entries. It is opened under the alias co_ctrl instead of its
        // table name.
        areas.use(data, C::kTable, engine::UseMode::Shared, engine::Buffering::None, "co_ctrl")
            .append({{std::string(C::lc_rent), "40000"},
                     {std::string(C::lc_sale), "41000"},
                     {std::string(C::lc_tax), "21000"},
                     {std::string(C::lc_cash), "11500"},
                     {std::string(C::lc_ar), "12000"}});
        // These areas buffer by row, which is why the helpers and tests call update() after
        // changing a table and before other code is to see the change.
        for (std::string_view table :
             {d::AcctInfo::kTable, d::ShipTo::kTable, d::Order::kTable, d::OrdItem::kTable,
              d::IvcMas::kTable, d::IvcRecap::kTable, d::ARTrns::kTable, d::ARRecap::kTable,
              d::CashTrns::kTable, d::Ledger::kTable, d::LdgrMstr::kTable})
            areas.use(data, table, engine::UseMode::Shared, engine::Buffering::Row);
        areas.use(inventory, V::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // The two accounts differ in typepay and number alone, so when terms are refused to 000202
        // and taken for 000101, typepay is what made the difference.
        for (const auto& [account, typepay] : {std::pair{"000101", "TERMS"}, {"000202", "Cash"}})
            table(d::AcctInfo::kTable)
                .append({{std::string(d::AcctInfo::acctnum), account},
                         {std::string(d::AcctInfo::typeabbr), "CB"},
                         {std::string(d::AcctInfo::typepay), typepay},
                         {std::string(d::AcctInfo::terms), "NET 30"}});
        // CHAIR becomes row 1 and PLATE row 2. The cancellation test counts on this order when it
        // reaches the plates with goTop() and skip().
        for (const auto& [item, category] : {std::pair{"CHAIR", "RENT"}, {"PLATE", "SALE"}})
            table(V::kTable).append({{std::string(V::part_numbr), item},
                                     {std::string(V::salescat), category},
                                     {std::string(V::on_hand), 100.0},
                                     {std::string(V::onhand_l1), 100.0}});

        // The working order, and the paid-by codes of the grid's pick list.
        for (const engine::TableDef& def :
             {d::TmpOrder::definition(), d::TmpItems::definition(), d::TmpShip::definition()})
            temp->createTable(def);
        areas.use(temp, d::TmpShip::kTable, engine::UseMode::Exclusive).appendBlank();
        auto& working = areas.use(temp, d::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            // The numbered blank lines go in as one transaction. update() has to come before
            // commit(), so that the last buffered row is part of it.
            engine::StoreTransaction writes(*temp);
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                working.appendBlank();
                working.replace(L::linenumbr, n);
            }
            working.update();
            writes.commit();
        }
        // The tag is added once the lines are there and is then made the current order, so the
        // working order is walked by line number.
        temp->addTag(d::TmpItems::kTable, {"linenumbr", "linenumbr", "", false, false});
        working.setOrder("linenumbr");
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
        // PAYOP borrows the lookup table's layout under a name of its own; the definition is
        // copied and renamed before the table is created.
        engine::TableDef codes = d::Lookup::definition();
        codes.name = "PAYOP";
        temp->createTable(codes);
        auto& payop = areas.use(temp, "PAYOP", engine::UseMode::Exclusive);
        for (const char* code : {"CASH", "CHECK", "A/R", "TERMS", "FORCETERMS", "CANCEL"})
            payop.append({{std::string(d::Lookup::lucode), code}});

        // The working order gets the real line restoring and the real loading, so posting in these
        // tests loads saved orders through the same code as the order screen. Just the prompts and
        // windows below are replaced.
        orders::WorkingOrderServices base;
        base.restoreLine = orders::restoreLine;
        services.working = orders::withLoading(base, {});
        // Logs the call and clears nothing. The order on the screen thus stays as the test set it,
        // and g->nochanges keeps the value the test gave it.
        services.testAndClear = [this](shell::Globals&) { log.push_back("TestandClear"); };
        // Logs the tag in force when the grid opens, so one log line proves both that the grid
        // came up and how its rows are sorted.
        services.openGrid = [this](MstrPay&) {
            log.push_back("grid by " + table(kMstrPayAlias).order());
        };
        services.closeGrid = [this] { log.push_back("grid closed"); };
        // Plays the user at the pick list: it notes which row was highlighted on opening, then
        // hands back the test's choice through gvLkupVal. An empty choice stands for a list left
        // without picking.
        services.runPickList = [this](shell::PickList& list) {
            log.push_back("pick list, highlighted " +
                          (list.highlighted()
                               ? std::string(engine::trim(list.rows()[*list.highlighted()]))
                               : "none"));
            g->gvLkupVal = choice;
        };
        // The calendar takes its opening day from g->caldate and returns the picked day in the
        // same field, so the log line must be written before the answer overwrites it.
        services.calendar = [this] {
            log.push_back("calendar on " + platform::formatDate(g->caldate));
            g->caldate = calendarAnswer;
        };
    }

    // Globals goes first because its work areas were opened on the three stores; the stores are
    // let go after it. The folder itself is removed later, when the fixture's members are
    // destroyed.
    void TearDown() override {
        g.reset();
        data.reset();
        inventory.reset();
        temp.reset();
    }

    // The alias must be open, since the result of find() is dereferenced unchecked. For the work
    // table that means a refresh has to come first.
    engine::OpenTable& table(std::string_view alias) { return *g->workAreas().find(alias); }

    // Saves the orders and one line for each. The ship date is the day before the in date, and the
    // balance is worked out here: a total of 50 with 10 paid before and nothing now gives 40. Row
    // numbers follow the order of the list, which tests rely on when they call go(n). It can be
    // called again later in a test to add more.
    void addOrders(std::initializer_list<OrderRow> orders) {
        for (const OrderRow& o : orders)
            table(Hdr::kTable)
                .append({{std::string(Hdr::ordernumbr), o.number},
                         {std::string(Hdr::custnumbr), o.customer},
                         {std::string(Hdr::status), o.status},
                         {std::string(Hdr::toshipdt), o.in.addDays(-1)},
                         {std::string(Hdr::instoredt), o.in},
                         {std::string(Hdr::billco), o.billco},
                         {std::string(Hdr::billln), o.billln},
                         {std::string(Hdr::itemtotal), o.ordtot},
                         {std::string(Hdr::subtotal), o.ordtot},
                         {std::string(Hdr::ordtot), o.ordtot},
                         {std::string(Hdr::priorpmt), o.priorpmt},
                         {std::string(Hdr::payment), o.payment},
                         {std::string(Hdr::balance), o.ordtot - o.priorpmt - o.payment},
                         {std::string(Hdr::typepay), o.typepay}});
        table(Hdr::kTable).update();
        // One sold plate each: loading an order needs a line of it.
        for (const OrderRow& o : orders)
            table(L::kTable).append({{std::string(L::ordernumbr), o.number},
                                     {std::string(L::linenumbr), 1},
                                     {std::string(L::partnumbr), "PLATE"},
                                     {std::string(L::salescat), "SALE"},
                                     {std::string(L::orderqnty), 1.0},
                                     {std::string(L::shipqnty), 1.0},
                                     {std::string(L::priceext), o.ordtot}});
        table(L::kTable).update();
    }

    // A form on the default range, refreshed.
    std::unique_ptr<MstrPay> refreshed() {
        // The range is the form's own, so an order must have come in between 12/21 and 12/27 to be
        // gathered, unless a work table of several rows is already there to supply another range.
        // Transcript and log are emptied afterwards, so a test compares just what its own steps
        // cause.
        auto form = std::make_unique<MstrPay>(*g, services);
        form->refreshData();
        dialogs.clearTranscript();
        log.clear();
        return form;
    }

    // The work table in the order of `tag`.
    std::string workRows(std::string_view tag,
                         const std::vector<std::string_view>& fields = {
                             Hdr::ordernumbr, Hdr::status, M::statdigit, M::due, Hdr::payment,
                             Hdr::balance, Hdr::typepay, M::stpayment, M::sttypepay}) {
        // Each output line begins with the record number. The number shows the sequence in which
        // rows were gathered, while the sequence of the lines shows how the tag sorts them, so the
        // two can be checked apart.
        auto& t = table(kMstrPayAlias);
        // The tag in force is put back at the end, because posting and the grid go on using this
        // same open table.
        const std::string before = t.order();
        t.setOrder(tag);
        std::string out;
        for (t.goTop(); !t.eof(); t.skip()) {
            out += std::to_string(t.recno());
            for (std::string_view f : fields)
                out += " " + std::string(f) + "=" + cell(t, f);
            out += "\n";
        }
        t.setOrder(before);
        return out;
    }

    // Finds a row by order number and returns its record number, which stays valid when the sort
    // order changes. The search moves the table's record pointer. An unknown number marks the test
    // as failed and returns 0, but does not stop it.
    std::int64_t rowOf(const char* number) {
        auto& t = table(kMstrPayAlias);
        for (t.goTop(); !t.eof(); t.skip())
            if (engine::trim(t.text(Hdr::ordernumbr)) == number)
                return t.recno();
        ADD_FAILURE() << "no row for " << number;
        return 0;
    }

    // Types a row's payment and paid-by as the grid would.
    void enter(const char* number, double payment, const char* paidBy) {
        // A fresh grid for each entry works because the entries live in the work table and not in
        // the grid. The payment goes in first, then the code.
        MPayFrm grid(*g, services);
        const std::int64_t row = rowOf(number);
        grid.paymentLeft(row, payment);
        choice = paidBy;
        grid.choosePaidBy(row);
    }

    std::string savedOrders() {
        // Serves as the before-and-after picture of the saved orders. orderhold(2) is among the
        // fields because a cancellation sets it.
        return rows(table(Hdr::kTable), {Hdr::ordernumbr, Hdr::status, Hdr::payment, Hdr::typepay,
                                         Hdr::balance, Hdr::cnum, Hdr::orderhold(2)});
    }

    // Declared first and so destroyed last, after everything that may still hold files in the
    // folder.
    zentu::testing::TempFolder m_root;
    // Declared ahead of g, which is constructed with it, so the dialogs outlive Globals.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, inventory, temp;
    MultiPayServices services;
    std::vector<std::string> log;
    std::string choice;
    // An empty date, as at the start, means that the calendar was left without picking a day.
    Date calendarAnswer;
};

// Ends each line with a newline, so an empty log gives an empty string and a failed comparison
// prints one event per line.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// ---- the range -------------------------------------------------------------------------------

TEST_F(MultiPayTest, TheFormOpensOnTheWeekThatEndedOnTheLastSunday) {
    // The three days lead to the same week. From Wednesday 12/30 the last Sunday is 12/27 and the
    // Monday six days before it is 12/21; Sunday 12/27 counts as its own last Sunday, and from
    // Monday 12/28 it is the day before.
    const struct {
        const char* name;
        Date today;
        Date start, end;
    } cases[] = {
        {"a Wednesday", kToday, day(2026, 12, 21), day(2026, 12, 27)},
        {"a Sunday is its own week's end", day(2026, 12, 27), day(2026, 12, 21), day(2026, 12, 27)},
        {"a Monday", day(2026, 12, 28), day(2026, 12, 21), day(2026, 12, 27)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->clock().set(c.today, 9, 0, 0);
        // Built after the clock is moved, since the range is read right after construction, with
        // no refresh in between.
        const MstrPay form(*g, services);
        EXPECT_EQ(platform::formatDate(form.start()), platform::formatDate(c.start));
        EXPECT_EQ(platform::formatDate(form.end()), platform::formatDate(c.end));
    }
}

TEST_F(MultiPayTest, AWorkTableOfTwoRowsGivesItsRangeAndOneRowTheWeek) {
    // One order inside 12/01 to 12/29 gives a work table of a single row. From that no range is
    // taken, and the next form falls back to the week of 12/21.
    addOrders({{"0000101", "000101", "IN", day(2026, 12, 22), 100}});
    {
        MstrPay form(*g, services);
        form.setStart(day(2026, 12, 1));
        form.setEnd(day(2026, 12, 29));
        form.refreshData();
    }
    g->workAreas().close(kMstrPayAlias); // the file on disk is opened again
    {
        const MstrPay form(*g, services);
        EXPECT_EQ(platform::formatDate(form.start()), "12/21/2026");
        EXPECT_EQ(platform::formatDate(form.end()), "12/27/2026");
    }
    // The second order makes two rows, with in dates 12/03 and 12/22. The new form takes those
    // dates as its range, and not the 12/01 and 12/29 that were asked for in the refresh.
    addOrders({{"0000102", "000101", "IN", day(2026, 12, 3), 100}});
    MstrPay form(*g, services);
    form.setStart(day(2026, 12, 1));
    form.setEnd(day(2026, 12, 29));
    form.refreshData();
    const MstrPay again(*g, services);
    EXPECT_EQ(platform::formatDate(again.start()), "12/03/2026");
    EXPECT_EQ(platform::formatDate(again.end()), "12/22/2026");
    log.clear();
    MstrPay reopened(*g, services);
    // With a work table present, opening the form shows the grid at once. The log has no "grid
    // closed" line, which a refresh would have put there first.
    reopened.opened();
    EXPECT_EQ(joined(log), "grid by dtcoln\n");
}

TEST_F(MultiPayTest, ABadRangeIsRefusedBeforeAnythingIsGathered) {
    addOrders({{"0000101", "000101", "IN", day(2026, 12, 22), 100}});
    // Each case spoils the range in its own way. 36501 days is one more than 100 x 365; in the
    // last case start and end are equal, so the range is not refused for running backwards.
    const struct {
        const char* name;
        Date start, end;
    } cases[] = {
        {"start before 1990", day(1989, 12, 31), day(2026, 12, 27)},
        {"no start", Date(), day(2026, 12, 27)},
        {"end before start", day(2026, 12, 27), day(2026, 12, 26)},
        {"end a hundred years off", day(2026, 12, 21), kToday.addDays(36501)},
        {"start a hundred years off", kToday.addDays(36501), kToday.addDays(36501)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        MstrPay form(*g, services);
        form.setStart(c.start);
        form.setEnd(c.end);
        form.refreshData();
        EXPECT_EQ(dialogs.transcript(),
                  "message \"Cannot process request.\" [Ok] Set date before refreshing data. -> Ok\n");
        // The missing table proves that the range is checked before the work table is created, so
        // a refusal leaves nothing half built behind.
        EXPECT_FALSE(temp->hasTable(M::kTable));
    }
    MstrPay form(*g, services);
    // The refusals above left no work table, and these four buttons depend on one. Calling them
    // through member pointers holds them to the same message.
    for (void (MstrPay::*button)() :
         {&MstrPay::showByOrder, &MstrPay::showByCoLn, &MstrPay::printReport,
          &MstrPay::showForDev}) {
        dialogs.clearTranscript();
        (form.*button)();
        EXPECT_EQ(dialogs.transcript(),
                  "message \"No Data to Display.\" [Ok] Refresh Data First. -> Ok\n");
    }
}

TEST_F(MultiPayTest, TheDateBoxesTakeTheCalendarsDayAndTheDNoteSaysSo) {
    MstrPay form(*g, services);
    // The box date is handed to the calendar and the picked day comes back: the log shows it
    // opening on 12/21, while the start box then reads 11/30.
    calendarAnswer = day(2026, 11, 30);
    form.pickStart();
    calendarAnswer = Date(); // abandoned: the box keeps its date
    form.pickEnd();
    EXPECT_EQ(joined(log), "calendar on 12/21/2026\ncalendar on 12/27/2026\n");
    EXPECT_EQ(platform::formatDate(form.start()), "11/30/2026");
    EXPECT_EQ(platform::formatDate(form.end()), "12/27/2026");
    form.dNote();
    EXPECT_EQ(dialogs.transcript(),
              "note This D means you can right click or type a D in the associated field and get "
              "the calendar. (5000 ms) -> no key\n");
    // The developer's button hangs on g->devmode alone here: the same form hides it, then shows it
    // once the flag is set. Its title uses the range as picked, not the week the form opened with.
    EXPECT_FALSE(form.showsForDev());
    g->devmode = true;
    EXPECT_TRUE(form.showsForDev());
    EXPECT_EQ(form.devTitle(), "Payments for 11/30/2026 thru 12/27/2026. Press Esc to exit.");
}

// ---- gathering ---------------------------------------------------------------------------------

TEST_F(MultiPayTest, RefreshGathersTheWeeksOrdersButCancelledAndQuotedOnes) {
    // Both ends of the range count: 0000107 came in on 12/21 and 0000102 on 12/27, while 0000110
    // and 0000106 lie one day outside. Either spelling of cancelled is passed over, as is a quote;
    // a blank status is not and is gathered as an open order.
    addOrders({
        {"0000107", "000202", "PICKED", day(2026, 12, 21), 80, 20, 0, "Cash", "Acme", "Zed"},
        {"0000101", "000101", "IN", day(2026, 12, 22), 100, 0, 25, "CASH", "Bayside", "Young"},
        {"0000103", "000101", "POSTED", day(2026, 12, 22), 60, 60, 0, "CASH", "Acme", "Able"},
        {"0000104", "000101", "CANCELLED!", day(2026, 12, 24), 10},
        {"0000108", "000101", "CANCELLED", day(2026, 12, 24), 10},
        {"0000105", "000101", "QUOTE", day(2026, 12, 25), 10},
        {"0000109", "000202", "", day(2026, 12, 26), 15, 0, 0, "", "Acme", "Baker"},
        {"0000102", "000202", "PLACED", day(2026, 12, 27), 50, 0, 0, "", "Corner", "Xu"},
        {"0000110", "000202", "IN", day(2026, 12, 20), 10},
        {"0000106", "000101", "IN", day(2026, 12, 28), 10},
    });
    // What is due is the total less earlier payments: 80 - 20 = 60 for 0000107. The payment on the
    // order comes off that for the balance, so 0000101 has 100 due, 25 paid and 75 left. The
    // order's own payment and paid-by are also kept in stpayment and sttypepay, while typepay
    // starts blank for entry in the grid.
    MstrPay form(*g, services);
    form.refreshData();
    EXPECT_EQ(dialogs.transcript(),
              "note Starting Collection of Orders. (2000 ms) -> no key\n"
              "note Collection Done. Indexing Results. (kept shown)\n"
              "note Data Refreshed for Completed Orders. (2000 ms) -> no key\n");
    // The grid is closed before the work table is rebuilt and opened again once its tags exist.
    EXPECT_EQ(joined(log), "grid closed\ngrid by dtcoln\n");
    // Open rows first, by in date, company and last name; the posted one after them.
    EXPECT_EQ(workRows("dtcoln"),
              "1 ordernumbr=0000107 status=PICKED statdigit=1 due=60.00 payment=0.00 "
              "balance=60.00 typepay= stpayment=0.00 sttypepay=Cash\n"
              "2 ordernumbr=0000101 status=IN statdigit=1 due=100.00 payment=25.00 "
              "balance=75.00 typepay= stpayment=25.00 sttypepay=CASH\n"
              "4 ordernumbr=0000109 status= statdigit=1 due=15.00 payment=0.00 balance=15.00 "
              "typepay= stpayment=0.00 sttypepay=\n"
              "5 ordernumbr=0000102 status=PLACED statdigit=1 due=50.00 payment=0.00 "
              "balance=50.00 typepay= stpayment=0.00 sttypepay=\n"
              "3 ordernumbr=0000103 status=POSTED statdigit=8 due=0.00 payment=0.00 "
              "balance=0.00 typepay= stpayment=0.00 sttypepay=CASH\n");
    // The other tags put open rows before posted ones too. 0000103 comes after 0000109, and Able
    // after Zed, because the status digit 8 outranks number and name.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::ordernumbr}),
              "2 ordernumbr=0000101\n5 ordernumbr=0000102\n1 ordernumbr=0000107\n"
              "4 ordernumbr=0000109\n3 ordernumbr=0000103\n");
    EXPECT_EQ(workRows("lastname", {Hdr::billln}),
              "4 billln=Baker\n5 billln=Xu\n2 billln=Young\n1 billln=Zed\n3 billln=Able\n");
    // The work table keeps the order's fields as the order defines them.
    const engine::TableDef order = d::Order::definition();
    const auto& fields = table(kMstrPayAlias).fields();
    // 84 fields come from the order and four are added, from stpayment at index 84 to due at index
    // 87. The count is asserted, not just expected, because the loop and the lines after it index
    // into the list.
    ASSERT_EQ(fields.size(), 88u);
    for (std::size_t i = 0; i < 84; ++i) {
        const auto found = std::find_if(order.fields.begin(), order.fields.end(),
                                        [&](const auto& f) { return f.name == fields[i].name; });
        // Stops the test when a field is missing from the order, since the next lines dereference
        // the iterator.
        ASSERT_NE(found, order.fields.end()) << fields[i].name;
        EXPECT_EQ(found->type, fields[i].type) << fields[i].name;
        EXPECT_EQ(found->width, fields[i].width) << fields[i].name;
    }
    EXPECT_EQ(fields[84].name, "stpayment");
    EXPECT_EQ(fields[87].name, "due");

    // A held order leaves the tags that pass over held orders.
    MstrPay again(*g, services);
    table(Hdr::kTable).setOrder("ordernumbr");
    table(Hdr::kTable).seek(Value("0000107"));
    // The hold is put on the saved order, and the refresh carries it into the work table. Rows 2,
    // 5, 4 and 3 keep their numbers below, so the held order is still gathered as row 1 and just
    // the tag leaves it out.
    table(Hdr::kTable).replace(Hdr::orderhold(1), Value(true));
    table(Hdr::kTable).update();
    again.refreshData();
    EXPECT_EQ(workRows("ordernumnw", {Hdr::ordernumbr}),
              "2 ordernumbr=0000101\n5 ordernumbr=0000102\n4 ordernumbr=0000109\n"
              "3 ordernumbr=0000103\n");
}

// ---- entry in the grid -----------------------------------------------------------------------

TEST_F(MultiPayTest, TheGridTakesPaymentsPaidByAndCheckNumbersOnOpenRowsOnly) {
    // 0000102 has 50 - 10 = 40 due, its customer has no terms, and 0000103 is already posted.
    // Between them the rows cover a customer with terms, one without, and a locked row.
    addOrders({{"0000101", "000101", "IN", day(2026, 12, 22), 100},
               {"0000102", "000202", "IN", day(2026, 12, 23), 50, 10},
               {"0000103", "000101", "POSTED", day(2026, 12, 24), 60, 0, 60, "CASH"}});
    const auto form = refreshed();
    MPayFrm grid(*g, services);
    const std::int64_t first = rowOf("0000101"), second = rowOf("0000102"),
                       posted = rowOf("0000103");

    // A right-click pays in full and goes on to Paid by, which opens the list at once.
    EXPECT_FALSE(grid.opensPickListOnEntry(first));
    // Paying in full sets the payment to the 100.00 due. The checks on either side show that this
    // is what makes the paid-by column open its list on entry.
    EXPECT_EQ(grid.payInFull(first), MPayFrm::Move::PaidBy);
    EXPECT_TRUE(grid.opensPickListOnEntry(first));
    grid.paymentLeft(second, 15.5);
    // 100 paid in full + 15.50 typed + 60 on the posted row = 175.50.
    EXPECT_DOUBLE_EQ(grid.total(), 175.5); // the posted row's 60.00 counts too

    const struct {
        const char* name;
        std::int64_t row;
        const char* chosen;
        const char* typed;
        MPayFrm::Move move;
        const char* typepay;
        const char* told;
    } cases[] = {
        {"A/R is terms", first, "A/R", "a", MPayFrm::Move::NextPayment, "TERMS", ""},
        {"a check goes to its number", first, "CHECK", "", MPayFrm::Move::CheckNumber, "CHECK",
         ""},
        {"terms refused without them", second, "TERMS", "T", MPayFrm::Move::Stay, "", "refused"},
        {"A/R refused alike", second, "A/R", "", MPayFrm::Move::Stay, "", "refused"},
        {"forced terms allowed", second, "FORCETERMS", "F", MPayFrm::Move::NextPayment,
         "FORCETERMS", ""},
        {"an abandoned list keeps the code", second, "", "", MPayFrm::Move::NextPayment,
         "FORCETERMS", ""},
    };
    // The cases run in sequence on the same two rows and build on each other: the abandoned list
    // at the end finds the FORCETERMS chosen just before it, and the first row is left at CHECK,
    // ready for its check number. A refused code leaves the field blank and the cursor where it
    // is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        choice = c.chosen;
        EXPECT_EQ(grid.choosePaidBy(c.row, c.typed), c.move);
        auto& t = table(kMstrPayAlias);
        // The row is selected again because the table has one shared record pointer, which other
        // calls may have moved.
        t.go(c.row);
        EXPECT_EQ(cell(t, Hdr::typepay), c.typepay);
        EXPECT_EQ(dialogs.transcript(),
                  std::string(c.told).empty()
                      ? ""
                      : "message \"There's a problem.\" [Ok] Cannot select terms for a customer "
                        "not yet granted terms. -> Ok\n");
    }
    EXPECT_EQ(grid.checkNumberEntered(first, "1042"), MPayFrm::Move::NextPayment);
    // Each case wrote one log line, so entries 0 and 2 belong to the cases where a letter was
    // typed. The small "a" still finds A/R, and "T" finds TERMS.
    EXPECT_EQ(log[0], "pick list, highlighted A/R");
    EXPECT_EQ(log[2], "pick list, highlighted TERMS");

    // The posted row takes nothing.
    EXPECT_FALSE(grid.takesEntry(posted));
    EXPECT_TRUE(grid.shownLocked(posted));
    EXPECT_FALSE(grid.shownLocked(first));
    // These four calls try to change the posted row by each way of entry. The work table below
    // still shows its 60.00, with no paid-by and no check number.
    grid.paymentLeft(posted, 1);
    EXPECT_EQ(grid.payInFull(posted), MPayFrm::Move::Stay);
    EXPECT_EQ(grid.choosePaidBy(posted), MPayFrm::Move::Stay);
    EXPECT_EQ(grid.checkNumberEntered(posted, "9"), MPayFrm::Move::Stay);
    // For 0000102, 40 due less 15.50 leaves 24.50. The balance thus follows the payment typed in
    // the grid and still respects the 10 paid earlier.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::ordernumbr, Hdr::payment, Hdr::balance, Hdr::typepay,
                                      Hdr::cnum}),
              "1 ordernumbr=0000101 payment=100.00 balance=0.00 typepay=CHECK cnum=1042\n"
              "2 ordernumbr=0000102 payment=15.50 balance=24.50 typepay=FORCETERMS cnum=\n"
              "3 ordernumbr=0000103 payment=60.00 balance=0.00 typepay= cnum=\n");
}

// ---- posting ---------------------------------------------------------------------------------

TEST_F(MultiPayTest, ThePostingRulesAsRowsAndASecondRunPostsNothing) {
    addOrders({
        {"0000201", "000101", "IN", day(2026, 12, 22), 100},     // CASH paid: posted
        {"0000202", "000101", "PICKED", day(2026, 12, 22), 100}, // paid, no paid-by: left
        {"0000203", "000101", "IN", day(2026, 12, 22), 100},     // CANCEL with a payment: left
        {"0000204", "000101", "IN", day(2026, 12, 22), 100},     // CHECK without a payment: left
        {"0000205", "000101", "IN", day(2026, 12, 22), 100},     // TERMS at 0: posted
        {"0000206", "000101", "IN", day(2026, 12, 22), 100},     // FORCETERMS owing: as TERMS
        {"0000207", "000101", "IN", day(2026, 12, 22), 100},     // FORCETERMS paid: kept
        {"0000208", "000101", "PLACED", day(2026, 12, 22), 100}, // CASH paid: posted from PLACED
    });
    const auto form = refreshed();
    // The entries differ in payment and code while the customer and total stay the same, so each
    // outcome comes from the rule being tried. A row is left alone when a payment has no code,
    // when CANCEL comes with a payment, or when CHECK comes without one.
    enter("0000201", 100, "CASH");
    enter("0000202", 40, "");
    enter("0000203", 40, "CANCEL");
    enter("0000204", 0, "CHECK");
    enter("0000205", 0, "TERMS");
    // 30 paid on 100 leaves 70 owing, so the forced code is saved as TERMS. The next order is paid
    // in full, owes nothing and keeps FORCETERMS.
    enter("0000206", 30, "FORCETERMS");
    enter("0000207", 100, "FORCETERMS");
    enter("0000208", 100, "CASH");
    log.clear();
    // Answers the question whether to update the financials; the run asks it before doing anything
    // else.
    dialogs.answer(Answer::Yes);
    form->postPayments();
    EXPECT_EQ(joined(log), "TestandClear\ngrid closed\ngrid by ordernumbr\n");
    // An unexpected dialog would mean that the run asked something the test had not scripted.
    EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>{});
    // Kept for the second run as well: both the saved orders and the books must then be found
    // unchanged.
    const std::string saved = savedOrders();
    EXPECT_EQ(saved,
              "1 ordernumbr=0000201 status=POSTED payment=100.00 typepay=CASH balance=0.00 cnum= "
              "orderhold2=F\n"
              "2 ordernumbr=0000202 status=PICKED payment=0.00 typepay= balance=100.00 cnum= "
              "orderhold2=F\n"
              "3 ordernumbr=0000203 status=IN payment=0.00 typepay= balance=100.00 cnum= "
              "orderhold2=F\n"
              "4 ordernumbr=0000204 status=IN payment=0.00 typepay= balance=100.00 cnum= "
              "orderhold2=F\n"
              "5 ordernumbr=0000205 status=POSTED payment=0.00 typepay=TERMS balance=100.00 cnum= "
              "orderhold2=F\n"
              "6 ordernumbr=0000206 status=POSTED payment=30.00 typepay=TERMS balance=70.00 "
              "cnum= orderhold2=F\n"
              "7 ordernumbr=0000207 status=POSTED payment=100.00 typepay=FORCETERMS "
              "balance=0.00 cnum= orderhold2=F\n"
              "8 ordernumbr=0000208 status=POSTED payment=100.00 typepay=CASH balance=0.00 cnum= "
              "orderhold2=F\n");
    // After posting, the work rows take the new status and digit 8, which moves them behind the
    // rows still open. The three rows that broke a rule keep digit 1 and can be corrected in the
    // grid.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::ordernumbr, Hdr::status, M::statdigit}),
              "2 ordernumbr=0000202 status=PICKED statdigit=1\n"
              "3 ordernumbr=0000203 status=IN statdigit=1\n"
              "4 ordernumbr=0000204 status=IN statdigit=1\n"
              "1 ordernumbr=0000201 status=POSTED statdigit=8\n"
              "5 ordernumbr=0000205 status=POSTED statdigit=8\n"
              "6 ordernumbr=0000206 status=POSTED statdigit=8\n"
              "7 ordernumbr=0000207 status=POSTED statdigit=8\n"
              "8 ordernumbr=0000208 status=POSTED statdigit=8\n");
    // The receivables and cash entries as text, taken after the first run. An order posted twice
    // would add rows here even if its saved status looked the same.
    const std::string books =
        rows(table(d::ARTrns::kTable), {d::ARTrns::invoicenbr, d::ARTrns::trancode,
                                        d::ARTrns::transamnt}) +
        rows(table(d::CashTrns::kTable), {d::CashTrns::invoicenbr, d::CashTrns::payment});
    // Cash entries arise for the three orders paid in full under CASH or FORCETERMS; the two saved
    // as TERMS have none here.
    EXPECT_EQ(rows(table(d::CashTrns::kTable), {d::CashTrns::invoicenbr, d::CashTrns::payment}),
              "1 invoicenbr=0000201 payment=100.00\n2 invoicenbr=0000207 payment=100.00\n"
              "3 invoicenbr=0000208 payment=100.00\n");
    // The working order is empty again.
    EXPECT_EQ(cell(table(d::TmpOrder::kTable), Hdr::ordernumbr), "");

    // A second run posts nothing again.
    dialogs.clearTranscript();
    dialogs.answer(Answer::Yes);
    // The five posted rows now have digit 8, and the other three still hold the entries that break
    // a rule. The confirmation is therefore the one dialog in the transcript.
    form->postPayments();
    EXPECT_EQ(savedOrders(), saved);
    EXPECT_EQ(rows(table(d::ARTrns::kTable), {d::ARTrns::invoicenbr, d::ARTrns::trancode,
                                              d::ARTrns::transamnt}) +
                  rows(table(d::CashTrns::kTable), {d::CashTrns::invoicenbr, d::CashTrns::payment}),
              books);
    EXPECT_EQ(dialogs.transcript(),
              "message \"About to Update Financials.\" [YesNo] Do you want to continue? -> Yes\n");
}

TEST_F(MultiPayTest, AnOrderLeftUnpostedKeepsWhatTheRunWroteAndIsTold) {
    addOrders({{"0000301", "000101", "IN", day(2026, 12, 22), 100}});
    table(Hdr::kTable).goTop();
    // A hold with the reason CANCEL is placed on the saved order before the gathering. The order
    // is still gathered and takes entries in the grid, but it cannot be posted.
    table(Hdr::kTable).replace({{Hdr::whyhold(3), Value("CANCEL")}, {Hdr::orderhold(3), Value(true)}});
    table(Hdr::kTable).update();
    const auto form = refreshed();
    enter("0000301", 60, "CASH");
    table(kMstrPayAlias).go(1);
    // Writes the check number straight into the work row, bypassing the grid, to see that the run
    // carries it to the saved order along with the payment.
    table(kMstrPayAlias).replace(Hdr::cnum, Value("77"));
    dialogs.answer(Answer::Yes);
    form->postPayments();
    // Searches for the one message instead of comparing the whole transcript, so other notes of
    // the run do not matter here.
    EXPECT_NE(dialogs.transcript().find(
                  "message \"Problem Multi-Pay Posting.  Notify Zentu support staff.\" [Ok] "
                  "Order #: 0000301 not posted correctly. -> Ok\n"),
              std::string::npos)
        << dialogs.transcript();
    // The entries are saved before posting is tried and are not taken back when it fails: 100 - 60
    // leaves 40, and the status stays IN.
    EXPECT_EQ(rows(table(Hdr::kTable), {Hdr::status, Hdr::payment, Hdr::typepay, Hdr::balance,
                                        Hdr::cnum}),
              "1 status=IN payment=60.00 typepay=CASH balance=40.00 cnum=77\n");
    // The remembered payment and paid-by move up to the new values, so the work row again agrees
    // with what the saved order holds.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::status, M::statdigit, M::stpayment, M::sttypepay}),
              "1 status=IN statdigit=1 stpayment=60.00 sttypepay=CASH\n");
}

TEST_F(MultiPayTest, AnOrderKeptOnTheScreenEndsTheRunBeforeAnyWrite) {
    addOrders({{"0000401", "000101", "IN", day(2026, 12, 22), 100},
               {"0000402", "000101", "IN", day(2026, 12, 22), 100}});
    const auto form = refreshed();
    // One row is ready to post and the other to cancel, so a run that went on too far would show
    // in the saved orders either way.
    enter("0000401", 100, "CASH");
    enter("0000402", 0, "CANCEL");
    const std::string before = savedOrders();
    const std::string work = workRows("ordernumbr");
    g->nochanges = false; // TestandClear's Cancel, or a No to clearing, keeps it
    // No ends the run at the question, before TestandClear is called. Yes gets as far as
    // TestandClear, and since nochanges is still false the run ends there, with the grid left
    // open.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        log.clear();
        dialogs.answer(answer);
        form->postPayments();
        EXPECT_EQ(savedOrders(), before);
        EXPECT_EQ(workRows("ordernumbr"), work);
        EXPECT_EQ(joined(log), answer == Answer::Yes ? "TestandClear\n" : "");
    }
}

TEST_F(MultiPayTest, AnOrderChangedElsewhereAfterTheGatheringIsNeitherWrittenNorPosted) {
    addOrders({{"0000501", "000101", "IN", day(2026, 12, 22), 100},
               {"0000502", "000101", "IN", day(2026, 12, 22), 100},
               {"0000503", "000202", "PLACED", day(2026, 12, 22), 100},
               {"0000504", "000101", "IN", day(2026, 12, 22), 100}});
    const auto form = refreshed();
    // The four rows are complete and would go through if nothing had changed. Only 0000501 is left
    // untouched below, so it shows that one changed order does not hold up the rest.
    enter("0000501", 100, "CASH");
    enter("0000502", 100, "CASH");
    enter("0000503", 0, "CANCEL");
    enter("0000504", 100, "CASH");
    // Another workstation posted 0000502, took a payment on 0000503 and changed the paid-by
    // of 0000504.
    auto& order = table(Hdr::kTable);
    // Saved orders are reached by row number, in the order they were added. Each one changes in a
    // different field: status, payment, paid-by. Any of the three is enough for the run to leave
    // the order alone.
    order.go(2);
    order.replace({{Hdr::status, Value("POSTED")}});
    order.go(3);
    order.replace({{Hdr::payment, Value(5.0)}});
    order.go(4);
    order.replace({{Hdr::typepay, Value("CHECK")}});
    order.update();
    dialogs.answer(Answer::Yes);
    form->postPayments();
    // The changed orders keep exactly what the other workstation wrote. 0000503 still shows a
    // balance of 100.00 because the test changed its payment field alone.
    EXPECT_EQ(savedOrders(),
              "1 ordernumbr=0000501 status=POSTED payment=100.00 typepay=CASH balance=0.00 cnum= "
              "orderhold2=F\n"
              "2 ordernumbr=0000502 status=POSTED payment=0.00 typepay= balance=100.00 cnum= "
              "orderhold2=F\n"
              "3 ordernumbr=0000503 status=PLACED payment=5.00 typepay= balance=100.00 cnum= "
              "orderhold2=F\n"
              "4 ordernumbr=0000504 status=IN payment=0.00 typepay=CHECK balance=100.00 cnum= "
              "orderhold2=F\n");
    // An invoice and a payment entry for 0000501 and nothing for the others, so the check for
    // changes comes before any bookkeeping for an order.
    EXPECT_EQ(rows(table(d::ARTrns::kTable), {d::ARTrns::invoicenbr, d::ARTrns::trancode}),
              "1 invoicenbr=0000501 trancode=IN\n2 invoicenbr=0000501 trancode=PY\n");
    // 0000502 is shown as posted with digit 8, so the work table takes over the status found in
    // the saved order. Row numbers differ from the saved table: 0000503 is row 3 there and row 4
    // here.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::ordernumbr, Hdr::status, M::statdigit}),
              "4 ordernumbr=0000503 status=PLACED statdigit=1\n"
              "3 ordernumbr=0000504 status=IN statdigit=1\n"
              "1 ordernumbr=0000501 status=POSTED statdigit=8\n"
              "2 ordernumbr=0000502 status=POSTED statdigit=8\n");
    const std::vector<std::string>& shown = dialogs.lines();
    // Asserted because back() on an empty list is undefined. The message is the last one of the
    // run and names the three orders together instead of one at a time.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(),
              "message \"Orders changed by another user.\" [Ok] Another user changed these "
              "orders after the data was refreshed; they were left as they are: / 0000502, "
              "0000504, 0000503 -> Ok");
}

TEST_F(MultiPayTest, ACancelRowCancelsItsOrderAndGivesBackItsBookingsInOneStep) {
    addOrders({{"0000601", "000202", "PLACED", day(2026, 12, 23), 50},
               {"0000602", "000202", "PLACED", day(2026, 12, 23), 50}});
    const struct {
        const char* order;
        const char* item;
        const char* category;
        double qty;
    } lines[] = {{"0000601", "CHAIR", "RENT", 3}, {"0000601", "PLATE", "SALE", 4},
                 {"0000602", "CHAIR", "RENT", 2}};
    int n = 0;
    for (const auto& line : lines) {
        table(L::kTable).append({{std::string(L::ordernumbr), line.order},
                                 {std::string(L::linenumbr), ++n},
                                 {std::string(L::partnumbr), line.item},
                                 {std::string(L::salescat), line.category},
                                 {std::string(L::orderqnty), line.qty}});
        if (line.category[0] == 'R') {
            // A rental is booked by day: a move with just its new side filled in adds the quantity
            // for 12/22 and 12/23, the ship and in dates that addOrders gave the order.
            availability::ReservationMove booking;
            booking.item = line.item;
            booking.order = line.order;
            booking.newOut = Value(day(2026, 12, 22));
            booking.newIn = Value(day(2026, 12, 23));
            booking.newQty = line.qty;
            availability::SetAvail(*g, booking);
        } else {
            // A sold item has no days to book; its quantity is added to the committed count on the
            // PLATE row, the second in the table.
            table(V::kTable).goTop();
            table(V::kTable).skip();
            table(V::kTable).add(V::committed, line.qty);
        }
    }
    table(L::kTable).update();
    table(V::kTable).goTop();
    table(V::kTable).skip();
    // The plates committed are now 4 + 2 = 6, of which 0000601 holds 4 + 1 = 5.
    table(V::kTable).add(V::committed, 2.0); // the plate line each order starts with
    // Reads back everything a cancellation must undo: bookings by order, totals by day and
    // committed stock. The two availability tables are opened here on each call because SetUp
    // gives them no work area.
    const auto bookings = [&] {
        engine::OpenTable detail(inventory, d::AvailDtl::kTable);
        engine::OpenTable days(inventory, d::Avail::kTable);
        return rows(detail, {d::AvailDtl::date, d::AvailDtl::ordernumbr, d::AvailDtl::orderqty}) +
               rows(days, {d::Avail::date, d::Avail::ordered}) +
               rows(table(V::kTable), {V::part_numbr, V::committed});
    };
    const auto form = refreshed();
    enter("0000601", 0, "CANCEL");
    dialogs.answer(Answer::Yes);
    form->postPayments();
    // Cancelling sets the status and the second hold but leaves the balance at 50.00. The other
    // order is not touched.
    EXPECT_EQ(savedOrders(),
              "1 ordernumbr=0000601 status=CANCELLED payment=0.00 typepay= balance=50.00 cnum= "
              "orderhold2=T\n"
              "2 ordernumbr=0000602 status=PLACED payment=0.00 typepay= balance=50.00 cnum= "
              "orderhold2=F\n");
    // Digit 9 sorts a cancelled row behind the open one, although its order number is lower.
    EXPECT_EQ(workRows("ordernumbr", {Hdr::ordernumbr, Hdr::status, M::statdigit}),
              "2 ordernumbr=0000602 status=PLACED statdigit=1\n"
              "1 ordernumbr=0000601 status=CANCELLED statdigit=9\n");
    // Only 0000602's chairs and plate stay booked.
    EXPECT_EQ(bookings(), "1 date=2026-12-22 ordernumbr=0000601 orderqty=0\n"
                          "2 date=2026-12-23 ordernumbr=0000601 orderqty=0\n"
                          "3 date=2026-12-22 ordernumbr=0000602 orderqty=2\n"
                          "4 date=2026-12-23 ordernumbr=0000602 orderqty=2\n"
                          "1 date=2026-12-22 ordered=2\n"
                          "2 date=2026-12-23 ordered=2\n"
                          "1 part_numbr=CHAIR committed=0\n"
                          "2 part_numbr=PLATE committed=1\n");

    // A cancellation that fails at its last write keeps nothing of it.
    addOrders({{"0000603", "000202", "PLACED", day(2026, 12, 23), 50}});
    table(L::kTable).append({{std::string(L::ordernumbr), "0000603"},
                             {std::string(L::linenumbr), 9},
                             {std::string(L::partnumbr), "PLATE"},
                             {std::string(L::salescat), "SALE"},
                             {std::string(L::orderqnty), 6.0}});
    table(L::kTable).update();
    table(V::kTable).goTop();
    table(V::kTable).skip();
    // One plate from addOrders and six from the line above are 7, so the committed count matches
    // the order's lines before the cancellation is tried.
    table(V::kTable).add(V::committed, 7.0);
    // The work table now has two rows, both in on 12/23, and so gives this form the range 12/23 to
    // 12/23. 0000603 is gathered because it came in on that same day.
    const auto again = refreshed();
    enter("0000603", 0, "CANCEL");
    // Taken after the entry in the grid, which changes the work table and not the saved orders or
    // the bookings.
    const std::string before = savedOrders() + bookings();
    // The failure is set on the data store, while the bookings lie in the inventory store.
    // Comparing both afterwards shows that the two stores are rolled back together.
    data->failNthWrite(1);
    dialogs.answer(Answer::Yes);
    // The failure must reach the caller; a run that swallowed it would look like a finished
    // cancellation.
    EXPECT_THROW(again->postPayments(), engine::GeneralFailure);
    // Turned off again before the tables are read for the comparison.
    data->failNthWrite(0);
    EXPECT_EQ(savedOrders() + bookings(), before);
}

// ---- the report, the registration ------------------------------------------------------------

TEST_F(MultiPayTest, MultiPayIsRegisteredAndOpensTheFormOverTheWorkTable) {
    shell::ProcedureRegistry registry;
    std::vector<std::string> opened;
    // Replaces the window with a note of the form's range and is filled in before the services are
    // handed to registerMultiPay. It refers to the local list, so the procedure must not be run
    // after this test body ends.
    services.openWindow = [&](MstrPay& form) {
        opened.push_back(platform::formatDate(form.start()) + "-" +
                         platform::formatDate(form.end()));
    };
    registerMultiPay(registry, *g, services);
    registry.run("MultiPay");
    // There is no work table in this test, so the form opens on the default week, and the single
    // entry shows that one run opens one window.
    EXPECT_EQ(opened, std::vector<std::string>{"12/21/2026-12/27/2026"});
}

} // namespace
} // namespace zentu::posting::test
