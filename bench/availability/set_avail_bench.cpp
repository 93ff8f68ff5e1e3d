// Booking and then releasing a 500-line order of 30-day rentals on an empty location (15,000
// day rows and 15,000 detail rows made, then given back), three ways:
// - SetAvailPerLine: every line its own SetAvail call and so its own transaction;
// - SetAvailOrderAtOnce: the same calls inside one transaction for the booking and one for the
//   release, as an order booking all its lines runs them;
// - RawStatements: the same row changes with raw SQLite prepared statements, one transaction
//   for the booking and one for the release, on tables of the same shape (a column per field,
//   a key column per tag with its index). It is the yardstick of the other two.
#include "availability/set_avail.h"
#include "bench_location.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "raw_location.h"
#include "shell/globals.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::availability {
namespace {

using bench::RawLocation;

using bench::freshFolder;
using bench::itemNumber;

constexpr int kLines = 500;
constexpr int kDays = 30;
const char* const kOrder = "0001234";

// A location with 500 rental items and empty availability tables.
struct Location : bench::BenchLocation {
    explicit Location(const std::filesystem::path& root) : BenchLocation(root) {
        engine::OpenTable items(store, data::Invt::kTable);
        engine::StoreTransaction load(*store);
        for (int line = 1; line <= kLines; ++line)
            items.append({{std::string(data::Invt::part_numbr), itemNumber(line)},
                          {std::string(data::Invt::on_hand), 100.0}});
        load.commit();
    }

    void moveOrder(bool book) {
        const engine::Date out = engine::Date::fromYmd(2027, 6, 1);
        const engine::Date in = out.addDays(kDays - 1);
        for (int line = 1; line <= kLines; ++line) {
            ReservationMove move;
            move.item = itemNumber(line);
            move.order = kOrder;
            (book ? move.newOut : move.oldOut) = out;
            (book ? move.newIn : move.oldIn) = in;
            (book ? move.newQty : move.oldQty) = 3;
            SetAvail(g, move);
        }
    }
};

void SetAvailPerLine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("avail-line");
        {
            Location location(root);
            state.ResumeTiming();
            location.moveOrder(true);
            location.moveOrder(false);
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(SetAvailPerLine)->Unit(benchmark::kMillisecond);

void SetAvailOrderAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("avail-order");
        {
            Location location(root);
            state.ResumeTiming();
            for (const bool book : {true, false}) {
                engine::StoreTransaction order(*location.store);
                location.moveOrder(book);
                order.commit();
            }
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(SetAvailOrderAtOnce)->Unit(benchmark::kMillisecond);

// ---- the yardstick ----------------------------------------------------------------------------

void RawStatements(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("avail-raw");
        {
            RawLocation location(root);
            state.ResumeTiming();
            const engine::Date out = engine::Date::fromYmd(2027, 6, 1);
            location.moveOrder(true, kLines, out, kDays, kOrder);
            location.moveOrder(false, kLines, out, kDays, kOrder);
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(RawStatements)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::availability

BENCHMARK_MAIN();
