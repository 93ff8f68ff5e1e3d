// The purchasing steps over a 10,000-item inventory, each beside the same work done with raw
// SQLite prepared statements on tables of the same shape (a column per field used, an index on
// the item number). Each "Raw" benchmark is the yardstick of the "Engine" one of the same name.
//
// Selection: the low items (one in 20, so 500) found by a walk of the items in item-number
// order and copied into a working table made afresh in the temp folder, in one transaction.
// OrderStock: "Order Stock" over those 500 lines in one step: each item's on order, last order
// date, vendor, part number, cost and price changed from the record as it stands, each line
// marked ordered and stamped with the PO name, and appended to the PO lines.
// Recording: a PO of 500 lines received in one step: each item's on hand, on order, cost
// (averaged), receipt date and the line's fields written, the working line and its PO line
// marked received.
#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "data/purchasing.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "purchasing/receiving.h"
#include "purchasing/stock_orders.h"
#include "shell/globals.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace zentu::purchasing {
namespace {

using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;
namespace d = zentu::data;
using engine::Value;

constexpr int kItems = 10000;
// This must equal the number of low items, 10000 / 20 = 500. The PO lines are made by counting low
// items up to kLines, and the last of them is item 10000, so a smaller kItems would put items on a
// PO that the inventory does not have.
constexpr int kLines = 500;
// The low items' level: high enough that they stay low however often they are ordered.
constexpr int kHighLevel = 1000000;
// Runs of the steps whose working tables are made untimed before each: a fixed count, so that
// the untimed setting up does not stretch the run.
constexpr int kRuns = 20;

// Zero padding makes text order the same as number order: 20 becomes IT000020 and 10000 becomes
// IT010000.
std::string itemNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "IT%06d", n);
    return buffer;
}

// Picks items 20, 40 and so on up to 10000. The inventory, the engine's PO lines and the raw PO
// lines all ask this function, so they agree on the same 500 items.
bool low(int n) {
    return n % 20 == 0;
}

