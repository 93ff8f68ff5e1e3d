// RECORD SALE of a 500-line counter sale paid in cash on the demonstration installation as
// start-up opens it: the ledger-code pass over every line, the save marking it IN, the posting,
// the receipt to a file, the second save and the clearing for the next customer.
//
// RawRecordSaleRowWork is its yardstick: the same row writes, table by table, as RECORD SALE
// makes them (counted from the engine's writes of one sale), each a whole row of the table's
// width written with SQLite itself, in one transaction per step that commits: in the data
// folder the save, the posting and the second save; in the temp folder the ledger codes, the
// print copy and the clearing.
#include "../../tests/support/demo_startup.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/shipped_layouts.h"
#include "engine/text.h"
#include "items/kyt_itm_fm.h"
#include "items/payment_services.h"
#include "orders/clearing.h"
#include "orders/line_restore.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "platform/raw_print.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"
#include "shell/procedure_registry.h"
#include "shell/startup_services.h"
#include "ui/window_registry.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zentu;
namespace d = data;
using engine::Value;

class CounterPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Counter Receipt"}; }
    std::string systemDefault() const override { return "Counter Receipt"; }
};

class NoScreen : public report::ReportPresenter {
public:
    void preview(const report::Document&, report::ReportWriter&) override {}
    void show(const report::Document&) override {}
};

class Counter {
public:
    Counter()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-sale-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        layout = d::makeInstallation(m_root / "demo", d::InstallationKind::Demo);
        {
            engine::OpenTable ws(engine::Store::open(layout.control), d::WS::kTable);
            ws.goTop();
            ws.replace({{d::WS::startmode, Value(std::string("STORE"))},
                        {d::WS::wsivcfrm, Value(std::string("RCPT40"))},
                        {d::WS::wsivcprtr, Value(std::string("Counter Receipt"))}});
            ws.update();
        }
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), layout.startIn);
        orders::WorkingOrderServices base;
        base.procedures = &procedures;
        base.restoreLine = orders::restoreLine;
        working = orders::withLoading(base, booking);
        placing.working = working;
        orders::registerPlacingProcedures(procedures, *g, placing);
        orders::registerClearingProcedures(procedures, *g, working, {});
        zentu::testing::startAsFirstUser(*g, procedures, startup);

        auto& co = *g->workAreas().find("co_ctrl");
        co.replace(d::CoCtrl::checklc, Value(true));
        co.update();
        printers = std::make_unique<platform::Printers>(std::make_shared<CounterPrinters>());
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{d::shippedLayoutFolder()}, *printers, &screen);
        printing.writer = writer.get();
        printing.printers = printers.get();
        printing.rawPrinter = [this](const std::string&) {
            return std::make_unique<platform::FileRawPrinter>(m_root / "receipts.prn");
        };
        windows.setOpener("ShowChng", [] {});
        items::KytItmFmServices s;
        s.windows = &windows;
        s.procedures = &procedures;
        s.booking = booking;
        s.working = working;
        s.payment = items::paymentServices(*g, placing, printing, procedures, windows);
        window = std::make_unique<items::KytItmFm>(*g, s);
    }
    ~Counter() {
        window.reset();
        g.reset();
        std::filesystem::remove_all(m_root);
    }

    // 500 sold lines without ledger codes or categories, paid in full in cash, no customer.
    void keySale() {
        auto& lines = *g->workAreas().find(d::TmpItems::kTable);
        for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
            lines.go(n);
            lines.replace({{d::OrdItem::partnumbr, Value(std::string("PLATEPAPER"))},
                           {d::OrdItem::partdesc, Value(std::string("Paper plates pack of 50"))},
                           {d::OrdItem::orderqnty, Value(1.0)},
                           {d::OrdItem::shipqnty, Value(1.0)},
                           {d::OrdItem::price1, Value(6.0)},
                           {d::OrdItem::price2, Value(6.0)},
                           {d::OrdItem::priceext, Value(6.0)}});
            lines.update();
        }
        g->workAreas().find(d::AcctInfo::kTable)->go(1);
        g->nochanges = false;
        window->totals().CalcCmd();
        items::PaymentArea& pay = window->payment();
        pay.leavePayment(g->workAreas().find(d::TmpOrder::kTable)->number(d::Order::ordtot));
        pay.tick("Cash", true);
    }

    bool recorded() {
        auto& order = *g->workAreas().find(d::TmpOrder::kTable);
        order.go(1);
        return engine::isBlank(order.text(d::Order::ordernumbr)) &&
               order.number(d::Order::payment) == 0 && dialogs.unexpected().empty();
    }

    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    d::InstallationLayout layout;
    std::unique_ptr<shell::Globals> g;
    shell::ProcedureRegistry procedures;
    shell::StartupServices startup;
    orders::LineBookingServices booking;
    orders::WorkingOrderServices working;
    orders::PlacingServices placing;
    std::unique_ptr<platform::Printers> printers;
    NoScreen screen;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices printing;
    ui::WindowRegistry windows;
    std::unique_ptr<items::KytItmFm> window;
};

