// The non-fee items report over a busy year: 10,000 orders of 10 lines, going out over the year,
// one in 25 cancelled and one in 10 wait-listed, half of them showing their discount as a total.
// Each order has seven rental lines, a "0-" line (not a non-fee item) and two "00-" lines. The
// "Raw" benchmark of each pair is the yardstick of the "Engine" one: the same selection made with
// raw SQLite statements on tables of the same columns (one per field of Order and OrdItem, a key
// column with an index where the engine has a tag).
//
// NonFeeCollect: the extract NaltoFre built over the year (the orders by out date, each with its
// lines, the "00-" lines of the orders neither cancelled nor wait-listed copied with their order's
// fields and their amount after discount), in one transaction, then its tag itemord. The yardstick
// makes a table of the same fields with one join in the same order and indexes it the same way.
//
// NonFeeReport: "Print" on the report's control form: the collection, then the layout over the
// extract in item order, the pages written to a PDF file (argument 0: the pages laid out but no
// file written). The yardstick is the raw collection followed by a read of every column of every
// record in item order; it renders nothing.
#include "reports/event_reports.h"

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

#include <cmath>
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

// Builds one synthetic year of orders twice, through the engine's tables and in a plain SQLite
// file, from the same small formula functions, so both sides choose among identical data. Year
// makes both databases on the first call of get and the benchmarks share them, while the extract
// is rebuilt in each pass. The collection benchmarks publish the record count and the total amount
// after timing, so a difference in the selection shows up beside the times. Changing a formula
// changes both sides; changing a selection rule on one side does not.
constexpr int kOrders = 10000;
constexpr int kLines = 10;

// Zero padding makes text order equal numeric order, which the text keys depend on: 0000009 sorts
// before 0000010, while an unpadded 10 would sort before 9.
std::string number7(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}
// The orders share 700 customers, C00000 to C00699, so order 1 and order 701 belong to the same
// one.
std::string customerOf(int order) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "C%05d", order % 700);
    return buffer;
}
// Lines 1 to 7 rental items, 8 a single-zero item, 9 and 10 non-fee items.
std::string itemOf(int order, int line) {
    char buffer[24];
    if (line <= 7)
        std::snprintf(buffer, sizeof buffer, "ITEM%03d", (order * 7 + line * 13) % 500);
    else if (line == 8)
        std::snprintf(buffer, sizeof buffer, "0-CUP%02d", order % 20);
    else
        std::snprintf(buffer, sizeof buffer, "00-LINEN%02d", (order * 3 + line) % 40);
    return buffer;
}
// 2026 has 365 days, so the remainder keeps all dates inside the year: order 364 goes out on
// December 31 and order 365 is back on January 1. A day gets 27 or 28 orders.
Date outDate(int order) {
    return Date::fromYmd(2026, 1, 1).addDays(order % 365);
}
// The cancelled test comes first, so order 75, divisible by both 25 and 3, is CANCELLED and not
// POSTED.
const char* statusOf(int order) {
    return order % 25 == 0 ? "CANCELLED" : order % 3 == 0 ? "POSTED" : "PLACED";
}
// A number ending in 3 is never a multiple of 25, so no order is both wait-listed and cancelled.
// That leaves 10,000 - 400 - 1,000 = 8,600 orders to select, and 17,200 lines at two per order.
bool waitListed(int order) {
    return order % 10 == 3;
}
// Even orders show the discount as a total. By discountOf their rate is 0 or 10 percent, while the
// odd ones have 5 or 15.
bool discountAsTotal(int order) {
    return order % 2 == 0;
}
double price1Of(int line) {
    return 2.5 * line;
}
// The quantity runs from 1 to 12 and is never zero, so no line amount vanishes.
double shipOf(int order, int line) {
    return 1 + (order + line) % 12;
}
double timeOf(int order) {
    return 1 + order % 3;
}
double discountOf(int order) {
    return (order % 4) * 5.0;
}
// To the cent, as the line's field keeps it.
double extensionOf(int order, int line) {
    return std::round(price1Of(line) * shipOf(order, line) * timeOf(order) *
                      (1 - discountOf(order) / 100) * 100) /
           100;
}

