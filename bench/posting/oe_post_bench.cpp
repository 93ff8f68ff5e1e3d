// Posting the invoice of a 500-line rental order paid in cash: the customer, receivable,
// invoice, recap and cash rows, each line's item (the release of its booked days, counters,
// last sale) and the ledger rows, in one step; against the same row changes made in raw SQLite
// in one transaction.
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
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace zentu;
using engine::Buffering;
using engine::UseMode;
using engine::Value;

constexpr int kLines = 500;
// Every line is booked for 2 units from the out to the in date, as order entry left it.
constexpr double kBookedQty = 2.0;
const engine::Date kOut = engine::Date::fromYmd(2026, 12, 10);
const engine::Date kIn = engine::Date::fromYmd(2026, 12, 12);
constexpr double kOnHand = 10.0;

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
                 {std::string(O::toshipdt), kOut},
                 {std::string(O::instoredt), kIn},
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
                          {std::string(L::orderqnty), kBookedQty},
                          {std::string(L::shipqnty), kBookedQty},
                          {std::string(L::priceext), 12.34}});
        };
        for (int n = 1; n <= kLines; ++n) {
            line("0004711", n);
            invt.append({{std::string(data::Invt::part_numbr), item(n)},
                         {std::string(data::Invt::salescat), "RENT"},
                         {std::string(data::Invt::on_hand), kOnHand}});
        }
        for (int n = 1; orders > 1 && n <= kLines; ++n) {
            line("0004712", n);
        }
        // The orders' bookings as order entry writes them: a detail row of each line's order
        // for each day, and the item's day row carrying every order's units. Written outside
        // the work areas, which the posting opens itself.
        {
            namespace AV = data::Avail;
            namespace AD = data::AvailDtl;
            engine::OpenTable days(data, AV::kTable);
            engine::OpenTable detail(data, AD::kTable);
            for (int n = 1; n <= kLines; ++n) {
                for (engine::Date day = kOut; day <= kIn; day = day.addDays(1)) {
                    for (const char* number : {"0004711", "0004712"}) {
                        if (number[6] == '2' && orders < 2)
                            continue;
                        detail.append({{std::string(AD::date), day},
                                       {std::string(AD::partnumbr), item(n)},
                                       {std::string(AD::ordernumbr), number},
                                       {std::string(AD::wsid), "WS1"},
                                       {std::string(AD::orderqty), kBookedQty}});
                    }
                    days.append({{std::string(AV::date), day},
                                 {std::string(AV::partnumbr), item(n)},
                                 {std::string(AV::owned), kOnHand},
                                 {std::string(AV::ordered), kBookedQty * orders},
                                 {std::string(AV::available), kOnHand - kBookedQty * orders}});
                }
            }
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

// Whether the postings gave back every booked unit: no day row still counts one ordered.
bool everyDayReleased(Workstation& ws) {
    engine::OpenTable days(ws.data, data::Avail::kTable);
    for (; !days.eof(); days.skip())
        if (days.number(data::Avail::ordered) != 0)
            return false;
    return true;
}

void BM_OEPostInvoiceOf500RentedLines(benchmark::State& state) {
    std::unique_ptr<Workstation> ws;
    for (auto _ : state) {
        state.PauseTiming();
        ws.reset();
        ws = std::make_unique<Workstation>();
        state.ResumeTiming();
        if (posting::OEPost(*ws->g, "INVOICE") != posting::PostOutcome::Posted)
            state.SkipWithError("not posted");
        state.PauseTiming();
        if (!everyDayReleased(*ws))
            state.SkipWithError("bookings not released");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OEPostInvoiceOf500RentedLines)->Unit(benchmark::kMillisecond);

void postFirstOfTwo(Workstation& ws);

// The same posting as the second of a session: the first invoice posted beforehand on the same
// stores, so that the tables, their statements and the stock log are there, as for every
// posting but the first the workstation makes after it starts.
void BM_OEPostSecondInvoiceOfTheSession(benchmark::State& state) {
    std::unique_ptr<Workstation> ws;
    for (auto _ : state) {
        state.PauseTiming();
        ws.reset();
        ws = std::make_unique<Workstation>(2);
        postFirstOfTwo(*ws);
        state.ResumeTiming();
        if (posting::OEPost(*ws->g, "INVOICE") != posting::PostOutcome::Posted)
            state.SkipWithError(("not posted: " + ws->dialogs.transcript()).c_str());
        state.PauseTiming();
        if (!everyDayReleased(*ws))
            state.SkipWithError("bookings not released");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OEPostSecondInvoiceOfTheSession)->Unit(benchmark::kMillisecond);

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first invoice posted on a workstation of both orders, and the working header turned to
// the second, as the second posting of a session finds them.
void postFirstOfTwo(Workstation& ws) {
    // Made before the first posting rather than in its step, as it was long ago: a table
    // made in the step changes the file's layout, after which SQLite prepares each of the
    // store's statements again at its next use.
    ws.data->createTable(data::CommitWatch::definition());
    if (posting::OEPost(*ws.g, "INVOICE") != posting::PostOutcome::Posted)
        throw std::runtime_error("first invoice not posted");
    auto& header = *ws.g->workAreas().find(data::TmpOrder::kTable);
    header.go(1);
    header.replace(data::Order::ordernumbr, Value("0004712"));
    header.update();
}

// The tables of the customer, the saved order, the invoice, its recaps, the receivable, the
// cash and the ledger: besides the lines, items and bookings, what a posting writes.
const std::string_view kAccountTables[] = {
    data::AcctInfo::kTable, data::Order::kTable,   data::IvcMas::kTable,   data::IvcRecap::kTable,
    data::ARTrns::kTable,   data::ARRecap::kTable, data::CashTrns::kTable, data::Ledger::kTable};

// A row the posting adds to one of those tables, or the fields it changes in one, every field
// and tag key as the engine's own posting of the same invoice leaves it (raw columns, as
// copyTable lays them out).
struct AccountRow {
    std::string table;
    std::int64_t recno = 0;
    bool added = false;
    std::vector<std::string> columns; // of a changed row: those changed
    std::vector<sqlite3_value*> values;
};

// What the engine's posting of the invoice writes to the account tables, found by posting it
// on a workstation of its own and comparing the tables before and after.
class AccountRows {
public:
    explicit AccountRows(bool secondInvoice) {
        namespace raw = availability::bench;
        Workstation ws(secondInvoice ? 2 : 1);
        if (secondInvoice)
            postFirstOfTwo(ws);
        sqlite3* before = nullptr;
        sqlite3* after = nullptr;
        sqlite3_open(":memory:", &before);
        sqlite3_open(":memory:", &after);
        const auto copyAll = [&](sqlite3* db) {
            for (std::string_view name : kAccountTables) {
                engine::OpenTable table(ws.data, name);
                raw::copyTable(db, table);
            }
        };
        copyAll(before);
        if (posting::OEPost(*ws.g, "INVOICE") != posting::PostOutcome::Posted)
            throw std::runtime_error("reference invoice not posted");
        copyAll(after);
        for (std::string_view name : kAccountTables) {
            const std::string table = raw::identifier(name);
            raw::Statement rows(after, ("SELECT * FROM " + table + " ORDER BY recno").c_str());
            raw::Statement old(before, ("SELECT * FROM " + table + " WHERE recno = ?1").c_str());
            while (rows.step()) {
                AccountRow row;
                row.table = std::string(name);
                row.recno = rows.columnInteger(0);
                old.integer(1, row.recno);
                row.added = !old.step();
                const int n = sqlite3_column_count(rows.get());
                for (int c = 1; c < n; ++c) {
                    sqlite3_value* now = sqlite3_column_value(rows.get(), c);
                    if (!row.added && sameValue(now, sqlite3_column_value(old.get(), c)))
                        continue;
                    row.columns.push_back(sqlite3_column_name(rows.get(), c));
                    row.values.push_back(sqlite3_value_dup(now));
                }
                old.reset();
                if (row.added || !row.values.empty())
                    m_rows.push_back(std::move(row));
            }
        }
        sqlite3_close(before);
        sqlite3_close(after);
        if (m_rows.size() < 10)
            throw std::runtime_error("the posting wrote fewer account rows than it does");
    }
    ~AccountRows() {
        for (AccountRow& row : m_rows)
            for (sqlite3_value* v : row.values)
                sqlite3_value_free(v);
    }
    AccountRows(const AccountRows&) = delete;
    AccountRows& operator=(const AccountRows&) = delete;

    // Writes them into `db`'s copies of the tables, each table's statements prepared once.
    void write(sqlite3* db) const {
        namespace raw = availability::bench;
        std::map<std::string, std::unique_ptr<raw::Statement>> statements;
        for (const AccountRow& row : m_rows) {
            std::string sql;
            if (row.added) {
                sql = "INSERT INTO " + raw::identifier(row.table) + " VALUES (?1";
                for (std::size_t c = 0; c < row.values.size(); ++c)
                    sql += ", ?" + std::to_string(c + 2);
                sql += ")";
            } else {
                sql = "UPDATE " + raw::identifier(row.table) + " SET ";
                for (std::size_t c = 0; c < row.columns.size(); ++c)
                    sql += (c ? ", " : "") + raw::identifier(row.columns[c]) + " = ?" +
                           std::to_string(c + 2);
                sql += " WHERE recno = ?1";
            }
            auto& s = statements[sql];
            if (!s)
                s = std::make_unique<raw::Statement>(db, sql.c_str());
            s->integer(1, row.recno);
            for (std::size_t c = 0; c < row.values.size(); ++c)
                sqlite3_bind_value(s->get(), static_cast<int>(c + 2), row.values[c]);
            s->run();
            if (sqlite3_changes(db) != 1)
                throw std::runtime_error("account row not written");
        }
    }

private:
    static bool sameValue(sqlite3_value* a, sqlite3_value* b) {
        const int type = sqlite3_value_type(a);
        if (type != sqlite3_value_type(b))
            return false;
        switch (type) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT:
            return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            const int bytes = sqlite3_value_bytes(a);
            return bytes == sqlite3_value_bytes(b) &&
                   std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b),
                               static_cast<std::size_t>(bytes)) == 0;
        }
        }
    }

    std::vector<AccountRow> m_rows;
};

