// Seven report procedures over a busy year, each beside the same work done with raw SQLite
// statements on tables of the same columns (one per field, an index where the engine has a tag).
//
// The year: 10,000 orders of 10 lines (700 customers, every status, holds 1 and 2, four ad
// sources and none, four reps and none), 30,000 change-log entries, 10,000 invoice and 10,000
// payment rows of the invoice history (one invoice in eight catered) and 15,000 cash rows; the
// 700 customers on file in six categories, one in fifty gone. Each "Engine" benchmark runs the
// procedure as the menu would, its dialogs answered, to the preview, whose pages are written to a
// PDF file (argument 1) or only laid out (argument 0). Its "Raw" yardstick selects the same rows
// in the same order, makes the same copies (whole rows where the engine copies whole records),
// reads the columns the layout reads (the engine reads ahead only the fields read) and asks
// SQLite for the layout's groups with a GROUP BY; it renders nothing.
//
// FutureByCustomer: the year's bookings by customer with every order listed (AcFutrWk over the
// acctdt tag). ChangeLog: every change of the year (ActRp by day). FilteredLines: the orders with
// a line the company's item filter picks, 100,000 lines read, one line per order from 1 July
// (FilterLs with each line's order). Sources: sales dollars by ad source (the extract source1,
// SourceXT). InvoiceHistory: the invoice history summary by day, discounts taken off (IvcrrsOG).
// ItemSales: the sold lines of posted orders summed by item (the extract ItmSales).
// CategoryRanking: the customers ranked by sales within their categories, catered invoices left
// out (CatCusRp over the extract IvcMsSS).
#include "reports/filtered_reports.h"
#include "reports/money_reports.h"
#include "reports/order_activity.h"
#include "reports/rankings.h"
#include "reports/sales_by_source.h"
#include "reports/sales_reports.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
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
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zentu::reports {
namespace {

using engine::Date;
using engine::DateTime;
using engine::RecordValues;
using engine::Value;
using platform::Answer;
using rawsql::check;
using rawsql::exec;
using rawsql::RawStatement;
namespace d = zentu::data;

// The loaders build their rows from these counts with modulus arithmetic. kChanges is three times
// kOrders, so that each order gets three change-log rows.
constexpr int kOrders = 10000;
constexpr int kLines = 10;
constexpr int kChanges = 30000;
constexpr int kInvoices = 10000;
constexpr int kCashRows = 15000;
// The loaders write the 700 out in their own modulus (n % 700 + 1), so a change here has to be
// made there as well, or orders would name accounts that loadCustomers does not add.
constexpr int kCustomers = 700;

// 2026 has 365 days, so an offset taken modulo 365 runs from 1 January (0) to 31 December (364)
// and stays inside the range. Dates derived by adding two or three days can still fall in January
// 2027.
const Date kStart = Date::fromYmd(2026, 1, 1);
const Date kEnd = Date::fromYmd(2026, 12, 31);
// Day offset 181, so a little under half of the orders go out on or after it.
const Date kFilterFrom = Date::fromYmd(2026, 7, 1);

// Zero-padded so that numbers kept as text sort in numeric order: digits(42, 7) is "0000042". The
// width is a minimum, so a longer number keeps its digits. The buffer holds 15 characters and the
// terminator; anything longer would be cut off.
std::string digits(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}
std::string itemOf(int order, int line) {
    return "ITEM" + digits((order * 7 + line * 13) % 500, 3);
}
// Order 1 goes out on 2 January, order 364 on 31 December and order 365 on 1 January again. Order
// number and date therefore do not rise together over the whole table.
Date outDate(int order) {
    return kStart.addDays(order % 365);
}
// The last digit of the order number picks the status. Over 10,000 orders that gives 4,000 POSTED,
// 1,000 QUOTE and 1,000 CANCELLED, which fixes how many rows the queries below keep.
const char* statusOf(int order) {
    static const char* const statuses[] = {"PLACED", "PLACED", "PICKED", "POSTED", "POSTED",
                                           "POSTED", "POSTED", "IN",     "QUOTE",  "CANCELLED"};
    return statuses[order % 10];
}
// The cycle of five divides the cycle of ten in statusOf, so a status meets the same sources again
// and again: a QUOTE (last digit 8) comes from PAPER each time.
const char* sourceOf(int order) {
    static const char* const sources[] = {"", "RADIO", "WEB", "PAPER", "FRIEND"};
    return sources[order % 5];
}
// Same modulus as sourceOf, so rep and source go in fixed pairs: RADIO orders belong to JA, and
// orders without a source to J.
const char* repOf(int order) {
    static const char* const reps[] = {"J", "JA", "AB", "CD", ""};
    return reps[order % 5];
}

// Reports an empty list and no default, so that the printers installed on the machine running the
// benchmark have no part in the result.
class NoPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {}; }
    std::string systemDefault() const override { return {}; }
};

