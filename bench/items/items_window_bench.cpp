// The items window over a full 500-line order, offscreen: the window made and its first screen
// painted; the grid scrolled page by page to the end and back, every row shown painted (beside
// reading the same rows' nine columns with a raw SQLite statement, the yardstick); a quantity
// typed on line 250 and the cell left (booking the rental days, the line's money and CalcChrg);
// the line grid refreshed; and keystrokes typed into the cell editor, which read nothing.
#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "items/kyt_itm_fm.h"
#include "items/widgets/kyt_itm_fm_window.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "ui/table_model.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace zentu::items {
namespace {

using rawsql::check;

namespace Line = data::OrdItem;

constexpr int kLines = 500;

// A workstation with a 500-line rental order out 6/1/2027 and in 6/3/2027, and the same lines
// in a raw SQLite table of nine columns.
class Order {
public:
    // Built on the first call and shared by all the benchmarks in this program. That call has to
    // come after main has made the QApplication, which holds because the benchmarks run later than
    // that.
    static Order& get() {
        static Order order;
        return order;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> temp;
    ui::Toolkit toolkit;
    shell::ProcedureRegistry procedures;
    // Holds plain pointers to the toolkit and procedures members above, set at the end of the
    // constructor, so it is usable only while this Order lives.
    KytItmFmServices services;
    sqlite3* raw = nullptr;

    // Tears down in the reverse of the order of use: the globals, whose work areas were opened on
    // the two stores, then the stores, then the raw connection, and last the folder that holds the
    // files.
    ~Order() {
        g.reset();
        company.reset();
        temp.reset();
        sqlite3_close(raw);
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    // Builds the whole workstation in a folder of its own: settings, stores, tables, one inventory
    // item, the order header and its lines, then the raw copy. The tables must be created before
    // the work areas open them.
    Order() {
        // The random suffix gives two runs at the same time separate folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-items-window-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        // A fixed clock, twelve days before the order goes out, keeps a run from depending on the
        // day it is made.
        g->clock().set(engine::Date::fromYmd(2027, 5, 20));
        company = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        for (const auto& def :
             {data::CoCtrl::definition(), data::AcctInfo::definition(), data::Invt::definition(),
              data::Avail::definition(), data::AvailDtl::definition()})
            company->createTable(def);
        for (const auto& def : {data::TmpOrder::definition(), data::TmpItems::definition(),
                                data::TmpShip::definition(), data::MiscData::definition()})
            temp->createTable(def);
        auto& areas = g->workAreas();
        areas
            .use(company, data::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                 "co_ctrl")
            .appendBlank();
        areas.use(company, data::AcctInfo::kTable).appendBlank();
        // One item serves all the lines. 500 lines of 2 chairs need 1,000, far below the 100,000
        // on hand, so the one line raised to 3 cannot exhaust the stock.
        auto& invt = areas.use(company, data::Invt::kTable);
        invt.append({{std::string(data::Invt::part_numbr), std::string("CHAIR")},
                     {std::string(data::Invt::desc), std::string("Chair, white folding")},
                     {std::string(data::Invt::salescat), std::string("RENT")},
                     {std::string(data::Invt::on_hand), 100000.0},
                     {std::string(data::Invt::price), 2.5}});
        areas.close("invt");
        areas.use(temp, data::TmpShip::kTable, engine::UseMode::Exclusive).appendBlank();
        areas
            .use(temp, data::MiscData::kTable, engine::UseMode::Exclusive, engine::Buffering::None,
                 "miscdata")
            .appendBlank();
        auto& header = areas.use(temp, data::TmpOrder::kTable, engine::UseMode::Exclusive);
        header.append({{std::string(data::Order::toshipdt), engine::Date::fromYmd(2027, 6, 1)},
                       {std::string(data::Order::instoredt), engine::Date::fromYmd(2027, 6, 3)}});
        auto& lines = areas.use(temp, data::TmpItems::kTable, engine::UseMode::Exclusive);
        {
            // One transaction covers all the appends, so the load is committed once and not line
            // by line.
            engine::StoreTransaction load(*temp);
            // The lines are filled as if already entered: lastpartno and lastoq hold the same
            // values as partnumbr and orderqnty, and priceext is 2 x 2.5 x 1 = 5.
            for (int n = 1; n <= kLines; ++n)
                lines.append({{std::string(Line::linenumbr), n},
                              {std::string(Line::partnumbr), std::string("CHAIR")},
                              {std::string(Line::lastpartno), std::string("CHAIR")},
                              {std::string(Line::partdesc), std::string("Chair, white folding")},
                              {std::string(Line::salescat), std::string("RENT")},
                              {std::string(Line::orderqnty), 2.0},
                              {std::string(Line::lastoq), 2.0},
                              {std::string(Line::timeqty), 1.0},
                              {std::string(Line::price1), 2.5},
                              {std::string(Line::priceext), 5.0}});
            load.commit();
        }
        lines.go(1);
        services.keyTraps = &toolkit.keyTraps;
        services.windows = &toolkit.windows;
        services.procedures = &procedures;
        buildRaw();
    }

    // Writes the same 500 lines through plain SQLite. The BEGIN at the end of the CREATE TABLE
    // string opens the transaction that the final COMMIT closes, so the inserts between them share
    // one commit.
    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        check(sqlite3_exec(raw, rawsql::kStoreSettings, nullptr, nullptr, nullptr), raw);
        check(sqlite3_exec(raw,
                           "CREATE TABLE lines (recno INTEGER PRIMARY "
                           "KEY, linenumbr, partnumbr, orderqnty, timeqty, timeunit, partdesc, "
                           "unitid, price1, priceext); BEGIN;",
                           nullptr, nullptr, nullptr),
              raw);
        // ?1 is used twice, so recno and linenumbr are equal. The unit is stored as an empty
        // string and not as NULL, because the raw scroll benchmark makes a std::string from each
        // column's text pointer, which would be null for a NULL.
        sqlite3_stmt* insert = nullptr;
        check(sqlite3_prepare_v2(raw,
                                 "INSERT INTO lines VALUES (?1, ?1, 'CHAIR', 2, 1, 'DAY', "
                                 "'Chair, white folding', '', 2.5, 5)",
                                 -1, &insert, nullptr),
              raw);
        for (int n = 1; n <= kLines; ++n) {
            sqlite3_bind_int(insert, 1, n);
            check(sqlite3_step(insert), raw);
            // A stepped statement must be reset before it is bound again. The binding is simply
            // overwritten on the next pass.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
    }

    std::filesystem::path m_folder;
};

// One window for the benchmarks that work in it.
struct Window {
    QMdiArea area;
    KytItmFmWindow* window;
    // Opens the window over the shared order and runs the pending show and paint events here, so
    // that they are not charged to the benchmark that uses the window first.
    Window() {
        Order& order = Order::get();
        area.resize(1280, 1000);
        window = new KytItmFmWindow(*order.g, order.services, order.toolkit, area);
        area.show();
        window->show();
        QApplication::processEvents();
    }
};

Window& window() {
    static Window w;
    return w;
}

// Each pass makes a new area and window, so the time covers construction, the first paint and also
// the teardown of both.
void BM_WindowMadeAndShown(benchmark::State& state) {
    Order& order = Order::get();
    for (auto _ : state) {
        QMdiArea area;
        area.resize(1280, 1000);
        auto* made = new KytItmFmWindow(*order.g, order.services, order.toolkit, area);
        area.show();
        made->show();
        // repaint() paints at once, where update() would only queue a paint event that this loop
        // does not process.
        made->grid()->viewport()->repaint();
        delete made;
    }
}
BENCHMARK(BM_WindowMadeAndShown)->Unit(benchmark::kMillisecond);

void BM_ScrollPageByPageEngine(benchmark::State& state) {
    Window& w = window();
    QTableView* grid = w.window->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    // The model's count runs on through all the benchmarks that share the window, so the figure
    // reported is the difference from here divided by the passes. It includes the rows showTop
    // reads while the timer is paused.
    const std::int64_t readBefore = w.window->model()->recordsRead();
    for (auto _ : state) {
        state.PauseTiming();
        w.window->model()->showTop(); // the first screen only, as after an order is loaded
        state.ResumeTiming();
        // The maximum is asked for again at each step, because the model starts with the first
        // screen and the range can grow as further rows are read.
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            bar->setValue(value);
            grid->viewport()->repaint();
        }
        // Steps of a page can stop short of the end. With a maximum of 470 and a page step of 30
        // the loop ends at 450, and this paints the last page at 470.
        bar->setValue(bar->maximum());
        grid->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["rows read"] =
        static_cast<double>(w.window->model()->recordsRead() - readBefore) /
        static_cast<double>(state.iterations());
    // Whole-number division plus the page at 0: a maximum of 470 with a step of 30 gives 15 + 1 =
    // 16. The lower bound of 1 prevents division by zero.
    state.counters["pages"] = bar->maximum() / std::max(1, bar->pageStep()) + 1;
}
BENCHMARK(BM_ScrollPageByPageEngine)->Unit(benchmark::kMillisecond);

// The reading part of scrolling alone: every row's nine columns read from the model, as the
// grid asks for them, without painting.
void BM_ScrollRowsReadEngine(benchmark::State& state) {
    Window& w = window();
    ui::TableModel& model = *w.window->model();
    for (auto _ : state) {
        state.PauseTiming();
        model.showTop();
        state.ResumeTiming();
        // readTo brings in rows up to the one asked for and returns false past the last line,
        // which ends the loop. showTop has put the model back to its first screen, so the later
        // rows are read afresh on each pass.
        for (int row = 0; model.readTo(row); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.data(model.index(row, column)));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ScrollRowsReadEngine)->Unit(benchmark::kMillisecond);

// The statement is prepared once and looks up one record by its key for each line, 500 lookups a
// pass, in place of one scan over the table.
void BM_ScrollPageByPageRaw(benchmark::State& state) {
    Order& order = Order::get();
    sqlite3_stmt* read = nullptr;
    check(sqlite3_prepare_v2(order.raw,
                             "SELECT linenumbr, partnumbr, orderqnty, timeqty, timeunit, "
                             "partdesc, unitid, price1, priceext FROM lines WHERE recno = ?1",
                             -1, &read, nullptr),
          order.raw);
    for (auto _ : state) {
        for (int n = 1; n <= kLines; ++n) {
            sqlite3_bind_int(read, 1, n);
            check(sqlite3_step(read), order.raw);
            // SQLite's text pointer is valid only until the statement is stepped or reset, so the
            // text is copied into a string before the reset below. Numbers are converted to text
            // on the way.
            for (int c = 0; c < 9; ++c)
                benchmark::DoNotOptimize(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, c))));
            sqlite3_reset(read);
        }
    }
    sqlite3_finalize(read);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ScrollPageByPageRaw)->Unit(benchmark::kMillisecond);

// The line grid refreshed, as the window does after every change it makes: the current cell
// shown afresh and whether lines came or went (the grid's row count), beside reading the current
// line's cell with a raw SQLite statement, the row work a refresh needs.
void BM_GridRefreshEngine(benchmark::State& state) {
    Window& w = window();
    LnItmGrid& grid = w.window->controller().grid();
    // The cell is entered once, outside the loop, so that only the refresh and the row count are
    // timed.
    grid.enter(250, GridCell::Desc);
    for (auto _ : state) {
        grid.refresh();
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_GridRefreshEngine)->Unit(benchmark::kMicrosecond);

void BM_GridRefreshRaw(benchmark::State& state) {
    Order& order = Order::get();
    sqlite3_stmt* read = nullptr;
    check(sqlite3_prepare_v2(order.raw, "SELECT partdesc FROM lines WHERE recno = ?1", -1, &read,
                             nullptr),
          order.raw);
    for (auto _ : state) {
        sqlite3_bind_int(read, 1, 250);
        check(sqlite3_step(read), order.raw);
        benchmark::DoNotOptimize(
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(read, 0))));
        sqlite3_reset(read);
    }
    sqlite3_finalize(read);
}
BENCHMARK(BM_GridRefreshRaw)->Unit(benchmark::kMicrosecond);

