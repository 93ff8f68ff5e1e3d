// The year-end rolls over 3,000 items and 5,000 customers with every month filled and one
// record in ten deleted, each roll one transaction of its store; against the same updates in
// raw SQLite. And making the orders of 100 due schedules (ReInvc), each a saved order with its
// booking and its schedule moved on in one step.
#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "orders/line_restore.h"
#include "orders/ordrload.h"
#include "platform/scripted_dialogs.h"
#include "posting/re_invc.h"
#include "posting/year_roll.h"

#include "../raw_sqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

// Both roll benchmarks fill their tables from these two counts, so the store and raw SQLite
// figures compare only while they share them.
constexpr int kItems = 3000;
constexpr int kCustomers = 5000;
constexpr int kSchedules = 100;

// The process id in the name keeps two runs at the same time apart. Calls from one process with
// the same name get the same path, so whatever an earlier call left there is removed first. The
// caller deletes the folder when it is done.
std::filesystem::path freshFolder(const std::string& name) {
    const auto root =
        std::filesystem::temp_directory_path() / ("zentu-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data" / "temp");
    return root;
}

std::unique_ptr<shell::Globals> globals(platform::ScriptedDialogs& dialogs,
                                        const std::filesystem::path& root) {
    auto g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
    g->KytOEGV();
    // These relative paths match the data and data/temp folders that freshFolder makes under root.
    g->datadir = "data\\";
    g->tempdir = "data\\temp\\";
    g->IDataDir = "data\\";
    g->gvStartMode = "RENT";
    g->gvWsId = "WS1";
    // A fixed date, with the clock set to the same day, keeps results independent of the day the
    // benchmark runs. The schedules further down take it as their next booking date.
    g->gvWsDate = engine::Date::fromYmd(2027, 1, 4);
    g->clock().set(g->gvWsDate, 9, 0, 0);
    return g;
}

// Twelve months of figures, this year's and last year's.
engine::RecordValues months(engine::RecordValues row, int n) {
    // Figures follow from the record number, so each fill is the same. For n = 5 and m = 3 this
    // year's month is 8 and last year's 15. A month can come out as zero: n = 96, m = 1 gives 97 %
    // 97 = 0.
    for (int m = 1; m <= 12; ++m) {
        // Customer rows get their months under these Invt names too, so both tables must use the
        // same column names for months and for rolldate.
        row.emplace_back(data::Invt::month(m), Value(static_cast<double>((n + m) % 97)));
        row.emplace_back(data::Invt::pymonth(m), Value(static_cast<double>((n * m) % 89)));
    }
    // A date in 2026 lies in the year before the first timed run, which works in 2027, so no
    // record starts out as already rolled.
    row.emplace_back("rolldate", Value(engine::Date::fromYmd(2026, 1, 2)));
    return row;
}

