// A confirmed change of the order's discount percent on a working order of 500 priced lines:
// every line's discount and extension worked out again and the charges once, beside the same
// row reads and writes made with raw SQLite prepared statements on copies of the program's own
// working tables. RawUpdates is the yardstick of DiscountChange; RawUpdatesWith... pay besides
// what the program pays beyond the row work (see Promises), to show what each costs.
#include "../availability/bench_location.h"
#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "orders/order_wide_prices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace zentu::orders {
namespace {

using availability::bench::freshFolder;
using availability::bench::itemNumber;

struct Workstation : availability::bench::BenchLocation {
    explicit Workstation(const std::filesystem::path& root) : BenchLocation(root) {
        temp = engine::Store::open(g.paths().resolve(g.tempdir));
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        store->createTable(data::CoCtrl::definition());
        auto& areas = g.workAreas();
        areas.use(store, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  std::string(data::CoCtrl::kAlias))
            .appendBlank();
        auto& lines = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            engine::StoreTransaction load(*temp);
            for (int line = 1; line <= data::TmpItems::kLines; ++line) {
                lines.appendBlank();
                lines.replace({{data::OrdItem::linenumbr, line},
                               {data::OrdItem::partnumbr, itemNumber(line)},
                               {data::OrdItem::salescat, "SALE"},
                               {data::OrdItem::price1, 10.0},
                               {data::OrdItem::price2, 10.0},
                               {data::OrdItem::shipqnty, 2.0},
                               {data::OrdItem::timeqty, 1.0},
                               {data::OrdItem::priceext, 20.0}});
            }
            lines.update();
            load.commit();
        }
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
    }

    std::shared_ptr<engine::Store> temp;
};