// The preview writes the pages to a PDF file, as a user printing them to PDF would.
class PdfPresenter : public report::ReportPresenter {
public:
    explicit PdfPresenter(std::filesystem::path file) : m_file(std::move(file)) {}
    // The document arrives already laid out, so with write off a run still pays for the layout and
    // skips only the PDF. The page count and layout name are kept in both cases, because finish()
    // reports them after the loop.
    void preview(const report::Document& document, report::ReportWriter&) override {
        if (write)
            report::writePdf(document, m_file);
        pages = document.pages.size();
        layout = document.name;
    }
    // Does nothing, so a document sent here would leave pages and layout as the last preview set
    // them.
    void show(const report::Document&) override {}
    // Shared by all the benchmarks through Year, so each Engine benchmark sets it from its
    // argument before its loop.
    bool write = true;
    std::size_t pages = 0;
    std::string layout;

private:
    std::filesystem::path m_file;
};

// Binds a value as the raw tables keep it: dates as YYYYMMDD, stamps as YYYYMMDDhhmmss.
void bind(sqlite3_stmt* statement, int index, const Value& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because the strings made
    // here are temporaries, gone before the statement is stepped. Indexes count from 1, as
    // SQLite's parameters do. A value of none of the tested kinds is bound as text.
    if (value.isDate())
        sqlite3_bind_text(statement, index, value.date().ymd8().c_str(), -1, SQLITE_TRANSIENT);
    else if (value.isDateTime())
        sqlite3_bind_text(statement, index, value.dateTime().stamp14().c_str(), -1,
                          SQLITE_TRANSIENT);
    else if (value.isLogical())
        sqlite3_bind_int(statement, index, value.logical() ? 1 : 0);
    else if (value.isInteger())
        sqlite3_bind_int64(statement, index, value.integer());
    else if (value.isNumber())
        sqlite3_bind_double(statement, index, value.number());
    else
        sqlite3_bind_text(statement, index, value.text().c_str(), -1, SQLITE_TRANSIENT);
}

// Reads every column selected.
void readRow(sqlite3_stmt* statement) {
    // Asking for text makes SQLite fetch and convert each value, numbers included. DoNotOptimize
    // keeps the compiler from dropping reads whose results nobody uses.
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
}
// The statement is made anew on each call, so inside a benchmark loop its preparation is part of
// the measured time, along with the stepping and the reading.
void readAll(sqlite3* db, const std::string& sql) {
    RawStatement rows(db, sql);
    while (rows.step())
        readRow(rows.get());
}

// The data shared by all the benchmarks: an engine store and a raw SQLite database loaded with the
// same rows, and the globals, dialogs and report writer the procedures need. The date range in the
// misc table and the presenter's write flag carry over from one benchmark to the next, so each one
// sets what it depends on.
class Year {
public:
    static Year& get() {
        // Built on the first call, by whichever benchmark runs first. The benchmarks call get()
        // ahead of their loops, so the loading is not timed.
        static Year year;
        return year;
    }

    // Declared before g, which is constructed with a reference to it. Members are destroyed in
    // reverse order, so the dialogs outlive the globals.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    // The store of the data folder, holding the loaded year.
    std::shared_ptr<engine::Store> store;
    // The store of the temp folder, holding the misc table with the date range.
    std::shared_ptr<engine::Store> temp;
    std::unique_ptr<platform::Printers> printers;
    // The writer below keeps a plain pointer to this presenter, so it is declared first and
    // destroyed later.
    std::unique_ptr<PdfPresenter> presenter;
    std::unique_ptr<report::ReportWriter> writer;
    ReportServices services;
    sqlite3* raw = nullptr;

