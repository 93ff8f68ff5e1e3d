// Booking and then releasing a 500-line order of 30-day rentals on an empty location (15,000
// day rows and 15,000 detail rows made, then given back), three ways:
// - SetAvailPerLine: every line its own SetAvail call and so its own transaction;
// - SetAvailOrderAtOnce: the same calls inside one transaction for the booking and one for the
//   release, as an order booking all its lines runs them;
// - RawStatements: the same row changes with raw SQLite prepared statements, one transaction
//   for the booking and one for the release, on tables of the same shape (a column per field,
//   a key column per tag with its index). It is the yardstick of the other two.
// And in multi-site operation, with the company-wide tables in a shared folder apart from the
// location's (every call then writes two database files, committed as one):
// - SetAvailPerLineFilesApart: every line its own SetAvail call.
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

using bench::check;
using bench::kRawSchema;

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

// Books and releases the order line by line on a fresh location of kind L.
template <class L> void bookAndReleasePerLine(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder(name);
        {
            L location(root);
            state.ResumeTiming();
            location.moveOrder(true);
            location.moveOrder(false);
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}

void SetAvailPerLine(benchmark::State& state) {
    bookAndReleasePerLine<Location>(state, "avail-line");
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

// The location in multi-site operation, its company-wide tables in the shared folder.
struct MultiSiteLocation : Location {
    explicit MultiSiteLocation(const std::filesystem::path& root) : Location(root) {
        std::filesystem::create_directories(root / "shared");
        g.gvMultiSite = true;
        g.gvStoreCd = "NORTH";
        g.shareddir = "shared\\";
        shared = engine::Store::open(g.paths().resolve(g.shareddir));
        shared->createTable(data::CmInvt::definition());
        shared->createTable(data::CmAvail::definition());
        shared->createTable(data::CmAvlDtl::definition());
        engine::OpenTable items(shared, data::CmInvt::kTable);
        engine::StoreTransaction load(*shared);
        for (int line = 1; line <= kLines; ++line)
            items.append({{std::string(data::Invt::part_numbr), itemNumber(line)},
                          {std::string(data::Invt::on_hand), 300.0}});
        load.commit();
    }

    std::shared_ptr<engine::Store> shared;
};

void SetAvailPerLineFilesApart(benchmark::State& state) {
    bookAndReleasePerLine<MultiSiteLocation>(state, "avail-apart");
}
BENCHMARK(SetAvailPerLineFilesApart)->Unit(benchmark::kMillisecond);

// ---- the yardstick ----------------------------------------------------------------------------

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_s, nullptr), db);
    }
    ~Statement() { sqlite3_finalize(m_s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& text(int i, const std::string& value) {
        sqlite3_bind_text(m_s, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& number(int i, double value) {
        sqlite3_bind_double(m_s, i, value);
        return *this;
    }
    Statement& integer(int i, sqlite3_int64 value) {
        sqlite3_bind_int64(m_s, i, value);
        return *this;
    }
    bool step() {
        const int rc = sqlite3_step(m_s);
        check(rc, m_db);
        return rc == SQLITE_ROW;
    }
    void reset() { sqlite3_reset(m_s); }
    sqlite3_int64 columnInteger(int i) const { return sqlite3_column_int64(m_s, i); }
    double columnNumber(int i) const { return sqlite3_column_double(m_s, i); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_s = nullptr;
};

std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

struct RawLocation {
    explicit RawLocation(const std::filesystem::path& root) {
        check(sqlite3_open((root / "raw.db").c_str(), &db), db);
        check(sqlite3_exec(db, kRawSchema, nullptr, nullptr, nullptr), db);
    }
    ~RawLocation() { sqlite3_close(db); }

    void moveOrder(bool book) {
        Statement findDetail(db, "SELECT recno, orderqty FROM availdtl WHERE k1 = ?1 AND del = 0 "
                                 "ORDER BY k1, recno LIMIT 1");
        Statement changeDetail(db, "UPDATE availdtl SET orderqty = ?2 WHERE recno = ?1");
        Statement addDetail(db, "INSERT INTO availdtl (date, partnumbr, ordernumbr, wsid, orderqty,"
                                " storecd, subrent, subbooked, k1, k2, k3, k4, k5, k6, k7, k8) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, '', 0, 0, ?6, ?7, ?8, ?9, ?10, ?11,"
                                " ?12, ?13)");
        Statement findDay(db, "SELECT recno, ordered, available FROM avail WHERE k_dtpart = ?1 "
                              "AND del = 0 ORDER BY k_dtpart, recno LIMIT 1");
        Statement changeDay(db, "UPDATE avail SET ordered = ?2, available = ?3 WHERE recno = ?1");
        Statement addDay(db, "INSERT INTO avail (date, partnumbr, owned, ordered, available,"
                             " prioravail, subrent, subbooked, k_dtpart, k_partdt) "
                             "VALUES (?1, ?2, 100, ?3, ?4, 0, 0, 0, ?5, ?6)");
        const std::string order = kOrder;
        const std::string wsid = padded("WS1", 10);
        const double qty = 3;
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (int line = 1; line <= kLines; ++line) {
            const std::string item = padded(itemNumber(line), 15);
            engine::Date day = engine::Date::fromYmd(2027, 6, 1);
            for (int n = 0; n < kDays; ++n, day = day.addDays(1)) {
                const std::string date = day.ymd8();
                const std::string dtPartOrd = date + item + order;
                findDetail.text(1, dtPartOrd);
                if (findDetail.step()) {
                    const sqlite3_int64 recno = findDetail.columnInteger(0);
                    const double held = findDetail.columnNumber(1);
                    findDetail.reset();
                    changeDetail.integer(1, recno).number(2, book ? held + qty : held - qty);
                    changeDetail.step();
                    changeDetail.reset();
                } else {
                    findDetail.reset();
                    if (!book)
                        continue;
                    addDetail.text(1, date).text(2, item).text(3, order).text(4, wsid);
                    addDetail.number(5, qty).text(6, dtPartOrd).text(7, wsid + item + date);
                    addDetail.text(8, item + date + wsid).text(9, item + date + order);
                    addDetail.text(10, wsid + order).text(11, item + order);
                    addDetail.text(12, date + order).text(13, order + date + item);
                    addDetail.step();
                    addDetail.reset();
                }
                findDay.text(1, date + item);
                if (findDay.step()) {
                    const sqlite3_int64 recno = findDay.columnInteger(0);
                    const double ordered = findDay.columnNumber(1);
                    const double available = findDay.columnNumber(2);
                    findDay.reset();
                    changeDay.integer(1, recno);
                    changeDay.number(2, book ? ordered + qty : ordered - qty);
                    changeDay.number(3, book ? available - qty : available + qty);
                    changeDay.step();
                    changeDay.reset();
                } else {
                    findDay.reset();
                    addDay.text(1, date).text(2, item).number(3, qty).number(4, 100 - qty);
                    addDay.text(5, date + item).text(6, item + date);
                    addDay.step();
                    addDay.reset();
                }
            }
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }

    sqlite3* db = nullptr;
};

void RawStatements(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("avail-raw");
        {
            RawLocation location(root);
            state.ResumeTiming();
            location.moveOrder(true);
            location.moveOrder(false);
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
