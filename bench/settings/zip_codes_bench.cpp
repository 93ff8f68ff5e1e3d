// The zip list filled from 20,000 customers (5,000 zips, each met four times, so most visits
// replace an entry), beside the same visits made with SQLite itself (a seek by zip, then an
// update or an insert, in one transaction); and the zip editor opened on 45,000 entries and
// searched by a typed zip.
#include "data/customers.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "settings/zip_codes.h"
#include "shell/globals.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace zentu::settings {
namespace {

// A whole multiple of kZips, so that taking the customer number modulo kZips gives every zip the
// same number of customers.
constexpr int kCustomers = 20000;
constexpr int kZips = 5000;
constexpr int kEntries = 45000;

// Gives five digits for i from 0 to 89,999, so the zips sort as text in the same order as their
// numbers: 0 is 10000 and 44,999 is 54999.
std::string zipOf(int i) {
    return std::to_string(10000 + i);
}

// Owns a temporary installation folder, the globals set up on it and the store of its data folder.
// The work area that openZips returns belongs to the globals, so its reference must not outlive
// this object.
class Location {
public:
    Location() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the six X's in place, so pattern names the real
        // folder only once this call has succeeded.
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        m_root = pattern;
        std::filesystem::create_directories(m_root / "data" / "temp");
        m_globals = std::make_unique<shell::Globals>(m_dialogs, platform::Environment(), m_root);
        m_globals->KytOEGV();
        m_globals->datadir = "data\\";
        m_globals->tempdir = "data\\temp\\";
        m_globals->gvHomeState = "PA";
        m_data = engine::Store::open(m_globals->paths().resolve(m_globals->datadir));
        m_data->createTable(data::Zip::definition());
    }
    ~Location() {
        // The globals, with the work areas opened in them, and then the store are let go before
        // the folder is removed. The error code overload keeps a failed removal from throwing out
        // of the destructor.
        m_globals.reset();
        m_data.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void addCustomers() {
        m_data->createTable(data::AcctInfo::definition());
        engine::OpenTable customers(m_data, data::AcctInfo::kTable);
        engine::StoreTransaction writes(*m_data);
        for (int i = 0; i < kCustomers; ++i) {
            // Customers 0, 5,000, 10,000 and 15,000 all get zip 10000, each with another city, so
            // a repeated visit has something new to write. Every seventh customer, from 0 on, has
            // no state: 2,858 of the 20,000, for which the home state stands in.
            customers.append({{std::string(data::AcctInfo::zip), zipOf(i % kZips)},
                              {std::string(data::AcctInfo::city), "City " + std::to_string(i)},
                              {std::string(data::AcctInfo::state), i % 7 ? "NY" : ""}});
        }
        writes.commit();
    }
    void addZips() {
        engine::OpenTable zips(m_data, data::Zip::kTable);
        engine::StoreTransaction writes(*m_data);
        for (int i = 0; i < kEntries; ++i) {
            zips.append({{std::string(data::Zip::zip), zipOf(i)},
                         {std::string(data::Zip::city), "City " + std::to_string(i)},
                         {std::string(data::Zip::state), "NY"}});
        }
        writes.commit();
    }
    engine::OpenTable& openZips() {
        engine::OpenTable& zips = m_globals->workAreas().use(
            m_data, data::Zip::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        zips.setOrder("zip");
        return zips;
    }
    shell::Globals& globals() { return *m_globals; }
    std::filesystem::path root() const { return m_root; }

private:
    std::filesystem::path m_root;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::Globals> m_globals;
    std::shared_ptr<engine::Store> m_data;
};

void BM_FillZipsFromCustomers(benchmark::State& state) {
    Location location;
    location.addCustomers();
    engine::OpenTable& zips = location.openZips();
    for (auto _ : state) {
        state.PauseTiming();
        // Each run must start from an empty list, or only the first would insert: 5,000 inserts
        // and 15,000 replacements, then nothing but replacements. The table is opened exclusively
        // for the zap and then put back to the mode, buffering and order that openZips gave it,
        // all with the clock stopped.
        zips.reopen(engine::UseMode::Exclusive, engine::Buffering::None);
        zips.zap();
        zips.reopen(engine::UseMode::Shared, engine::Buffering::Row);
        zips.setOrder("zip");
        state.ResumeTiming();
        fillZipsFromCustomers(location.globals(), zips);
    }
    state.SetItemsProcessed(state.iterations() * kCustomers);
}
BENCHMARK(BM_FillZipsFromCustomers)->Unit(benchmark::kMillisecond);

void BM_RawSqliteFill(benchmark::State& state) {
    // Used only for its folder, where raw.db is made; declared first, so the folder is removed
    // after the sqlite3_close below.
    Location location;
    sqlite3* db = nullptr;
    if (sqlite3_open((location.root() / "raw.db").string().c_str(), &db) != SQLITE_OK) {
        throw std::runtime_error("cannot open the yardstick database");
    }
    rawsql::exec(db, rawsql::kStoreSettings);
    rawsql::exec(db, "CREATE TABLE customers (zip TEXT, city TEXT, state TEXT)");
    rawsql::exec(db, "BEGIN");
    for (int i = 0; i < kCustomers; ++i) {
        rawsql::exec(db, "INSERT INTO customers VALUES ('" + zipOf(i % kZips) + "', 'City " +
                             std::to_string(i) + "', '" + (i % 7 ? "NY" : "") + "')");
    }
    rawsql::exec(db, "COMMIT");
    rawsql::exec(db, "CREATE TABLE zip (zip TEXT, city TEXT, state TEXT)");
    rawsql::exec(db, "CREATE INDEX zip_zip ON zip (zip)");
    for (auto _ : state) {
        state.PauseTiming();
        // Run before BEGIN, so it commits by itself while the clock is stopped.
        rawsql::exec(db, "DELETE FROM zip");
        state.ResumeTiming();
        rawsql::exec(db, "BEGIN");
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* seek = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* insert = nullptr;
        // Reads in the order inserted, so the last customer of a zip leaves its city and state
        // there.
        sqlite3_prepare_v2(db, "SELECT zip, city, state FROM customers ORDER BY rowid", -1, &read,
                           nullptr);
        // Finds the first entry that begins with the key, by a range the index on zip can serve.
        // The upper bound is the key with a byte that UTF-8 text never contains, so for 10007 the
        // entry 10007 is inside and 10008 is past the end.
        sqlite3_prepare_v2(db, "SELECT rowid FROM zip WHERE zip >= ?1 AND zip < ?1 || x'ff' "
                               "ORDER BY zip LIMIT 1", -1, &seek, nullptr);
        sqlite3_prepare_v2(db, "UPDATE zip SET city = ?2, state = ?3 WHERE rowid = ?1", -1,
                           &update, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO zip VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            const std::string zip = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
            const std::string city = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
            std::string st = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
            if (st.empty()) {
                st = "PA";
            }
            sqlite3_bind_text(seek, 1, zip.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(seek) == SQLITE_ROW) {
                sqlite3_bind_int64(update, 1, sqlite3_column_int64(seek, 0));
                sqlite3_bind_text(update, 2, city.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(update, 3, st.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(update);
                sqlite3_reset(update);
            } else {
                sqlite3_bind_text(insert, 1, zip.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 2, city.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, st.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            // A stepped statement refuses new bindings until it is reset.
            sqlite3_reset(seek);
        }
        for (sqlite3_stmt* s : {read, seek, update, insert}) {
            sqlite3_finalize(s);
        }
        rawsql::exec(db, "COMMIT");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kCustomers);
}
BENCHMARK(BM_RawSqliteFill)->Unit(benchmark::kMillisecond);

void BM_ZipEditOpenedAndSearched(benchmark::State& state) {
    Location location;
    location.addZips();
    // Called for its effect on the globals: ZipEdit is given nothing else, and addZips used a
    // table object of its own that is gone by now.
    location.openZips();
    int typed = 0;
    for (auto _ : state) {
        ZipEdit form(location.globals());
        // 7919 shares no factor with 45,000, so the searches jump about the list and the first
        // 45,000 of them meet each entry once: 0, 7,919, 15,838 and so on, the seventh wrapping
        // from 47,514 to 2,514, which is zip 12514.
        benchmark::DoNotOptimize(form.find(zipOf((typed++ * 7919) % kEntries)));
        benchmark::DoNotOptimize(form.city());
    }
}
BENCHMARK(BM_ZipEditOpenedAndSearched)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zentu::settings

BENCHMARK_MAIN();
