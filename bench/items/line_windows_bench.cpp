// The line settings grid over a full 500-line order, offscreen: opened with its first screen
// painted, scrolled page by page to the end, and the Discount % cell left on every line (each
// line written with its extension); and a 20-component kit added on line 5 of a 480-line order
// (the kit line, 20 lines inserted below it with the 475 lines under them moved down each time,
// each component booked, one CalcChrg). Beside each, the same row work in raw SQLite: the seven
// columns read row by row, the discount and extension written line by line, and the lines moved
// down one record at a time in one transaction per inserted line.
#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "items/add_kit.h"
#include "items/line_settings.h"
#include "items/widgets/line_settings_windows.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/table_model.h"
#include "ui/toolkit.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace zentu::items {
namespace {

using rawsql::exec;
using rawsql::RawStatement;

namespace Line = data::OrdItem;

constexpr int kLines = 500;
constexpr int kComponents = 20;
// The kit order plus the kit's components must not exceed kLines: 480 + 20 fills the 500 lines
// exactly.
constexpr int kKitOrderLines = 480;

// Part codes run from PART101 to PART120. The inventory items and the kit's rows both take their
// codes from here, so they match.
std::string component(int n) {
    return "PART" + std::to_string(100 + n);
}

// A rental workstation out 6/1/2027 and in 6/3/2027 with its working lines, the kit KIT20 of
// twenty rented components, and a raw SQLite table of the lines' columns.
class Workstation {
public:
    // Shared by all the benchmarks here, which change its lines. Each one that depends on their
    // content calls fillLines or fillRaw first.
    static Workstation& get() {
        static Workstation w;
        return w;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> temp;
    ui::Toolkit toolkit;
    sqlite3* raw = nullptr;

    // The working lines: `used` lines of CHAIR, the rest blank; tmpitems on line 1.
    void fillLines(int used) {
        // Rewrites the 500 existing records in place, so tmpitems must be open and already hold
        // them; the constructor appends them before its first call.
        engine::OpenTable& lines = g->workAreas().required("tmpitems", "bench");
        engine::StoreTransaction load(*temp);
        for (int n = 1; n <= kLines; ++n) {
            lines.go(n);
            // Blanking first clears whatever an earlier benchmark left, such as a discount or a
            // kit component. Lines after `used` then hold just their number.
            lines.blankRecord();
            lines.replace(Line::linenumbr, engine::Value(n));
            if (n <= used)
                lines.replace({{Line::partnumbr, engine::Value(std::string("CHAIR"))},
                               {Line::partdesc, engine::Value(std::string("Chair, white folding"))},
                               {Line::salescat, engine::Value(std::string("RENT"))},
                               {Line::orderqnty, 2.0},
                               {Line::timeqty, 1.0},
                               {Line::price1, 2.5},
                               {Line::priceext, 5.0},
                               {Line::taxstatus, engine::Value(std::string("Y"))}});
            // Finishes this line's changes before the next pass moves to another record.
            lines.update();
        }
        load.commit();
        lines.go(1);
    }

    // The raw lines: `used` of them hold an item.
    void fillRaw(int used) {
        // The delete and the inserts share one transaction, which the COMMIT at the end closes.
        exec(raw, "BEGIN; DELETE FROM lines;");
        // The values are matched by position, so they must follow the column order of the CREATE
        // TABLE in the constructor. Unused lines keep the quantity and price but get an empty part
        // and description and an extension of 0, with no NULL among them.
        RawStatement insert(raw, "INSERT INTO lines VALUES (?1, ?1, ?2, ?3, 2, 1, 2.5, ?4, 0, "
                                 "'Y', 0, 0, '')");
        for (int n = 1; n <= kLines; ++n) {
            const bool item = n <= used;
            sqlite3_bind_int(insert.get(), 1, n);
            // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds here because
            // both choices are string literals, which last for the whole program.
            sqlite3_bind_text(insert.get(), 2, item ? "CHAIR" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert.get(), 3, item ? "Chair, white folding" : "", -1,
                              SQLITE_STATIC);
            sqlite3_bind_double(insert.get(), 4, item ? 5.0 : 0.0);
            insert.step();
            insert.reset();
        }
        exec(raw, "COMMIT");
    }

    // The globals go before the stores their work areas were opened on, and the folder goes last,
    // after the raw database in it is closed.
    ~Workstation() {
        g.reset();
        company.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    // Sets up the workstation, the inventory with the kit and its components, the order header and
    // 500 numbered lines, then has fillLines and fillRaw give both sides the same starting lines.
    Workstation() {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-line-windows-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        g->clock().set(engine::Date::fromYmd(2027, 5, 20));
        company = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        for (const auto& def :
             {data::CoCtrl::definition(), data::AcctInfo::definition(), data::Invt::definition(),
              data::Avail::definition(), data::AvailDtl::definition(), data::Kit::definition()})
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
        {
            // Opened directly and not through the work areas, so the table is closed again at the
            // end of this block.
            engine::OpenTable invt(company, data::Invt::kTable);
            const auto add = [&invt](const std::string& item, bool kit) {
                invt.append({{std::string(data::Invt::part_numbr), item},
                             {std::string(data::Invt::desc), item + " desc"},
                             {std::string(data::Invt::salescat), std::string("RENT")},
                             {std::string(data::Invt::on_hand), 100000.0},
                             {std::string(data::Invt::price), 2.5},
                             {std::string(data::Invt::kit), kit}});
            };
            add("CHAIR", false);
            // Among the items added, KIT20 alone carries the kit flag; its contents are the rows
            // appended to the kit table below.
            add("KIT20", true);
            for (int n = 1; n <= kComponents; ++n)
                add(component(n), false);
        }
        auto& kits = areas.use(company, data::Kit::kTable);
        // Sequence codes are text, so adding 100 keeps them the same width: "101" to "120" sort in
        // number order, where "10" would come before "2". Each kit takes 2 of each component.
        for (int n = 1; n <= kComponents; ++n)
            kits.append({{std::string(data::Kit::kit), std::string("KIT20")},
                         {std::string(data::Kit::seqcode), std::to_string(100 + n)},
                         {std::string(data::Kit::item), component(n)},
                         {std::string(data::Kit::qty), 2.0}});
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
            // The block ends this transaction before fillLines starts its own on the same store.
            engine::StoreTransaction load(*temp);
            for (int n = 1; n <= kLines; ++n)
                lines.append({{std::string(Line::linenumbr), n}});
            load.commit();
        }
        fillLines(kLines);

        rawsql::check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        exec(raw, "CREATE TABLE lines (recno INTEGER PRIMARY KEY, linenumbr, partnumbr, "
                  "partdesc, orderqnty, timeqty, price1, priceext, discount, taxstatus, weight, "
                  "component, kitcode)");
        fillRaw(kLines);
    }

    std::filesystem::path m_folder;
};

// Holds the area that the settings windows open in. The area stays for the whole run while the
// windows in it come and go.
struct SettingsWindow {
    QMdiArea area;
    SettingsWindow() {
        area.resize(1024, 768);
        area.show();
    }
    // The window is found again through the toolkit's list under kItmDtlLs, so it must be
    // registered there by the time the events have run. The pointer is good until closeSettings is
    // called with it.
    ItmDtlLsWindow* open() {
        Workstation& w = Workstation::get();
        ItmDtlLsWindow::open(*w.g, w.toolkit, area, nullptr);
        QApplication::processEvents();
        return dynamic_cast<ItmDtlLsWindow*>(w.toolkit.windows.find(kItmDtlLs));
    }
};

// Made on the first call, which must follow the QApplication, since the area is a widget.
SettingsWindow& settings() {
    static SettingsWindow s;
    return s;
}

// Closes the window and makes sure it is really gone before the next one opens. The caller must
// not use the pointer afterwards.
void closeSettings(ItmDtlLsWindow* window) {
    window->quit();
    QApplication::processEvents();
    // processEvents does not carry out deferred deletes when called outside a running event loop,
    // so they are sent explicitly. Otherwise windows deleted that way would pile up pass after
    // pass.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Times opening and the first paint. Closing is paused out, but still has to happen in each pass
// so that the next open makes a new window.
void BM_ItmDtlLsOpenedEngine(benchmark::State& state) {
    Workstation::get().fillLines(kLines);
    for (auto _ : state) {
        ItmDtlLsWindow* window = settings().open();
        window->grid()->viewport()->repaint();
        state.PauseTiming();
        closeSettings(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ItmDtlLsOpenedEngine)->Unit(benchmark::kMillisecond);

// One window is opened before the loop and closed after it, so neither is timed.
void BM_ItmDtlLsScrolledEngine(benchmark::State& state) {
    Workstation::get().fillLines(kLines);
    ItmDtlLsWindow* window = settings().open();
    QTableView* grid = window->grid();
    QScrollBar* bar = grid->verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        // Returns the model to its first screen with the timer paused, so that scrolling has the
        // later rows to read again in each pass.
        window->model()->showTop();
        state.ResumeTiming();
        for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
            bar->setValue(value);
            grid->viewport()->repaint();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    closeSettings(window);
}
BENCHMARK(BM_ItmDtlLsScrolledEngine)->Unit(benchmark::kMillisecond);

void BM_ItmDtlLsScrolledRaw(benchmark::State& state) {
    Workstation& w = Workstation::get();
    w.fillRaw(kLines);
    // The literal 0 brings the row to the seven values that are read below.
    RawStatement read(w.raw, "SELECT linenumbr, partnumbr, partdesc, taxstatus, discount, "
                             "weight, 0 FROM lines WHERE recno = ?1");
    for (auto _ : state) {
        for (int n = 1; n <= kLines; ++n) {
            sqlite3_bind_int(read.get(), 1, n);
            read.step();
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), c))));
            read.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ItmDtlLsScrolledRaw)->Unit(benchmark::kMillisecond);

// The Discount % cell left on every line: each line's discount and extension written at once.
void BM_ItmDtlLsDiscountOnEveryLineEngine(benchmark::State& state) {
    Workstation::get().fillLines(kLines);
    ItmDtlLsWindow* window = settings().open();
    int discount = 10;
    // cellEdited takes a plain column number, so the position is taken from the grid's own enum
    // and follows it if the columns are reordered.
    const int column = static_cast<int>(ItmDtlLs::Column::Discount);
    for (auto _ : state) {
        // Alternating 15 and 10 gives each pass a different discount from the one before, so the
        // lines really change.
        discount = discount == 10 ? 15 : 10;
        const QString typed = QString::number(discount);
        // Goes on until readTo finds no further row, which also brings in rows the grid has not
        // yet shown.
        for (int row = 0; window->model()->readTo(row); ++row)
            window->cellEdited(row, column, typed);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    closeSettings(window);
}
BENCHMARK(BM_ItmDtlLsDiscountOnEveryLineEngine)->Unit(benchmark::kMillisecond);

// No transaction is opened around the loop, so each of the 500 updates commits by itself, as a
// line written on leaving its cell does.
void BM_ItmDtlLsDiscountOnEveryLineRaw(benchmark::State& state) {
    Workstation& w = Workstation::get();
    w.fillRaw(kLines);
    // The division is by 100.0 because the discount is bound as an integer, and 15 / 100 would be
    // 0 in SQLite. At 15 percent a line comes to 2 x 2.5 x 1 x 0.85 = 4.25, at 10 percent to 4.5.
    RawStatement write(w.raw, "UPDATE lines SET discount = ?2, priceext = orderqnty * price1 * "
                              "timeqty * (1 - ?2 / 100.0) WHERE recno = ?1");
    int discount = 10;
    for (auto _ : state) {
        discount = discount == 10 ? 15 : 10;
        for (int n = 1; n <= kLines; ++n) {
            sqlite3_bind_int(write.get(), 1, n);
            sqlite3_bind_int(write.get(), 2, discount);
            write.step();
            write.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ItmDtlLsDiscountOnEveryLineRaw)->Unit(benchmark::kMillisecond);

// KIT20 entered on line 5 of a 480-line order and two kits added.
void BM_KitOf20NearTheTopEngine(benchmark::State& state) {
    Workstation& w = Workstation::get();
    engine::OpenTable& lines = w.g->workAreas().required("tmpitems", "bench");
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass left the kit and its components in the lines, so the 480-line order is
        // laid out again, untimed.
        w.fillLines(kKitOrderLines);
        lines.go(5);
        lines.replace(
            {{Line::partnumbr, engine::Value(std::string("KIT20"))}, {Line::orderqnty, 0.0}});
        lines.update();
        w.g->workAreas().select("tmpitems");
        state.ResumeTiming();
        KitAdd kit(*w.g, {}, nullptr);
        // Two kits at 2 of each component make 4 a component, the quantity the raw version writes.
        kit.add(2);
    }
    state.counters["lines moved"] = static_cast<double>(kComponents * (kKitOrderLines - 5));
    // What the last addition left: the components below the kit line, the last line moved.
    int components = 0;
    for (int n = 6; n <= 5 + kComponents; ++n) {
        lines.go(n);
        components += lines.logical(Line::component) ? 1 : 0;
    }
    lines.go(kKitOrderLines + kComponents);
    state.counters["components"] = components;
    state.counters["last line used"] = engine::isBlank(lines.text(Line::partnumbr)) ? 0 : 1;
}
BENCHMARK(BM_KitOf20NearTheTopEngine)->Unit(benchmark::kMillisecond);

// Does the kit's row work by hand: writes the kit line, then for each component moves the lines
// below down by one and fills the gap.
void BM_KitOf20NearTheTopRaw(benchmark::State& state) {
    Workstation& w = Workstation::get();
    // Copies the line above onto line ?1. recno and linenumbr are left out of the list, so the
    // line numbers stay where they are while the contents move.
    RawStatement moveDown(
        w.raw, "UPDATE lines SET (partnumbr, partdesc, orderqnty, timeqty, price1, priceext, "
               "discount, taxstatus, weight, component, kitcode) = (SELECT partnumbr, partdesc, "
               "orderqnty, timeqty, price1, priceext, discount, taxstatus, weight, component, "
               "kitcode FROM lines WHERE recno = ?1 - 1) WHERE recno = ?1");
    // Each component line holds 4 pieces at 2.5 for one day, which gives the extension of 10.
    RawStatement component(w.raw, "UPDATE lines SET partnumbr = ?2, partdesc = ?2, orderqnty = 4, "
                                  "timeqty = 1, price1 = 2.5, priceext = 10, discount = 0, "
                                  "component = 1, kitcode = '1' WHERE recno = ?1");
    RawStatement kitLine(w.raw, "UPDATE lines SET partnumbr = 'KIT20', orderqnty = 2, "
                                "priceext = 5 WHERE recno = 5");
    for (auto _ : state) {
        state.PauseTiming();
        w.fillRaw(kKitOrderLines);
        state.ResumeTiming();
        kitLine.step();
        kitLine.reset();
        for (int c = 1; c <= kComponents; ++c) {
            const int at = 5 + c;
            const int firstFree = kKitOrderLines + c; // the lines used grow by one each time
            exec(w.raw, "BEGIN");
            // Runs from the bottom up, because each line takes the content of the one above it.
            // From the top down, the first line copied would overwrite all those below.
            for (int r = firstFree; r > at; --r) {
                sqlite3_bind_int(moveDown.get(), 1, r);
                moveDown.step();
                moveDown.reset();
            }
            exec(w.raw, "COMMIT");
            // The code is spelled out because the statement named component hides the function of
            // that name here. It must give the same codes.
            const std::string item = "PART" + std::to_string(100 + c);
            sqlite3_bind_int(component.get(), 1, at);
            // SQLITE_TRANSIENT makes SQLite copy the text. The binding outlasts the reset, while
            // item ends with this pass.
            sqlite3_bind_text(component.get(), 2, item.c_str(), -1, SQLITE_TRANSIENT);
            component.step();
            component.reset();
        }
    }
    state.counters["lines moved"] = static_cast<double>(kComponents * (kKitOrderLines - 5));
}
BENCHMARK(BM_KitOf20NearTheTopRaw)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::items

int main(int argc, char** argv) {
    // Must come before the QApplication, which reads it to choose the platform, and lets the
    // windows be painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
