// The workbook exports and the party letters over a busy year: 3,000 customers with 10,000
// invoices, and 10,000 orders going out through the year (one in twelve cancelled, one in ten
// a quote, one in fifteen on hold 1), each with an event type.
//
// Each "Engine" benchmark runs the program's procedure and writes its workbook in the temp
// folder; its "Raw" yardstick makes the same selection with raw SQLite statements on tables of
// the same columns (a key column with an index where the engine has a tag) and reads every
// row, writing nothing; each "Write" benchmark encodes and writes the same workbook alone.
//
// OrderHistory: ExportOr over the whole year by delivery date, quotes kept (OrdHist.xls, 17
// columns). Customers: the full customer export with the sales since the year's start
// (custlist.xls with the first and last invoice dates). Letters: "Make File" of the busiest
// week's weddings and other parties, only "Standard" ticked (TmpOrdPk and ToList.xls), and its
// selection alone (TmpOrdPk).
#include "reports/exports.h"
#include "reports/letters.h"

#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "platform/scripted_dialogs.h"
#include "platform/workbook.h"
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

// Loads one synthetic set of customers, invoices and orders twice, into the engine's tables and
// into plain SQLite tables, with the same number, date and status formulas. Year does this on the
// first call of get, and the benchmarks then share the data. For each export one benchmark drives
// the real procedure, one runs the raw selection and drains it through readAll, and one builds a
// sheet ahead of time and passes it to writeEach, so selecting and encoding can be told apart. The
// engine benchmarks must prepare what a user would supply, dialog answers or control records,
// before a procedure runs.
constexpr int kCustomers = 3000;
constexpr int kInvoices = 10000;
constexpr int kOrders = 10000;
// Picked by n % 5, so the five types get 2,000 orders each.
const char* const kEvents[] = {"WEDDING", "BIRTHDAY", "CORPORATE", "FUNDRAISER", "GRADUATION"};

// The format must take exactly one int. Text longer than 15 characters would be cut off by
// snprintf.
std::string number(const char* format, int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}
// Six padded digits make text order equal numeric order, which the customer key relies on: 000009
// comes before 000010.
std::string account(int n) {
    return number("%06d", n);
}
Date yearStart() {
    return Date::fromYmd(2026, 1, 1);
}
// Orders crowd into June: a third of them go out in its four weeks.
Date outDate(int order) {
    // Order 3 goes out on June 4 and order 1 on January 2. The second branch also reaches June, so
    // the month holds more than the third placed there on purpose. No date leaves 2026.
    return order % 3 == 0 ? Date::fromYmd(2026, 6, 1).addDays(order % 28)
                          : yearStart().addDays(order % 365);
}
const char* statusOf(int order) {
    // The cancelled test comes first, so order 60, divisible by both 12 and 10, is CANCELLED. That
    // makes 833 cancelled orders and 834 quotes.
    return order % 12 == 0 ? "CANCELLED" : order % 10 == 0 ? "QUOTE" : "PLACED";
}
bool heldOf(int order) {
    // Independent of the status: order 60 is on hold and cancelled, order 30 on hold and a quote.
    return order % 15 == 0;
}
// The busiest week's Sunday-to-Sunday range, as the letters open on it.
Date busyStart() {
    return Date::fromYmd(2026, 6, 7);
}
Date busyEnd() {
    // This day belongs to the range, which therefore covers eight days.
    return Date::fromYmd(2026, 6, 14);
}

// Joins the field names with commas for CREATE TABLE. The columns come from the engine's own
// definitions, so the raw tables follow a change there without an edit here.
std::string columnsOf(const engine::TableDef& def) {
    std::string out;
    for (const engine::FieldDef& field : def.fields)
        out += (out.empty() ? "" : ", ") + field.name;
    return out;
}

