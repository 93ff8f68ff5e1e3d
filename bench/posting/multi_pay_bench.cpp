// The week's payments: Refresh Data gathering a week of 300 orders out of 10,000 into the work
// table and building its six tags, against the same rows copied in raw SQLite; and posting 200
// paid rows, each loaded into the working order and posted as an invoice.
#include "../raw_sqlite.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/text.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "platform/scripted_dialogs.h"
#include "posting/multi_pay.h"
#include "shell/pick_list.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Buffering;
using engine::Date;
using engine::UseMode;
using engine::Value;
namespace d = data;
namespace Hdr = data::Order;

// Times the gathering and the posting of a week's payments on a company generated from plain
// arithmetic on the order's index. Workstation creates and fills the stores and the working order,
// and a MstrPay form built on its Globals and services does the work being timed. The raw
// benchmark derives its rows from the same number() and inDate() functions, so both gatherings
// select the same orders. The posting benchmark uses up its orders, so it builds a new workstation
// for each iteration, while the gathering ones repeat on a single set of data.
constexpr int kOrders = 10000;
constexpr int kPerWeek = 300;
const Date kFirstMonday = Date::fromYmd(2026, 1, 5);

// Pads to seven digits, so 42 gives 0000042 and the numbers sort as text in their numeric order.
// Sixteen characters hold any int with its sign and the closing null.
std::string number(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%07d", n);
    return text;
}

// The in date of order n: 300 orders a week, the weeks one after another.
Date inDate(int n) {
    // The division picks the week and the remainder the day in it: order 0 falls on 5 January
    // 2026, and order 3000 on 7 * 10 + 3000 % 7 = 74 days later, 20 March.
    return kFirstMonday.addDays(7 * (n / kPerWeek) + n % 7);
}

// A rental workstation whose company holds `orders` saved orders of one sold line each, IN and
// paid in cash; today is the Wednesday after the week asked for.
class Workstation {
public:
    explicit Workstation(int orders)
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-multipay-bench-" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        // The folder is named by the process id alone, so a workstation must be destroyed before
        // the next one is made, or this line would delete the files of the first.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data");
        fs::create_directories(m_root / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        // 74 + 9 = 83 days after 5 January 2026 is 29 March, later than the in dates the
        // benchmarks ask for. The workstation date, the posting date and the clock all get this
        // one day, whatever the number of orders.
        const Date today = inDate(kPerWeek * 10).addDays(9);
        g->gvWsDate = today;
        g->gvOneTimePostDt = today;
        g->clock().set(today, 9, 0, 0);
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "temp");
        // The last two tables, Avail and AvailDtl, are created here but are not among those opened
        // in the work areas below.
        for (const engine::TableDef& def :
             {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
              d::Order::definition(), d::OrdItem::definition(), d::IvcMas::definition(),
              d::IvcRecap::definition(), d::ARTrns::definition(), d::ARRecap::definition(),
              d::CashTrns::definition(), d::Ledger::definition(), d::LdgrMstr::definition(),
              d::Invt::definition(), d::Avail::definition(), d::AvailDtl::definition()})
            data->createTable(def);
        auto& areas = g->workAreas();
        areas.use(data, d::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl")
            .append({{std::string(d::CoCtrl::lc_sale), "41000"},
                     {std::string(d::CoCtrl::lc_cash), "11500"},
                     {std::string(d::CoCtrl::lc_ar), "12000"}});
        for (std::string_view table :
             {d::AcctInfo::kTable, d::ShipTo::kTable, d::Order::kTable, d::OrdItem::kTable,
              d::IvcMas::kTable, d::IvcRecap::kTable, d::ARTrns::kTable, d::ARRecap::kTable,
              d::CashTrns::kTable, d::Ledger::kTable, d::LdgrMstr::kTable, d::Invt::kTable})
            areas.use(data, table, UseMode::Shared, Buffering::Row);
        areas.find(d::AcctInfo::kTable)
            ->append({{std::string(d::AcctInfo::acctnum), "000101"},
                      {std::string(d::AcctInfo::typeabbr), "CB"}});
        // Every order line sells one unit of this item, so the stock of a million is far above the
        // 10,000 units of the largest run.
        areas.find(d::Invt::kTable)
            ->append({{std::string(d::Invt::part_numbr), "PLATE"},
                      {std::string(d::Invt::salescat), "SALE"},
                      {std::string(d::Invt::on_hand), 1e6}});
        {
            // A single transaction takes every order and line, up to 20,000 rows, instead of a
            // commit for each row.
            engine::StoreTransaction writes(*data);
            auto& order = *areas.find(Hdr::kTable);
            auto& lines = *areas.find(d::OrdItem::kTable);
            for (int n = 0; n < orders; ++n) {
                // The order goes out the day before it comes in and owes its full 100. No payment
                // or payment type is set here; BM_Post200Rows enters them on the gathered rows. As
                // 97 and 89 share no factor, a pair of company and name comes back only after 97 *
                // 89 = 8,633 orders.
                order.append({{std::string(Hdr::ordernumbr), number(n + 1)},
                              {std::string(Hdr::custnumbr), "000101"},
                              {std::string(Hdr::status), "IN"},
                              {std::string(Hdr::billco), "Company " + std::to_string(n % 97)},
                              {std::string(Hdr::billln), "Name " + std::to_string(n % 89)},
                              {std::string(Hdr::toshipdt), inDate(n).addDays(-1)},
                              {std::string(Hdr::instoredt), inDate(n)},
                              {std::string(Hdr::itemtotal), 100.0},
                              {std::string(Hdr::subtotal), 100.0},
                              {std::string(Hdr::ordtot), 100.0},
                              {std::string(Hdr::balance), 100.0}});
                // The single line's extended price of 100 equals the order's item total, so header
                // and lines agree.
                lines.append({{std::string(d::OrdItem::ordernumbr), number(n + 1)},
                              {std::string(d::OrdItem::linenumbr), 1},
                              {std::string(d::OrdItem::partnumbr), "PLATE"},
                              {std::string(d::OrdItem::salescat), "SALE"},
                              {std::string(d::OrdItem::orderqnty), 1.0},
                              {std::string(d::OrdItem::shipqnty), 1.0},
                              {std::string(d::OrdItem::priceext), 100.0}});
            }
            order.update();
            lines.update();
            writes.commit();
        }

        // The working order.
        for (const engine::TableDef& def :
             {d::TmpOrder::definition(), d::TmpItems::definition(), d::TmpShip::definition()})
            temp->createTable(def);
        areas.use(temp, d::TmpShip::kTable, UseMode::Exclusive).appendBlank();
        auto& working = areas.use(temp, d::TmpItems::kTable, UseMode::Exclusive);
        {
            engine::StoreTransaction writes(*temp);
            // The working order has a fixed set of blank lines, numbered from 1 to kLines, that
            // exist before any order is loaded.
            for (int n = 1; n <= d::TmpItems::kLines; ++n) {
                working.appendBlank();
                working.replace(d::OrdItem::linenumbr, n);
            }
            working.update();
            writes.commit();
        }
        // The tag is added once the rows are in place, and it has to exist before setOrder() can
        // select it.
        temp->addTag(d::TmpItems::kTable, {"linenumbr", "linenumbr", "", false, false});
        working.setOrder("linenumbr");
        areas.use(temp, d::TmpOrder::kTable, UseMode::Exclusive).appendBlank();

        orders::WorkingOrderServices base;
        // Set before base is handed to withLoading(), which builds the services the form will use.
        base.restoreLine = orders::restoreLine;
        services.working = orders::withLoading(base, {});
    }
    // The Globals are released before the stores their work areas use, and the folder is removed
    // after both.
    ~Workstation() {
        g.reset();
        data.reset();
        temp.reset();
        std::filesystem::remove_all(m_root);
    }

