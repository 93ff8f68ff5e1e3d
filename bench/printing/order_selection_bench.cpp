// The batch print of selected orders over 10,000 orders going out on 50 days, choosing the 200
// of one day: the gather and the selection alone (none passing); the gather, the selection,
// the print copies and the reopening of the working set (with a layout that prints nothing);
// the same with their invoices written to a PDF file; and,
// as the floor the gather is measured against, the same 200 rows read by out date and copied
// into a table of their own width by plain SQLite.
#include "printing/order_selection.h"
#include "printing/print_copies.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "reports/open_orders.h"

#include <QGuiApplication>

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Value;
namespace d = zentu::data;

// Order n goes out n % 50 days after kFirstDay, so the offsets run from 0 to 49 and each day gets
// 200 of the 10,000 orders. The day chosen below has offset 7, which is 8 July 2026.
constexpr int kOrders = 10000;
constexpr int kDays = 50; // 200 orders a day
const engine::Date kFirstDay = engine::Date::fromYmd(2026, 7, 1);

class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// A data folder with its stores, the globals and the scripted windows and dialogs that OrdSelRp
// needs. Each engine benchmark builds one of its own before its timed loop, so filling the tables
// is not measured, and the destructor deletes the folder again.
class Workstation {
public:
    Workstation()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-ordsel-bench-" + std::to_string(getpid()))),
          printers(std::make_shared<NoPrinters>()) {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        fs::create_directories(m_root / "appoe");
        // A one-line layout for the run without real invoices. It still yields a page for each
        // order, which is how that benchmark counts the orders chosen.
        std::ofstream(m_root / "appoe" / "Nothing.zrl") << "detail 1\n";
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->ctrldir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsDate = kFirstDay;
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "data" / "temp");
        for (const engine::TableDef& def : {d::CoCtrl::definition(), d::Order::definition(),
                                            d::OrdItem::definition(), d::WS::definition()}) {
            data->createTable(def);
        }
        temp->createTable(d::MiscData::definition());
        {
            // These exclusive tables live only in this block, so they are gone before
            // openWorkingSet() opens the same tables for the run.
            engine::OpenTable co(data, d::CoCtrl::kTable, engine::UseMode::Exclusive);
            co.appendBlank();
            co.replace({{d::CoCtrl::co_name, Value("Fennwick Party Rentals")},
                        {d::CoCtrl::state, Value("KS")}});
            co.update();
            engine::OpenTable ws(data, d::WS::kTable, engine::UseMode::Exclusive);
            ws.appendBlank();
            ws.update();
            engine::OpenTable misc(temp, d::MiscData::kTable, engine::UseMode::Exclusive);
            misc.appendBlank();
            misc.update();
            engine::OpenTable order(data, d::Order::kTable, engine::UseMode::Exclusive);
            engine::OpenTable items(data, d::OrdItem::kTable, engine::UseMode::Exclusive);
            // One transaction holds the 10,000 orders and 20,000 lines, rather than a commit for
            // each row. The updates after the loop finish the rows still being edited, so they
            // have to precede the commit.
            engine::StoreTransaction writes(*data);
            // Status and out date both come from n, and 5 divides 50, so the orders of one day
            // share a status. The chosen day has orders 7, 57, 107 and so on up to 9957; each has
            // n % 5 = 2, which is PICKED.
            const char* statuses[] = {"PLACED", "POSTED", "PICKED", "CANCELLED", "QUOTE"};
            for (int n = 1; n <= kOrders; ++n) {
                char number[8];
                std::snprintf(number, sizeof number, "%07d", n);
                order.appendBlank();
                order.replace({{d::Order::ordernumbr, Value(number)},
                               {d::Order::custnumbr, Value("000120")},
                               {d::Order::status, Value(statuses[n % 5])},
                               {d::Order::toshipdt, Value(kFirstDay.addDays(n % kDays))},
                               {d::Order::billco, Value("Maple Hall")},
                               {d::Order::billaddr1, Value("14 Elm St")},
                               {d::Order::billcity, Value("Fennwick")},
                               {d::Order::billstate, Value("KS")},
                               {d::Order::shipstate, Value("KS")},
                               {d::Order::misc_chrg1, Value(5.0)},
                               {d::Order::ordtot, Value(120.0)}});
                for (int line = 1; line <= 2; ++line) {
                    items.appendBlank();
                    items.replace({{d::OrdItem::ordernumbr, Value(number)},
                                   {d::OrdItem::linenumbr, Value(line)},
                                   {d::OrdItem::partnumbr, Value(line == 1 ? "CHAIR" : "TABLE")},
                                   {d::OrdItem::orderqnty, Value(4.0)}});
                }
            }
            order.update();
            items.update();
            writes.commit();
        }
        openWorkingSet();
        // The folder with the one-line layout comes before the program's own layouts. The writer
        // gets no presenter; the benchmarks that print receive their document through
        // prints.preview instead.
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{m_root / "appoe", ZENTU_LAYOUTS}, printers,
            nullptr);
        services.writer = writer.get();
        services.printers = &printers;
        prints.printing = &services;
        prints.down.windows = &windows;
        prints.down.procedures = &procedures;
        prints.down.openWorkingSet = [this](shell::Globals&) { openWorkingSet(); };
        // Takes the place of the user's date entry: start and end are the same day, offset 7,
        // which leaves 200 orders in range.
        prints.getDates = [this] {
            auto& misc = g->workAreas().required(d::MiscData::kTable);
            misc.replace({{d::MiscData::stdt, Value(kFirstDay.addDays(7))},
                          {d::MiscData::endt, Value(kFirstDay.addDays(7))}});
            misc.update();
        };
        // The selection window is replaced by a function that hands over the expression. It reads
        // the member when the window opens, so a benchmark can still change `selection` after
        // construction.
        windows.setOpener("OrdSelFm", [this] { g->gvOrdSelExp = selection; });
        procedures.add("Getitems", [this] { reports::Getitems(*g); });
    }
    ~Workstation() {
        // The globals hold the work areas opened on the two stores, so they go first, then the
        // stores, and the folder last.
        g.reset();
        data.reset();
        temp.reset();
        std::filesystem::remove_all(m_root);
    }

    // The three tables seeded with a single row are put on it straight away, because their users
    // replace the current row without seeking, as getDates does. Orders and lines are left for the
    // caller to position.
    void openWorkingSet() {
        auto& areas = g->workAreas();
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                  "co_ctrl")
            .goTop();
        areas.use(data, d::WS::kTable).goTop();
        areas.use(data, d::Order::kTable);
        areas.use(data, d::OrdItem::kTable);
        areas.use(temp, d::MiscData::kTable).goTop();
    }

    // One run: every status, the day's 200 orders kept, no summary list.
    void run(const std::string& layout) {
        auto& ws = g->workAreas().required(d::WS::kTable);
        // The layout is a field of the WS row, not an argument of OrdSelRp, so it has to be stored
        // before the call.
        ws.replace(d::WS::wsivcfrm, Value(layout));
        ws.update();
        for (int n = 0; n < 5; ++n) {
            dialogs.answer(platform::Answer::Yes);
        }
        dialogs.answer(platform::Answer::No);
        printing::OrdSelRp(*g, prints);
        dialogs.clearTranscript();
    }

    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
    platform::Printers printers;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices services;
    ui::WindowRegistry windows;
    shell::ProcedureRegistry procedures;
    printing::WindowsDownPrints prints;
    std::size_t pages = 0;
    // Every seeded order has misc_chrg1 = 5, so this default lets all 200 pass.
    std::string selection = "misc_chrg1 >= 0";
};