// Owns the data folder, the engine's stores and the raw connection for the whole process. The
// private constructor leaves get as the way to reach it.
class Year {
public:
    // Built on the first call, which the benchmarks make before their timed loop, so loading is
    // not part of a measurement.
    static Year& get() {
        static Year year;
        return year;
    }

    // Declared before g, which is constructed with it. The benchmarks queue their answers here for
    // the procedures to use up.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    ReportServices services;
    sqlite3* raw = nullptr;

    // Releases in order of dependence: globals and work areas, the stores under them, the raw
    // connection, then the folder once its files are closed. Removal reports through an error
    // code, since a destructor must not throw.
    ~Year() {
        g.reset();
        store.reset();
        temp.reset();
        sqlite3_close(raw);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The exports write here, and the benchmarks clear their old workbooks from it.
    std::filesystem::path tempFolder() const { return g->paths().resolve(g->tempdir); }
    // The write benchmarks put their files here, apart from those the procedures make under the
    // same names.
    std::filesystem::path folder() const { return m_folder; }

private:
    Year() {
        // The random suffix gives each run an empty folder, which the table creation below
        // expects.
        m_folder = std::filesystem::temp_directory_path() /
                   ("zentu-exports-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_folder);
        g->KytOEGV();
        // Relative folders with backslashes, matching those created above; paths().resolve makes
        // real paths of them.
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->pgmdir = "pgm\\";
        g->tmppgmdir = "pgm\\";
        g->gvWsDate = Date::fromYmd(2026, 6, 17);
        // Runs after the globals are set up, because it opens the stores through their folders and
        // work areas.
        buildEngine();
        buildRaw();
    }

    void buildEngine() {
        store = engine::Store::open(g->paths().resolve(g->datadir));
        temp = engine::Store::open(g->paths().resolve(g->tempdir));
        store->createTable(d::Order::definition());
        store->createTable(d::AcctInfo::definition());
        store->createTable(d::IvcMas::definition());
        temp->createTable(d::MiscData::definition());
        auto& areas = g->workAreas();
        // MiscData needs a record in place, because the order history later puts its date range
        // into the first one.
        areas.use(temp, d::MiscData::kTable).appendBlank();
        areas.required(d::MiscData::kTable).update();
        auto& order = areas.use(store, d::Order::kTable);
        auto& customers = areas.use(store, d::AcctInfo::kTable);
        auto& invoices = areas.use(store, d::IvcMas::kTable);
        // One transaction covers the 23,000 appends of the three tables.
        engine::StoreTransaction load(*store);
        for (int n = 1; n <= kCustomers; ++n) {
            customers.append(
                {{std::string(d::AcctInfo::acctnum), account(n)},
                 {std::string(d::AcctInfo::typeabbr), std::string("CB")},
                 {std::string(d::AcctInfo::company), "Company " + std::to_string(n)},
                 {std::string(d::AcctInfo::lastname), "Family " + std::to_string(n % 400)},
                 {std::string(d::AcctInfo::city), std::string("Dunmere")},
                 {std::string(d::AcctInfo::phone), "555" + account(n) + "0"}});
        }
        // 1 + n % 3000 stays within the customers that exist, and each gets three or four
        // invoices. The dates run for 700 days from the start of 2025. Customer 000001 has
        // invoices 3000, 6000 and 9000, which fall 200, 400 and 600 days in, and by the same
        // spacing each customer has at least one invoice in 2026.
        for (int n = 1; n <= kInvoices; ++n) {
            invoices.append(
                {{std::string(d::IvcMas::invoicenbr), number("%07d", n)},
                 {std::string(d::IvcMas::custnumbr), account(1 + n % kCustomers)},
                 {std::string(d::IvcMas::invoicedt), Date::fromYmd(2025, 1, 1).addDays(n % 700)}});
        }
        // The order date lies 30 days before delivery, so orders of early January were entered in
        // 2025, while their delivery dates remain in the year.
        for (int n = 1; n <= kOrders; ++n) {
            order.append(
                {{std::string(d::Order::ordernumbr), number("%07d", n)},
                 {std::string(d::Order::custnumbr), account(1 + n % kCustomers)},
                 {std::string(d::Order::status), std::string(statusOf(n))},
                 {std::string(d::Order::orderhold1), heldOf(n)},
                 {std::string(d::Order::eventtype), std::string(kEvents[n % 5])},
                 {std::string(d::Order::billco), "Company " + std::to_string(n % kCustomers)},
                 {std::string(d::Order::billzip), std::string("12345")},
                 {std::string(d::Order::toshipdt), outDate(n)},
                 {std::string(d::Order::orderdt), outDate(n).addDays(-30)},
                 {std::string(d::Order::instoredt), outDate(n).addDays(2)}});
        }
        load.commit();
    }

    void buildRaw() {
        check(sqlite3_open((m_folder / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        // ord has two keys, one for ranges of the out date and one for the order number. ivc gets
        // none, since its query groups the whole table.
        exec(raw, "CREATE TABLE ord (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::Order::definition()) +
                      ", k_outaccor TEXT, k_ordernumbr TEXT);"
                      "CREATE INDEX ord_outaccor ON ord (k_outaccor, recno);"
                      "CREATE INDEX ord_number ON ord (k_ordernumbr, recno);"
                      "CREATE TABLE cust (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::AcctInfo::definition()) +
                      ", k_cbacctnum TEXT);"
                      "CREATE INDEX cust_acctnum ON cust (k_cbacctnum, recno);"
                      "CREATE TABLE ivc (recno INTEGER PRIMARY KEY, " +
                      columnsOf(d::IvcMas::definition()) + ");");
        exec(raw, "BEGIN");
        {
            // Columns that are not named stay NULL. The account is bound once and used again as
            // the key.
            RawStatement customer(raw, "INSERT INTO cust (acctnum, typeabbr, company, lastname, "
                                       "city, phone, k_cbacctnum) VALUES (?1, 'CB', ?2, ?3, "
                                       "'Dunmere', ?4, ?1)");
            for (int n = 1; n <= kCustomers; ++n) {
                const std::string number = account(n);
                const std::string company = "Company " + std::to_string(n);
                const std::string family = "Family " + std::to_string(n % 400);
                const std::string phone = "555" + number + "0";
                sqlite3_bind_text(customer.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(customer.get(), 2, company.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(customer.get(), 3, family.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(customer.get(), 4, phone.c_str(), -1, SQLITE_TRANSIENT);
                customer.step();
                customer.reset();
            }
            RawStatement invoice(raw, "INSERT INTO ivc (invoicenbr, custnumbr, invoicedt) "
                                      "VALUES (?1, ?2, ?3)");
            for (int n = 1; n <= kInvoices; ++n) {
                // The local string is already in scope in its own initializer and hides the
                // function of the same name, so the call has to be qualified.
                const std::string number = zentu::reports::number("%07d", n);
                const std::string customer = account(1 + n % kCustomers);
                const std::string day = Date::fromYmd(2025, 1, 1).addDays(n % 700).ymd8();
                sqlite3_bind_text(invoice.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(invoice.get(), 2, customer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(invoice.get(), 3, day.c_str(), -1, SQLITE_TRANSIENT);
                invoice.step();
                invoice.reset();
            }
            // k_outaccor joins out date, customer and order number: order 3 gets
            // 202606040000040000003. Its leading date turns a range of days into a range of the
            // index.
            RawStatement order(raw, "INSERT INTO ord (ordernumbr, custnumbr, status, orderhold1, "
                                    "eventtype, billco, billzip, toshipdt, orderdt, instoredt, "
                                    "k_outaccor, k_ordernumbr) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                    "'12345', ?7, ?8, ?9, ?7 || ?2 || ?1, ?1)");
            for (int n = 1; n <= kOrders; ++n) {
                const std::string number = zentu::reports::number("%07d", n);
                const std::string customer = account(1 + n % kCustomers);
                const std::string billco = "Company " + std::to_string(n % kCustomers);
                const std::string out = outDate(n).ymd8();
                const std::string entered = outDate(n).addDays(-30).ymd8();
                const std::string in = outDate(n).addDays(2).ymd8();
                // These strings end with the loop pass, so SQLite is told to copy them. Statuses
                // and event types are literals that outlive the statement and need no copy.
                sqlite3_bind_text(order.get(), 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 2, customer.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 3, statusOf(n), -1, SQLITE_STATIC);
                sqlite3_bind_int(order.get(), 4, heldOf(n));
                sqlite3_bind_text(order.get(), 5, kEvents[n % 5], -1, SQLITE_STATIC);
                sqlite3_bind_text(order.get(), 6, billco.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 7, out.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 8, entered.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(order.get(), 9, in.c_str(), -1, SQLITE_TRANSIENT);
                order.step();
                // Makes the statement ready for the next order; the old bindings remain until they
                // are replaced at the top of the loop.
                order.reset();
            }
        }
        // The inner scope has already ended the three prepared statements.
        exec(raw, "COMMIT");
    }

    std::filesystem::path m_folder;
};

// Every column of every row, as a workbook writer reads them.
std::size_t readAll(RawStatement& rows) {
    // Expects a statement that is bound but not yet stepped, and runs it to its end. No rows gives
    // 0.
    std::size_t count = 0;
    while (rows.step()) {
        // Asking for text makes SQLite convert numbers too, and DoNotOptimize keeps the unused
        // reads from being removed.
        for (int c = 0; c < sqlite3_column_count(rows.get()); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(rows.get(), c));
        ++count;
    }
    return count;
}

// The sheet of `fields` over every row of `table` in its current order.
platform::WorkbookSheet sheetOf(engine::OpenTable& table, const std::vector<std::string>& fields) {
    platform::WorkbookSheet sheet;
    // The names and the cells of a row are both taken in the order of fields, so a heading stays
    // above its own column.
    sheet.fieldNames = fields;
    // Nothing is filtered here: the caller decides through the table and its order what goes in.
    // The table is left at its end.
    for (table.goTop(); !table.eof(); table.skip()) {
        std::vector<platform::WorkbookCell> row;
        for (const std::string& field : fields)
            row.push_back(workbookCell(table, field));
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

void writeEach(benchmark::State& state, const std::filesystem::path& path,
               const platform::WorkbookSheet& sheet, platform::WorkbookFormat format) {
    // The sheet is complete before this loop starts, so the time covers encoding and writing
    // alone. All passes write the same path.
    for (auto _ : state) {
        if (!platform::writeWorkbook(path.string(), sheet, format).ok()) {
            state.SkipWithError("the workbook was not written");
            // SkipWithError does not leave a range-based loop by itself.
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(sheet.rows.size());
    // The size of the file left by the last pass.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sheet.rows.size()));
}

// ---- order history ---------------------------------------------------------------------------

void BM_OrderHistoryEngine(benchmark::State& state) {
    Year& y = Year::get();
    // Supplies the date range: ExportOr is given this function, which puts the first and last day
    // of the year into the MiscData record and writes it back. It looks the table up on each call
    // and does not hold on to it.
    const auto wholeYear = [&y] {
        engine::OpenTable& misc = y.g->workAreas().required(d::MiscData::kTable);
        misc.goTop();
        misc.replace({{d::MiscData::stdt, Value(yearStart())},
                      {d::MiscData::endt, Value(Date::fromYmd(2026, 12, 31))}});
        misc.update();
    };
    for (auto _ : state) {
        // Removing the old workbook and queueing the answers are kept out of the measured time.
        state.PauseTiming();
        std::filesystem::remove(y.tempFolder() / "OrdHist.xls");
        // The answers are used in the order queued, so these two lines must keep the order of the
        // questions. A pass adds exactly the two it needs.
        y.dialogs.answer(platform::Answer::No); // delivery dates
        y.dialogs.answer(platform::Answer::No); // quotes kept
        state.ResumeTiming();
        ExportOr(*y.g, wholeYear);
    }
    // Counts all orders looked at, although the cancelled ones are not exported.
    state.SetItemsProcessed(state.iterations() * kOrders);
}

void BM_OrderHistoryRaw(benchmark::State& state) {
    Year& y = Year::get();
    std::size_t rows = 0;
    for (auto _ : state) {
        // BETWEEN includes both ends, and eight-digit text dates compare in calendar order. As all
        // out dates lie in the year, just the 833 cancelled orders drop out and 9,167 rows remain.
        RawStatement select(y.raw, "SELECT ordernumbr, status, ordtot, orderdt, toshipdt, "
                                   "eventst, instoredt, invoicedt, billco, billcity, billzip, "
                                   "shipco, shipcity, shipzip, area, source, eventtype FROM ord "
                                   "WHERE toshipdt BETWEEN '20260101' AND '20261231' AND "
                                   "upper(status) NOT LIKE 'CAN%' ORDER BY toshipdt, k_ordernumbr");
        rows = readAll(select);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * kOrders);
}

// The order history's workbook alone: the year's orders and their 17 columns.
void BM_OrderHistoryWrite(benchmark::State& state) {
    Year& y = Year::get();
    engine::OpenTable& order = y.g->workAreas().required(d::Order::kTable);
    // sheetOf follows the current order, so this fixes the order of the rows. It applies no
    // selection, so the sheet has all 10,000 orders, including the cancelled ones that the raw
    // query leaves out.
    order.setOrder("ordernumbr");
    writeEach(state, y.folder() / "OrdHist.xls", sheetOf(order, orderHistoryFields()),
              platform::WorkbookFormat::Excel2Worksheet);
}

BENCHMARK(BM_OrderHistoryEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrderHistoryRaw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrderHistoryWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- customers -------------------------------------------------------------------------------

void BM_CustomersEngine(benchmark::State& state) {
    Year& y = Year::get();
    // Set once, as it is the same for all passes. It has to match the '20260101' in the raw query.
    y.g->gvLastSaleDt = yearStart();
    for (auto _ : state) {
        // Clearing the previous workbook and preparing the answer are not timed; building the form
        // is.
        state.PauseTiming();
        std::filesystem::remove(y.tempFolder() / "custlist.xls");
        y.dialogs.answer(platform::Answer::Yes); // every customer
        state.ResumeTiming();
        AcctLs form(*y.g, {});
        form.exportAndExit();
    }
    // Customers and invoices both count, as the sales dates come from going through the invoices.
    state.SetItemsProcessed(state.iterations() * (kCustomers + kInvoices));
}

void BM_CustomersRaw(benchmark::State& state) {
    Year& y = Year::get();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The inner query reduces the invoices to a first and last date per customer, and the test
        // on the last date comes after that, so the first date may still lie in 2025. The join
        // drops customers without invoices; here all 3,000 have a recent one and are returned.
        RawStatement select(y.raw, "SELECT c.*, s.first, s.last FROM cust c JOIN (SELECT "
                                   "custnumbr, min(invoicedt) AS first, max(invoicedt) AS last "
                                   "FROM ivc WHERE invoicedt <> '' GROUP BY custnumbr) s ON "
                                   "s.custnumbr = c.acctnum WHERE s.last >= '20260101' AND "
                                   "c.typeabbr = 'CB' ORDER BY c.k_cbacctnum, c.recno");
        rows = readAll(select);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * (kCustomers + kInvoices));
}

BENCHMARK(BM_CustomersEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CustomersRaw)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- letters ---------------------------------------------------------------------------------

void BM_LettersEngine(benchmark::State& state) {
    Year& y = Year::get();
    engine::OpenTable& ctrl = letterControl(*y.g);
    std::size_t rows = 0;
    for (auto _ : state) {
        // The control record is filled in again before each form is made, so a pass does not
        // depend on what the previous one left there.
        ctrl.goTop();
        ctrl.replace({{d::LtrCtrl::stdt, Value(busyStart())},
                      {d::LtrCtrl::endt, Value(busyEnd())},
                      {d::LtrCtrl::incnormal, Value(true)}});
        ctrl.update();
        LtrCtrlForm form(*y.g, y.services, {});
        form.makeFile();
        // Read from the table makeFile leaves open, inside the loop, and the last pass supplies
        // the counters.
        rows = static_cast<std::size_t>(y.g->workAreas().required("TmpOrdPk").recordCount());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

// The selection alone: TmpOrdPk made and filled, no workbook.
void BM_LettersSelection(benchmark::State& state) {
    Year& y = Year::get();
    // Sets the two dates alone; the other criteria keep their defaults.
    LetterCriteria week;
    week.start = busyStart();
    week.end = busyEnd();
    std::size_t rows = 0;
    for (auto _ : state)
        rows = selectLetterOrders(*y.g, week);
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

void BM_LettersRaw(benchmark::State& state) {
    Year& y = Year::get();
    const std::string from = busyStart().ymd8();
    // The day after the last one serves as an exclusive bound. Keys of June 14 are longer than
    // 20260614 and sort after it, so that text as the bound would lose the day.
    const std::string through = busyEnd().addDays(1).ymd8();
    std::size_t rows = 0;
    for (auto _ : state) {
        // WHERE 0 selects nothing, so the new table gets ord's columns and no rows. The INSERT
        // with SELECT * then depends on both having the same column order.
        exec(y.raw, "BEGIN; DROP TABLE IF EXISTS tmpordpk;"
                    "CREATE TABLE tmpordpk AS SELECT * FROM ord WHERE 0;");
        // Quotes are kept; orders on hold and cancelled ones are left out. Filling in key order
        // makes the row numbers follow out date, customer and order number.
        RawStatement pick(y.raw, "INSERT INTO tmpordpk SELECT * FROM ord WHERE k_outaccor >= ?1 "
                                 "AND k_outaccor < ?2 AND NOT orderhold1 AND upper(status) NOT "
                                 "LIKE 'CANCELLED%' ORDER BY k_outaccor, recno");
        sqlite3_bind_text(pick.get(), 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(pick.get(), 2, through.c_str(), -1, SQLITE_TRANSIENT);
        pick.step();
        // Indexed after the fill, so the inserts do not have to maintain it.
        exec(y.raw, "CREATE INDEX tmpordpk_number ON tmpordpk (ordernumbr); COMMIT");
        // Row order is the order of insertion, so the rows come back by out date without another
        // sort.
        RawStatement read(y.raw, "SELECT * FROM tmpordpk ORDER BY rowid");
        rows = readAll(read);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

// The letters' workbook alone: the busy week's orders with Order's columns but memos and cards.
void BM_LettersWrite(benchmark::State& state) {
    Year& y = Year::get();
    LetterCriteria week;
    week.start = busyStart();
    week.end = busyEnd();
    // Fills TmpOrdPk and leaves it open; the lookup on the next line depends on that. None of this
    // is timed.
    selectLetterOrders(*y.g, week);
    engine::OpenTable& picked = y.g->workAreas().required("TmpOrdPk");
    const platform::WorkbookSheet sheet = sheetOf(picked, toListFields(picked));
    writeEach(state, y.folder() / "ToList.xls", sheet, platform::WorkbookFormat::Excel5Workbook);
}

// The letters handle a single week, so they get five passes where the full-year exports get three.
BENCHMARK(BM_LettersEngine)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LettersSelection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LettersRaw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LettersWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace zentu::reports

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options from argv first, and the application object stays alive until the
    // last benchmark has ended.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
