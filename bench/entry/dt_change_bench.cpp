// Use These Dates on an unsaved 500-line rental order (three chairs of each of 500 items, out
// three days), moving the order a week later: every line released over its old days and
// booked over its new ones, beside the same row changes made with raw SQLite prepared
// statements on tables of the same shape. RawMove is the yardstick of UseTheseDates.
#include "../availability/bench_location.h"
#include "../availability/raw_location.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "entry/dt_change.h"
#include "orders/ord_book.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace zentu::entry {
namespace {

using availability::bench::freshFolder;
using availability::bench::itemNumber;

constexpr int kLines = 500;
constexpr int kDays = 3;

const engine::Date kOut = engine::Date::fromYmd(2027, 6, 1);
const engine::Date kLater = kOut.addDays(7);

// The location with its 500 rental items and a working order booked out on kOut.
struct Workstation : availability::bench::BenchLocation {
    explicit Workstation(const std::filesystem::path& root) : BenchLocation(root) {
        g.gvStartMode = "RENT";
        temp = engine::Store::open(g.paths().resolve(g.tempdir));
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        store->createTable(data::CoCtrl::definition());
        auto& areas = g.workAreas();
        areas.use(store, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(data::CoCtrl::kAlias))
            .appendBlank();
        {
            engine::OpenTable items(store, data::Invt::kTable);
            engine::StoreTransaction load(*store);
            for (int line = 1; line <= kLines; ++line) {
                items.append({{std::string(data::Invt::part_numbr), itemNumber(line)},
                              {std::string(data::Invt::salescat), "RENT"},
                              {std::string(data::Invt::on_hand), 100.0}});
            }
            load.commit();
        }
        auto& lines = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            engine::StoreTransaction load(*temp);
            for (int line = 1; line <= data::TmpItems::kLines; ++line) {
                lines.appendBlank();
                lines.replace(data::OrdItem::linenumbr, line);
                if (line <= kLines) {
                    lines.replace({{data::OrdItem::partnumbr, itemNumber(line)},
                                   {data::OrdItem::orderqnty, 3.0},
                                   {data::OrdItem::shipqnty, 3.0},
                                   {data::OrdItem::salescat, "RENT"}});
                }
            }
            lines.update();
            load.commit();
        }
        auto& header = areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive);
        header.appendBlank();
        header.replace({{data::Order::toshipdt, kOut}, {data::Order::instoredt, kOut.addDays(kDays - 1)}});
        header.update();
        orders::OrdBook(g, {}, "", "ADD");
    }

    std::shared_ptr<engine::Store> temp;
};

void UseTheseDates(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("dtchange");
        {
            Workstation workstation(root);
            DtChangeController dialog(workstation.g, {});
            dialog.opened();
            dialog.outAccepted(kLater);
            dialog.inAccepted(kLater.addDays(kDays - 1));
            state.ResumeTiming();
            if (!dialog.useDates()) {
                state.SkipWithError("the dates were refused");
            }
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(UseTheseDates)->Unit(benchmark::kMillisecond);

void RawMove(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("dtchange-raw");
        {
            availability::bench::RawLocation location(root);
            location.moveOrder(true, kLines, kOut, kDays, "       ");
            state.ResumeTiming();
            location.moveOrder(false, kLines, kOut, kDays, "       ");
            location.moveOrder(true, kLines, kLater, kDays, "       ");
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(RawMove)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::entry

BENCHMARK_MAIN();