    // The order matters. Prepared statements go before sqlite3_close, which refuses to close a
    // connection that still has any. The globals with their work areas go before the stores whose
    // tables they use, and the folder is removed once the databases in it have been let go.
    ~Year() {
        m_inserts.clear();
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not end the program from within a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Puts the report period into the first misc record, for the procedures that are called
    // without dates, such as runInvoiceHistory and runItemSales. The constructor has to have
    // opened the table and added its one record before this is called. The range stays in place
    // until the next call.
    void setRange(Date start, Date end) {
        engine::OpenTable& misc = g->workAreas().required(d::MiscData::kTable);
        misc.goTop();
        misc.replace({{d::MiscData::stdt, Value(start)}, {d::MiscData::endt, Value(end)}});
        misc.update();
    }

    // Before each run: the last run's dialog lines go, so that the transcript does not grow.
    void clearDialogs() { dialogs.clearTranscript(); }

private:
    Year() {
        // The random number gives each process a folder of its own, so that two runs at the same
        // time do not share databases or the PDF.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-report-runs-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        std::filesystem::create_directories(m_folder / "pgm" / "appoe");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // These are backslash paths relative to the folder given to Globals. g->paths().resolve
        // turns them into real paths when the stores are opened below.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->pgmdir = "pgm\\";
        g->tmppgmdir = "pgm\\";
        g->gvStartMode = "RENT";
        // The workstation date and the clock are both set to the last day of the year, so that the
        // results do not depend on the day the benchmark is run.
        g->gvWsDate = kEnd;
        g->clock().set(kEnd);
        printers = std::make_unique<platform::Printers>(std::make_shared<NoPrinters>());
        presenter = std::make_unique<PdfPresenter>(m_folder / "report.pdf");
        // ZENTU_LAYOUTS is not defined in the code here; the build has to supply it as the path of
        // the layout folder.
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, *printers, presenter.get());
        // Each request gets the same writer, so making it is not part of any run. The lambda holds
        // this, which is sound because the one Year object stays where it was built.
        services.writer = [this] { return writer.get(); };

        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        // One blank record is enough: setRange goes to the top and overwrites it each time.
        areas.use(temp, d::MiscData::kTable).appendBlank();
        areas.required(d::MiscData::kTable).update();
        // Each definition makes a table in both databases, so the raw columns follow the engine's
        // fields without a second list to maintain.
        for (const engine::TableDef& def :
             {d::Order::definition(), d::OrdItem::definition(), d::ChngLog::definition(),
              d::IvcRecap::definition(), d::CashTrns::definition(), d::CoCtrl::definition(),
              d::AcctInfo::definition()}) {
            store->createTable(def);
            createRaw(def);
        }
        // Made before the load, so each insert keeps them up to date. "Order" is in quotes
        // throughout because ORDER is an SQL keyword. Order_acctdt has customer and then date, the
        // order in which the raw bookings query sorts, so SQLite can walk it backwards for the
        // descending list.
        exec(raw, "CREATE INDEX Order_ordernumbr ON \"Order\" (ordernumbr);"
                  "CREATE INDEX Order_acctdt ON \"Order\" (custnumbr, toshipdt);"
                  "CREATE INDEX Order_outaccor ON \"Order\" (toshipdt, custnumbr, ordernumbr);"
                  "CREATE INDEX OrdItem_ordln ON OrdItem (ordernumbr, linenumbr);"
                  "CREATE INDEX ChngLog_dtordnum ON ChngLog (datetime, ordernumbr);"
                  "CREATE INDEX IvcRecap_histrpt ON IvcRecap (invoicedt, custnumbr, invoicenbr);"
                  "CREATE INDEX AcctInfo_cbacctnum ON AcctInfo (acctnum);");

        engine::OpenTable& company =
            areas.use(store, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::None,
                      std::string(d::CoCtrl::kAlias));
        // The defaults go in first and the three fields set next replace them; the other way round
        // the defaults would win.
        d::CoCtrl::writeDefaults(company);
        // The raw yardstick expresses this item filter as a test of the first five characters. It
        // takes ITEM000 to ITEM099, one item in five, which comes to 20,000 of the 100,000 lines.
        company.replace({{d::CoCtrl::oetype, Value("RENTAL & STORE")},
                         {d::CoCtrl::itemfilter, Value("partnumbr = \"ITEM0\"")},
                         {d::CoCtrl::dscnttotal, Value(true)}});
        company.update();

        // One transaction on each side covers the whole load. Without it, each of the more than
        // 170,000 rows would be committed by itself, which is very slow in SQLite.
        exec(raw, "BEGIN");
        engine::StoreTransaction load(*store);
        loadOrders();
        loadHistory();
        loadCustomers();
        load.commit();
        // ANALYZE gathers statistics on the loaded tables, so that SQLite's planner chooses its
        // indexes from real row counts. It has to come after the rows are in.
        exec(raw, "COMMIT; ANALYZE");
        // The insert statements are of no use after the load, and clearing them here finalizes
        // them before the benchmarks start.
        m_inserts.clear();
    }

    // recno becomes SQLite's rowid and numbers the rows as they are inserted, so ORDER BY recno
    // gives the order of loading. The defaults of '' and 0 stand in for fields a row does not
    // name; a NULL there would make comparisons such as upper(trim(status)) NOT LIKE drop the row.
    void createRaw(const engine::TableDef& def) {
        std::string columns;
        for (const engine::FieldDef& field : def.fields) {
            const bool text = field.type == engine::FieldType::Character ||
                              field.type == engine::FieldType::Memo ||
                              field.type == engine::FieldType::Date ||
                              field.type == engine::FieldType::DateTime;
            columns += ", \"" + field.name + "\"" + (text ? " TEXT DEFAULT ''" : " DEFAULT 0");
        }
        exec(raw, "CREATE TABLE \"" + def.name + "\" (recno INTEGER PRIMARY KEY" + columns + ")");
    }

    // One row into the engine's table and the raw one alike.
    void put(engine::OpenTable& table, const RecordValues& row) {
        table.append(row);
        // The insert is prepared from the first row put into a table and then reused. Values are
        // bound by position, so later rows must list their fields in the same order as the first.
        // The alias also serves as the raw table's name, so the table has to be open under its own
        // name.
        std::unique_ptr<RawStatement>& insert = m_inserts[table.alias()];
        if (!insert) {
            std::string names;
            std::string marks;
            for (std::size_t i = 0; i < row.size(); ++i) {
                names += (i ? ", " : "") + row[i].first;
                // Numbered marks, "?1, ?2" and so on, match the one-based index passed to bind.
                marks += (i ? ", ?" : "?") + std::to_string(i + 1);
            }
            insert = std::make_unique<RawStatement>(raw, "INSERT INTO \"" + table.alias() + "\" (" +
                                                             names + ") VALUES (" + marks + ")");
        }
        for (std::size_t i = 0; i < row.size(); ++i)
            bind(insert->get(), static_cast<int>(i + 1), row[i].second);
        insert->step();
        // A stepped statement has to be reset before it can be bound again for the next row.
        insert->reset();
    }