// Filling the tables happens before the timed loop; an iteration covers the item roll and the
// customer roll together. The library may call this function several times while it settles on an
// iteration count, and each call builds a new folder and starts at 2027 again.
void BM_YearRollsOf3000ItemsAnd5000Customers(benchmark::State& state) {
    const auto root = freshFolder("roll-bench");
    platform::ScriptedDialogs dialogs;
    auto g = globals(dialogs, root);
    {
        auto data = engine::Store::open(root / "data");
        data->createTable(data::Invt::definition());
        data->createTable(data::AcctInfo::definition());
        auto& areas = g->workAreas();
        auto& items = areas.use(data, data::Invt::kTable, UseMode::Shared, Buffering::Row);
        auto& customers = areas.use(data, data::AcctInfo::kTable, UseMode::Shared, Buffering::Row);
        // One transaction spans both fills, so the 8,000 records end in a single commit.
        engine::StoreTransaction writes(*data);
        for (int n = 1; n <= kItems; ++n) {
            items.append(
                months({{std::string(data::Invt::part_numbr), Value("ITEM" + std::to_string(n))},
                        {std::string(data::Invt::ytd_qty), Value(n % 500 * 1.0)},
                        {std::string(data::Invt::priorytd), Value(n % 300 * 1.0)}},
                       n));
            // The record just appended is still the current one, so the delete falls on it, and
            // update() comes after. That makes 300 deleted items here and 500 deleted customers
            // below.
            if (n % 10 == 0)
                items.deleteRecord();
            items.update();
        }
        for (int n = 1; n <= kCustomers; ++n) {
            char account[8];
            // Six digits and the terminator take 7 of the 8 bytes: customer 5000 becomes "005000".
            std::snprintf(account, sizeof account, "%06d", n);
            customers.append(months({{std::string(data::AcctInfo::acctnum), Value(account)},
                                     {std::string(data::AcctInfo::ytdsales), Value(n * 1.5)},
                                     {std::string(data::AcctInfo::lastytd), Value(n * 1.25)}},
                                    n));
            if (n % 10 == 0)
                customers.deleteRecord();
            customers.update();
        }
        writes.commit();
    }
    // Each run in a year of its own rolls every record again.
    int year = 2027;
    for (auto _ : state) {
        g->gvWsDate = engine::Date::fromYmd(year++, 1, 4);
        posting::InvtRoll(*g);
        posting::CustRoll(*g);
    }
    // Globals holds the work areas on the store, so it goes before the folder with the store's
    // files is removed.
    g.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_YearRollsOf3000ItemsAnd5000Customers)->Unit(benchmark::kMillisecond);

// The same updates in raw SQLite: per table one transaction, each record of another year read
// and its months, totals and stamp rewritten by its row id.
void BM_RawSqliteSameRolls(benchmark::State& state) {
    const auto root = freshFolder("roll-raw");
    const auto file = root / "raw.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    rawsql::exec(db, rawsql::kStoreSettings);
    // One column list serves both tables: month and prior-year month in turn, January to December.
    // The INSERT below names no columns, so its values must keep this order.
    std::string columns;
    for (int m = 1; m <= 12; ++m)
        columns += ", " + data::Invt::month(m) + " REAL, " + data::Invt::pymonth(m) + " REAL";
    for (const char* table : {"invt", "acct"})
        rawsql::exec(db, std::string("CREATE TABLE ") + table +
                             " (id INTEGER PRIMARY KEY, k TEXT, deleted INTEGER, ytd REAL, "
                             "prior REAL, before REAL, rolled INTEGER" +
                             columns + ")");
    rawsql::exec(db, "BEGIN");
    for (const auto& [table, count] : {std::pair{"invt", kItems}, std::pair{"acct", kCustomers}}) {
        for (int n = 1; n <= count; ++n) {
            // Values follow the CREATE TABLE order. Row 10 starts 10, 'K10', 1, 10, 10, 0, 2026,
            // and its first month pair is 11, 10.
            std::string values = std::to_string(n) + ", 'K" + std::to_string(n) + "', " +
                                 (n % 10 == 0 ? "1" : "0") + ", " + std::to_string(n % 500) + ", " +
                                 std::to_string(n % 300) + ", 0, 2026";
            for (int m = 1; m <= 12; ++m)
                values += ", " + std::to_string((n + m) % 97) + ", " + std::to_string((n * m) % 89);
            rawsql::exec(db, std::string("INSERT INTO ") + table + " VALUES (" + values + ")");
        }
    }
    rawsql::exec(db, "COMMIT");
    // SQLite works out all right-hand sides from the old row before it assigns any, so a month
    // moves to last year and is zeroed in one UPDATE. A month of 8 with 15 for last year becomes 0
    // and 8. The trailing comma is needed because the total columns are joined on behind.
    std::string set;
    for (int m = 1; m <= 12; ++m)
        set += data::Invt::pymonth(m) + " = " + data::Invt::month(m) + ", ";
    for (int m = 1; m <= 12; ++m)
        set += data::Invt::month(m) + " = 0, ";
    int year = 2027;
    for (auto _ : state) {
        for (const char* table : {"invt", "acct"}) {
            // IMMEDIATE takes the write lock at the start, so the transaction need not upgrade
            // from reading to writing at its first UPDATE.
            rawsql::exec(db, "BEGIN IMMEDIATE");
            // The select stays open while its own table is updated. That works because rows come
            // in id order and the update leaves id alone: a changed row is already behind the
            // cursor and is not met again. Rows marked deleted are rolled as well, since nothing
            // filters them out.
            rawsql::RawStatement read(db, std::string("SELECT id FROM ") + table +
                                              " WHERE rolled <> ?1 ORDER BY id");
            rawsql::RawStatement write(db, std::string("UPDATE ") + table + " SET " + set +
                                               "before = prior, prior = ytd, rolled = ?1 "
                                               "WHERE id = ?2");
            sqlite3_bind_int(read.get(), 1, year);
            while (read.step()) {
                sqlite3_bind_int(write.get(), 1, year);
                sqlite3_bind_int64(write.get(), 2, sqlite3_column_int64(read.get(), 0));
                write.step();
                // A statement must be reset before it can be bound again for the next row.
                write.reset();
            }
            read.reset();
            rawsql::exec(db, "COMMIT");
        }
        // Moves on once both tables are done. Without it the next run would find rolled equal to
        // the year in each row and update nothing.
        ++year;
    }
    sqlite3_close(db);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_RawSqliteSameRolls)->Unit(benchmark::kMillisecond);

