// The multi-item grid and the duplicate report over a 10,000-item inventory, each beside the same
// work done with raw SQLite prepared statements on a table of the same shape (a column per field,
// a key column with an index on key and record number). Each "Raw" benchmark is the yardstick of
// the "Engine" one of the same name.
//
// Grid: the search by number positions the item table, the grid opens on the first match (the
// record numbers of the tag read once) and 500 rows of its nine columns are read as the grid
// shows them, from the match on.
// DupChk: DUPS made anew and filled from a walk of the whole table in item-number order, deleted
// records skipped; one number in 50 is carried twice, one record in 100 is deleted.
#include "data/control.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "records/invt_checks.h"
#include "records/invt_multi_edit.h"
#include "shell/globals.h"
#include "ui/table_model.h"

#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::records {
namespace {

using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;

constexpr int kItems = 10000;
constexpr int kPage = 500;

// Every 50th item carries the number of the one before it.
std::string itemNumber(int n) {
    const int m = n % 50 == 0 ? n - 1 : n;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d-%d", (m * 7919) % 100000, m % 7);
    return buffer;
}

std::string description(int n) {
    static const char* const kWords[] = {"CHAIR", "TABLE", "TENT", "LINEN", "LIGHT", "STAGE"};
    return std::string(kWords[n % 6]) + " " + std::to_string(n * 31 % 9973);
}

bool deleted(int n) {
    return n % 100 == 37;
}

class Data {
public:
    static Data& get() {
        static Data data;
        return data;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    sqlite3* raw = nullptr;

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
                   ("zentu-records-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->OEType = "RENTAL & STORE";
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->IDataDir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(data::Invt::definition());
        temp->createTable(data::MiscData::definition());
        g->workAreas()
            .use(temp, data::MiscData::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                 "miscdata")
            .appendBlank();
        auto& invt = g->workAreas().use(store, data::Invt::kTable, engine::UseMode::Shared,
                                        engine::Buffering::Row);
        engine::StoreTransaction load(*store);
        for (int n = 1; n <= kItems; ++n) {
            invt.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                         {std::string(data::Invt::desc), description(n)},
                         {std::string(data::Invt::salescat), std::string("RENT")},
                         {std::string(data::Invt::price), n * 0.5},
                         {std::string(data::Invt::on_hand), n % 40}});
            if (deleted(n))
                invt.deleteRecord();
        }
        invt.update();
        load.commit();
        invt.setOrder("itemnum");
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        // The item table copied whole: every field a column at full width, the record number,
        // the deleted mark and each tag's key as an indexed column.
        engine::OpenTable copied(store, data::Invt::kTable);
        availability::bench::copyTable(raw, copied);
    }

    std::filesystem::path m_folder;
};

const std::vector<ui::TableColumn>& gridColumns() {
    static const std::vector<ui::TableColumn> columns = [] {
        std::vector<ui::TableColumn> out;
        for (const auto& [field, heading] : InvtEdLs::columns())
            out.push_back({field, heading});
        return out;
    }();
    return columns;
}

// ---- the grid ----------------------------------------------------------------------------------

