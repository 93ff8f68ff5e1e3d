// The item picker's list and InsertI, each beside the same rows read or moved with raw SQLite
// prepared statements on tables of the same shape (a column per field, key columns with an
// index on key and record number). Each "Raw" benchmark is the yardstick of the "Engine" one of
// the same name.
//
// List: over a 10,000-item inventory, the list is opened at a seek in tag desc or itemnum (the
// record numbers of the tag read once, the first key that begins with the text sought) and then
// paged through, every row's nine columns read as the grid shows them.
// InsertI: a line opened at line 1 of a 499-line working order, 499 lines moved in one
// transaction.
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "items/invt_pk.h"
#include "items/line_utilities.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/table_model.h"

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

namespace zentu::items {
namespace {

using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;

constexpr int kItems = 10000;
constexpr int kLines = 499;

std::string itemNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d-%d", (n * 7919) % 100000, n % 7);
    return buffer;
}

std::string description(int n) {
    static const char* const kWords[] = {"CHAIR", "TABLE", "TENT", "LINEN", "LIGHT", "STAGE"};
    return std::string(kWords[n % 6]) + " " + std::to_string(n * 31 % 9973);
}

// The inventory and the working lines, in the engine and in raw SQLite, built once.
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
    int lineColumns = 0;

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
                   ("zentu-items-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(data::Invt::definition());
        temp->createTable(data::TmpItems::definition());
        auto& invt = g->workAreas().use(store, data::Invt::kTable);
        {
            engine::StoreTransaction load(*store);
            for (int n = 1; n <= kItems; ++n)
                invt.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                             {std::string(data::Invt::desc), description(n)},
                             {std::string(data::Invt::status), std::string("A")},
                             {std::string(data::Invt::salescat), std::string("RENT")},
                             {std::string(data::Invt::price), n * 0.5},
                             {std::string(data::Invt::on_hand), n % 40}});
            load.commit();
        }
        auto& lines = g->workAreas().use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        engine::StoreTransaction load(*temp);
        for (int n = 1; n <= data::TmpItems::kLines; ++n)
            lines.append({{std::string(data::OrdItem::linenumbr), n},
                          {std::string(data::OrdItem::partnumbr),
                           n <= kLines ? itemNumber(n) : std::string()},
                          {std::string(data::OrdItem::xitmtxt), std::string("line memo")}});
        load.commit();
        lineColumns = static_cast<int>(lines.fields().size());
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        exec(raw, "CREATE TABLE invt (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0,"
                  " part_numbr TEXT, status TEXT, salescat TEXT, desc TEXT, weight REAL,"
                  " price REAL, per_qty REAL, taxable TEXT, on_hand REAL, k_itemnum, k_desc);"
                  "CREATE INDEX invt_itemnum ON invt (k_itemnum, recno);"
                  "CREATE INDEX invt_desc ON invt (k_desc, recno);");
        exec(raw, "BEGIN");
        {
            RawStatement insert(raw, "INSERT INTO invt VALUES (?1, 0, ?2, 'A', 'RENT', ?3, 0, "
                                     "?4, 1, 'Y', ?5, ?2, upper(?3))");
            for (int n = 1; n <= kItems; ++n) {
                const std::string number = itemNumber(n);
                const std::string desc = description(n);
                sqlite3_bind_int64(insert.get(), 1, n);
                sqlite3_bind_text(insert.get(), 2, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 3, desc.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insert.get(), 4, n * 0.5);
                sqlite3_bind_double(insert.get(), 5, n % 40);
                insert.step();
                insert.reset();
            }
        }
        // The working lines: as many columns as TmpItems has fields.
        std::string columns;
        for (int c = 0; c < lineColumns; ++c)
            columns += ", c" + std::to_string(c);
        exec(raw, "CREATE TABLE lines (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0" +
                      columns + ")");
        {
            RawStatement insert(raw, "INSERT INTO lines (recno, c0, c1) VALUES (?1, ?1, ?2)");
            for (int n = 1; n <= data::TmpItems::kLines; ++n) {
                const std::string number = n <= kLines ? itemNumber(n) : std::string();
                sqlite3_bind_int64(insert.get(), 1, n);
                sqlite3_bind_text(insert.get(), 2, number.c_str(), -1, SQLITE_TRANSIENT);
                insert.step();
                insert.reset();
            }
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

const std::vector<ui::TableColumn>& listColumns() {
    static const std::vector<ui::TableColumn> columns = [] {
        std::vector<ui::TableColumn> out;
        for (const auto& [field, heading] : InvtPkList::columns())
            out.push_back({field, heading});
        return out;
    }();
    return columns;
}

// ---- the list ---------------------------------------------------------------------------------

void listEngine(benchmark::State& state, const char* tag, const char* key) {
    Data& d = Data::get();
    engine::OpenTable& invt = d.g->workAreas().required("invt");
    invt.setOrder(tag);
    for (auto _ : state) {
        ui::TableModel model(invt, listColumns());
        benchmark::DoNotOptimize(model.seekRow(engine::Value(key)));
        model.showTop();
        for (int row = 0; model.readTo(row); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void listRaw(benchmark::State& state, const char* tag, const char* key) {
    Data& d = Data::get();
    const std::string keyColumn = std::string("k_") + tag;
    RawStatement order(d.raw, "SELECT recno FROM invt ORDER BY " + keyColumn + ", recno");
    RawStatement seek(d.raw, "SELECT recno, " + keyColumn + " FROM invt WHERE " + keyColumn +
                                 " >= ?1 ORDER BY " + keyColumn + ", recno LIMIT 1");
    RawStatement read(d.raw, "SELECT part_numbr, status, salescat, desc, weight, price, per_qty,"
                             " taxable, on_hand FROM invt WHERE recno = ?1");
    for (auto _ : state) {
        std::vector<std::int64_t> recnos;
        while (order.step())
            recnos.push_back(sqlite3_column_int64(order.get(), 0));
        order.reset();
        sqlite3_bind_text(seek.get(), 1, key, -1, SQLITE_STATIC);
        if (seek.step())
            benchmark::DoNotOptimize(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(seek.get(), 1))));
        seek.reset();
        for (const std::int64_t recno : recnos) {
            sqlite3_bind_int64(read.get(), 1, recno);
            read.step();
            for (int column = 0; column < 9; ++column)
                benchmark::DoNotOptimize(std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(read.get(), column))));
            read.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_ListByDescEngine(benchmark::State& state) {
    listEngine(state, "desc", "TENT 5");
}
void BM_ListByDescRaw(benchmark::State& state) {
    listRaw(state, "desc", "TENT 5");
}
void BM_ListByItemNumEngine(benchmark::State& state) {
    listEngine(state, "itemnum", "5");
}
void BM_ListByItemNumRaw(benchmark::State& state) {
    listRaw(state, "itemnum", "5");
}
BENCHMARK(BM_ListByDescEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByDescRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByItemNumEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByItemNumRaw)->Unit(benchmark::kMillisecond);

// ---- InsertI ----------------------------------------------------------------------------------

void BM_InsertIEngine(benchmark::State& state) {
    Data& d = Data::get();
    engine::OpenTable& lines = d.g->workAreas().required("tmpitems");
    for (auto _ : state) {
        state.PauseTiming();
        lines.go(data::TmpItems::kLines);
        lines.replace(data::OrdItem::partnumbr, engine::Value(""));
        lines.go(1);
        state.ResumeTiming();
        if (!InsertI(*d.g))
            state.SkipWithError("InsertI refused");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_InsertIRaw(benchmark::State& state) {
    Data& d = Data::get();
    std::string columns;
    std::string places;
    for (int c = 0; c < d.lineColumns; ++c) {
        columns += (c ? ", c" : "c") + std::to_string(c);
        places += (c ? ", ?" : "?") + std::to_string(c + 1);
    }
    RawStatement free(d.raw, "UPDATE lines SET c1 = '' WHERE recno = " +
                                 std::to_string(data::TmpItems::kLines));
    RawStatement find(d.raw, "SELECT recno FROM lines WHERE recno >= 1 AND c1 = '' "
                             "ORDER BY recno LIMIT 1");
    RawStatement read(d.raw, "SELECT " + columns + " FROM lines WHERE recno = ?1");
    RawStatement write(d.raw, "UPDATE lines SET (" + columns + ") = (" + places +
                                  ") WHERE recno = ?" + std::to_string(d.lineColumns + 1));
    RawStatement blank(d.raw, "UPDATE lines SET c1 = 'X' WHERE recno = 1");
    for (auto _ : state) {
        state.PauseTiming();
        free.step();
        free.reset();
        state.ResumeTiming();
        find.step();
        const std::int64_t at = sqlite3_column_int64(find.get(), 0);
        find.reset();
        exec(d.raw, "BEGIN");
        for (std::int64_t n = at; n > 1; --n) {
            sqlite3_bind_int64(read.get(), 1, n - 1);
            read.step();
            for (int c = 0; c < d.lineColumns; ++c)
                sqlite3_bind_value(write.get(), c + 1, sqlite3_column_value(read.get(), c));
            sqlite3_bind_int64(write.get(), 1, n);
            sqlite3_bind_int64(write.get(), d.lineColumns + 1, n);
            write.step();
            write.reset();
            read.reset();
        }
        blank.step();
        blank.reset();
        exec(d.raw, "COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_InsertIEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIRaw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::items

BENCHMARK_MAIN();
