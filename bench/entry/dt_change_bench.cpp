// Use These Dates on an unsaved 500-line rental order (three chairs of each of 500 items, out
// three days), moving the order a week later: every line released over its old days and
// booked over its new ones, with the overbooking check and the charges, beside the same row
// work made with raw SQLite prepared statements on tables of the same shape. RawMove is the
// yardstick of UseTheseDates; RawMoveWith... pay besides what the program pays beyond the row
// work (see Promises), to show what each costs.
#include "../availability/bench_location.h"
#include "../availability/raw_location.h"
#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "entry/dt_change.h"
#include "orders/ord_book.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace zentu::entry {
namespace {

using availability::bench::freshFolder;
using availability::bench::itemNumber;

constexpr int kLines = 500;
constexpr int kDays = 3;

const engine::Date kOut = engine::Date::fromYmd(2027, 6, 1);
const engine::Date kLater = kOut.addDays(7);

// The location with its 500 rental items and a working order booked out on kOut.
struct Workstation : availability::bench::BenchLocation {
    explicit Workstation(const std::filesystem::path& root) : BenchLocation(root) {
        g.gvStartMode = "RENT";
        temp = engine::Store::open(g.paths().resolve(g.tempdir));
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        store->createTable(data::CoCtrl::definition());
        auto& areas = g.workAreas();
        areas.use(store, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(data::CoCtrl::kAlias))
            .appendBlank();
        {
            engine::OpenTable items(store, data::Invt::kTable);
            engine::StoreTransaction load(*store);
            for (int line = 1; line <= kLines; ++line) {
                items.append({{std::string(data::Invt::part_numbr), itemNumber(line)},
                              {std::string(data::Invt::salescat), "RENT"},
                              {std::string(data::Invt::on_hand), 100.0}});
            }
            load.commit();
        }
        auto& lines = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            engine::StoreTransaction load(*temp);
            for (int line = 1; line <= data::TmpItems::kLines; ++line) {
                lines.appendBlank();
                lines.replace(data::OrdItem::linenumbr, line);
                if (line <= kLines) {
                    lines.replace({{data::OrdItem::partnumbr, itemNumber(line)},
                                   {data::OrdItem::orderqnty, 3.0},
                                   {data::OrdItem::shipqnty, 3.0},
                                   {data::OrdItem::salescat, "RENT"}});
                }
            }
            lines.update();
            load.commit();
        }
        auto& header = areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive);
        header.appendBlank();
        header.replace({{data::Order::toshipdt, kOut}, {data::Order::instoredt, kOut.addDays(kDays - 1)}});
        header.update();
        orders::OrdBook(g, {}, "", "ADD");
    }

    std::shared_ptr<engine::Store> temp;
};

void UseTheseDates(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("dtchange");
        {
            Workstation workstation(root);
            DtChangeController dialog(workstation.g, {});
            dialog.opened();
            dialog.outAccepted(kLater);
            dialog.inAccepted(kLater.addDays(kDays - 1));
            state.ResumeTiming();
            if (!dialog.useDates()) {
                state.SkipWithError("the dates were refused");
            }
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}
BENCHMARK(UseTheseDates)->Unit(benchmark::kMillisecond);

// What a yardstick may pay besides its row work, as the program does.
struct Promises {
    // Each row changed in place (a line's dates, a day's or a booking's figures, the header)
    // locked against other workstations by an open-file-description lock on a byte of a lock
    // file, taken before the write and held until the move's step ends, when each table's
    // locks are let go as one run; the header's writes after the step locked around each.
    bool recordLocks = false;
    // The working lines and header in a file of their own, the workstation's, and the step's
    // commit one across both files, as the program's step spans its data and temp stores.
    bool stepAcrossFiles = false;
};

// One-byte open-file-description locks on a lock file, a run of bytes per table, as the
// program's record locks.
class RawLocks {
public:
    enum Table { Lines = 1, Header, Days, Details };

    explicit RawLocks(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd < 0) {
            throw std::runtime_error("the lock file cannot be opened");
        }
    }
    ~RawLocks() { ::close(m_fd); }
    RawLocks(const RawLocks&) = delete;
    RawLocks& operator=(const RawLocks&) = delete;

    void lock(Table table, sqlite3_int64 recno) { set(table, F_WRLCK, recno, 1); }
    void unlock(Table table, sqlite3_int64 recno) { set(table, F_UNLCK, recno, 1); }
    // Every record of the table, as one run.
    void unlockAll(Table table) { set(table, F_UNLCK, 1, kPerTable - 1); }

private:
    static constexpr off_t kPerTable = off_t{1} << 32;

    void set(Table table, short type, sqlite3_int64 first, off_t length) {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = kPerTable * table + first;
        lock.l_len = length;
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) == -1) {
            throw std::runtime_error("a record lock failed");
        }
    }

    int m_fd;
};

