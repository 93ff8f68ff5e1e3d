// The item picker's list and InsertI, each beside the same rows read or moved with raw SQLite
// prepared statements on tables of the same shape (a column per field, key columns with an
// index on key and record number). Each "Raw" benchmark is the yardstick of the "Engine" one of
// the same name.
//
// List: over a 10,000-item inventory, the list is opened at a seek in tag desc or itemnum (the
// record numbers of the tag read once, the first key that begins with the text sought) and then
// paged through, every row's nine columns read as the grid shows them.
// InsertI: a line opened at line 1 of a 499-line working order, 499 lines moved in one
// transaction.
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/field_values.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/invt_pk.h"
#include "items/line_utilities.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/table_model.h"

#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace zentu::items {
namespace {

using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;

// Bounds both inventories and the item rate. With n up to 10,000, n * 7919 in itemNumber() peaks
// at 79,190,000, well inside an int.
constexpr int kItems = 10000;
// One fewer than the 500 lines of TmpItems, so that the last working line has a blank item number
// for InsertI to move into.
constexpr int kLines = 499;

// Because 7919 shares no factor with 100000, the first five digits differ for every n up to
// kItems, and record order is unlike key order: n = 1 gives "07919-1", n = 13 gives "02947-6". The
// result depends on n alone, so the engine and raw tables get the same keys.
std::string itemNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d-%d", (n * 7919) % 100000, n % 7);
    return buffer;
}

// Picks the word by n % 6 and follows it with a scattered number: n = 1 gives "TABLE 31" and n =
// 164 gives "TENT 5084", one of the keys the "TENT 5" seek can meet.
std::string description(int n) {
    static const char* const kWords[] = {"CHAIR", "TABLE", "TENT", "LINEN", "LIGHT", "STAGE"};
    return std::string(kWords[n % 6]) + " " + std::to_string(n * 31 % 9973);
}

// The inventory and the working lines, in the engine and in raw SQLite, built once.
class Data {
public:
    // The first caller pays for the building and later calls return the same object. Benchmarks
    // call this before their timing loop, so the building is not measured.
    static Data& get() {
        static Data data;
        return data;
    }

    // Declared ahead of g, which is constructed with it, so that it is destroyed after g.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    sqlite3* raw = nullptr;
    int lineColumns = 0;

    // The order matters: the globals with their work areas go before this object lets go of the
    // stores, and all databases are given up before their folder is deleted. The error_code form
    // of remove_all keeps a failed deletion from throwing out of a destructor.
    ~Data() {
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    // A random number in the folder name keeps runs apart. The engine tables must be built first,
    // because buildRaw() copies the working lines out of the engine's open table.
    Data() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-items-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // Assigned after KytOEGV(), so that these values are the ones buildEngine() resolves into
        // the folder created above.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        buildEngine();
        buildRaw();
    }

