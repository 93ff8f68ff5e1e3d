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

#include "../availability/raw_tables.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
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
    // `orders`: the invoice 0004711 and, with 2, a second one of the same 500 items, 0004712.
    explicit Workstation(int orders = 1)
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
        const auto order = [&](const char* number) {
            areas.find(O::kTable)->append(
                {{std::string(O::ordernumbr), number},
                 {std::string(O::custnumbr), "000101"},
                 {std::string(O::status), "IN"},
                 {std::string(O::typepay), "CASH"},
                 {std::string(O::toshipdt), engine::Date::fromYmd(2026, 12, 10)},
                 {std::string(O::instoredt), engine::Date::fromYmd(2026, 12, 12)},
                 {std::string(O::itemtotal), 12.34 * kLines},
                 {std::string(O::subtotal), 12.34 * kLines},
                 {std::string(O::ordtot), 12.34 * kLines},
                 {std::string(O::payment), 12.34 * kLines}});
        };
        order("0004711");
        if (orders > 1)
            order("0004712");
        auto& lines = *areas.find(data::OrdItem::kTable);
        auto& invt = *areas.find(data::Invt::kTable);
        engine::StoreTransaction writes(*data);
        const auto line = [&lines](const char* order, int n) {
            namespace L = data::OrdItem;
            lines.append({{std::string(L::ordernumbr), order},
                          {std::string(L::linenumbr), n},
                          {std::string(L::partnumbr), item(n)},
                          {std::string(L::salescat), "RENT"},
                          {std::string(L::orderqnty), 2.0},
                          {std::string(L::shipqnty), 2.0},
                          {std::string(L::priceext), 12.34}});
        };
        for (int n = 1; n <= kLines; ++n) {
            line("0004711", n);
            invt.append({{std::string(data::Invt::part_numbr), item(n)},
                         {std::string(data::Invt::salescat), "RENT"},
                         {std::string(data::Invt::on_hand), 10.0}});
        }
        for (int n = 1; orders > 1 && n <= kLines; ++n) {
            line("0004712", n);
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

// The same posting as the second of a session: the first invoice posted beforehand on the same
// stores, so that the tables, their statements and the stock log are there, as for every
// posting but the first the workstation makes after it starts.
void BM_OEPostSecondInvoiceOfTheSession(benchmark::State& state) {
    std::unique_ptr<Workstation> ws;
    for (auto _ : state) {
        state.PauseTiming();
        ws.reset();
        ws = std::make_unique<Workstation>(2);
        // Made before the first posting rather than in its step, as it was long ago: a table
        // made in the step changes the file's layout, after which SQLite prepares each of the
        // store's statements again at its next use.
        ws->data->createTable(data::CommitWatch::definition());
        if (posting::OEPost(*ws->g, "INVOICE") != posting::PostOutcome::Posted)
            state.SkipWithError("first not posted");
        auto& header = *ws->g->workAreas().find(data::TmpOrder::kTable);
        header.go(1);
        header.replace(data::Order::ordernumbr, Value("0004712"));
        header.update();
        state.ResumeTiming();
        if (posting::OEPost(*ws->g, "INVOICE") != posting::PostOutcome::Posted)
            state.SkipWithError(("not posted: " + ws->dialogs.transcript()).c_str());
    }
}
BENCHMARK(BM_OEPostSecondInvoiceOfTheSession)->Unit(benchmark::kMillisecond);

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Record locks kept as the engine keeps them: a byte per record of a lock file, locked with an
// open-file-description lock that only another open of the file conflicts with.
struct RecordLocks {
    static constexpr off_t kBase = off_t{1} << 32; // the first table's bytes
    int fd = -1;
    explicit RecordLocks(const std::string& path) {
        if (!path.empty())
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
    ~RecordLocks() {
        if (fd >= 0)
            ::close(fd);
    }
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;
    bool set(short type, std::int64_t first, std::int64_t count) const {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = kBase + first;
        lock.l_len = count;
        return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    }
    bool lock(std::int64_t recno) const { return set(F_WRLCK, recno, 1); }
    // The records 1 to `count`, let go as one run.
    void releaseAll(std::int64_t count) const {
        if (fd >= 0)
            set(F_UNLCK, 1, count);
    }
};

// The same changes in raw SQLite, on the program's own line and item tables copied in whole
// (every field a column, every tag's key a column with its index, the same values): the lines
// read by the order's key, each line's booking looked for on each day from the out to the in
// date (none is left), its item's five posted fields updated by its key; one row each in the
// customer, receivable, invoice, recap and cash tables, and the ledger rows.
// What a raw posting may pay besides the row work, each as the engine pays it (see the
// benchmarks below BM_RawSqliteSameRowChanges).
struct RawExtras {
    // A lock of its own on each item record written, taken before the write and let go as one
    // run once the step is committed: an open-file-description lock on a byte of a lock file.
    bool recordLocks = false;
    // Each item found by its key first, read with the fields the posting looks at, and then
    // written by its record number, as a work area moves onto a record and writes it.
    bool itemReadBeforeWrite = false;
    // The working order's header, in the workstation's own file, given the three fields an
    // invoice takes in a synced commit of its own once the step is kept.
    bool headerCommit = false;
};

void rawSameRowChanges(benchmark::State& state, const RawExtras& extras) {
    namespace raw = availability::bench;
    namespace L = data::OrdItem;
    namespace V = data::Invt;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zentu-post-raw-" + std::to_string(getpid()) + ".db");
    const std::filesystem::path workFile = file.string() + ".work";
    const auto saleDay = engine::Date::fromYmd(2026, 12, 20);
    const std::string month = V::month(saleDay.month());
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"
                 "CREATE TABLE acct (num TEXT PRIMARY KEY, bal REAL, ytd REAL, dec REAL);"
                 "CREATE TABLE rows (tbl TEXT, ivc TEXT, amount REAL);"
                 "CREATE TABLE booked (day INTEGER, part TEXT, ord TEXT, qty REAL, "
                 "PRIMARY KEY (day, part, ord));"
                 "INSERT INTO acct VALUES ('000101', 0, 0, 0);");
        sqlite3* work = nullptr;
        if (extras.headerCommit) {
            std::filesystem::remove(workFile);
            sqlite3_open(workFile.c_str(), &work);
            exec(work, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
        }
        {
            Workstation ws;
            engine::OpenTable lines(ws.data, L::kTable);
            engine::OpenTable invt(ws.data, V::kTable);
            raw::copyTable(db, lines);
            raw::copyTable(db, invt);
            if (work) {
                engine::OpenTable header(ws.temp, data::TmpOrder::kTable);
                raw::copyTable(work, header);
            }
        }
        RecordLocks locks(extras.recordLocks ? file.string() + ".lck" : std::string());
        state.ResumeTiming();
        exec(db, "BEGIN IMMEDIATE");
        {
            raw::Statement read(db, ("SELECT " + raw::identifier(L::partnumbr) + ", " +
                                     raw::identifier(L::shipqnty) + " FROM " +
                                     raw::identifier(L::kTable) + " WHERE " +
                                     raw::keyColumn("ordln") + " >= '0004711' AND " +
                                     raw::keyColumn("ordln") + " < '0004711~' AND del = 0 ORDER BY " +
                                     raw::keyColumn("ordln") + ", recno")
                                        .c_str());
            raw::Statement booked(db, "SELECT qty FROM booked WHERE day = ?1 AND part = ?2 AND "
                                      "ord = '0004711'");
            raw::Statement update(
                db, ("UPDATE " + raw::identifier(V::kTable) + " SET " +
                     raw::identifier(V::contractno) + " = '0004711', " + raw::identifier(month) +
                     " = " + raw::identifier(month) + " + ?2, " + raw::identifier(V::ptd_qty) +
                     " = " + raw::identifier(V::ptd_qty) + " + ?2, " +
                     raw::identifier(V::ytd_qty) + " = " + raw::identifier(V::ytd_qty) +
                     " + ?2, " + raw::identifier(V::last_sale) + " = ?3 WHERE " +
                     (extras.itemReadBeforeWrite ? std::string("recno")
                                                 : raw::keyColumn("itemnum")) +
                     " = ?1")
                        .c_str());
            std::unique_ptr<raw::Statement> find;
            if (extras.itemReadBeforeWrite)
                find = std::make_unique<raw::Statement>(
                    db, ("SELECT recno, " + raw::identifier(V::salescat) + ", " +
                         raw::identifier(V::nodeplete) + ", " + raw::identifier(V::desc) + ", " +
                         raw::identifier(month) + ", " + raw::identifier(V::ptd_qty) + ", " +
                         raw::identifier(V::ytd_qty) + ", " + raw::identifier(V::committed) +
                         " FROM " + raw::identifier(V::kTable) + " WHERE " +
                         raw::keyColumn("itemnum") + " = ?1 AND del = 0 ORDER BY " +
                         raw::keyColumn("itemnum") + ", recno LIMIT 1")
                            .c_str());
            int updated = 0;
            while (read.step()) {
                const std::string part(
                    reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0)));
                const double qty = sqlite3_column_double(read.get(), 1);
                std::int64_t recno = 0;
                if (find) {
                    find->text(1, part);
                    if (find->step())
                        recno = sqlite3_column_int64(find->get(), 0);
                    find->reset();
                }
                if (locks.fd >= 0 && !locks.lock(recno ? recno : updated + 1))
                    state.SkipWithError("record lock refused");
                for (int day = 20261210; day <= 20261212; ++day) {
                    booked.integer(1, day).text(2, part);
                    while (booked.step()) {
                    }
                    booked.reset();
                }
                if (find)
                    update.integer(1, recno);
                else
                    update.text(1, part);
                update.number(2, qty).integer(3, saleDay.dayNumber()).run();
                updated += sqlite3_changes(db);
            }
            if (updated != kLines)
                state.SkipWithError("items not updated");
        }
        exec(db,
             "UPDATE acct SET bal = bal + 6170, ytd = ytd + 6170, dec = dec + 6170;"
             "UPDATE acct SET bal = bal - 6170;"
             "INSERT INTO rows VALUES ('ARRecap', '0004711', 6170), ('ARRecap', '0004711', -6170),"
             "('ARTrns', '0004711', 6170), ('ARTrns', '0004711', -6170),"
             "('IvcMas', '0004711', 6170), ('IvcRecap', '0004711', 6170),"
             "('IvcRecap', '0004711', -6170), ('CashTrns', '0004711', 6170),"
             "('Ledger', '0004711', -6170), ('Ledger', '0004711', 6170);");
        exec(db, "COMMIT");
        locks.releaseAll(kLines);
        if (work) {
            namespace O = data::Order;
            exec(work, "BEGIN IMMEDIATE");
            raw::Statement header(
                work, ("UPDATE " + raw::identifier(data::TmpOrder::kTable) + " SET " +
                       raw::identifier(O::status) + " = 'POSTED', " +
                       raw::identifier(O::shippeddt) + " = ?1, " + raw::identifier(O::invoicedt) +
                       " = ?1 WHERE recno = 1")
                          .c_str());
            header.integer(1, saleDay.dayNumber()).run();
            if (sqlite3_changes(work) != 1)
                state.SkipWithError("header not written");
            exec(work, "COMMIT");
        }
        state.PauseTiming();
        sqlite3_close(db);
        sqlite3_close(work);
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    std::filesystem::remove(workFile);
    std::filesystem::remove(file.string() + ".lck");
}

