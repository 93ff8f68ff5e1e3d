// A data file whose catalog was damaged or edited by hand: the store refuses it, naming the
// table, whether it is opened afresh or was already open when another program changed it.
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine_test_support.h"

#include <sqlite3.h>

#include <string>

namespace zentu::engine {
namespace {

using testing::repeated;
using testing::tag;

// Runs one statement on the data file from outside the engine, as another program would, and
// raises the catalog version as a program that changed the catalog does.
void editCatalog(const std::filesystem::path& file, const std::string& sql,
                 const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    if (!text.empty())
        sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE _meta SET version = version + 1", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// What the error file would record of the refusal.
template <class Action> std::string refusal(Action action) {
    try {
        action();
    } catch (const StoreUnavailable& e) {
        return std::to_string(e.number()) + " " + e.table() + ": " + e.message();
    }
    return "not refused";
}

TEST(DamagedCatalogTest, IsRefusedNamingTheTable) {
    const std::string item = "WHERE tableid = (SELECT id FROM _tables WHERE lname = 'invt')";
    struct Case {
        const char* name;
        std::string sql;
        std::string text; // bound as ?1
        std::string message;
    };
    const std::string deep = repeated("(", 200000) + "item" + repeated(")", 200000);
    const Case cases[] = {
        {"negative width", "UPDATE _fields SET width = -1 " + item + " AND name = 'item'", "",
         "Field item needs a width of 1 to 254"},
        {"huge width", "UPDATE _fields SET width = 2000000000 " + item + " AND name = 'item'", "",
         "Field item needs a width of 1 to 254"},
        {"width past any number",
         "UPDATE _fields SET width = 1 << 40 " + item + " AND name = 'item'", "",
         "Field item needs a width of 1 to 254"},
        {"unknown type", "UPDATE _fields SET type = 99 " + item + " AND name = 'qty'", "",
         "Field qty has an unknown type 99"},
        {"key 200,000 brackets deep", "UPDATE _tags SET keyexpr = ?1 " + item, deep,
         "Tag itemnum cannot be built: Syntax error at position 101 of \"" + std::string(80, '(') +
             "...\": nested more than 100 deep"},
        {"filter joining 200,000 fields", "UPDATE _tags SET filter = ?1 " + item,
         repeated("item + ", 199999) + "item = \"A\"",
         "Tag itemnum cannot be built: Syntax error at position 706 of \"" +
             repeated("item + ", 11) + "ite...\": nested more than 100 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const std::string expected = "1705 Invt: The data file's catalog is damaged: " + c.message;
        {
            auto store = Store::open(folder.path());
            store->createTable({"Order", {charField("ordernumbr", 7)}, {}});
            store->createTable(
                {"Invt", {charField("item", 15), numField("qty", 6)}, {tag("itemnum", "item")}});
            OpenTable items(store, "invt");
            items.append({{"item", "CHAIR"}, {"qty", 4}});

            // Changed while this program has the store open: its next look at the catalog.
            editCatalog(store->databaseFile(), c.sql, c.text);
            EXPECT_EQ(refusal([&] { OpenTable(store, "order"); }), expected);
            // A work area already open reads on by the definition it had.
            items.goTop();
            EXPECT_EQ(items.text("item") + testing::show(items.value("qty")), "CHAIR          4");
        }
        // Opened afresh, as by a workstation that starts later.
        EXPECT_EQ(refusal([&] { Store::open(folder.path()); }), expected);
    }
}

} // namespace
} // namespace zentu::engine
