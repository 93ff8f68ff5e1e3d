// The baseline of the availability benchmarks: the same day and detail rows kept by raw SQLite
// prepared statements, with the engine's columns, one index per tag, the engine's rollback journal
// and full syncing at each commit and its page cache, and the row changes of booking and
// releasing an order's lines there.
#pragma once

#include "bench_location.h"
#include "engine/value.h"

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace zentu::availability::bench {

// Keeps day and detail rows in one SQLite file and books or releases an order against them, as a
// measure for the engine. RawLocation owns the connection, and its moveOrder does the row work
// through Statement, which binds, steps and resets one prepared statement. Result codes handed to
// check become exceptions carrying the connection's own message, with done and row counted as
// success. The search keys are plain text columns that SQLite doesn't derive, so whoever inserts a
// row has to fill them. Statements must be gone before their connection is closed.
inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The negative cache size is in KiB, so the page cache may grow to 64 MiB. Every index ends in
// recno, which lets a search for one key ordered by recno take its first match from the index
// without sorting. The tables are created without IF NOT EXISTS, so running this on a file that
// already has them fails.
inline const char* const kRawSchema =
    "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA cache_size = -65536;"
    "CREATE TABLE avail (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, date TEXT,"
    " partnumbr TEXT, owned REAL, ordered REAL, available REAL, prioravail REAL, subrent REAL,"
    " subbooked REAL, k_dtpart TEXT, k_partdt TEXT);"
    "CREATE INDEX avail_dtpart ON avail (k_dtpart, recno);"
    "CREATE INDEX avail_partdt ON avail (k_partdt, recno);"
    "CREATE TABLE availdtl (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0, date TEXT,"
    " partnumbr TEXT, ordernumbr TEXT, wsid TEXT, orderqty REAL, storecd TEXT, subrent REAL,"
    " subbooked REAL, k1 TEXT, k2 TEXT, k3 TEXT, k4 TEXT, k5 TEXT, k6 TEXT, k7 TEXT, k8 TEXT);"
    "CREATE INDEX availdtl_k1 ON availdtl (k1, recno);"
    "CREATE INDEX availdtl_k2 ON availdtl (k2, recno);"
    "CREATE INDEX availdtl_k3 ON availdtl (k3, recno);"
    "CREATE INDEX availdtl_k4 ON availdtl (k4, recno);"
    "CREATE INDEX availdtl_k5 ON availdtl (k5, recno);"
    "CREATE INDEX availdtl_k6 ON availdtl (k6, recno);"
    "CREATE INDEX availdtl_k7 ON availdtl (k7, recno);"
    "CREATE INDEX availdtl_k8 ON availdtl (k8, recno);";

// Owns one prepared statement from construction to destruction. Parameters are numbered from 1 and
// columns from 0, as in SQLite. The binders return the object so that calls can be chained.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_s, nullptr), db);
    }
    ~Statement() { sqlite3_finalize(m_s); }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so callers may pass temporaries such
    // as a joined key.
    Statement& text(int i, const std::string& value) {
        sqlite3_bind_text(m_s, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& number(int i, double value) {
        sqlite3_bind_double(m_s, i, value);
        return *this;
    }
    Statement& integer(int i, sqlite3_int64 value) {
        sqlite3_bind_int64(m_s, i, value);
        return *this;
    }
    // True while a row is there to read, false once the statement is done; a failure throws. The
    // columns are valid only until the next step or reset.
    bool step() {
        const int rc = sqlite3_step(m_s);
        check(rc, m_db);
        return rc == SQLITE_ROW;
    }
    // Needed before parameters are bound again. The old bindings survive a reset, so each use has
    // to bind whatever differs from the last one.
    void reset() { sqlite3_reset(m_s); }
    // Steps a statement that returns no rows and makes it ready for the next binding.
    void run() {
        step();
        reset();
    }
    sqlite3_stmt* get() const { return m_s; }
    sqlite3_int64 columnInteger(int i) const { return sqlite3_column_int64(m_s, i); }
    double columnNumber(int i) const { return sqlite3_column_double(m_s, i); }
    // The text is fetched before its length, since sqlite3_column_bytes then counts the bytes of
    // that same text form. NULL comes back as an empty string.
    std::string columnText(int i) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_s, i)))
                    : std::string();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_s = nullptr;
};

// Gives a key part its fixed width: "WS1" at width 10 gets seven spaces. Text longer than the
// width is cut.
inline std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

struct RawLocation {
    // The folder must exist already, because SQLite creates the file but not its directory.
    explicit RawLocation(const std::filesystem::path& root) {
        check(sqlite3_open((root / "raw.db").c_str(), &db), db);
        check(sqlite3_exec(db, kRawSchema, nullptr, nullptr, nullptr), db);
    }
    ~RawLocation() { sqlite3_close(db); }

    // The tables of the rows moveOrder changes, for a yardstick that pays what the program pays
    // for each changed row (a record lock).
    enum class Changed { Day, Detail };

