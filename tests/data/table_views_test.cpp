// An installation as the sibling programs and a person's own SQLite tools read it: every table
// of every folder by its own name, its fields by theirs.
#include "data/installation.h"

#include "engine/open_table.h"
#include "engine/store.h"

#include "../platform/temp_folder.h"
#include "../support/outside_sqlite.h"

namespace zentu::data {
namespace {

using zentu::testing::OutsideDatabase;
namespace fs = std::filesystem;

// Compares two views of the same data: what the store reports about its tables, and what plain SQL
// on the same database file returns.
TEST(TableViewsTest, EveryTableOfEveryFolderReadsByItsOwnNames) {
    zentu::testing::TempFolder root;
    const InstallationLayout layout =
        makeInstallation(root.path() / "zentu", InstallationKind::Demo);
    int tablesRead = 0;
    for (const fs::path& folder : {layout.startIn, layout.program, layout.company, layout.control,
                                   layout.data, layout.letters, layout.history, layout.temp}) {
        // A folder of the layout need not hold a database; those without one are passed over.
        if (!fs::exists(folder / "zentu.db"))
            continue;
        const auto store = engine::Store::open(folder, false);
        OutsideDatabase db(store->databaseFile());
        for (const std::string& name : store->tableNames()) {
            SCOPED_TRACE(folder.string() + " " + name);
            // Two columns, recno and deleted, come before the table's own fields, which follow in
            // the order of the definition.
            std::string fields = "recno, deleted";
            for (const engine::FieldDef& f : store->definition(name).fields)
                fields += ", " + f.name;
            // The quotes let SQL accept a table name that is not a plain identifier, such as one
            // that begins with a digit.
            EXPECT_EQ(db.columns("SELECT * FROM \"" + name + "\""), fields);
            const engine::OpenTable table(store, name);
            EXPECT_EQ(db.query("SELECT count(*) FROM \"" + name + "\""),
                      std::to_string(table.recordCount()) + "\n");
            ++tablesRead;
        }
    }
    // Guards against passing with nothing checked: if the folders held no databases, the loops
    // would run without a single comparison.
    EXPECT_GT(tablesRead, 20);
}

} // namespace
} // namespace zentu::data
