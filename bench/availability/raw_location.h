// The baseline of the availability benchmarks: the same day and detail rows kept by raw SQLite
// prepared statements, with the engine's columns, one index per tag and the engine's page cache.
#pragma once

#include <sqlite3.h>

#include <stdexcept>

namespace zentu::availability::bench {

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

inline const char* const kRawSchema =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536;"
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

} // namespace zentu::availability::bench
