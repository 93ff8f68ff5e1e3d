// The availability rebuild over a generated company: 10,000 saved orders of 10 rented lines,
// their out dates spread over a year, on 300 items. Beside it, the yardstick: the same day
// and detail rows the rebuild makes, inserted with raw SQLite prepared statements in one
// transaction into tables of the same shape (a column per field, a key column per tag with
// its index).
#include "availability/reset_avail.h"
#include "bench_location.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "data/orders.h"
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

using bench::check;
using bench::kRawSchema;

using bench::freshFolder;
using bench::itemNumber;

constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 10;
constexpr int kItems = 300;

std::string orderNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}

struct Company : bench::BenchLocation {
    explicit Company(const std::filesystem::path& root) : BenchLocation(root) {
        g.gvStartMode = "RENT";
        store->createTable(data::Order::definition());
        store->createTable(data::OrdItem::definition());
        engine::StoreTransaction load(*store);
        {
            engine::OpenTable items(store, data::Invt::kTable);
            for (int n = 1; n <= kItems; ++n)
                items.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                              {std::string(data::Invt::on_hand), 50.0},
                              {std::string(data::Invt::salescat), std::string("RENT")}});
            engine::OpenTable orders(store, data::Order::kTable);
            engine::OpenTable lines(store, data::OrdItem::kTable);
            const engine::Date first = engine::Date::fromYmd(2027, 1, 1);
            for (int n = 1; n <= kOrders; ++n) {
                const engine::Date out = first.addDays(n % 365);
                orders.append(
                    {{std::string(data::Order::ordernumbr), orderNumber(n)},
                     {std::string(data::Order::cleared), std::string("Y")},
                     {std::string(data::Order::status), std::string(n % 4 ? "PLACED" : "PICKED")},
                     {std::string(data::Order::toshipdt), out},
                     {std::string(data::Order::instoredt), out.addDays(n % 3)},
                     {std::string(data::Order::longterm), true}});
                for (int line = 1; line <= kLinesPerOrder; ++line)
                    lines.append(
                        {{std::string(data::OrdItem::ordernumbr), orderNumber(n)},
                         {std::string(data::OrdItem::linenumbr), line},
                         {std::string(data::OrdItem::partnumbr),
                          itemNumber(1 + (n * 7 + line * 31) % kItems)},
                         {std::string(data::OrdItem::orderqnty), double(1 + (n + line) % 4)},
                         {std::string(data::OrdItem::salescat), std::string("RENT")}});
            }
        }
        load.commit();
    }

    void rebuild() {
        ReAvailOptions quiet;
        quiet.showMsgs = false;
        if (ReAvail(g, quiet) != RebuildOutcome::Rebuilt)
            throw std::runtime_error("rebuild refused");
        dialogs.clearTranscript();
    }
};

void ReAvailOverAYearOfOrders(benchmark::State& state) {
    const auto root = freshFolder("rebuild-engine");
    {
        Company company(root);
        for (auto _ : state)
            company.rebuild();
        engine::OpenTable days(company.store, data::Avail::kTable);
        engine::OpenTable detail(company.store, data::AvailDtl::kTable);
        state.counters["dayRows"] = double(days.recordCount());
        state.counters["detailRows"] = double(detail.recordCount());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(ReAvailOverAYearOfOrders)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the yardstick ----------------------------------------------------------------------------

struct DayRow {
    std::string date, item;
    double owned, ordered, available;
};
struct DetailRow {
    std::string date, item, order, wsid;
    double qty;
};

void bindText(sqlite3_stmt* s, int i, const std::string& value) {
    sqlite3_bind_text(s, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void RawInsertOfTheSameRows(benchmark::State& state) {
    // The rows a rebuild makes, taken once from the engine.
    std::vector<DayRow> dayRows;
    std::vector<DetailRow> detailRows;
    const auto engineRoot = freshFolder("rebuild-rows");
    {
        Company company(engineRoot);
        company.rebuild();
        engine::OpenTable days(company.store, data::Avail::kTable);
        for (days.goTop(); !days.eof(); days.skip())
            dayRows.push_back({days.date(data::Avail::date).ymd8(),
                               days.text(data::Avail::partnumbr), days.number(data::Avail::owned),
                               days.number(data::Avail::ordered),
                               days.number(data::Avail::available)});
        engine::OpenTable detail(company.store, data::AvailDtl::kTable);
        for (detail.goTop(); !detail.eof(); detail.skip())
            detailRows.push_back(
                {detail.date(data::AvailDtl::date).ymd8(), detail.text(data::AvailDtl::partnumbr),
                 detail.text(data::AvailDtl::ordernumbr), detail.text(data::AvailDtl::wsid),
                 detail.number(data::AvailDtl::orderqty)});
    }
    std::filesystem::remove_all(engineRoot);

    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("rebuild-raw");
        sqlite3* db = nullptr;
        check(sqlite3_open((root / "raw.db").c_str(), &db), db);
        check(sqlite3_exec(db, kRawSchema, nullptr, nullptr, nullptr), db);
        state.ResumeTiming();

        sqlite3_stmt* addDay = nullptr;
        sqlite3_stmt* addDetail = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO avail (date, partnumbr, owned, ordered, available,"
                                 " prioravail, subrent, subbooked, k_dtpart, k_partdt) VALUES"
                                 " (?1, ?2, ?3, ?4, ?5, 0, 0, 0, ?6, ?7)",
                                 -1, &addDay, nullptr),
              db);
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO availdtl (date, partnumbr, ordernumbr, wsid,"
                                 " orderqty, storecd, subrent, subbooked, k1, k2, k3, k4, k5, k6,"
                                 " k7, k8) VALUES (?1, ?2, ?3, ?4, ?5, '', 0, 0, ?6, ?7, ?8, ?9,"
                                 " ?10, ?11, ?12, ?13)",
                                 -1, &addDetail, nullptr),
              db);
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (const DayRow& r : dayRows) {
            bindText(addDay, 1, r.date);
            bindText(addDay, 2, r.item);
            sqlite3_bind_double(addDay, 3, r.owned);
            sqlite3_bind_double(addDay, 4, r.ordered);
            sqlite3_bind_double(addDay, 5, r.available);
            bindText(addDay, 6, r.date + r.item);
            bindText(addDay, 7, r.item + r.date);
            check(sqlite3_step(addDay), db);
            sqlite3_reset(addDay);
        }
        for (const DetailRow& r : detailRows) {
            bindText(addDetail, 1, r.date);
            bindText(addDetail, 2, r.item);
            bindText(addDetail, 3, r.order);
            bindText(addDetail, 4, r.wsid);
            sqlite3_bind_double(addDetail, 5, r.qty);
            bindText(addDetail, 6, r.date + r.item + r.order);
            bindText(addDetail, 7, r.wsid + r.item + r.date);
            bindText(addDetail, 8, r.item + r.date + r.wsid);
            bindText(addDetail, 9, r.item + r.date + r.order);
            bindText(addDetail, 10, r.wsid + r.order);
            bindText(addDetail, 11, r.item + r.order);
            bindText(addDetail, 12, r.date + r.order);
            bindText(addDetail, 13, r.order + r.date + r.item);
            check(sqlite3_step(addDetail), db);
            sqlite3_reset(addDetail);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_finalize(addDay);
        sqlite3_finalize(addDetail);

        state.PauseTiming();
        sqlite3_close(db);
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.counters["dayRows"] = double(dayRows.size());
    state.counters["detailRows"] = double(detailRows.size());
}
BENCHMARK(RawInsertOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::availability

BENCHMARK_MAIN();