// The gather of the day's 200 orders into the header copy and the selection over them, which
// none passes: nothing is copied further or printed.
void BM_OrdSelRpGatherAndSelectionOf200From10000(benchmark::State& state) {
    Workstation ws;
    ws.selection = "ordtot < 0";
    for (auto _ : state) {
        // The five answers of run() without its closing No: every total is 120, so no order passes
        // `ordtot < 0` and the run ends before the later question.
        for (int n = 0; n < 5; ++n) {
            ws.dialogs.answer(platform::Answer::Yes);
        }
        printing::OrdSelRp(*ws.g, ws.prints);
        ws.dialogs.clearTranscript();
    }
}
BENCHMARK(BM_OrdSelRpGatherAndSelectionOf200From10000)->Unit(benchmark::kMillisecond);

void BM_OrdSelRpGatherSelectionAndCopiesOf200From10000(benchmark::State& state) {
    Workstation ws;
    ws.prints.preview = [&ws](const report::Document& document) {
        ws.pages = document.pages.size();
    };
    for (auto _ : state) {
        ws.run("Nothing");
    }
    // One page an order: 200 pages show that the last run gathered and passed the whole day.
    // Otherwise the benchmark reports an error instead of a time.
    if (ws.pages != 200) {
        state.SkipWithError("the run did not choose the day's 200 orders");
    }
}
BENCHMARK(BM_OrdSelRpGatherSelectionAndCopiesOf200From10000)->Unit(benchmark::kMillisecond);

