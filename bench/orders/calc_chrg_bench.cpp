// The charge calculation over a full working order of 500 lines: the arithmetic alone, and the
// whole procedure reading and writing the working tables.
#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "orders/calc_chrg.h"
#include "orders/charge_math.h"
#include "platform/scripted_dialogs.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace zentu;

// Gives each field its own short cycle over the line index, so the lines differ from one another
// yet come out the same on every run. Both benchmarks below take their lines from here.
std::vector<orders::ChargeLine> fullOrder() {
    std::vector<orders::ChargeLine> lines(500);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        auto& line = lines[n];
        line.price1 = 3.25 + n % 17;
        line.shipqnty = 1 + n % 9;
        line.timeqty = 1 + n % 3;
        // Cycles through 0, 5, 10 and 15.
        line.discount = n % 4 * 5;
        line.subcount = n % 11 == 0 ? 1 : 0;
        // The extension leaves the discount out. Line index 10 has price 13.25, quantity 2 and
        // time 2, so it gets 53.00, while its discount of 10 stays in its own field.
        line.priceext = line.price1 * line.shipqnty * line.timeqty;
        line.weight = 2.5;
        // Indexes divisible by 3 are the SALE lines, 167 of the 500. The time quantity has the
        // same cycle, so every SALE line has a time quantity of 1.
        line.salescat = n % 3 ? "RENT" : "SALE";
        line.taxstatus = "Y";
    }
    return lines;
}

void BM_ChargeArithmetic(benchmark::State& state) {
    auto lines = fullOrder();
    orders::ChargeOrder order;
    order.dscnttotal = true;
    order.waiveprcnt = 8;
    orders::ChargeCompany company;
    company.chrg1name = "Sales Tax";
    company.misc_chrg[1] = 7.75;
    orders::ChargeContext context;
    context.startMode = "RENT";
    platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        // Handing the result to DoNotOptimize keeps the compiler from dropping the call as unused.
        benchmark::DoNotOptimize(orders::calculateCharges(order, lines, company, context, dialogs));
    }
}
BENCHMARK(BM_ChargeArithmetic);

void BM_CalcChrgOverTheWorkingTables(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("zentu-calc-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data" / "temp");
    platform::ScriptedDialogs dialogs;
    {
        // Lives in an inner block, so it and the stores are gone before the folder is deleted
        // below.
        shell::Globals g(dialogs, platform::Environment(), root);
        g.KytOEGV();
        g.datadir = "data\\";
        g.tempdir = "data\\temp\\";
        g.gvStartMode = "RENT";
        auto temp = engine::Store::open(root / "data" / "temp");
        auto company = engine::Store::open(root / "data");
        temp->createTable(data::TmpOrder::definition());
        temp->createTable(data::TmpItems::definition());
        company->createTable(data::CoCtrl::definition());
        auto& areas = g.workAreas();
        areas.use(company, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                  "co_ctrl")
            .appendBlank();
        auto& items = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            // One transaction around all 500 lines makes filling the table a single commit.
            engine::StoreTransaction writes(*temp);
            int n = 1;
            for (const auto& line : fullOrder()) {
                items.appendBlank();
                // Weight, subcount and tax status from fullOrder() are not carried over, so these
                // lines hold less than those of the arithmetic benchmark.
                items.replace({{data::OrdItem::linenumbr, n++},
                               {data::OrdItem::partnumbr, "ITEM"},
                               {data::OrdItem::price1, line.price1},
                               {data::OrdItem::shipqnty, line.shipqnty},
                               {data::OrdItem::timeqty, line.timeqty},
                               {data::OrdItem::discount, line.discount},
                               {data::OrdItem::priceext, line.priceext},
                               {data::OrdItem::salescat, line.salescat}});
            }
            // Must come before the commit, so that what it writes belongs to the same transaction.
            items.update();
            writes.commit();
        }
        areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive).appendBlank();
        for (auto _ : state) {
            // Is given only the globals, so the tables must already be open in their work areas.
            // Nothing is reset between passes.
            orders::CalcChrg(g);
        }
    }
    fs::remove_all(root);
}
BENCHMARK(BM_CalcChrgOverTheWorkingTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
