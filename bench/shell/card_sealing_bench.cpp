// The start-up look over the saved orders for card values kept in the clear, which every start
// makes: 20,000 orders whose cards are all sealed, so the look finds nothing and writes nothing.
// It must stay a small part of a start.
//
// StartUpLookOver20000SealedOrders: a start after one that marked the orders sealed.
// FirstStartOnOrdersAnOlderProgramLeft: the same orders without the mark, looked over whole
// (and marked again), as at the first start after an older program.
#include "data/card_fields.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/schema_upgrades.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace zentu::shell {
namespace {

constexpr int kOrders = 20000;

class SealedOrders {
public:
    SealedOrders() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_folder = pattern;
        const std::filesystem::path data = m_folder / "Data";
        std::filesystem::create_directories(data);
        m_store = engine::Store::open(data);
        m_store->createTable(data::Order::definition());
        data::CardFields cards(data);
        const std::string sealed = cards.seal("4111111111111111");
        {
            engine::OpenTable orders(m_store, data::Order::kTable);
            engine::StoreTransaction writes(*m_store);
            for (int n = 1; n <= kOrders; ++n) {
                orders.append(
                    {{std::string(data::Order::ordernumbr), engine::Value(std::to_string(n))},
                     {std::string(data::Order::ccnum), engine::Value(sealed)}});
            }
            writes.commit();
        }
        m_globals = std::make_unique<Globals>(m_dialogs, platform::Environment(), m_folder);
        m_table = std::make_unique<engine::OpenTable>(
            m_store, data::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    }
    ~SealedOrders() {
        m_table.reset();
        m_globals.reset();
        m_store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Globals& globals() { return *m_globals; }
    engine::OpenTable& table() { return *m_table; }

private:
    std::filesystem::path m_folder;
    platform::ScriptedDialogs m_dialogs;
    std::shared_ptr<engine::Store> m_store;
    std::unique_ptr<Globals> m_globals;
    std::unique_ptr<engine::OpenTable> m_table;
};

void BM_StartUpLookOver20000SealedOrders(benchmark::State& state) {
    SealedOrders orders;
    sealClearCardValues(orders.globals(), orders.table()); // the start before
    for (auto _ : state) {
        sealClearCardValues(orders.globals(), orders.table());
    }
}
BENCHMARK(BM_StartUpLookOver20000SealedOrders)->Unit(benchmark::kMillisecond);

void BM_FirstStartOnOrdersAnOlderProgramLeft(benchmark::State& state) {
    SealedOrders orders;
    for (auto _ : state) {
        state.PauseTiming();
        data::unmarkSealed(orders.table());
        state.ResumeTiming();
        sealClearCardValues(orders.globals(), orders.table());
    }
}
BENCHMARK(BM_FirstStartOnOrdersAnOlderProgramLeft)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::shell

BENCHMARK_MAIN();