// The same row work by raw SQLite prepared statements: the availability rows of the move on
// tables of the same shape, and on copies of the program's own items, working header and lines
// what the procedure reads and writes besides: each line read as it is released and booked, its
// item read for what it owns as it is released (the cap of a released day), its dates written,
// its item and its days' availability read for the overbooking check, the header's dates
// written, and every line read for the charges and the header's totals written.
// RawMoveWith... pay besides what the program pays beyond the row work (see Promises).
void rawMove(benchmark::State& state, Promises promises) {
    namespace Line = data::OrdItem;
    namespace Hdr = data::Order;
    using availability::bench::identifier;
    using availability::bench::keyColumn;
    using availability::bench::padded;
    using availability::bench::Statement;
    const auto col = [](std::string_view field) { return identifier(field); };
    const auto engineRoot = freshFolder("dtchange-raw-tables");
    Workstation workstation(engineRoot);
    engine::OpenTable& items = *workstation.g.workAreas().find(data::TmpItems::kTable);
    engine::OpenTable& order = *workstation.g.workAreas().find(data::TmpOrder::kTable);
    engine::OpenTable invt(workstation.store, data::Invt::kTable);
    const std::string lines = identifier(items.tableName());
    const std::string header = identifier(order.tableName());
    const std::string stock = identifier(invt.tableName());
    for (auto _ : state) {
        state.PauseTiming();
        const auto root = freshFolder("dtchange-raw");
        {
            availability::bench::RawLocation location(root);
            sqlite3* db = location.db;
            std::optional<RawLocks> locks;
            if (promises.recordLocks) {
                locks.emplace(root / "raw.lck");
            }
            using Changed = availability::bench::RawLocation::Changed;
            std::function<void(Changed, sqlite3_int64)> changing;
            if (locks) {
                changing = [&](Changed table, sqlite3_int64 recno) {
                    locks->lock(table == Changed::Day ? RawLocks::Days : RawLocks::Details, recno);
                };
            }
            // A header write: inside the step its lock is kept until the step ends, after it
            // the write is locked around.
            const auto lockHeader = [&] {
                if (locks) {
                    locks->lock(RawLocks::Header, 1);
                }
            };
            const auto unlockHeader = [&] {
                if (locks) {
                    locks->unlock(RawLocks::Header, 1);
                }
            };
            if (promises.stepAcrossFiles) {
                // The working lines and header in the workstation's file, as the program keeps
                // them in its temp folder, attached for the step.
                const std::string work = (root / "work.db").string();
                sqlite3* workDb = nullptr;
                rawsql::check(sqlite3_open(work.c_str(), &workDb), workDb);
                rawsql::exec(workDb, rawsql::kStoreSettings);
                availability::bench::copyTable(workDb, items);
                availability::bench::copyTable(workDb, order);
                sqlite3_close(workDb);
                rawsql::exec(db, ("ATTACH DATABASE '" + work + "' AS work").c_str());
                rawsql::exec(db,
                             "PRAGMA work.journal_mode = DELETE; PRAGMA work.synchronous = FULL");
            } else {
                availability::bench::copyTable(db, items);
                availability::bench::copyTable(db, order);
            }
            availability::bench::copyTable(db, invt);
            location.moveOrder(true, kLines, kOut, kDays, "       ");
            const std::string readLineSql =
                "SELECT " + col(Line::partnumbr) + ", " + col(Line::salescat) + ", " +
                col(Line::nodeplete) + ", " + col(Line::orderqnty) + ", " + col(Line::subcount) +
                ", " + col(Line::subvendnum) + ", " + col(Line::unitid) + ", " +
                col(Line::nosns) + ", " + col(Line::cleanuphrs) + " FROM " + lines +
                " WHERE recno = ?1";
            Statement readLine(db, readLineSql.c_str());
            const std::string datesSql = "UPDATE " + lines + " SET " + col(Line::outdt) + " = ?2, " +
                                         col(Line::indt) + " = ?3, " + col(Line::lastoutdt) +
                                         " = ?2, " + col(Line::lastindt) + " = ?3 WHERE recno = ?1";
            Statement writeDates(db, datesSql.c_str());
            const std::string itemSql = "SELECT " + col(data::Invt::nodeplete) + ", " +
                                        col(data::Invt::on_hand) + " FROM " + stock +
                                        " WHERE " + keyColumn("itemnum") +
                                        " = ?1 AND del = 0 ORDER BY " + keyColumn("itemnum") +
                                        ", recno LIMIT 1";
            Statement findItem(db, itemSql.c_str());
            Statement findDay(db, "SELECT available FROM avail WHERE k_dtpart = ?1 AND del = 0 "
                                  "ORDER BY k_dtpart, recno LIMIT 1");
            const std::string headerSql = "SELECT " + col(Hdr::toshipdt) + ", " +
                                          col(Hdr::instoredt) + ", " + col(Hdr::ordernumbr) +
                                          ", " + col(Hdr::status) + ", " + col(Hdr::transfer) +
                                          ", " + col(Hdr::longterm) + " FROM " + header +
                                          " WHERE recno = 1";
            Statement readHeader(db, headerSql.c_str());
            const std::string headerDatesSql = "UPDATE " + header + " SET " + col(Hdr::toshipdt) +
                                               " = ?1, " + col(Hdr::instoredt) +
                                               " = ?2 WHERE recno = 1";
            Statement writeHeaderDates(db, headerDatesSql.c_str());
            const std::string chargesSql =
                "SELECT " + col(Line::price1) + ", " + col(Line::priceext) + ", " +
                col(Line::shipqnty) + ", " + col(Line::timeqty) + ", " + col(Line::discount) +
                ", " + col(Line::subcount) + ", " + col(Line::setuphrs) + ", " +
                col(Line::weight) + ", " + col(Line::itemcost) + ", " + col(Line::source) + ", " +
                col(Line::salescat) + ", " + col(Line::taxstatus) + ", " + col(Line::partnumbr) +
                " FROM " + lines + " ORDER BY recno";
            Statement readCharges(db, chargesSql.c_str());
            const std::string totalsSql = "UPDATE " + header + " SET " + col(Hdr::rentamt) +
                                          " = ?1, " + col(Hdr::saleamt) + " = ?2, " +
                                          col(Hdr::itemtotal) + " = ?3, " + col(Hdr::subtotal) +
                                          " = ?3, " + col(Hdr::weight) + " = ?4, " +
                                          col(Hdr::ordtot) + " = ?3, " + col(Hdr::balance) +
                                          " = ?3 WHERE recno = 1";
            Statement writeTotals(db, totalsSql.c_str());
            const auto readEveryLine = [&] {
                for (int n = 1; n <= data::TmpItems::kLines; ++n) {
                    readLine.integer(1, n).step();
                    const std::string item = readLine.columnText(0);
                    benchmark::DoNotOptimize(readLine.columnNumber(3));
                    readLine.reset();
                    if (n > kLines) {
                        continue;
                    }
                    findItem.text(1, padded(item, 15)).step();
                    benchmark::DoNotOptimize(findItem.columnNumber(1));
                    findItem.reset();
                }
            };
            const engine::Date laterIn = kLater.addDays(kDays - 1);
            const std::string outStamp = engine::DateTime(kLater, 0).stamp14();
            const std::string inStamp = engine::DateTime(laterIn, 0).stamp14();
            state.ResumeTiming();

            // The move is one step, as the program's: one commit for the release, the dates and
            // the booking.
            rawsql::exec(db, "BEGIN");
            readHeader.step();
            benchmark::DoNotOptimize(readHeader.columnText(2));
            readHeader.reset();
            readEveryLine();
            location.moveOrder(false, kLines, kOut, kDays, "       ", changing);
            lockHeader();
            writeHeaderDates.integer(1, kLater.dayNumber()).integer(2, laterIn.dayNumber()).run();
            for (int n = 1; n <= data::TmpItems::kLines; ++n) {
                readLine.integer(1, n).step();
                const std::string item = readLine.columnText(0);
                readLine.reset();
                if (n > kLines) {
                    continue;
                }
                if (locks) {
                    locks->lock(RawLocks::Lines, n);
                }
                writeDates.integer(1, n).text(2, outStamp).text(3, inStamp).run();
                findItem.text(1, padded(item, 15)).step();
                findItem.reset();
                double lowest = 0;
                engine::Date day = kLater;
                for (int d = 0; d < kDays; ++d, day = day.addDays(1)) {
                    findDay.text(1, day.ymd8() + padded(item, 15));
                    if (findDay.step()) {
                        lowest = std::min(lowest, findDay.columnNumber(0));
                    }
                    findDay.reset();
                }
                benchmark::DoNotOptimize(lowest);
            }
            location.moveOrder(true, kLines, kLater, kDays, "       ", changing);
            rawsql::exec(db, "COMMIT");
            if (locks) {
                for (const auto table :
                     {RawLocks::Lines, RawLocks::Header, RawLocks::Days, RawLocks::Details}) {
                    locks->unlockAll(table);
                }
            }
            double rent = 0;
            double sale = 0;
            double weight = 0;
            while (readCharges.step()) {
                const double ext = readCharges.columnNumber(1);
                weight += readCharges.columnNumber(7);
                (readCharges.columnText(10).starts_with("RENT") ? rent : sale) += ext;
            }
            readCharges.reset();
            lockHeader();
            writeTotals.number(1, rent).number(2, sale).number(3, rent + sale).number(4, weight).run();
            unlockHeader();
            state.PauseTiming();
        }
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(engineRoot);
}
void RawMove(benchmark::State& state) {
    rawMove(state, {});
}
BENCHMARK(RawMove)->Unit(benchmark::kMillisecond);

void RawMoveWithRecordLocks(benchmark::State& state) {
    rawMove(state, {.recordLocks = true});
}
BENCHMARK(RawMoveWithRecordLocks)->Unit(benchmark::kMillisecond);

void RawMoveWithStepAcrossFiles(benchmark::State& state) {
    rawMove(state, {.stepAcrossFiles = true});
}
BENCHMARK(RawMoveWithStepAcrossFiles)->Unit(benchmark::kMillisecond);

void RawMoveWithRecordLocksAndStepAcrossFiles(benchmark::State& state) {
    rawMove(state, {.recordLocks = true, .stepAcrossFiles = true});
}
BENCHMARK(RawMoveWithRecordLocksAndStepAcrossFiles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::entry

BENCHMARK_MAIN();
