// Posting the invoice of a 500-line rental order paid in cash: the customer, receivable,
// invoice, recap and cash rows, each line's item (releases of an order with nothing left
// booked, counters, last sale) and the ledger rows, in one step; against the same row changes
// made in raw SQLite in one transaction.
#include "data/availability.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "platform/scripted_dialogs.h"
#include "posting/oe_post.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

constexpr int kLines = 500;

std::string item(int n) {
    return "ITEM" + std::to_string(n);
}

class Workstation {
public:
    Workstation()
        : m_root(std::filesystem::temp_directory_path() /
                 ("zentu-post-bench-" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "data" / "temp");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->tempdir = "data\\temp\\";
        g->IDataDir = "data\\";
        g->gvStartMode = "RENT";
        g->gvWsId = "WS1";
        g->gvWsDate = engine::Date::fromYmd(2026, 12, 20);
        g->gvOneTimePostDt = g->gvWsDate;
        data = engine::Store::open(m_root / "data");
        temp = engine::Store::open(m_root / "data" / "temp");
        for (const engine::TableDef& def :
             {data::Order::definition(), data::OrdItem::definition(), data::AcctInfo::definition(),
              data::IvcMas::definition(), data::IvcRecap::definition(), data::ARTrns::definition(),
              data::ARRecap::definition(), data::CashTrns::definition(), data::Ledger::definition(),
              data::LdgrMstr::definition(), data::CoCtrl::definition(), data::Invt::definition(),
              data::Avail::definition(), data::AvailDtl::definition()})
            data->createTable(def);
        temp->createTable(data::TmpOrder::definition());
        auto& areas = g->workAreas();
        for (std::string_view table :
             {data::Order::kTable, data::OrdItem::kTable, data::AcctInfo::kTable,
              data::IvcMas::kTable, data::IvcRecap::kTable, data::ARTrns::kTable,
              data::ARRecap::kTable, data::CashTrns::kTable, data::Ledger::kTable,
              data::LdgrMstr::kTable, data::Invt::kTable})
            areas.use(data, table, UseMode::Shared, Buffering::Row);
        areas.use(data, data::CoCtrl::kTable, UseMode::Shared, Buffering::None, "co_ctrl")
            .append({{std::string(data::CoCtrl::lc_rent), "40000"},
                     {std::string(data::CoCtrl::lc_cash), "11500"}});
        areas.find(data::AcctInfo::kTable)
            ->append({{std::string(data::AcctInfo::acctnum), "000101"},
                      {std::string(data::AcctInfo::typeabbr), "CB"}});
        namespace O = data::Order;
        areas.find(O::kTable)->append(
            {{std::string(O::ordernumbr), "0004711"},
             {std::string(O::custnumbr), "000101"},
             {std::string(O::status), "IN"},
             {std::string(O::typepay), "CASH"},
             {std::string(O::toshipdt), engine::Date::fromYmd(2026, 12, 10)},
             {std::string(O::instoredt), engine::Date::fromYmd(2026, 12, 12)},
             {std::string(O::itemtotal), 12.34 * kLines},
             {std::string(O::subtotal), 12.34 * kLines},
             {std::string(O::ordtot), 12.34 * kLines},
             {std::string(O::payment), 12.34 * kLines}});
        auto& lines = *areas.find(data::OrdItem::kTable);
        auto& invt = *areas.find(data::Invt::kTable);
        engine::StoreTransaction writes(*data);
        for (int n = 1; n <= kLines; ++n) {
            namespace L = data::OrdItem;
            lines.append({{std::string(L::ordernumbr), "0004711"},
                          {std::string(L::linenumbr), n},
                          {std::string(L::partnumbr), item(n)},
                          {std::string(L::salescat), "RENT"},
                          {std::string(L::orderqnty), 2.0},
                          {std::string(L::shipqnty), 2.0},
                          {std::string(L::priceext), 12.34}});
            invt.append({{std::string(data::Invt::part_numbr), item(n)},
                         {std::string(data::Invt::salescat), "RENT"},
                         {std::string(data::Invt::on_hand), 10.0}});
        }
        writes.commit();
        areas.use(temp, data::TmpOrder::kTable, UseMode::Exclusive)
            .append({{std::string(O::ordernumbr), "0004711"}});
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
};

void BM_OEPostInvoiceOf500RentedLines(benchmark::State& state) {
    std::unique_ptr<Workstation> ws;
    for (auto _ : state) {
        state.PauseTiming();
        ws.reset();
        ws = std::make_unique<Workstation>();
        state.ResumeTiming();
        if (posting::OEPost(*ws->g, "INVOICE") != posting::PostOutcome::Posted)
            state.SkipWithError("not posted");
    }
}
BENCHMARK(BM_OEPostInvoiceOf500RentedLines)->Unit(benchmark::kMillisecond);

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The same changes in raw SQLite: each line read, its booking looked for on each day from the
// out to the in date (none is left), and its item updated by key; one row each in the customer,
// receivable, invoice, recap and cash tables, and the ledger rows.
void BM_RawSqliteSameRowChanges(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zentu-post-raw-" + std::to_string(getpid()) + ".db");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
                 "CREATE TABLE invt (part TEXT PRIMARY KEY, cat TEXT, onhand REAL, ptd REAL, "
                 "ytd REAL, dec REAL, lastsale INTEGER, contract TEXT);"
                 "CREATE TABLE item (ord TEXT, line INTEGER, part TEXT, qty REAL, ext REAL, "
                 "PRIMARY KEY (ord, line));"
                 "CREATE TABLE acct (num TEXT PRIMARY KEY, bal REAL, ytd REAL, dec REAL);"
                 "CREATE TABLE rows (tbl TEXT, ivc TEXT, amount REAL);"
                 "CREATE TABLE booked (day INTEGER, part TEXT, ord TEXT, qty REAL, "
                 "PRIMARY KEY (day, part, ord));"
                 "INSERT INTO acct VALUES ('000101', 0, 0, 0);");
        exec(db, "BEGIN");
        for (int n = 1; n <= kLines; ++n) {
            const std::string sql = "INSERT INTO invt VALUES ('" + item(n) +
                                    "', 'RENT', 10, 0, 0, 0, 0, '');"
                                    "INSERT INTO item VALUES ('0004711', " +
                                    std::to_string(n) + ", '" + item(n) + "', 2, 12.34);";
            exec(db, sql.c_str());
        }
        exec(db, "COMMIT");
        state.ResumeTiming();
        exec(db, "BEGIN IMMEDIATE");
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* booked = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT qty FROM booked WHERE day = ?1 AND part = ?2 AND ord = "
                           "'0004711'",
                           -1, &booked, nullptr);
        sqlite3_prepare_v2(db, "SELECT part, qty FROM item WHERE ord = '0004711' ORDER BY line", -1,
                           &read, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE invt SET contract = '0004711', ptd = ptd + ?2, ytd = ytd + ?2, "
                           "dec = dec + ?2, lastsale = 1 WHERE part = ?1",
                           -1, &update, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            sqlite3_bind_text(booked, 2,
                              reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), -1,
                              SQLITE_TRANSIENT);
            for (int day = 20261210; day <= 20261212; ++day) {
                sqlite3_bind_int(booked, 1, day);
                while (sqlite3_step(booked) == SQLITE_ROW) {
                }
                sqlite3_reset(booked);
            }
            sqlite3_bind_text(update, 1,
                              reinterpret_cast<const char*>(sqlite3_column_text(read, 0)), -1,
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(update, 2, sqlite3_column_double(read, 1));
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(update);
        sqlite3_finalize(booked);
        exec(db,
             "UPDATE acct SET bal = bal + 6170, ytd = ytd + 6170, dec = dec + 6170;"
             "UPDATE acct SET bal = bal - 6170;"
             "INSERT INTO rows VALUES ('ARRecap', '0004711', 6170), ('ARRecap', '0004711', -6170),"
             "('ARTrns', '0004711', 6170), ('ARTrns', '0004711', -6170),"
             "('IvcMas', '0004711', 6170), ('IvcRecap', '0004711', 6170),"
             "('IvcRecap', '0004711', -6170), ('CashTrns', '0004711', 6170),"
             "('Ledger', '0004711', -6170), ('Ledger', '0004711', 6170);");
        exec(db, "COMMIT");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_RawSqliteSameRowChanges)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
