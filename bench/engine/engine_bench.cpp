// The engine's seek, skip, replace and append over a table of 100,000 records, each beside the
// same work done with raw SQLite prepared statements on a table of the same shape (a column
// per field, a deletion mark, a key column and its index on key and record number). Each
// "Raw" benchmark is the yardstick of the "Engine" one of the same name.
#include "engine/expression.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::engine {
namespace {

using rawsql::check;
using rawsql::RawStatement;

// Also the base for new invoice numbers: the benchmarks that write start at 100,001, 200,001 and
// so on, above the numbers loaded.
constexpr int kRecords = 100000;
constexpr int kSkips = 1000;

// Gives "C00042" for 42, exactly the six characters of the field. Numbers wrap at 5,000, so each
// customer has 20 of the loaded invoices, and 5,000 itself becomes "C00000".
std::string custnumbr(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "C%05d", i % 5000);
    return buf;
}
// Pads to six digits, the width of the field. From 1,000,000 on the text would be longer than the
// field.
std::string invoicenbr(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", i);
    return buf;
}

// The two copies of the data, built once for all benchmarks in a temporary folder.
class Data {
public:
    // The local static is built at the first call and destroyed at program exit. Benchmarks call
    // this before their timed loop, so whichever comes first carries the build without having it
    // measured.
    static Data& get() {
        static Data data;
        return data;
    }

    // Both copies are shared and changed for good by the replace and append benchmarks. Those are
    // registered after the seeks and skips, which by default therefore run on the 100,000 records
    // as loaded.
    std::shared_ptr<Store> store;
    sqlite3* raw = nullptr;
    std::vector<std::string> keys; // every key, in a random order

