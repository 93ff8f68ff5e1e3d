/*
 * Exercises the rebuilding of index tags, mostly on a demonstration company. The usual path is to
 * damage tags through the store, queue the answers in the scripted dialogs, run the rebuild and
 * compare the tags with a snapshot. ReMkCDXs asks the question and returns an outcome; MkCdxs adds
 * a closing message and ends the program after a complete run; MkAccIdx handles the customer table
 * alone. Tests with a child process release the fixture's store before the child starts and open
 * it again afterwards.
 */
#include "shell/index_rebuild.h"

#include "../engine/child_process.h"
#include "data/company.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "shell/error_handler.h"
#include "shell/procedure_registry.h"
#include "upgrade_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace zentu::shell {
namespace {

using engine::OpenTable;
using engine::Store;
using engine::Value;
using platform::Answer;

// Every tag of every table of a store, in its order: the whole index state as one text.
std::string allTagContents(const std::shared_ptr<Store>& store) {
    std::string text;
    for (const std::string& name : store->tableNames()) {
        OpenTable table(store, name, engine::UseMode::ReadOnly);
        for (const engine::TagDef& tag : table.tags()) {
            // The heading carries the definition as well as the name, so a tag with the wrong key
            // or flags differs even if its entries agree, and a tag without entries still differs
            // from a missing one.
            text += "== " + name + " " + tag.name + " [" + tag.key + "] [" + tag.filter + "]" +
                    (tag.unique ? " unique" : "") + (tag.descending ? " descending" : "") + "\n";
            text += fixture::tagContents(table, tag.name);
        }
    }
    return text;
}

// The question as the transcript renders it, up to but without the answer; each test appends the
// arrow and the button it chose.
const std::string kQuestion =
    "message \"Check status of other users.\" [YesNo] No one else may be using ANY Zentu "
    "program while you do this. / About to reconstruct the index for each database file. / Do "
    "you want to continue";

// A demonstration company, with the program's folders on it.
class IndexRebuildTest : public fixture::UpgradeTest {
protected:
    // All three folder globals point at the same folder, so customer, order and inventory tables
    // are all reached through the one store in data. The text ends in a separator, as the default
    // folder values do.
    IndexRebuildTest() {
        layout = data::makeInstallation(folder.path() / "install", data::InstallationKind::Demo);
        const std::string dataText = layout.data.string() + "/";
        g->datadir = dataText;
        g->shareddir = dataText;
        g->IDataDir = dataText;
        data = Store::open(layout.data, false);
    }

    // Reads the company record through a newly opened table on each call, so it sees what the last
    // run stamped. It needs data to be open.
    std::string indexdate() {
        OpenTable coctrl(data, data::CoCtrl::kTable, engine::UseMode::ReadOnly);
        return coctrl.value(data::CoCtrl::indexdate).text();
    }

