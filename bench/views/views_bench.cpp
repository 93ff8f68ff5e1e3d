// Finding and viewing orders over 100,000 orders of three lines each (and one of 500 lines),
// beside the same rows read with raw SQLite prepared statements on tables of the same shape: a
// column per field read, the keys the engine's tags keep as indexed columns. Each "Raw"
// benchmark is the yardstick of the "Engine" one of the same name.
//
// DeliveryDateList: OrdPkLst over tag dtoutl1 (cancelled orders left out): the list's record
// numbers, its first screen of 20 rows of eight columns and the next screen (a page down).
// CustomerOrders: GetCusOr's list of one customer's 20 orders in tag acctdt, two screens of seven
// columns as the grid reads them. Its yardstick reads a copy of the engine's Order table (every
// field a column at its full width, the record number and deleted mark, each tag's key a column
// with its index), deleted records passed over.
// OpenOrderSteps: the first uncleared PLACED order in tag cleared, the Order View Form on it and
// 100 NEXT steps, each filling VuItems with the order's lines again.
// View500Lines: the Order View Form on the order of 500 lines: VuItems filled and two screens of
// its line grid. The yardstick's line tables have the engine's width (every OrdItem field, the
// deleted mark, a key column per tag with its index; VuItems' fields and no tags), and it copies
// every field of each line into the view table in one transaction, as the view does.
// FromAvailability/500 and /50: OrdVuPvt opened and closed on the order of 500 (or 50) lines:
// its own work areas opened, VuItemsP made (or, of the same fields, kept) and filled, two
// screens of its line grid, all closed again. The yardstick finds the order by its key, empties
// its line table and copies every field of the lines in one transaction, and reads the same
// screens.
// ...RowByRow and ...WithFittedValues: the same yardsticks copying the lines row by row, one
// SELECT step and one INSERT per line, the values bound as read or first made the values the
// program holds and fitted to their fields (see RawFillKind): what the view's promise that
// every value is typed and fitted on every write costs beside the copy kept inside SQLite.
// HeldNextOnlyRmas: ten presses of the held orders' Next with "Only RMAs", one held order in
// about a hundred an RMA: each press seeks on from the order the last found and reads on past
// the others, and the order found is remembered in MiscData, one synced commit each, as is the
// option. The yardstick reads the same rows of the copy of Order by its held key column and
// writes the same fields of a copy of MiscData, one commit each. ...WithReadsInRuns reads them as
// a work area must to see another workstation's writes between moves (it holds no read open
// from one move to the next): each press a seek, then runs of two rows, four, eight... from the
// last row read, each run a new statement (the press's reads held as one read of the file, as
// the search holds them), the rows past the order found read for nothing. ...WithRecordReadAgain
// reads the MiscData record again, whole, before each write, as a work area does once it holds
// the record's lock (no change of another workstation lost).
#include "data/control.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/field_values.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "ui/table_model.h"
#include "views/ord_vu_frm.h"
#include "views/goto_held.h"
#include "views/ord_vu_pvt.h"
#include "views/order_finding.h"
#include "views/order_pick_lists.h"

