// The open-items report and the unit usage report over a busy year: 10,000 orders of 10 lines,
// a third of them open (placed, one in ten of those held), the rest posted or back in; the
// first line of each order carries a unit id. Each "Raw" benchmark is the yardstick of the
// "Engine" one of the same name: the same selection and copies made with raw SQLite statements
// on tables of the same columns (one per field of Order and OrdItem, a key column with an
// index where the engine has a tag).
//
// OpenItems: OrdStat ITEMS with the cut-off at the year's end: the open orders gathered by the
// three passes of tag cleared, their lines copied and ordered by item and out date, the layout
// run over them with each line's order through the relation, the pages written to a PDF file.
// (Argument 0: the pages laid out but no file written.) The yardstick copies the same orders and
// lines into temp tables, indexes the lines by item and out date, and reads every line with its
// order in that order; it renders nothing. UnitUse: the year's unit-id lines of orders neither
// cancelled nor held, into UnitUse with its tag, summarised by the layout; the yardstick makes the
// same table with one join.
#include "reports/item_bookings.h"
#include "reports/open_orders.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/scripted_dialogs.h"
#include "report/render.h"
#include "report/report_writer.h"
#include "shell/globals.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zentu::reports {
namespace {

using engine::Date;
using engine::Value;
using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;
namespace d = zentu::data;

// Loads one fixed set of orders and lines twice, through the engine's tables and into a plain
// SQLite database, and times reports on the first against hand-written SQL on the second. The
// small functions below derive the values from the order and line number alone, so both copies get
// the same ones. Year owns both databases and what the reports need; the first benchmark to ask
// for it waits for the load before its timed loop. Later benchmarks share that object, so each
// sets the switches, range or dialog answers it depends on itself.
constexpr int kOrders = 10000;
constexpr int kLines = 10;

// Zero-padded to a fixed width, so that text order is number order: 42 becomes "0000042". The
// range search on k_ordln relies on this.
std::string number7(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}
std::string itemOf(int order, int line) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "ITEM%03d", (order * 7 + line * 13) % 500);
    return buffer;
}
// 2026 has 365 days, so the remainder keeps the date inside the year: order 364 goes out on
// December 31, order 365 on January 1. A cut-off at the year's end, or a range of the whole year,
// therefore drops no order by date.
Date outDate(int order) {
    return Date::fromYmd(2026, 1, 1).addDays(order % 365);
}
// A third open: placed, cleared but for one in ten held; the rest posted or in.
const char* statusOf(int order) {
    // Orders 1 to 10,000 give 3,333 PLACED, 3,334 POSTED and 3,333 IN. The result must stay a
    // string literal, because buildRaw binds it without having SQLite copy it.
    return order % 3 == 0 ? "PLACED" : order % 3 == 1 ? "POSTED" : "IN";
}
// A multiple of 30 is also a multiple of 3, so the blank falls on PLACED orders only: 333 of them,
// which leaves 3,000 PLACED orders with "Y".
const char* clearedOf(int order) {
    return order % 30 == 0 ? " " : "Y";
}

// An empty list keeps the printers installed on the machine out of the measurement.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// The preview writes the pages to a PDF file, as a user printing them to PDF would.
class PdfPresenter : public report::ReportPresenter {
public:
    explicit PdfPresenter(std::filesystem::path file) : m_file(std::move(file)) {}
    void preview(const report::Document& document, report::ReportWriter&) override {
        // The document arrives here already laid out, so switching the write off saves the PDF
        // step alone, and the page count below is taken either way.
        if (write)
            report::writePdf(document, m_file);
        pages = document.pages.size();
    }
    void show(const report::Document&) override {}
    bool write = true;
    std::size_t pages = 0;

private:
    std::filesystem::path m_file;
};