    data::InstallationLayout layout;
    // Empty between reset() and the next open in the tests that start a child process.
    std::shared_ptr<Store> data;
};

TEST_F(IndexRebuildTest, DroppedAndDamagedTagsComeBackAsWrittenFromScratch) {
    const std::string fromScratch = allTagContents(data);
    ASSERT_NE("", fromScratch);
    data->dropAllTags("AcctInfo");
    data->dropAllTags("Invt");
    // Three kinds of damage are covered: tables without any tags, a known tag with the wrong key,
    // and a tag that does not belong to its table.
    data->addTag("Order", {"ordernumbr", "custnumbr", "", false, true});
    data->addTag("ShipTo", {"stray", "zip", "", false, false});
    // Makes sure that the damage shows in the snapshot; otherwise the equality at the end would
    // prove nothing.
    ASSERT_NE(fromScratch, allTagContents(data));

    dialogs.answer(Answer::Yes);
    const RebuildResult result = ReMkCDXs(*g);

    EXPECT_EQ(RebuildOutcome::Completed, result.outcome);
    EXPECT_EQ(fromScratch, allTagContents(data));
    EXPECT_EQ(kQuestion + " -> Yes\n", dialogs.transcript());
    EXPECT_EQ("20261221", indexdate());
}

// The snapshot is taken after the tags are dropped, so equality means that they are still missing.
// No exit code means that MkCdxs returned to its caller, and the transcript shows that no closing
// notice follows a No.
TEST_F(IndexRebuildTest, DecliningTheQuestionChangesNothingAndMkCdxsReturns) {
    data->dropAllTags("AcctInfo");
    const std::string before = allTagContents(data);
    dialogs.answer(Answer::No);

    EXPECT_EQ(std::nullopt, fixture::exitCodeOf([&] { MkCdxs(*g); }));
    EXPECT_EQ(before, allTagContents(data));
    EXPECT_EQ(kQuestion + " -> No\n", dialogs.transcript());
    EXPECT_NE("20261221", indexdate());
}

TEST_F(IndexRebuildTest, RangeRebuildsOnlyItsTablesAndStillStamps) {
    dialogs.answer(Answer::Yes);
    // Both ends of the range count: 10 and 14 are rebuilt along with 11. Numbers 12 and 13 leave
    // no entry in the result.
    const RebuildResult result = ReMkCDXs(*g, false, {10, 14, true});
    std::string names;
    for (const auto& name : result.rebuilt)
        names += name + "\n";
    EXPECT_EQ("Order range#:10\nLine Items range#:11\nInventory range#:14\n", names);
    EXPECT_EQ("20261221", indexdate());
}

TEST_F(IndexRebuildTest, CompleteRebuildEndsTheProgramWithItsNotice) {
    // A table is left open in a work area on purpose, so that the check after the run can show
    // that the ending program closed it.
    OpenTable& order = use(data, "Order");
    order.setOrder("ordernumbr");
    dialogs.answer(Answer::Yes);

    EXPECT_EQ(0, fixture::exitCodeOf([&] { MkCdxs(*g); }));
    EXPECT_EQ("message \"Indexes refreshed.\" [Ok] Leaving Program.  You will have to restart "
              "it. -> Ok",
              dialogs.lines().back());
    EXPECT_EQ(nullptr, g->workAreas().find("order"));
    EXPECT_EQ("release windows\nremove key traps\ndefault menu bar\n", host.transcript());
}

TEST_F(IndexRebuildTest, AnotherWorkstationHoldingATableFailsTheRunWithoutStamping) {
    // The fixture's store must not be inherited by the other workstation: it opens its own.
    const std::filesystem::path dataFolder = layout.data;
    data.reset();
    // The child reports R once it holds the table, then blocks in receive() so that the table
    // stays open. Without waiting for R, the rebuild could reach the customer table before it is
    // held.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        OpenTable held(Store::open(dataFolder, false), "AcctInfo");
        channel.send('R');
        channel.receive();
    });
    ASSERT_EQ('R', other.receive());
    data = Store::open(dataFolder, false);
    // Inventory is number 14 and the held customer table is number 6, so finding itemnum again at
    // the end shows that the run went on past the failure.
    data->dropAllTags("Invt");
    g->errorHandler = errproc1;
    dialogs.answer(Answer::Yes); // rebuild
    dialogs.answer(Answer::No);  // the error handler's details question: go on

    EXPECT_EQ(std::nullopt, fixture::exitCodeOf([&] { MkCdxs(*g); }));
    EXPECT_EQ("message \"Indexes not refreshed.\" [Ok] These files could not be re-indexed: "
              "Customer range#:6. / Make sure no one else is using a Zentu program, then try "
              "again. -> Ok",
              dialogs.lines().back());
    EXPECT_NE("20261221", indexdate());
    // The other tables were rebuilt all the same.
    OpenTable items(data, "Invt");
    EXPECT_TRUE(items.hasTag("itemnum"));
    // Releases the child from its receive(), so that it closes the table and can finish.
    other.send('Q');
}

// Kills the rebuild at its first write, then at its second and so on, until a run gets through.
// After each kill the table must still have its damaged tags exactly as before, and a repeated run
// must reach the same result as an undisturbed one.
TEST_F(IndexRebuildTest, KilledAtAnyWriteATableKeepsItsTagsAndTheNextRunRebuildsThem) {
    // The items in an inventory folder of their own, so that the writes counted are theirs;
    // their tags damaged: one gone, one that the catalogue does not know.
    const auto itemsIn = [&](const std::string& relative) {
        // Each call needs a folder name of its own and points IDataDir at it. Calling it before
        // the child starts makes the child, and the repeated run after it, work on the same
        // folder.
        const std::filesystem::path items = folder.make(relative);
        g->IDataDir = items.string() + "/";
        auto inventory = Store::open(items);
        inventory->createTable(data::Invt::definition());
        OpenTable invt(inventory, data::Invt::kTable);
        for (const char* item : {"TENT20", "CHAIR", "LINEN9"})
            invt.append({{std::string(data::Invt::part_numbr), Value(item)},
                         {std::string(data::Invt::desc), Value(std::string(item) + " item")}});
        inventory->dropTag(data::Invt::kTable, "itemnum");
        inventory->addTag(data::Invt::kTable, {"stray", "desc", "", false, false});
        return items;
    };
    const RebuildRange itemsOnly{14, 14, false};
    itemsIn("reference");
    dialogs.answer(Answer::Yes);
    ASSERT_EQ(RebuildOutcome::Completed, ReMkCDXs(*g, false, itemsOnly).outcome);
    // The same damage repaired without interruption gives the text that each later repair is
    // measured against.
    const std::string rebuilt = allTagContents(Store::open(folder.path() / "reference"));
    ASSERT_NE(std::string::npos, rebuilt.find("== Invt itemnum"));

    const std::filesystem::path dataFolder = layout.data;
    data.reset(); // the killed program opens its own stores
    int killed = 0;
    // The loop has no end condition of its own: it stops when a child finishes normally. The limit
    // of 200 keeps a child that is killed every time from looping forever.
    for (int write = 1;; ++write) {
        SCOPED_TRACE("killed at write " + std::to_string(write));
        ASSERT_LT(write, 200) << "the rebuild never ran through";
        const std::filesystem::path items = itemsIn("killed" + std::to_string(write));
        const std::string damaged = allTagContents(Store::open(items));
        engine::testing::ChildProcess program([&](engine::testing::ParentChannel&) {
            auto inventory = Store::open(items);
            // SIGKILL cannot be caught, so no destructor or cleanup runs and the files stay just
            // as the writes before it left them.
            inventory->atNthWrite(write, [] { ::kill(::getpid(), SIGKILL); });
            dialogs.answer(Answer::Yes);
            ReMkCDXs(*g, false, itemsOnly);
        });
        const int status = program.wait();
        ASSERT_NE(2, status) << "the rebuild failed instead of being killed";
        // A normal end means that the chosen write was never reached. If this happens at write 7,
        // the kills at writes 1 to 6 have covered the whole rebuild.
        if (status == 0)
            break;
        ++killed;
        EXPECT_EQ(damaged, allTagContents(Store::open(items)));

        dialogs.answer(Answer::Yes);
        EXPECT_EQ(RebuildOutcome::Completed, ReMkCDXs(*g, false, itemsOnly).outcome);
        EXPECT_EQ(rebuilt, allTagContents(Store::open(items)));
    }
    EXPECT_GT(killed, 3); // the tags dropped, then each built again
    data = Store::open(dataFolder, false);
}

