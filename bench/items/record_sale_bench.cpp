// RECORD SALE of a 500-line counter sale paid in cash on the demonstration installation as
// start-up opens it: the ledger-code pass over every line, the save marking it IN, the posting,
// the receipt to a file, the second save and the clearing for the next customer.
//
// RawRecordSaleRowWork is its yardstick: the rows a program written by hand would read and
// write for the same result, each step one commit (see it below), in tables of the engine's
// width with an index per tag, with SQLite itself. The RawRecordSaleRowWorkWith... yardsticks
// pay besides one promise of the engine each (see Promises), WithPromises every one of them.
#include "../../tests/support/demo_startup.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/shipped_layouts.h"
#include "engine/field_values.h"
#include "engine/locks.h"
#include "engine/text.h"
#include "items/kyt_itm_fm.h"
#include "items/payment_services.h"
#include "orders/clearing.h"
#include "orders/line_restore.h"
#include "orders/ord_place.h"
#include "orders/ordrload.h"
#include "platform/raw_print.h"
#include "platform/scripted_dialogs.h"
#include "report/report_writer.h"
#include "shell/procedure_registry.h"
#include "shell/startup_services.h"
#include "ui/window_registry.h"

#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace zentu;
namespace d = data;
using engine::Value;

class CounterPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Counter Receipt"}; }
    std::string systemDefault() const override { return "Counter Receipt"; }
};

class NoScreen : public report::ReportPresenter {
public:
    void preview(const report::Document&, report::ReportWriter&) override {}
    void show(const report::Document&) override {}
};

class Counter {
public:
    Counter()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-sale-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        layout = d::makeInstallation(m_root / "demo", d::InstallationKind::Demo);
        {
            engine::OpenTable ws(engine::Store::open(layout.control), d::WS::kTable);
            ws.goTop();
            ws.replace({{d::WS::startmode, Value(std::string("STORE"))},
                        {d::WS::wsivcfrm, Value(std::string("RCPT40"))},
                        {d::WS::wsivcprtr, Value(std::string("Counter Receipt"))}});
            ws.update();
        }
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), layout.startIn);
        orders::WorkingOrderServices base;
        base.procedures = &procedures;
        base.restoreLine = orders::restoreLine;
        working = orders::withLoading(base, booking);
        placing.working = working;
        orders::registerPlacingProcedures(procedures, *g, placing);
        orders::registerClearingProcedures(procedures, *g, working, {});
        zentu::testing::startAsFirstUser(*g, procedures, startup);

        auto& co = *g->workAreas().find("co_ctrl");
        co.replace(d::CoCtrl::checklc, Value(true));
        co.update();
        printers = std::make_unique<platform::Printers>(std::make_shared<CounterPrinters>());
        writer = std::make_unique<report::ReportWriter>(
            std::vector<std::filesystem::path>{d::shippedLayoutFolder()}, *printers, &screen);
        printing.writer = writer.get();
        printing.printers = printers.get();
        printing.rawPrinter = [this](const std::string&) {
            return std::make_unique<platform::FileRawPrinter>(m_root / "receipts.prn");
        };
        windows.setOpener("ShowChng", [] {});
        items::KytItmFmServices s;
        s.windows = &windows;
        s.procedures = &procedures;
        s.booking = booking;
        s.working = working;
        s.payment = items::paymentServices(*g, placing, printing, procedures, windows);
        window = std::make_unique<items::KytItmFm>(*g, s);
    }
    ~Counter() {
        window.reset();
        g.reset();
        std::filesystem::remove_all(m_root);
    }

    // 500 sold lines without ledger codes or categories, paid in full in cash, no customer.
    void keySale() {
        auto& lines = *g->workAreas().find(d::TmpItems::kTable);
        for (std::int64_t n = 1; n <= lines.recordCount(); ++n) {
            lines.go(n);
            lines.replace({{d::OrdItem::partnumbr, Value(std::string("PLATEPAPER"))},
                           {d::OrdItem::partdesc, Value(std::string("Paper plates pack of 50"))},
                           {d::OrdItem::orderqnty, Value(1.0)},
                           {d::OrdItem::shipqnty, Value(1.0)},
                           {d::OrdItem::price1, Value(6.0)},
                           {d::OrdItem::price2, Value(6.0)},
                           {d::OrdItem::priceext, Value(6.0)}});
            lines.update();
        }
        g->workAreas().find(d::AcctInfo::kTable)->go(1);
        g->nochanges = false;
        window->totals().CalcCmd();
        items::PaymentArea& pay = window->payment();
        pay.leavePayment(g->workAreas().find(d::TmpOrder::kTable)->number(d::Order::ordtot));
        pay.tick("Cash", true);
    }

    bool recorded() {
        auto& order = *g->workAreas().find(d::TmpOrder::kTable);
        order.go(1);
        return engine::isBlank(order.text(d::Order::ordernumbr)) &&
               order.number(d::Order::payment) == 0 && dialogs.unexpected().empty();
    }

    std::filesystem::path m_root;
    platform::ScriptedDialogs dialogs;
    d::InstallationLayout layout;
    std::unique_ptr<shell::Globals> g;
    shell::ProcedureRegistry procedures;
    shell::StartupServices startup;
    orders::LineBookingServices booking;
    orders::WorkingOrderServices working;
    orders::PlacingServices placing;
    std::unique_ptr<platform::Printers> printers;
    NoScreen screen;
    std::unique_ptr<report::ReportWriter> writer;
    printing::PrintingServices printing;
    ui::WindowRegistry windows;
    std::unique_ptr<items::KytItmFm> window;
};

