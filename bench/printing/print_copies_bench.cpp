// The print copy of a 500-line order (PrintitPrep), the same followed by its PDF (MakePDF), and,
// as the floor the copy is measured against, the 500 line rows written by plain SQLite inserts
// of the same width in one transaction.
#include "printing/print_copies.h"
#include "printing/print_order.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"

#include <QGuiApplication>

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Value;
namespace d = zentu::data;

constexpr int kLines = 500;

class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

class Workstation {
public:
    Workstation()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-print-bench-" + std::to_string(getpid()))),
          printers(std::make_shared<NoPrinters>()) {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        fs::create_directories(m_root / "pdf");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "data" / "temp");
        for (const engine::TableDef& def : {d::CoCtrl::definition(), d::Order::definition(),
                                            d::OrdItem::definition(), d::WS::definition()}) {
            data->createTable(def);
        }
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas
            .use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                 "co_ctrl")
            .appendBlank();
        areas.use(data, d::WS::kTable).appendBlank();
        auto& order = areas.use(data, d::Order::kTable);
        auto& items = areas.use(data, d::OrdItem::kTable);
        {
            engine::StoreTransaction writes(*data);
            order.appendBlank();
            order.replace({{d::Order::ordernumbr, Value("0000101")},
                           {d::Order::billco, Value("Maple Hall")}});
            for (int n = 1; n <= kLines; ++n) {
                items.appendBlank();
                items.replace({{d::OrdItem::ordernumbr, Value("0000101")},
                               {d::OrdItem::linenumbr, Value(n)},
                               {d::OrdItem::partnumbr, Value("CHAIR" + std::to_string(n % 40))},
                               {d::OrdItem::partdesc, Value("White folding chair")},
                               {d::OrdItem::orderqnty, Value(2.0)},
                               {d::OrdItem::price1, Value(2.0)},
                               {d::OrdItem::priceext, Value(4.0)}});
            }
            writes.commit();
        }
        auto& misc = areas.use(temp, d::MiscData::kTable);
        misc.appendBlank();
        misc.replace(d::MiscData::search7c, Value("0000101"));
        misc.update();
        auto& ws = *areas.find(d::WS::kTable);
        ws.replace({{d::WS::pdfprinter, Value("*")}, {d::WS::pdffolder, Value("pdf")}});
        ws.update();
        printing::configurePdfPrinter(*g, printers);
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, printers, nullptr);
        services.writer = writer.get();
        services.printers = &printers;
    }
    ~Workstation() {
        g.reset();
        data.reset();
        temp.reset();
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
    platform::Printers printers;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices services;
};

void BM_PrintitPrepOf500LineOrder(benchmark::State& state) {
    Workstation ws;
    for (auto _ : state) {
        printing::PrintitPrep(*ws.g);
        benchmark::DoNotOptimize(printing::copiesReady(*ws.g));
    }
}
BENCHMARK(BM_PrintitPrepOf500LineOrder)->Unit(benchmark::kMillisecond);

void BM_PrintitPrepAndMakePdfOf500LineOrder(benchmark::State& state) {
    Workstation ws;
    for (auto _ : state) {
        printing::PrintitPrep(*ws.g);
        if (printing::MakePDF(*ws.g, ws.services).empty()) {
            state.SkipWithError("MakePDF refused");
            break;
        }
    }
}
BENCHMARK(BM_PrintitPrepAndMakePdfOf500LineOrder)->Unit(benchmark::kMillisecond);

// The floor: a table of the line copy's width, refilled with 500 rows by prepared inserts.
void BM_RawSqliteInsertOf500Lines(benchmark::State& state) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("zentu-raw-bench-" + std::to_string(getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, rawsql::kStoreSettings, nullptr, nullptr, nullptr);
    const std::size_t width = d::OrdItem::definition().fields.size() + 1;
    std::string columns, marks;
    for (std::size_t i = 0; i < width; ++i) {
        columns += (i ? ", c" : "c") + std::to_string(i);
        marks += i ? ", ?" : "?";
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN; DROP TABLE IF EXISTS copy;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, ("CREATE TABLE copy (" + columns + ")").c_str(), nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, ("INSERT INTO copy VALUES (" + marks + ")").c_str(), -1, &insert,
                           nullptr);
        for (int n = 1; n <= kLines; ++n) {
            for (std::size_t i = 0; i < width; ++i) {
                sqlite3_bind_text(insert, static_cast<int>(i + 1), "CHAIR          ", -1,
                                  SQLITE_STATIC);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    std::filesystem::remove(file);
}
BENCHMARK(BM_RawSqliteInsertOf500Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