    // Opens with row buffering, which is why each loader ends with update() on the tables it
    // filled.
    engine::OpenTable& useTable(std::string_view name) {
        return g->workAreas().use(store, name, engine::UseMode::Shared, engine::Buffering::Row);
    }

    void loadOrders() {
        engine::OpenTable& order = useTable(d::Order::kTable);
        engine::OpenTable& items = useTable(d::OrdItem::kTable);
        engine::OpenTable& log = useTable(d::ChngLog::kTable);
        for (int n = 1; n <= kOrders; ++n) {
            const Date out = outDate(n);
            const bool posted = std::string(statusOf(n)) == "POSTED";
            // Order 3, for example: account 000004, POSTED, out on 4 January, back and invoiced on
            // 6 January, total 53.25. An order that is not posted gets an empty invoice date.
            put(order, {{std::string(d::Order::ordernumbr), digits(n, 7)},
                        {std::string(d::Order::custnumbr), digits(n % 700 + 1, 6)},
                        {std::string(d::Order::status), std::string(statusOf(n))},
                        {std::string(d::Order::cleared), std::string("Y")},
                        {std::string(d::Order::billco), "Customer " + std::to_string(n % 700)},
                        {std::string(d::Order::salesman), std::string(repOf(n))},
                        {std::string(d::Order::source), std::string(sourceOf(n))},
                        {std::string(d::Order::orderhold1), n % 17 == 0},
                        {std::string(d::Order::orderhold2), n % 23 == 0},
                        {std::string(d::Order::ordtot), 50.25 + n % 300},
                        {std::string(d::Order::toshipdt), out},
                        {std::string(d::Order::instoredt), out.addDays(2)},
                        {std::string(d::Order::invoicedt),
                         posted ? Value(out.addDays(2)) : Value(Date())}});
            for (int line = 1; line <= kLines; ++line) {
                put(items,
                    {{std::string(d::OrdItem::ordernumbr), digits(n, 7)},
                     {std::string(d::OrdItem::linenumbr), line},
                     {std::string(d::OrdItem::partnumbr), itemOf(n, line)},
                     {std::string(d::OrdItem::partdesc), "Party item " + itemOf(n, line)},
                     {std::string(d::OrdItem::orderqnty), static_cast<double>(line)},
                     {std::string(d::OrdItem::priceext), line * 4.5},
                     {std::string(d::OrdItem::discount), line * 0.25},
                     {std::string(d::OrdItem::salescat), std::string(line <= 6 ? "RENT" : "SALE")},
                     {std::string(d::OrdItem::outdt), DateTime(out, 9 * 3600)},
                     {std::string(d::OrdItem::indt), DateTime(out.addDays(2), 17 * 3600)}});
            }
        }
        // Three saves an order, spread over the year.
        for (int k = 0; k < kChanges; ++k) {
            // Order 1 is saved at k = 0, 10,000 and 20,000, that is on 1 January, 26 May and 18
            // October. The second of these falls at 08:46:40, from hour 8 and 10,000 % 3600 =
            // 2,800 seconds. The stamp has no link to the order's out date.
            const int n = k % kOrders + 1;
            put(log, {{std::string(d::ChngLog::ordernumbr), digits(n, 7)},
                      {std::string(d::ChngLog::datetime),
                       DateTime(kStart.addDays(k % 365), (8 + k % 10) * 3600 + k % 3600)},
                      {std::string(d::ChngLog::status), std::string(statusOf(n))},
                      {std::string(d::ChngLog::company), "Customer " + std::to_string(n % 700)},
                      {std::string(d::ChngLog::outdate), outDate(n)},
                      {std::string(d::ChngLog::ordtot), 50.25 + n % 300}});
        }
        order.update();
        items.update();
        log.update();
    }