#include "../availability/raw_tables.h"
#include "../raw_sqlite.h"
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentu::views {
namespace {

using rawsql::check;
using rawsql::exec;

namespace Ord = data::Order;
namespace Ln = data::OrdItem;

constexpr int kOrders = 100000;
constexpr int kCustomers = 5000;
constexpr int kScreenRows = 20;
constexpr int kBigOrder = kOrders + 1;   // 500 lines
constexpr int kFiftyOrder = kOrders + 2; // 50 lines

// The order of `lines` lines (500 or 50).
int orderOfLines(std::int64_t lines) {
    return lines == 50 ? kFiftyOrder : kBigOrder;
}

// One placed order in 500 is an RMA: about one in a hundred of the held orders.
std::string poOf(int n) {
    return n % 500 == 6 ? "RMA " + std::to_string(n) : std::string();
}

std::string digits(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}

const char* status(int n) {
    static const char* const kStatuses[] = {"PLACED", "PICKED", "POSTED", "IN",         "CANCELLED",
                                            "QUOTE",  "PLACED", "POSTED", "CANCELLED!", "IN"};
    return kStatuses[n % 10];
}

struct Statement {
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) : db(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
    }
    ~Statement() { sqlite3_finalize(stmt); }
};

using availability::bench::bindValue;
using availability::bench::rawColumnType;

// The fields of a table as a column list, each quoted.
std::string columnList(const std::vector<engine::FieldDef>& fields) {
    std::string list;
    for (const engine::FieldDef& f : fields) {
        list += (list.empty() ? "\"" : ", \"") + f.name + "\"";
    }
    return list;
}

// A raw table of an engine table's width: record number, deleted mark, a column per field and
// a key column per tag, each key indexed with the record number.
std::string rawTable(const std::string& name, const engine::TableDef& def) {
    std::string sql = "CREATE TABLE " + name + " (recno INTEGER PRIMARY KEY, del INTEGER NOT NULL "
                                               "DEFAULT 0";
    for (const engine::FieldDef& f : def.fields) {
        sql += ", \"" + f.name + "\" " + rawColumnType(f.type);
    }
    for (const engine::TagDef& t : def.tags) {
        sql += ", k_" + t.name;
    }
    sql += ");";
    for (const engine::TagDef& t : def.tags) {
        sql += "CREATE INDEX " + name + "_" + t.name + " ON " + name + " (k_" + t.name +
               (t.descending ? " DESC" : "") + ", recno);";
    }
    return sql;
}

// The raw view table's columns, and the statement that copies an order's lines into a view
// table: every field of each line not deleted, in line order.
const std::string& viewColumns() {
    static const std::string columns = columnList(Ln::definition().fields);
    return columns;
}
std::string copyLinesInto(const std::string& table) {
    return "INSERT INTO " + table + " (" + viewColumns() + ") SELECT " + viewColumns() +
           " FROM item WHERE k_ordln >= ?1 AND k_ordln < ?1 || '~' AND del = 0 ORDER BY k_ordln, "
           "recno";
}

struct Installation {
    std::filesystem::path root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> store;
    std::shared_ptr<engine::Store> temp;
    sqlite3* raw = nullptr;

    Installation() {
        char pattern[] = "/tmp/zentu-views-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        std::filesystem::create_directories(root / "data" / "temp");
        store = engine::Store::open(root / "data");
        temp = engine::Store::open(root / "data" / "temp");
        store->createTable(Ord::definition());
        store->createTable(Ln::definition());
        temp->createTable(data::VuItems::definition());
        temp->createTable(data::MiscData::definition());
        auto& areas = g->workAreas();
        auto& orders = areas.use(store, Ord::kTable);
        auto& items = areas.use(store, Ln::kTable);
        areas.use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
        areas.use(temp, data::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();

        check(sqlite3_open((root / "raw.db").c_str(), &raw), raw);
        exec(raw, rawsql::kStoreSettings);
        exec(raw, "CREATE TABLE ord (recno INTEGER PRIMARY KEY, ordernumbr TEXT, custnumbr TEXT, "
                  "status TEXT, toshipdt TEXT, billco TEXT, ordtot REAL, orderdt TEXT, "
                  "placer1 TEXT, ponumbr TEXT, invoicedt TEXT, shipco TEXT, dtoutl1 TEXT, "
                  "acctdt TEXT, cleared TEXT)");
        exec(raw, "CREATE INDEX ord_dtoutl1 ON ord (dtoutl1 DESC, recno) WHERE status NOT LIKE "
                  "'CANCEL%'");
        exec(raw, "CREATE INDEX ord_acctdt ON ord (acctdt DESC, recno)");
        exec(raw, "CREATE INDEX ord_cleared ON ord (cleared, recno)");
        exec(raw, "CREATE INDEX ord_held ON ord (cleared, status, ordernumbr, recno) WHERE "
                  "upper(cleared) <> 'Y' AND upper(status) = 'PLACED'");
        exec(raw, rawTable("item", Ln::definition()));
        exec(raw, rawTable("vu", data::VuItems::definition()));

        engine::StoreTransaction writes(*store);
        exec(raw, "BEGIN");
        sqlite3_stmt* addOrder = nullptr;
        check(sqlite3_prepare_v2(raw,
                                 "INSERT INTO ord VALUES (?1,?2,?3,?4,?5,'BILL CO',100.0,"
                                 "'20270101','USR',?7,''"
                                 ",'SHIP CO',?5 || ?2,?3 || ?5,?6 || ?4)",
                                 -1, &addOrder, nullptr),
              raw);
        auto line = [&](const std::string& number, int n) {
            items.append({{std::string(Ln::ordernumbr), number},
                          {std::string(Ln::linenumbr), n},
                          {std::string(Ln::partnumbr), "CHAIR"},
                          {std::string(Ln::partdesc), "Folding chair"},
                          {std::string(Ln::orderqnty), 10.0},
                          {std::string(Ln::price1), 2.5},
                          {std::string(Ln::priceext), 25.0}});
        };
        for (int n = 1; n <= kFiftyOrder; ++n) {
            const std::string number = digits(n, 7);
            const std::string customer = digits(n % kCustomers + 1, 6);
            const engine::Date out = engine::Date::fromYmd(2026, 1 + n % 12, 1 + n % 28);
            const std::string cleared = n % 3 == 0 ? "Y" : " ";
            orders.append({{std::string(Ord::ordernumbr), number},
                           {std::string(Ord::custnumbr), customer},
                           {std::string(Ord::status), status(n)},
                           {std::string(Ord::toshipdt), out},
                           {std::string(Ord::cleared), cleared},
                           {std::string(Ord::billco), "BILL CO"},
                           {std::string(Ord::shipco), "SHIP CO"},
                           {std::string(Ord::ordtot), 100.0},
                           {std::string(Ord::placer1), "USR"},
                           {std::string(Ord::ponumbr), poOf(n)}});
            const std::string day = out.ymd8();
            sqlite3_bind_int64(addOrder, 1, n);
            sqlite3_bind_text(addOrder, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(addOrder, 3, customer.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(addOrder, 4, status(n), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(addOrder, 5, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(addOrder, 6, cleared.c_str(), -1, SQLITE_TRANSIENT);
            const std::string po = poOf(n);
            sqlite3_bind_text(addOrder, 7, po.c_str(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(addOrder), raw);
            sqlite3_reset(addOrder);
            const int lines = n == kBigOrder ? 500 : n == kFiftyOrder ? 50 : 3;
            for (int l = 1; l <= lines; ++l) {
                line(number, l);
            }
        }
        sqlite3_finalize(addOrder);
        writes.commit();
        copyLines(items);
        exec(raw, "COMMIT");
        items.setOrder("ordln");
    }

    // The raw lines: every field as the engine holds it on its first line (the lines differ
    // only in order and line number), and the tags' keys.
    void copyLines(engine::OpenTable& items) {
        const std::vector<engine::FieldDef> fields = Ln::definition().fields;
        items.setOrder("");
        items.go(1);
        std::vector<engine::Value> first;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            first.push_back(items.value(i));
        }
        const auto at = [&](std::string_view name) {
            return static_cast<int>(*items.fieldIndex(name));
        };
        const std::string partnumbr = items.text(Ln::partnumbr);
        const std::string custnumbr = items.text(data::OrdItem::custnumbr);
        std::string sql = "INSERT INTO item (" + columnList(fields) +
                          ", k_custnumbr, k_ordernumbr, k_ordln, k_partord) VALUES (";
        for (std::size_t i = 0; i < fields.size() + 4; ++i) {
            sql += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        Statement add(raw, (sql + ")").c_str());
        const int keys = static_cast<int>(fields.size()) + 1;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            bindValue(add.stmt, static_cast<int>(i) + 1, first[i]);
        }
        sqlite3_bind_text(add.stmt, keys, custnumbr.c_str(), -1, SQLITE_TRANSIENT);
        for (int n = 1; n <= kFiftyOrder; ++n) {
            const std::string number = digits(n, 7);
            const int lines = n == kBigOrder ? 500 : n == kFiftyOrder ? 50 : 3;
            for (int l = 1; l <= lines; ++l) {
                char ln[8];
                std::snprintf(ln, sizeof ln, "%4d", l);
                const std::string ordln = number + ln;
                const std::string partord = partnumbr + number;
                sqlite3_bind_text(add.stmt, at(Ln::ordernumbr) + 1, number.c_str(), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_double(add.stmt, at(Ln::linenumbr) + 1, l);
                sqlite3_bind_text(add.stmt, keys + 1, number.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(add.stmt, keys + 2, ordln.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(add.stmt, keys + 3, partord.c_str(), -1, SQLITE_TRANSIENT);
                check(sqlite3_step(add.stmt), raw);
                sqlite3_reset(add.stmt);
            }
        }
    }

    ~Installation() {
        sqlite3_close(raw);
        g.reset();
        store.reset();
        temp.reset();
        std::filesystem::remove_all(root);
    }

    engine::OpenTable& order() { return g->workAreas().required(Ord::kTable); }

    // Order and MiscData as the engine holds them, copied into the raw file once, for the
    // yardsticks that read and write the program's own rows. Order is read through a work area
    // of its own, so that the engine's keeps what it has read.
    void copyProgramTables() {
        if (programTablesCopied) {
            return;
        }
        engine::OpenTable copied(store, Ord::kTable);
        availability::bench::copyTable(raw, copied);
        auto& misc = g->workAreas().required(data::MiscData::kTable);
        availability::bench::copyTable(raw, misc);
        misc.goTop();
        programTablesCopied = true;
    }
    bool programTablesCopied = false;
};

Installation& installation() {
    static Installation made;
    return made;
}

// The first screen and a page down, every column, as a grid asks for them.
void readScreens(ui::TableModel& model) {
    for (int row = 0; row < 2 * kScreenRows && model.readTo(row); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            benchmark::DoNotOptimize(model.data(model.index(row, column)));
        }
    }
}

void EngineDeliveryDateList(benchmark::State& state) {
    Installation& at = installation();
    for (auto _ : state) {
        auto& order = at.order();
        order.setOrder("dtoutl1");
        OrdPkLstController list(*at.g);
        order.goTop();
        std::vector<ui::TableColumn> columns;
        for (const auto& column : OrdPkLstController::columns()) {
            columns.push_back({column.field, column.heading});
        }
        ui::TableModel model(list.orders(), std::move(columns));
        readScreens(model);
    }
}
BENCHMARK(EngineDeliveryDateList)->Unit(benchmark::kMillisecond);

void RawDeliveryDateList(benchmark::State& state) {
    Installation& at = installation();
    Statement numbers(at.raw, "SELECT recno FROM ord WHERE status NOT LIKE 'CANCEL%' ORDER BY "
                              "dtoutl1 DESC, recno");
    Statement row(at.raw, "SELECT toshipdt, ordernumbr, status, custnumbr, billco, ordtot, "
                          "orderdt, placer1 FROM ord WHERE recno = ?1");
    for (auto _ : state) {
        std::vector<std::int64_t> recnos;
        while (sqlite3_step(numbers.stmt) == SQLITE_ROW) {
            recnos.push_back(sqlite3_column_int64(numbers.stmt, 0));
        }
        sqlite3_reset(numbers.stmt);
        for (int n = 0; n < 2 * kScreenRows && n < static_cast<int>(recnos.size()); ++n) {
            sqlite3_bind_int64(row.stmt, 1, recnos[n]);
            check(sqlite3_step(row.stmt), at.raw);
            for (int column = 0; column < 8; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(row.stmt, column));
            }
            sqlite3_reset(row.stmt);
        }
    }
}
BENCHMARK(RawDeliveryDateList)->Unit(benchmark::kMillisecond);

void EngineCustomerOrders(benchmark::State& state) {
    Installation& at = installation();
    ViewServices services;
    // A customer record to stand on: the list reads its account number only.
    at.store->createTable(data::AcctInfo::definition());
    auto& customers = at.g->workAreas().use(at.store, data::AcctInfo::kTable);
    customers.append({{std::string(data::AcctInfo::acctnum), digits(1234, 6)}});
    for (auto _ : state) {
        GetCusOrController list(*at.g, services);
        std::vector<ui::TableColumn> columns;
        for (const auto& column : GetCusOrController::columns()) {
            columns.push_back({column.field, column.heading});
        }
        ui::TableModel model(list.orders(), list.listKey(), std::move(columns));
        readScreens(model);
    }
    at.g->workAreas().close(data::AcctInfo::kTable);
    at.store->eraseTable(data::AcctInfo::kTable);
}
BENCHMARK(EngineCustomerOrders);

void RawCustomerOrders(benchmark::State& state) {
    Installation& at = installation();
    at.copyProgramTables();
    Statement list(at.raw, "SELECT ordernumbr, ponumbr, orderdt, status, toshipdt, invoicedt, "
                           "shipco FROM \"Order\" WHERE k_acctdt >= ?1 AND k_acctdt < ?1 || '~' "
                           "AND del = 0 ORDER BY k_acctdt DESC, recno");
    // The key begins with the whole customer number field, as the list's does.
    std::string customer = digits(1234, 6);
    customer.resize(at.order().field(Ord::custnumbr).width, ' ');
    for (auto _ : state) {
        sqlite3_bind_text(list.stmt, 1, customer.c_str(), -1, SQLITE_TRANSIENT);
        int n = 0;
        for (; n < 2 * kScreenRows && sqlite3_step(list.stmt) == SQLITE_ROW; ++n) {
            for (int column = 0; column < 7; ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(list.stmt, column));
            }
        }
        sqlite3_reset(list.stmt);
        if (n != 20) {
            state.SkipWithError("the customer has other than 20 orders");
            return;
        }
    }
}
BENCHMARK(RawCustomerOrders);

// The yardstick and what the grid over the customer's range pays besides: the places of the rows
// past each end of the range read as the grid probes them (four rows, their record numbers and
// deleted marks, deleted records passed over), and each cell made the text the grid shows
// (trimmed, as a QVariant).
void RawCustomerOrdersWithRangeEndsAndCells(benchmark::State& state) {
    Installation& at = installation();
    at.copyProgramTables();
    Statement list(at.raw, "SELECT ordernumbr, ponumbr, orderdt, status, toshipdt, invoicedt, "
                           "shipco, k_acctdt FROM \"Order\" WHERE k_acctdt >= ?1 AND k_acctdt < "
                           "?1 || '~' AND del = 0 ORDER BY k_acctdt DESC, recno");
    Statement above(at.raw, "SELECT recno, del FROM \"Order\" WHERE k_acctdt > ?1 AND del = 0 "
                            "ORDER BY k_acctdt, recno DESC LIMIT 4");
    Statement below(at.raw, "SELECT recno, del FROM \"Order\" WHERE k_acctdt < ?1 AND del = 0 "
                            "ORDER BY k_acctdt DESC, recno LIMIT 4");
    std::string customer = digits(1234, 6);
    customer.resize(at.order().field(Ord::custnumbr).width, ' ');
    const auto places = [](Statement& s, const std::string& key) {
        sqlite3_bind_text(s.stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s.stmt) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s.stmt, 0));
        }
        sqlite3_reset(s.stmt);
    };
    for (auto _ : state) {
        sqlite3_bind_text(list.stmt, 1, customer.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<QVariant> cells;
        std::string first;
        std::string last;
        int n = 0;
        for (; n < 2 * kScreenRows && sqlite3_step(list.stmt) == SQLITE_ROW; ++n) {
            for (int column = 0; column < 7; ++column) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(list.stmt, column));
                std::string_view view(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(list.stmt, column)));
                view = engine::trimRight(view);
                cells.emplace_back(QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())));
            }
            last = reinterpret_cast<const char*>(sqlite3_column_text(list.stmt, 7));
            if (n == 0) {
                first = last;
            }
        }
        sqlite3_reset(list.stmt);
        benchmark::DoNotOptimize(cells.data());
        places(above, first);
        places(below, last);
        if (n != 20) {
            state.SkipWithError("the customer has other than 20 orders");
            return;
        }
    }
}
BENCHMARK(RawCustomerOrdersWithRangeEndsAndCells);

