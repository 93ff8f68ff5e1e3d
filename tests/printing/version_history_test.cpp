/*
 * Checks how a printed version of an order is kept as a pair of tables, a master for the header
 * and a detail for the lines, in a folder shared by a block of order numbers. A test sets the
 * version on the order, prepares the print copies and then calls MakeVerHist, which reads what it
 * needs from the globals. The results are read back by opening the block's store from disk. Other
 * tests cover where the history folder lies, what remains after a failed write, and how an older
 * history folder is moved.
 */
#include "printing_fixture.h"

#include "printing/version_history.h"

#include "data/installation.h"
#include "data/printing.h"

namespace zentu::printing::test {
namespace {

namespace fs = std::filesystem;

// Adds helpers that find a block's folder, list its tables and make one snapshot. The paths assume
// the data folder lies under Company1, so a test that changes datadir cannot use block().
class Snapshots : public PrintingFixture {
protected:
    fs::path block(const std::string& number) {
        return m_root.path() / "Company1/History" / d::VerHist::blockFolder(number);
    }

    // The tables of a block store, in the order made.
    std::string tablesIn(const fs::path& folder) {
        // A missing folder reads differently from one without tables, so "" proves that the folder
        // is there and empty.
        if (!fs::exists(folder)) {
            return "(no folder)";
        }
        std::string out;
        for (const std::string& name : engine::Store::open(folder)->tableNames()) {
            out += name + " ";
        }
        return out;
    }

