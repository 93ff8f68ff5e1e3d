// The availability rebuild over a generated company: 10,000 saved orders of 10 rented lines,
// their out dates spread over a year, on 300 items. Beside it, two yardsticks in raw SQLite
// prepared statements, each in one transaction over tables of the same shape (a column per
// field, a key column per tag with its index): the floor, the finished day and detail rows
// inserted; and the same row work, the orders and lines read as the rebuild reads them and each
// day of each rented line's window sought, changed or added, ending with the same rows.
#include "availability/reset_avail.h"
#include "bench_location.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "../raw_sqlite.h"
#include "raw_location.h"
#include "raw_tables.h"
#include "shell/globals.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentu::availability {
namespace {

using bench::check;
using bench::kRawSchema;

using bench::freshFolder;
using bench::itemNumber;

// Builds one company through the engine and gets its booking rows in three ways, so that their
// times can be set side by side. The first benchmark runs ReAvail itself; the second collects the
// rows ReAvail left and inserts them into an empty database; the third copies the company's tables
// and lets RawRebuild work the rows out again. Only the third compares its result, through an
// Outcome taken from each side. All three build from the same fixed formulas, so they work on
// equal data, and each closes its stores and databases before deleting its folder.
constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 10;
constexpr int kItems = 300;

// Seven digits with leading zeros, so that text order is also number order: 42 becomes "0000042".
std::string orderNumber(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%07d", n);
    return buffer;
}

// Adds the order and line tables to the three that BenchLocation creates, and fills items, orders
// and lines. The day and detail tables stay empty until rebuild runs.
struct Company : bench::BenchLocation {
    explicit Company(const std::filesystem::path& root) : BenchLocation(root) {
        g.gvStartMode = "RENT";
        store->createTable(data::Order::definition());
        store->createTable(data::OrdItem::definition());
        // One transaction spans the whole load, which appends 300 items, 10,000 orders and 100,000
        // lines.
        engine::StoreTransaction load(*store);
        {
            engine::OpenTable items(store, data::Invt::kTable);
            for (int n = 1; n <= kItems; ++n)
                items.append({{std::string(data::Invt::part_numbr), itemNumber(n)},
                              {std::string(data::Invt::on_hand), 50.0},
                              {std::string(data::Invt::salescat), std::string("RENT")}});
            engine::OpenTable orders(store, data::Order::kTable);
            engine::OpenTable lines(store, data::OrdItem::kTable);
            const engine::Date first = engine::Date::fromYmd(2027, 1, 1);
            for (int n = 1; n <= kOrders; ++n) {
                // Order 1 leaves on January 2, order 364 on December 31, and order 365 wraps round
                // to January 1. The return is 0 to 2 days later, so a window covers one to three
                // days. Every fourth order is picked, which makes 2,500 picked and 7,500 placed.
                const engine::Date out = first.addDays(n % 365);
                orders.append(
                    {{std::string(data::Order::ordernumbr), orderNumber(n)},
                     {std::string(data::Order::cleared), std::string("Y")},
                     {std::string(data::Order::status), std::string(n % 4 ? "PLACED" : "PICKED")},
                     {std::string(data::Order::toshipdt), out},
                     {std::string(data::Order::instoredt), out.addDays(n % 3)},
                     {std::string(data::Order::longterm), true}});
                for (int line = 1; line <= kLinesPerOrder; ++line)
                    lines.append(
                        {{std::string(data::OrdItem::ordernumbr), orderNumber(n)},
                         {std::string(data::OrdItem::linenumbr), line},
                         {std::string(data::OrdItem::partnumbr),
                          itemNumber(1 + (n * 7 + line * 31) % kItems)},
                         {std::string(data::OrdItem::orderqnty), double(1 + (n + line) % 4)},
                         {std::string(data::OrdItem::salescat), std::string("RENT")}});
            }
        }
        // The block above has ended, so its tables are closed before the commit.
        load.commit();
    }