void BM_OrdSelRp200InvoicesToPdf(benchmark::State& state) {
    Workstation ws;
    const std::filesystem::path pdf = ws.m_root / "batch.pdf";
    ws.prints.preview = [&ws, &pdf](const report::Document& document) {
        ws.pages = document.pages.size();
        report::writePdf(document, pdf);
    };
    for (auto _ : state) {
        ws.run("");
    }
    if (ws.pages != 200) {
        state.SkipWithError("the batch did not print 200 invoices");
    }
}
BENCHMARK(BM_OrdSelRp200InvoicesToPdf)->Unit(benchmark::kMillisecond);

// The floor of the gather: the day's 200 rows of an Order-wide table found by an out-date
// index and copied into a table of their own in one transaction.
void BM_RawSqliteGatherOf200From10000(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("zentu-raw-ordsel-" + std::to_string(getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    rawsql::exec(db, rawsql::kStoreSettings);
    // As many columns as the engine's Order has, named c0, c1 and so on. The extra column outdt
    // serves the search and is left out of the copy.
    const std::size_t width = d::Order::definition().fields.size();
    std::string columns;
    for (std::size_t i = 0; i < width; ++i) {
        columns += (i ? ", c" : "c") + std::to_string(i);
    }
    rawsql::exec(db, "CREATE TABLE orders (outdt, " + columns + ")");
    rawsql::exec(db, "CREATE INDEX outaccor ON orders (outdt)");
    {
        rawsql::exec(db, "BEGIN");
        std::string marks = "?";
        for (std::size_t i = 0; i < width; ++i) {
            marks += ", ?";
        }
        rawsql::RawStatement insert(db, "INSERT INTO orders VALUES (" + marks + ")");
        for (int n = 1; n <= kOrders; ++n) {
            // ymd8() returns a temporary string, so SQLite has to take its own copy
            // (SQLITE_TRANSIENT); the literal below outlives the statement and is bound by
            // address. Parameter 1 is outdt, so column c0 is parameter 2.
            sqlite3_bind_text(insert.get(), 1, kFirstDay.addDays(n % kDays).ymd8().c_str(), -1,
                              SQLITE_TRANSIENT);
            for (std::size_t i = 0; i < width; ++i) {
                sqlite3_bind_text(insert.get(), static_cast<int>(i + 2), "Maple Hall     ", -1,
                                  SQLITE_STATIC);
            }
            insert.step();
            insert.reset();
        }
        rawsql::exec(db, "COMMIT");
    }
    const std::string day = kFirstDay.addDays(7).ymd8();
    for (auto _ : state) {
        // The copy is dropped and made again within the transaction, so each iteration fills an
        // empty table, and the timing includes the drop, the creation and the commit.
        rawsql::exec(db, "BEGIN; DROP TABLE IF EXISTS copy; CREATE TABLE copy (" + columns + ")");
        rawsql::exec(db, "INSERT INTO copy SELECT " + columns +
                             " FROM orders WHERE outdt >= '" + day + "' AND outdt <= '" + day +
                             "'");
        rawsql::exec(db, "COMMIT");
    }
    sqlite3_close(db);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RawSqliteGatherOf200From10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this has to be set first;
    // offscreen lets pages be rendered without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