// Record locks kept as the engine keeps them: a byte per record of a lock file, locked with an
// open-file-description lock that only another open of the file conflicts with.
struct RecordLocks {
    // The tables whose records the posting writes, each in its own run of bytes as the
    // engine keeps them: table t uses the bytes from (t + 1) << 32.
    enum Table : std::int64_t { Items, Detail, Days };
    int fd = -1;
    // With `useLocks`, each table's bytes lie where the workstation's store keeps them (it
    // numbers its tables from 1 in the order the Workstation makes them, the stock log 15th),
    // and the use byte of each of those 15 tables, all open while the posting runs, is
    // read-locked beforehand as the work areas hold them.
    bool engineIds = false;
    explicit RecordLocks(const std::string& path, bool useLocks = false) : engineIds(useLocks) {
        if (!path.empty())
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        for (std::int64_t table = 1; fd >= 0 && useLocks && table <= 15; ++table) {
            struct flock use {};
            use.l_type = F_RDLCK;
            use.l_whence = SEEK_SET;
            use.l_start = static_cast<off_t>((table + 1) << 32);
            use.l_len = 1;
            ::fcntl(fd, F_OFD_SETLK, &use);
        }
    }
    std::int64_t idOf(Table table) const {
        if (!engineIds)
            return table;
        return table == Items ? 12 : table == Days ? 13 : 14;
    }
    ~RecordLocks() {
        if (fd >= 0)
            ::close(fd);
    }
    RecordLocks(const RecordLocks&) = delete;
    RecordLocks& operator=(const RecordLocks&) = delete;
    bool set(short type, Table table, std::int64_t first, std::int64_t count) const {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = static_cast<off_t>((idOf(table) + 1) << 32) + first;
        lock.l_len = count;
        return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    }
    bool lock(Table table, std::int64_t recno) const { return set(F_WRLCK, table, recno, 1); }
    // Every record of each table, let go as one run per table.
    void releaseAll() const {
        if (fd >= 0)
            for (Table table : {Items, Detail, Days})
                set(F_UNLCK, table, 1, std::int64_t{1} << 31);
    }
};