void BM_RawSqliteSameRowChanges(benchmark::State& state) {
    rawSameRowChanges(state, {});
}
BENCHMARK(BM_RawSqliteSameRowChanges)->Unit(benchmark::kMillisecond);

// The yardstick with each item record locked for the program as the engine locks it.
void BM_OEPostRawWithRecordLocks(benchmark::State& state) {
    rawSameRowChanges(state, {.recordLocks = true});
}
BENCHMARK(BM_OEPostRawWithRecordLocks)->Unit(benchmark::kMillisecond);

// The yardstick with each item looked up and read before it is written by its record number.
void BM_OEPostRawWithItemReadBeforeWrite(benchmark::State& state) {
    rawSameRowChanges(state, {.itemReadBeforeWrite = true});
}
BENCHMARK(BM_OEPostRawWithItemReadBeforeWrite)->Unit(benchmark::kMillisecond);

// Both.
void BM_OEPostRawWithRecordLocksAndItemReads(benchmark::State& state) {
    rawSameRowChanges(state, {.recordLocks = true, .itemReadBeforeWrite = true});
}
BENCHMARK(BM_OEPostRawWithRecordLocksAndItemReads)->Unit(benchmark::kMillisecond);

// The yardstick with the working header's own synced commit after the step.
void BM_OEPostRawWithHeaderCommit(benchmark::State& state) {
    rawSameRowChanges(state, {.headerCommit = true});
}
BENCHMARK(BM_OEPostRawWithHeaderCommit)->Unit(benchmark::kMillisecond);

// All three.
void BM_OEPostRawWithLocksItemReadsAndHeaderCommit(benchmark::State& state) {
    rawSameRowChanges(state,
                      {.recordLocks = true, .itemReadBeforeWrite = true, .headerCommit = true});
}
BENCHMARK(BM_OEPostRawWithLocksItemReadsAndHeaderCommit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
