// A pick batch over a busy installation: 10,000 orders of 5 lines going out on 50 days, the
// 200 of one day chosen.
//
// Run: the whole production step of a day: StProd lists the day's orders and flags all 200
// ("Include ALL", "Go To Step 2"), PrtPick claims the batch number, copies the flagged orders
// and their lines into the print copies, writes the pick lists prepickx to a PDF file with the
// order windows down, and Set2Pic stamps the 200 orders PICKED, each stored at once. The
// day's orders are put back unflagged and placed between iterations, outside the timing.
//
// Copies: PrtPick alone over the 200 flagged orders with a prepickx that prints nothing and
// the statuses declined, so that what is timed is the claim, the selection, the copies and
// their tags, and the working set closed and reopened around the print.
//
// RawCopies, the yardstick of Copies: the same 200 orders found by out date among the flagged
// placed ones and copied with their 1,000 lines by raw SQLite statements into tables of the
// same columns in a database of their own, the batch, status and out dates written into the
// copies, and the copies indexed as the program indexes them.
#include "printing/print_copies.h"
#include "printing/prt_pick.h"
#include "printing/st_prod.h"

#include "data/company.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <QGuiApplication>

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Value;
using rawsql::exec;
using rawsql::RawStatement;
namespace d = zentu::data;

constexpr int kOrders = 10000;
constexpr int kLines = 5;
constexpr int kDays = 50; // 200 orders a day
const engine::Date kFirstDay = engine::Date::fromYmd(2026, 7, 1);
// The day under test is 8 July 2026. Its orders are those with n % 50 = 7: 7, 57, 107 and so on up
// to 9957. resetDay() and pickedOfTheDay() start their loops at 7 for this reason, so the offset
// must change in all three places together.
const engine::Date kDay = kFirstDay.addDays(7);
// The number of orders expected in one batch, 10,000 / 50 = 200, not a batch number. The checks
// after the loops compare against it.
constexpr int kBatch = kOrders / kDays;

// Pads to the seven digits under which orders are stored, so 57 gives 0000057. The engine tables,
// the raw tables and the seeks all build their keys here and so agree.
std::string number7(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}

class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// The preview writes the pages to a PDF file, as a user printing them to PDF would.
class PdfPresenter : public report::ReportPresenter {
public:
    explicit PdfPresenter(std::filesystem::path file) : m_file(std::move(file)) {}
    // The page count is taken whether or not the file is written, so a quiet presenter still
    // records what it was shown.
    void preview(const report::Document& document, report::ReportWriter&) override {
        if (write) {
            report::writePdf(document, m_file);
        }
        pages = document.pages.size();
    }
    void show(const report::Document&) override {}
    bool write = true;
    std::size_t pages = 0;

private:
    std::filesystem::path m_file;
};

// One installation serves all three benchmarks, because it holds 10,000 orders and 50,000 lines
// twice, once in the engine's stores and once in raw SQLite. What one benchmark leaves in the
// orders is therefore seen by the next, and the engine benchmarks call resetDay() before they rely
// on the day's state.
class Installation {
public:
    // Built on the first call, which each benchmark makes before its timed loop, so the filling is
    // not measured whichever benchmark is run first or alone.
    static Installation& get() {
        static Installation installation;
        return installation;
    }