    // Both databases are let go before their folder is removed. The error code overload keeps a
    // failed removal from throwing out of the destructor.
    ~Data() {
        store.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    Data() {
        // The random suffix keeps two runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-engine-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "engine");
        std::filesystem::create_directories(m_folder / "raw");
        buildEngine();
        buildRaw();
        for (int i = 1; i <= kRecords; ++i)
            keys.push_back(custnumbr(i) + invoicenbr(i));
        // The fixed seed gives the same key order at each run, and both sides of a comparison walk
        // through that one list.
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    }

    void buildEngine() {
        store = Store::open(m_folder / "engine");
        store->createTable(
            {"IvcMas",
             {charField("custnumbr", 6), charField("invoicenbr", 6), numField("balance", 10, 2)},
             {TagDef{"acctinvc", "custnumbr + invoicenbr", "", false, false}}});
        OpenTable table(store, "IvcMas");
        // One transaction for the whole load; otherwise the appends and replaces would be
        // committed singly.
        StoreTransaction load(*store);
        for (int i = 1; i <= kRecords; ++i) {
            table.appendBlank();
            table.replace({{"custnumbr", custnumbr(i)},
                           {"invoicenbr", invoicenbr(i)},
                           {"balance", i * 0.25}});
        }
        load.commit();
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw" / "raw.db").c_str(), &raw), raw);
        check(sqlite3_exec(raw, rawsql::kStoreSettings, nullptr, nullptr, nullptr), raw);
        // c0, c1 and c2 stand for customer, invoice and balance. The index holds key and record
        // number, so it delivers rows in the wanted order without a sort. It leaves out NULL keys,
        // yet SQLite can still use it for k0 >= ?1, because that condition is never true for NULL.
        check(sqlite3_exec(raw,
                           "CREATE TABLE ivcmas (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL "
                           "DEFAULT 0, c0 TEXT, c1 TEXT, c2 REAL, k0);"
                           "CREATE INDEX ivcmas_k0 ON ivcmas (k0, recno) WHERE k0 IS NOT NULL;",
                           nullptr, nullptr, nullptr),
              raw);
        check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
        RawStatement insert(raw, "INSERT INTO ivcmas (recno, del, c0, c1, c2, k0) "
                                 "VALUES (?1, 0, ?2, ?3, ?4, ?5)");
        // Record numbers are given explicitly from 1 and match the loop counter, which lets
        // RawReplace pick records by number.
        for (int i = 1; i <= kRecords; ++i) {
            const std::string c = custnumbr(i);
            const std::string n = invoicenbr(i);
            const std::string k = c + n;
            sqlite3_bind_int64(insert.get(), 1, i);
            sqlite3_bind_text(insert.get(), 2, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 3, n.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert.get(), 4, i * 0.25);
            sqlite3_bind_text(insert.get(), 5, k.c_str(), -1, SQLITE_TRANSIENT);
            insert.step();
            // A statement that has been stepped must be reset before it can be bound again.
            insert.reset();
        }
        check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    }

    std::filesystem::path m_folder;
};

// Reads a row's columns as the engine would hand them out.
void readRawRow(sqlite3_stmt* s) {
    benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
    benchmark::DoNotOptimize(sqlite3_column_int64(s, 1));
    std::string c0(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    std::string c1(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    benchmark::DoNotOptimize(sqlite3_column_double(s, 4));
    std::string k0(reinterpret_cast<const char*>(sqlite3_column_text(s, 5)));
    benchmark::DoNotOptimize(c0);
    benchmark::DoNotOptimize(c1);
    benchmark::DoNotOptimize(k0);
}

// Finds the first key equal to or above the one sought, so a row can come back even when there is
// no match. The caller has to compare.
const char* const kRawSeek = "SELECT recno, del, c0, c1, c2, k0 FROM ivcmas WHERE k0 >= ?1 "
                             "ORDER BY k0, recno LIMIT 1";

// ---- seek -------------------------------------------------------------------------------------

void EngineSeek(benchmark::State& state) {
    Data& data = Data::get();
    OpenTable table(data.store, "IvcMas");
    // The seek goes through the tag, so the order is set once, before timing.
    table.setOrder("acctinvc");
    std::size_t i = 0;
    for (auto _ : state) {
        // The counter runs through the shuffled keys and starts again after the last one, so any
        // number of iterations is possible.
        const bool found = table.seek(Value(data.keys[i++ % data.keys.size()]));
        benchmark::DoNotOptimize(found);
        // Reading a field makes the use of the found record part of the measured work.
        benchmark::DoNotOptimize(table.text("invoicenbr"));
    }
}
BENCHMARK(EngineSeek);

void RawSeek(benchmark::State& state) {
    Data& data = Data::get();
    RawStatement seek(data.raw, kRawSeek);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = data.keys[i++ % data.keys.size()];
        // SQLITE_STATIC spares a copy. It is allowed because the key lies in the shared list,
        // which stays unchanged while the statement uses it.
        sqlite3_bind_text(seek.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (seek.step()) {
            readRawRow(seek.get());
            std::string found(reinterpret_cast<const char*>(sqlite3_column_text(seek.get(), 5)));
            // Tests whether the found key begins with the one sought, which tells a match from the
            // next higher key.
            benchmark::DoNotOptimize(found.compare(0, key.size(), key) == 0);
        }
        seek.reset();
    }
}
BENCHMARK(RawSeek);

// ---- skip through a tag -----------------------------------------------------------------------

void EngineSkip1000(benchmark::State& state) {
    Data& data = Data::get();
    OpenTable table(data.store, "IvcMas");
    table.setOrder("acctinvc");
    std::size_t i = 0;
    for (auto _ : state) {
        table.seek(Value(data.keys[i++ % data.keys.size()]));
        // A start among the last 1,000 keys reaches the end early, about one in a hundred, and the
        // loop then stops short.
        for (int n = 0; n < kSkips && !table.eof(); ++n) {
            table.skip();
            benchmark::DoNotOptimize(table.text("invoicenbr"));
        }
    }
}
BENCHMARK(EngineSkip1000);

void RawSkip1000(benchmark::State& state) {
    Data& data = Data::get();
    RawStatement scan(data.raw, "SELECT recno, del, c0, c1, c2, k0 FROM ivcmas WHERE k0 >= ?1 "
                                "ORDER BY k0, recno");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = data.keys[i++ % data.keys.size()];
        sqlite3_bind_text(scan.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        // Reads up to 1,001 rows, the one sought and the 1,000 after it, as the engine does with a
        // seek and 1,000 skips. The count is tested before the step, so no further row is fetched.
        for (int n = 0; n <= kSkips && scan.step(); ++n)
            readRawRow(scan.get());
        scan.reset();
    }
}
BENCHMARK(RawSkip1000);

// ---- replace with tag upkeep ------------------------------------------------------------------

void EngineReplace(benchmark::State& state) {
    Data& data = Data::get();
    OpenTable table(data.store, "IvcMas");
    // RawReplace uses the same seed, so both visit the same records in the same order.
    std::mt19937 random(11);
    int serial = 0;
    for (auto _ : state) {
        // The remainder runs from 0 to 99,999, so adding 1 gives a record number from the load.
        table.go(1 + static_cast<std::int64_t>(random() % kRecords));
        // The invoice number is half of the tag's key, so the index entry has to follow the new
        // value.
        table.replace("invoicenbr", invoicenbr(kRecords + ++serial));
    }
}
BENCHMARK(EngineReplace);

void RawReplace(benchmark::State& state) {
    Data& data = Data::get();
    RawStatement read(data.raw, "SELECT recno, del, c0, c1, c2, k0 FROM ivcmas WHERE recno = ?1");
    RawStatement update(data.raw, "UPDATE ivcmas SET c1 = ?1, k0 = ?2 WHERE recno = ?3");
    std::mt19937 random(11);
    int serial = 0;
    for (auto _ : state) {
        const auto recno = 1 + static_cast<std::int64_t>(random() % kRecords);
        sqlite3_bind_int64(read.get(), 1, recno);
        // Kept outside the read, because the column's memory is no longer valid after the reset.
        std::string c0;
        if (read.step()) {
            readRawRow(read.get());
            c0 = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 2));
        }
        // Ends the read before the update, so that no open read holds on when the update commits.
        read.reset();
        const std::string n = invoicenbr(kRecords + ++serial);
        // SQLite knows nothing of the tag expression, so the key is put together by hand. If k0
        // were left alone, the index would still find the record under its old number.
        const std::string k = c0 + n;
        sqlite3_bind_text(update.get(), 1, n.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update.get(), 2, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(update.get(), 3, recno);
        update.step();
        update.reset();
    }
}
BENCHMARK(RawReplace);

// ---- append -----------------------------------------------------------------------------------

void EngineAppend(benchmark::State& state) {
    Data& data = Data::get();
    OpenTable table(data.store, "IvcMas");
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        table.appendBlank();
        table.replace({{"custnumbr", custnumbr(serial)},
                       {"invoicenbr", invoicenbr(2 * kRecords + serial)},
                       {"balance", serial * 0.5}});
    }
}
BENCHMARK(EngineAppend);

void RawAppend(benchmark::State& state) {
    Data& data = Data::get();
    // The next number is the highest plus one, or 1 in an empty table. recno is the primary key,
    // so SQLite finds the maximum at the end of the table without a scan.
    RawStatement insert(data.raw, "INSERT INTO ivcmas (recno, del, c0, c1, c2, k0) "
                                  "VALUES ((SELECT coalesce(max(recno), 0) + 1 FROM ivcmas), 0, "
                                  "?1, ?2, ?3, ?4)");
    int serial = 0;
    for (auto _ : state) {
        // The count starts at 1 in each call of the function, and the library may call it more
        // than once to settle the iterations. Keys can then repeat, which the index accepts
        // because it is not unique.
        ++serial;
        const std::string c = custnumbr(serial);
        const std::string n = invoicenbr(2 * kRecords + serial);
        const std::string k = c + n;
        sqlite3_bind_text(insert.get(), 1, c.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, n.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert.get(), 3, serial * 0.5);
        sqlite3_bind_text(insert.get(), 4, k.c_str(), -1, SQLITE_TRANSIENT);
        insert.step();
        insert.reset();
    }
}
BENCHMARK(RawAppend);

// The record written as EngineAppend writes it: the blank record first, claiming its number in
// a commit of its own, then its values in a second. Beside RawAppend it shows what writing each
// change at once costs without buffering, whoever writes it.
void RawAppendBlankThenFill(benchmark::State& state) {
    Data& data = Data::get();
    // The one parameter fills both text fields and, doubled, the key. Twelve spaces are not NULL,
    // so the blank record enters the index, and the second statement has to move its entry.
    RawStatement insert(data.raw, "INSERT INTO ivcmas (recno, del, c0, c1, c2, k0) "
                                  "VALUES ((SELECT coalesce(max(recno), 0) + 1 FROM ivcmas), 0, "
                                  "?1, ?1, 0, ?1 || ?1)");
    RawStatement fill(data.raw, "UPDATE ivcmas SET c0 = ?1, c1 = ?2, c2 = ?3, k0 = ?4 "
                                "WHERE recno = ?5");
    // Six spaces, the width of both fields. It outlives the loop, so it can be bound without a
    // copy.
    const std::string blank(6, ' ');
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        sqlite3_bind_text(insert.get(), 1, blank.c_str(), -1, SQLITE_STATIC);
        insert.step();
        insert.reset();
        const std::string c = custnumbr(serial);
        const std::string n = invoicenbr(4 * kRecords + serial);
        const std::string k = c + n;
        sqlite3_bind_text(fill.get(), 1, c.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fill.get(), 2, n.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(fill.get(), 3, serial * 0.5);
        sqlite3_bind_text(fill.get(), 4, k.c_str(), -1, SQLITE_TRANSIENT);
        // recno is the table's rowid, so this is the number the insert has just given. It has to
        // be asked on the same connection, before another insert.
        sqlite3_bind_int64(fill.get(), 5, sqlite3_last_insert_rowid(data.raw));
        fill.step();
        fill.reset();
    }
}
BENCHMARK(RawAppendBlankThenFill);

// The same record appended as one write, its values and keys in one statement; its yardstick
// is RawAppend too. EngineAppend above is two writes: the blank record, then its values.
void EngineAppendWithValues(benchmark::State& state) {
    Data& data = Data::get();
    OpenTable table(data.store, "IvcMas");
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        // Numbers start at 300,001, apart from those of EngineAppend.
        table.append({{"custnumbr", custnumbr(serial)},
                      {"invoicenbr", invoicenbr(3 * kRecords + serial)},
                      {"balance", serial * 0.5}});
    }
}
BENCHMARK(EngineAppendWithValues);