    // An ASSERT that fails here leaves only this helper, and the calling test goes on.
    void snapshot(const std::string& number, int version) {
        OpenTable& order = table(d::Order::kTable);
        order.setOrder("ordernumbr");
        ASSERT_TRUE(order.seek(Value(number)));
        // The version is stored before the copies are prepared. MakeVerHist is given no version,
        // so a table name such as 0000101V09MASTER depends on this value.
        order.replace(d::Order::ordversion, Value(version));
        order.update();
        prepare(number);
        ASSERT_TRUE(copiesReady(*g));
        MakeVerHist(*g);
    }
};

TEST_F(Snapshots, TheHistoryFolderLiesBesideTheQuillarFolder) {
    struct Case {
        const char* name;
        const char* datadir;
        const char* history; // under the start-in folder
    };
    const Case cases[] = {
        {"Quillar", "Company1\\Quillar\\Data\\", "Company1/History"},
        {"AnyCase", "Company1\\qUILLAR\\Data\\", "Company1/History"},
        {"FirstOfTwo", "Company1/Quillar/Quillar/Data/", "Company1/History"},
        {"NoQuillarTakesTheFolderHoldingTheData", "Company2\\Data\\", "Company2/History"},
        {"NoQuillarWithoutClosingSeparator", "Company2\\Data", "Company2/History"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->datadir = c.datadir;
        // The result is compared relative to the test's root and with forward slashes, so the
        // separators used in datadir do not matter.
        EXPECT_EQ(historyFolder(*g).lexically_relative(m_root.path()).generic_string(), c.history);
    }
    // A new installation makes the folder where the rule puts it.
    const d::InstallationLayout layout = d::InstallationLayout::under(m_root.path() / "new");
    g->datadir = (layout.data.generic_string() + "/");
    EXPECT_EQ(historyFolder(*g), layout.history);
}

TEST_F(Snapshots, EachVersionLeavesAMasterAndADetailInTheBlockOfItsNumber) {
    addStandardOrders();
    g->gvWsIvcFrm = "INVOICEX";
    // The numbers sit on both sides of each change in width: 1 and 9 are padded to V01 and V09, 10
    // fills the two digits, and 100 widens the name to V100 without being cut.
    for (int version : {1, 9, 10, 100}) {
        snapshot(kRental, version);
    }
    EXPECT_EQ(tablesIn(block(kRental)),
              "0000101V01MASTER 0000101V01DETAIL 0000101V09MASTER 0000101V09DETAIL "
              "0000101V10MASTER 0000101V10DETAIL 0000101V100MASTER 0000101V100DETAIL ");
    // Order 0000101 falls in the block of a hundred numbers from 0000100 to 0000199.
    EXPECT_EQ(d::VerHist::blockFolder(kRental), "0000100-0000199");

    const auto store = engine::Store::open(block(kRental));
    OpenTable master(store, "0000101V09MASTER");
    EXPECT_EQ(engine::trimRight(master.text(d::VerHist::ivcform)), "INVOICEX");
    // The card number has to be in sealed form in the saved header, not readable as typed.
    EXPECT_TRUE(d::isSealed(master.text(d::Order::ccnum)));
    OpenTable detail(store, "0000101V09DETAIL");
    EXPECT_EQ(detail.recordCount(), 7);
    // The invoice form is a field of the saved master alone. Neither the detail nor the working
    // copy of the order gains it.
    EXPECT_FALSE(detail.fieldIndex(d::VerHist::ivcform));
    EXPECT_FALSE(table(kTmpOrdPk).fieldIndex(d::VerHist::ivcform));
}

TEST_F(Snapshots, TheMasterHoldsThePrintReadyHeaderAndAnOrderWithoutLinesAnEmptyDetail) {
    addStandardOrders();
    snapshot(kNoCompany, 1);
    snapshot(kNoLines, 1);
    // Orders 0000104 and 0000105 belong to the same block, so this one store holds the tables of
    // both.
    const auto store = engine::Store::open(block(kNoCompany));
    OpenTable master(store, "0000105V01MASTER");
    EXPECT_EQ(engine::trimRight(master.text(d::Order::billco)), "Ann Lee");
    EXPECT_EQ(OpenTable(store, "0000104V01DETAIL").recordCount(), 0);
    EXPECT_EQ(OpenTable(store, "0000104V01MASTER").recordCount(), 1);
}

TEST_F(Snapshots, AFailedSnapshotLeavesNeitherTable) {
    addStandardOrders();
    // The folder is made in advance so that its store can be opened and told to fail before the
    // snapshot is taken.
    fs::create_directories(block(kRental));
    const auto store = engine::Store::open(block(kRental));
    prepare(kRental);
    // By the third write the master has been started, so the test shows that it is taken away
    // again along with the unfinished detail.
    store->failNthWrite(3); // within the detail
    EXPECT_THROW(MakeVerHist(*g), engine::GeneralFailure);
    // Zero switches the failure off again before the tables are listed.
    store->failNthWrite(0);
    EXPECT_EQ(tablesIn(block(kRental)), "");
}

TEST_F(Snapshots, AnOlderHistoryInTheDataFolderMovesIntoFirstSavedAndIsNeverOverwritten) {
    addStandardOrders();
    const fs::path older = m_root.path() / "Company1/Quillar/Data/History";
    fs::create_directories(older);
    std::ofstream(older / "0000001V01MASTER.old") << "kept";
    snapshot(kRental, 1);
    const fs::path firstSaved = m_root.path() / "Company1/History/FirstSaved";
    EXPECT_TRUE(fs::exists(firstSaved / "0000001V01MASTER.old"));
    // The older folder must be gone, which shows a move and not a copy.
    EXPECT_FALSE(fs::exists(older));

    // Found again: FirstSaved is there, so the older folder stays and nothing is written.
    fs::create_directories(older);
    std::ofstream(older / "again.old") << "kept";
    // Calls prepare() and MakeVerHist directly instead of snapshot(), as the exception is expected
    // from that one call.
    prepare(kRental);
    EXPECT_THROW(MakeVerHist(*g), engine::GeneralFailure);
    EXPECT_TRUE(fs::exists(older / "again.old"));
    EXPECT_FALSE(fs::exists(firstSaved / "again.old"));
}

} // namespace
} // namespace zentu::printing::test
