// What other programs read of a store with their own SQLite tools: each table by its own name
// and its fields by theirs, always describing the structure the engine keeps, and never a way
// to write past the engine.
#include "engine/open_table.h"
#include "engine_test_support.h"

#include "../support/outside_sqlite.h"

#include <functional>

namespace zentu::engine {
namespace {

using testing::addField;
using testing::alterField;
using testing::dropField;
using testing::renameField;
using testing::tag;
using testing::TempFolder;
using zentu::testing::OutsideDatabase;

// A store in its own folder holding a small order table with one record.
struct OrderStore {
    // Must stay above the store: members are set up in the order they are declared, and the
    // store's initializer reads this folder's path. The store is then also destroyed first.
    TempFolder folder;
    std::shared_ptr<Store> store = Store::open(folder.path());

    OrderStore() {
        store->createTable(
            {"Order",
             {charField("ordernumbr", 6), numField("total", 8, 2), charField("status", 1)},
             {tag("ordernumbr", "ordernumbr")}});
        // Local to the constructor, so no work area is left holding the store when a test resets
        // it to close and reopen the file.
        OpenTable table(store, "Order");
        table.appendBlank();
        table.replace({{"ordernumbr", "A1"}, {"total", 12.5}, {"status", "O"}});
    }
};

// The order table as an outside tool reads it, until its structure changes.
const std::string kOrderAsWritten = "Order: recno, deleted, ordernumbr, total, status\n"
                                    "1 | 0 | 'A1    ' | 12.5 | 'O'\n";
// Added to an expected text when both names are read, to prove that no view called Invoice has
// turned up.
const std::string kNoInvoice = "Invoice: error: no such table: Invoice\n";

// Tables as an outside tool reads them by name: "name: columns" and the rows, or "name: " and
// SQLite's refusal.
std::string readByName(const Store& store, const std::vector<std::string>& tables) {
    // A new connection for each call, so the text shows what has been committed to the file at
    // that moment and not what the engine holds in a transaction.
    OutsideDatabase db(store.databaseFile());
    std::string out;
    for (const std::string& name : tables) {
        // The quotes are needed because Order is a keyword in SQL and Co-Ctrl has a hyphen.
        const std::string select = "SELECT * FROM \"" + name + "\"";
        out += name + ": " + db.columns(select) + "\n";
        // When the table cannot be read, columns has already put SQLite's refusal into the text,
        // so the same error from the query is left out. An empty table adds no rows.
        if (const std::string rows = db.query(select); rows.rfind("error", 0) != 0)
            out += rows;
    }
    return out;
}

TEST(TableViewsTest, EveryFieldReadsByItsNameInThePlainFormOfItsType) {
    struct Case {
        FieldDef field;
        Value written;
        std::string read;
    };
    // 1234.567 is rounded to the two decimals of its field and 1.23456 to four. A whole numeric
    // still reads as a real, 42.0. Second 86399 is the last of a day, 23:59:59. Empty dates and
    // times read as null, and a memo keeps its trailing blanks. The picture is given its length of
    // 6 because a zero byte inside would otherwise end the string.
    const Case cases[] = {
        {charField("name", 6), "ab", "'ab    '"},      // padded, as the keys expect
        {numField("from", 8, 2), 1234.567, "1234.57"}, // a keyword for SQLite, quoted
        {numField("whole", 5), 42, "42.0"},
        {currencyField("price"), 1.23456, "1.2346"},
        {intField("count"), 7, "7"},
        {dateField("due"), Date::fromYmd(2026, 2, 28), "'2026-02-28'"},
        {dateField("first"), Date::fromYmd(1, 1, 1), "'0001-01-01'"},
        {dateField("shipdate"), Date(), "null"},
        {dateTimeField("stamp"), DateTime(Date::fromYmd(2026, 12, 31), 86399),
         "'2026-12-31 23:59:59'"},
        {dateTimeField("never"), DateTime(), "null"},
        {logicalField("paid"), true, "1"},
        {logicalField("void"), false, "0"},
        {memoField("notes"), "first line\nsecond  ", "'first line\nsecond  '"},
        {binaryField("picture"), Value::Bytes{std::string("\x89PNG\0\1", 6)}, "blob(6)"},
    };
    TempFolder folder;
    auto store = Store::open(folder.path());
    TableDef def{"Co-Ctrl", {}, {}};
    for (const Case& c : cases)
        def.fields.push_back(c.field);
    store->createTable(def);
    {
        // The inner block closes this work area before the outside connection reads.
        OpenTable table(store, "Co-Ctrl");
        table.appendBlank();
        for (const Case& c : cases)
            table.replace(c.field.name, c.written);
        // A second record, blank and deleted, so that the deleted column is seen as 1 as well as
        // 0.
        table.appendBlank();
        table.deleteRecord();
    }

    OutsideDatabase db(store->databaseFile());
    std::string names = "recno, deleted";
    for (const Case& c : cases)
        names += ", " + c.field.name;
    EXPECT_EQ(db.columns("SELECT * FROM \"Co-Ctrl\""), names);
    EXPECT_EQ(db.query("SELECT recno, deleted FROM \"Co-Ctrl\""), "1 | 0\n2 | 1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name);
        // The name is written in small letters on purpose, as SQLite finds views in any case.
        // Field names are quoted because one of them is "from", a keyword.
        EXPECT_EQ(db.query("SELECT \"" + c.field.name + "\" FROM \"co-ctrl\" WHERE recno = 1"),
                  c.read + "\n");
    }
}

TEST(TableViewsTest, TheViewsTakeNoNameTheStorageOrTheEngineNeeds) {
    struct Case {
        const char* name;
        TableDef def;
        std::string read;
    };
    // The first table's storage is t1 and the next one's is t2, with names like t1_k0 for the
    // index of a first tag. A view under such a name would be in the way of the storage, and
    // SQLite reserves names that begin with sqlite_. When a field is itself called recno or
    // deleted, the view's own two columns take a leading underscore instead.
    const Case cases[] = {
        {"a field named as the record number takes it",
         {"Marks", {charField("deleted", 1), intField("recno")}, {}},
         "Marks: _recno, _deleted, deleted, recno\n"},
        {"a table named like the next table's storage gets none: the name reads the storage",
         {"t2", {charField("name", 2)}, {}},
         "t2: recno, del, c0, k0\n"},
        {"a table named like its own tag's index gets none",
         {"T1_k0", {charField("name", 2)}, {tag("name", "name")}},
         "T1_k0: error: no such table: T1_k0\n"},
        {"a table named like SQLite's own objects gets none",
         {"sqlite_data", {charField("name", 2)}, {}},
         "sqlite_data: error: no such table: sqlite_data\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, because the expected names depend on the table being the
        // first one created.
        TempFolder folder;
        auto store = Store::open(folder.path());
        store->createTable(c.def);
        // Creating a second table with a tag must still work after the awkward name. In the t2
        // case this is the table whose storage the name then reads: c0 is its field and k0 its
        // tag's key.
        store->createTable({"Later", {charField("name", 2)}, {tag("name", "name")}});
        EXPECT_EQ(readByName(*store, {c.def.name}), c.read);
    }
}

TEST(TableViewsTest, AStructureChangeLeavesTheViewDescribingTheNewStructure) {
    struct Case {
        const char* name;
        std::function<void(Store&)> change;
        std::string read;
    };
    // Each text covers both Order and Invoice, so a view left under an old name or made under a
    // new one shows up. An added date reads null in the existing record, a widened field reads
    // with its new padding, and adding a tag changes nothing an outside reader sees.
    const Case cases[] = {
        {"field added",
         [](Store& s) { s.alterFields("Order", {addField(dateField("shipdate"), "total")}); },
         "Order: recno, deleted, ordernumbr, total, shipdate, status\n"
         "1 | 0 | 'A1    ' | 12.5 | null | 'O'\n" +
             kNoInvoice},
        {"field widened",
         [](Store& s) {
             s.alterFields("Order", {alterField("ordernumbr", charField("ordernumbr", 8))});
         },
         "Order: recno, deleted, ordernumbr, total, status\n"
         "1 | 0 | 'A1      ' | 12.5 | 'O'\n" +
             kNoInvoice},
        {"field renamed and another dropped",
         [](Store& s) {
             s.alterFields("Order", {renameField("total", "amount"), dropField("status")});
         },
         "Order: recno, deleted, ordernumbr, amount\n"
         "1 | 0 | 'A1    ' | 12.5\n" +
             kNoInvoice},
        {"table renamed", [](Store& s) { s.renameTable("order", "Invoice"); },
         "Order: error: no such table: Order\n"
         "Invoice: recno, deleted, ordernumbr, total, status\n"
         "1 | 0 | 'A1    ' | 12.5 | 'O'\n"},
        {"table copied", [](Store& s) { s.copyTable("Order", s, "Invoice"); },
         kOrderAsWritten + "Invoice: recno, deleted, ordernumbr, total, status\n"
                           "1 | 0 | 'A1    ' | 12.5 | 'O'\n"},
        {"tag added", [](Store& s) { s.addTag("Order", tag("status", "status")); },
         kOrderAsWritten + kNoInvoice},
        {"table erased", [](Store& s) { s.eraseTable("Order"); },
         "Order: error: no such table: Order\n" + kNoInvoice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes rename and erase the table, so each case starts with a store of its own.
        OrderStore s;
        c.change(*s.store);
        EXPECT_EQ(readByName(*s.store, {"Order", "Invoice"}), c.read);
    }
}

TEST(TableViewsTest, AViewChangesOnlyWithTheCommitOfItsStructureChange) {
    const std::string before = kOrderAsWritten + kNoInvoice;
    struct Case {
        const char* name;
        std::function<void(Store&)> change;
    };
    const Case cases[] = {
        {"field added",
         [](Store& s) { s.alterFields("Order", {addField(dateField("shipdate"))}); }},
        {"table renamed", [](Store& s) { s.renameTable("Order", "Invoice"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore s;
        {
            // There is no commit in this block, so leaving it rolls the change back, view
            // included.
            StoreTransaction transaction(*s.store);
            c.change(*s.store);
            // Read on a separate connection while the change is still pending.
            EXPECT_EQ(readByName(*s.store, {"Order", "Invoice"}), before); // not yet committed
        }
        EXPECT_EQ(readByName(*s.store, {"Order", "Invoice"}), before); // rolled back
    }

    // A change that fails on its way leaves the old view too.
    OrderStore s;
    // Makes the next write of the store fail, so the change breaks off after it has begun and must
    // be undone as a whole.
    s.store->failNthWrite(1);
    EXPECT_THROW(s.store->alterFields("Order", {addField(dateField("shipdate"))}), GeneralFailure);
    EXPECT_EQ(readByName(*s.store, {"Order", "Invoice"}), before);
}

TEST(TableViewsTest, AnOutsideWriteThroughAViewFailsAndChangesNothing) {
    OrderStore s;
    const char* writes[] = {
        "INSERT INTO \"Order\" (recno, deleted, ordernumbr) VALUES (2, 0, 'B2')",
        "UPDATE \"Order\" SET total = 0",
        "DELETE FROM \"Order\"",
    };
    OutsideDatabase db(s.store->databaseFile(), true);
    for (const char* write : writes) {
        SCOPED_TRACE(write);
        // SQLite itself refuses to write to a view that has no trigger for it. Just the beginning
        // of its message is compared.
        EXPECT_EQ(db.execute(write).rfind("error: cannot modify Order because it is a view", 0),
                  0u);
    }
    OpenTable table(s.store, "Order");
    // Read through the engine: still one record, so nothing was inserted or deleted, and the total
    // is still 12.5.
    EXPECT_EQ(testing::render(table, {"ordernumbr", "total"}), "1 'A1    ' 12.5\n");
}

TEST(TableViewsTest, OpeningAStoreBringsItsViewsUpToDate) {
    struct Case {
        const char* name;
        std::vector<std::string> outside; // what another program did while none was open
        std::string other;                // a second name read
        std::string read;
    };
    // t1 is the storage of the order table, and t9 does not exist: SQLite accepts a view over a
    // missing table and complains when it is read. In the first three cases opening must put Order
    // right and remove Gone; in the last it must leave alone a view that it did not make.
    const Case cases[] = {
        {"a store from before the views",
         {"DROP VIEW \"Order\""},
         "Gone",
         kOrderAsWritten + "Gone: error: no such table: Gone\n"},
        {"a view of an older structure",
         {"DROP VIEW \"Order\"", "CREATE VIEW \"Order\" AS SELECT recno AS recno FROM \"t1\""},
         "Gone",
         kOrderAsWritten + "Gone: error: no such table: Gone\n"},
        {"a view left over an erased table",
         {"CREATE VIEW \"Gone\" AS SELECT recno AS recno FROM \"t9\""},
         "Gone",
         kOrderAsWritten + "Gone: error: no such table: Gone\n"},
        {"a business's own view is kept",
         {"CREATE VIEW \"Open\" AS SELECT ordernumbr FROM \"Order\" WHERE status = 'O'"},
         "Open",
         kOrderAsWritten + "Open: ordernumbr\n'A1    '\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderStore s;
        const std::filesystem::path file = s.store->databaseFile();
        // The store has to be closed first, since views are brought up to date when a store is
        // opened.
        s.store.reset();
        {
            OutsideDatabase db(file, true);
            for (const std::string& statement : c.outside)
                ASSERT_EQ(db.execute(statement), "ok");
        }
        auto store = Store::open(s.folder.path());
        EXPECT_EQ(readByName(*store, {"Order", c.other}), c.read);
        // The structure can change again: no view is left over a missing table.
        store->alterFields("Order", {addField(logicalField("paid"))});
        // The temporary connection is opened after the change, so it reads the structure with paid
        // at the end.
        EXPECT_EQ(OutsideDatabase(store->databaseFile()).columns("SELECT * FROM \"Order\""),
                  "recno, deleted, ordernumbr, total, status, paid");
    }
}

TEST(TableViewsTest, AStoreOpenedWhileAnotherProgramWritesGetsItsViewsAtALaterOpen) {
    OrderStore s;
    const std::filesystem::path file = s.store->databaseFile();
    s.store.reset();
    const std::string missing = "Order: error: no such table: Order\n";
    {
        OutsideDatabase other(file, true);
        // The view is dropped in a transaction that is committed, so that it is really missing
        // from the file before the store opens.
        ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), "ok");
        ASSERT_EQ(other.execute("DROP VIEW \"Order\""), "ok");
        ASSERT_EQ(other.execute("COMMIT"), "ok");
        // Takes SQLite's write lock and holds it without writing, so the store opened next can
        // read the file but cannot create the view.
        ASSERT_EQ(other.execute("BEGIN IMMEDIATE"), "ok");
        // Opening must succeed all the same and leave the view missing; an engine that insisted on
        // writing here would fail.
        const auto store = Store::open(s.folder.path());
        EXPECT_EQ(readByName(*store, {"Order"}), missing);
        // The engine reads its own storage, not the view, so its users notice nothing.
        OpenTable table(store, "Order");
        EXPECT_EQ(testing::render(table, {"ordernumbr"}), "1 'A1    '\n");
    }
    // The block above has closed the other connection and with it released the lock, so this open
    // can make the view.
    const auto store = Store::open(s.folder.path());
    EXPECT_EQ(readByName(*store, {"Order"}), kOrderAsWritten);
}

TEST(TableViewsTest, OpeningAStoreWithCurrentViewsChangesNothing) {
    OrderStore s;
    s.store->createTable({"Co-Ctrl", {charField("name", 4)}, {}});
    const std::filesystem::path file = s.store->databaseFile();
    // SQLite raises this number whenever the schema changes, so an equal value proves that no view
    // was dropped and made again, even in the same form. Each call opens a new connection and
    // reads the number from the file.
    const auto schemaVersion = [&] { return OutsideDatabase(file).query("PRAGMA schema_version"); };
    const std::string before = schemaVersion();
    // The number is taken before the store is closed, so closing and opening are both covered by
    // the comparison.
    s.store.reset();
    const auto store = Store::open(s.folder.path());
    EXPECT_EQ(schemaVersion(), before);
}

} // namespace
} // namespace zentu::engine