    // The form on the week of orders 3000 to 3299.
    std::unique_ptr<posting::MstrPay> form() {
        auto made = std::make_unique<posting::MstrPay>(*g, services);
        // The range runs from 20 to 26 March 2026, both days included. It takes in 300 orders: 129
        // numbered from index 3000 to 3299 and 171 from the following 300.
        made->setStart(inDate(kPerWeek * 10));
        made->setEnd(inDate(kPerWeek * 10).addDays(6));
        return made;
    }

    std::filesystem::path m_root;
    // The Globals are built on this object, so it is declared before them and outlives them.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
    posting::MultiPayServices services;
};

void BM_RefreshDataWeekOf10000(benchmark::State& state) {
    Workstation ws(kOrders);
    const auto form = ws.form();
    for (auto _ : state) {
        form->refreshData();
        // Emptied on every pass so that messages do not pile up over the iterations.
        ws.dialogs.clearTranscript();
    }
    // Checked once after the loop, on the table the last pass left; any count but 300 marks the
    // run as failed.
    const auto rows = ws.g->workAreas().find(posting::kMstrPayAlias)->recordCount();
    if (rows != kPerWeek)
        state.SkipWithError(("gathered " + std::to_string(rows)).c_str());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RefreshDataWeekOf10000)->Unit(benchmark::kMillisecond);

