// The customer search over 100,000 customers beside the same rows read with raw SQLite prepared
// statements on a copy of the engine's customer table (every field a column at its full width,
// the record number and deleted mark, each tag's key a column with its index). Each "Raw"
// benchmark is the yardstick of the "Engine" one of the same name.
//
// CompanySearch: AcctPk's company search, a seek in tag CBCo for a prefix of a company name.
// FirstScreen: the same search and the result list's first screen: the grid model made over the
// tag at the record found and its first 20 rows of nine columns read as the grid shows them.
#include "data/customers.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "entry/customer_search.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "engine/text.h"
#include "ui/table_model.h"

#include <QString>
#include <QVariant>

#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include "../sample_names.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::entry {
namespace {

using rawsql::check;
using rawsql::exec;

namespace Cust = data::AcctInfo;

constexpr int kCustomers = 100000;
constexpr int kScreenRows = 20;

using zentu::bench::companyName;

std::string account(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06d", n);
    return buffer;
}

// The prefix of the n-th search: a word and the first digits of a number.
std::string prefix(int n) {
    const std::string name = companyName((n * 104729) % kCustomers + 2);
    return name.substr(0, name.find(' ') + 3);
}

// The customers, in the engine and in raw SQLite, built once.
struct Installation {
    std::filesystem::path root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    sqlite3* raw = nullptr;

