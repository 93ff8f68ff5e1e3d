// The inventory reports over a busy year: 5,000 items in 20 categories, 8,000 orders of 5 lines
// (one in ten a quote and one in twenty cancelled), 20,000 tracking journal entries. Each
// "Raw" benchmark is the yardstick of the "Engine" one of the same name: the same selection,
// join and order made with raw SQLite statements on tables of the same columns (one per field,
// a key column with an index where the engine has a tag); it renders nothing.
//
// InvtRoi: the return on inventory by category (argument 0 the rent formula by out dates, 1 the
// sales formula by invoice dates), the summary written to a PDF file; the yardstick builds the
// same two tables with two joins and reads the key groups with one GROUP BY. InvtDtlRp: the
// items whose item number's fifth and sixth characters lie from 00 to 49, by that key, to PDF;
// the yardstick copies them ordered by the same key. Tracking: every journal entry of the year
// with its item's description, by item number and time, to PDF; the yardstick makes the same
// table with one join and reads it in that order.
#include "reports/inventory_reports.h"
#include "reports/inventory_roi.h"

#include "data/control.h"
#include "data/inventory.h"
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
using rawsql::exec;
using rawsql::RawStatement;
namespace d = zentu::data;

// The counts are tied to the formulas below: 5,000 items divide evenly by 20 categories, and
// 20,000 entries stay under the 36,000 seconds used for journal times. Changing one shifts the
// even spread that both the engine and the raw tables rely on.
constexpr int kItems = 5000;
constexpr int kOrders = 8000;
constexpr int kLines = 5;
constexpr int kEntries = 20000;

// Expects a pattern with exactly one int conversion. snprintf cuts the result at 31 characters
// plus the terminator, far above what the patterns here produce.
std::string format(const char* pattern, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}
// The fixed width matters twice: item numbers sort as text in numeric order, and the partial key
// benchmark cuts characters five and six out of them. Item 1234 gives IT01234.
std::string itemNumber(int n) {
    return format("IT%05d", n);
}
// Items 0 to 4999 fall into C000 to C019, 250 in each. Since 20 is a multiple of 4 and the load
// marks items with n % 4 == 0 as SALE, a category is wholly SALE or wholly RENT.
std::string category(int n) {
    return format("C%03d", n % 20);
}
// The mixed capitals make a plain text sort differ from one on upper(desc): "Party" sorts before
// "folding" as it stands, but after it once both are in capitals.
std::string description(int n) {
    return (n % 3 == 0 ? "folding item " : "Party item ") + format("%05d", n);
}
// Spreads order lines over the items without a random generator, so both databases get the same
// rows. Order 1 takes items 1050, 2063, 3076, 4089 and 102. Within an order the step of 1013 never
// repeats an item over five lines, and 37 shares no factor with 5,000, so successive orders reach
// the whole range.
int itemOfLine(int order, int line) {
    return (order * 37 + line * 1013) % kItems;
}
// The remainder keeps the result inside 2026, which has 365 days: 0 gives 1 January, 364 gives 31
// December and 365 is 1 January again.
Date dayOf(int n) {
    return Date::fromYmd(2026, 1, 1).addDays(n % 365);
}
// The tests run in order, so multiples of 10 are quotes before parity is looked at. Over orders 1
// to 8000 this gives 800 quotes, 400 cancelled (1, 21, 41 and so on), 3,600 posted and 3,200
// placed, which leaves 6,800 orders with 34,000 lines for the return on inventory.
const char* statusOf(int order) {
    return order % 10 == 0   ? "QUOTE"
           : order % 20 == 1 ? "CANCELLED!"
           : order % 2       ? "POSTED"
                             : "PLACED";
}

// Reports no installed printer and no default, so the printers of the machine have no part in the
// results.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// Stands in for the preview window: a previewed document is written to one fixed PDF path and its
// page count kept. The count belongs to the last preview only, and show leaves it unchanged.
class PdfPresenter : public report::ReportPresenter {
public:
    explicit PdfPresenter(std::filesystem::path file) : m_file(std::move(file)) {}
    void preview(const report::Document& document, report::ReportWriter&) override {
        report::writePdf(document, m_file);
        pages = document.pages.size();
    }
    void show(const report::Document&) override {}
    std::size_t pages = 0;

private:
    std::filesystem::path m_file;
};