// 100 schedules of frequency 0, due at every run, each copying a template of two lines (tables
// rented, plates sold) for its own customer: one run makes 100 orders.
void BM_ReInvcOver100DueSchedules(benchmark::State& state) {
    namespace d = data;
    const auto root = freshFolder("reinvc-bench");
    platform::ScriptedDialogs dialogs;
    auto g = globals(dialogs, root);
    auto data = engine::Store::open(root / "data");
    auto temp = engine::Store::open(root / "data" / "temp");
    for (const engine::TableDef& def :
         {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
          d::IvcMas::definition(), d::Order::definition(), d::OrdItem::definition(),
          d::ChngLog::definition(), d::Invt::definition(), d::Avail::definition(),
          d::AvailDtl::definition(), d::Repeats::definition(), d::NewReps::definition()})
        data->createTable(def);
    temp->createTable(d::TmpOrder::definition());
    temp->createTable(d::TmpItems::definition());
    temp->createTable(d::TmpShip::definition());
    auto& areas = g->workAreas();
    areas.use(data, d::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl").appendBlank();
    for (std::string_view table :
         {d::AcctInfo::kTable, d::ShipTo::kTable, d::IvcMas::kTable, d::Order::kTable,
          d::OrdItem::kTable, d::ChngLog::kTable, d::AvailDtl::kTable, d::Invt::kTable})
        areas.use(data, table, UseMode::Shared, Buffering::Row);
    areas.use(data, d::Repeats::kTable, UseMode::Shared, Buffering::None);
    areas.use(temp, d::TmpShip::kTable, UseMode::Exclusive).appendBlank();
    auto& lines = areas.use(temp, d::TmpItems::kTable, UseMode::Exclusive);
    {
        engine::StoreTransaction writes(*temp);
        // The working lines are blank records numbered from 1 to kLines, set up once before the
        // timed loop.
        for (int n = 1; n <= d::TmpItems::kLines; ++n) {
            lines.appendBlank();
            lines.replace(d::OrdItem::linenumbr, n);
        }
        lines.update();
        writes.commit();
    }
    // The tag has to exist before setOrder can select it by name.
    temp->addTag(d::TmpItems::kTable, {"linenumbr", "linenumbr", "", false, false});
    lines.setOrder("linenumbr");
    areas.use(temp, d::TmpOrder::kTable, UseMode::Exclusive).appendBlank();
    {
        engine::StoreTransaction writes(*data);
        engine::OpenTable items(data, d::Invt::kTable);
        items.append({{std::string(d::Invt::part_numbr), Value("TABLE")},
                      {std::string(d::Invt::salescat), Value("RENT")},
                      {std::string(d::Invt::on_hand), Value(100000.0)}});
        items.append({{std::string(d::Invt::part_numbr), Value("PLATE")},
                      {std::string(d::Invt::salescat), Value("SALE")},
                      {std::string(d::Invt::on_hand), Value(100000.0)}});
        engine::OpenTable customers(data, d::AcctInfo::kTable);
        engine::OpenTable orders(data, d::Order::kTable);
        engine::OpenTable saved(data, d::OrdItem::kTable);
        engine::OpenTable repeats(data, d::Repeats::kTable);
        for (int n = 1; n <= kSchedules; ++n) {
            char account[8], number[8];
            // Template 1 belongs to customer "000101" and has order number "0000001". Seven digits
            // and the terminator fill the number buffer exactly.
            std::snprintf(account, sizeof account, "%06d", n + 100);
            std::snprintf(number, sizeof number, "%07d", n);
            customers.append({{std::string(d::AcctInfo::acctnum), Value(account)},
                              {std::string(d::AcctInfo::typeabbr), Value("CB")}});
            orders.append({{std::string(d::Order::ordernumbr), Value(number)},
                           {std::string(d::Order::custnumbr), Value(account)},
                           {std::string(d::Order::status), Value("POSTED")}});
            int line = 0;
            for (const auto& [item, cat] : {std::pair{"TABLE", "RENT"}, std::pair{"PLATE", "SALE"}})
                saved.append({{std::string(d::OrdItem::ordernumbr), Value(number)},
                              {std::string(d::OrdItem::linenumbr), Value(++line)},
                              {std::string(d::OrdItem::partnumbr), Value(item)},
                              {std::string(d::OrdItem::salescat), Value(cat)},
                              {std::string(d::OrdItem::orderqnty), Value(2.0)},
                              {std::string(d::OrdItem::shipqnty), Value(2.0)}});
            // The next booking date is the workstation date, so the schedules are due from the
            // first run.
            repeats.append({{std::string(d::Repeats::order2copy), Value(number)},
                            {std::string(d::Repeats::acctnum), Value(account)},
                            {std::string(d::Repeats::periodname), Value("WEEK")},
                            {std::string(d::Repeats::perioddesc), Value("Week of START_DATE")},
                            {std::string(d::Repeats::nextbkdt), Value(g->gvWsDate)}});
        }
        writes.commit();
    }
    posting::RecurringServices services;
    orders::WorkingOrderServices base;
    // Set before base is handed to withLoading, which combines it with the booking services for
    // placing orders.
    base.restoreLine = orders::restoreLine;
    services.placing.working = orders::withLoading(base, services.booking);
    for (auto _ : state) {
        posting::ReInvc(*g, services);
        // Clearing the transcript keeps it from growing from run to run, and the pause keeps that
        // work out of the measured time.
        state.PauseTiming();
        dialogs.clearTranscript();
        state.ResumeTiming();
    }
    // A plain total read after the last run, neither a rate nor an average per iteration. The
    // table starts empty, so it covers all runs together.
    state.counters["orders"] = benchmark::Counter(
        static_cast<double>(engine::OpenTable(data, d::NewReps::kTable).recordCount()));
    // The work areas go first, then the two store handles, and the folder last, once nothing here
    // holds its files.
    g.reset();
    data.reset();
    temp.reset();
    std::filesystem::remove_all(root);
}
// Each run adds orders to the same store, so a later run works on fuller tables. A fixed count of
// three keeps that growth the same each time.
BENCHMARK(BM_ReInvcOver100DueSchedules)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
