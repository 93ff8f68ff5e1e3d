/*
 * Checks the installs that replace a data table with a newly shipped format while keeping the old
 * table as a backup. A typical test creates the old and the shipped table, queues the dialog
 * answers, runs an install such as NewOI, and compares its outcome, the transcript and the tables
 * left on disk. Answers must be queued before the install starts, since it asks while it runs.
 * Interrupted runs are judged against installedOrderLines, the result of an undisturbed install in
 * a folder of its own.
 */
#include "shell/format_installs.h"

#include "../engine/child_process.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "shell/error_handler.h"
#include "upgrade_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace zentu::shell {
namespace {

using engine::charField;
using engine::OpenTable;
using engine::Store;
using engine::TableDef;
using engine::Value;
using platform::Answer;

// Stops before the answer, so a test appends " -> Yes\n" to get the full transcript entry.
const std::string kOrderItemsQuestion =
    "message \"Exclusive use of files will be required.\" [YesNo] About to install newest "
    "format for Order Items File. / You will need to make sure EVERYONE else is out of ALL "
    "Zentu applications. / Do you want to continue.";

// Kept apart from the question because an install that only finishes an earlier run shows this
// note without asking.
const std::string kOrderItemsNote =
    "note Backing up and copying order items. (kept shown)\nremove note\n";

// The order lines of an older format: with a column the new format no longer has, without one
// it adds, tagged by order and line.
TableDef oldOrderLines() {
    // The two formats differ in both directions: kitcode is missing here and oldcolumn is extra. A
    // record listing therefore tells which format a table has, by which of the two prints as
    // (none).
    TableDef def =
        fixture::olderFormat(data::OrdItem::definition(), {"kitcode"}, {charField("oldcolumn", 8)});
    def.tags = {{"ordln", "ordernumbr + num(linenumbr, 4)", "", false, false},
                {"partord", "partnumbr + ordernumbr", "", false, false}};
    return def;
}

// The shipped format: the current order lines, no tags, no records.
TableDef shippedOrderLines(const std::string& name = "newoi") {
    TableDef def = data::OrdItem::definition();
    def.name = name;
    // With no tags in the shipped table, the ordln and partord found after an install must have
    // been put there by the install.
    def.tags.clear();
    return def;
}

// Gives each test separate data, program and control folders. dataFolder and the matching globals
// must change together, which is why tests switch folders through useDataFolder.
class FormatInstallTest : public fixture::UpgradeTest {
protected:
    FormatInstallTest() {
        useDataFolder("company/data");
        programFolder = folder.make("programs");
        g->pgmdir = programFolder.string() + "/";
        g->ctrldir = folder.make("company/control").string() + "/";
    }

    // The data folder (also the inventory folder); a row of a table of cases takes its own.
    void useDataFolder(const std::string& relative) {
        // The inventory folder follows the data folder, so a test with shared inventory has to set
        // IDataDir after this call. Stores opened earlier still belong to the previous folder.
        dataFolder = folder.make(relative);
        g->datadir = dataFolder.string() + "/";
        g->IDataDir = g->datadir;
    }

    // Returns the store only. The table handle ends with this function, so it does not stand in
    // the way of an install that needs exclusive use.
    std::shared_ptr<Store> dataWithOrderLines() {
        auto data = Store::open(dataFolder);
        data->createTable(oldOrderLines());
        OpenTable lines(data, "OrdItem");
        lines.append({{"ordernumbr", Value("0000101")},
                      {"linenumbr", Value(2)},
                      {"partnumbr", Value("TENT20")},
                      {"oldcolumn", Value("KEEPME")},
                      {"pickmsg", Value("Stake down on grass.\nNo nails.")}});
        lines.append({{"ordernumbr", Value("0000101")},
                      {"linenumbr", Value(1)},
                      {"partnumbr", Value("CHAIR")}});
        // Acts on the record just appended, the CHAIR line. It stays in the table marked as
        // deleted, and an install must carry both the record and its mark.
        lines.deleteRecord();
        return data;
    }

    // The order lines as a user would find them: every record, each tag in its order, and what
    // is left of the shipped format.
    std::string orderLinesAsFound(const std::shared_ptr<Store>& data) const {
        // Returns before looking for newoi, so "no order lines" says nothing about whether the
        // shipped table is still there.
        if (!data->hasTable("OrdItem"))
            return "no order lines";
        OpenTable lines(data, "OrdItem", engine::UseMode::ReadOnly);
        return fixture::recordsOf(lines, checked) + "ordln\n" +
               fixture::tagContents(lines, "ordln") + "partord\n" +
               fixture::tagContents(lines, "partord") +
               (data->hasTable("newoi") ? "newoi left\n" : "");
    }