TEST_F(IndexRebuildTest, CustomerBuilderRebuildsItsTagsAndPutsTheWorkAreaBack) {
    std::string fromScratch;
    {
        OpenTable customers(data, "AcctInfo", engine::UseMode::ReadOnly);
        for (const char* tag : {"cbacctnum", "cbzip", "cbln", "cbco", "cbphone"})
            fromScratch += fixture::tagContents(customers, tag);
    }
    data->dropAllTags("AcctInfo");
    data->addTag("AcctInfo", {"cbln", "acctnum", "", false, false}); // damaged
    OpenTable& customers = use(data, "AcctInfo", engine::UseMode::Shared);
    // Order, record and area number are the state that must survive the rebuild. Lookup is then
    // selected, so that the test also notices if the customer area is left as the current one.
    customers.setOrder("cbln");
    customers.go(2);
    const int customerArea = g->workAreas().areaOf("acctinfo");
    use(data, "Lookup");
    const int selected = g->workAreas().selectedArea();

    MkAccIdx(*g);

    EXPECT_EQ(selected, g->workAreas().selectedArea());
    // Looked up again instead of using customers, because the rebuild may have reopened the table
    // in its area.
    OpenTable* reopened = g->workAreas().find("acctinfo");
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(customerArea, g->workAreas().areaOf("acctinfo"));
    EXPECT_EQ("cbln", reopened->order());
    EXPECT_EQ(2, reopened->recno());
    std::string rebuilt;
    for (const char* tag : {"cbacctnum", "cbzip", "cbln", "cbco", "cbphone"})
        rebuilt += fixture::tagContents(*reopened, tag);
    EXPECT_EQ(fromScratch, rebuilt);
    // Catches a leftover tag, which the comparison of the five named tags would miss.
    EXPECT_EQ(5u, reopened->tags().size());
}

// Stays on the plain upgrade fixture: its runs go no further than the question, so no company has
// to be set up.
class IndexMenuTest : public fixture::UpgradeTest {};

// While settleWorkingOrder returns false the rebuild does not even ask its question, yet run()
// still returns true: its result does not tell whether anything was rebuilt. The second call uses
// another letter case and finds the same procedure.
TEST_F(IndexMenuTest, MenuBarFirstSettlesTheWorkingOrder) {
    ProcedureRegistry registry;
    registerIndexProcedures(registry, *g);
    g->nochanges = false;
    int asked = 0;
    g->settleWorkingOrder = [&](Globals&) {
        ++asked;
        return false; // the user stays with the order
    };
    EXPECT_TRUE(registry.run("MkCdxs"));
    EXPECT_EQ(1, asked);
    EXPECT_EQ("", dialogs.transcript());

    g->settleWorkingOrder = [&](Globals&) { return true; };
    // The No stops the rebuild; the question in the transcript is proof enough that the settled
    // order let it through.
    dialogs.answer(Answer::No);
    EXPECT_TRUE(registry.run("mkcdxs"));
    EXPECT_EQ(kQuestion + " -> No\n", dialogs.transcript());
}

} // namespace
} // namespace zentu::shell