// The same changes in raw SQLite, on the program's own line and item tables copied in whole
// (every field a column, every tag's key a column with its index, the same values): the lines
// read by the order's key, each line's booked days released as the posting releases them (on
// each day from the out to the in date, the order's detail row found by its key and its three
// quantities written by its record number, then the item's day row the same way, in the
// location's booking tables copied in whole), its item's five posted fields updated by its key;
// and in the customer, saved order, invoice, recap, receivable, cash and ledger tables, copied
// in whole too, the rows the engine's own posting of the invoice adds and the fields it changes,
// every field and tag key as that posting leaves them (AccountRows).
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
    // The second invoice of the session, 0004712, on the tables the second posting finds: each
    // day's detail rows of both orders side by side, so that the records it locks lie apart.
    bool secondInvoice = false;
    // The record locks in a lock file that also holds the use locks of the tables open, as
    // the engine's does (see RecordLocks).
    bool useLocks = false;
    // Each table the posting reads a record of read whole once by its record number, every
    // field and tag key, by a statement of its own made for it: a work area holds its whole
    // record, and its first read of a record reads it whole.
    bool wholeRecords = false;
};

// The statement that reads a record of a raw copy of `table` whole, listing each field and key
// as the engine's whole-record reads do.
std::string wholeRecordRead(engine::OpenTable& table) {
    namespace raw = availability::bench;
    std::string sql = "SELECT recno, del";
    for (const engine::FieldDef& f : table.fields())
        sql += ", +" + raw::identifier(f.name);
    for (const engine::TagDef& t : table.tags())
        sql += ", +" + raw::keyColumn(t.name);
    return sql + " FROM " + raw::identifier(table.tableName()) + " WHERE recno = ?1";
}