    // What an install that runs through leaves, made in a data folder of its own.
    std::string installedOrderLines() {
        // Leaves the fixture pointing at reference/data, so callers must choose their own data
        // folder afterwards. The result is text, not a table, and can be compared with what is
        // found in another folder.
        useDataFolder("reference/data");
        // The store returned here is a temporary that ends with this statement, so the test holds
        // none while NewOI runs.
        dataWithOrderLines()->createTable(shippedOrderLines());
        dialogs.answer(Answer::Yes);
        EXPECT_EQ(InstallOutcome::Installed, NewOI(*g));
        dialogs.clearTranscript();
        return orderLinesAsFound(Store::open(dataFolder));
    }

    std::filesystem::path dataFolder;
    std::filesystem::path programFolder;
    // Names columns of both formats. One a table lacks prints as (none), so the same list serves
    // the old table, the new one and the backup.
    const std::vector<std::string> checked = {"ordernumbr", "linenumbr", "partnumbr",
                                              "oldcolumn",  "kitcode",   "pickmsg"};
};

TEST_F(FormatInstallTest, RecordsAndMemosMoveIntoTheShippedFormatAndTheOldTableIsKept) {
    auto data = dataWithOrderLines();
    data->createTable(shippedOrderLines());
    std::string oldTags;
    {
        // Tag contents are taken before the install, as the old table is replaced by it. The inner
        // block closes the table again before NewOI needs it exclusively.
        OpenTable lines(data, "OrdItem");
        oldTags = fixture::tagContents(lines, "ordln") + fixture::tagContents(lines, "partord");
    }
    dialogs.answer(Answer::Yes);

    EXPECT_EQ(InstallOutcome::Installed, NewOI(*g));

    EXPECT_EQ(kOrderItemsQuestion + " -> Yes\nnote Backing up and copying order items. (kept "
                                    "shown)\nremove note\n",
              dialogs.transcript());
    EXPECT_FALSE(data->hasTable("newoi"));
    OpenTable lines(data, "OrdItem");
    // Record numbers stay as they were, 1 for TENT20 and 2 for CHAIR. KEEPME is gone with its
    // column, while kitcode now exists and is empty.
    EXPECT_EQ("1: ordernumbr=0000101 linenumbr=2 partnumbr=TENT20 oldcolumn=(none) kitcode= "
              "pickmsg=Stake down on grass.\nNo nails.\n"
              "2: ordernumbr=0000101 linenumbr=1 partnumbr=CHAIR oldcolumn=(none) kitcode= "
              "pickmsg=\n",
              fixture::recordsOf(lines, checked));
    // Record 2 is the CHAIR line; its deletion mark is not part of the listing and needs a check
    // of its own.
    lines.go(2);
    EXPECT_TRUE(lines.isDeleted());
    EXPECT_EQ(fixture::structureOf(data::OrdItem::definition().fields),
              fixture::structureOf(lines.fields()));
    EXPECT_EQ(oldTags,
              fixture::tagContents(lines, "ordln") + fixture::tagContents(lines, "partord"));

    // The backup keeps the old structure, so KEEPME can still be read there and kitcode is (none).
    OpenTable backup(data, "oldoi");
    EXPECT_EQ("1: ordernumbr=0000101 linenumbr=2 partnumbr=TENT20 oldcolumn=KEEPME kitcode=(none) "
              "pickmsg=Stake down on grass.\nNo nails.\n"
              "2: ordernumbr=0000101 linenumbr=1 partnumbr=CHAIR oldcolumn= kitcode=(none) "
              "pickmsg=\n",
              fixture::recordsOf(backup, checked));
}

TEST_F(FormatInstallTest, KilledAtAnyWriteTheNextStartHasTheOrderLinesWholeOnceWithTheirTags) {
    const std::string installed = installedOrderLines();

    // The program killed at each write of the install in turn, then started again.
    int killed = 0;
    // Has no end condition because the number of writes is not known beforehand. Round 1 dies at
    // the first write, round 2 at the second, and so on until the child exits with 0, meaning the
    // install finished before reaching that write.
    for (int write = 1;; ++write) {
        SCOPED_TRACE("killed at write " + std::to_string(write));
        ASSERT_LT(write, 100) << "the install never ran through";
        // A fresh folder for each round, so the remains of one kill cannot influence the next.
        useDataFolder("killed" + std::to_string(write) + "/data");
        dataWithOrderLines()->createTable(shippedOrderLines());
        // No store of the test is open here: the killed program opens its own.
        engine::testing::ChildProcess program([&](engine::testing::ParentChannel&) {
            // Held open while NewOI runs, so that the hook set on it meets the writes of the
            // install.
            auto data = Store::open(dataFolder);
            // SIGKILL cannot be caught: no destructor or rollback code runs, and the files stay
            // exactly as they were at that write.
            data->atNthWrite(write, [] { ::kill(::getpid(), SIGKILL); });
            dialogs.answer(Answer::Yes);
            NewOI(*g);
        });
        const int status = program.wait();
        // Three endings are told apart: 2 is a failure inside the child, 0 a complete install, and
        // anything else counts as killed.
        ASSERT_NE(2, status) << "the install failed instead of being killed";
        if (status == 0)
            break;
        ++killed;
        dialogs.clearTranscript();
        // The child used up its own copy of the answers, so the restart needs a new one. Wherever
        // the kill fell, the second run must ask once, show the note once and end in the reference
        // state.
        dialogs.answer(Answer::Yes);
        EXPECT_EQ(InstallOutcome::Installed, NewOI(*g));
        EXPECT_EQ(kOrderItemsQuestion + " -> Yes\n" + kOrderItemsNote, dialogs.transcript());
        EXPECT_EQ(installed, orderLinesAsFound(Store::open(dataFolder)));
    }
    // Without this bound the test could pass emptily: if the hook never fired, the first child
    // would exit with 0 and the loop would end with nothing killed.
    EXPECT_GT(killed, 8); // the backup, the append, the erase, the rename and the tags

    // A commit that fails changes nothing either, and the next start installs.
    useDataFolder("commit/data");
    auto data = dataWithOrderLines();
    data->createTable(shippedOrderLines());
    // Taken with both tables in place, so it also contains "newoi left". Equality later means the
    // shipped table survived the failed commit too.
    const std::string before = orderLinesAsFound(data);
    // Continue lets NewOI return after the failure, so the test can see Refused as an outcome.
    g->errorHandler = [](Globals&, const Failure&) { return FailureOutcome::Continue; };
    // Affects one commit only; the second NewOI below uses the same store and goes through.
    data->failNextCommit();
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(InstallOutcome::Refused, NewOI(*g));
    EXPECT_EQ(before, orderLinesAsFound(data));
    // An empty newoi shows that the append was taken back, and the missing oldoi that the backup
    // was as well.
    EXPECT_EQ(0, OpenTable(data, "newoi").recordCount());
    EXPECT_FALSE(data->hasTable("oldoi"));
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(InstallOutcome::Installed, NewOI(*g));
    EXPECT_EQ(installed, orderLinesAsFound(data));
}

TEST_F(FormatInstallTest, WhatAnOlderRunLeftHalfDoneIsUndoneOrFinishedAtTheNextStart) {
    const std::string installed = installedOrderLines();
    const std::string question = kOrderItemsQuestion + " -> Yes\n";

    // The steps an older run wrote one by one, up to where it was stopped.
    enum class StoppedAfter { Append, Erase, StaleBackup };
    struct Case {
        const char* name;
        StoppedAfter stopped;
        bool asked;
        InstallOutcome outcome;
        std::string transcript;
        std::string found;
    };
    // After the append, newoi already holds the 2 records, and appending again would make 4, so
    // they must be removed first. After the erase, newoi is the complete new table and only the
    // finishing steps remain. In the last row newoi is empty and oldoi may be out of date, so
    // nothing is rebuilt from it.
    const Case cases[] = {
        {"stopped after the append: the records are taken out of the shipped format",
         StoppedAfter::Append, true, InstallOutcome::Installed, question + kOrderItemsNote,
         installed},
        {"stopped after the erase: finished without asking", StoppedAfter::Erase, false,
         InstallOutcome::Installed, kOrderItemsNote, installed},
        {"a missing table beside an older backup is not made up from it", StoppedAfter::StaleBackup,
         false, InstallOutcome::NotShipped, "", "no order lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's position in the array names its folder: case0, case1, case2.
        useDataFolder(std::string("case") + std::to_string(&c - cases) + "/data");
        auto data = dataWithOrderLines();
        data->createTable(shippedOrderLines());
        // Common to all three rows, because the backup was the first step written.
        data->copyTable("OrdItem", *data, "oldoi");
        if (c.stopped == StoppedAfter::StaleBackup) {
            data->eraseTable("OrdItem");
            // Gives the backup 3 records, so it no longer matches what the table held.
            OpenTable(data, "oldoi").appendBlank(); // a record the table lost since
        } else {
            data->appendFrom("newoi", *data, "OrdItem");
            if (c.stopped == StoppedAfter::Erase)
                data->eraseTable("OrdItem");
        }
        dialogs.clearTranscript();
        // The other two rows queue no answer, since they must get by without a question.
        if (c.asked)
            dialogs.answer(Answer::Yes);

        EXPECT_EQ(c.outcome, NewOI(*g));

        EXPECT_EQ(c.transcript, dialogs.transcript());
        EXPECT_EQ(c.found, orderLinesAsFound(data));
    }
}

TEST_F(FormatInstallTest, ShippedFormatInTheProgramFolderIsMovedInBeforeTheQuestion) {
    auto data = dataWithOrderLines();
    data->createTable(shippedOrderLines()); // an older shipment, replaced without asking
    TableDef newer = shippedOrderLines();
    // Marks the copy in the program folder. Finding newcolumn in the data folder afterwards proves
    // that this copy replaced the older shipment.
    newer.fields.push_back(charField("newcolumn", 6));
    auto programs = Store::open(programFolder);
    programs->createTable(newer);
    dialogs.answer(Answer::No);

    // Answering No stops the install but not the move: newoi has already left the program folder,
    // while the order lines keep their old format and no backup is made.
    EXPECT_EQ(InstallOutcome::Declined, NewOI(*g));

    EXPECT_FALSE(programs->hasTable("newoi"));
    EXPECT_TRUE(OpenTable(data, "newoi").fieldIndex("newcolumn"));
    OpenTable lines(data, "OrdItem");
    EXPECT_TRUE(lines.fieldIndex("oldcolumn"));
    EXPECT_FALSE(data->hasTable("oldoi"));
}

TEST_F(FormatInstallTest, WithoutAShippedFormatNothingIsAsked) {
    // Neither the data folder nor the program folder has a shipped table, so both installs must
    // return before any dialog.
    dataWithOrderLines();
    EXPECT_EQ(InstallOutcome::NotShipped, NewOI(*g));
    EXPECT_EQ(InstallOutcome::NotShipped, NewO(*g));
    EXPECT_EQ("", dialogs.transcript());
}

TEST_F(FormatInstallTest, AnotherWorkstationHoldingTheTableChangesNothing) {
    // The other workstation makes the tables and keeps the order lines open.
    const std::filesystem::path dataPath = dataFolder;
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        auto data = Store::open(dataPath);
        data->createTable(oldOrderLines());
        data->createTable(shippedOrderLines());
        OpenTable held(data, "OrdItem");
        held.append({{"ordernumbr", Value("0000101")}});
        // Tells the test that the tables exist and OrdItem is open. The receive that follows
        // blocks, which keeps `held` open until the test sends its own byte.
        channel.send('R');
        channel.receive();
    });
    // Waits for the child; an install started earlier could run before the tables are there.
    ASSERT_EQ('R', other.receive());
    // This handler asks a question of its own, so two answers are queued, used in the order the
    // dialogs appear.
    g->errorHandler = errproc1;
    dialogs.answer(Answer::Yes); // install
    dialogs.answer(Answer::No);  // the error handler's details question: go on