// The same gathering in raw SQLite: the orders' 84 columns with an index on the in date, copied
// for the week into a new work table that then gets six indexes, in one transaction.
void BM_RefreshDataWeekOf10000Raw(benchmark::State& state) {
    // This is a folder holding raw.db, so removing it also takes away any side files SQLite puts
    // next to the database.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zentu-multipay-raw-" + std::to_string(getpid()));
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file);
    sqlite3* db = nullptr;
    sqlite3_open((file / "raw.db").c_str(), &db);
    rawsql::exec(db, rawsql::kStoreSettings);
    // The columns come from the same list the program's table is defined with. The query below
    // relies on the list having instoredt, status, payment and typepay, and the work indexes on
    // ordernumbr, billln and billco.
    const std::vector<std::string> fields = d::MstrPay::orderFields();
    std::string columns;
    for (const std::string& f : fields)
        columns += (columns.empty() ? "" : ", ") + f;
    rawsql::exec(db, "CREATE TABLE ord (" + columns + ")");
    // The in date leads the key, so the week can be found as one range of the index rather than by
    // a scan of all 10,000 rows.
    rawsql::exec(db, "CREATE INDEX ord_dtaccord ON ord (instoredt, custnumbr, ordernumbr)");
    {
        rawsql::exec(db, "BEGIN");
        std::string marks;
        for (std::size_t i = 0; i < fields.size(); ++i)
            marks += i ? ", ?" : "?";
        // The statement lives only in this block, so it is gone before sqlite3_close(), which
        // refuses to close a connection that still has open statements.
        rawsql::RawStatement insert(db, "INSERT INTO ord VALUES (" + marks + ")");
        for (int n = 0; n < kOrders; ++n) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string& f = fields[i];
                // SQLite numbers its parameters from 1, the field list from 0.
                const int at = static_cast<int>(i + 1);
                // The number and date strings are temporaries that die at the end of the call, so
                // SQLite must copy them (SQLITE_TRANSIENT); the literals live on and need no copy.
                if (f == "ordernumbr")
                    sqlite3_bind_text(insert.get(), at, number(n + 1).c_str(), -1,
                                      SQLITE_TRANSIENT);
                else if (f == "status")
                    sqlite3_bind_text(insert.get(), at, "IN", -1, SQLITE_STATIC);
                else if (f == "instoredt")
                    sqlite3_bind_text(insert.get(), at, inDate(n).ymd8().c_str(), -1,
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_text(insert.get(), at, "x", -1, SQLITE_STATIC);
            }
            insert.step();
            // A statement that has been stepped must be reset before new values can be bound for
            // the next row.
            insert.reset();
        }
        rawsql::exec(db, "COMMIT");
    }
    // Dates are stored as year, month and day text of fixed width, so comparing them as text
    // orders them by date.
    const std::string from = inDate(kPerWeek * 10).ymd8();
    const std::string to = inDate(kPerWeek * 10).addDays(6).ymd8();
    for (auto _ : state) {
        rawsql::exec(db, "BEGIN");
        // The first pass finds no work table; each later one drops the table and indexes of the
        // pass before.
        rawsql::exec(db, "DROP TABLE IF EXISTS work");
        rawsql::exec(db, "CREATE TABLE work AS SELECT " + columns +
                             ", payment AS stpayment, typepay AS sttypepay, 1 AS statdigit, "
                             "0 AS due FROM ord WHERE instoredt BETWEEN '" +
                             from + "' AND '" + to +
                             "' AND status NOT LIKE 'CANCELLED%' AND status NOT LIKE 'QUOTE%'");
        // The six indexes differ in name only. statdigit is 1 in every row, so in effect they sort
        // by order number.
        for (const char* index :
             {"ordernumbr", "ordernumnw", "lastname", "lastnamenw", "dtcoln", "dtcolnnw"})
            rawsql::exec(db, std::string("CREATE INDEX work_") + index +
                                 " ON work (statdigit, ordernumbr, billln, billco)");
        rawsql::exec(db, "COMMIT");
    }
    sqlite3_close(db);
    std::filesystem::remove_all(file);
}
BENCHMARK(BM_RefreshDataWeekOf10000Raw)->Unit(benchmark::kMillisecond);

// Posting 200 rows paid in cash: each order's payment written under its lock, the order loaded
// and posted, the row updated; the cancel pass finds nothing.
void BM_Post200Rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Indexes 0 to 199 all fall in week 0, so the seven days from the first Monday gather all
        // 200 orders.
        auto ws = std::make_unique<Workstation>(200);
        auto form = std::make_unique<posting::MstrPay>(*ws->g, ws->services);
        form->setStart(kFirstMonday);
        form->setEnd(kFirstMonday.addDays(6));
        form->refreshData();
        auto& rows = *ws->g->workAreas().find(posting::kMstrPayAlias);
        // The payment of 100 equals each order's total, which leaves a balance of 0.
        for (rows.goTop(); !rows.eof(); rows.skip())
            rows.replace({{Hdr::payment, Value(100.0)},
                          {Hdr::balance, Value(0.0)},
                          {Hdr::typepay, Value("CASH")}});
        // The answer is supplied beforehand, as nobody is there to respond to a question during
        // the timed call.
        ws->dialogs.answer(platform::Answer::Yes);
        state.ResumeTiming();
        form->postPayments();
        state.PauseTiming();
        auto& order = *ws->g->workAreas().find(Hdr::kTable);
        // The last order stands for the whole run: if posting stopped early, it would not have
        // reached this one. Its status is trimmed before the comparison so that padding does not
        // matter.
        order.goBottom();
        if (engine::trim(order.text(Hdr::status)) != "POSTED")
            state.SkipWithError("the last order was not posted");
        // The form was built on the workstation's Globals and services, so it goes first.
        form.reset();
        ws.reset();
        // The clock must be running again when the iteration ends, because the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
}
// The count is fixed because the library chooses iterations by measured time alone, and here the
// unmeasured setup is repeated for each one.
BENCHMARK(BM_Post200Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