    void loadHistory() {
        engine::OpenTable& recap = useTable(d::IvcRecap::kTable);
        engine::OpenTable& cash = useTable(d::CashTrns::kTable);
        // Each invoice row, then the payment that settles it a few days on.
        for (int n = 1; n <= kInvoices; ++n) {
            const Date day = kStart.addDays(n % 365);
            // Invoice 8, for example: rent 48, sale 18, no shipping, tax 4.62, total 70.62,
            // catered under account 000903. Rent and sale together are at least 50, so netsaleamt
            // is never zero on an invoice row.
            const double rent = 40 + n % 90;
            const double sale = 10 + n % 40;
            const double shipping = n % 4 == 0 ? 0 : 25;
            const double tax = (rent + sale) * 0.07;
            put(recap,
                {{std::string(d::IvcRecap::invoicenbr), digits(n, 7)},
                 {std::string(d::IvcRecap::custnumbr), digits(n % 700 + 1, 6)},
                 {std::string(d::IvcRecap::invoicedt), day},
                 {std::string(d::IvcRecap::rentamt), rent},
                 {std::string(d::IvcRecap::saleamt), sale},
                 {std::string(d::IvcRecap::rentdscnt), n % 5 == 0 ? 4.0 : 0.0},
                 {std::string(d::IvcRecap::saledscnt), n % 7 == 0 ? 1.5 : 0.0},
                 {std::string(d::IvcRecap::netsaleamt), rent + sale},
                 {std::string(d::IvcRecap::tax), tax},
                 {std::string(d::IvcRecap::shipping), shipping},
                 {std::string(d::IvcRecap::waiveramt), n % 3 == 0 ? 6.0 : 0.0},
                 {std::string(d::IvcRecap::total), rent + sale + tax + shipping},
                 {std::string(d::IvcRecap::payment), 0.0},
                 {std::string(d::IvcRecap::billaddr1), "Customer " + std::to_string(n % 700)},
                 {std::string(d::IvcRecap::cateraccno),
                  n % 8 == 0 ? digits(900 + n % 5, 6) : std::string()},
                 {std::string(d::IvcRecap::caterco),
                  n % 8 == 0 ? "Caterer " + std::to_string(n % 5) : std::string()}});
            // Same invoice and customer, three days later, with only the payment filled in. Net
            // sales and shipping must both stay zero: the raw queries tell payments from invoices
            // by exactly that test.
            put(recap,
                {{std::string(d::IvcRecap::invoicenbr), digits(n, 7)},
                 {std::string(d::IvcRecap::custnumbr), digits(n % 700 + 1, 6)},
                 {std::string(d::IvcRecap::invoicedt), day.addDays(3)},
                 {std::string(d::IvcRecap::rentamt), 0.0},
                 {std::string(d::IvcRecap::saleamt), 0.0},
                 {std::string(d::IvcRecap::rentdscnt), 0.0},
                 {std::string(d::IvcRecap::saledscnt), 0.0},
                 {std::string(d::IvcRecap::netsaleamt), 0.0},
                 {std::string(d::IvcRecap::tax), 0.0},
                 {std::string(d::IvcRecap::shipping), 0.0},
                 {std::string(d::IvcRecap::waiveramt), 0.0},
                 {std::string(d::IvcRecap::total), 0.0},
                 {std::string(d::IvcRecap::payment), rent + sale + tax + shipping},
                 {std::string(d::IvcRecap::billaddr1), "Customer " + std::to_string(n % 700)}});
        }
        // CHECK is there in two spellings, so that the rows include pay types that differ only in
        // case.
        static const char* const types[] = {"CASH", "CC", "CHECK", "CC", "Check"};
        for (int k = 0; k < kCashRows; ++k) {
            // One row in fifty is an opening amount of 200 with an all-zero invoice and account
            // number. Of the others, each k divisible by nine is a refund: k = 9 takes 15.00 back
            // on invoice 0000010.
            const bool opening = k % 50 == 0;
            put(cash, {{std::string(d::CashTrns::timestamp),
                        DateTime(kStart.addDays(k % 365), (8 + k % 12) * 3600)},
                       {std::string(d::CashTrns::wsid), "WS" + std::to_string(k % 4 + 1) + "FRONT"},
                       {std::string(d::CashTrns::typepay), std::string(types[k % 5])},
                       {std::string(d::CashTrns::payment),
                        opening ? 200.0 : (k % 9 == 0 ? -15.0 : 60.0 + k % 70)},
                       {std::string(d::CashTrns::invoicenbr),
                        opening ? std::string("0000000") : digits(k % kInvoices + 1, 7)},
                       {std::string(d::CashTrns::acctnum),
                        opening ? std::string("000000") : digits(k % 700 + 1, 6)}});
        }
        recap.update();
        cash.update();
    }

    void loadCustomers() {
        engine::OpenTable& customers = useTable(d::AcctInfo::kTable);
        static const char* const categories[] = {"CORP", "PRIVATE", "SCHOOL", "CHURCH", "CLUB", ""};
        for (int k = 1; k <= kCustomers; ++k) {
            // Skips 14 numbers, so 686 customers are on file while orders and invoices still name
            // all 700. One category in the list is blank as well, so the blank group holds both
            // kinds of customer.
            if (k % 50 == 0)
                continue; // no longer on file: a blank category
            put(customers, {{std::string(d::AcctInfo::acctnum), digits(k, 6)},
                            {std::string(d::AcctInfo::typeabbr), std::string("CB")},
                            {std::string(d::AcctInfo::company), "Customer " + std::to_string(k)},
                            {std::string(d::AcctInfo::acctcat), std::string(categories[k % 6])}});
        }
        customers.update();
    }

    std::filesystem::path m_folder;
    // Insert statements by table alias, filled by put() and used only during the load.
    std::map<std::string, std::unique_ptr<RawStatement>> m_inserts;
};

// Pages and label come from the last run of the loop. The rows are those a benchmark has to go
// through, not those printed, and the raw counterpart uses the same number so that the two rates
// can be compared.
void finish(benchmark::State& state, const Year& y, std::int64_t rows) {
    state.counters["pages"] = static_cast<double>(y.presenter->pages);
    state.SetLabel(y.presenter->layout);
    state.SetItemsProcessed(state.iterations() * rows);
}

// ---- the year's bookings by customer -----------------------------------------------------------