    // Books (or releases) `qty` 3 of items 1 to `lines` under `order` on `days` days from `first`,
    // in a transaction of its own unless the caller holds one (the rows then join it);
    // `changing`, when given, is told of each row about to be changed.
    void moveOrder(bool book, int lines, engine::Date first, int days, const std::string& order,
                   const std::function<void(Changed, sqlite3_int64)>& changing = {}) {
        Statement findDetail(db, "SELECT recno, orderqty FROM availdtl WHERE k1 = ?1 AND del = 0 "
                                 "ORDER BY k1, recno LIMIT 1");
        Statement changeDetail(db, "UPDATE availdtl SET orderqty = ?2 WHERE recno = ?1");
        Statement addDetail(db, "INSERT INTO availdtl (date, partnumbr, ordernumbr, wsid, orderqty,"
                                " storecd, subrent, subbooked, k1, k2, k3, k4, k5, k6, k7, k8) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, '', 0, 0, ?6, ?7, ?8, ?9, ?10, ?11,"
                                " ?12, ?13)");
        Statement findDay(db, "SELECT recno, ordered, available FROM avail WHERE k_dtpart = ?1 "
                              "AND del = 0 ORDER BY k_dtpart, recno LIMIT 1");
        Statement changeDay(db, "UPDATE avail SET ordered = ?2, available = ?3 WHERE recno = ?1");
        Statement addDay(db, "INSERT INTO avail (date, partnumbr, owned, ordered, available,"
                             " prioravail, subrent, subbooked, k_dtpart, k_partdt) "
                             "VALUES (?1, ?2, 100, ?3, ?4, 0, 0, 0, ?5, ?6)");
        const std::string wsid = padded("WS1", 10);
        const double qty = 3;
        // Autocommit is off while a transaction is open. SQLite doesn't nest BEGIN, so a caller's
        // transaction is joined here and its commit is left to the caller.
        const bool own = sqlite3_get_autocommit(db) != 0;
        if (own)
            check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (int line = 1; line <= lines; ++line) {
            const std::string item = padded(itemNumber(line), 15);
            engine::Date day = first;
            for (int n = 0; n < days; ++n, day = day.addDays(1)) {
                const std::string date = day.ymd8();
                // Date and item have fixed widths, so the joined key sorts by date, then item,
                // then order. The order number goes in as given, so its form must be the same when
                // booking and releasing.
                const std::string dtPartOrd = date + item + order;
                findDetail.text(1, dtPartOrd);
                if (findDetail.step()) {
                    const sqlite3_int64 recno = findDetail.columnInteger(0);
                    const double held = findDetail.columnNumber(1);
                    // The values were copied out first because the row can't be read after a
                    // reset. The reset also ends the read before the callback and the update run.
                    findDetail.reset();
                    if (changing)
                        changing(Changed::Detail, recno);
                    changeDetail.integer(1, recno).number(2, book ? held + qty : held - qty);
                    changeDetail.step();
                    changeDetail.reset();
                } else {
                    findDetail.reset();
                    // Nothing booked means nothing to release, and the day row is skipped too, so
                    // its figures don't move without a detail row.
                    if (!book)
                        continue;
                    addDetail.text(1, date).text(2, item).text(3, order).text(4, wsid);
                    // Parameters 6 to 13 fill k1 to k8 in order; a new key column needs its place
                    // in the schema, the insert and here.
                    addDetail.number(5, qty).text(6, dtPartOrd).text(7, wsid + item + date);
                    addDetail.text(8, item + date + wsid).text(9, item + date + order);
                    addDetail.text(10, wsid + order).text(11, item + order);
                    addDetail.text(12, date + order).text(13, order + date + item);
                    addDetail.step();
                    addDetail.reset();
                }
                findDay.text(1, date + item);
                if (findDay.step()) {
                    const sqlite3_int64 recno = findDay.columnInteger(0);
                    const double ordered = findDay.columnNumber(1);
                    const double available = findDay.columnNumber(2);
                    findDay.reset();
                    if (changing)
                        changing(Changed::Day, recno);
                    changeDay.integer(1, recno);
                    // Ordered and available move by the same amount in opposite directions. With
                    // 100 owned, a first booking leaves 3 and 97, a second 6 and 94, and releasing
                    // one returns to 3 and 97. Rows are kept even when their quantity falls to
                    // zero, so a later booking changes them instead of inserting.
                    changeDay.number(2, book ? ordered + qty : ordered - qty);
                    changeDay.number(3, book ? available - qty : available + qty);
                    changeDay.step();
                    changeDay.reset();
                } else {
                    findDay.reset();
                    addDay.text(1, date).text(2, item).number(3, qty).number(4, 100 - qty);
                    addDay.text(5, date + item).text(6, item + date);
                    addDay.step();
                    addDay.reset();
                }
            }
        }
        if (own)
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }

    sqlite3* db = nullptr;
};

} // namespace zentu::availability::bench