void EngineOpenOrderSteps(benchmark::State& state) {
    Installation& at = installation();
    for (auto _ : state) {
        auto& order = at.order();
        order.setOrder("cleared");
        order.seek(engine::Value(" PLACED"));
        OrdVuFrmController form(*at.g, {});
        for (int n = 0; n < 100; ++n) {
            form.next();
        }
        benchmark::DoNotOptimize(order.recno());
    }
}
BENCHMARK(EngineOpenOrderSteps)->Unit(benchmark::kMillisecond);

// How a raw yardstick fills a view table with every field of an order's lines, in one
// transaction after emptying it:
// InSql: one INSERT ... SELECT, the values never leaving SQLite.
// RowByRow: each line read by a SELECT and written by an INSERT of its own, the values bound
// as read: what any program pays that sees every row it writes.
// Fitted: as RowByRow, each column made the value the program holds (full-width text, a
// number, a day number as a date) and fitted to the view table's field of that name (text cut
// or padded to its width, numbers rounded and checked) before it is bound: the yardstick that
// pays the promise that every value is typed and fitted to its field on every write.
enum class RawFillKind { InSql, RowByRow, Fitted };

// A column of a raw row as the program holds a value of field `f`.
engine::Value columnValue(sqlite3_stmt* s, int c, const engine::FieldDef& f) {
    const bool null = sqlite3_column_type(s, c) == SQLITE_NULL;
    const auto text = [&] {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
    };
    switch (f.type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Currency:
        return sqlite3_column_double(s, c);
    case engine::FieldType::Integer:
        return static_cast<std::int64_t>(sqlite3_column_int64(s, c));
    case engine::FieldType::Date:
        return null ? engine::Date() : engine::Date::fromDayNumber(sqlite3_column_int64(s, c));
    case engine::FieldType::DateTime:
        return null ? engine::DateTime() : engine::DateTime::fromStamp14(text());
    case engine::FieldType::Logical:
        return sqlite3_column_int(s, c) != 0;
    case engine::FieldType::Binary:
        return engine::Value::Bytes{text()};
    default:
        return null ? engine::emptyValue(f) : engine::Value(text());
    }
}