    // Any outcome but Rebuilt throws, so a refused run can't pass for a fast one. Clearing the
    // transcript keeps one run's dialog entries out of the next.
    void rebuild() {
        ReAvailOptions quiet;
        quiet.showMsgs = false;
        if (ReAvail(g, quiet) != RebuildOutcome::Rebuilt)
            throw std::runtime_error("rebuild refused");
        dialogs.clearTranscript();
    }
};

// Loading the company happens before the loop and isn't timed. All iterations use the same
// company, so the second and third start with the rows of the run before. The inner block destroys
// the tables and the company before the folder is removed, since Windows won't delete a file that
// is still open.
void ReAvailOverAYearOfOrders(benchmark::State& state) {
    const auto root = freshFolder("rebuild-engine");
    {
        Company company(root);
        for (auto _ : state)
            company.rebuild();
        engine::OpenTable days(company.store, data::Avail::kTable);
        engine::OpenTable detail(company.store, data::AvailDtl::kTable);
        state.counters["dayRows"] = double(days.recordCount());
        state.counters["detailRows"] = double(detail.recordCount());
    }
    std::filesystem::remove_all(root);
}
// The fixed count stops the library from choosing its own number of iterations, which keeps these
// long runs to three.
BENCHMARK(ReAvailOverAYearOfOrders)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the yardstick ----------------------------------------------------------------------------

struct DayRow {
    // The date is ymd8 text because it is both stored in the text column and joined into the keys.
    std::string date, item;
    double owned, ordered, available;
};
// Store code and sub-rent figures aren't carried; the insert writes an empty text and zeros for
// them.
struct DetailRow {
    std::string date, item, order, wsid;
    double qty;
};

// SQLite copies the bytes, which the key bindings depend on: they pass joined strings that die at
// the end of the call.
void bindText(sqlite3_stmt* s, int i, const std::string& value) {
    sqlite3_bind_text(s, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

// Times inserting alone, with no search and no arithmetic, since the rows come in finished.
void RawInsertOfTheSameRows(benchmark::State& state) {
    // The rows a rebuild makes, taken once from the engine.
    std::vector<DayRow> dayRows;
    std::vector<DetailRow> detailRows;
    const auto engineRoot = freshFolder("rebuild-rows");
    {
        Company company(engineRoot);
        // The booking tables are empty before this, so the rebuild has to run before they are
        // read.
        company.rebuild();
        engine::OpenTable days(company.store, data::Avail::kTable);
        for (days.goTop(); !days.eof(); days.skip())
            dayRows.push_back({days.date(data::Avail::date).ymd8(),
                               days.text(data::Avail::partnumbr), days.number(data::Avail::owned),
                               days.number(data::Avail::ordered),
                               days.number(data::Avail::available)});
        engine::OpenTable detail(company.store, data::AvailDtl::kTable);
        for (detail.goTop(); !detail.eof(); detail.skip())
            detailRows.push_back(
                {detail.date(data::AvailDtl::date).ymd8(), detail.text(data::AvailDtl::partnumbr),
                 detail.text(data::AvailDtl::ordernumbr), detail.text(data::AvailDtl::wsid),
                 detail.number(data::AvailDtl::orderqty)});
    }
    std::filesystem::remove_all(engineRoot);

    for (auto _ : state) {
        // Folder, file and tables are made off the clock. Each iteration needs a new database, as
        // the inserts would otherwise pile up on the rows of the last one. Preparing the
        // statements, the transaction and finalizing are all timed.
        state.PauseTiming();
        const auto root = freshFolder("rebuild-raw");
        sqlite3* db = nullptr;
        check(sqlite3_open((root / "raw.db").c_str(), &db), db);
        check(sqlite3_exec(db, kRawSchema, nullptr, nullptr, nullptr), db);
        state.ResumeTiming();

        sqlite3_stmt* addDay = nullptr;
        sqlite3_stmt* addDetail = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO avail (date, partnumbr, owned, ordered, available,"
                                 " prioravail, subrent, subbooked, k_dtpart, k_partdt) VALUES"
                                 " (?1, ?2, ?3, ?4, ?5, 0, 0, 0, ?6, ?7)",
                                 -1, &addDay, nullptr),
              db);
        check(sqlite3_prepare_v2(db,
                                 "INSERT INTO availdtl (date, partnumbr, ordernumbr, wsid,"
                                 " orderqty, storecd, subrent, subbooked, k1, k2, k3, k4, k5, k6,"
                                 " k7, k8) VALUES (?1, ?2, ?3, ?4, ?5, '', 0, 0, ?6, ?7, ?8, ?9,"
                                 " ?10, ?11, ?12, ?13)",
                                 -1, &addDetail, nullptr),
              db);
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (const DayRow& r : dayRows) {
            bindText(addDay, 1, r.date);
            bindText(addDay, 2, r.item);
            sqlite3_bind_double(addDay, 3, r.owned);
            sqlite3_bind_double(addDay, 4, r.ordered);
            sqlite3_bind_double(addDay, 5, r.available);
            // The two day keys hold the same parts in opposite order, one for searching by date
            // and one by item.
            bindText(addDay, 6, r.date + r.item);
            bindText(addDay, 7, r.item + r.date);
            check(sqlite3_step(addDay), db);
            // Bindings outlast the reset, but every parameter is bound again for the next row, so
            // nothing leaks from one row into another.
            sqlite3_reset(addDay);
        }
        for (const DetailRow& r : detailRows) {
            bindText(addDetail, 1, r.date);
            bindText(addDetail, 2, r.item);
            bindText(addDetail, 3, r.order);
            bindText(addDetail, 4, r.wsid);
            sqlite3_bind_double(addDetail, 5, r.qty);
            // Parameters 6 to 13 go to k1 to k8 and must join the same parts in the same order as
            // moveOrder does.
            bindText(addDetail, 6, r.date + r.item + r.order);
            bindText(addDetail, 7, r.wsid + r.item + r.date);
            bindText(addDetail, 8, r.item + r.date + r.wsid);
            bindText(addDetail, 9, r.item + r.date + r.order);
            bindText(addDetail, 10, r.wsid + r.order);
            bindText(addDetail, 11, r.item + r.order);
            bindText(addDetail, 12, r.date + r.order);
            bindText(addDetail, 13, r.order + r.date + r.item);
            check(sqlite3_step(addDetail), db);
            sqlite3_reset(addDetail);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        // The statements go first, because sqlite3_close refuses to close a connection that still
        // has any.
        sqlite3_finalize(addDay);
        sqlite3_finalize(addDetail);

        state.PauseTiming();
        sqlite3_close(db);
        std::filesystem::remove_all(root);
        // The clock has to be running when the loop goes round, since the next iteration begins by
        // pausing it.
        state.ResumeTiming();
    }
    state.counters["dayRows"] = double(dayRows.size());
    state.counters["detailRows"] = double(detailRows.size());
}
BENCHMARK(RawInsertOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the yardstick of the same row work -------------------------------------------------------

// What a rebuild leaves in the two booking tables: their live rows counted, and a sum of one
// hash per row of its date, item, order and quantities, which the order of the rows leaves alone.
struct Outcome {
    long dayRows = 0;
    long detailRows = 0;
    // Day and detail hashes go into one sum, which wraps harmlessly at 64 bits. Adding, unlike
    // xor, doesn't let two equal rows cancel each other out.
    std::uint64_t checksum = 0;
    bool operator==(const Outcome&) const = default;
};

// Rounding to four decimals keeps tiny floating-point differences between the two sides out of the
// hash: 3 and 3.00001 both give "|3.0000". The leading bar separates the figure from what comes
// before it.
std::string figure(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "|%.4f", value);
    return buffer;
}

// Hashes a text such as "1|ITEM0001|50.0000|3.0000|47.0000|0.0000|0.0000" for day number 1. Both
// sides must pass the same fields in the same order. The values of std::hash are only comparable
// within one run of the program, so they shouldn't be stored.
std::uint64_t dayHash(std::int64_t day, const std::string& item, double owned, double ordered,
                      double available, double subrent, double subbooked) {
    return std::hash<std::string>{}(std::to_string(day) + "|" + item + figure(owned) +
                                    figure(ordered) + figure(available) + figure(subrent) +
                                    figure(subbooked));
}

// Texts are hashed byte for byte, trailing spaces included, so a station or store code padded
// differently on one side counts as a different row.
std::uint64_t detailHash(std::int64_t day, const std::string& item, const std::string& order,
                         const std::string& wsid, const std::string& storeCd, double qty,
                         double subrent, double subbooked) {
    return std::hash<std::string>{}(std::to_string(day) + "|" + item + "|" + order + "|" + wsid +
                                    "|" + storeCd + figure(qty) + figure(subrent) +
                                    figure(subbooked));
}

// The row counts rise in the loop's step, together with the skip, so each row visited is hashed
// and counted once.
Outcome engineOutcome(const std::shared_ptr<engine::Store>& store) {
    namespace AV = data::Avail;
    namespace AD = data::AvailDtl;
    Outcome out;
    engine::OpenTable days(store, AV::kTable);
    for (days.goTop(); !days.eof(); days.skip(), ++out.dayRows)
        out.checksum += dayHash(days.date(AV::date).dayNumber(), days.text(AV::partnumbr),
                                days.number(AV::owned), days.number(AV::ordered),
                                days.number(AV::available), days.number(AV::subrent),
                                days.number(AV::subbooked));
    engine::OpenTable detail(store, AD::kTable);
    for (detail.goTop(); !detail.eof(); detail.skip(), ++out.detailRows)
        out.checksum += detailHash(detail.date(AD::date).dayNumber(), detail.text(AD::partnumbr),
                                   detail.text(AD::ordernumbr), detail.text(AD::wsid),
                                   detail.text(AD::storecd), detail.number(AD::orderqty),
                                   detail.number(AD::subrent), detail.number(AD::subbooked));
    return out;
}

// The copied tables keep dates as day numbers, so column 0 goes into the hash as it is, matching
// dayNumber on the engine's side. Both statements are finalized on return and leave no read open
// for the next run.
Outcome rawOutcome(sqlite3* db) {
    Outcome out;
    bench::Statement days(db, "SELECT date, partnumbr, owned, ordered, available, subrent,"
                              " subbooked FROM \"Avail\" WHERE del = 0");
    for (; days.step(); ++out.dayRows)
        out.checksum += dayHash(days.columnInteger(0), days.columnText(1), days.columnNumber(2),
                                days.columnNumber(3), days.columnNumber(4), days.columnNumber(5),
                                days.columnNumber(6));
    bench::Statement detail(db, "SELECT date, partnumbr, ordernumbr, wsid, storecd, orderqty,"
                                " subrent, subbooked FROM \"AvailDtl\" WHERE del = 0");
    for (; detail.step(); ++out.detailRows)
        out.checksum += detailHash(detail.columnInteger(0), detail.columnText(1),
                                   detail.columnText(2), detail.columnText(3),
                                   detail.columnText(4), detail.columnNumber(5),
                                   detail.columnNumber(6), detail.columnNumber(7));
    return out;
}

// The rebuild's row work by hand over the copied tables: the booking tables emptied, the open
// orders read on their cleared tag pass by pass (picked, then placed, then the held ones) with
// their lines on the line tag, and for each rented line each day of its window booked: the
// order's detail row of the day sought on its key and changed or added with all its keys, then
// the day row of item and date sought and changed or added with the item's on-hand figure,
// looked up once per item. All in one transaction.
class RawRebuild {
public:
    // The connection is borrowed and must outlive the object. Both codes must arrive padded to
    // their field widths, because they go into columns and keys unchanged.
    RawRebuild(sqlite3* db, std::string wsid, std::string storeCd)
        : m_db(db), m_wsid(std::move(wsid)), m_storeCd(std::move(storeCd)) {}

    // Deleting comes after BEGIN, so emptying and refilling are one transaction. The statements
    // are prepared anew in each run and count towards its time.
    void run() {
        rawsql::exec(m_db, "BEGIN");
        rawsql::exec(m_db, "DELETE FROM \"Avail\"; DELETE FROM \"AvailDtl\"");
        Statements s(m_db);
        // Each run looks the items up again, so later runs don't gain from the first one's cache.
        m_onHand.clear();
        struct Pass {
            const char* cleared;
            const char* status;
        };
        // The generated orders are all cleared with "Y", so the first two passes do all the
        // booking. The last two start at " PLACED" and " PICKED", meet an order with "Y" at once
        // and stop.
        static constexpr Pass kPasses[] = {
            {"Y", "PICKED"}, {"Y", "PLACED"}, {" ", "PLACED"}, {" ", "PICKED"}};
        for (const Pass& p : kPasses) {
            // The search starts at the first key not below, for example, "YPICKED", because the
            // stored key may go on after that prefix.
            s.orders.text(1, std::string(p.cleared) + p.status);
            while (s.orders.step()) {
                // The query has no upper bound. Without this stop the "YPICKED" pass would read on
                // into the placed orders, which the next pass would then book a second time.
                if (s.orders.columnText(0) != p.cleared ||
                    !s.orders.columnText(1).starts_with(p.status))
                    break;
                const std::string order = s.orders.columnText(2);
                const bool picked = std::string_view(p.status) == "PICKED" &&
                                    std::string_view(p.cleared) == "Y";
                s.lines.text(1, order);
                // The lines are bounded in the same way: reading ends at the first line that
                // belongs to another order.
                while (s.lines.step() && s.lines.columnText(1) == order)
                    bookLine(s, order, picked);
                // A statement that has been stepped can't take new bindings until it is reset, and
                // the next order binds this one again.
                s.lines.reset();
            }
            s.orders.reset();
        }
        rawsql::exec(m_db, "COMMIT");
    }

private:
    struct Statements {
        // The searches with LIMIT 1 take the live row with the lowest record number when several
        // share a key. The orders and lines queries stay open while the others run, so each needs
        // a statement of its own.
        explicit Statements(sqlite3* db)
            : orders(db, "SELECT cleared, status, ordernumbr, toshipdt, instoredt FROM \"Order\""
                         " WHERE k_cleared >= ?1 AND del = 0 ORDER BY k_cleared, recno"),
              lines(db, "SELECT recno, ordernumbr, partnumbr, salescat, nodeplete, orderqnty,"
                        " subcount, subvendnum FROM \"OrdItem\" WHERE k_ordln >= ?1 AND del = 0"
                        " ORDER BY k_ordln, recno"),
              coverLine(db, "UPDATE \"OrdItem\" SET subcount = ?2 WHERE recno = ?1"),
              item(db, "SELECT on_hand FROM \"Invt\" WHERE k_itemnum = ?1 AND del = 0"
                       " ORDER BY k_itemnum, recno LIMIT 1"),
              findDetail(db, "SELECT recno, orderqty, subrent, subbooked FROM \"AvailDtl\""
                             " WHERE k_dtpartord = ?1 AND del = 0 ORDER BY k_dtpartord, recno"
                             " LIMIT 1"),
              changeDetail(db, "UPDATE \"AvailDtl\" SET orderqty = ?2, subrent = ?3,"
                               " subbooked = ?4 WHERE recno = ?1"),
              addDetail(db, "INSERT INTO \"AvailDtl\" (date, partnumbr, ordernumbr, wsid,"
                            " orderqty, storecd, subrent, subbooked, k_dtpartord, k_idpartdt,"
                            " k_partdtid, k_partdtord, k_idord, k_partord, k_dtord, k_orddtpart)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
                            " ?14, ?15, ?16)"),
              findDay(db, "SELECT recno, ordered, available, subrent, subbooked FROM \"Avail\""
                          " WHERE k_dtpart = ?1 AND del = 0 ORDER BY k_dtpart, recno LIMIT 1"),
              changeDay(db, "UPDATE \"Avail\" SET ordered = ?2, available = ?3, subrent = ?4,"
                            " subbooked = ?5 WHERE recno = ?1"),
              addDay(db, "INSERT INTO \"Avail\" (date, partnumbr, owned, ordered, available,"
                         " prioravail, subrent, subbooked, k_dtpart, k_partdt) VALUES (?1, ?2,"
                         " ?3, ?4, ?5, 0, ?6, ?7, ?8, ?9)") {}
        bench::Statement orders, lines, coverLine, item, findDetail, changeDetail, addDetail,
            findDay, changeDay, addDay;
    };

    // The line the lines statement stands on, under `order`.
    void bookLine(Statements& s, const std::string& order, bool picked) {
        // Needs both the orders and the lines statement standing on a row, since quantities come
        // from the line and dates from the order. Lines outside the RENT category or with the
        // nodeplete mark set book nothing.
        bench::Statement& line = s.lines;
        if (!line.columnText(3).starts_with("RENT") || line.columnInteger(4) != 0)
            return;
        const std::string item = line.columnText(2);
        const double qty = line.columnNumber(5);
        double subcount = line.columnNumber(6);
        // A picked order's cover never exceeds what it ships.
        if (picked && (qty >= 0 ? subcount > qty : subcount < qty)) {
            // The comparison turns round for negative quantities: with 4 ordered a cover of 6
            // becomes 4, and with -2 a cover of -5 becomes -2. The capped figure is written back
            // even if the line then books no day. The open lines query isn't disturbed, as
            // subcount is no part of the key it follows.
            subcount = qty;
            s.coverLine.integer(1, line.columnInteger(0)).number(2, subcount);
            s.coverLine.run();
        }
        // A vendor field that is empty or all spaces counts as none. A cover of 2 without a vendor
        // still adds 2 to subrent but 0 to subbooked.
        const double subbooked =
            line.columnText(7).find_first_not_of(' ') == std::string::npos ? 0 : subcount;

        // The window, cut to two years; a line without one, or with nothing to book, books no day.
        const auto dateAt = [&](int column) {
            // NULL is tested first because reading it as an integer gives 0, which would pass for
            // a day number.
            return sqlite3_column_type(s.orders.get(), column) == SQLITE_NULL
                       ? engine::Date()
                       : engine::Date::fromDayNumber(s.orders.columnInteger(column));
        };
        const engine::Date out = dateAt(3);
        engine::Date in = dateAt(4);
        // Leaving and returning on the same day is a valid window of one day.
        if (out.isEmpty() || in.isEmpty() || in < out || (qty == 0 && subcount == 0))
            return;
        // Both ends are booked, so the longest window is 731 days.
        if (out.daysUntil(in) > 730)
            in = out.addDays(730);

        const double owned = onHand(s, item);
        // Out on January 2 and in on January 3 makes two calls, one for each day.
        for (engine::Date day = out; day <= in; day = day.addDays(1))
            bookDay(s, day, item, order, owned, qty, subcount, subbooked);
    }

    // The item's on-hand figure, read once per item: nothing changes an item during a rebuild.
    double onHand(Statements& s, const std::string& item) {
        // An item that isn't found is remembered as 0, so it too is searched only once. The figure
        // is read before the reset, which ends access to the row.
        auto known = m_onHand.find(item);
        if (known == m_onHand.end()) {
            s.item.text(1, item);
            known = m_onHand.emplace(item, s.item.step() ? s.item.columnNumber(0) : 0.0).first;
            s.item.reset();
        }
        return known->second;
    }

    void bookDay(Statements& s, engine::Date day, const std::string& item,
                 const std::string& order, double owned, double qty, double subrent,
                 double subbooked) {
        // Dates are ymd8 text inside the keys, where they must sort as text, but day numbers in
        // the date column.
        const std::string date = day.ymd8();
        const std::string dtPartOrd = date + item + order;
        s.findDetail.text(1, dtPartOrd);
        // With the generated orders this finds nothing, since no order has the same item twice,
        // and each call inserts a detail row. The windows add up to 20,000 order days, so ten
        // lines each make 200,000 rows. An order that did repeat an item would have its quantities
        // added up in one row.
        if (s.findDetail.step()) {
            s.changeDetail.integer(1, s.findDetail.columnInteger(0))
                .number(2, s.findDetail.columnNumber(1) + qty)
                .number(3, s.findDetail.columnNumber(2) + subrent)
                .number(4, s.findDetail.columnNumber(3) + subbooked);
            // The found figures are bound to the update before this reset, because they can't be
            // read after it.
            s.findDetail.reset();
            s.changeDetail.run();
        } else {
            s.findDetail.reset();
            s.addDetail.integer(1, day.dayNumber()).text(2, item).text(3, order).text(4, m_wsid);
            s.addDetail.number(5, qty).text(6, m_storeCd).number(7, subrent).number(8, subbooked);
            // Parameters 9 to 16 are the eight keys, in the order of the insert's column list.
            // SQLite doesn't build them, so a key left out here would hide the row from searches
            // on it.
            s.addDetail.text(9, dtPartOrd).text(10, m_wsid + item + date);
            s.addDetail.text(11, item + date + m_wsid).text(12, item + date + order);
            s.addDetail.text(13, m_wsid + order).text(14, item + order);
            s.addDetail.text(15, date + order).text(16, order + date + item);
            s.addDetail.run();
        }

        s.findDay.text(1, date + item);
        if (s.findDay.step()) {
            // Owned stays as first inserted while the other figures build up. With 50 on hand,
            // bookings of 3 and then 4 take ordered from 3 to 7 and available from 47 to 43.
            s.changeDay.integer(1, s.findDay.columnInteger(0))
                .number(2, s.findDay.columnNumber(1) + qty)
                .number(3, s.findDay.columnNumber(2) - qty)
                .number(4, s.findDay.columnNumber(3) + subrent)
                .number(5, s.findDay.columnNumber(4) + subbooked);
            s.findDay.reset();
            s.changeDay.run();
        } else {
            s.findDay.reset();
            s.addDay.integer(1, day.dayNumber()).text(2, item).number(3, owned).number(4, qty);
            // The first booking of a day starts available at the on-hand figure less its own
            // quantity; sub-rented pieces aren't added to it.
            s.addDay.number(5, owned - qty).number(6, subrent).number(7, subbooked);
            s.addDay.text(8, date + item).text(9, item + date);
            s.addDay.run();
        }
    }

    sqlite3* m_db;
    std::string m_wsid;
    std::string m_storeCd;
    // Keyed by the item text as the line holds it, padding included.
    std::unordered_map<std::string, double> m_onHand;
};

void RawRebuildTheSameRowWork(benchmark::State& state) {
    const auto root = freshFolder("rebuild-raw-work");
    {
        // The company's rows copied in as the engine keeps them, its booking tables rebuilt.
        Company company(root);
        // Since the copy is made after this, even the first timed run starts by deleting a full
        // set of booking rows.
        company.rebuild();
        // Taken once, before the loop, as the engine's tables don't change while the raw runs go
        // on.
        const Outcome expected = engineOutcome(company.store);
        sqlite3* db = nullptr;
        check(sqlite3_open((root / "raw.db").c_str(), &db), db);
        rawsql::exec(db, rawsql::kStoreSettings);
        for (std::string_view table : {data::Invt::kTable, data::Order::kTable,
                                       data::OrdItem::kTable, data::Avail::kTable,
                                       data::AvailDtl::kTable}) {
            engine::OpenTable copied(company.store, table);
            bench::copyTable(db, copied);
        }

        // The widths must match the stored fields, or the detail hashes would differ by spaces
        // alone: "WS1" becomes ten characters here.
        RawRebuild raw(db, bench::padded(company.g.gvWsId, 10),
                       bench::padded(company.g.gvStoreCd, 15));
        for (auto _ : state) {
            raw.run();
            // Comparing reads both tables in full, so it is kept off the clock. It is done after
            // every run, which also shows that a repeated run ends with the same rows.
            state.PauseTiming();
            const bool same = rawOutcome(db) == expected;
            state.ResumeTiming();
            if (!same) {
                // SkipWithError only marks the benchmark as failed and doesn't leave the loop,
                // hence the break.
                state.SkipWithError("the raw rebuild left other rows than the engine's");
                break;
            }
        }
        state.counters["dayRows"] = double(expected.dayRows);
        state.counters["detailRows"] = double(expected.detailRows);
        sqlite3_close(db);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(RawRebuildTheSameRowWork)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zentu::availability

BENCHMARK_MAIN();
