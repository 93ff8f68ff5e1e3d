// A confirmed change of the order's discount percent on a working order of 500 priced lines:
// every line's discount and extension worked out again and the charges once, beside 500 row
// updates of a table of the same width made with raw SQLite prepared statements. RawUpdates is
// the yardstick of DiscountChange.
#include "../availability/bench_location.h"
#include "../raw_sqlite.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "orders/order_wide_prices.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace zentu::orders {
namespace {

using availability::bench::freshFolder;
using availability::bench::itemNumber;

constexpr int kLines = 500;

struct Workstation : availability::bench::BenchLocation {
    explicit Workstation(const std::filesystem::path& root) : BenchLocation(root) {
        temp = engine::Store::open(g.paths().resolve(g.tempdir));
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        store->createTable(data::CoCtrl::definition());
        auto& areas = g.workAreas();
        areas.use(store, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(data::CoCtrl::kAlias))
            .appendBlank();
        auto& lines = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            engine::StoreTransaction load(*temp);
            for (int line = 1; line <= data::TmpItems::kLines; ++line) {
                lines.appendBlank();
                lines.replace({{data::OrdItem::linenumbr, line},
                               {data::OrdItem::partnumbr, itemNumber(line)},
                               {data::OrdItem::salescat, "SALE"},
                               {data::OrdItem::price1, 10.0},
                               {data::OrdItem::price2, 10.0},
                               {data::OrdItem::shipqnty, 2.0},
                               {data::OrdItem::timeqty, 1.0},
                               {data::OrdItem::priceext, 20.0}});
            }
            lines.update();
            load.commit();
        }
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
    }

    std::shared_ptr<engine::Store> temp;
};

void DiscountChange(benchmark::State& state) {
    const auto root = freshFolder("order-wide-prices");
    {
        Workstation workstation(root);
        shell::Globals& g = workstation.g;
        double percent = 0;
        for (auto _ : state) {
            PrcntDscntEntered(g);
            percent = percent == 10 ? 20 : 10;
            engine::OpenTable& header = *g.workAreas().find(data::TmpOrder::kTable);
            header.replace(data::Order::prcntdscnt, percent);
            header.update();
            workstation.dialogs.answer(platform::Answer::Yes);
            if (!PrcntDscntLeft(g, nullptr)) {
                state.SkipWithError("the lines were not re-priced");
            }
            workstation.dialogs.clearTranscript();
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(DiscountChange)->Unit(benchmark::kMillisecond);

// 500 rows of the width of a working line, each updated in its discount and extension by
// record number, one statement per row, all in one transaction: the walk re-prices the lines
// in one step.
void RawUpdates(benchmark::State& state) {
    const auto root = freshFolder("order-wide-prices-raw");
    {
        sqlite3* db = nullptr;
        rawsql::check(sqlite3_open((root / "raw.db").string().c_str(), &db), db);
        rawsql::exec(db, rawsql::kStoreSettings);
        rawsql::exec(db, "CREATE TABLE lines (recno INTEGER PRIMARY KEY, partnumbr TEXT, "
                         "price1 REAL, price2 REAL, shipqnty REAL, timeqty REAL, discount REAL, "
                         "priceext REAL, filler TEXT)");
        {
            rawsql::exec(db, "BEGIN");
            rawsql::RawStatement insert(db, "INSERT INTO lines VALUES (?, ?, 10, 10, 2, 1, 0, 20, ?)");
            const std::string filler(900, ' ');
            for (int n = 1; n <= kLines; ++n) {
                sqlite3_bind_int(insert.get(), 1, n);
                const std::string item = itemNumber(n);
                sqlite3_bind_text(insert.get(), 2, item.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 3, filler.c_str(), -1, SQLITE_TRANSIENT);
                insert.step();
                insert.reset();
            }
            rawsql::exec(db, "COMMIT");
        }
        rawsql::RawStatement update(
            db, "UPDATE lines SET discount = ?, priceext = price1 * shipqnty * timeqty * (1 - ? / 100.0) "
                "WHERE recno = ?");
        double percent = 0;
        for (auto _ : state) {
            percent = percent == 10 ? 20 : 10;
            rawsql::exec(db, "BEGIN");
            for (int n = 1; n <= kLines; ++n) {
                sqlite3_bind_double(update.get(), 1, percent);
                sqlite3_bind_double(update.get(), 2, percent);
                sqlite3_bind_int(update.get(), 3, n);
                update.step();
                update.reset();
            }
            rawsql::exec(db, "COMMIT");
        }
        sqlite3_close(db);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(RawUpdates)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::orders

BENCHMARK_MAIN();