struct RawViewFill {
    RawViewFill(sqlite3* db, RawFillKind kind = RawFillKind::InSql, const std::string& table = "vu",
                const engine::TableDef& into = data::VuItems::definition())
        : kind(kind), begin(db, "BEGIN"), commit(db, "COMMIT"),
          clear(db, ("DELETE FROM " + table).c_str()), fill(db, copyLinesInto(table).c_str()),
          read(db, ("SELECT " + viewColumns() +
                    " FROM item WHERE k_ordln >= ?1 AND k_ordln < ?1 || '~' AND del = 0 ORDER "
                    "BY k_ordln, recno")
                       .c_str()),
          insert(db, insertInto(table).c_str()), name(into.name) {
        for (const engine::FieldDef& line : Ln::definition().fields) {
            const auto same = std::find_if(into.fields.begin(), into.fields.end(),
                                           [&](const engine::FieldDef& f) {
                                               return f.name == line.name;
                                           });
            if (same == into.fields.end()) {
                throw std::runtime_error("the view table lacks a field of the lines");
            }
            lineFields.push_back(line);
            viewFields.push_back(*same);
        }
        fitted.resize(viewFields.size());
    }
    static std::string insertInto(const std::string& table) {
        std::string sql = "INSERT INTO " + table + " (" + viewColumns() + ") VALUES (";
        for (std::size_t i = 0; i < Ln::definition().fields.size(); ++i) {
            sql += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        return sql + ")";
    }
    void operator()(const std::string& number) {
        run(begin);
        run(clear);
        if (kind == RawFillKind::InSql) {
            sqlite3_bind_text(fill.stmt, 1, number.c_str(), -1, SQLITE_TRANSIENT);
            run(fill);
        } else {
            copyRowByRow(number);
        }
        run(commit);
    }
    void copyRowByRow(const std::string& number) {
        sqlite3_bind_text(read.stmt, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        std::int64_t recno = 0;
        while (sqlite3_step(read.stmt) == SQLITE_ROW) {
            ++recno;
            for (std::size_t i = 0; i < viewFields.size(); ++i) {
                const int c = static_cast<int>(i);
                if (kind == RawFillKind::RowByRow) {
                    sqlite3_bind_value(insert.stmt, c + 1, sqlite3_column_value(read.stmt, c));
                    continue;
                }
                engine::fitValue(viewFields[i], columnValue(read.stmt, c, lineFields[i]), name,
                                 recno, fitted[i]);
                bindValue(insert.stmt, c + 1, fitted[i]);
            }
            run(insert);
        }
        sqlite3_reset(read.stmt);
    }
    static void run(Statement& s) {
        check(sqlite3_step(s.stmt), s.db);
        sqlite3_reset(s.stmt);
    }
    RawFillKind kind;
    Statement begin;
    Statement commit;
    Statement clear;
    Statement fill;
    Statement read;
    Statement insert;
    std::string name;
    std::vector<engine::FieldDef> lineFields;
    std::vector<engine::FieldDef> viewFields;
    std::vector<engine::Value> fitted;
};

void rawOpenOrderSteps(benchmark::State& state, RawFillKind kind) {
    Installation& at = installation();
    Statement first(at.raw, "SELECT recno, ordernumbr, status FROM ord WHERE cleared >= ' PLACED' "
                            "ORDER BY cleared, recno LIMIT 1");
    Statement next(at.raw, "SELECT recno, ordernumbr, status FROM ord WHERE (cleared, recno) > "
                           "(?1, ?2) ORDER BY cleared, recno LIMIT 1");
    RawViewFill fill(at.raw, kind);
    for (auto _ : state) {
        check(sqlite3_step(first.stmt), at.raw);
        std::int64_t recno = sqlite3_column_int64(first.stmt, 0);
        std::string key =
            " " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(first.stmt, 2)));
        std::string number(reinterpret_cast<const char*>(sqlite3_column_text(first.stmt, 1)));
        sqlite3_reset(first.stmt);
        fill(number);
        for (int n = 0; n < 100; ++n) {
            sqlite3_bind_text(next.stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(next.stmt, 2, recno);
            if (sqlite3_step(next.stmt) == SQLITE_ROW) {
                recno = sqlite3_column_int64(next.stmt, 0);
                number = reinterpret_cast<const char*>(sqlite3_column_text(next.stmt, 1));
            }
            sqlite3_reset(next.stmt);
            fill(number);
        }
        benchmark::DoNotOptimize(recno);
    }
}
void RawOpenOrderSteps(benchmark::State& state) {
    rawOpenOrderSteps(state, RawFillKind::InSql);
}
BENCHMARK(RawOpenOrderSteps)->Unit(benchmark::kMillisecond);
void RawOpenOrderStepsWithFittedValues(benchmark::State& state) {
    rawOpenOrderSteps(state, RawFillKind::Fitted);
}
BENCHMARK(RawOpenOrderStepsWithFittedValues)->Unit(benchmark::kMillisecond);

void EngineView500Lines(benchmark::State& state) {
    Installation& at = installation();
    auto& order = at.order();
    order.setOrder("ordernumbr");
    order.seek(engine::Value(digits(kBigOrder, 7)));
    auto& lines = at.g->workAreas().required(data::VuItems::kTable);
    for (auto _ : state) {
        OrdVuFrmController form(*at.g, {});
        ui::TableModel model(lines, {{std::string(Ln::ordernumbr), "Order #"},
                                     {std::string(Ln::linenumbr), "Ln#"},
                                     {std::string(Ln::partnumbr), "Item #"},
                                     {std::string(Ln::partdesc), "Description"},
                                     {std::string(Ln::orderqnty), "Ordered"},
                                     {std::string(Ln::price1), "Unit Price"},
                                     {std::string(Ln::priceext), "Line Total"}});
        readScreens(model);
    }
}
BENCHMARK(EngineView500Lines)->Unit(benchmark::kMillisecond);

// The two screens of a raw view table's lines.
void readRawScreens(Statement& screens) {
    sqlite3_bind_int(screens.stmt, 1, 2 * kScreenRows);
    while (sqlite3_step(screens.stmt) == SQLITE_ROW) {
        for (int column = 0; column < 7; ++column) {
            benchmark::DoNotOptimize(sqlite3_column_text(screens.stmt, column));
        }
    }
    sqlite3_reset(screens.stmt);
}

void rawView500Lines(benchmark::State& state, RawFillKind kind) {
    Installation& at = installation();
    RawViewFill fill(at.raw, kind);
    Statement screens(at.raw, "SELECT ordernumbr, linenumbr, partnumbr, partdesc, orderqnty, "
                              "price1, priceext FROM vu ORDER BY recno LIMIT ?1");
    const std::string number = digits(kBigOrder, 7);
    fill(number);
    Statement count(at.raw, "SELECT count(*) FROM vu");
    check(sqlite3_step(count.stmt), at.raw);
    if (sqlite3_column_int(count.stmt, 0) != 500) {
        throw std::runtime_error("the raw view holds other than the order's 500 lines");
    }
    for (auto _ : state) {
        fill(number);
        readRawScreens(screens);
    }
}
void RawView500Lines(benchmark::State& state) {
    rawView500Lines(state, RawFillKind::InSql);
}
BENCHMARK(RawView500Lines)->Unit(benchmark::kMillisecond);
void RawView500LinesRowByRow(benchmark::State& state) {
    rawView500Lines(state, RawFillKind::RowByRow);
}
BENCHMARK(RawView500LinesRowByRow)->Unit(benchmark::kMillisecond);
void RawView500LinesWithFittedValues(benchmark::State& state) {
    rawView500Lines(state, RawFillKind::Fitted);
}
BENCHMARK(RawView500LinesWithFittedValues)->Unit(benchmark::kMillisecond);

const std::vector<ui::TableColumn> kLineColumns = {{std::string(Ln::ordernumbr), "Order #"},
                                                   {std::string(Ln::linenumbr), "Ln#"},
                                                   {std::string(Ln::partnumbr), "Item #"},
                                                   {std::string(Ln::partdesc), "Description"},
                                                   {std::string(Ln::orderqnty), "Ordered"},
                                                   {std::string(Ln::price1), "Unit Price"},
                                                   {std::string(Ln::priceext), "Line Total"}};

void EngineFromAvailability(benchmark::State& state) {
    Installation& at = installation();
    const std::string number = digits(orderOfLines(state.range(0)), 7);
    for (auto _ : state) {
        OrdVuPvt(*at.g, number, {}, [](OrdVuFrmController& view) {
            ui::TableModel model(view.lineTable(), kLineColumns);
            readScreens(model);
        });
    }
}
BENCHMARK(EngineFromAvailability)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

void rawFromAvailability(benchmark::State& state, RawFillKind kind) {
    Installation& at = installation();
    const int recno = orderOfLines(state.range(0));
    const std::string number = digits(recno, 7);
    Statement find(at.raw,
                   "SELECT ordernumbr, custnumbr, status, billco FROM ord WHERE recno = ?1");
    // VuItemsP: OrdItem's fields, no tags; kept from one opening to the next, as the view
    // keeps a VuItemsP of the same fields, and emptied and filled in one transaction.
    engine::TableDef pvtLines = Ln::definition();
    pvtLines.name = "VuItemsP";
    pvtLines.tags.clear();
    exec(at.raw, "DROP TABLE IF EXISTS vup");
    exec(at.raw, rawTable("vup", pvtLines));
    RawViewFill fill(at.raw, kind, "vup", pvtLines);
    Statement screens(at.raw, "SELECT ordernumbr, linenumbr, partnumbr, partdesc, orderqnty, "
                              "price1, priceext FROM vup ORDER BY recno LIMIT ?1");
    for (auto _ : state) {
        sqlite3_bind_int(find.stmt, 1, recno);
        check(sqlite3_step(find.stmt), at.raw);
        benchmark::DoNotOptimize(sqlite3_column_text(find.stmt, 0));
        sqlite3_reset(find.stmt);
        fill(number);
        readRawScreens(screens);
    }
}
void RawFromAvailability(benchmark::State& state) {
    rawFromAvailability(state, RawFillKind::InSql);
}
BENCHMARK(RawFromAvailability)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);
void RawFromAvailabilityWithFittedValues(benchmark::State& state) {
    rawFromAvailability(state, RawFillKind::Fitted);
}
BENCHMARK(RawFromAvailabilityWithFittedValues)->Arg(500)->Arg(50)->Unit(benchmark::kMillisecond);