class Year {
public:
    // The static is built on the first call and kept until the program ends. A benchmark has to
    // call this before its loop, or the load of both databases would be timed.
    static Year& get() {
        static Year year;
        return year;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    // The writer is given the printers and a bare pointer to the presenter. Members are destroyed
    // in reverse order of declaration, so keeping it after both means it goes first.
    std::unique_ptr<platform::Printers> printers;
    std::unique_ptr<PdfPresenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    ReportServices services;
    sqlite3* raw = nullptr;
    std::string orderColumns;
    std::string lineColumns;

    ~Year() {
        // The work areas in g have tables of both stores open, so g goes first, then the stores
        // and the raw connection, and the folder with their files last. Passing an error_code
        // keeps a failed removal from throwing out of the destructor.
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // runUnitUse is given no dates, so the range goes into MiscData instead. This needs the record
    // that buildEngine appended; goTop moves to it before its fields are replaced.
    void setRange(Date start, Date end) {
        engine::OpenTable& misc = g->workAreas().required(d::MiscData::kTable);
        misc.goTop();
        misc.replace({{d::MiscData::stdt, Value(start)}, {d::MiscData::endt, Value(end)}});
        misc.update();
    }

private:
    Year() {
        // The random number gives each run its own folder, so two runs at once do not meet in the
        // same files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-reports-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        std::filesystem::create_directories(m_folder / "pgm" / "appoe");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // These paths are resolved under m_folder, so they must agree with the folders created
        // above: "data\\temp\\" stands for data/temp.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->pgmdir = "pgm\\";
        g->tmppgmdir = "pgm\\";
        g->gvWsDate = Date::fromYmd(2026, 12, 31);
        printers = std::make_unique<platform::Printers>(std::make_shared<NoPrinters>());
        presenter = std::make_unique<PdfPresenter>(m_folder / "openitem.pdf");
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, *printers, presenter.get());
        // Hands out a bare pointer while Year keeps ownership. The lambda captures this, so
        // services may not be used after Year is gone.
        services.writer = [this] { return writer.get(); };
        buildEngine();
        buildRaw();
    }

    // Opens the stores, creates the tables and leaves them open in the work areas of g, where the
    // reports find them. MiscData gets its one blank record here, which setRange fills in later.
    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(d::Order::definition());
        store->createTable(d::OrdItem::definition());
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        areas.use(temp, d::MiscData::kTable).appendBlank();
        areas.required(d::MiscData::kTable).update();
        auto& order =
            areas.use(store, d::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        auto& items =
            areas.use(store, d::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // One transaction spans all 110,000 appended records, so the load does not pay for a
        // commit per record.
        engine::StoreTransaction load(*store);
        for (int n = 1; n <= kOrders; ++n) {
            const Date out = outDate(n);
            order.append({{std::string(d::Order::ordernumbr), number7(n)},
                          {std::string(d::Order::status), std::string(statusOf(n))},
                          {std::string(d::Order::cleared), std::string(clearedOf(n))},
                          {std::string(d::Order::billco), "Customer " + std::to_string(n % 700)},
                          {std::string(d::Order::toshipdt), out},
                          {std::string(d::Order::instoredt), out.addDays(2)}});
            for (int line = 1; line <= kLines; ++line) {
                items.append(
                    {{std::string(d::OrdItem::ordernumbr), number7(n)},
                     {std::string(d::OrdItem::linenumbr), line},
                     {std::string(d::OrdItem::partnumbr), itemOf(n, line)},
                     {std::string(d::OrdItem::partdesc), "Rental item " + itemOf(n, line)},
                     {std::string(d::OrdItem::orderqnty), static_cast<double>(line)},
                     {std::string(d::OrdItem::priceext), line * 4.5},
                     {std::string(d::OrdItem::salescat), std::string(line <= 8 ? "RENT" : "SALE")},
                     {std::string(d::OrdItem::unitid),
                      std::string(line == 1 ? "U-" + std::to_string(n % 50) : "")},
                     {std::string(d::OrdItem::outdt), engine::DateTime(out, 9 * 3600)}});
            }
        }
        // Both tables are opened with row buffering, so their pending records have to be written
        // out before the transaction commits.
        order.update();
        items.update();
        load.commit();
    }

    // Joins the names with commas and gives no types. SQLite then applies no conversion to these
    // columns and keeps a value as it was bound, text as text and numbers as numbers.
    static std::string columnsOf(const engine::TableDef& def) {
        std::string out;
        for (const engine::FieldDef& field : def.fields)
            out += (out.empty() ? "" : ", ") + field.name;
        return out;
    }

    // Fills the raw tables from the same functions and the same loops as buildEngine. A value
    // changed in one of the two must be changed in the other, or the benchmarks stop comparing
    // equal work.
    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        orderColumns = columnsOf(d::Order::definition());
        lineColumns = columnsOf(d::OrdItem::definition());
        // The k_ columns hold ready-made keys. Each index ends in recno, so equal keys come back
        // in record order and a query ordered by key and recno needs no sort.
        exec(raw, "CREATE TABLE ord (recno INTEGER PRIMARY KEY, " + orderColumns +
                      ", k_cleared TEXT, k_ordernumbr TEXT);"
                      "CREATE INDEX ord_cleared ON ord (k_cleared, recno);"
                      "CREATE INDEX ord_number ON ord (k_ordernumbr, recno);"
                      "CREATE TABLE orditem (recno INTEGER PRIMARY KEY, " +
                      lineColumns +
                      ", k_ordln TEXT);"
                      "CREATE INDEX orditem_ordln ON orditem (k_ordln, recno);");
        exec(raw, "BEGIN");
        {
            // k_cleared is the cleared mark, the status padded to ten characters and a blank for
            // pick: order 3 gets "Y", "PLACED" with four blanks, and " ". The holds are set to 0
            // rather than left out, because NOT of a NULL is NULL and the unit usage query would
            // then drop every order.
            RawStatement order(raw,
                               "INSERT INTO ord (ordernumbr, status, cleared, pick, billco, "
                               "toshipdt, instoredt, orderhold1, orderhold2, dscnttotal, "
                               "k_cleared, k_ordernumbr) VALUES (?1, ?2, ?3, ' ', ?4, ?5, "
                               "?6, 0, 0, 0, ?3 || substr(?2 || '          ', 1, 10) || ' ', ?1)");
            RawStatement line(raw, "INSERT INTO orditem (ordernumbr, linenumbr, partnumbr, "
                                   "partdesc, orderqnty, priceext, salescat, unitid, outdt, "
                                   "timeqty, timeunit, tmuprice, price1, discount, itemcost, indt, "
                                   "nodeplete, k_ordln) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                                   "?9, 0, '', 0, 0, 0, 0, '', 0, ?1 || printf('%4d', ?2))");
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = number7(n);
                const std::string out = outDate(n).ymd8();
                const std::string in = outDate(n).addDays(2).ymd8();
                const std::string billco = "Customer " + std::to_string(n % 700);
                // SQLITE_TRANSIENT makes SQLite copy strings that live for one pass of the loop
                // only; the literals from statusOf and clearedOf outlive the statement and are
                // bound as static.
                sqlite3_bind_text(order.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 2, statusOf(n), -1, SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 3, clearedOf(n), -1, SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 4, billco.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 5, out.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 6, in.c_str(), -1, SQLITE_TRANSIENT);
                order.step();
                order.reset();
                for (int l = 1; l <= kLines; ++l) {
                    const std::string item = itemOf(n, l);
                    const std::string desc = "Rental item " + item;
                    const std::string unit = l == 1 ? "U-" + std::to_string(n % 50) : "";
                    // Nine o'clock as text, matching the 9 * 3600 seconds in buildEngine: order 1
                    // gives "20260102090000".
                    const std::string stamp = out + "090000";
                    sqlite3_bind_text(line.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(line.get(), 2, l);
                    sqlite3_bind_text(line.get(), 3, item.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line.get(), 4, desc.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(line.get(), 5, l);
                    sqlite3_bind_double(line.get(), 6, l * 4.5);
                    sqlite3_bind_text(line.get(), 7, l <= 8 ? "RENT" : "SALE", -1, SQLITE_STATIC);
                    sqlite3_bind_text(line.get(), 8, unit.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line.get(), 9, stamp.c_str(), -1, SQLITE_TRANSIENT);
                    line.step();
                    line.reset();
                }
            }
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// ---- open items --------------------------------------------------------------------------------

// state.range(0): 1 writes the PDF file, 0 lays out the pages only.
void BM_OpenItemsEngine(benchmark::State& state) {
    Year& y = Year::get();
    // The presenter is shared by all runs, so the switch is set both ways here rather than left as
    // the previous run had it.
    y.presenter->write = state.range(0) == 1;
    y.g->gvOrdStatFor = "ALL OPEN";
    // Takes the place of the user in the cut-off dialog. The last day of the year lets every out
    // date through.
    const CutOffDialog yearEnd = [](OpnDtFrm& form) { form.setDate(Date::fromYmd(2026, 12, 31)); };
    for (auto _ : state) {
        y.dialogs.answer(platform::Answer::Yes); // the held orders go in
        OrdStat(*y.g, y.services, yearEnd, "ITEMS");
    }
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    // Evaluated from the left: with three iterations 3 * 10,000 / 3 * 10 = 100,000 lines. The
    // exact number is 3,333 open orders, or 33,330 lines, per iteration.
    state.SetItemsProcessed(state.iterations() * kOrders / 3 * kLines);
}

void BM_OpenItemsRaw(benchmark::State& state) {
    Year& y = Year::get();
    const std::string cut = Date::fromYmd(2026, 12, 31).ymd8();
    for (auto _ : state) {
        exec(y.raw, "BEGIN");
        // The tables are built anew in each iteration, so none starts with rows of the one before.
        // WHERE 0 selects no row and so copies just the columns.
        exec(y.raw, "DROP TABLE IF EXISTS topenord; DROP TABLE IF EXISTS openitem;"
                    "CREATE TABLE topenord AS SELECT * FROM ord WHERE 0;"
                    "CREATE TABLE openitem AS SELECT * FROM orditem WHERE 0;");
        // The three passes over the cleared key, each a range of the index.
        for (const char* prefix : {" PLACED", "YPICKED", "YPLACED"}) {
            // The byte 0xff sorts after every character in the keys, so the range from prefix to
            // high takes in exactly the keys that begin with the prefix.
            const std::string high = std::string(prefix) + "\xff";
            // ?3 is 1 for YPICKED alone, which lets picked orders in whatever their date; the
            // other two passes need an out date up to the cut-off. With this data the passes find
            // 333, 0 and 3,000 orders.
            RawStatement pass(y.raw, "INSERT INTO topenord SELECT * FROM ord WHERE k_cleared >= "
                                     "?1 AND k_cleared < ?2 AND (?3 OR toshipdt <= ?4) "
                                     "ORDER BY k_cleared, recno");
            sqlite3_bind_text(pass.get(), 1, prefix, -1, SQLITE_STATIC);
            sqlite3_bind_text(pass.get(), 2, high.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pass.get(), 3, std::string(prefix) == "YPICKED");
            sqlite3_bind_text(pass.get(), 4, cut.c_str(), -1, SQLITE_TRANSIENT);
            pass.step();
        }
        // The || binds tighter than the comparison, so order 7 takes the keys from "0000007" up to
        // "0000007z", which are its ten lines. The item index comes after the insert, so it is
        // built once over the full table. SQLite can use it only for a query that repeats its
        // expression and its WHERE condition, as the one below does.
        exec(y.raw, "INSERT INTO openitem SELECT i.* FROM topenord o JOIN orditem i ON "
                    "i.k_ordln >= o.ordernumbr AND i.k_ordln < o.ordernumbr || 'z' "
                    "ORDER BY o.ordernumbr, i.k_ordln;"
                    "CREATE INDEX openitem_itmdt ON openitem (upper(partnumbr) || "
                    "substr(outdt, 1, 8)) WHERE partnumbr <> '' AND partnumbr NOT LIKE 'X %';"
                    "CREATE INDEX topenord_number ON topenord (ordernumbr)");
        exec(y.raw, "COMMIT");
        // Every line in item order with its order, as the layout reads them.
        RawStatement lines(y.raw,
                           "SELECT * FROM openitem WHERE partnumbr <> '' AND partnumbr "
                           "NOT LIKE 'X %' ORDER BY upper(partnumbr) || substr(outdt, 1, 8)");
        // Both statements are local to the iteration, so they are gone before the next one drops
        // the tables they read.
        RawStatement header(y.raw, "SELECT * FROM topenord WHERE ordernumbr = ?1");
        while (lines.step()) {
            for (int c = 0; c < sqlite3_column_count(lines.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(lines.get(), c));
            // Column 0 is recno and column 1 the first field of OrdItem. The lookup therefore
            // depends on that field being ordernumbr.
            sqlite3_bind_text(header.get(), 1,
                              reinterpret_cast<const char*>(sqlite3_column_text(lines.get(), 1)),
                              -1, SQLITE_TRANSIENT);
            if (header.step())
                benchmark::DoNotOptimize(sqlite3_column_text(header.get(), 0));
            // A statement has to be reset before it can be bound again for the next line.
            header.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kOrders / 3 * kLines);
}

// The iterations are fixed at three, which also makes the division by 3 in the item count come out
// even.
BENCHMARK(BM_OpenItemsEngine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenItemsRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- unit usage --------------------------------------------------------------------------------

void BM_UnitUseEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.setRange(Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31));
    for (auto _ : state)
        runUnitUse(*y.g, y.services);
    state.SetItemsProcessed(state.iterations() * kOrders);
}

void BM_UnitUseRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // The test on unitid keeps one line in ten, and k_ordernumbr finds its order through an
        // index. Dates are eight-digit text, so BETWEEN compares them correctly and includes both
        // ends.
        exec(y.raw, "BEGIN; DROP TABLE IF EXISTS unituse;"
                    "CREATE TABLE unituse AS SELECT o.ordernumbr, o.status, o.orderhold1, "
                    "o.orderhold2, o.toshipdt, o.instoredt, o.dscnttotal, i.orderqnty, i.timeqty, "
                    "i.timeunit, i.tmuprice, i.partnumbr, i.unitid, i.partdesc, i.price1, "
                    "i.priceext, i.discount, i.itemcost, i.outdt, i.indt, i.nodeplete "
                    "FROM orditem i JOIN ord o ON o.k_ordernumbr = i.ordernumbr "
                    "WHERE i.unitid <> '' AND o.toshipdt BETWEEN '20260101' AND '20261231' "
                    "AND o.status NOT LIKE 'CANCELLED%' AND NOT o.orderhold1 AND NOT o.orderhold2;"
                    "CREATE INDEX unituse_itemunitid ON unituse (upper(partnumbr || unitid));"
                    "COMMIT");
        // The summary: one line per item and unit, in that order.
        RawStatement summary(y.raw, "SELECT partnumbr, unitid, count(*), sum(orderqnty), "
                                    "sum(priceext) FROM unituse GROUP BY upper(partnumbr || "
                                    "unitid) ORDER BY upper(partnumbr || unitid)");
        while (summary.step())
            benchmark::DoNotOptimize(sqlite3_column_double(summary.get(), 3));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}

BENCHMARK(BM_UnitUseEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnitUseRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::reports

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is constructed, so this has to come first.
    // The offscreen platform lets the pages be rendered on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