void BM_RecordSaleOf500Lines(benchmark::State& state) {
    Counter counter;
    for (auto _ : state) {
        state.PauseTiming();
        counter.keySale();
        state.ResumeTiming();
        counter.window->payment().FinalIvcCmd();
        state.PauseTiming();
        if (!counter.recorded())
            state.SkipWithError(("not recorded: " + counter.dialogs.transcript()).c_str());
        counter.dialogs.clearTranscript();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordSaleOf500Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The tables of a sale kept with SQLite itself: the data folder's file with the temp folder's
// attached, so that a step writing both commits once across the two, as the engine's steps do.
// Each table has the engine table's width (a column per field, a key column per tag with its
// index); each row written is a whole row of the engine's shape: every field its type's value,
// character fields at full width.
//
// Promises are what the engine pays on top of that row work, each asked for alone:
// - fitting: every value written is fitted to its field by the engine's own code (cut or padded
//   to the width, numbers rounded and checked), as each write of the engine does;
// - recordLocks: every record written is locked (an open-file-description lock on the file's
//   lock file, with the program's table of holders, by the engine's own lock code) and stays
//   locked until its step ends, when the step's records are let go;
// - everyCommit: as many synced commits as the engine's sale makes (13), the program's writes
//   outside the steps below and its clearing's two more steps each committed on their own: 6
//   more in the temp folder's file and 1 more in the data file (the order number claimed).
struct Promises {
    bool fitting = false;
    bool recordLocks = false;
    bool everyCommit = false;
};

class RawSale {
public:
    struct Source {
        const char* schema; // "main" or "temp"
        engine::TableDef def;
    };

    RawSale(const std::filesystem::path& root, const std::vector<Source>& tables,
            Promises promises = {})
        : m_promises(promises) {
        rawsql::check(sqlite3_open((root / "data.db").c_str(), &m_db), m_db);
        rawsql::exec(m_db, rawsql::kStoreSettings);
        rawsql::exec(m_db, "ATTACH '" + (root / "temp.db").string() + "' AS work");
        rawsql::exec(m_db, "PRAGMA work.journal_mode = DELETE; PRAGMA work.synchronous = FULL");
        if (m_promises.recordLocks) {
            m_locks[0] = std::make_unique<engine::LockFile>(root / "data.lck");
            m_locks[1] = std::make_unique<engine::LockFile>(root / "temp.lck");
        }
        for (const Source& source : tables) {
            const bool temp = std::string(source.schema) == "temp";
            const std::string schema = temp ? "work" : "main";
            const std::string name = "t" + std::to_string(m_tables.size());
            std::string columns, places;
            int p = 1;
            for (std::size_t c = 0; c < source.def.fields.size(); ++c) {
                columns += ", c" + std::to_string(c);
                places += ", ?" + std::to_string(++p);
            }
            const int keys = static_cast<int>(source.def.tags.size());
            for (int k = 0; k < keys; ++k) {
                columns += ", k" + std::to_string(k);
                places += ", ?" + std::to_string(++p);
            }
            rawsql::exec(m_db, "CREATE TABLE " + schema + "." + name +
                                   " (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0" +
                                   columns + ")");
            for (int k = 0; k < keys; ++k) {
                rawsql::exec(m_db, "CREATE INDEX " + schema + "." + name + "_k" +
                                       std::to_string(k) + " ON " + name + " (k" +
                                       std::to_string(k) + ", recno)");
            }
            Table table;
            table.def = source.def;
            table.lockFile = temp ? 1 : 0;
            for (const engine::FieldDef& field : table.def.fields) {
                table.given.push_back(sampleOf(field));
                table.fitted.push_back(
                    engine::fieldValue(field, table.given.back(), table.def.name, 1));
            }
            table.keys = keys;
            table.write = std::make_unique<rawsql::RawStatement>(
                m_db, "INSERT OR REPLACE INTO " + schema + "." + name + " (recno" + columns +
                          ") VALUES (?1" + places + ")");
            table.read = std::make_unique<rawsql::RawStatement>(
                m_db, "SELECT * FROM " + schema + "." + name + " ORDER BY recno LIMIT ?1");
            table.clear =
                std::make_unique<rawsql::RawStatement>(m_db, "DELETE FROM " + schema + "." + name);
            if (keys > 0) {
                table.find = std::make_unique<rawsql::RawStatement>(
                    m_db, "SELECT recno FROM " + schema + "." + name + " WHERE k0 = ?1");
            }
            m_tables.push_back(std::move(table));
        }
    }
    ~RawSale() {
        m_tables.clear();
        sqlite3_close(m_db);
    }

    void begin() { rawsql::exec(m_db, "BEGIN"); }
    void commit() {
        rawsql::exec(m_db, "COMMIT");
        // The step's records are let go once it has ended, a run of neighbouring ones at a time.
        for (auto& [place, recnos] : m_lockedInStep)
            m_locks[place.first]->unlockRecords(place.second, std::move(recnos), this);
        m_lockedInStep.clear();
    }

    // Whole rows 1 to `rows` of table `t` written (made or replaced), keys by row.
    void write(std::size_t t, int rows) {
        Table& table = m_tables[t];
        sqlite3_stmt* s = table.write->get();
        const int columns = static_cast<int>(table.def.fields.size());
        for (int row = 1; row <= rows; ++row) {
            if (m_promises.recordLocks)
                lock(table, t, row);
            if (m_promises.fitting)
                for (std::size_t c = 0; c < table.fitted.size(); ++c)
                    engine::fitValue(table.def.fields[c], table.given[c], table.def.name, row,
                                     table.fitted[c]);
            const std::string key = keyOf(row);
            sqlite3_bind_int(s, 1, row);
            for (int c = 0; c < columns; ++c)
                bind(s, c + 2, table.fitted[static_cast<std::size_t>(c)]);
            for (int k = 0; k < table.keys; ++k)
                sqlite3_bind_text(s, columns + 2 + k, key.c_str(), -1, SQLITE_TRANSIENT);
            table.write->step();
            table.write->reset();
        }
    }
    // The first `rows` rows of table `t` read, every column.
    void read(std::size_t t, int rows) {
        const Table& table = m_tables[t];
        sqlite3_stmt* s = table.read->get();
        sqlite3_bind_int(s, 1, rows);
        while (table.read->step()) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        table.read->reset();
    }
    // Rows 1 to `rows` of table `t` looked up by their first key.
    void find(std::size_t t, int rows) {
        const Table& table = m_tables[t];
        sqlite3_stmt* s = table.find->get();
        for (int row = 1; row <= rows; ++row) {
            const std::string key = keyOf(row);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            while (table.find->step())
                benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            table.find->reset();
        }
    }
    void clear(std::size_t t) {
        m_tables[t].clear->step();
        m_tables[t].clear->reset();
    }

private:
    struct Table {
        engine::TableDef def;
        std::vector<engine::Value> given;  // the value each field is given
        std::vector<engine::Value> fitted; // as the field keeps it
        std::unique_ptr<rawsql::RawStatement> write;
        std::unique_ptr<rawsql::RawStatement> read;
        std::unique_ptr<rawsql::RawStatement> clear;
        std::unique_ptr<rawsql::RawStatement> find;
        int keys = 0;
        int lockFile = 0;
    };

    static std::string keyOf(int row) {
        char key[16];
        std::snprintf(key, sizeof key, "0001234%4d", row);
        return key;
    }
    // A line's value for a field of each type.
    static engine::Value sampleOf(const engine::FieldDef& field) {
        switch (field.type) {
        case engine::FieldType::Character:
            return Value(std::string("PLATEPAPER"));
        case engine::FieldType::Memo:
            return Value(std::string("Paper plates pack of 50"));
        case engine::FieldType::Numeric:
        case engine::FieldType::Currency:
            return Value(6.0);
        case engine::FieldType::Integer:
            return Value(std::int64_t{1});
        case engine::FieldType::Date:
            return Value(engine::Date::fromYmd(2026, 12, 28));
        case engine::FieldType::DateTime:
            return Value(engine::DateTime::fromStamp14("20261228120000"));
        case engine::FieldType::Logical:
            return Value(true);
        case engine::FieldType::Binary:
            return Value(Value::Bytes{});
        }
        return {};
    }
    // As the engine binds a value it keeps: text in place, dates as day numbers.
    static void bind(sqlite3_stmt* s, int i, const engine::Value& v) {
        if (const auto* text = std::get_if<std::string>(&v.storage()))
            sqlite3_bind_text(s, i, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else if (v.isNumber())
            sqlite3_bind_double(s, i, v.number());
        else if (v.isInteger())
            sqlite3_bind_int64(s, i, v.integer());
        else if (v.isLogical())
            sqlite3_bind_int(s, i, v.logical() ? 1 : 0);
        else if (v.isDate() && !v.date().isEmpty())
            sqlite3_bind_int64(s, i, v.date().dayNumber());
        else if (v.isDateTime() && !v.dateTime().isEmpty()) {
            const std::string stamp = v.dateTime().stamp14();
            sqlite3_bind_text(s, i, stamp.c_str(), static_cast<int>(stamp.size()),
                              SQLITE_TRANSIENT);
        } else
            sqlite3_bind_null(s, i);
    }
    // The record's lock, taken at its first write in the step and kept until the step ends.
    void lock(const Table& table, std::size_t t, int row) {
        engine::LockFile& locks = *m_locks[static_cast<std::size_t>(table.lockFile)];
        const auto id = static_cast<std::int64_t>(t);
        if (locks.holdsRecord(id, row, this))
            return;
        if (!locks.lockRecord(id, row, this))
            throw std::runtime_error("the record lock was refused");
        m_lockedInStep[{static_cast<std::size_t>(table.lockFile), id}].push_back(row);
    }

    Promises m_promises;
    sqlite3* m_db = nullptr;
    std::vector<Table> m_tables;
    std::unique_ptr<engine::LockFile> m_locks[2]; // of the data file and the temp file
    std::map<std::pair<std::size_t, std::int64_t>, std::vector<std::int64_t>> m_lockedInStep;
};

// What a program written by hand for the same result does, step by step, each step one commit
// (across both files where it writes both): the ledger codes read and write the 500 working
// lines; each save reads the working order, finds each saved line by its key, writes the order
// once, its 500 lines and a change-log row, and the working order's header and lines once
// each; the posting reads the lines, finds each line's item and writes the order, the lines,
// each line's item and the posting's rows (as many as the engine's posting writes); the print
// copy reads the lines and writes its 500 lines and the print settings; the clearing writes a
// blank working header and empties and makes the 500 blank working lines.
void rawRecordSale(benchmark::State& state, Promises promises) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zentu-sale-raw-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    {
        enum : std::size_t {
            Order,
            OrdItem,
            Invt,
            AcctInfo,
            IvcMas,
            IvcRecap,
            ARTrns,
            ARRecap,
            CashTrns,
            Ledger,
            ChngLog,
            TmpOrder,
            TmpItems,
            PrintLines,
            MiscData
        };
        RawSale sale(root,
                     {{"main", d::Order::definition()},
                      {"main", d::OrdItem::definition()},
                      {"main", d::Invt::definition()},
                      {"main", d::AcctInfo::definition()},
                      {"main", d::IvcMas::definition()},
                      {"main", d::IvcRecap::definition()},
                      {"main", d::ARTrns::definition()},
                      {"main", d::ARRecap::definition()},
                      {"main", d::CashTrns::definition()},
                      {"main", d::Ledger::definition()},
                      {"main", d::ChngLog::definition()},
                      {"temp", d::TmpOrder::definition()},
                      {"temp", d::TmpItems::definition()},
                      {"temp", d::OrdItem::definition()},
                      {"temp", d::MiscData::definition()}},
                     promises);
        constexpr int kLines = d::TmpItems::kLines;
        sale.begin();
        sale.write(TmpOrder, 1);
        sale.write(TmpItems, kLines);
        sale.commit();
        auto save = [&] {
            sale.begin();
            sale.read(TmpOrder, 1);
            sale.read(TmpItems, kLines);
            sale.find(OrdItem, kLines);
            sale.write(Order, 1);
            sale.write(OrdItem, kLines);
            sale.write(ChngLog, 1);
            sale.write(TmpOrder, 1);
            sale.write(TmpItems, kLines);
            sale.commit();
        };
        for (auto _ : state) {
            sale.begin(); // the ledger codes
            sale.read(TmpItems, kLines);
            sale.write(TmpItems, kLines);
            sale.commit();
            save();       // marking it IN
            sale.begin(); // the posting
            sale.read(OrdItem, kLines);
            sale.find(Invt, kLines);
            sale.write(Order, 1);
            sale.write(OrdItem, kLines);
            sale.write(Invt, kLines);
            sale.write(AcctInfo, 4);
            sale.write(IvcMas, 2);
            sale.write(IvcRecap, 2);
            sale.write(ARTrns, 2);
            sale.write(ARRecap, 2);
            sale.write(CashTrns, 1);
            sale.write(Ledger, 2);
            sale.commit();
            sale.begin(); // the print copy
            sale.read(OrdItem, kLines);
            sale.write(PrintLines, kLines);
            sale.write(MiscData, 1);
            sale.commit();
            save();       // the second save
            sale.begin(); // the clearing
            sale.write(TmpOrder, 1);
            sale.clear(TmpItems);
            sale.write(TmpItems, kLines);
            sale.commit();
            if (promises.everyCommit) {
                for (const auto& [table, commits] : {std::pair{TmpOrder, 6}, {Order, 1}}) {
                    for (int n = 0; n < commits; ++n) {
                        sale.begin();
                        sale.write(table, 1);
                        sale.commit();
                    }
                }
            }
        }
    }
    std::filesystem::remove_all(root);
}

void BM_RawRecordSaleRowWork(benchmark::State& state) {
    rawRecordSale(state, {});
}
BENCHMARK(BM_RawRecordSaleRowWork)->Unit(benchmark::kMillisecond);

void BM_RawRecordSaleRowWorkWithFitting(benchmark::State& state) {
    rawRecordSale(state, {.fitting = true});
}
BENCHMARK(BM_RawRecordSaleRowWorkWithFitting)->Unit(benchmark::kMillisecond);

void BM_RawRecordSaleRowWorkWithRecordLocks(benchmark::State& state) {
    rawRecordSale(state, {.recordLocks = true});
}
BENCHMARK(BM_RawRecordSaleRowWorkWithRecordLocks)->Unit(benchmark::kMillisecond);

void BM_RawRecordSaleRowWorkWithEveryCommit(benchmark::State& state) {
    rawRecordSale(state, {.everyCommit = true});
}
BENCHMARK(BM_RawRecordSaleRowWorkWithEveryCommit)->Unit(benchmark::kMillisecond);

// Every promise above at once: the yardstick of the engine's whole cost.
void BM_RawRecordSaleRowWorkWithPromises(benchmark::State& state) {
    rawRecordSale(state, {.fitting = true, .recordLocks = true, .everyCommit = true});
}
BENCHMARK(BM_RawRecordSaleRowWorkWithPromises)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