// Held orders, "Only RMAs": ten presses of Next from the first held order, each stepping on in
// tag held from the order the last one found.
void EngineHeldNextOnlyRmas(benchmark::State& state) {
    Installation& at = installation();
    auto& misc = at.g->workAreas().required(data::MiscData::kTable);
    GotoHeldController held(*at.g, {});
    for (auto _ : state) {
        held.setOption("Only RMAs");
        misc.replace(data::MiscData::heldordnum, engine::Value(std::string()));
        misc.update();
        for (int press = 0; press < 10; ++press) {
            if (!held.find(GotoHeldController::Go::Next)) {
                state.SkipWithError("no RMA found");
                return;
            }
            misc.replace(data::MiscData::heldordnum,
                         engine::Value(at.order().text(Ord::ordernumbr)));
            misc.update();
        }
    }
}
BENCHMARK(EngineHeldNextOnlyRmas)->Unit(benchmark::kMillisecond);

// How the held orders' yardstick reads the orders a press passes over: in one read, stepping a
// statement from the order the last press found, or in runs as a work area reads ahead (see
// rawHeldNextOnlyRmas).
enum class RawHeldReads { OneRead, InRuns };

// A row of the held orders' yardstick read in runs, kept as a work area keeps the rows it reads
// ahead: its place in the tag and the fields that decide it.
struct RawHeldRow {
    std::int64_t recno = 0;
    std::string key;
    std::string number;
    std::string ponumbr;
    bool deleted = false;
};