    EXPECT_EQ(InstallOutcome::Refused, NewOI(*g));

    auto data = Store::open(dataPath, false);
    EXPECT_FALSE(data->hasTable("oldoi"));
    EXPECT_EQ(0, OpenTable(data, "newoi").recordCount());
    // The lambda limits how long the table stays open to this one comparison. The oldcolumn still
    // present shows that the old format is in place.
    EXPECT_EQ("1: ordernumbr=0000101 oldcolumn=\n", [&] {
        OpenTable lines(data, "OrdItem");
        return fixture::recordsOf(lines, {"ordernumbr", "oldcolumn"});
    }());
    // Sent last, so the other process holds the table during the install and the checks, and can
    // then end.
    other.send('Q');
}

TEST_F(FormatInstallTest, SharedInventoryIsInstalledWhereItLives) {
    auto data = Store::open(dataFolder);
    auto shared = Store::open(folder.make("shared"));
    // Separates the inventory folder from the data folder, which the fixture had set to the same
    // place. The shipped NewI goes into the data folder, the inventory into the shared one.
    g->IDataDir = (folder.path() / "shared").string() + "/";
    shared->createTable(fixture::olderFormat(data::Invt::definition(), {"saleprice"}));
    OpenTable(shared, "Invt").append({{"part_numbr", Value("TENT20")}});
    TableDef shipped = data::Invt::definition();
    shipped.name = "NewI";
    shipped.tags.clear();
    data->createTable(shipped);
    dialogs.answer(Answer::Yes);

    EXPECT_EQ(InstallOutcome::Installed, NewI(*g));

    EXPECT_FALSE(data->hasTable("NewI"));
    // The new table must appear beside the old one, not where the shipped format was found; the
    // backup oldI stays in the shared folder too.
    EXPECT_FALSE(data->hasTable("Invt"));
    EXPECT_TRUE(shared->hasTable("oldI"));
    OpenTable items(shared, "Invt");
    // saleprice was missing in the old table, so the record carried over gets 0 for it.
    EXPECT_EQ("1: part_numbr=TENT20 saleprice=0\n",
              fixture::recordsOf(items, {"part_numbr", "saleprice"}));
    // The shipped table had its tags cleared, so itemnum is there through the install.
    EXPECT_TRUE(items.hasTag("itemnum"));
}