void BM_FutureByCustomerEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    for (auto _ : state) {
        y.clearDialogs();
        ActivityForm form(*y.g, y.services, ActivityReport::FutureFm);
        form.dates().setStart(kStart);
        form.dates().setEnd(kEnd);
        // The answers are queued before print() opens the dialogs, in the order the questions
        // come. Each run asks again, so they are queued inside the loop.
        y.dialogs.answer(Answer::Yes); // every order listed
        y.dialogs.answer(Answer::Yes); // by customer
        form.print();
    }
    finish(state, y, kOrders);
}

void BM_FutureByCustomerRaw(benchmark::State& state) {
    Year& y = Year::get();
    // Every order of the year falls in the date range, so the status tests alone decide: 8,000 of
    // the 10,000 rows are read. The same condition serves the list and the totals, which keeps the
    // two in agreement.
    const std::string range = "toshipdt BETWEEN '" + kStart.ymd8() + "' AND '" + kEnd.ymd8() +
                              "' AND upper(trim(status)) NOT LIKE 'CANCELLED%' AND "
                              "upper(trim(status)) NOT LIKE 'QUOTE%'";
    for (auto _ : state) {
        readAll(y.raw, "SELECT custnumbr, billco, billfn, billln, ordernumbr, toshipdt, instoredt, "
                       "status, salesman, ordtot FROM \"Order\" WHERE " +
                           range + " ORDER BY custnumbr DESC, toshipdt DESC");
        readAll(y.raw, "SELECT custnumbr, count(*), sum(ordtot) FROM \"Order\" WHERE " + range +
                           " GROUP BY custnumbr ORDER BY custnumbr DESC");
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}

// ---- the change log ----------------------------------------------------------------------------

void BM_ChangeLogEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    for (auto _ : state) {
        y.clearDialogs();
        // No answers are queued here, unlike in the bookings benchmark: only the dates are set
        // before printing.
        ActivityForm form(*y.g, y.services, ActivityReport::ActRp);
        form.dates().setStart(kStart);
        form.dates().setEnd(kEnd);
        form.print();
    }
    finish(state, y, kChanges);
}

void BM_ChangeLogRaw(benchmark::State& state) {
    Year& y = Year::get();
    // Stamps are 14-digit text, so comparing them as text compares them in time. The upper bound
    // is midnight of 1 January 2027, left out, which takes in every second of 31 December.
    const std::string range = "datetime >= '" + kStart.ymd8() + "000000' AND datetime < '" +
                              kEnd.addDays(1).ymd8() + "000000'";
    for (auto _ : state) {
        readAll(y.raw, "SELECT datetime, ordernumbr, status, outdate, indate, company, firstname, "
                       "lastname, ordtot FROM ChngLog WHERE " +
                           range + " ORDER BY datetime, ordernumbr");
        // The first eight characters of a stamp are its day, so this gives one row for each day.
        readAll(y.raw, "SELECT substr(datetime, 1, 8), count(*) FROM ChngLog WHERE " + range +
                           " GROUP BY substr(datetime, 1, 8) ORDER BY 1");
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}

// ---- the company's item filter over every line -------------------------------------------------

void BM_FilteredLinesEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    // Written once, ahead of the timed loop. The raw counterpart uses 1 July as a lower bound
    // only.
    y.setRange(kFilterFrom, kFilterFrom);
    for (auto _ : state) {
        y.clearDialogs();
        FilterRp(*y.g, y.services, {});
    }
    finish(state, y, kOrders * kLines);
}

void BM_FilteredLinesRaw(benchmark::State& state) {
    Year& y = Year::get();
    const std::string from = kFilterFrom.ymd8() + "000000";
    for (auto _ : state) {
        // The table is dropped and rebuilt in each run, so every run pays for the copy. SELECT
        // with WHERE 0 copies the columns and no rows. The index is made after the rows are in,
        // which is cheaper than keeping it up to date during the copy.
        exec(y.raw, "BEGIN; DROP TABLE IF EXISTS Filtered;"
                    "CREATE TABLE Filtered AS SELECT * FROM OrdItem WHERE 0;"
                    "INSERT INTO Filtered SELECT * FROM OrdItem WHERE substr(partnumbr, 1, 5) = "
                    "'ITEM0' ORDER BY recno;"
                    "CREATE INDEX Filtered_ordnum1 ON Filtered (ordernumbr); COMMIT");
        // The first kept line of each order, with its order, in order number order.
        // (The copy's rowid keeps the order of copying, as the engine's record numbers do.)
        readAll(y.raw,
                "SELECT f.ordernumbr, f.partnumbr, f.partdesc, f.outdt, o.status, o.toshipdt, "
                "o.instoredt, o.billco, o.billfn, o.billln, o.ordtot FROM Filtered f JOIN "
                "\"Order\" o ON o.ordernumbr = "
                "f.ordernumbr WHERE f.rowid IN (SELECT min(rowid) FROM Filtered GROUP BY "
                "ordernumbr) AND f.outdt <> '' AND f.outdt >= '" +
                    from + "' ORDER BY f.ordernumbr");
    }
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

// ---- sales dollars by ad source ----------------------------------------------------------------

void BM_SourcesEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    for (auto _ : state) {
        y.clearDialogs();
        // The period is passed as arguments, so this benchmark does not call setRange.
        SourceXT(*y.g, y.services, kStart, kEnd, true);
    }
    finish(state, y, kOrders);
}