void readHeldRow(Statement& s, RawHeldRow& row) {
    const auto text = [&s](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, column));
        return std::string_view(t ? t : "");
    };
    row.recno = sqlite3_column_int64(s.stmt, 0);
    row.key.assign(text(1));
    row.number.assign(text(2));
    row.ponumbr.assign(text(3));
    row.deleted = sqlite3_column_int(s.stmt, 4) != 0;
}

// `readAgain`: each write first reads the MiscData record again, every column, as a work area
// reads its record again once it holds the record's lock, so that no change another
// workstation made meanwhile is lost.
void rawHeldNextOnlyRmas(benchmark::State& state, RawHeldReads reads, bool readAgain = false) {
    Installation& at = installation();
    at.copyProgramTables();
    Statement next(at.raw, "SELECT ordernumbr, ponumbr, del FROM \"Order\" WHERE k_held > ?1 "
                           "ORDER BY k_held, recno");
    // The reads in runs, as the work area makes them: the seek's first row at or after the
    // key, then from the row it stands on the keys beyond (opened first) and its later ties.
    const char* const columns = "SELECT recno, k_held, ordernumbr, ponumbr, del FROM \"Order\" ";
    Statement seek(
        at.raw,
        (std::string(columns) + "WHERE k_held >= ?1 ORDER BY k_held, recno LIMIT 1").c_str());
    Statement beyond(
        at.raw,
        (std::string(columns) + "WHERE k_held > ?1 ORDER BY k_held, recno LIMIT ?2").c_str());
    Statement ties(
        at.raw, (std::string(columns) + "WHERE k_held = ?1 AND recno > ?2 ORDER BY recno LIMIT ?3")
                    .c_str());
    Statement begin(at.raw, "BEGIN IMMEDIATE");
    Statement read(at.raw, "BEGIN");
    Statement commit(at.raw, "COMMIT");
    Statement option(at.raw, "UPDATE MiscData SET heldop = ?1 WHERE recno = 1");
    Statement remember(at.raw, "UPDATE MiscData SET heldordnum = ?1 WHERE recno = 1");
    Statement record(at.raw, "SELECT * FROM MiscData WHERE recno = 1");
    const auto& order = at.order();
    const auto padded = [&order](std::string text, std::string_view field) {
        text.resize(std::max(text.size(), static_cast<std::size_t>(order.field(field).width)), ' ');
        return text;
    };
    // Each write its own synced commit, as the work area's update() makes it.
    const auto write = [&](Statement& s, const std::string& value) {
        if (readAgain && sqlite3_step(record.stmt) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(record.stmt); ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(record.stmt, column));
            }
        }
        sqlite3_reset(record.stmt);
        RawViewFill::run(begin);
        sqlite3_bind_text(s.stmt, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        RawViewFill::run(s);
        RawViewFill::run(commit);
    };
    const std::string heldKey = padded("", Ord::cleared) + padded("PLACED", Ord::status);

    // Press by press in one read: the first row past the key that is an RMA, not deleted.
    const auto oneRead = [&](const std::string& key, std::string& found) {
        sqlite3_bind_text(next.stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        bool rma = false;
        while (!rma && sqlite3_step(next.stmt) == SQLITE_ROW) {
            const auto* po = reinterpret_cast<const char*>(sqlite3_column_text(next.stmt, 1));
            rma = sqlite3_column_int(next.stmt, 2) == 0 && isRma(po ? po : "");
            if (rma) {
                found = reinterpret_cast<const char*>(sqlite3_column_text(next.stmt, 0));
            }
        }
        sqlite3_reset(next.stmt);
        return rma;
    };

    // Press by press in runs: the seek, then runs of two rows, four, eight... (at most 256),
    // each a new statement from the last row read, the rows past the one found read for nothing.
    std::vector<RawHeldRow> ahead;
    RawHeldRow current;
    const auto readRun = [&](int rows) {
        ahead.resize(static_cast<std::size_t>(rows));
        std::size_t count = 0;
        sqlite3_bind_text(beyond.stmt, 1, current.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(beyond.stmt, 2, rows);
        bool more = sqlite3_step(beyond.stmt) == SQLITE_ROW;
        sqlite3_bind_text(ties.stmt, 1, current.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(ties.stmt, 2, current.recno);
        sqlite3_bind_int(ties.stmt, 3, rows);
        while (count < ahead.size() && sqlite3_step(ties.stmt) == SQLITE_ROW) {
            readHeldRow(ties, ahead[count++]);
        }
        sqlite3_reset(ties.stmt);
        for (; more && count < ahead.size(); more = sqlite3_step(beyond.stmt) == SQLITE_ROW) {
            readHeldRow(beyond, ahead[count++]);
        }
        sqlite3_reset(beyond.stmt);
        return count;
    };
    const auto inRuns = [&](const std::string& key, std::string& found) {
        // One read of the file for the press, as the search holds it.
        RawViewFill::run(read);
        struct EndRead {
            Statement& end;
            ~EndRead() { RawViewFill::run(end); }
        } endRead{commit};
        sqlite3_bind_text(seek.stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const bool sought = sqlite3_step(seek.stmt) == SQLITE_ROW;
        if (sought) {
            readHeldRow(seek, current);
        }
        sqlite3_reset(seek.stmt);
        if (!sought) {
            return false;
        }
        std::size_t count = 0;
        std::size_t used = 0;
        int run = 1;
        const auto skip = [&] {
            if (used == count) {
                run = std::min(run * 2, 256);
                count = readRun(run);
                used = 0;
                if (count == 0) {
                    return false;
                }
            }
            std::swap(current, ahead[used++]);
            return true;
        };
        while (current.key <= key) {
            if (!skip()) {
                return false;
            }
        }
        while (current.deleted || !isRma(current.ponumbr)) {
            if (!skip()) {
                return false;
            }
        }
        found = current.number;
        return true;
    };

    for (auto _ : state) {
        write(option, "O");
        std::string from;
        write(remember, "       ");
        for (int press = 0; press < 10; ++press) {
            const std::string key = heldKey + padded(from, Ord::ordernumbr);
            if (!(reads == RawHeldReads::InRuns ? inRuns(key, from) : oneRead(key, from))) {
                state.SkipWithError("no RMA found");
                return;
            }
            write(remember, from);
        }
    }
}
void RawHeldNextOnlyRmas(benchmark::State& state) {
    rawHeldNextOnlyRmas(state, RawHeldReads::OneRead);
}
BENCHMARK(RawHeldNextOnlyRmas)->Unit(benchmark::kMillisecond);
void RawHeldNextOnlyRmasWithReadsInRuns(benchmark::State& state) {
    rawHeldNextOnlyRmas(state, RawHeldReads::InRuns);
}
BENCHMARK(RawHeldNextOnlyRmasWithReadsInRuns)->Unit(benchmark::kMillisecond);
void RawHeldNextOnlyRmasWithRecordReadAgain(benchmark::State& state) {
    rawHeldNextOnlyRmas(state, RawHeldReads::OneRead, true);
}
BENCHMARK(RawHeldNextOnlyRmasWithRecordReadAgain)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::views

BENCHMARK_MAIN();
