// A confirmed change of the order's discount percent on a working order of 500 priced lines:
// every line's discount and extension worked out again and the charges once, beside the same
// row reads and writes made with raw SQLite prepared statements on copies of the program's own
// working tables. RawUpdates is the yardstick of DiscountChange.
#include "../availability/bench_location.h"
#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "orders/order_wide_prices.h"

#include <benchmark/benchmark.h>

#include <filesystem>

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

// The same walk by raw SQLite prepared statements on copies of the program's own working
// header and lines: the header's percent and override written, then in one transaction each
// line read for what its price needs and its discount and extension written in one UPDATE by
// record number, then every line read for the charges and the header's totals written.
void RawUpdates(benchmark::State& state) {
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
        rawsql::RawStatement readCharges(
            db, "SELECT " + col(Line::price1) + ", " + col(Line::priceext) + ", " +
                    col(Line::shipqnty) + ", " + col(Line::timeqty) + ", " + col(Line::discount) +
                    ", " + col(Line::subcount) + ", " + col(Line::setuphrs) + ", " +
                    col(Line::weight) + ", " + col(Line::itemcost) + ", " + col(Line::source) +
                    ", " + col(Line::salescat) + ", " + col(Line::taxstatus) + ", " +
                    col(Line::partnumbr) + " FROM " + lines + " ORDER BY recno");
        rawsql::RawStatement writeCharges(
            db, "UPDATE " + header + " SET " + col(Hdr::rentamt) + " = ?1, " +
                    col(Hdr::saleamt) + " = ?2, " + col(Hdr::itemtotal) + " = ?3, " +
                    col(Hdr::itemdscnts) + " = ?4, " + col(Hdr::subtotal) + " = ?5, " +
                    col(Hdr::weight) + " = ?6, " + col(Hdr::ordtot) + " = ?7, " +
                    col(Hdr::balance) + " = ?7 WHERE recno = 1");
        double percent = 0;
        for (auto _ : state) {
            percent = percent == 10 ? 20 : 10;
            sqlite3_bind_double(setHeader.get(), 1, percent);
            setHeader.step();
            setHeader.reset();
            clearOverride.step();
            clearOverride.reset();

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
                sqlite3_bind_int(writeLine.get(), 1, n);
                sqlite3_bind_double(writeLine.get(), 2, orderPercent);
                sqlite3_bind_double(writeLine.get(), 3,
                                    oneTotal ? extension : extension * (1 - orderPercent / 100));
                writeLine.step();
                writeLine.reset();
            }
            rawsql::exec(db, "COMMIT");

            double rent = 0;
            double sale = 0;
            double discounts = 0;
            double weight = 0;
            while (readCharges.step()) {
                const double ext = sqlite3_column_double(readCharges.get(), 1);
                const double whole = sqlite3_column_double(readCharges.get(), 0) *
                                     sqlite3_column_double(readCharges.get(), 2) *
                                     sqlite3_column_double(readCharges.get(), 3);
                discounts += whole - ext;
                weight += sqlite3_column_double(readCharges.get(), 7);
                const auto* cat = sqlite3_column_text(readCharges.get(), 10);
                (cat && cat[0] == 'R' ? rent : sale) += ext;
            }
            readCharges.reset();
            const double total = rent + sale;
            const double values[] = {rent, sale, total, discounts, total, weight, total};
            for (int i = 0; i < 7; ++i) {
                sqlite3_bind_double(writeCharges.get(), i + 1, values[i]);
            }
            writeCharges.step();
            writeCharges.reset();
        }
        sqlite3_close(db);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(RawUpdates)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::orders

BENCHMARK_MAIN();