// Reads record 1 whole by `sql` in `db`: every column's value as the engine reads it.
void readWholeRecord(sqlite3* db, const std::string& sql, benchmark::State& state) {
    availability::bench::Statement read(db, sql.c_str());
    read.integer(1, 1);
    if (!read.step()) {
        state.SkipWithError("record to read whole missing");
        return;
    }
    std::size_t bytes = 0;
    for (int c = 0, n = sqlite3_column_count(read.get()); c < n; ++c) {
        sqlite3_value* v = sqlite3_column_value(read.get(), c);
        if (sqlite3_value_type(v) == SQLITE_TEXT)
            bytes += static_cast<std::size_t>(sqlite3_value_bytes(v));
    }
    benchmark::DoNotOptimize(bytes);
}

void rawSameRowChanges(benchmark::State& state, const RawExtras& extras) {
    namespace raw = availability::bench;
    namespace L = data::OrdItem;
    namespace V = data::Invt;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zentu-post-raw-" + std::to_string(getpid()) + ".db");
    const std::filesystem::path workFile = file.string() + ".work";
    const auto saleDay = engine::Date::fromYmd(2026, 12, 20);
    const std::string month = V::month(saleDay.month());
    const std::string invoice = extras.secondInvoice ? "0004712" : "0004711";
    const AccountRows accounts(extras.secondInvoice);
    std::string headerRead;
    std::vector<std::string> wholeReads;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
        sqlite3* work = nullptr;
        if (extras.headerCommit) {
            std::filesystem::remove(workFile);
            sqlite3_open(workFile.c_str(), &work);
            exec(work, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;");
        }
        {
            Workstation ws(extras.secondInvoice ? 2 : 1);
            engine::OpenTable lines(ws.data, L::kTable);
            engine::OpenTable invt(ws.data, V::kTable);
            raw::copyTable(db, lines);
            raw::copyTable(db, invt);
            engine::OpenTable days(ws.data, data::Avail::kTable);
            engine::OpenTable detail(ws.data, data::AvailDtl::kTable);
            raw::copyTable(db, days);
            raw::copyTable(db, detail);
            for (std::string_view name : kAccountTables) {
                engine::OpenTable table(ws.data, name);
                raw::copyTable(db, table);
            }
            if (work) {
                engine::OpenTable header(ws.temp, data::TmpOrder::kTable);
                raw::copyTable(work, header);
                if (extras.wholeRecords)
                    headerRead = wholeRecordRead(header);
            }
            if (extras.wholeRecords) {
                engine::OpenTable company(ws.data, data::CoCtrl::kTable);
                raw::copyTable(db, company);
                wholeReads.clear();
                for (std::string_view name :
                     {data::Order::kTable, data::AcctInfo::kTable, data::CoCtrl::kTable,
                      data::IvcMas::kTable, data::OrdItem::kTable, data::Invt::kTable,
                      data::Avail::kTable, data::AvailDtl::kTable, data::Ledger::kTable}) {
                    engine::OpenTable table(ws.data, name);
                    wholeReads.push_back(wholeRecordRead(table));
                }
            }
        }
        RecordLocks locks(extras.recordLocks ? file.string() + ".lck" : std::string(),
                          extras.useLocks);
        state.ResumeTiming();
        if (work && !headerRead.empty())
            readWholeRecord(work, headerRead, state);
        exec(db, "BEGIN IMMEDIATE");
        {
            raw::Statement read(db, ("SELECT " + raw::identifier(L::partnumbr) + ", " +
                                     raw::identifier(L::shipqnty) + " FROM " +
                                     raw::identifier(L::kTable) + " WHERE " +
                                     raw::keyColumn("ordln") + " >= '" + invoice + "' AND " +
                                     raw::keyColumn("ordln") + " < '" + invoice +
                                     "~' AND del = 0 ORDER BY " +
                                     raw::keyColumn("ordln") + ", recno")
                                        .c_str());
            namespace AV = data::Avail;
            namespace AD = data::AvailDtl;
            const auto rowOf = [&](std::string_view table, std::string_view tag,
                                   std::initializer_list<std::string_view> fields) {
                std::string sql = "SELECT recno";
                for (std::string_view f : fields)
                    sql += ", " + raw::identifier(f);
                return std::make_unique<raw::Statement>(
                    db, (sql + " FROM " + raw::identifier(table) + " WHERE " +
                         raw::keyColumn(tag) + " = ?1 AND del = 0 ORDER BY " +
                         raw::keyColumn(tag) + ", recno LIMIT 1")
                            .c_str());
            };
            const auto setRow = [&](std::string_view table,
                                    std::initializer_list<std::string_view> fields) {
                std::string sql = "UPDATE " + raw::identifier(table) + " SET ";
                int p = 1;
                for (std::string_view f : fields) {
                    sql += p > 1 ? ", " : "";
                    ++p;
                    sql += raw::identifier(f) + " = ?" + std::to_string(p);
                }
                return std::make_unique<raw::Statement>(db, (sql + " WHERE recno = ?1").c_str());
            };
            const auto detailRow =
                rowOf(AD::kTable, "dtpartord", {AD::orderqty, AD::subrent, AD::subbooked});
            const auto setDetail = setRow(AD::kTable, {AD::orderqty, AD::subrent, AD::subbooked});
            const auto dayRow = rowOf(AV::kTable, "dtpart",
                                      {AV::ordered, AV::available, AV::subrent, AV::subbooked});
            const auto setDay =
                setRow(AV::kTable, {AV::ordered, AV::available, AV::subrent, AV::subbooked});
            // What a row holding `held` gives back of `wanted`, as a release takes it.
            const auto heldPart = [](double wanted, double held) {
                return wanted > 0 && held > 0 ? std::min(wanted, held) : 0.0;
            };
            raw::Statement update(
                db, ("UPDATE " + raw::identifier(V::kTable) + " SET " +
                     raw::identifier(V::contractno) + " = '" + invoice + "', " + raw::identifier(month) +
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
            int released = 0;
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
                if (locks.fd >= 0 && !locks.lock(RecordLocks::Items, recno ? recno : updated + 1))
                    state.SkipWithError("record lock refused");
                // The item's on-hand quantity caps the day rows it owns; no day row here holds
                // more free units than that once released.
                for (engine::Date day = kOut; day <= kIn; day = day.addDays(1)) {
                    detailRow->text(1, day.ymd8() + part + invoice);
                    if (!detailRow->step()) {
                        detailRow->reset();
                        continue;
                    }
                    const std::int64_t detailRecno = detailRow->columnInteger(0);
                    const double held = detailRow->columnNumber(1);
                    const double qty = heldPart(kBookedQty, held);
                    const double sub = detailRow->columnNumber(2);
                    const double subBooked = detailRow->columnNumber(3);
                    detailRow->reset();
                    if (qty == 0)
                        continue;
                    if (locks.fd >= 0 && !locks.lock(RecordLocks::Detail, detailRecno))
                        state.SkipWithError("record lock refused");
                    setDetail->integer(1, detailRecno)
                        .number(2, held - qty)
                        .number(3, sub)
                        .number(4, subBooked)
                        .run();
                    dayRow->text(1, day.ymd8() + part);
                    if (dayRow->step()) {
                        const std::int64_t dayRecno = dayRow->columnInteger(0);
                        const double ordered = dayRow->columnNumber(1);
                        const double taken = heldPart(qty, ordered);
                        const double available = dayRow->columnNumber(2) + taken;
                        const double daySub = dayRow->columnNumber(3);
                        const double daySubBooked = dayRow->columnNumber(4);
                        dayRow->reset();
                        if (locks.fd >= 0 && !locks.lock(RecordLocks::Days, dayRecno))
                            state.SkipWithError("record lock refused");
                        setDay->integer(1, dayRecno)
                            .number(2, ordered - taken)
                            .number(3, available)
                            .number(4, daySub)
                            .number(5, daySubBooked)
                            .run();
                        released += sqlite3_changes(db);
                    } else {
                        dayRow->reset();
                    }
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
            if (released != 3 * kLines)
                state.SkipWithError("bookings not released");
        }
        accounts.write(db);
        // Read after the account rows are written: the invoice and ledger tables have none
        // before.
        for (const std::string& sql : wholeReads)
            readWholeRecord(db, sql, state);
        exec(db, "COMMIT");
        locks.releaseAll();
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

// All three, with the record locks kept among the use locks of the tables the posting has
// open, as the engine keeps them in one lock file: what those use locks cost each record lock.
void BM_OEPostRawWithLocksItemReadsHeaderCommitAndUseLocks(benchmark::State& state) {
    rawSameRowChanges(state, {.recordLocks = true,
                              .itemReadBeforeWrite = true,
                              .headerCommit = true,
                              .useLocks = true});
}
BENCHMARK(BM_OEPostRawWithLocksItemReadsHeaderCommitAndUseLocks)->Unit(benchmark::kMillisecond);

// All three, with each table the posting reads a record of read whole once, as a work area
// reads a record at its first look: what holding whole records costs the posting.
void BM_OEPostRawWithLocksItemReadsHeaderCommitAndWholeRecords(benchmark::State& state) {
    rawSameRowChanges(state, {.recordLocks = true,
                              .itemReadBeforeWrite = true,
                              .headerCommit = true,
                              .wholeRecords = true});
}
BENCHMARK(BM_OEPostRawWithLocksItemReadsHeaderCommitAndWholeRecords)
    ->Unit(benchmark::kMillisecond);

// All three for the second invoice of the session (beside BM_OEPostSecondInvoiceOfTheSession):
// the detail records it locks lie apart, one in two, so that the lock file holds each lock on
// its own rather than joined into runs with its neighbours.
void BM_OEPostRawSecondInvoiceWithLocksItemReadsAndHeaderCommit(benchmark::State& state) {
    rawSameRowChanges(state, {.recordLocks = true,
                              .itemReadBeforeWrite = true,
                              .headerCommit = true,
                              .secondInvoice = true});
}
BENCHMARK(BM_OEPostRawSecondInvoiceWithLocksItemReadsAndHeaderCommit)
    ->Unit(benchmark::kMillisecond);

// The same without the record locks: what they cost the second invoice is the difference.
void BM_OEPostRawSecondInvoiceWithItemReadsAndHeaderCommit(benchmark::State& state) {
    rawSameRowChanges(state,
                      {.itemReadBeforeWrite = true, .headerCommit = true, .secondInvoice = true});
}
BENCHMARK(BM_OEPostRawSecondInvoiceWithItemReadsAndHeaderCommit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