void BM_SourcesRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // The status column tests orderhold2 first, while the amount columns test each hold by
        // itself. Order 391 carries both holds: its status is 'Cancelled', normal is 0, and its
        // 141.25 stands under both waitlisted and cancelled.
        exec(y.raw,
             "BEGIN; DROP TABLE IF EXISTS source1;"
             "CREATE TABLE source1 (recno INTEGER PRIMARY KEY, toshipdt TEXT, ordtot, "
             "orderhold1, orderhold2, source TEXT, status TEXT, titleunits TEXT, normal, "
             "waitlisted, cancelled);"
             "INSERT INTO source1 (toshipdt, ordtot, orderhold1, orderhold2, source, status, "
             "titleunits, normal, waitlisted, cancelled) SELECT toshipdt, ordtot, orderhold1, "
             "orderhold2, source, CASE WHEN orderhold2 THEN 'Cancelled' WHEN orderhold1 THEN "
             "'Wait Listed' ELSE 'Normal' END, 'Sales Dollars', CASE WHEN orderhold1 OR "
             "orderhold2 THEN 0 ELSE ordtot END, CASE WHEN orderhold1 THEN ordtot ELSE 0 END, "
             "CASE WHEN orderhold2 THEN ordtot ELSE 0 END FROM \"Order\" WHERE toshipdt BETWEEN '" +
                 kStart.ymd8() + "' AND '" + kEnd.ymd8() +
                 "' ORDER BY toshipdt, custnumbr, ordernumbr;"
                 "CREATE INDEX source1_source ON source1 (source, recno); COMMIT");
        readAll(y.raw, "SELECT source, toshipdt, status, normal, waitlisted, cancelled, "
                       "titleunits FROM source1 ORDER BY source, recno");
        // Grouped on the upper-case source, so spellings that differ only in case would fall
        // together. The blank source forms a group of its own.
        readAll(y.raw, "SELECT upper(source), count(*), sum(normal), sum(waitlisted), "
                       "sum(cancelled) FROM source1 GROUP BY upper(source) ORDER BY 1");
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}

// ---- the invoice history summary ---------------------------------------------------------------

void BM_InvoiceHistoryEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    y.setRange(kStart, kEnd);
    for (auto _ : state) {
        y.clearDialogs();
        // Both answers are needed in each run, and in this order. They match the raw query, which
        // subtracts the discounts and groups by day.
        y.dialogs.answer(Answer::Yes); // amounts with the discounts taken off
        y.dialogs.answer(Answer::No);  // by day, not the grand totals alone
        runInvoiceHistory(*y.g, y.services);
    }
    finish(state, y, 2 * kInvoices);
}

void BM_InvoiceHistoryRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // The last condition drops the payment rows, leaving 10,000 of the 20,000 for 365 days.
        // Invoice 35 adds 75 - 4 = 71 to the rent of its day and 45 - 1.50 = 43.50 to the sales.
        readAll(y.raw, "SELECT invoicedt, count(*), sum(rentamt - rentdscnt), "
                       "sum(saleamt - saledscnt), sum(tax), sum(shipping), sum(waiveramt), "
                       "sum(total) FROM IvcRecap WHERE invoicedt BETWEEN '" +
                           kStart.ymd8() + "' AND '" + kEnd.ymd8() +
                           "' AND (netsaleamt <> 0 OR shipping <> 0) GROUP BY invoicedt "
                           "ORDER BY invoicedt");
    }
    state.SetItemsProcessed(state.iterations() * 2 * kInvoices);
}

// ---- sold lines by item ------------------------------------------------------------------------

void BM_ItemSalesEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    // Covers the whole year, so the order's status and the sales category decide which lines are
    // taken.
    y.setRange(kStart, kEnd);
    for (auto _ : state) {
        y.clearDialogs();
        runItemSales(*y.g, y.services);
    }
    finish(state, y, kOrders * kLines);
}

void BM_ItemSalesRaw(benchmark::State& state) {
    Year& y = Year::get();
    for (auto _ : state) {
        // Keeps 16,000 of the 100,000 lines. The index is on upper(partnumbr), the same expression
        // the totals group by; SQLite can use an index on an expression only where the query
        // writes it the same way.
        exec(y.raw,
             "BEGIN; DROP TABLE IF EXISTS ItmSales;"
             "CREATE TABLE ItmSales AS SELECT o.ordernumbr, o.status, o.orderhold1, "
             "o.orderhold2, o.toshipdt, o.instoredt, o.dscnttotal, i.ordernumbr AS itmordnum, "
             "i.orderqnty, i.timeqty, i.timeunit, i.tmuprice, i.partnumbr, i.unitid, i.partdesc, "
             "i.price1, i.priceext, i.discount, i.itemcost, i.outdt, i.indt, i.nodeplete, "
             "i.salescat FROM OrdItem i JOIN \"Order\" o ON o.ordernumbr = i.ordernumbr "
             "WHERE upper(trim(i.salescat)) <> 'RENT' AND o.toshipdt BETWEEN '" +
                 kStart.ymd8() + "' AND '" + kEnd.ymd8() +
                 "' AND upper(trim(o.status)) LIKE 'POSTED%' ORDER BY i.recno;"
                 "CREATE INDEX ItmSales_itemnum ON ItmSales (upper(partnumbr)); COMMIT");
        readAll(y.raw, "SELECT upper(partnumbr), count(*), sum(orderqnty), sum(discount), "
                       "sum(priceext) FROM ItmSales GROUP BY upper(partnumbr) ORDER BY 1");
    }
    state.SetItemsProcessed(state.iterations() * kOrders * kLines);
}