// Gives the field names as a column list without types. SQLite then applies no type conversion to
// those columns, so numbers and text stay as they were bound. Names go in unquoted, which also
// works for desc, a keyword that SQLite accepts as a column name.
std::string columnsOf(const engine::TableDef& def) {
    std::string out;
    for (const engine::FieldDef& field : def.fields)
        out += (out.empty() ? "" : ", ") + field.name;
    return out;
}

// Holds the one data set shared by the benchmarks, loaded twice from the same formulas: into the
// engine stores and into a raw SQLite file. A change to one load must be made in the other, or the
// pairs no longer measure the same work.
class Year {
public:
    // Built on the first call, which comes from a benchmark and so after main has made the
    // QGuiApplication. The benchmarks call it ahead of their timed loop, which keeps the load out
    // of the measurements.
    static Year& get() {
        static Year year;
        return year;
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    // The order of these members counts: the writer is given the printers and the presenter, and
    // being declared last of the three it is destroyed first.
    std::unique_ptr<platform::Printers> printers;
    std::unique_ptr<PdfPresenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    ReportServices services;
    sqlite3* raw = nullptr;

    // The stores and the raw connection are let go before the folder that holds their files is
    // deleted. The error code overload keeps a failed delete from throwing out of the destructor.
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
        // The random suffix gives separate runs their own folder, so they do not load into each
        // other's tables.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-inventory-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        std::filesystem::create_directories(m_folder / "pgm" / "appoe");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // These settings name the folders created above, written with backslashes; buildEngine
        // passes the first two through paths().resolve before it opens the stores.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->pgmdir = "pgm\\";
        g->tmppgmdir = "pgm\\";
        // Both dates are pinned to the last day of the loaded year, so the real date of the run
        // does not enter here.
        g->gvWsDate = Date::fromYmd(2026, 12, 31);
        g->clock().set(Date::fromYmd(2026, 12, 31));
        printers = std::make_unique<platform::Printers>(std::make_shared<NoPrinters>());
        presenter = std::make_unique<PdfPresenter>(m_folder / "report.pdf");
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, *printers, presenter.get());
        // Hands out the writer without giving up ownership; the pointer is good only while this
        // Year lives.
        services.writer = [this] { return writer.get(); };
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        for (const engine::TableDef& def : {d::Order::definition(), d::OrdItem::definition(),
                                            d::Invt::definition(), d::InvtTrac::definition()})
            store->createTable(def);
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        auto& misc = areas.use(temp, d::MiscData::kTable);
        // The single MiscData row carries the first and last day of the year, the same bounds that
        // the raw statements write out in their BETWEEN conditions. It sits in the temp store,
        // apart from the transaction opened below.
        misc.appendBlank();
        misc.replace({{d::MiscData::stdt, Value(Date::fromYmd(2026, 1, 1))},
                      {d::MiscData::endt, Value(Date::fromYmd(2026, 12, 31))}});
        misc.update();
        auto& items = areas.use(store, d::Invt::kTable);
        auto& orders = areas.use(store, d::Order::kTable);
        auto& lines = areas.use(store, d::OrdItem::kTable);
        auto& journal = areas.use(store, d::InvtTrac::kTable);
        // One transaction spans the whole load of 73,000 rows: 5,000 items, 8,000 orders, 40,000
        // lines and 20,000 entries.
        engine::StoreTransaction load(*store);
        for (int n = 0; n < kItems; ++n) {
            items.append({{std::string(d::Invt::part_numbr), itemNumber(n)},
                          {std::string(d::Invt::desc), description(n)},
                          {std::string(d::Invt::abbrcat), category(n)},
                          {std::string(d::Invt::salescat), std::string(n % 4 ? "RENT" : "SALE")},
                          {std::string(d::Invt::on_hand), static_cast<double>(n % 40)},
                          {std::string(d::Invt::cost), 2.5 + n % 100},
                          {std::string(d::Invt::price), 5.0 + n % 100}});
        }
        // The invoice date wraps within the year while the return date does not. Order 364 goes
        // out on 31 December 2026, is due back on 2 January 2027 and is invoiced on 3 January
        // 2026. Both the out date and the invoice date therefore always lie in 2026, and status
        // alone decides which orders count.
        for (int n = 1; n <= kOrders; ++n) {
            const std::string number = format("%07d", n);
            orders.append({{std::string(d::Order::ordernumbr), number},
                           {std::string(d::Order::status), std::string(statusOf(n))},
                           {std::string(d::Order::toshipdt), dayOf(n)},
                           {std::string(d::Order::instoredt), dayOf(n).addDays(2)},
                           {std::string(d::Order::invoicedt), dayOf(n + 3)}});
            for (int line = 1; line <= kLines; ++line) {
                const int item = itemOfLine(n, line);
                lines.append({{std::string(d::OrdItem::ordernumbr), number},
                              {std::string(d::OrdItem::linenumbr), line},
                              {std::string(d::OrdItem::partnumbr), itemNumber(item)},
                              {std::string(d::OrdItem::partdesc), description(item)},
                              {std::string(d::OrdItem::orderqnty), static_cast<double>(line)},
                              {std::string(d::OrdItem::price1), 10.0},
                              {std::string(d::OrdItem::priceext), line * 10.0},
                              {std::string(d::OrdItem::discount), line == 2 ? 25.0 : 0.0},
                              {std::string(d::OrdItem::itemcost), 2.5 + item % 100}});
            }
        }
        // As 7 shares no factor with 5,000, each item gets exactly four entries, 5,000 apart. They
        // are not loaded in date order: item 0 has entries 0, 5000, 10000 and 15000, dated 1
        // January, 13 September, 26 May and 5 February, so the report has real sorting to do.
        for (int n = 0; n < kEntries; ++n) {
            journal.append(
                {{std::string(d::InvtTrac::itemnum), itemNumber(n * 7 % kItems)},
                 {std::string(d::InvtTrac::acctname), "Party " + format("%03d", n % 300)},
                 {std::string(d::InvtTrac::vendorcust), std::string(n % 3 ? "C" : "V")},
                 {std::string(d::InvtTrac::trancode), std::string(n % 3 ? "L" : "A")},
                 {std::string(d::InvtTrac::trandate), dayOf(n)},
                 {std::string(d::InvtTrac::tranamt), static_cast<double>(n % 9 + 1)},
                 {std::string(d::InvtTrac::timestamp),
                  engine::DateTime(dayOf(n), 8 * 3600 + n % 36000)}});
        }
        load.commit();
    }

    void buildRaw() {
        rawsql::check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        // The k_ columns hold the lookup keys, and recno as second index column puts equal keys in
        // load order. The journal gets neither key column nor index here, since the tracking
        // yardstick reads it by date range and joins from it to the items.
        exec(raw, "CREATE TABLE invt (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::Invt::definition()) +
                      ", k_itemnum TEXT);"
                      "CREATE INDEX invt_itemnum ON invt (k_itemnum, recno);"
                      "CREATE TABLE ord (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::Order::definition()) +
                      ", k_ordernumbr TEXT);"
                      "CREATE INDEX ord_number ON ord (k_ordernumbr, recno);"
                      "CREATE TABLE orditem (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::OrdItem::definition()) +
                      ", k_ordln TEXT);"
                      "CREATE INDEX orditem_ordln ON orditem (k_ordln, recno);"
                      "CREATE TABLE invttrac (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::InvtTrac::definition()) + ");");
        // Without an explicit transaction SQLite would commit after each single insert, which
        // would make the load far slower.
        exec(raw, "BEGIN");
        {
            // Parameter 1 appears twice, so the item number also fills the key column. The
            // enclosing block ends the prepared statements before COMMIT runs.
            RawStatement item(raw, "INSERT INTO invt (part_numbr, desc, abbrcat, salescat, "
                                   "on_hand, cost, price, k_itemnum) VALUES (?1, ?2, ?3, ?4, ?5, "
                                   "?6, ?7, ?1)");
            for (int n = 0; n < kItems; ++n) {
                const std::string number = itemNumber(n), desc = description(n), cat = category(n);
                // SQLITE_TRANSIENT makes SQLite copy the text. The strings die at the end of the
                // pass while the bindings outlive a reset, so a plain pointer would dangle.
                // SQLITE_STATIC is kept for literals, which live as long as the program.
                sqlite3_bind_text(item.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(item.get(), 2, desc.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(item.get(), 3, cat.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(item.get(), 4, n % 4 ? "RENT" : "SALE", -1, SQLITE_STATIC);
                sqlite3_bind_double(item.get(), 5, n % 40);
                sqlite3_bind_double(item.get(), 6, 2.5 + n % 100);
                sqlite3_bind_double(item.get(), 7, 5.0 + n % 100);
                item.step();
                // A stepped statement must be reset before it takes new bindings; otherwise SQLite
                // refuses them as misuse.
                item.reset();
            }
            RawStatement order(raw, "INSERT INTO ord (ordernumbr, status, toshipdt, instoredt, "
                                    "invoicedt, orderhold1, orderhold2, dscnttotal, "
                                    "k_ordernumbr) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, 0, ?1)");
            RawStatement line(raw, "INSERT INTO orditem (ordernumbr, linenumbr, partnumbr, "
                                   "partdesc, orderqnty, price1, priceext, discount, itemcost, "
                                   "timeqty, timeunit, tmuprice, unitid, outdt, indt, nodeplete, "
                                   "k_ordln) VALUES (?1, ?2, ?3, ?4, ?5, 10, ?6, ?7, ?8, 0, '', "
                                   "0, '', '', '', 0, ?1 || printf('%4d', ?2))");
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = format("%07d", n);
                // Dates are stored as text with year, month and day in that sequence, so comparing
                // them as strings with '20260101' and '20261231' compares them as dates.
                const std::string out = dayOf(n).ymd8(), in = dayOf(n).addDays(2).ymd8(),
                                  invoiced = dayOf(n + 3).ymd8();
                sqlite3_bind_text(order.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 2, statusOf(n), -1, SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 3, out.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 4, in.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 5, invoiced.c_str(), -1, SQLITE_TRANSIENT);
                order.step();
                order.reset();
                for (int l = 1; l <= kLines; ++l) {
                    const int i = itemOfLine(n, l);
                    const std::string number15 = itemNumber(i), desc = description(i);
                    sqlite3_bind_text(line.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(line.get(), 2, l);
                    sqlite3_bind_text(line.get(), 3, number15.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_text(line.get(), 4, desc.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(line.get(), 5, l);
                    sqlite3_bind_double(line.get(), 6, l * 10.0);
                    sqlite3_bind_double(line.get(), 7, l == 2 ? 25.0 : 0.0);
                    sqlite3_bind_double(line.get(), 8, 2.5 + i % 100);
                    line.step();
                    line.reset();
                }
            }
            RawStatement entry(raw, "INSERT INTO invttrac (itemnum, acctname, vendorcust, "
                                    "trancode, trandate, tranamt, timestamp) VALUES (?1, ?2, ?3, "
                                    "?4, ?5, ?6, ?7)");
            for (int n = 0; n < kEntries; ++n) {
                const std::string item = itemNumber(n * 7 % kItems),
                                  name = "Party " + format("%03d", n % 300), day = dayOf(n).ymd8();
                // Appends the time as six digits to the day, so the stamp sorts as text. Entry
                // 3700 falls on day 50, 20 February, at 28800 + 3700 = 32500 seconds, which is
                // 09:01:40 and gives 20260220090140.
                char stamp[32];
                const int seconds = 8 * 3600 + n % 36000;
                std::snprintf(stamp, sizeof stamp, "%s%02d%02d%02d", day.c_str(), seconds / 3600,
                              seconds / 60 % 60, seconds % 60);
                sqlite3_bind_text(entry.get(), 1, item.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(entry.get(), 2, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(entry.get(), 3, n % 3 ? "C" : "V", -1, SQLITE_STATIC);
                sqlite3_bind_text(entry.get(), 4, n % 3 ? "L" : "A", -1, SQLITE_STATIC);
                sqlite3_bind_text(entry.get(), 5, day.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(entry.get(), 6, n % 9 + 1);
                sqlite3_bind_text(entry.get(), 7, stamp, -1, SQLITE_TRANSIENT);
                entry.step();
                entry.reset();
            }
        }
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// ---- return on inventory -----------------------------------------------------------------------

// state.range(0): 0 the rent formula, 1 the sales formula.
void BM_InvtRoiEngine(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // A new form is made in every pass, so its setup and teardown are timed along with the
        // report.
        InvtRoiForm form(*y.g, y.services);
        form.field = RoiKeyField::AbbreviatedCategory;
        form.formula = state.range(0) == 1 ? RoiFormula::Sales : RoiFormula::Rent;
        form.run();
    }
    // The presenter is shared by the engine benchmarks, so this shows the pages of its latest
    // preview. A run that previewed nothing would repeat the earlier count.
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    // Counts the 40,000 loaded lines, including those of quotes and cancelled orders. The
    // yardstick uses the same figure, which keeps the two rates comparable.
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

void BM_InvtRoiRaw(benchmark::State& state) {
    Year& y = Year::get();
    const std::string dated = state.range(0) == 1 ? "o.invoicedt" : "o.toshipdt";
    for (auto _ : state) {
        exec(
            y.raw,
            "BEGIN; DROP TABLE IF EXISTS roiitems; DROP TABLE IF EXISTS roi;"
            "CREATE TABLE roiitems AS SELECT o.ordernumbr, o.status, o.orderhold1, o.orderhold2, "
            "o.toshipdt, o.instoredt, o.dscnttotal, i.orderqnty, i.timeqty, i.timeunit, "
            "i.tmuprice, i.partnumbr, i.unitid, i.partdesc, i.price1, i.priceext, i.discount, "
            "i.itemcost, i.outdt, i.indt, i.nodeplete FROM ord o JOIN orditem i ON i.k_ordln >= "
            "o.k_ordernumbr AND i.k_ordln < o.k_ordernumbr || 'z' WHERE " +
                dated +
                " BETWEEN '20260101' AND '20261231' AND o.status NOT LIKE 'CANCELLED%' AND "
                "o.status NOT LIKE 'QUOTE%' ORDER BY o.k_ordernumbr, i.k_ordln;"
                "CREATE TABLE roi AS SELECT v.part_numbr, v.status, v.abbrcat, v.category, "
                "v.misccat, v.pricecat, v.salescat, v.source, v.sizecat, v.ledgercode, v.desc, "
                "v.nodeplete, v.on_hand, upper(v.abbrcat) AS vndr_part, CASE WHEN r.rowid = "
                "f.first "
                "THEN r.itemcost ELSE 0 END AS cost, r.ordernumbr, r.orderqnty, r.partnumbr, "
                "r.price1, CASE WHEN "
                "round(r.priceext, 2) = round(r.price1 * r.orderqnty, 2) THEN r.price1 * "
                "r.orderqnty * (100 - r.discount) / 100 ELSE r.priceext END AS priceext, CASE WHEN "
                "round(r.priceext, 2) = round(r.price1 * r.orderqnty, 2) THEN r.price1 * "
                "r.orderqnty * r.discount / 100 ELSE r.discount END AS discount, r.toshipdt, "
                "r.instoredt FROM roiitems r JOIN invt v ON v.k_itemnum = r.partnumbr "
                "JOIN (SELECT partnumbr, min(rowid) AS first FROM roiitems GROUP BY partnumbr) f "
                "ON f.partnumbr = r.partnumbr "
                "ORDER BY vndr_part, r.rowid;"
                "CREATE INDEX roi_key ON roi (vndr_part); COMMIT");
        // Column 5 is the return in percent: amounts of 300 against costs of 120 give 250. A zero
        // cost sum would yield NULL, which sqlite3_column_double reads as 0. The statement ends
        // with the pass, because a query still open on roi would block the next DROP TABLE.
        RawStatement groups(y.raw, "SELECT vndr_part, count(*), sum(orderqnty), sum(priceext), "
                                   "sum(cost), sum(priceext) / nullif(sum(cost), 0) * 100 FROM roi "
                                   "GROUP BY vndr_part ORDER BY vndr_part");
        while (groups.step())
            benchmark::DoNotOptimize(sqlite3_column_double(groups.get(), 5));
    }
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

// The pass count is fixed at three, so the library does not search for one, and both sides of a
// pair run equally often.
BENCHMARK(BM_InvtRoiEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InvtRoiRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- inventory detail with a partial key --------------------------------------------------------

void BM_InvtDtlRpEngine(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        InvtDtlRpForm form(*y.g, y.services);
        form.source = DetailSource::PartNumber;
        form.partShown = true;
        // Positions count from 1, as in the substr of the yardstick. In IT01234 the two characters
        // are "23", the hundreds and tens digits, so the range from 00 to 49 keeps the 2,500 items
        // whose last three digits are below 500.
        form.position = 5;
        form.length = 2;
        form.from = "00";
        form.to = "49";
        form.run();
    }
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_InvtDtlRpRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // The index is on the very expression used in ORDER BY, which lets SQLite read the rows in
        // order without a sort. Item 1234 gets the key 23IT01234. Dropping the table also drops
        // its index, so the names are free again in the next pass.
        exec(y.raw, "BEGIN; DROP TABLE IF EXISTS invtdtl;"
                    "CREATE TABLE invtdtl AS SELECT *, upper(substr(part_numbr, 5, 2)) AS rptkey "
                    "FROM invt WHERE upper(substr(part_numbr, 5, 2)) BETWEEN '00' AND '49';"
                    "CREATE INDEX invtdtl_key ON invtdtl (rptkey || upper(part_numbr)); COMMIT");
        RawStatement rows(y.raw, "SELECT * FROM invtdtl ORDER BY rptkey || upper(part_numbr)");
        // Fetching each column as text makes SQLite deliver every value, not merely step over the
        // rows.
        while (rows.step())
            for (int c = 0; c < sqlite3_column_count(rows.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(rows.get(), c));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_InvtDtlRpEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InvtDtlRpRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- inventory tracking -------------------------------------------------------------------------

void BM_TrackingEngine(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        InvtTrRpForm form(*y.g, y.services, {});
        // The form is given an item choice and an order but no dates; the period comes from
        // elsewhere in the shared setup.
        form.choose(TrackChoice::Items);
        form.order = ItemOrder::ItemNumber;
        form.report();
    }
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_TrackingRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // The left join keeps a journal entry even when its item is absent, with an empty
        // description. Item numbers have a fixed width, so itemnum || timestamp sorts by item
        // first and by time within it.
        exec(y.raw, "BEGIN; DROP TABLE IF EXISTS invttrsm;"
                    "CREATE TABLE invttrsm AS SELECT j.itemnum, j.acctname, j.vendorcust, "
                    "j.trancode, j.trandate, j.tranamt, j.reason, j.price, j.ordernumbr, j.usercd, "
                    "j.timestamp, coalesce(v.desc, '') AS desc, j.newbalance FROM invttrac j "
                    "LEFT JOIN invt v ON v.k_itemnum = j.itemnum WHERE j.trandate BETWEEN "
                    "'20260101' AND '20261231';"
                    "CREATE INDEX invttrsm_itemnumtm ON invttrsm (itemnum || timestamp);"
                    "CREATE INDEX invttrsm_desctm ON invttrsm (upper(desc) || timestamp); COMMIT");
        RawStatement rows(y.raw, "SELECT * FROM invttrsm ORDER BY itemnum || timestamp");
        while (rows.step())
            for (int c = 0; c < sqlite3_column_count(rows.get()); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(rows.get(), c));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(BM_TrackingEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrackingRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::reports

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, which picks its platform plugin while it is constructed.
    // With the offscreen plugin the reports can be drawn on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Takes the benchmark flags out of argv. The application object keeps a reference to argc and
    // stays alive on the stack until the benchmarks are done.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