// The inventory in both forms, the engine's stores and a raw SQLite file, filled with the same
// items. All the benchmarks share the one object, so what one step writes is still there for the
// next: quantities on hand and on order carry over from run to run.
class Data {
public:
    static Data& get() {
        // Built at the first call and destroyed when the program ends. The benchmarks call get()
        // ahead of their loops, so the loading is not timed.
        static Data data;
        return data;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    sqlite3* raw = nullptr;
    // The number of the last PO made. It keeps rising for as long as the program runs, so no two
    // POs share a name.
    int poNumber = 0;

    // The Globals go before the stores that their work areas have open, and the raw file is closed
    // before the folder is removed. The error code keeps remove_all from throwing out of a
    // destructor; a folder that cannot be removed is left behind.
    ~Data() {
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A PO of kLines lines under a new name; the name.
    std::string newPo() {
        const std::string name = "PO" + std::to_string(++poNumber);
        engine::OpenTable& lines = g->workAreas().required(d::StkOrder::kTable);
        engine::StoreTransaction add(*store);
        // n walks the item numbers and made counts the low ones, so the loop ends at n = 10000
        // with 500 lines. The items are those of the selection.
        for (int n = 1, made = 0; made < kLines; ++n) {
            if (!low(n))
                continue;
            ++made;
            // The cost of 3.0 differs from the 2.0 the inventory is loaded with, so averaging a
            // receipt changes the item's cost. The lines are marked as applied, that is, already
            // ordered, as the raw PO lines are.
            lines.append({{std::string(d::StkOrder::stkordcd), Value(name)},
                          {std::string(d::StkOrder::part_numbr), Value(itemNumber(n))},
                          {std::string(d::StkOrder::reord_qty), Value(5)},
                          {std::string(d::StkOrder::reord_levl), Value(kHighLevel)},
                          {std::string(d::StkOrder::cost), Value(3.0)},
                          {std::string(d::StkOrder::applied), Value(true)}});
        }
        lines.update();
        add.commit();
        return name;
    }

private:
    Data() {
        // The random suffix keeps two runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-purchasing-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        // A fixed day rather than today's; the raw statements write the same day as a literal.
        g->gvWsDate = engine::Date::fromYmd(2026, 6, 15);
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        // The stores are opened through the paths set on the Globals, so both name the same
        // folders. The Globals must therefore have their folders set before this is called.
        store = engine::Store::open(g->paths().resolve(g->IDataDir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        for (const engine::TableDef& def : {d::Invt::definition(), d::StkOrder::definition(),
                                            d::Vendor::definition(), d::CoCtrl::definition()})
            store->createTable(def);
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
        auto& company = areas.use(store, d::CoCtrl::kTable, engine::UseMode::Shared,
                                  engine::Buffering::Row, std::string(d::CoCtrl::kAlias));
        company.append({{std::string(d::CoCtrl::costavreg), Value(true)},
                        {std::string(d::CoCtrl::backorders), Value(true)}});
        company.update();
        auto& vendors =
            areas.use(store, d::Vendor::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        d::Vendor::writePlaceholder(vendors);
        vendors.setOrder("acctnum");
        areas.use(store, d::StkOrder::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        auto& invt =
            areas.use(store, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        engine::StoreTransaction load(*store);
        // A low item has 2 on hand against a level of 1000000; any other has 50 against a level of
        // 10 and so is not due for ordering. buildRaw loads the same figures.
        for (int n = 1; n <= kItems; ++n)
            invt.append({{std::string(d::Invt::part_numbr), Value(itemNumber(n))},
                         {std::string(d::Invt::desc), Value("Item " + std::to_string(n))},
                         {std::string(d::Invt::salescat), Value("SALE")},
                         {std::string(d::Invt::on_hand), Value(low(n) ? 2 : 50)},
                         {std::string(d::Invt::reord_levl), Value(low(n) ? kHighLevel : 10)},
                         {std::string(d::Invt::reord_qty), Value(5)},
                         {std::string(d::Invt::cost), Value(2.0)}});
        invt.update();
        load.commit();
        // Puts the work area in item-number order, the order in which the raw selection reads its
        // items.
        invt.setOrder("itemnum");
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        // rawSelection reads these columns by position, and the insert below gives its values
        // without naming columns. A column added or moved here has to be followed in both.
        exec(raw, "CREATE TABLE invt (recno INTEGER PRIMARY KEY, part_numbr TEXT, desc TEXT,"
                  " salescat TEXT, nodeplete INTEGER, on_hand REAL, on_order REAL,"
                  " reord_levl REAL, reord_qty REAL, cost REAL, price REAL, last_order TEXT,"
                  " last_rcpt TEXT, vendor_cd1 TEXT, vndr1pnum TEXT);"
                  "CREATE INDEX invt_itemnum ON invt (part_numbr, recno);"
                  "CREATE TABLE stkorder (recno INTEGER PRIMARY KEY, stkordcd TEXT,"
                  " timestamp TEXT, part_numbr TEXT, reord_qty REAL, cost REAL, price REAL,"
                  " applied INTEGER, received INTEGER, vendor_cd1 TEXT, vndr1pnum TEXT);"
                  "CREATE INDEX stkorder_codeitem ON stkorder (stkordcd, part_numbr, recno);");
        // One transaction around the 10,000 inserts; without it SQLite would commit after every
        // single one.
        exec(raw, "BEGIN");
        RawStatement insert(raw, "INSERT INTO invt VALUES (?1, ?2, ?3, 'SALE', 0, ?4, 0, ?5, 5,"
                                 " 2.0, 0, '', '', '', '')");
        for (int n = 1; n <= kItems; ++n) {
            const std::string number = itemNumber(n);
            const std::string desc = "Item " + std::to_string(n);
            sqlite3_bind_int64(insert.get(), 1, n);
            sqlite3_bind_text(insert.get(), 2, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 3, desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert.get(), 4, low(n) ? 2 : 50);
            sqlite3_bind_double(insert.get(), 5, low(n) ? kHighLevel : 10);
            insert.step();
            insert.reset();
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// The raw working table made afresh from the low items, in one transaction.
void rawSelection(sqlite3* db) {
    // WHERE 0 takes over the columns of invt and none of its rows. A table made this way has recno
    // as an ordinary column, so the statements on lwstkord identify a line by rowid. The four
    // added columns come in the order in which the insert below supplies them.
    exec(db, "BEGIN; DROP TABLE IF EXISTS lwstkord;"
             "CREATE TABLE lwstkord AS SELECT *, 0 AS applied, 0 AS received, '' AS stkordcd,"
             " '' AS timestamp FROM invt WHERE 0;");
    // Both statements are prepared after the table is made, since the second one names it.
    RawStatement walk(db, "SELECT * FROM invt ORDER BY part_numbr, recno");
    RawStatement copy(db, "INSERT INTO lwstkord SELECT *, 0, 0, '', '' FROM invt WHERE recno = ?1");
    while (walk.step()) {
        const bool nodeplete = sqlite3_column_int(walk.get(), 4) != 0;
        const double onHand = sqlite3_column_double(walk.get(), 5);
        const double onOrder = sqlite3_column_double(walk.get(), 6);
        const double level = sqlite3_column_double(walk.get(), 7);
        const double qty = sqlite3_column_double(walk.get(), 8);
        // A low item passes with 1000000 >= 2 + 0 and a quantity of 5; any other fails at 10 >= 50
        // + 0. What is already on order counts as stock, so an item ordered 20 times at 5 stands
        // at 102, still far below its level.
        if (!nodeplete && level >= onHand + onOrder && qty > 0) {
            // The row is fetched again by its record number and copied inside SQLite. Rows go in
            // by item number, so rowid order in the working table is item order.
            sqlite3_bind_int64(copy.get(), 1, sqlite3_column_int64(walk.get(), 0));
            copy.step();
            copy.reset();
        }
    }
    exec(db, "COMMIT");
}

// ---- selection ------------------------------------------------------------------------------

void BM_SelectionEngine(benchmark::State& state) {
    // Inside the benchmarks d is this object and hides the namespace alias of the same name.
    Data& d = Data::get();
    StockOrderServices services;
    for (auto _ : state) {
        // Making the form and destroying it are timed along with create().
        LwStkOrdForm form(*d.g, services);
        form.create();
    }
    // The rate counts the 10,000 items walked, not the 500 copied. The raw benchmark counts the
    // same way, so the two rates can be compared.
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_SelectionRaw(benchmark::State& state) {
    Data& d = Data::get();
    for (auto _ : state)
        rawSelection(d.raw);
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_SelectionEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionRaw)->Unit(benchmark::kMillisecond);

// ---- Order Stock ----------------------------------------------------------------------------

void BM_OrderStockEngine(benchmark::State& state) {
    Data& d = Data::get();
    StockOrderServices services;
    // create() runs in the loop with the clock stopped and reaches this callback once the working
    // table is made. The clock runs for orderStock() alone. The callback must hand back a stopped
    // clock, because the loop starts it again after create() returns.
    services.runForm = [&](StkOrderForm& form) {
        form.typePoName("JUNE");
        // The answer is put in place beforehand, so that a question asked by orderStock() does not
        // need a user.
        d.dialogs.answer(platform::Answer::Yes);
        state.ResumeTiming();
        form.orderStock();
        state.PauseTiming();
    };
    for (auto _ : state) {
        state.PauseTiming();
        // Keeps the transcript from growing from one run to the next.
        d.dialogs.clearTranscript();
        LwStkOrdForm(*d.g, services).create();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_OrderStockRaw(benchmark::State& state) {
    Data& d = Data::get();
    rawSelection(d.raw); // the working table the statements name
    // The statements stay prepared while rawSelection drops the table they name and makes it
    // again, so it has to come back with the same columns each time.
    RawStatement lines(d.raw, "SELECT rowid, part_numbr, reord_qty, cost, price, vendor_cd1,"
                              " vndr1pnum FROM lwstkord WHERE applied = 0 AND reord_qty > 0"
                              " ORDER BY rowid");
    RawStatement find(d.raw, "SELECT recno, on_order FROM invt WHERE part_numbr = ?1");
    RawStatement item(d.raw, "UPDATE invt SET on_order = ?2, last_order = '20260615',"
                             " vendor_cd1 = ?3, vndr1pnum = ?4, cost = ?5, price = ?6"
                             " WHERE recno = ?1");
    RawStatement mark(d.raw, "UPDATE lwstkord SET applied = 1, stkordcd = 'JUNE',"
                             " timestamp = '20260615100000' WHERE rowid = ?1");
    // Copies the line as it stands in the working table, PO name and time included. These are
    // written by mark, so mark has to run before save for the same line.
    RawStatement save(d.raw, "INSERT INTO stkorder (stkordcd, timestamp, part_numbr, reord_qty,"
                             " cost, price, applied, received, vendor_cd1, vndr1pnum)"
                             " SELECT stkordcd, timestamp, part_numbr, reord_qty, cost, price,"
                             " 1, 0, vendor_cd1, vndr1pnum FROM lwstkord WHERE rowid = ?1");
    for (auto _ : state) {
        state.PauseTiming();
        rawSelection(d.raw);
        state.ResumeTiming();
        exec(d.raw, "BEGIN");
        // The loop changes applied, which its own SELECT filters on. That does no harm, because
        // the walk goes by rowid and a pass updates just the line it is on, not one still to come.
        while (lines.step()) {
            const std::int64_t line = sqlite3_column_int64(lines.get(), 0);
            sqlite3_bind_text(find.get(), 1,
                              reinterpret_cast<const char*>(sqlite3_column_text(lines.get(), 1)),
                              -1, SQLITE_TRANSIENT);
            // A line whose item is not in the inventory skips the item update but is still marked
            // and saved.
            if (find.step()) {
                sqlite3_bind_int64(item.get(), 1, sqlite3_column_int64(find.get(), 0));
                // Adds to the quantity the record holds at this moment: 0 + 5 = 5 in the first
                // run, 5 + 5 = 10 in the second.
                sqlite3_bind_double(item.get(), 2,
                                    sqlite3_column_double(find.get(), 1) +
                                        sqlite3_column_double(lines.get(), 2));
                // Columns 5 and 6, the vendor and the vendor's part number, go to parameters 3 and
                // 4.
                for (int c = 5; c <= 6; ++c)
                    sqlite3_bind_text(
                        item.get(), c - 2,
                        reinterpret_cast<const char*>(sqlite3_column_text(lines.get(), c)), -1,
                        SQLITE_TRANSIENT);
                sqlite3_bind_double(item.get(), 5, sqlite3_column_double(lines.get(), 3));
                sqlite3_bind_double(item.get(), 6, sqlite3_column_double(lines.get(), 4));
                item.step();
                item.reset();
            }
            // Outside the if, because the statement has been stepped whether or not it found a
            // row, and the next bind needs it reset.
            find.reset();
            sqlite3_bind_int64(mark.get(), 1, line);
            mark.step();
            mark.reset();
            sqlite3_bind_int64(save.get(), 1, line);
            save.step();
            save.reset();
        }
        lines.reset();
        exec(d.raw, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_OrderStockEngine)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_OrderStockRaw)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

// ---- recording ------------------------------------------------------------------------------

void BM_RecordingEngine(benchmark::State& state) {
    Data& d = Data::get();
    ReceivingServices services;
    // As in the Order Stock benchmark, the callback starts the clock for the one step measured and
    // stops it again; making the PO and collecting its lines go untimed.
    services.runForm = [&](ReceivingForm& form) {
        d.dialogs.answer(platform::Answer::Yes);
        state.ResumeTiming();
        form.record();
        state.PauseTiming();
    };
    for (auto _ : state) {
        state.PauseTiming();
        d.dialogs.clearTranscript();
        RcvStkForm selection(*d.g, services);
        // Every run receives a PO of its own, because recording marks the lines as received.
        selection.typePoName(d.newPo());
        selection.getNamed();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_RecordingRaw(benchmark::State& state) {
    Data& d = Data::get();
    // Made empty so that the statements below can be prepared; each run replaces it. A later call
    // of this function finds the table already there, hence IF NOT EXISTS.
    exec(d.raw, "CREATE TABLE IF NOT EXISTS stkord AS SELECT *, recno AS porecno FROM stkorder"
                " WHERE 0");
    RawStatement lines(d.raw, "SELECT rowid, part_numbr, reord_qty, cost, porecno FROM stkord"
                              " WHERE received = 0 AND reord_qty > 0 ORDER BY rowid");
    RawStatement find(d.raw, "SELECT recno, on_hand, on_order, cost, salescat FROM invt"
                             " WHERE part_numbr = ?1");
    // Writes the level back at the value of kHighLevel, so that a received item stays low for
    // later selections.
    RawStatement item(d.raw, "UPDATE invt SET on_hand = ?2, on_order = ?3, cost = ?4,"
                             " last_rcpt = '20260615', reord_levl = 1000000 WHERE recno = ?1");
    RawStatement mark(d.raw, "UPDATE stkord SET received = 1 WHERE rowid = ?1");
    RawStatement po(d.raw, "UPDATE stkorder SET received = 1 WHERE recno = ?1");
    for (auto _ : state) {
        state.PauseTiming();
        // Removes all PO lines, those left by the raw Order Stock benchmark included, so each run
        // starts with exactly 500. The transaction opened here ends with the COMMIT after stkord
        // is made.
        exec(d.raw, "BEGIN; DELETE FROM stkorder; DROP TABLE IF EXISTS stkord;");
        {
            RawStatement add(d.raw, "INSERT INTO stkorder (stkordcd, part_numbr, reord_qty, cost,"
                                    " applied, received) VALUES ('PO', ?1, 5, 3.0, 1, 0)");
            for (int n = 1, made = 0; made < kLines; ++n) {
                if (!low(n))
                    continue;
                ++made;
                const std::string number = itemNumber(n);
                sqlite3_bind_text(add.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                add.step();
                add.reset();
            }
        }
        // Taken after the inserts, so that porecno holds the record number of each PO line; it is
        // how the loop finds that line again in stkorder.
        exec(d.raw, "CREATE TABLE stkord AS SELECT *, recno AS porecno FROM stkorder;"
                    "COMMIT");
        state.ResumeTiming();
        exec(d.raw, "BEGIN");
        while (lines.step()) {
            sqlite3_bind_text(find.get(), 1,
                              reinterpret_cast<const char*>(sqlite3_column_text(lines.get(), 1)),
                              -1, SQLITE_TRANSIENT);
            if (find.step()) {
                const double qty = sqlite3_column_double(lines.get(), 2);
                const double onHand = sqlite3_column_double(find.get(), 1);
                const double lineCost = sqlite3_column_double(lines.get(), 3);
                // The average is weighted by quantity: 2 on hand at 2.0 and 5 received at 3.0 give
                // (4 + 15) / 7, about 2.71. With nothing on hand, or less than nothing, the line's
                // cost is taken as it is, which also rules out a division by zero.
                const double cost =
                    onHand > 0 ? (onHand * sqlite3_column_double(find.get(), 3) + qty * lineCost) /
                                     (onHand + qty)
                               : lineCost;
                sqlite3_bind_int64(item.get(), 1, sqlite3_column_int64(find.get(), 0));
                sqlite3_bind_double(item.get(), 2, onHand + qty);
                // Receiving more than is on order stops at zero: with nothing on order, 0 - 5 is
                // stored as 0.
                sqlite3_bind_double(item.get(), 3,
                                    std::max(0.0, sqlite3_column_double(find.get(), 2) - qty));
                sqlite3_bind_double(item.get(), 4, cost);
                item.step();
                item.reset();
            }
            find.reset();
            // The received mark goes on both copies of the line: the working line by its rowid,
            // then the PO line by porecno.
            sqlite3_bind_int64(mark.get(), 1, sqlite3_column_int64(lines.get(), 0));
            mark.step();
            mark.reset();
            sqlite3_bind_int64(po.get(), 1, sqlite3_column_int64(lines.get(), 4));
            po.step();
            po.reset();
        }
        lines.reset();
        exec(d.raw, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_RecordingEngine)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_RecordingRaw)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

} // namespace
} // namespace zentu::purchasing

// Expands to main(), so it stands outside the namespaces.
BENCHMARK_MAIN();
