// Two of the availability reports over generated data, each beside the same selection made
// with raw SQLite statements over copies of the same tables (a column per field, a key column
// per tag with its index, the program's store settings):
// - the item maxima of the overbooking report (choice 2) over a year of 1,000 items: 365,000
//   day rows, a tenth of them overbooked, and 50,000 bookings; the raw yardstick fills the two
//   work tables with the deepest day of each item and its bookings of the period;
// - the internal sales report over 10,000 orders of three lines each, half of them returned by
//   the two reported accounts, priced by a default rule and two special rules; the raw
//   yardstick copies the same orders and lines and prices them with UPDATE statements.
// The work tables are made anew at every iteration, in both.
#include "availability/internal_sales.h"
#include "availability/overbooking_reports.h"
#include "bench_location.h"
#include "data/availability.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "raw_location.h"
#include "raw_tables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zentu::availability {
namespace {

using bench::check;
using bench::freshFolder;
using bench::itemNumber;
using engine::Date;
using engine::Value;

// The sizes set the proportions of the data. 1,000 items times 365 days give the day rows. A
// booking takes item n % 1000 and day n % 365, a pair that first repeats after 73,000 bookings, so
// 50,000 bookings never share both, and each item gets 50 of them.
constexpr int kItems = 1000;
constexpr int kDays = 365;
constexpr int kBookings = 50000;
constexpr int kOrders = 10000;
const Date kFirst = Date::fromYmd(2027, 1, 1);

// Pads with zeros to seven digits, so 42 becomes "0000042" and text order equals number order. The
// buffer has room for the longest int.
std::string orderNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}