    // Fills both engine tables through their work areas, which stay open for the benchmarks to
    // find by name. Each load is a single transaction, so thousands of rows cost one commit
    // instead of one each.
    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(data::Invt::definition());
        temp->createTable(data::TmpItems::definition());
        auto& invt = g->workAreas().use(store, data::Invt::kTable);
        {
            engine::StoreTransaction load(*store);
            for (int n = 1; n <= kItems; ++n)
                invt.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                             {std::string(data::Invt::desc), description(n)},
                             {std::string(data::Invt::status), std::string("A")},
                             {std::string(data::Invt::salescat), std::string("RENT")},
                             {std::string(data::Invt::price), n * 0.5},
                             {std::string(data::Invt::on_hand), n % 40}});
            load.commit();
        }
        auto& lines = g->workAreas().use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        engine::StoreTransaction load(*temp);
        for (int n = 1; n <= data::TmpItems::kLines; ++n)
            lines.append({{std::string(data::OrdItem::linenumbr), n},
                          {std::string(data::OrdItem::partnumbr),
                           n <= kLines ? itemNumber(n) : std::string()},
                          {std::string(data::OrdItem::xitmtxt), std::string("line memo")}});
        load.commit();
        lineColumns = static_cast<int>(lines.fields().size());
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        // The two k_ columns hold the keys of the tags and have no declared type, so SQLite stores
        // what is bound unchanged. Each index ends in recno, so ordering by key and then record
        // number can be answered from the index alone.
        exec(raw, "CREATE TABLE invt (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0,"
                  " part_numbr TEXT, status TEXT, salescat TEXT, desc TEXT, weight REAL,"
                  " price REAL, per_qty REAL, taxable TEXT, on_hand REAL, k_itemnum, k_desc);"
                  "CREATE INDEX invt_itemnum ON invt (k_itemnum, recno);"
                  "CREATE INDEX invt_desc ON invt (k_desc, recno);");
        exec(raw, "BEGIN");
        {
            // ?2 and ?3 are each used twice, once as the field and once as its key, the
            // description's key in upper case. The constants fill the remaining columns so that
            // none is NULL: listRaw() builds a std::string from each column's text, and a null
            // pointer there would be undefined.
            RawStatement insert(raw, "INSERT INTO invt VALUES (?1, 0, ?2, 'A', 'RENT', ?3, 0, "
                                     "?4, 1, 'Y', ?5, ?2, upper(?3))");
            for (int n = 1; n <= kItems; ++n) {
                const std::string number = itemNumber(n);
                const std::string desc = description(n);
                sqlite3_bind_int64(insert.get(), 1, n);
                // SQLITE_TRANSIENT makes SQLite copy the text, since a binding survives reset()
                // while these strings end with the loop pass.
                sqlite3_bind_text(insert.get(), 2, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.get(), 3, desc.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insert.get(), 4, n * 0.5);
                sqlite3_bind_double(insert.get(), 5, n % 40);
                insert.step();
                insert.reset();
            }
        }
        exec(raw, "COMMIT");
        // The working lines: TmpItems copied whole, its tag's key a column with its index.
        engine::OpenTable& lines = g->workAreas().required("tmpitems");
        availability::bench::copyTable(raw, lines);
        // Set after the copy, because this same open table is the one BM_InsertIEngine works on
        // later.
        lines.setShowDeleted(false);
    }

    std::filesystem::path m_folder;
};

// Built on first use and kept, so that converting the picker's field and heading pairs is not
// repeated for every model.
const std::vector<ui::TableColumn>& listColumns() {
    static const std::vector<ui::TableColumn> columns = [] {
        std::vector<ui::TableColumn> out;
        for (const auto& [field, heading] : InvtPkList::columns())
            out.push_back({field, heading});
        return out;
    }();
    return columns;
}

// ---- the list ---------------------------------------------------------------------------------