// ---- key and filter evaluation, as every write of a tagged record does it ---------------------

class BenchRecord final : public RecordView {
public:
    std::vector<Value> values;
    // The index is the position in the field list given to bind, so values must hold one entry per
    // field in that order. It is not checked.
    Value field(std::size_t index) const override { return values[index]; }
    std::int64_t recno() const override { return 42; }
};

void KeyAndFilterEvaluation(benchmark::State& state) {
    // This order fixes the positions used by both expressions and by the record's values below.
    const std::vector<FieldDef> fields = {dateField("invoicedt"),     charField("custnumbr", 6),
                                          charField("invoicenbr", 6), charField("status", 10),
                                          charField("typeabbr", 2),   logicalField("nolkup")};
    // Parsing and binding happen once, outside the loop, so only evaluation is measured.
    const BoundExpression key =
        Expression::parse("date8(invoicedt) + upper(custnumbr) + invoicenbr").bind(fields);
    const BoundExpression filter =
        Expression::parse("upper(typeabbr) = \"CB\" and not nolkup and status <> \"CANCEL\"")
            .bind(fields);
    BenchRecord record;
    // The record passes all three conditions: "cb" becomes "CB", nolkup is false and the status is
    // not CANCEL. No condition fails early, so the filter has to look at each one. The lower case
    // customer gives upper something to change in the key.
    record.values = {Value(Date::fromYmd(2026, 3, 4)),
                     Value("c00042"),
                     Value("000042"),
                     Value("PLACED    "),
                     Value("cb"),
                     Value(false)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.test(record));
        benchmark::DoNotOptimize(key.evaluate(record));
    }
}
BENCHMARK(KeyAndFilterEvaluation);

} // namespace
} // namespace zentu::engine

BENCHMARK_MAIN();