// Reports no printers at all, so the run does not depend on what the machine has installed.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// The preview writes the pages to a PDF file, as a user printing them to PDF would.
class PdfPresenter : public report::ReportPresenter {
public:
    explicit PdfPresenter(std::filesystem::path file) : m_file(std::move(file)) {}
    // The page count is stored whether or not the file is written, so both variants of the report
    // benchmark can publish it.
    void preview(const report::Document& document, report::ReportWriter&) override {
        if (write)
            report::writePdf(document, m_file);
        pages = document.pages.size();
    }
    void show(const report::Document&) override {}
    // The presenter is shared through Year and keeps this setting between benchmarks, so the
    // report benchmark sets it anew at each start.
    bool write = true;
    std::size_t pages = 0;

private:
    std::filesystem::path m_file;
};

// Holds both databases and the services the report needs. The constructor is private and get is
// the way in, so a process has one data folder and loads the data once.
class Year {
public:
    // The static is built on the first call. The benchmarks call this ahead of their timed loop,
    // so loading the tables is not counted in the first one's time.
    static Year& get() {
        static Year year;
        return year;
    }

    // Declared before g, which is constructed with it, so it is destroyed after g.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    std::unique_ptr<platform::Printers> printers;
    std::unique_ptr<PdfPresenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    ReportServices services;
    // A plain handle owned by this class: buildRaw opens it and the destructor closes it.
    // Statements on it must be gone by then.
    sqlite3* raw = nullptr;
    std::vector<std::string> extractColumns;

    static Date start() { return Date::fromYmd(2026, 1, 1); }
    // This is an inclusive last day. Key ranges that need an exclusive bound add a day to it.
    static Date end() { return Date::fromYmd(2026, 12, 31); }

