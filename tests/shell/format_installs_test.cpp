#include "shell/format_installs.h"

#include "../engine/child_process.h"
#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "shell/error_handler.h"
#include "upgrade_fixture.h"

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using engine::charField;
using engine::OpenTable;
using engine::Store;
using engine::TableDef;
using engine::Value;
using platform::Answer;

const std::string kOrderItemsQuestion =
    "message \"Exclusive use of files will be required.\" [YesNo] About to install newest "
    "format for Order Items File. / You will need to make sure EVERYONE else is out of ALL "
    "Zentu applications. / Do you want to continue.";

// The order lines of an older format: with a column the new format no longer has, without one
// it adds, tagged by order and line.
TableDef oldOrderLines() {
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
    def.tags.clear();
    return def;
}

class FormatInstallTest : public fixture::UpgradeTest {
protected:
    FormatInstallTest() {
        dataFolder = folder.make("company/data");
        programFolder = folder.make("programs");
        g->datadir = dataFolder.string() + "/";
        g->pgmdir = programFolder.string() + "/";
        g->ctrldir = folder.make("company/control").string() + "/";
        g->IDataDir = g->datadir;
    }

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
        lines.deleteRecord();
        return data;
    }

    std::filesystem::path dataFolder;
    std::filesystem::path programFolder;
    const std::vector<std::string> checked = {"ordernumbr", "linenumbr", "partnumbr",
                                              "oldcolumn",  "kitcode",   "pickmsg"};
};

TEST_F(FormatInstallTest, RecordsAndMemosMoveIntoTheShippedFormatAndTheOldTableIsKept) {
    auto data = dataWithOrderLines();
    data->createTable(shippedOrderLines());
    std::string oldTags;
    {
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
    EXPECT_EQ("1: ordernumbr=0000101 linenumbr=2 partnumbr=TENT20 oldcolumn=(none) kitcode= "
              "pickmsg=Stake down on grass.\nNo nails.\n"
              "2: ordernumbr=0000101 linenumbr=1 partnumbr=CHAIR oldcolumn=(none) kitcode= "
              "pickmsg=\n",
              fixture::recordsOf(lines, checked));
    lines.go(2);
    EXPECT_TRUE(lines.isDeleted());
    EXPECT_EQ(fixture::structureOf(data::OrdItem::definition().fields),
              fixture::structureOf(lines.fields()));
    EXPECT_EQ(oldTags,
              fixture::tagContents(lines, "ordln") + fixture::tagContents(lines, "partord"));

    OpenTable backup(data, "oldoi");
    EXPECT_EQ("1: ordernumbr=0000101 linenumbr=2 partnumbr=TENT20 oldcolumn=KEEPME kitcode=(none) "
              "pickmsg=Stake down on grass.\nNo nails.\n"
              "2: ordernumbr=0000101 linenumbr=1 partnumbr=CHAIR oldcolumn= kitcode=(none) "
              "pickmsg=\n",
              fixture::recordsOf(backup, checked));
}

TEST_F(FormatInstallTest, ShippedFormatInTheProgramFolderIsMovedInBeforeTheQuestion) {
    auto data = dataWithOrderLines();
    data->createTable(shippedOrderLines()); // an older shipment, replaced without asking
    TableDef newer = shippedOrderLines();
    newer.fields.push_back(charField("newcolumn", 6));
    auto programs = Store::open(programFolder);
    programs->createTable(newer);
    dialogs.answer(Answer::No);

    EXPECT_EQ(InstallOutcome::Declined, NewOI(*g));

    EXPECT_FALSE(programs->hasTable("newoi"));
    EXPECT_TRUE(OpenTable(data, "newoi").fieldIndex("newcolumn"));
    OpenTable lines(data, "OrdItem");
    EXPECT_TRUE(lines.fieldIndex("oldcolumn"));
    EXPECT_FALSE(data->hasTable("oldoi"));
}

TEST_F(FormatInstallTest, WithoutAShippedFormatNothingIsAsked) {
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
        channel.send('R');
        channel.receive();
    });
    ASSERT_EQ('R', other.receive());
    g->errorHandler = errproc1;
    dialogs.answer(Answer::Yes); // install
    dialogs.answer(Answer::No);  // the error handler's details question: go on

    EXPECT_EQ(InstallOutcome::Refused, NewOI(*g));

    auto data = Store::open(dataPath, false);
    EXPECT_FALSE(data->hasTable("oldoi"));
    EXPECT_EQ(0, OpenTable(data, "newoi").recordCount());
    EXPECT_EQ("1: ordernumbr=0000101 oldcolumn=\n", [&] {
        OpenTable lines(data, "OrdItem");
        return fixture::recordsOf(lines, {"ordernumbr", "oldcolumn"});
    }());
    other.send('Q');
}

TEST_F(FormatInstallTest, SharedInventoryIsInstalledWhereItLives) {
    auto data = Store::open(dataFolder);
    auto shared = Store::open(folder.make("shared"));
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
    EXPECT_FALSE(data->hasTable("Invt"));
    EXPECT_TRUE(shared->hasTable("oldI"));
    OpenTable items(shared, "Invt");
    EXPECT_EQ("1: part_numbr=TENT20 saleprice=0\n",
              fixture::recordsOf(items, {"part_numbr", "saleprice"}));
    EXPECT_TRUE(items.hasTag("itemnum"));
}

TEST_F(FormatInstallTest, ShippedHelpReplacesTheOldHelpWhole) {
    auto data = Store::open(dataFolder);
    TableDef help = data::Help::definition();
    data->createTable(help);
    OpenTable(data, "Help").append({{"lnitem", Value("old help")}});
    help.name = "NewHelp";
    data->createTable(help);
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
    auto control = Store::open(g->paths().resolve(g->ctrldir));
    control->createTable(fixture::olderFormat(data::WS::definition(), {"xprescopy"}));
    OpenTable(control, "WS").append({{"wsid", Value("WS7")}});
    TableDef shipped = data::WS::definition();
    shipped.name = "NewWs";
    data->createTable(shipped);

    g->gvWsUpdtDone = true;
    EXPECT_EQ(InstallOutcome::Skipped, NewWs(*g));
    EXPECT_EQ("", dialogs.transcript());

    g->gvWsUpdtDone = false;
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(InstallOutcome::Installed, NewWs(*g));
    OpenTable ws(control, "WS");
    EXPECT_EQ("1: wsid=WS7 xprescopy=F\n", fixture::recordsOf(ws, {"wsid", "xprescopy"}));
    EXPECT_TRUE(data->hasTable("NewWs"));
    EXPECT_TRUE(control->hasTable("OldWs"));
}

} // namespace
} // namespace zentu::shell