// Takes several statements separated by semicolons and runs them in turn, stopping at the first
// that fails. Rows are dropped because no callback is given.
void rawExec(sqlite3* db, const std::string& sql) {
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

// The raw copy of a location's tables, in a database file of its own.
struct RawCopy {
    explicit RawCopy(const std::filesystem::path& file) {
        check(sqlite3_open(file.string().c_str(), &db), db);
        // The negative cache size is in KiB, so this is 64 MiB. The settings belong to the
        // connection and must be made before the tables are copied and timed.
        rawExec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
                    " PRAGMA cache_size = -65536;");
    }
    // The struct owns the connection. SQLite refuses to close while prepared statements remain,
    // and rawExec leaves none. The close has to come before the folder with the file is removed.
    ~RawCopy() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Writes the reporting period into the first record of the misc table. The table must already be
// open in the work areas and hold a record, which the constructor of Location sees to before its
// call.
void setRange(shell::Globals& g, Date start, Date end) {
    engine::OpenTable& misc = g.workAreas().required(data::MiscData::kTable);
    misc.goTop();
    misc.replace({{data::MiscData::stdt, Value(start)}, {data::MiscData::endt, Value(end)}});
    misc.update();
}

struct Location : bench::BenchLocation {
    // The order of the steps counts: the temporary store is opened, the misc table created in it
    // and opened exclusively, one blank record appended, and only then is the period written into
    // that record.
    explicit Location(const std::filesystem::path& root) : BenchLocation(root) {
        g.gvStartMode = "RENT";
        temp = engine::Store::open(g.paths().resolve(g.tempdir));
        temp->createTable(data::MiscData::definition());
        g.workAreas().use(temp, data::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
        // Both ends belong to the period, hence kDays - 1: 1 January 2027 plus 364 days is 31
        // December 2027.
        setRange(g, kFirst, kFirst.addDays(kDays - 1));
    }
    std::shared_ptr<engine::Store> temp;
};

// ---- The item maxima ------------------------------------------------------------------------

struct Overbookings : Location {
    explicit Overbookings(const std::filesystem::path& root) : Location(root) {
        // One transaction spans both loads, 415,000 rows in all, so that they are not committed
        // one by one. Nothing counts as loaded until the commit at the end.
        engine::StoreTransaction load(*store);
        engine::OpenTable days(store, data::Avail::kTable);
        for (int item = 1; item <= kItems; ++item)
            for (int day = 0; day < kDays; ++day) {
                // As 13 and 10 share no factor, each item is overbooked on exactly one day in ten.
                // For item 1, day 1 gives 7 + 13 = 20, so 12 are ordered of 10 owned and -2 are
                // available; day 0 gives 7, so 4 are ordered and 6 available. The overbooked days
                // all tie at -2, which makes the tie-break of the maxima matter.
                const double ordered = (item * 7 + day * 13) % 10 == 0 ? 12 : 4;
                days.append({{std::string(data::Avail::date), Value(kFirst.addDays(day))},
                             {std::string(data::Avail::partnumbr), Value(itemNumber(item))},
                             {std::string(data::Avail::owned), Value(10)},
                             {std::string(data::Avail::ordered), Value(ordered)},
                             {std::string(data::Avail::available), Value(10 - ordered)}});
            }
        engine::OpenTable detail(store, data::AvailDtl::kTable);
        // Five bookings in a row share an order number, which gives orders 1 to 10,000. Their
        // quantities are independent of the ordered figures in the day rows.
        for (int n = 0; n < kBookings; ++n)
            detail.append({{std::string(data::AvailDtl::date), Value(kFirst.addDays(n % kDays))},
                           {std::string(data::AvailDtl::partnumbr),
                            Value(itemNumber(1 + n % kItems))},
                           {std::string(data::AvailDtl::ordernumbr), Value(orderNumber(1 + n / 5))},
                           {std::string(data::AvailDtl::orderqty), Value(4)}});
        load.commit();
    }
};

void BM_ItemMaximaEngine(benchmark::State& state) {
    const auto root = freshFolder("maxima");
    {
        // The data is built before the loop and so stays out of the timing. The inner block ends
        // the life of the location, and with it its stores, before the folder is deleted.
        Overbookings location(root);
        for (auto _ : state)
            fillItemMaxima(location.g, false, data::AvailDtl::kTable);
        // Reads the work table left by the last iteration.
        state.counters["items"] =
            static_cast<double>(location.g.workAreas().required("availmx").recordCount());
    }
    std::filesystem::remove_all(root);
}

void BM_ItemMaximaRawSqlite(benchmark::State& state) {
    const auto root = freshFolder("maxima-raw");
    {
        Overbookings location(root);
        // Declared after the location, so it is destroyed first. Its file lies in the same folder
        // and goes with it.
        RawCopy raw(root / "raw.db");
        for (std::string_view table : {data::Avail::kTable, data::AvailDtl::kTable}) {
            engine::OpenTable t(location.store, table);
            bench::copyTable(raw.db, t);
        }
        // Dates are compared as day numbers in the copied tables, so the bounds go into the SQL as
        // plain integers.
        const std::string start = std::to_string(kFirst.dayNumber());
        const std::string end = std::to_string(kFirst.addDays(kDays - 1).dayNumber());
        for (auto _ : state) {
            // First mx takes all negative days, 36,500 rows, then keeps one per item: the lowest
            // available, and on a tie the lowest recno. Item 1 ties at -2 on days 1, 11, 21 and so
            // on, and keeps day 1. That leaves 1,000 rows. dx must come after mx, since it takes
            // only bookings of items found there, here all 50,000. Dropping a table drops its
            // index too, so the index names are free again at the next iteration.
            rawExec(raw.db,
                    "BEGIN; DROP TABLE IF EXISTS mx; DROP TABLE IF EXISTS dx;"
                    " CREATE TABLE mx AS SELECT * FROM Avail WHERE del = 0 AND available < 0"
                    " AND date BETWEEN " + start + " AND " + end + ";"
                    " DELETE FROM mx WHERE recno NOT IN (SELECT recno FROM (SELECT recno,"
                    " ROW_NUMBER() OVER (PARTITION BY partnumbr ORDER BY available, recno) AS n"
                    " FROM mx) WHERE n = 1);"
                    " CREATE INDEX mx_partmx ON mx (partnumbr, available);"
                    " CREATE TABLE dx AS SELECT * FROM AvailDtl WHERE del = 0 AND date BETWEEN " +
                        start + " AND " + end +
                        " AND partnumbr IN (SELECT partnumbr FROM mx);"
                        " CREATE INDEX dx_avldx1 ON dx (partnumbr, ordernumbr); COMMIT;");
        }
    }
    std::filesystem::remove_all(root);
}

// ---- The internal sales report --------------------------------------------------------------

struct Sales : Location {
    explicit Sales(const std::filesystem::path& root) : Location(root) {
        store->createTable(data::Order::definition());
        store->createTable(data::OrdItem::definition());
        store->createTable(data::IntSales::definition());
        engine::StoreTransaction load(*store);
        engine::OpenTable items(store, data::Invt::kTable);
        for (int item = 1; item <= kItems; ++item)
            items.append({{std::string(data::Invt::part_numbr), Value(itemNumber(item))},
                          {std::string(data::Invt::price), Value(10.0 + item % 7)}});
        engine::OpenTable orders(store, data::Order::kTable);
        engine::OpenTable lines(store, data::OrdItem::kTable);
        // Indexed by n % 4, so the first two, the reported accounts, get the orders whose number
        // leaves 0 or 1.
        const char* customers[] = {"000101", "000102", "000200", "000300"};
        const char* descs[] = {"CHAIR WHITE FOLDING", "CHAIR BLACK", "TABLE ROUND"};
        for (int n = 1; n <= kOrders; ++n) {
            // Orders are spread over the year by their return date. One returned on 1 January
            // ships in the year before, yet still belongs to the period, because the selection
            // goes by instoredt.
            const Date in = kFirst.addDays(n % kDays);
            const std::string customer = customers[n % 4];
            // Each fiftieth order is a quote. Of these 200, the 100 with a number divisible by 100
            // fall to account 000101, so 4,900 of the 5,000 orders of the reported accounts
            // remain, with 14,700 lines.
            orders.append({{std::string(data::Order::ordernumbr), Value(orderNumber(n))},
                           {std::string(data::Order::custnumbr), Value(customer)},
                           {std::string(data::Order::status), Value(n % 50 ? "POSTED" : "QUOTE")},
                           {std::string(data::Order::toshipdt), Value(in.addDays(-2))},
                           {std::string(data::Order::instoredt), Value(in)},
                           {std::string(data::Order::invoicedt), Value(in)}});
            // The line number also serves as quantity and picks the description, so each order has
            // one white chair, two black chairs and three tables. Order 1 gets items 5, 6 and 7.
            for (int line = 1; line <= 3; ++line)
                lines.append({{std::string(data::OrdItem::ordernumbr), Value(orderNumber(n))},
                              {std::string(data::OrdItem::linenumbr), Value(line)},
                              {std::string(data::OrdItem::custnumbr), Value(customer)},
                              {std::string(data::OrdItem::partnumbr),
                               Value(itemNumber(1 + (n * 3 + line) % kItems))},
                              {std::string(data::OrdItem::partdesc), Value(descs[line - 1])},
                              {std::string(data::OrdItem::orderqnty), Value(line)}});
        }
        engine::OpenTable rules(store, data::IntSales::kTable);
        // The two special rules overlap on purpose of the data: a white chair fits both CHAIR and
        // CHAIR WHITE. The longer text stands second, and the SQL below applies the rules in the
        // same order, the later one winning.
        rules.append({{std::string(data::IntSales::reg1cd), Value("RENT")},
                      {std::string(data::IntSales::reg1prcnt), Value(50)},
                      {data::IntSales::spccd(1), Value("CHAIRS")},
                      {data::IntSales::spctval(1), Value("CHAIR")},
                      {data::IntSales::spcprice(1), Value(2)},
                      {data::IntSales::spccd(2), Value("WHITE")},
                      {data::IntSales::spctval(2), Value("CHAIR WHITE")},
                      {data::IntSales::spcpcnt(2), Value(40)}});
        load.commit();
        // The report receives only the globals, so the tables are opened in the work areas, after
        // the load is committed.
        for (std::string_view table : {data::Order::kTable, data::OrdItem::kTable,
                                       data::Invt::kTable})
            g.workAreas().use(store, table);
    }
};

void BM_IntSalesRptEngine(benchmark::State& state) {
    const auto root = freshFolder("intsales");
    {
        Sales location(root);
        AvailabilityServices services;
        for (auto _ : state) {
            // The transcript is emptied so that it does not grow from one iteration to the next.
            // The two answers are queued again before each run, in the order of the questions.
            location.dialogs.clearTranscript();
            location.dialogs.answer(platform::Answer::Yes); // all orders
            location.dialogs.answer(platform::Answer::Yes); // details
            IntSalesRpt(location.g, services, "000101,000102,");
        }
        state.counters["lines"] =
            static_cast<double>(location.g.workAreas().required("tmpitmpk").recordCount());
    }
    std::filesystem::remove_all(root);
}

void BM_IntSalesRptRawSqlite(benchmark::State& state) {
    const auto root = freshFolder("intsales-raw");
    {
        Sales location(root);
        RawCopy raw(root / "raw.db");
        // The rules table is not copied, because its percentages and its fixed price are written
        // into the UPDATE statements.
        for (std::string_view table : {data::Order::kTable, data::OrdItem::kTable,
                                       data::Invt::kTable}) {
            engine::OpenTable t(location.store, table);
            bench::copyTable(raw.db, t);
        }
        const std::string start = std::to_string(kFirst.dayNumber());
        const std::string end = std::to_string(kFirst.addDays(kDays - 1).dayNumber());
        // Looks up the price of the item on the line being updated; ip is the table of the
        // enclosing UPDATE. An item not found gives NULL, which coalesce turns into 0.
        const std::string list = "(SELECT price FROM Invt WHERE Invt.part_numbr = ip.partnumbr)";
        for (auto _ : state) {
            // The UPDATE order decides the price: the default for all lines, then CHAIRS, then
            // WHITE over it. Order 1 gives 0.4 * 15 = 6 for one white chair, 2 * 2 = 4 for two
            // black chairs and 0.5 * 10 * 3 = 15 for three tables. priceext comes last since it
            // needs the final price1. Order is quoted because it is an SQL keyword, and rtrim
            // removes padding before the comparisons.
            rawExec(raw.db,
                    "BEGIN; DROP TABLE IF EXISTS op; DROP TABLE IF EXISTS ip;"
                    " CREATE TABLE op AS SELECT * FROM \"Order\" WHERE del = 0 AND instoredt"
                    " BETWEEN " + start + " AND " + end +
                        " AND custnumbr IN ('000101', '000102')"
                        " AND rtrim(status) NOT LIKE 'CANCELLED%' AND rtrim(status) <> 'QUOTE'"
                        " ORDER BY k_dtaccord;"
                        " CREATE TABLE ip AS SELECT * FROM OrdItem WHERE del = 0 AND ordernumbr IN"
                        " (SELECT ordernumbr FROM op) AND rtrim(partnumbr) <> '' ORDER BY k_ordln;"
                        " UPDATE ip SET catcode = 'RENT', price1 = 0.5 * coalesce(" + list + ", 0);"
                        " UPDATE ip SET catcode = 'CHAIRS' WHERE upper(partdesc) LIKE 'CHAIR%';"
                        " UPDATE ip SET price1 = 2 WHERE catcode = 'CHAIRS';"
                        " UPDATE ip SET catcode = 'WHITE' WHERE upper(partdesc) LIKE 'CHAIR WHITE%';"
                        " UPDATE ip SET price1 = 0.4 * coalesce(" + list + ", 0) WHERE catcode = 'WHITE';"
                        " UPDATE ip SET priceext = price1 * orderqnty;"
                        " CREATE INDEX ip_catdesc ON ip (custnumbr, catcode, partdesc); COMMIT;");
        }
    }
    std::filesystem::remove_all(root);
}

// With a fixed count the library need not call the function repeatedly to find one, so the costly
// load is done once for three timed runs.
BENCHMARK(BM_ItemMaximaEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ItemMaximaRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntSalesRptEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IntSalesRptRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::availability

BENCHMARK_MAIN();
