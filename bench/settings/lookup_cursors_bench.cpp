// MkLkVars over a Lookup of 2,000 entries spread over the thirteen categories, as start-up, a
// location switch and every close of the lookup editor run it; and, as the yardstick, the same
// row work with SQLite itself: the 2,000 entries read from a copy of Lookup in record order, and
// the thirteen cursor tables (record number, deleted mark and the three fields at full width, as
// the engine keeps them) emptied and filled with their category's rows in one transaction. The ratio of
// the two is the engine's cost over the bare database for this step.
#include "data/settings.h"
#include "engine/field_values.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "settings/lookup_cursors.h"
#include "shell/globals.h"

#include "../availability/raw_tables.h"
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

// Times the refill of the lookup cursors through the engine and through prepared SQLite
// statements, both starting from the list that entries() makes. Location gives each benchmark
// function its own temporary folder with a filled Lookup table. The raw side copies that table
// into a second database in the same folder, then reads it whole and distributes the rows in each
// iteration. Its two switches add engine-like work one part at a time, so the differences between
// the four raw results show what each part costs.
constexpr int kEntries = 2000;

// Used both for the made-up rows and for rows read back in the raw benchmark, where category is
// already trimmed and in upper case.
struct Entry {
    std::string category;
    std::string code;
    std::string data;
};

// Deals the entries out to the categories in turn: entry 14 goes to the second one (14 % 13 = 1)
// with code "C14". 2,000 is 13 * 153 + 11, so the first eleven categories get 154 entries and the
// last two 153.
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

// Owns the folder, the store and the globals for one benchmark function. m_dialogs is declared
// before m_globals, which is built on it, and so outlives it.
class Location {
public:
    Location() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zentu-bench-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X characters in place, so
        // pattern is a usable path only after this call succeeds.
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
            // The block closes this handle and the transaction before the work area opens the same
            // table below. A single commit covers all the entries.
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
        // The work areas go before the store whose table they have open, and both before the
        // folder that holds the files.
        m_globals.reset();
        m_data.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    shell::Globals& globals() { return *m_globals; }
    const std::shared_ptr<engine::Store>& data() const { return m_data; }
    std::filesystem::path root() const { return m_root; }

private:
    std::filesystem::path m_root;
    platform::ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::Globals> m_globals;
    std::shared_ptr<engine::Store> m_data;
};