void BM_RecordSaleOf500Lines(benchmark::State& state) {
    Counter counter;
    for (auto _ : state) {
        state.PauseTiming();
        counter.keySale();
        state.ResumeTiming();
        counter.window->payment().FinalIvcCmd();
        state.PauseTiming();
        if (!counter.recorded())
            state.SkipWithError(("not recorded: " + counter.dialogs.transcript()).c_str());
        counter.dialogs.clearTranscript();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordSaleOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

// One step's row writes to a raw database, each a whole row of its table's width (as many
// columns as the engine's table has fields), committed once.
class RawFolder {
public:
    RawFolder(const std::filesystem::path& file, const std::vector<engine::TableDef>& tables) {
        rawsql::check(sqlite3_open(file.c_str(), &m_db), m_db);
        rawsql::exec(m_db, rawsql::kStoreSettings);
        for (const engine::TableDef& def : tables) {
            const std::string name = "t" + std::to_string(m_tables.size());
            std::string columns, places;
            for (std::size_t c = 0; c < def.fields.size(); ++c) {
                columns += ", c" + std::to_string(c);
                places += ", ?" + std::to_string(c + 2);
            }
            rawsql::exec(m_db,
                         "CREATE TABLE " + name + " (recno INTEGER PRIMARY KEY" + columns + ")");
            m_tables.push_back(
                {std::make_unique<rawsql::RawStatement>(m_db, "INSERT OR REPLACE INTO " + name +
                                                                  " VALUES (?1" + places + ")"),
                 static_cast<int>(def.fields.size())});
        }
    }
    ~RawFolder() {
        m_tables.clear();
        sqlite3_close(m_db);
    }
    // Rows written to each table, by its place in the constructor's list.
    void step(std::initializer_list<std::pair<std::size_t, int>> writes) {
        rawsql::exec(m_db, "BEGIN");
        for (const auto& [t, rows] : writes) {
            const Table& table = m_tables[t];
            sqlite3_stmt* s = table.insert->get();
            for (int row = 1; row <= rows; ++row) {
                sqlite3_bind_int(s, 1, row);
                for (int c = 0; c < table.columns; ++c)
                    sqlite3_bind_text(s, c + 2, "PLATEPAPER", -1, SQLITE_STATIC);
                table.insert->step();
                table.insert->reset();
            }
        }
        rawsql::exec(m_db, "COMMIT");
    }

private:
    struct Table {
        std::unique_ptr<rawsql::RawStatement> insert;
        int columns;
    };
    sqlite3* m_db = nullptr;
    std::vector<Table> m_tables;
};

// The row writes of one sale as the engine counts them: in the data folder Order 6, OrdItem
// 1,500, Invt 500 and the posting's rows; in the temp folder TmpOrder 98, TmpItems 5,001, the
// print copy's 500 lines and MiscData 1.
void BM_RawRecordSaleRowWork(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zentu-sale-raw-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    {
        RawFolder data(root / "data.db",
                       {d::Order::definition(), d::OrdItem::definition(), d::Invt::definition(),
                        d::AcctInfo::definition(), d::IvcMas::definition(),
                        d::IvcRecap::definition(), d::ARTrns::definition(),
                        d::ARRecap::definition(), d::CashTrns::definition(),
                        d::Ledger::definition(), d::ChngLog::definition()});
        RawFolder temp(root / "temp.db", {d::TmpOrder::definition(), d::TmpItems::definition(),
                                          d::OrdItem::definition(), d::MiscData::definition()});
        for (auto _ : state) {
            temp.step({{1, 500}});                  // the ledger codes
            data.step({{0, 2}, {1, 500}, {10, 1}}); // the save marking it IN
            data.step({{0, 2},
                       {1, 500},
                       {2, 500},
                       {3, 4},
                       {4, 2},
                       {5, 2},
                       {6, 2},
                       {7, 2},
                       {8, 1},
                       {9, 2}});                    // the posting
            temp.step({{2, 500}, {3, 1}});          // the print copy
            data.step({{0, 2}, {1, 500}, {10, 1}}); // the second save
            temp.step({{0, 98}, {1, 4501}});        // the clearing
        }
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_RawRecordSaleRowWork)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