// A quantity typed on line 250 and the cell left: the days booked again, the line's money and
// the order's charges worked out, the window refreshed.
void BM_QuantityOnLine250(benchmark::State& state) {
    Window& w = window();
    LnItmGrid& grid = w.window->controller().grid();
    int qty = 2;
    for (auto _ : state) {
        // The quantity starts at 2, as loaded, and alternates 3, 2, 3, so each pass types a
        // different number from the pass before.
        qty = qty == 2 ? 3 : 2;
        grid.enter(250, GridCell::Order);
        grid.type(std::to_string(qty));
        grid.leave(CellExit::Click);
        // Events queued by leaving the cell, such as repaints, are run inside the timed loop and
        // count as part of the change.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QuantityOnLine250)->Unit(benchmark::kMillisecond);

// Sends the five letters straight to the cell editor. The row count is reported as a total and not
// per pass, so even a single read during the whole run shows up as more than 0.
void BM_KeystrokesInACell(benchmark::State& state) {
    Window& w = window();
    w.window->controller().grid().enter(250, GridCell::Desc);
    QLineEdit* editor = w.window->cellEditor();
    const std::int64_t readBefore = w.window->model()->recordsRead();
    for (auto _ : state) {
        for (const char c : std::string("Chair")) {
            // Qt's key codes for letters are the capital letters' codes, while the text carries
            // the real case: 'h' is sent as key H with the text "h". sendEvent delivers at once,
            // so the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier,
                            QString(QChar(c)));
            QApplication::sendEvent(editor, &press);
        }
        // Emptying the editor keeps the text from growing by five letters a pass, which would make
        // later passes dearer.
        editor->clear();
    }
    state.SetItemsProcessed(state.iterations() * 5);
    state.counters["rows read"] =
        static_cast<double>(w.window->model()->recordsRead() - readBefore);
}
BENCHMARK(BM_KeystrokesInACell)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zentu::items

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the QApplication is constructed, so the variable has to
    // be set before that. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark library's own options out of the argument list. The order and the window
    // are not built until the first benchmark asks for them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