// Location is built ahead of the loop, so the timing covers MkLkVars alone. Each iteration works
// on the same unchanged 2,000 entries.
void BM_MkLkVars(benchmark::State& state) {
    Location location;
    for (auto _ : state) {
        MkLkVars(location.globals());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_MkLkVars)->Unit(benchmark::kMillisecond);

// Runs one or more statements and throws with SQLite's message on failure, so a broken setup stops
// the benchmark instead of giving a meaningless time.
void exec(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// What the yardstick may pay beside its row work, as the engine pays it: Lookup read as the
// work area holds a record read whole (every tag's key with its fields, the record number and
// deleted mark); each value written fitted to its field.
struct RawPromises {
    bool wholeRows = false;
    bool fitting = false;
};

void rawCursors(benchmark::State& state, RawPromises promises) {
    Location location;
    sqlite3* db = nullptr;
    if (sqlite3_open((location.root() / "raw.db").string().c_str(), &db) != SQLITE_OK) {
        throw std::runtime_error("cannot open the yardstick database");
    }
    exec(db, rawsql::kStoreSettings);
    {
        // Lookup copied whole: its fields at full width, each tag's key an indexed column.
        engine::OpenTable lookup(location.data(), data::Lookup::kTable);
        availability::bench::copyTable(db, lookup);
    }
    // Prepared once, outside the timing. Position c in both vectors belongs to kLookupCursors[c],
    // and the loop below depends on that match.
    std::vector<std::unique_ptr<rawsql::RawStatement>> empties;
    std::vector<std::unique_ptr<rawsql::RawStatement>> inserts;
    for (const LookupCursor& cursor : kLookupCursors) {
        const std::string name = "\"" + std::string(cursor.cursor) + "\"";
        // The inserts name neither recno nor del: SQLite numbers the rows itself, from 1 again
        // once the table has been emptied, and del takes its default of 0.
        exec(db, "CREATE TABLE " + name +
                     " (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL "
                     "DEFAULT 0, lucode TEXT, ludata TEXT, cddat TEXT)");
        empties.push_back(std::make_unique<rawsql::RawStatement>(db, "DELETE FROM " + name));
        inserts.push_back(std::make_unique<rawsql::RawStatement>(
            db, "INSERT INTO " + name + " (lucode, ludata, cddat) VALUES (?1, ?2, ?3)"));
    }
    std::string keys;
    if (promises.wholeRows)
        for (const engine::TagDef& tag : location.data()->definition(data::Lookup::kTable).tags)
            keys += ", " + availability::bench::keyColumn(tag.name);
    rawsql::RawStatement read(db, "SELECT lucategory, lucode, ludata" +
                                      std::string(promises.wholeRows ? ", recno, del" : "") +
                                      keys + " FROM lookup WHERE del = 0 ORDER BY recno");
    // Listed in the order of the insert's parameters: the field at index i is bound as parameter i
    // + 1.
    const std::vector<engine::FieldDef> cursorFields = {
        engine::charField(std::string(data::Lookup::lucode), 10),
        engine::charField(std::string(data::Lookup::ludata), 100),
        engine::charField(std::string(kCddat), kCddatWidth)};
    std::vector<engine::Value> fitted(cursorFields.size());
    // Three fields, recno, del and one key column per tag. Without whole rows it stays at 3, so
    // the loop that reads the extra columns, which starts at 3, does nothing.
    const int keyColumns = promises.wholeRows ? 5 + static_cast<int>(location.data()->definition(
                                                        data::Lookup::kTable).tags.size())
                                              : 3;
    // Makes a copy, since SQLite's pointer is good only until the statement moves on. A NULL
    // column becomes an empty string, as a std::string may not be built from a null pointer.
    auto text = [](sqlite3_stmt* s, int column) {
        const unsigned char* t = sqlite3_column_text(s, column);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    for (auto _ : state) {
        std::vector<Entry> all;
        while (read.step()) {
            // The category is trimmed and put in upper case for the prefix test below. Code and
            // data keep the padding they were stored with.
            all.push_back({engine::upper(engine::trim(text(read.get(), 0))), text(read.get(), 1),
                           text(read.get(), 2)});
            for (int k = 3; k < keyColumns; ++k)
                benchmark::DoNotOptimize(text(read.get(), k));
        }
        // Ends the read before the write transaction begins, and readies the statement for the
        // next iteration.
        read.reset();
        exec(db, "BEGIN");
        for (std::size_t c = 0; c < kLookupCursors.size(); ++c) {
            const std::string_view category(kLookupCursors[c].category);
            empties[c]->step();
            empties[c]->reset();
            sqlite3_stmt* insert = inserts[c]->get();
            // Each cursor goes over the whole list, 13 * 2,000 = 26,000 tests per iteration. The
            // test is on the beginning of the category, so an entry goes to every cursor whose
            // category its own starts with.
            for (const Entry& entry : all) {
                if (!engine::startsWith(entry.category, category)) {
                    continue;
                }
                // The cursor's fields as the engine keeps them, at full width.
                std::string cddat = std::string(engine::trim(entry.code)) + "," +
                                    std::string(engine::trim(entry.data));
                // Brings the value to exactly kCddatWidth characters, with blanks added or the end
                // cut off. Entry 14 begins "C14,Description of entry 14".
                cddat.resize(kCddatWidth, ' ');
                if (promises.fitting) {
                    const std::string* values[] = {&entry.code, &entry.data, &cddat};
                    for (std::size_t i = 0; i < cursorFields.size(); ++i) {
                        // fitted is reused from row to row, so each value has to be bound before
                        // the next row overwrites it.
                        engine::fitValue(cursorFields[i], engine::Value(*values[i]),
                                         std::string(kLookupCursors[c].cursor), 0, fitted[i]);
                        availability::bench::bindValue(insert, static_cast<int>(i + 1),
                                                       fitted[i]);
                    }
                } else {
                    sqlite3_bind_text(insert, 1, entry.code.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, entry.data.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 3, cddat.c_str(), -1, SQLITE_TRANSIENT);
                }
                inserts[c]->step();
                // Without the reset the next row's values could not be bound.
                inserts[c]->reset();
            }
        }
        exec(db, "COMMIT");
    }
    empties.clear();
    inserts.clear();
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The bare yardstick: three columns read, values bound as they are. The three variants below
// switch on whole rows, fitting or both.
void BM_RawSqliteCursors(benchmark::State& state) {
    rawCursors(state, {});
}
void BM_RawSqliteCursorsWithWholeRows(benchmark::State& state) {
    rawCursors(state, {.wholeRows = true});
}
void BM_RawSqliteCursorsWithFitting(benchmark::State& state) {
    rawCursors(state, {.fitting = true});
}
void BM_RawSqliteCursorsWithWholeRowsAndFitting(benchmark::State& state) {
    rawCursors(state, {.wholeRows = true, .fitting = true});
}
BENCHMARK(BM_RawSqliteCursors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteCursorsWithWholeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteCursorsWithFitting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteCursorsWithWholeRowsAndFitting)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::settings

// Expands to main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