    Installation() {
        char pattern[] = "/tmp/zentu-entry-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        std::filesystem::create_directories(root / "data");
        store = engine::Store::open(root / "data");
        store->createTable(Cust::definition());
        auto& customers = g->workAreas().use(store, Cust::kTable);
        check(sqlite3_open((root / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        engine::StoreTransaction writes(*store);
        for (int n = 1; n <= kCustomers; ++n) {
            const std::string company = n == 1 ? std::string() : companyName(n);
            const std::string number = n == 1 ? std::string() : account(n - 1);
            const std::string street = std::to_string(n % 900 + 1) + " MAIN ST";
            const std::string last = "LAST" + std::to_string(n * 31 % 9973);
            const std::string phone = "555-" + account(n).substr(2);
            customers.append({{std::string(Cust::acctnum), number},
                              {std::string(Cust::typeabbr), "CB"},
                              {std::string(Cust::company), company},
                              {std::string(Cust::addr1), street},
                              {std::string(Cust::city), "FENNWICK"},
                              {std::string(Cust::lastname), last},
                              {std::string(Cust::firstname), "ANA"},
                              {std::string(Cust::phone), phone},
                              {std::string(Cust::state), "KS"},
                              {std::string(Cust::zip), "66011"}});
        }
        writes.commit();
        // Copied through a work area of its own, so that the search's keeps what it has read.
        engine::OpenTable copied(store, Cust::kTable);
        availability::bench::copyTable(raw, copied);
    }

    ~Installation() {
        sqlite3_close(raw);
        g.reset();
        store.reset();
        std::filesystem::remove_all(root);
    }
};

Installation& installation() {
    static Installation made;
    return made;
}

void EngineCompanySearch(benchmark::State& state) {
    Installation& at = installation();
    CustomerSearchServices services;
    services.showList = [](ResultListController& list) {
        benchmark::DoNotOptimize(list.customers().recno());
    };
    int n = 0;
    for (auto _ : state) {
        CustomerSearchController search(*at.g, services);
        search.chooseOption(SearchOption::Company);
        search.setSearchText(prefix(n++));
        benchmark::DoNotOptimize(search.search());
    }
}
BENCHMARK(EngineCompanySearch);

void RawCompanySearch(benchmark::State& state) {
    Installation& at = installation();
    sqlite3_stmt* seek = nullptr;
    check(sqlite3_prepare_v2(at.raw,
                             "SELECT recno FROM AcctInfo WHERE k_cbco >= ?1 AND del = 0 ORDER "
                             "BY k_cbco, recno LIMIT 1",
                             -1, &seek, nullptr),
          at.raw);
    int n = 0;
    for (auto _ : state) {
        const std::string key = prefix(n++);
        sqlite3_bind_text(seek, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(seek), at.raw);
        benchmark::DoNotOptimize(sqlite3_column_int64(seek, 0));
        sqlite3_reset(seek);
    }
    sqlite3_finalize(seek);
}
BENCHMARK(RawCompanySearch);

void EngineFirstScreen(benchmark::State& state) {
    Installation& at = installation();
    CustomerSearchServices services;
    services.showList = [](ResultListController& list) {
        std::vector<ui::TableColumn> columns;
        for (const auto& column : list.columns()) {
            columns.push_back({column.field, column.heading});
        }
        ui::TableModel model(list.customers(), std::move(columns));
        const int first =
            list.customers().eof() ? 0 : model.rowOf(list.customers().recno()).value_or(0);
        for (int row = first; row < first + kScreenRows && row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
            }
        }
    };
    int n = 0;
    for (auto _ : state) {
        CustomerSearchController search(*at.g, services);
        search.chooseOption(SearchOption::Company);
        search.setSearchText(prefix(n++));
        benchmark::DoNotOptimize(search.search());
    }
}
BENCHMARK(EngineFirstScreen)->Unit(benchmark::kMillisecond);

void RawFirstScreen(benchmark::State& state) {
    Installation& at = installation();
    sqlite3_stmt* screen = nullptr;
    check(sqlite3_prepare_v2(at.raw,
                             "SELECT company, addr1, city, lastname, firstname, phone, acctnum, "
                             "state, zip FROM AcctInfo WHERE k_cbco >= ?1 AND del = 0 ORDER BY "
                             "k_cbco, recno LIMIT 20",
                             -1, &screen, nullptr),
          at.raw);
    int n = 0;
    for (auto _ : state) {
        const std::string key = prefix(n++);
        sqlite3_bind_text(screen, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(screen) == SQLITE_ROW) {
            for (int column = 0; column < 9; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(screen, column));
            }
        }
        sqlite3_reset(screen);
    }
    sqlite3_finalize(screen);
}
BENCHMARK(RawFirstScreen)->Unit(benchmark::kMillisecond);

// The yardstick and the places of the rows above the screen: the grid opens on the record found
// with the record numbers of the 32 rows above it and one more (whether more lie above), deleted
// records passed over, so that the user scrolls up from it and its rows keep their places. With
// cells, each cell is also made the text the grid shows (trimmed, as a QVariant), as a grid
// model must.
void rawFirstScreenAndPlacesAbove(benchmark::State& state, bool cells) {
    Installation& at = installation();
    sqlite3_stmt* screen = nullptr;
    check(sqlite3_prepare_v2(at.raw,
                             "SELECT company, addr1, city, lastname, firstname, phone, acctnum, "
                             "state, zip FROM AcctInfo WHERE k_cbco >= ?1 AND del = 0 ORDER BY "
                             "k_cbco, recno LIMIT 20",
                             -1, &screen, nullptr),
          at.raw);
    sqlite3_stmt* above = nullptr;
    check(sqlite3_prepare_v2(at.raw,
                             "SELECT recno, del, k_cbco FROM AcctInfo WHERE k_cbco < ?1 AND del = 0 "
                             "ORDER BY k_cbco DESC, recno DESC LIMIT 33",
                             -1, &above, nullptr),
          at.raw);
    int n = 0;
    for (auto _ : state) {
        const std::string key = prefix(n++);
        sqlite3_bind_text(screen, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<QVariant> shown;
        while (sqlite3_step(screen) == SQLITE_ROW) {
            for (int column = 0; column < 9; ++column) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(screen, column));
                if (!cells) {
                    benchmark::DoNotOptimize(text);
                    continue;
                }
                std::string_view view(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(screen, column)));
                view = engine::trimRight(view);
                shown.emplace_back(QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())));
            }
        }
        benchmark::DoNotOptimize(shown.data());
        sqlite3_reset(screen);
        sqlite3_bind_text(above, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(above) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(above, 0));
        }
        sqlite3_reset(above);
    }
    sqlite3_finalize(above);
    sqlite3_finalize(screen);
}

void RawFirstScreenWithPlacesAbove(benchmark::State& state) {
    rawFirstScreenAndPlacesAbove(state, false);
}
BENCHMARK(RawFirstScreenWithPlacesAbove)->Unit(benchmark::kMillisecond);

void RawFirstScreenWithPlacesAboveAndCells(benchmark::State& state) {
    rawFirstScreenAndPlacesAbove(state, true);
}
BENCHMARK(RawFirstScreenWithPlacesAboveAndCells)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::entry

BENCHMARK_MAIN();