    // The globals with their work areas go before the stores, and the raw connection is closed
    // before its files are deleted. The error code keeps remove_all from throwing out of a
    // destructor.
    ~Installation() {
        g.reset();
        data.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // The day's orders as before any run: placed, unflagged (`flagged` false) or flagged.
    void resetDay(bool flagged) {
        // Puts back the three fields that a pick run changes: the status, the flag and the batch
        // number. The orders are sought by number, so the index is chosen first, and stepping by
        // 50 from 7 meets exactly the day's 200. One transaction covers them all.
        auto& order = g->workAreas().required(d::Order::kTable);
        order.setOrder("ordernumbr");
        engine::StoreTransaction writes(*data);
        for (int n = 7; n <= kOrders; n += kDays) {
            order.seek(Value(number7(n)), engine::SeekMode::Exact);
            order.replace({{d::Order::status, Value("PLACED")},
                           {d::Order::pick, Value(flagged ? "Y" : "")},
                           {d::Order::batchnum, Value("")}});
            order.update();
        }
        writes.commit();
    }

    // The whole step over the day: the list, all flagged, the batch printed and stamped.
    void run() {
        dialogs.answer(platform::Answer::No); // picked orders left out of the list
        printing::StProd(*g, stProd);
        // These four are meant for PrtPick, so they are queued once StProd has used its own. The
        // closing Yes lets the 200 orders be stamped PICKED, which is why the day must be reset
        // before another run().
        for (platform::Answer a : {platform::Answer::No, platform::Answer::No,
                                   platform::Answer::No, platform::Answer::Yes}) {
            dialogs.answer(a); // picked orders, overview, summary, statuses
        }
        printing::PrtPick(*g, full);
        dialogs.clearTranscript();
    }

    // The processing step alone: nothing printed, no status set.
    void copies() {
        // StProd is skipped here, so the flag that sends PrtPick into its processing step is set
        // by hand. The orders must already be flagged, which resetDay(true) does.
        g->gvDoProd2 = true;
        // The last No declines the status change, so the orders stay placed and flagged and the
        // next iteration finds the same 200 without a reset.
        for (int n = 0; n < 4; ++n) {
            dialogs.answer(platform::Answer::No);
        }
        printing::PrtPick(*g, quiet);
        dialogs.clearTranscript();
    }

    // Gives the two batch fields of the control row joined by a slash, blanks trimmed. The seeded
    // row reads \"100/\"; a value after the slash means that a claimed number is still pending,
    // which the check after the full run treats as unfinished.
    std::string counters() {
        auto& co = g->workAreas().required("co_ctrl");
        co.goTop();
        return std::string(engine::trim(co.text(d::CoCtrl::batchnum))) + "/" +
               std::string(engine::trim(co.text(d::CoCtrl::nwbatchnum)));
    }

    // The day's orders that carry the last batch and the status PICKED.
    int pickedOfTheDay() {
        auto& order = g->workAreas().required(d::Order::kTable);
        order.setOrder("ordernumbr");
        // The first three characters are the batch number, which holds while it has three digits;
        // the seed of 100 leaves room up to 999.
        const std::string batch = counters().substr(0, 3);
        int picked = 0;
        for (int n = 7; n <= kOrders; n += kDays) {
            order.seek(Value(number7(n)), engine::SeekMode::Exact);
            picked += engine::trim(order.text(d::Order::status)) == "PICKED" &&
                      engine::trim(order.text(d::Order::batchnum)) == batch;
        }
        return picked;
    }

    std::size_t copiedOrders() {
        return engine::OpenTable(temp, printing::kTmpOrdPk).recordCount();
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp;
    std::unique_ptr<PdfPresenter> presenter, quietPresenter;
    sqlite3* raw = nullptr;

private:
    Installation()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-pick-bench-" + std::to_string(getpid()))),
          printers(std::make_shared<NoPrinters>()) {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        fs::create_directories(m_root / "quiet");
        // Carries the name of the real pick list layout. The quiet writer below lists this folder
        // ahead of the program's layouts, so its prepickx is this one, while the full writer does
        // not list the folder at all.
        std::ofstream(m_root / "quiet" / "prepickx.zrl") << "detail 1\n";
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->ctrldir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->OEType = "RENTAL & STORE";
        g->gvWsDate = kDay;
        buildEngine();
        buildRaw();

        // The writers take plain pointers to the presenters, so the presenters are made first.
        // They are also declared before the writers in the class and so are destroyed after them.
        presenter = std::make_unique<PdfPresenter>(m_root / "prepickx.pdf");
        quietPresenter = std::make_unique<PdfPresenter>(m_root / "none.pdf");
        quietPresenter->write = false;
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, printers, presenter.get());
        quietWriter = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{m_root / "quiet", ZENTU_LAYOUTS}, printers,
            quietPresenter.get());
        services.writer = writer.get();
        services.printers = &printers;
        quietServices.writer = quietWriter.get();
        quietServices.printers = &printers;
        // Registered with an empty body, so that a call by this name finds a procedure and adds no
        // work to the timing.
        procedures.add("MkLkVars", [] {});
        // Both sets share the windows, the procedures and the function that reopens the work
        // areas. They differ only in their printing services, and so in layout and presenter.
        for (auto* prints : {&full, &quiet}) {
            prints->down.windows = &windows;
            prints->down.procedures = &procedures;
            prints->down.openWorkingSet = [this](shell::Globals&) { openWorkingSet(); };
        }
        full.printing = &services;
        quiet.printing = &quietServices;
        // Does what the user would do in the window: flag the whole list, then go on to the second
        // step. The order matters, since PrtPick copies only flagged orders.
        stProd.pickPk = [this] {
            printing::PickPk window(*g);
            window.includeAll();
            window.goToStep2();
        };
        stProd.getDates = [this] {
            auto& misc = g->workAreas().required(d::MiscData::kTable);
            misc.replace({{d::MiscData::stdt, Value(kDay)}, {d::MiscData::endt, Value(kDay)}});
            misc.update();
        };
    }

