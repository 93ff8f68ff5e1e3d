// The tracking window's Refresh on one item's 5,000 rows in a journal of 100,000 (20 items of
// 5,000 rows each, recorded in turn), beside the same reads done with raw SQLite prepared
// statements on a table of the same shape (a column per field, a key column with an index on key
// and record number). "Raw" is the yardstick of "Engine".
//
// Refresh: the item's run over the period (its rows in time order from the first dated on or
// after the start until one dated after the end), the work table of its losses in the period
// made anew in the temp store and read for the loss figures, and the additions pane positioned
// on the item's first addition.
#include "data/company.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "records/invt_trk.h"
#include "shell/globals.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace zentu::records {
namespace {

using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;
using engine::Value;

// Item numbers run from 1 to kItems and have to stay below 60: the stamps add the item to a
// multiple of 60, and a larger number would run into the next row's stamp.
constexpr int kItems = 20;
constexpr int kRowsPerItem = 5000;

// The padding to 15 characters ("ITEM07" and nine spaces) puts the stamp at the same place in each
// raw key, so a range that begins with the number takes in that item's rows alone.
std::string itemNumber(int item) {
    char text[16];
    std::snprintf(text, sizeof text, "ITEM%02d", item);
    std::string out = text;
    out.resize(15, ' ');
    return out;
}

// Row n of an item: a date over 2026, every fourth row a loss with a reason.
engine::Date rowDate(int n) {
    // Multiplying before dividing spreads the rows evenly: row 13 gives 4745 / 5000 = 0, still
    // January 1, row 14 gives day 1, and row 4999 gives day 364, December 31. The date never falls
    // as n rises, which the early stop in BM_RefreshRaw depends on.
    return engine::Date::fromYmd(2026, 1, 1).addDays(n * 365 / kRowsPerItem);
}
bool isLoss(int n) {
    return n % 4 == 3;
}

// Holds the same journal twice, once in the engine's store and once in a plain SQLite file. Both
// loaders take their rows from itemNumber, rowDate and isLoss, so a change to the data has to be
// made in both.
class Data {
public:
    // Built on the first call and shared by both benchmarks. They call it before their timed
    // loops, so the loading is not measured.
    static Data& get() {
        static Data data;
        return data;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    sqlite3* raw = nullptr;

    // The globals with their work areas go before the stores those areas were opened on, and the
    // folder goes last, once the databases in it are closed. The error code keeps a failed removal
    // from throwing out of the destructor.
    ~Data() {
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    Data() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-tracking-bench-" + std::to_string(std::random_device{}()));
        // The folders are made, and the directory settings below filled in, before buildEngine
        // resolves those settings and opens stores on them.
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->clock().set(engine::Date::fromYmd(2026, 12, 31));
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->IDataDir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(data::Invt::definition());
        store->createTable(data::CoCtrl::definition());
        store->createTable(data::InvtTrac::definition());
        auto& areas = g->workAreas();
        areas.use(store, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(data::CoCtrl::kAlias))
            .appendBlank();
        auto& invt = areas.use(store, data::Invt::kTable, engine::UseMode::Shared,
                               engine::Buffering::Row);
        auto& journal = areas.use(store, data::InvtTrac::kTable, engine::UseMode::Shared,
                                  engine::Buffering::None);
        // One transaction spans all 100,020 appends, so the load does not pay for a commit per
        // row.
        engine::StoreTransaction load(*store);
        for (int item = 1; item <= kItems; ++item)
            invt.append({{std::string(data::Invt::part_numbr), Value(itemNumber(item))}});
        // The item table is opened with row buffering and the journal with none, so only the item
        // table is updated before the commit.
        invt.update();
        for (int n = 0; n < kRowsPerItem; ++n) {
            for (int item = 1; item <= kItems; ++item) {
                journal.append(
                    {{std::string(data::InvtTrac::itemnum), Value(itemNumber(item))},
                     {std::string(data::InvtTrac::trancode), Value(isLoss(n) ? "L" : "A")},
                     {std::string(data::InvtTrac::vendorcust), Value(isLoss(n) ? "C" : "V")},
                     {std::string(data::InvtTrac::trandate), Value(rowDate(n))},
                     {std::string(data::InvtTrac::tranamt), Value(1)},
                     {std::string(data::InvtTrac::newbalance), Value(n % 90 + 1)},
                     {std::string(data::InvtTrac::reason), Value(isLoss(n) ? "PAID" : "")},
                     {std::string(data::InvtTrac::price), Value(2.5)},
                     {std::string(data::InvtTrac::timestamp),
                      Value(engine::DateTime(engine::Date::fromYmd(2026, 1, 1).addDays(n / 20),
                                             (n % 20) * 60 + item))}});
            }
        }
        load.commit();
        journal.setOrder("itemnumtm");
        invt.setOrder("itemnum");
        // Leaves the item table on item 7, the item whose key BM_RefreshRaw builds for itself. The
        // two must name the same item.
        invt.seek(Value(itemNumber(7)), engine::SeekMode::Exact);
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        exec(raw, "CREATE TABLE invttrac (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT "
                  "0, itemnum TEXT, acctname TEXT, vendorcust TEXT, trancode TEXT, trandate INT, "
                  "tranamt REAL, newbalance REAL, reason TEXT, price REAL, ordernumbr TEXT, "
                  "usercd TEXT, timestamp TEXT, trackstart REAL, storestart REAL, costart REAL, "
                  "k_itemnumtm TEXT);"
                  "CREATE INDEX invttrac_itemnumtm ON invttrac (k_itemnumtm, recno);");
        exec(raw, "BEGIN");
        {
            // ?1 and ?7 are each used twice, as columns of their own and joined as the key. The
            // NULL lets SQLite number the records, so row n of item i becomes record n * 20 + i
            // and an item's rows lie 20 apart.
            RawStatement insert(raw, "INSERT INTO invttrac VALUES (NULL, 0, ?1, '', ?2, ?3, ?4, "
                                     "1, ?5, ?6, 2.5, '', '', ?7, 0, 0, 0, ?1 || ?7)");
            for (int n = 0; n < kRowsPerItem; ++n) {
                for (int item = 1; item <= kItems; ++item) {
                    const std::string number = itemNumber(item);
                    const std::string stamp =
                        engine::DateTime(engine::Date::fromYmd(2026, 1, 1).addDays(n / 20),
                                         (n % 20) * 60 + item)
                            .stamp14();
                    sqlite3_bind_text(insert.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert.get(), 2, isLoss(n) ? "C" : "V", -1, SQLITE_STATIC);
                    sqlite3_bind_text(insert.get(), 3, isLoss(n) ? "L" : "A", -1, SQLITE_STATIC);
                    // Dates are stored as day numbers, the same form in which BM_RefreshRaw binds
                    // the ends of its period.
                    sqlite3_bind_int64(insert.get(), 4, rowDate(n).dayNumber());
                    sqlite3_bind_double(insert.get(), 5, n % 90 + 1);
                    sqlite3_bind_text(insert.get(), 6, isLoss(n) ? "PAID" : "", -1, SQLITE_STATIC);
                    sqlite3_bind_text(insert.get(), 7, stamp.c_str(), -1, SQLITE_TRANSIENT);
                    insert.step();
                    insert.reset();
                }
            }
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// The period of the window: the year's first half.
void setPeriod(shell::Globals& g) {
    g.gvItStDt = engine::Date::fromYmd(2026, 1, 1);
    g.gvItEnDt = engine::Date::fromYmd(2026, 6, 30);
}

// The form is built and the period set once, outside the loop, so only refresh and the reading of
// its figures are timed.
void BM_RefreshEngine(benchmark::State& state) {
    Data& d = Data::get();
    InvtTrkForm form(*d.g, {});
    setPeriod(*d.g);
    for (auto _ : state) {
        form.refresh();
        benchmark::DoNotOptimize(form.figures().ending);
    }
    state.SetItemsProcessed(state.iterations() * kRowsPerItem);
}

// Does the reads of one refresh by hand: the run, the losses table, then the first addition. For
// this data the period holds rows 0 to 2479, of which 1,860 are additions and 620 losses.
void BM_RefreshRaw(benchmark::State& state) {
    Data& d = Data::get();
    const std::string key = itemNumber(7);
    const std::int64_t start = engine::Date::fromYmd(2026, 1, 1).dayNumber();
    const std::int64_t end = engine::Date::fromYmd(2026, 6, 30).dayNumber();
    // The upper bound is the padded number followed by '~', which sorts after the digits of a
    // stamp, so the range covers the item's keys and the index serves both the search and the
    // order.
    RawStatement run(d.raw, "SELECT trandate, trancode, vendorcust, tranamt, newbalance, price, "
                            "acctname FROM invttrac WHERE k_itemnumtm >= ?1 AND k_itemnumtm < ?1 "
                            "|| '~' AND del = 0 ORDER BY k_itemnumtm, recno");
    RawStatement first(d.raw, "SELECT recno FROM invttrac WHERE k_itemnumtm >= ?1 AND "
                              "k_itemnumtm < ?1 || '~' AND trancode = 'A' AND trandate BETWEEN ?2 "
                              "AND ?3 AND del = 0 ORDER BY k_itemnumtm, recno LIMIT 1");
    for (auto _ : state) {
        // The run.
        double ending = 0;
        double added = 0;
        bool inRun = false;
        sqlite3_bind_text(run.get(), 1, key.c_str(), -1, SQLITE_STATIC);
        while (run.step()) {
            const std::int64_t date = sqlite3_column_int64(run.get(), 0);
            // Only rows ahead of the run are skipped. Once it has begun, the date is tested
            // against the end alone.
            if (!inRun && date < start)
                continue;
            // Row 2480 is dated July 1 and ends the loop, so the later half of the item is not
            // read. This holds only because key order is date order.
            if (date > end)
                break;
            inRun = true;
            // Overwritten on each row, so the last row of the period leaves its balance: 2479 % 90
            // + 1 = 50.
            ending = sqlite3_column_double(run.get(), 4);
            if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(run.get(), 1))) ==
                "A")
                added += sqlite3_column_double(run.get(), 3);
            benchmark::DoNotOptimize(sqlite3_column_text(run.get(), 6));
        }
        // After the break the statement is still in the middle of its rows. SQLite refuses to drop
        // a table while a read is open on the connection, and refuses new bindings on a statement
        // that has not been reset.
        run.reset();
        // The losses work table, made anew and read.
        exec(d.raw, "BEGIN; DROP TABLE IF EXISTS losses; CREATE TABLE losses AS SELECT * FROM "
                    "invttrac WHERE 0;");
        {
            // Prepared inside the loop because the table it fills has just been made anew, so
            // preparing it is part of the measured time. BETWEEN takes in both end dates, as the
            // run above does.
            RawStatement copy(d.raw, "INSERT INTO losses SELECT * FROM invttrac WHERE k_itemnumtm "
                                     ">= ?1 AND k_itemnumtm < ?1 || '~' AND del = 0 AND trancode "
                                     "= 'L' AND trandate BETWEEN ?2 AND ?3 ORDER BY k_itemnumtm, "
                                     "recno");
            sqlite3_bind_text(copy.get(), 1, key.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int64(copy.get(), 2, start);
            sqlite3_bind_int64(copy.get(), 3, end);
            copy.step();
        }
        exec(d.raw, "COMMIT");
        double lost = 0;
        {
            // Row ids follow the order of insertion, so the losses come back in the key order they
            // were copied in.
            RawStatement read(d.raw, "SELECT tranamt, vendorcust, reason FROM losses ORDER BY rowid");
            while (read.step()) {
                lost += sqlite3_column_double(read.get(), 0);
                benchmark::DoNotOptimize(sqlite3_column_text(read.get(), 2));
            }
        }
        // The additions pane on its first row.
        sqlite3_bind_text(first.get(), 1, key.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(first.get(), 2, start);
        sqlite3_bind_int64(first.get(), 3, end);
        first.step();
        // LIMIT 1 still leaves the statement on its row, so it needs the reset before the next
        // turn binds it and drops the losses table.
        first.reset();
        benchmark::DoNotOptimize(ending + added + lost);
    }
    // Counts all 5,000 rows of the item, not the 2,480 in the period. BM_RefreshEngine counts the
    // same, so the two rates can be compared.
    state.SetItemsProcessed(state.iterations() * kRowsPerItem);
}

BENCHMARK(BM_RefreshEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshRaw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::records

BENCHMARK_MAIN();