void listEngine(benchmark::State& state, const char* tag, const char* key) {
    Data& d = Data::get();
    engine::OpenTable& invt = d.g->workAreas().required("invt");
    // The table is shared by both engine list benchmarks, so each run sets its own tag instead of
    // relying on the order left by the one before.
    invt.setOrder(tag);
    for (auto _ : state) {
        // A new model each round makes opening the list part of the measured time, as listRaw()
        // reads its record numbers anew each round.
        ui::TableModel model(invt, listColumns());
        benchmark::DoNotOptimize(model.seekRow(engine::Value(key)));
        model.showTop();
        // readTo() decides when the list ends, so the loop needs no row count; every cell goes
        // through DoNotOptimize so the compiler cannot drop the reads.
        for (int row = 0; model.readTo(row); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void listRaw(benchmark::State& state, const char* tag, const char* key) {
    Data& d = Data::get();
    // A column name cannot be a bound parameter, so it is joined into the SQL: tag "desc" gives
    // k_desc. The tag must therefore match one of the k_ columns made in buildRaw().
    const std::string keyColumn = std::string("k_") + tag;
    RawStatement order(d.raw, "SELECT recno FROM invt ORDER BY " + keyColumn + ", recno");
    // Finds the first key not below the text sought, which is the first one beginning with it when
    // such a key exists. The comparison is by bytes, so a key for k_desc must be in upper case, as
    // "TENT 5" is.
    RawStatement seek(d.raw, "SELECT recno, " + keyColumn + " FROM invt WHERE " + keyColumn +
                                 " >= ?1 ORDER BY " + keyColumn + ", recno LIMIT 1");
    RawStatement read(d.raw, "SELECT part_numbr, status, salescat, desc, weight, price, per_qty,"
                             " taxable, on_hand FROM invt WHERE recno = ?1");
    for (auto _ : state) {
        std::vector<std::int64_t> recnos;
        while (order.step())
            recnos.push_back(sqlite3_column_int64(order.get(), 0));
        order.reset();
        // SQLITE_STATIC leaves the text uncopied; the callers pass string literals, which outlive
        // the statement.
        sqlite3_bind_text(seek.get(), 1, key, -1, SQLITE_STATIC);
        if (seek.step())
            benchmark::DoNotOptimize(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(seek.get(), 1))));
        seek.reset();
        for (const std::int64_t recno : recnos) {
            sqlite3_bind_int64(read.get(), 1, recno);
            read.step();
            // All nine columns are asked for as text, so SQLite also converts the numeric ones,
            // such as price, to strings within the measured time.
            for (int column = 0; column < 9; ++column)
                benchmark::DoNotOptimize(std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(read.get(), column))));
            read.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_ListByDescEngine(benchmark::State& state) {
    listEngine(state, "desc", "TENT 5");
}
void BM_ListByDescRaw(benchmark::State& state) {
    listRaw(state, "desc", "TENT 5");
}
void BM_ListByItemNumEngine(benchmark::State& state) {
    listEngine(state, "itemnum", "5");
}
void BM_ListByItemNumRaw(benchmark::State& state) {
    listRaw(state, "itemnum", "5");
}
BENCHMARK(BM_ListByDescEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByDescRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByItemNumEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListByItemNumRaw)->Unit(benchmark::kMillisecond);

// ---- InsertI ----------------------------------------------------------------------------------

void BM_InsertIEngine(benchmark::State& state) {
    Data& d = Data::get();
    engine::OpenTable& lines = d.g->workAreas().required("tmpitems");
    for (auto _ : state) {
        state.PauseTiming();
        lines.go(data::TmpItems::kLines);
        lines.replace(data::OrdItem::partnumbr, engine::Value(""));
        lines.go(1);
        state.ResumeTiming();
        if (!InsertI(*d.g))
            state.SkipWithError("InsertI refused");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// What the yardstick may pay beside its row work, as the engine pays it: a record lock of the
// program's own on each line written (an open-file-description lock on the lock file and an
// entry of the in-process table), all held until the commit; each value fitted to its field.
struct RawPromises {
    bool recordLocks = false;
    bool fitting = false;
};

// The same row work on TmpItems' raw copy: the item numbers read from the line on until a
// blank one, then each line from there read whole and written whole one place down with its
// new number and the tag's key, and the line opened blank, all in one commit.
void insertIRaw(benchmark::State& state, RawPromises promises) {
    namespace raw = availability::bench;
    Data& d = Data::get();
    // Used only for the field definitions; the row work below runs on the raw copy.
    const engine::OpenTable& engineLines = d.g->workAreas().required("tmpitems");
    const std::vector<engine::FieldDef>& fields = engineLines.fields();
    const std::string table = raw::identifier(data::TmpItems::kTable);
    const std::string number = raw::identifier(data::OrdItem::linenumbr);
    const std::string item = raw::identifier(data::OrdItem::partnumbr);
    std::string columns;
    std::string places;
    // These are positions counted from 0, while SQLite parameters count from 1, hence the + 1 at
    // each bind. All three fields must be present: a position left at -1 would bind parameter 0,
    // which SQLite rejects.
    int numberAt = -1;
    int itemAt = -1;
    int origAt = -1;
    // Names and placeholders are built in the same order, so field c is result column c in the
    // reads and parameter c + 1 in the write. Three fields would give "?1, ?2, ?3".
    for (std::size_t c = 0; c < fields.size(); ++c) {
        columns += (c ? ", " : "") + raw::identifier(fields[c].name);
        places += (c ? ", ?" : "?") + std::to_string(c + 1);
        if (fields[c].name == data::OrdItem::linenumbr)
            numberAt = static_cast<int>(c);
        if (fields[c].name == data::OrdItem::partnumbr)
            itemAt = static_cast<int>(c);
        if (fields[c].name == data::OrdItem::origpartno)
            origAt = static_cast<int>(c);
    }
    const int width = static_cast<int>(fields.size());
    // A blank line as the engine keeps it: character fields full of blanks, numbers nought.
    std::vector<engine::Value> blankLine;
    for (const engine::FieldDef& f : fields) {
        switch (f.type) {
        case engine::FieldType::Character:
            blankLine.emplace_back(std::string(static_cast<std::size_t>(f.width), ' '));
            break;
        case engine::FieldType::Numeric:
        case engine::FieldType::Currency:
            blankLine.emplace_back(0.0);
            break;
        case engine::FieldType::Integer:
            blankLine.emplace_back(std::int64_t{0});
            break;
        case engine::FieldType::Logical:
            blankLine.emplace_back(false);
            break;
        case engine::FieldType::Memo:
        case engine::FieldType::Binary:
            blankLine.emplace_back(std::string());
            break;
        default:
            blankLine.emplace_back();
        }
    }
    // Fifteen characters, the same length as the blank item number written by the statement below.
    const std::string marked = "X" + std::string(14, ' ');
    // Empties the last line's item number before each round, the counterpart of the untimed
    // preparation in BM_InsertIEngine.
    RawStatement free(d.raw, "UPDATE " + table + " SET " + item + " = '" + std::string(15, ' ') +
                                 "' WHERE recno = " + std::to_string(data::TmpItems::kLines));
    RawStatement find(d.raw, "SELECT recno, " + item + " FROM " + table +
                                 " WHERE recno >= ?1 ORDER BY recno");
    // Two copies of one SELECT are needed because a statement holds a single current row: line n
    // must be read before it is overwritten, while the values of line n - 1 are still being bound.
    std::unique_ptr<RawStatement> reads[2];
    for (auto& read : reads)
        read = std::make_unique<RawStatement>(d.raw, "SELECT " + columns + " FROM " + table +
                                                         " WHERE recno = ?1");
    // After the field parameters come the tag's key at width + 1 and the record number at width +
    // 2; with three fields those would be ?4 and ?5.
    RawStatement write(d.raw, "UPDATE " + table + " SET (" + columns + ", " +
                                  raw::keyColumn("linenumbr") + ") = (" + places + ", ?" +
                                  std::to_string(width + 1) + ") WHERE recno = ?" +
                                  std::to_string(width + 2));
    const std::string tableName(data::TmpItems::kTable);
    // One slot per field, reused for each line. No slot is overwritten between its bind and
    // write.step().
    std::vector<engine::Value> fitted(fields.size());
    const std::filesystem::path lockPath =
        std::filesystem::temp_directory_path() /
        ("zentu-items-bench-locks-" + std::to_string(::getpid()));
    // Stays at -1 when locks are not asked for, and lockLine and releaseLines both return at once
    // on a negative descriptor.
    const int lockFile = promises.recordLocks ? ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600) : -1;
    // Record n is locked at byte 2^32 + n, so record 1 is byte 4294967297. Locks may lie past the
    // end of a file, so the lock file never has to grow.
    constexpr off_t kLockBase = off_t{1} << 32;
    // Ordered by record number, which lets releaseLines take the first and last keys as the ends
    // of the locked range.
    std::map<std::int64_t, std::vector<const void*>> held;
    // Locks one byte without waiting: F_OFD_SETLK fails at once if another holder has it, and that
    // ends the run with an exception. The struct is zeroed first because open-file-description
    // locks require l_pid to be 0.
    const auto lockLine = [&](std::int64_t recno) {
        if (lockFile < 0)
            return;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockBase + recno;
        lock.l_len = 1;
        if (::fcntl(lockFile, F_OFD_SETLK, &lock) == -1)
            throw std::runtime_error("the line lock was refused");
        held[recno].push_back(&held);
    };
    const auto releaseLines = [&] {
        if (lockFile < 0 || held.empty())
            return;
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockBase + held.begin()->first;
        lock.l_len = held.rbegin()->first - held.begin()->first + 1;
        ::fcntl(lockFile, F_OFD_SETLK, &lock);
        held.clear();
    };
    for (auto _ : state) {
        state.PauseTiming();
        free.step();
        free.reset();
        state.ResumeTiming();
        const std::int64_t at = 1;
        exec(d.raw, "BEGIN");
        // Record numbers start at 1 here, so 0 can mean that no blank line was found.
        std::int64_t last = 0;
        sqlite3_bind_int64(find.get(), 1, at);
        while (find.step()) {
            const std::string_view text(
                reinterpret_cast<const char*>(sqlite3_column_text(find.get(), 1)),
                static_cast<std::size_t>(sqlite3_column_bytes(find.get(), 1)));
            if (engine::isBlank(text)) {
                last = sqlite3_column_int64(find.get(), 0);
                break;
            }
        }
        // Ends the scan before the updates begin on the same table.
        find.reset();
        if (last == 0) {
            state.SkipWithError("no free line");
            break;
        }
        // Two reads take turns: the one above holds the line that moves into the one just read.
        int above = 0;
        sqlite3_bind_int64(reads[above]->get(), 1, at);
        reads[above]->step();
        for (std::int64_t n = at + 1; n <= last; ++n) {
            RawStatement& below = *reads[1 - above];
            sqlite3_bind_int64(below.get(), 1, n);
            // Has to come before write.step(), which replaces this very row.
            below.step();
            lockLine(n);
            if (promises.fitting) {
                for (int c = 0; c < width; ++c) {
                    const auto i = static_cast<std::size_t>(c);
                    // With fitting, each value leaves SQLite as an engine value, is fitted to its
                    // field and is bound from there. The other branch hands SQLite's own value
                    // straight across with no conversion, and the difference in time is the cost
                    // of fitting.
                    engine::fitValue(fields[i], raw::columnValue(reads[above]->get(), c, fields[i]),
                                     tableName, n, fitted[i]);
                    raw::bindValue(write.get(), c + 1, fitted[i]);
                }
            } else {
                for (int c = 0; c < width; ++c)
                    sqlite3_bind_value(write.get(), c + 1,
                                       sqlite3_column_value(reads[above]->get(), c));
            }
            // Comes after the copying because a second bind to the same parameter replaces the
            // first: the moved line arrives with its old number n - 1 and must be stored with n,
            // both in the field and in the tag's key.
            sqlite3_bind_double(write.get(), numberAt + 1, static_cast<double>(n));
            sqlite3_bind_double(write.get(), width + 1, static_cast<double>(n));
            sqlite3_bind_int64(write.get(), width + 2, n);
            write.step();
            write.reset();
            reads[above]->reset();
            // The line just read becomes the one to write in the next pass, so no line is read
            // twice.
            above = 1 - above;
        }
        // After the last swap this statement still stands on the old last line. Left open, it
        // would keep a read transaction going past the COMMIT.
        reads[above]->reset();
        lockLine(at);
        for (int c = 0; c < width; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (promises.fitting) {
                engine::fitValue(fields[i], blankLine[i], tableName, at, fitted[i]);
                raw::bindValue(write.get(), c + 1, fitted[i]);
            } else {
                raw::bindValue(write.get(), c + 1, blankLine[i]);
            }
        }
        // These binds replace the blank values set by the loop above. The item number must not
        // stay blank: the next round's search would stop at record 1, last would equal at, and no
        // line would move.
        sqlite3_bind_double(write.get(), numberAt + 1, static_cast<double>(at));
        sqlite3_bind_text(write.get(), itemAt + 1, marked.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(write.get(), origAt + 1, marked.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_double(write.get(), width + 1, static_cast<double>(at));
        sqlite3_bind_int64(write.get(), width + 2, at);
        write.step();
        write.reset();
        exec(d.raw, "COMMIT");
        // Released only after the commit, so nobody can take a line's lock while its change is
        // still uncommitted.
        releaseLines();
    }
    if (lockFile >= 0) {
        ::close(lockFile);
        std::filesystem::remove(lockPath);
    }
    // Counts the 499 moved lines as items, as BM_InsertIEngine does, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_InsertIRaw(benchmark::State& state) {
    // Empty braces leave both promises false, so this is the bare row work against which the three
    // variants below show their extra cost.
    insertIRaw(state, {});
}
void BM_InsertIRawWithRecordLocks(benchmark::State& state) {
    insertIRaw(state, {.recordLocks = true});
}
void BM_InsertIRawWithFitting(benchmark::State& state) {
    insertIRaw(state, {.fitting = true});
}
void BM_InsertIRawWithRecordLocksAndFitting(benchmark::State& state) {
    // Designated initializers must follow the order in which the members are declared, so
    // recordLocks comes before fitting.
    insertIRaw(state, {.recordLocks = true, .fitting = true});
}

BENCHMARK(BM_InsertIEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIRawWithRecordLocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIRawWithFitting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertIRawWithRecordLocksAndFitting)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::items

// Defines main(), so it has to stand outside the namespaces.
BENCHMARK_MAIN();