    // The order matters: the globals with their work areas go first, then the stores those areas
    // use, then the raw connection, and the folder last, when its files are closed. The error code
    // keeps a failed removal from throwing out of a destructor.
    ~Year() {
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    Year() {
        // A random suffix keeps runs from meeting each other's tables; createTable and CREATE
        // TABLE below expect an empty folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-event-reports-bench-" + std::to_string(std::random_device{}()));
        // The folders have to exist before the stores are opened in them.
        std::filesystem::create_directories(m_folder / "data" / "temp");
        std::filesystem::create_directories(m_folder / "pgm" / "appoe");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // These are the folders made above, written with backslashes; paths().resolve turns them
        // into real paths for the stores. They are assigned after the call above, so these values
        // are the ones in force.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->pgmdir = "pgm\\";
        g->tmppgmdir = "pgm\\";
        g->gvWsDate = end();
        // Has to agree with the false that the benchmarks pass to rawCollect, because a flat rate
        // leaves the time quantity out of the raw amount.
        g->gvCoFlatRate = false;
        printers = std::make_unique<platform::Printers>(std::make_shared<NoPrinters>());
        presenter = std::make_unique<PdfPresenter>(m_folder / "naltofre.pdf");
        // The writer is given the printers and the presenter, so both are created before it.
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, *printers, presenter.get());
        // The lambda keeps a pointer to this object, which stays valid because the static Year is
        // never moved.
        services.writer = [this] { return writer.get(); };
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(d::Order::definition());
        store->createTable(d::OrdItem::definition());
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        // MiscData gets a single blank record, which is written at once by the update on the next
        // line.
        areas.use(temp, d::MiscData::kTable).appendBlank();
        areas.required(d::MiscData::kTable).update();
        auto& order =
            areas.use(store, d::Order::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        auto& items =
            areas.use(store, d::OrdItem::kTable, engine::UseMode::Shared, engine::Buffering::Row);
        // One transaction covers all 110,000 appends, so the load does not commit record by
        // record.
        engine::StoreTransaction load(*store);
        for (int n = 1; n <= kOrders; ++n) {
            const Date out = outDate(n);
            // The fields left out here are the ones the raw INSERT fills with 0 or an empty
            // string. A field added to one side needs a value on the other.
            order.append({{std::string(d::Order::ordernumbr), number7(n)},
                          {std::string(d::Order::custnumbr), customerOf(n)},
                          {std::string(d::Order::status), std::string(statusOf(n))},
                          {std::string(d::Order::billln), "Lastname " + std::to_string(n % 700)},
                          {std::string(d::Order::billfn), std::string("Pat")},
                          {std::string(d::Order::billphone), std::string("555-0100")},
                          {std::string(d::Order::toshipdt), out},
                          {std::string(d::Order::instoredt), out.addDays(2)},
                          {std::string(d::Order::eventst), out.addDays(1)},
                          {std::string(d::Order::eventen), out.addDays(1)},
                          {std::string(d::Order::prcntdscnt), discountOf(n)},
                          {std::string(d::Order::dscnttotal), discountAsTotal(n)},
                          {std::string(d::Order::orderhold1), waitListed(n)},
                          {std::string(d::Order::eventtype), std::string("WEDDING")}});
            for (int line = 1; line <= kLines; ++line) {
                items.append({{std::string(d::OrdItem::ordernumbr), number7(n)},
                              {std::string(d::OrdItem::linenumbr), line},
                              {std::string(d::OrdItem::partnumbr), itemOf(n, line)},
                              {std::string(d::OrdItem::partdesc), "Item " + itemOf(n, line)},
                              {std::string(d::OrdItem::price1), price1Of(line)},
                              {std::string(d::OrdItem::shipqnty), shipOf(n, line)},
                              {std::string(d::OrdItem::timeqty), timeOf(n)},
                              {std::string(d::OrdItem::discount), discountOf(n)},
                              {std::string(d::OrdItem::priceext), extensionOf(n, line)}});
            }
        }
        // The areas are row buffered, so the last appended record of each could still be pending;
        // both are updated before the commit.
        order.update();
        items.update();
        load.commit();
    }

    // Joins the field names with commas. No types are added, so SQLite gives these columns no
    // affinity and stores numbers and text as they are bound.
    static std::string columnsOf(const engine::TableDef& def) {
        std::string out;
        for (const engine::FieldDef& field : def.fields)
            out += (out.empty() ? "" : ", ") + field.name;
        return out;
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        const std::string orderColumns = columnsOf(d::Order::definition());
        const std::string lineColumns = columnsOf(d::OrdItem::definition());
        // The indexes end with recno so that records with equal keys come back in the order they
        // were added.
        exec(raw, "CREATE TABLE ord (recno INTEGER PRIMARY KEY, " + orderColumns +
                      ", k_outaccor TEXT);"
                      "CREATE INDEX ord_outaccor ON ord (k_outaccor, recno);"
                      "CREATE TABLE orditem (recno INTEGER PRIMARY KEY, " +
                      lineColumns +
                      ", k_ordln TEXT);"
                      "CREATE INDEX orditem_ordln ON orditem (k_ordln, recno);");
        exec(raw, "BEGIN");
        {
            // The key is out date, customer and order number run together; order 1 gets
            // 20260102C000010000001. Starting with the date lets a date range become one range of
            // the index. ?7 is used twice because the event starts and ends on the same day.
            RawStatement order(
                raw, "INSERT INTO ord (ordernumbr, custnumbr, status, billln, billfn, billphone, "
                     "toshipdt, instoredt, eventst, eventen, prcntdscnt, dscnttotal, orderhold1, "
                     "orderhold2, eventtype, freight, itemtotal, taxedamt, ordtot, margin, "
                     "priorpmt, payment, change, balance, refno, area, mappage, honoree, age, "
                     "source, confirmed, ticktype, sttm, entm, driverout, driverin, k_outaccor) "
                     "VALUES (?1, ?2, ?3, ?4, 'Pat', '555-0100', ?5, ?6, ?7, ?7, ?8, ?9, ?10, 0, "
                     "'WEDDING', 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', 0, '', 0, '', '', "
                     "'', '', '', ?5 || ?2 || ?1)");
            RawStatement line(raw, "INSERT INTO orditem (ordernumbr, linenumbr, partnumbr, "
                                   "partdesc, price1, shipqnty, timeqty, discount, priceext, "
                                   "k_ordln) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                                   "?1 || printf('%4d', ?2))");
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = number7(n);
                const std::string customer = customerOf(n);
                const std::string last = "Lastname " + std::to_string(n % 700);
                // Eight-digit dates compare as text in calendar order, which the range on
                // k_outaccor needs.
                const std::string out = outDate(n).ymd8();
                const std::string in = outDate(n).addDays(2).ymd8();
                const std::string event = outDate(n).addDays(1).ymd8();
                // SQLITE_TRANSIENT makes SQLite copy the text, since these strings last for one
                // pass of the loop. The status is a literal that lives as long as the program, so
                // it is bound without a copy.
                sqlite3_bind_text(order.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 2, customer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 3, statusOf(n), -1, SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 4, last.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 5, out.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 6, in.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 7, event.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(order.get(), 8, discountOf(n));
                sqlite3_bind_int(order.get(), 9, discountAsTotal(n));
                sqlite3_bind_int(order.get(), 10, waitListed(n));
                order.step();
                // The statement must be reset before it can be bound and run for the next order. A
                // reset keeps the old bindings, so all parameters are bound again each time.
                order.reset();
                for (int l = 1; l <= kLines; ++l) {
                    const std::string item = itemOf(n, l);
                    const std::string desc = "Item " + item;
                    sqlite3_bind_text(line.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(line.get(), 2, l);
                    sqlite3_bind_text(line.get(), 3, item.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line.get(), 4, desc.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(line.get(), 5, price1Of(l));
                    sqlite3_bind_double(line.get(), 6, shipOf(n, l));
                    sqlite3_bind_double(line.get(), 7, timeOf(n));
                    sqlite3_bind_double(line.get(), 8, discountOf(n));
                    sqlite3_bind_double(line.get(), 9, extensionOf(n, l));
                    line.step();
                    line.reset();
                }
            }
        }
        // Both prepared statements have gone out of scope by now, ahead of the commit.
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// The order's fields and the line's the extract copies, as the report names them.
constexpr const char* kRawOrderFields =
    "o.ordernumbr, o.billln, o.billfn, o.billphone, o.toshipdt, o.instoredt, o.status, "
    "o.prcntdscnt, o.freight, o.itemtotal, o.taxedamt, o.ordtot, o.margin, o.priorpmt, "
    "o.payment, o.change, o.balance, o.dscnttotal, o.orderhold1, o.orderhold2, o.eventst, "
    "o.eventen, o.refno, o.area, o.mappage, o.eventtype, o.honoree, o.age, o.source, "
    "o.confirmed, o.ticktype, o.sttm, o.entm, o.driverout, o.driverin";
// The fields are matched by position: the order fields, then these, must follow the column list of
// the INSERT in rawCollect, with the amount and the key after them.
constexpr const char* kRawLineFields =
    "i.partnumbr, i.partdesc, i.price1, i.priceext, i.shipqnty, i.timeqty, i.discount";

// The raw collection: the extract made afresh in one transaction, one join over the out-date
// range of the orders' key with each order's lines through the lines' key, and its index.
void rawCollect(sqlite3* raw, bool flatRate) {
    const std::string low = Year::start().ymd8();
    // The bound is exclusive and one day late. A key of the last day, such as 20261231C00364...,
    // is greater than the bare text 20261231, so that bound would lose the whole day; 20270101
    // keeps it.
    const std::string high = Year::end().addDays(1).ymd8();
    // Dropping the old table lets the benchmarks repeat this on the same connection.
    exec(raw, "BEGIN; DROP TABLE IF EXISTS naltofre;"
              "CREATE TABLE naltofre (recno INTEGER PRIMARY KEY, ordernumbr, billln, billfn, "
              "billphone, toshipdt, instoredt, status, prcntdscnt, freight, itemtotal, taxedamt, "
              "ordtot, margin, priorpmt, payment, change, balance, dscnttotal, orderhold1, "
              "orderhold2, eventst, eventen, refno, area, mappage, eventtype, honoree, age, "
              "source, confirmed, ticktype, sttm, entm, driverout, driverin, partnumbr, "
              "partdesc, price1, priceext, shipqnty, timeqty, discount, itemamt, k_itemord)");
    {
        RawStatement fill(
            raw, std::string("INSERT INTO naltofre (ordernumbr, billln, billfn, billphone, "
                             "toshipdt, instoredt, status, prcntdscnt, freight, itemtotal, "
                             "taxedamt, ordtot, margin, priorpmt, payment, change, balance, "
                             "dscnttotal, orderhold1, orderhold2, eventst, eventen, refno, area, "
                             "mappage, eventtype, honoree, age, source, confirmed, ticktype, "
                             "sttm, entm, driverout, driverin, partnumbr, partdesc, price1, "
                             "priceext, shipqnty, timeqty, discount, itemamt, k_itemord) "
                             "SELECT ") +
                     kRawOrderFields + ", " + kRawLineFields +
                     ", CASE WHEN o.dscnttotal THEN round(i.price1 * i.shipqnty * "
                     "(1 - i.discount / 100.0) * (CASE WHEN ?3 THEN 1 ELSE i.timeqty END), 2) "
                     "ELSE i.priceext END, substr(i.partnumbr || '               ', 1, 15) || "
                     "o.ordernumbr FROM ord o JOIN orditem i ON i.k_ordln >= o.ordernumbr AND "
                     "i.k_ordln < o.ordernumbr || 'z' WHERE o.k_outaccor >= ?1 AND "
                     "o.k_outaccor < ?2 AND o.status NOT LIKE 'CANCELLED%' AND NOT o.orderhold1 "
                     "AND i.partnumbr LIKE '00-%' ORDER BY o.k_outaccor, i.k_ordln");
        sqlite3_bind_text(fill.get(), 1, low.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fill.get(), 2, high.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(fill.get(), 3, flatRate);
        // One step runs the whole INSERT, as it returns no rows.
        fill.step();
    }
    // The index is built over the finished rows instead of being maintained during the fill.
    exec(raw, "CREATE INDEX naltofre_itemord ON naltofre (k_itemord, recno); COMMIT");
}

// The extract's records and the sum of their amounts, engine and raw: both sides do the same work.
struct Tally {
    double records = 0;
    double amount = 0;
};

Tally rawTally(sqlite3* raw) {
    // total gives 0.0 for an empty table, where sum would give NULL.
    RawStatement count(raw, "SELECT count(*), total(itemamt) FROM naltofre");
    count.step();
    return {static_cast<double>(sqlite3_column_int64(count.get(), 0)),
            sqlite3_column_double(count.get(), 1)};
}

Tally engineTally(engine::OpenTable& extract) {
    Tally tally;
    // Reads the whole extract from its first record and leaves it at the end; an empty extract
    // gives zeros.
    for (extract.goTop(); !extract.eof(); extract.skip()) {
        tally.records += 1;
        tally.amount += extract.number(kItemAmt);
    }
    return tally;
}

void countersOf(benchmark::State& state, const Tally& tally) {
    state.counters["records"] = tally.records;
    state.counters["amount"] = tally.amount;
}

// ---- collection --------------------------------------------------------------------------------

void BM_NonFeeCollectEngine(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        buildNaltoFre(*y.g, Year::start(), Year::end());
        // Closing is part of the timed pass and leaves the work area free for the next build.
        y.g->workAreas().close(kNaltoFre);
    }
    // The last pass closed its extract, so one more is built here, outside the timing, to be
    // counted.
    countersOf(state, engineTally(buildNaltoFre(*y.g, Year::start(), Year::end())));
    y.g->workAreas().close(kNaltoFre);
    // The rate counts the 100,000 lines of the year, not the 17,200 that are selected, and is the
    // same measure on both sides.
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

void BM_NonFeeCollectRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state)
        rawCollect(y.raw, false);
    // The table from the last pass is still there, so nothing has to be rebuilt.
    countersOf(state, rawTally(y.raw));
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

// Loading and collecting are slow, so the number of passes is fixed instead of being found by
// trial runs.
BENCHMARK(BM_NonFeeCollectEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NonFeeCollectRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the whole report --------------------------------------------------------------------------

// state.range(0): 1 writes the PDF file, 0 lays out the pages only.
void BM_NonFeeReportEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    for (auto _ : state) {
        // A new form is made in each pass, so its construction and the setting of its dates are
        // timed too.
        EventReportForm form(*y.g, y.services, EventReport::NaltoFre);
        form.dates().setStart(Year::start());
        form.dates().setEnd(Year::end());
        if (form.print() != FormStep::Close)
            state.SkipWithError("the report did not run");
    }
    // This is the count of the last preview.
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

void BM_NonFeeReportRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        rawCollect(y.raw, false);
        // Every record in item order, as the layout reads them.
        RawStatement records(y.raw, "SELECT * FROM naltofre ORDER BY k_itemord, recno");
        while (records.step()) {
            // Reading a column as text makes SQLite convert the numbers as well. DoNotOptimize
            // keeps the compiler from dropping reads whose result is not used.
            for (int c = 0; c < sqlite3_column_count(records.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(records.get(), c));
        }
    }
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

// The variant that writes the PDF runs first, then the one that stops at the pages; the difference
// is the cost of writing.
BENCHMARK(BM_NonFeeReportEngine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NonFeeReportRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::reports

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before the benchmarks run and stays alive until they end. Qt removes its own
    // options from argv before the benchmark library reads the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