// ---- customers ranked within their categories --------------------------------------------------

void BM_CategoryRankingEngine(benchmark::State& state) {
    Year& y = Year::get();
    y.presenter->write = state.range(0) == 1;
    y.setRange(kStart, kEnd);
    for (auto _ : state) {
        y.clearDialogs();
        RankingChoice choice;
        // These two choices correspond to steps of the raw counterpart: the DELETE on cateraccno
        // and the ranking by summed totals.
        choice.excludeCaterer = true;
        choice.bySales = true;
        runCustomerCategorySales(*y.g, y.services, choice);
    }
    finish(state, y, 2 * kInvoices);
}

void BM_CategoryRankingRaw(benchmark::State& state) {
    Year& y = Year::get();
    // Each run builds the extract and then ranks it: categories by their total, and customers by
    // theirs within the category. Category code, name and account number settle ties, so that
    // saleskey comes out the same each time.
    for (auto _ : state) {
        // The whole invoice rows of the range copied; one row per customer and invoice, its
        // latest posting; the company total; the catered rows out; each customer's category.
        exec(y.raw,
             "BEGIN; DROP TABLE IF EXISTS IvcMsSS;"
             "CREATE TABLE IvcMsSS AS SELECT *, '' AS catcd, 0.0 AS cattot, 0.0 AS custot, "
             "0.0 AS cotot, '' AS saleskey, '' AS catkey FROM IvcRecap WHERE invoicedt BETWEEN '" +
                 kStart.ymd8() + "' AND '" + kEnd.ymd8() +
                 "' AND (netsaleamt <> 0 OR shipping <> 0) ORDER BY invoicedt, custnumbr, "
                 "invoicenbr;"
                 "DELETE FROM IvcMsSS WHERE rowid NOT IN (SELECT r FROM (SELECT rowid AS r, "
                 "row_number() OVER (PARTITION BY custnumbr, invoicenbr ORDER BY invoicedt "
                 "DESC, rowid DESC) AS n FROM IvcMsSS) WHERE n = 1);"
                 "DELETE FROM IvcMsSS WHERE CAST(trim(cateraccno) AS REAL) > 0;"
                 "UPDATE IvcMsSS SET cotot = (SELECT sum(total) FROM IvcMsSS), catcd = "
                 "coalesce((SELECT a.acctcat FROM AcctInfo a WHERE a.acctnum = "
                 "IvcMsSS.custnumbr AND upper(a.typeabbr) = 'CB'), '');"
                 "CREATE INDEX IvcMsSS_cus ON IvcMsSS (custnumbr); COMMIT");
        // The sums by customer and category, ranked by sales.
        readAll(y.raw, "WITH cus AS (SELECT catcd, custnumbr, min(billaddr1) AS name, "
                       "sum(total) AS custot FROM IvcMsSS GROUP BY catcd, custnumbr), "
                       "cat AS (SELECT *, sum(custot) OVER (PARTITION BY catcd) AS cattot "
                       "FROM cus) SELECT row_number() OVER (ORDER BY cattot DESC, catcd, "
                       "custot DESC, name, custnumbr) AS saleskey, catcd, cattot, custnumbr, "
                       "name, custot FROM cat ORDER BY saleskey");
    }
    state.SetItemsProcessed(state.iterations() * 2 * kInvoices);
}

// Registers the engine benchmark twice, first writing the PDF and then with the layout only, and
// the raw one once, as it renders nothing. Three fixed iterations replace the library's own choice
// of a count. The last semicolon is left to the line that uses the macro.
#define ZENTU_PAIR(name)                                                                           \
    BENCHMARK(BM_##name##Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);    \
    BENCHMARK(BM_##name##Raw)->Unit(benchmark::kMillisecond)->Iterations(3)

// Benchmarks run in the order they are registered, so in a full run this pair's first benchmark
// builds the Year.
ZENTU_PAIR(FutureByCustomer);
ZENTU_PAIR(ChangeLog);
ZENTU_PAIR(FilteredLines);
ZENTU_PAIR(Sources);
ZENTU_PAIR(InvoiceHistory);
ZENTU_PAIR(ItemSales);
ZENTU_PAIR(CategoryRanking);

} // namespace
} // namespace zentu::reports

int main(int argc, char** argv) {
    // Has to be set before QGuiApplication is constructed, since that is when Qt picks its
    // platform plugin. With "offscreen" the program runs on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before any benchmark runs, because Qt's fonts and painting need the application
    // object.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