    void buildEngine() {
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "data" / "temp");
        for (const engine::TableDef& def : {d::CoCtrl::definition(), d::Order::definition(),
                                            d::OrdItem::definition(), d::WS::definition()}) {
            data->createTable(def);
        }
        temp->createTable(d::MiscData::definition());
        engine::OpenTable co(data, d::CoCtrl::kTable, engine::UseMode::Exclusive);
        co.appendBlank();
        // Batch numbers count on from 100; the raw yardstick writes 101 into its copies to match a
        // first claim.
        co.replace({{d::CoCtrl::co_name, Value("Fennwick Party Rentals")},
                    {d::CoCtrl::batchnum, Value("100")}});
        co.update();
        engine::OpenTable ws(data, d::WS::kTable, engine::UseMode::Exclusive);
        ws.appendBlank();
        ws.update();
        engine::OpenTable misc(temp, d::MiscData::kTable, engine::UseMode::Exclusive);
        misc.appendBlank();
        // The dates are seeded as well as set by getDates, because copies() does not go through
        // StProd and may be the only benchmark run.
        misc.replace({{d::MiscData::stdt, Value(kDay)}, {d::MiscData::endt, Value(kDay)}});
        misc.update();
        {
            engine::OpenTable order(data, d::Order::kTable, engine::UseMode::Exclusive);
            engine::OpenTable items(data, d::OrdItem::kTable, engine::UseMode::Exclusive);
            engine::StoreTransaction writes(*data);
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = number7(n);
                order.appendBlank();
                // The flag is left unset, since flagging belongs to the step being timed. Names
                // repeat every 700 orders, so orders 7 and 707 are both Hall 7, and the day's 200
                // orders share 14 names.
                order.replace({{d::Order::ordernumbr, Value(number)},
                               {d::Order::custnumbr, Value("000120")},
                               {d::Order::status, Value("PLACED")},
                               {d::Order::cleared, Value("Y")},
                               {d::Order::toshipdt, Value(kFirstDay.addDays(n % kDays))},
                               {d::Order::instoredt, Value(kFirstDay.addDays(n % kDays + 2))},
                               {d::Order::billco, Value("Hall " + std::to_string(n % 700))},
                               {d::Order::billaddr1, Value("14 Elm St")},
                               {d::Order::billcity, Value("Fennwick")},
                               {d::Order::billstate, Value("KS")},
                               {d::Order::ordtot, Value(120.0)}});
                for (int line = 1; line <= kLines; ++line) {
                    items.appendBlank();
                    items.replace({{d::OrdItem::ordernumbr, Value(number)},
                                   {d::OrdItem::linenumbr, Value(line)},
                                   {d::OrdItem::partnumbr, Value("ITEM" + std::to_string(line))},
                                   {d::OrdItem::partdesc, Value("Rental item")},
                                   {d::OrdItem::orderqnty, Value(4.0)},
                                   {d::OrdItem::priceext, Value(24.0)}});
                }
            }
            order.update();
            items.update();
            writes.commit();
        }
        openWorkingSet();
    }

    // Opens the tables at the start and again after each print, when PrtPick calls it through
    // openWorkingSet. The tables seeded with one row are placed on it, as getDates replaces the
    // current row without seeking.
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

    // Builds the column list for CREATE TABLE, such as \"a DEFAULT '', b DEFAULT ''\". The raw
    // inserts name only some columns; the default gives the others a blank instead of NULL. No
    // types are declared, so values keep the type they are bound with.
    static std::string columnsOf(const engine::TableDef& def) {
        std::string out;
        for (const engine::FieldDef& field : def.fields) {
            out += (out.empty() ? "" : ", ") + field.name + " DEFAULT ''";
        }
        return out;
    }

    // The same orders and lines in plain tables, each column of the engine's with its blank,
    // the selection's key and the lines' order number indexed; the copies go into a database
    // of their own, as the program's go into the temp folder.
    void buildRaw() {
        rawsql::check(sqlite3_open((m_root / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        exec(raw, "ATTACH '" + (m_root / "rawtemp.db").string() + "' AS tmp");
        // These settings belong to each database file, so the attached one needs its own. They are
        // made before the BEGIN below, as SQLite does not change them inside a transaction.
        exec(raw, "PRAGMA tmp.journal_mode = DELETE; PRAGMA tmp.synchronous = FULL");
        // ord_topick is a partial index: it holds only flagged, placed orders, so 200 entries
        // instead of 10,000. SQLite can use it only for a query that repeats both conditions, and
        // its columns follow that query's ORDER BY, which spares a sort. The two tables have to
        // stay in line with the engine's definitions, which columnsOf() takes care of.
        exec(raw, "CREATE TABLE ord (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::Order::definition()) +
                      ");"
                      "CREATE INDEX ord_topick ON ord (toshipdt, billaddr1, recno) "
                      "WHERE pick = 'Y' AND status = 'PLACED';"
                      "CREATE INDEX ord_number ON ord (ordernumbr);"
                      "CREATE TABLE orditem (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::OrdItem::definition()) +
                      ");"
                      "CREATE INDEX orditem_ordln ON orditem (ordernumbr, linenumbr, recno);");
        exec(raw, "BEGIN");
        {
            RawStatement order(raw, "INSERT INTO ord (ordernumbr, custnumbr, status, cleared, "
                                    "pick, toshipdt, instoredt, billco, billaddr1, billcity, "
                                    "billstate, ordtot) VALUES (?1, '000120', 'PLACED', 'Y', "
                                    "?2, ?3, ?4, ?5, '14 Elm St', 'Fennwick', 'KS', 120)");
            RawStatement line(raw, "INSERT INTO orditem (ordernumbr, linenumbr, partnumbr, "
                                   "partdesc, orderqnty, priceext) VALUES (?1, ?2, ?3, "
                                   "'Rental item', 4, 24)");
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = number7(n);
                const std::string out = kFirstDay.addDays(n % kDays).ymd8();
                const std::string in = kFirstDay.addDays(n % kDays + 2).ymd8();
                const std::string billco = "Hall " + std::to_string(n % 700);
                sqlite3_bind_text(order.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                // Only the chosen day is flagged: order 57 has 57 % 50 = 7 and gets Y, order 58
                // does not. Both values are literals and need no copy, unlike the strings around
                // them, which are rebuilt in each round.
                sqlite3_bind_text(order.get(), 2, out == kDay.ymd8() ? "Y" : "", -1,
                                  SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 3, out.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 4, in.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 5, billco.c_str(), -1, SQLITE_TRANSIENT);
                order.step();
                order.reset();
                for (int l = 1; l <= kLines; ++l) {
                    const std::string item = "ITEM" + std::to_string(l);
                    sqlite3_bind_text(line.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(line.get(), 2, l);
                    sqlite3_bind_text(line.get(), 3, item.c_str(), -1, SQLITE_TRANSIENT);
                    line.step();
                    line.reset();
                }
            }
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_root;
    platform::Printers printers;
    std::unique_ptr<report::ReportWriter> writer, quietWriter;
    printing::PrintingServices services, quietServices;
    ui::WindowRegistry windows;
    shell::ProcedureRegistry procedures;
    printing::WindowsDownPrints full, quiet;
    printing::StProdServices stProd;
};

void BM_PickRunOf200From10000(benchmark::State& state) {
    Installation& in = Installation::get();
    for (auto _ : state) {
        // run() leaves the orders stamped PICKED, so they are put back before each iteration,
        // unflagged because StProd does the flagging. The pause keeps these 200 updates out of the
        // figure.
        state.PauseTiming();
        in.resetDay(false);
        state.ResumeTiming();
        in.run();
    }
    const std::string batch = in.counters();
    // Three signs of a complete run: the copies hold 200 orders, no number is pending after the
    // slash, and all 200 orders carry the last batch and PICKED. They are read after the loop, so
    // they vouch for the last iteration.
    if (in.copiedOrders() != kBatch || batch.back() != '/' || in.pickedOfTheDay() != kBatch) {
        state.SkipWithError(("the run did not finish: counters " + batch).c_str());
    }
    state.counters["pages"] = static_cast<double>(in.presenter->pages);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PickRunOf200From10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PickCopiesOf200From10000(benchmark::State& state) {
    Installation& in = Installation::get();
    // Once is enough, as copies() changes neither status nor flag. It also undoes what the full
    // run may have left behind.
    in.resetDay(true);
    for (auto _ : state) {
        in.copies();
    }
    if (in.copiedOrders() != kBatch) {
        state.SkipWithError("the copies do not hold the day's orders");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PickCopiesOf200From10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RawSqliteCopiesOf200From10000(benchmark::State& state) {
    Installation& in = Installation::get();
    const std::string day = kDay.ymd8();
    std::size_t copied = 0;
    for (auto _ : state) {
        exec(in.raw, "BEGIN");
        // SELECT with WHERE 0 returns no rows, so this makes empty tables with the same column
        // names. The indexes built in the previous iteration go away with the dropped tables.
        exec(in.raw, "DROP TABLE IF EXISTS tmp.tmpordpk; DROP TABLE IF EXISTS tmp.tmpitmpk;"
                     "CREATE TABLE tmp.tmpordpk AS SELECT * FROM ord WHERE 0;"
                     "CREATE TABLE tmp.tmpitmpk AS SELECT * FROM orditem WHERE 0;");
        {
            // The conditions on pick and status are written as in ord_topick, so that index
            // applies. The one bound value serves as both ends of the range, and a single step()
            // runs the whole insert.
            RawStatement orders(in.raw,
                                "INSERT INTO tmp.tmpordpk SELECT * FROM ord WHERE pick = 'Y' "
                                "AND status = 'PLACED' AND toshipdt >= ?1 AND toshipdt <= ?1 "
                                "ORDER BY toshipdt, billaddr1, recno");
            sqlite3_bind_text(orders.get(), 1, day.c_str(), -1, SQLITE_TRANSIENT);
            orders.step();
        }
        // Only the copies are changed; ord keeps its placed, flagged orders, so each iteration
        // finds the same 200. The orders get their dates before the lines are copied, 200 times 5
        // or 1,000 of them. The indexes come last, so they are built once over full tables instead
        // of being kept up row by row.
        exec(in.raw, "UPDATE tmp.tmpordpk SET batchnum = '101', status = 'PICKED', "
                     "weardt = toshipdt;"
                     "INSERT INTO tmp.tmpitmpk SELECT i.* FROM tmp.tmpordpk o JOIN orditem i "
                     "ON i.ordernumbr = o.ordernumbr ORDER BY o.recno, i.linenumbr;"
                     "UPDATE tmp.tmpitmpk SET outdt = (SELECT o.toshipdt FROM tmp.tmpordpk o "
                     "WHERE o.ordernumbr = tmpitmpk.ordernumbr);"
                     "CREATE INDEX tmp.tmpordpk_dtco ON tmpordpk (toshipdt || billco);"
                     "CREATE INDEX tmp.tmpordpk_number ON tmpordpk (ordernumbr);"
                     "CREATE INDEX tmp.tmpitmpk_ordlnnum ON tmpitmpk (ordernumbr, linenumbr);"
                     "CREATE INDEX tmp.tmpitmpk_dtordln ON tmpitmpk (outdt, ordernumbr, "
                     "linenumbr);");
        exec(in.raw, "COMMIT");
        // The statement lives within one iteration, because SQLite refuses to drop a table while a
        // read on it is still open.
        RawStatement count(in.raw, "SELECT count(*) FROM tmp.tmpordpk");
        count.step();
        copied = static_cast<std::size_t>(sqlite3_column_int(count.get(), 0));
    }
    if (copied != kBatch) {
        state.SkipWithError("the raw copies do not hold the day's orders");
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RawSqliteCopiesOf200From10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, since Qt chooses its platform there. The pick
    // lists can then be rendered on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