TEST_F(FormatInstallTest, ShippedHelpReplacesTheOldHelpWhole) {
    auto data = Store::open(dataFolder);
    TableDef help = data::Help::definition();
    data->createTable(help);
    OpenTable(data, "Help").append({{"lnitem", Value("old help")}});
    help.name = "NewHelp";
    data->createTable(help);
    // Unlike the other shipped tables here, this one arrives with a record. The help must consist
    // of that record alone, with the old text found only in oldhelp and not appended.
    OpenTable(data, "NewHelp").append({{"lnitem", Value("new help")}});
    dialogs.answer(Answer::Yes);

    EXPECT_EQ(InstallOutcome::Installed, NewHelp(*g));
    OpenTable current(data, "Help");
    EXPECT_EQ("1: lnitem=new help\n", fixture::recordsOf(current, {"lnitem"}));
    OpenTable backup(data, "oldhelp");
    EXPECT_EQ("1: lnitem=old help\n", fixture::recordsOf(backup, {"lnitem"}));
    EXPECT_FALSE(data->hasTable("NewHelp"));
}

TEST_F(FormatInstallTest, WorkstationRecordTakesTheNewFormatUnlessUpdatesAreDone) {
    auto data = Store::open(dataFolder);
    // The workstation record lives in the control folder while its shipped format waits in the
    // data folder, so the install works across two stores.
    auto control = Store::open(g->paths().resolve(g->ctrldir));
    control->createTable(fixture::olderFormat(data::WS::definition(), {"xprescopy"}));
    OpenTable(control, "WS").append({{"wsid", Value("WS7")}});
    TableDef shipped = data::WS::definition();
    shipped.name = "NewWs";
    data->createTable(shipped);

    // With the flag set, the install must return before asking; no answer is queued for it. The
    // same tables then serve the second run, which shows that the flag alone made the difference.
    g->gvWsUpdtDone = true;
    EXPECT_EQ(InstallOutcome::Skipped, NewWs(*g));
    EXPECT_EQ("", dialogs.transcript());

    g->gvWsUpdtDone = false;
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(InstallOutcome::Installed, NewWs(*g));
    OpenTable ws(control, "WS");
    // The logical field the old record lacked comes out as F.
    EXPECT_EQ("1: wsid=WS7 xprescopy=F\n", fixture::recordsOf(ws, {"wsid", "xprescopy"}));
    // In contrast to newoi and NewI, the shipped table stays in the data folder after a successful
    // install. The backup is made in the control folder, next to the record it belongs to.
    EXPECT_TRUE(data->hasTable("NewWs"));
    EXPECT_TRUE(control->hasTable("OldWs"));
}

} // namespace
} // namespace zentu::shell