void DiscountChange(benchmark::State& state) {
    const auto root = freshFolder("order-wide-prices");
    {
        Workstation workstation(root);
        shell::Globals& g = workstation.g;
        double percent = 0;
        for (auto _ : state) {
            PrcntDscntEntered(g);
            percent = percent == 10 ? 20 : 10;
            engine::OpenTable& header = *g.workAreas().find(data::TmpOrder::kTable);
            header.replace(data::Order::prcntdscnt, percent);
            header.update();
            workstation.dialogs.answer(platform::Answer::Yes);
            if (!PrcntDscntLeft(g, nullptr)) {
                state.SkipWithError("the lines were not re-priced");
            }
            workstation.dialogs.clearTranscript();
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(DiscountChange)->Unit(benchmark::kMillisecond);

// What a yardstick may pay besides its row work, as the program does.
struct Promises {
    // The charges read the lines by record number outside a transaction, as the charge
    // calculation goes to line after line: the first alone, then runs of the lines after it,
    // from one line doubling to 256, each read a statement of its own that sees what another
    // workstation last committed (where the yardstick reads them in one scan).
    bool chargesByRecord = false;
    // Each written record locked against other workstations by an open-file-description lock
    // on one byte of a lock file, a line until its step's commit (the run let go at once), the
    // header around its write.
    bool recordLocks = false;
};

// One-byte open-file-description locks on a lock file, as the program's record locks.
class RawLocks {
public:
    explicit RawLocks(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
        if (m_fd < 0) {
            throw std::runtime_error("the lock file cannot be opened");
        }
    }
    ~RawLocks() { ::close(m_fd); }
    RawLocks(const RawLocks&) = delete;
    RawLocks& operator=(const RawLocks&) = delete;
    void set(off_t at, short type, off_t length = 1) {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = at;
        lock.l_len = length;
        if (::fcntl(m_fd, F_OFD_SETLK, &lock) == -1) {
            throw std::runtime_error("a record lock failed");
        }
    }

private:
    int m_fd;
};

// The same walk by raw SQLite prepared statements on copies of the program's own working
// header and lines: the header's percent and override written, then in one transaction each
// line read for what its price needs and its discount and extension written in one UPDATE by
// record number, then every line read for the charges and the header's totals written.
void rawUpdates(benchmark::State& state, Promises promises) {
    namespace Line = data::OrdItem;
    namespace Hdr = data::Order;
    using availability::bench::identifier;
    const auto root = freshFolder("order-wide-prices-raw");
    {
        sqlite3* db = nullptr;
        rawsql::check(sqlite3_open((root / "raw.db").string().c_str(), &db), db);
        rawsql::exec(db, rawsql::kStoreSettings);
        std::string lines;
        std::string header;
        {
            std::filesystem::create_directories(root / "engine" / "data" / "temp");
            Workstation workstation(root / "engine");
            engine::OpenTable& items = *workstation.g.workAreas().find(data::TmpItems::kTable);
            engine::OpenTable& order = *workstation.g.workAreas().find(data::TmpOrder::kTable);
            availability::bench::copyTable(db, items);
            availability::bench::copyTable(db, order);
            lines = identifier(items.tableName());
            header = identifier(order.tableName());
        }
        const auto col = [](std::string_view field) { return identifier(field); };
        rawsql::RawStatement setHeader(db, "UPDATE " + header + " SET " + col(Hdr::prcntdscnt) +
                                               " = ?1 WHERE recno = 1");
        rawsql::RawStatement clearOverride(db, "UPDATE " + header + " SET " +
                                                   col(Hdr::usetdscnt) + " = 0 WHERE recno = 1");
        rawsql::RawStatement readHeader(
            db, "SELECT " + col(Hdr::prcntdscnt) + ", " + col(Hdr::usetdscnt) + ", " +
                    col(Hdr::dscntsubs) + ", " + col(Hdr::dscnttotal) + " FROM " + header +
                    " WHERE recno = 1");
        rawsql::RawStatement readLine(
            db, "SELECT " + col(Line::price2) + ", " + col(Line::price1) + ", " +
                    col(Line::shipqnty) + ", " + col(Line::timeqty) + ", " + col(Line::salescat) +
                    ", " + col(Line::source) + ", " + col(Line::subcount) + " FROM " + lines +
                    " WHERE recno = ?1");
        rawsql::RawStatement writeLine(db, "UPDATE " + lines + " SET " + col(Line::discount) +
                                               " = ?2, " + col(Line::priceext) +
                                               " = ?3 WHERE recno = ?1");
        const std::string chargesSql =
            "SELECT " + col(Line::price1) + ", " + col(Line::priceext) + ", " +
            col(Line::shipqnty) + ", " + col(Line::timeqty) + ", " + col(Line::discount) + ", " +
            col(Line::subcount) + ", " + col(Line::setuphrs) + ", " + col(Line::weight) + ", " +
            col(Line::itemcost) + ", " + col(Line::source) + ", " + col(Line::salescat) + ", " +
            col(Line::taxstatus) + ", " + col(Line::partnumbr) + " FROM " + lines;
        rawsql::RawStatement readCharges(
            db, chargesSql + (promises.chargesByRecord ? " WHERE recno = ?1" : " ORDER BY recno"));
        // The run of lines after the one read last.
        rawsql::RawStatement readChargesOn(db, chargesSql +
                                                   " WHERE recno > ?1 ORDER BY recno LIMIT ?2");
        rawsql::RawStatement writeCharges(
            db, "UPDATE " + header + " SET " + col(Hdr::rentamt) + " = ?1, " +
                    col(Hdr::saleamt) + " = ?2, " + col(Hdr::itemtotal) + " = ?3, " +
                    col(Hdr::itemdscnts) + " = ?4, " + col(Hdr::subtotal) + " = ?5, " +
                    col(Hdr::weight) + " = ?6, " + col(Hdr::ordtot) + " = ?7, " +
                    col(Hdr::balance) + " = ?7 WHERE recno = 1");
        RawLocks locks(root / "raw.lck");
        constexpr off_t kHeaderLock = off_t(1) << 32;
        constexpr off_t kLinesLocks = off_t(2) << 32;
        // A header write, locked around it when the program's locks are paid.
        const auto writeHeader = [&](rawsql::RawStatement& write) {
            if (promises.recordLocks) {
                locks.set(kHeaderLock + 1, F_WRLCK);
            }
            write.step();
            write.reset();
            if (promises.recordLocks) {
                locks.set(kHeaderLock + 1, F_UNLCK);
            }
        };
        double percent = 0;
        for (auto _ : state) {
            percent = percent == 10 ? 20 : 10;
            sqlite3_bind_double(setHeader.get(), 1, percent);
            writeHeader(setHeader);
            writeHeader(clearOverride);

            readHeader.step();
            const double orderPercent = sqlite3_column_double(readHeader.get(), 0);
            const bool oneTotal = sqlite3_column_int(readHeader.get(), 3) != 0;
            readHeader.reset();
            rawsql::exec(db, "BEGIN");
            for (int n = 1; n <= data::TmpItems::kLines; ++n) {
                sqlite3_bind_int(readLine.get(), 1, n);
                readLine.step();
                const double listPrice = sqlite3_column_double(readLine.get(), 0);
                const double price = sqlite3_column_double(readLine.get(), 1);
                const double extension = price * sqlite3_column_double(readLine.get(), 2) *
                                         sqlite3_column_double(readLine.get(), 3);
                readLine.reset();
                if (listPrice == 0) {
                    continue;
                }
                if (promises.recordLocks) {
                    locks.set(kLinesLocks + n, F_WRLCK);
                }
                sqlite3_bind_int(writeLine.get(), 1, n);
                sqlite3_bind_double(writeLine.get(), 2, orderPercent);
                sqlite3_bind_double(writeLine.get(), 3,
                                    oneTotal ? extension : extension * (1 - orderPercent / 100));
                writeLine.step();
                writeLine.reset();
            }
            rawsql::exec(db, "COMMIT");
            if (promises.recordLocks) {
                locks.set(kLinesLocks + 1, F_UNLCK, data::TmpItems::kLines);
            }

            double rent = 0;
            double sale = 0;
            double discounts = 0;
            double weight = 0;
            int charged = 0;
            int run = 0;
            int runLeft = 0;
            sqlite3_stmt* charge = readCharges.get();
            const auto nextCharge = [&] {
                if (!promises.chargesByRecord) {
                    return readCharges.step();
                }
                if (charged >= data::TmpItems::kLines) {
                    return false;
                }
                if (charged == 0) {
                    sqlite3_bind_int(readCharges.get(), 1, ++charged);
                    return readCharges.step();
                }
                if (runLeft == 0) {
                    readChargesOn.reset();
                    run = run == 0 ? 1 : std::min(run * 2, 256);
                    runLeft = run;
                    sqlite3_bind_int(readChargesOn.get(), 1, charged);
                    sqlite3_bind_int(readChargesOn.get(), 2, run);
                    charge = readChargesOn.get();
                }
                --runLeft;
                ++charged;
                return readChargesOn.step();
            };
            while (nextCharge()) {
                const double ext = sqlite3_column_double(charge, 1);
                const double whole = sqlite3_column_double(charge, 0) *
                                     sqlite3_column_double(charge, 2) *
                                     sqlite3_column_double(charge, 3);
                discounts += whole - ext;
                weight += sqlite3_column_double(charge, 7);
                const auto* cat = sqlite3_column_text(charge, 10);
                (cat && cat[0] == 'R' ? rent : sale) += ext;
            }
            readCharges.reset();
            readChargesOn.reset();
            const double total = rent + sale;
            const double values[] = {rent, sale, total, discounts, total, weight, total};
            for (int i = 0; i < 7; ++i) {
                sqlite3_bind_double(writeCharges.get(), i + 1, values[i]);
            }
            writeHeader(writeCharges);
        }
        sqlite3_close(db);
    }
    std::filesystem::remove_all(root);
}
void RawUpdates(benchmark::State& state) {
    rawUpdates(state, {});
}
BENCHMARK(RawUpdates)->Unit(benchmark::kMillisecond);

void RawUpdatesWithChargesByRecord(benchmark::State& state) {
    rawUpdates(state, {.chargesByRecord = true});
}
BENCHMARK(RawUpdatesWithChargesByRecord)->Unit(benchmark::kMillisecond);

void RawUpdatesWithRecordLocks(benchmark::State& state) {
    rawUpdates(state, {.recordLocks = true});
}
BENCHMARK(RawUpdatesWithRecordLocks)->Unit(benchmark::kMillisecond);

void RawUpdatesWithChargesByRecordAndRecordLocks(benchmark::State& state) {
    rawUpdates(state, {.chargesByRecord = true, .recordLocks = true});
}
BENCHMARK(RawUpdatesWithChargesByRecordAndRecordLocks)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::orders

BENCHMARK_MAIN();