void BM_GridPagedEngine(benchmark::State& state) {
    Data& d = Data::get();
    engine::OpenTable& invt = d.g->workAreas().required("invt");
    for (auto _ : state) {
        InvtPkBy search(*d.g);
        search.typeText("5");
        search.searchBy(MultiSearch::PartNumber);
        InvtEdLs grid(*d.g, *search.gridKey());
        ui::TableModel model(invt, gridColumns());
        const int first = grid.current() ? model.rowOf(*grid.current()).value_or(0) : 0;
        for (int row = first; row < first + kPage && model.readTo(row); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}

void BM_GridPagedRaw(benchmark::State& state) {
    Data& d = Data::get();
    RawStatement order(d.raw, "SELECT recno FROM invt ORDER BY k_itemnum, recno");
    RawStatement seek(d.raw, "SELECT recno FROM invt WHERE k_itemnum >= ?1 "
                             "ORDER BY k_itemnum, recno LIMIT 1");
    RawStatement read(d.raw, "SELECT part_numbr, abbrcat, salescat, desc, weight, price, "
                             "per_qty, taxable, on_hand FROM invt WHERE recno = ?1");
    for (auto _ : state) {
        sqlite3_bind_text(seek.get(), 1, "5", -1, SQLITE_STATIC);
        const std::int64_t at = seek.step() ? sqlite3_column_int64(seek.get(), 0) : 0;
        seek.reset();
        std::vector<std::int64_t> recnos;
        std::size_t first = 0;
        while (order.step()) {
            recnos.push_back(sqlite3_column_int64(order.get(), 0));
            if (recnos.back() == at)
                first = recnos.size() - 1;
        }
        order.reset();
        const std::size_t last = std::min(recnos.size(), first + kPage);
        for (std::size_t row = first; row < last; ++row) {
            sqlite3_bind_int64(read.get(), 1, recnos[row]);
            read.step();
            for (int column = 0; column < 9; ++column)
                benchmark::DoNotOptimize(std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(read.get(), column))));
            read.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}

BENCHMARK(BM_GridPagedEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPagedRaw)->Unit(benchmark::kMillisecond);

// ---- the duplicate report ---------------------------------------------------------------------

void BM_DupChkEngine(benchmark::State& state) {
    Data& d = Data::get();
    DupChkServices services;
    services.browse = [](engine::OpenTable& dups) { benchmark::DoNotOptimize(dups.recordCount()); };
    for (auto _ : state) {
        state.PauseTiming();
        d.dialogs.clearTranscript();
        d.dialogs.answer(platform::Answer::No); // "Print info?"
        state.ResumeTiming();
        InvtDupChk(*d.g, services);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

// DUPS made anew and filled in one commit, as the engine makes it in one commit of the temp
// folder; the walk reads each live record's number and record number in tag order.
// What the yardstick may pay beside its row work, as the engine pays it: each row read with its
// place in the tag (deleted mark and the tag's key, the last columns of the row); rows read in
// runs of at most 256 from the place the last run ended, as rows read ahead are trusted only a
// short while; each row held as a work area holds a record (a value for every field, those not
// read marked so, the key as a value).
struct RawPromises {
    bool tagPlace = false;
    bool runs = false;
    bool rowsHeld = false;
};

void dupChkRaw(benchmark::State& state, RawPromises promises) {
    Data& d = Data::get();
    const std::string columns =
        promises.tagPlace || promises.runs ? "part_numbr, recno, del, k_itemnum" : "part_numbr, recno";
    RawStatement walk(d.raw, "SELECT " + columns + " FROM invt WHERE del = 0 "
                                                   "ORDER BY k_itemnum, recno");
    RawStatement ties(d.raw, "SELECT " + columns + " FROM invt WHERE del = 0 AND k_itemnum = ?1 "
                                                   "AND recno > ?2 ORDER BY recno LIMIT ?3");
    RawStatement beyond(d.raw, "SELECT " + columns + " FROM invt WHERE del = 0 AND "
                                                     "k_itemnum > ?1 ORDER BY k_itemnum, recno "
                                                     "LIMIT ?3");
    engine::OpenTable& invt = d.g->workAreas().required("invt");
    const std::size_t width = invt.fields().size();
    const std::size_t partAt = *invt.fieldIndex(data::Invt::part_numbr);
    std::vector<engine::Value> held(width);
    std::vector<char> unread(width);
    engine::Value heldKey;
    // The rows of one run: number, record number and key, in tag order.
    struct Row {
        std::string number;
        std::int64_t recno = 0;
        std::string key;
    };
    std::vector<Row> run;
    const auto readRow = [&](sqlite3_stmt* s, Row& row) {
        const auto text = [s](int c) {
            return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
        };
        row.number.assign(text(0));
        row.recno = sqlite3_column_int64(s, 1);
        if (promises.tagPlace || promises.runs) {
            benchmark::DoNotOptimize(sqlite3_column_int(s, 2));
            row.key.assign(text(3));
        }
        if (promises.rowsHeld) {
            unread.assign(width, 1);
            unread[partAt] = 0;
            held[partAt] = engine::Value(text(0));
            heldKey = engine::Value(text(3));
        }
    };
    for (auto _ : state) {
        exec(d.raw, "BEGIN;"
                    "DROP TABLE IF EXISTS dups;"
                    "CREATE TABLE dups (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0,"
                    " item TEXT, rn1 REAL, rn2 REAL)");
        {
            RawStatement insert(d.raw, "INSERT INTO dups (item, rn1, rn2) VALUES (?1, ?2, ?3)");
            std::string previous;
            std::int64_t previousRecno = 0;
            const auto take = [&](const Row& row) {
                const std::string number(engine::trim(row.number));
                if (!previous.empty() && number == previous) {
                    std::string padded = previous;
                    padded.resize(15, ' ');
                    sqlite3_bind_text(insert.get(), 1, padded.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(insert.get(), 2, static_cast<double>(previousRecno));
                    sqlite3_bind_double(insert.get(), 3, static_cast<double>(row.recno));
                    insert.step();
                    insert.reset();
                }
                previous = number;
                previousRecno = row.recno;
            };
            if (!promises.runs) {
                Row row;
                while (walk.step()) {
                    readRow(walk.get(), row);
                    take(row);
                }
                walk.reset();
            } else {
                // The first run from the top, each later one from the last row read: the rows
                // of its key after it, then the keys beyond.
                int size = 1;
                std::size_t count = 0;
                const auto collect = [&](RawStatement& s, int limit) {
                    sqlite3_bind_int(s.get(), 3, limit);
                    while (count < static_cast<std::size_t>(size) && s.step()) {
                        if (count == run.size())
                            run.emplace_back();
                        readRow(s.get(), run[count++]);
                    }
                    s.reset();
                };
                count = 0;
                while (count < 1 && walk.step()) {
                    run.resize(std::max<std::size_t>(run.size(), 1));
                    readRow(walk.get(), run[count++]);
                }
                walk.reset();
                while (count > 0) {
                    for (std::size_t i = 0; i < count; ++i)
                        take(run[i]);
                    const Row last = run[count - 1];
                    size = std::min(size * 2, 256);
                    count = 0;
                    sqlite3_bind_text(ties.get(), 1, last.key.c_str(),
                                      static_cast<int>(last.key.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(ties.get(), 2, last.recno);
                    collect(ties, size);
                    sqlite3_bind_text(beyond.get(), 1, last.key.c_str(),
                                      static_cast<int>(last.key.size()), SQLITE_TRANSIENT);
                    collect(beyond, size - static_cast<int>(count));
                }
            }
        }
        exec(d.raw, "COMMIT");
    }
    RawStatement found(d.raw, "SELECT count(*) FROM dups");
    found.step();
    state.counters["dups"] = static_cast<double>(sqlite3_column_int64(found.get(), 0));
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_DupChkRaw(benchmark::State& state) {
    dupChkRaw(state, {});
}
void BM_DupChkRawWithTagPlace(benchmark::State& state) {
    dupChkRaw(state, {.tagPlace = true});
}
void BM_DupChkRawWithRuns(benchmark::State& state) {
    dupChkRaw(state, {.tagPlace = true, .runs = true});
}
void BM_DupChkRawWithRunsAndRowsHeld(benchmark::State& state) {
    dupChkRaw(state, {.tagPlace = true, .runs = true, .rowsHeld = true});
}

BENCHMARK(BM_DupChkEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DupChkRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DupChkRawWithTagPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DupChkRawWithRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DupChkRawWithRunsAndRowsHeld)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::records

BENCHMARK_MAIN();
