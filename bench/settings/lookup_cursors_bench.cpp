// MkLkVars over a Lookup of 2,000 entries spread over the thirteen categories, as start-up, a
// location switch and every close of the lookup editor run it; and, as the yardstick, the same
// thirteen tables of rows written with SQLite itself (one table per category, created anew,
// every row inserted in one transaction). The ratio of the two is the engine's cost over the
// bare database for this step.
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "settings/lookup_cursors.h"
#include "shell/globals.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

namespace zentu::settings {
namespace {

constexpr int kEntries = 2000;

struct Entry {
    std::string category;
    std::string code;
    std::string data;
};

std::vector<Entry> entries() {
    std::vector<Entry> all;
    for (int i = 0; i < kEntries; ++i) {
        const LookupCursor& cursor =
            kLookupCursors[static_cast<std::size_t>(i) % kLookupCursors.size()];
        all.push_back({std::string(cursor.category).substr(0, 10), "C" + std::to_string(i),
                       "Description of entry " + std::to_string(i)});
    }
    return all;
}

class Location {
public:
    Location() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_root = pattern;
        std::filesystem::create_directories(m_root / "data" / "temp");
        m_globals = std::make_unique<shell::Globals>(m_dialogs, platform::Environment(), m_root);
        m_globals->KytOEGV();
        m_globals->datadir = "data\\";
        m_globals->tempdir = "data\\temp\\";
        m_data = engine::Store::open(m_globals->paths().resolve(m_globals->datadir));
        m_data->createTable(data::Lookup::definition());
        {
            engine::OpenTable lookup(m_data, data::Lookup::kTable);
            engine::StoreTransaction writes(*m_data);
            for (const Entry& entry : entries()) {
                lookup.append({{std::string(data::Lookup::lucategory), entry.category},
                               {std::string(data::Lookup::lucode), entry.code},
                               {std::string(data::Lookup::ludata), entry.data}});
            }
            writes.commit();
        }
        m_globals->workAreas().use(m_data, data::Lookup::kTable, engine::UseMode::Shared,
                                   engine::Buffering::Row);
    }
    ~Location() {
        m_globals.reset();
        m_data.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    shell::Globals& globals() { return *m_globals; }
    std::filesystem::path root() const { return m_root; }

private:
    std::filesystem::path m_root;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::Globals> m_globals;
    std::shared_ptr<engine::Store> m_data;
};

void BM_MkLkVars(benchmark::State& state) {
    Location location;
    for (auto _ : state) {
        MkLkVars(location.globals());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MkLkVars)->Unit(benchmark::kMillisecond);

void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

void BM_RawSqliteCursors(benchmark::State& state) {
    Location location;
    const std::vector<Entry> all = entries();
    sqlite3* db = nullptr;
    if (sqlite3_open((location.root() / "raw.db").string().c_str(), &db) != SQLITE_OK) {
        throw std::runtime_error("cannot open the yardstick database");
    }
    exec(db, rawsql::kStoreSettings);
    for (auto _ : state) {
        exec(db, "BEGIN");
        for (const LookupCursor& cursor : kLookupCursors) {
            const std::string name(cursor.cursor);
            exec(db, "DROP TABLE IF EXISTS \"" + name + "\"");
            exec(db, "CREATE TABLE \"" + name + "\" (lucode TEXT, ludata TEXT, cddat TEXT)");
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO \"" + name + "\" VALUES (?1, ?2, ?3)").c_str(), -1,
                               &insert, nullptr);
            for (const Entry& entry : all) {
                if (entry.category.rfind(std::string(cursor.category).substr(0, 10), 0) != 0) {
                    continue;
                }
                const std::string cddat = (entry.code + "," + entry.data).substr(0, 100);
                sqlite3_bind_text(insert, 1, entry.code.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, entry.data.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, cddat.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        exec(db, "COMMIT");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_RawSqliteCursors)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::settings

BENCHMARK_MAIN();
