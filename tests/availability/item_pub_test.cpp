// Publishing this location's rental items to the other locations and the company-wide
// inventory, over a small company: this location in data, another location in site2/data
// that already has TABLE (7 on hand), a store without Invt in site3/data, a location whose
// folder lies below this one (data/branch), and a SiteInfo record whose folder climbs out.
#include "availability/item_pub.h"

#include "../engine/child_process.h"
#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"
#include "shell/error_handler.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdlib.h>
#include <string>

namespace zentu::availability::test {
namespace {

namespace d = zentu::data;
namespace fs = std::filesystem;
using engine::OpenTable;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;
using platform::Answer;

struct Item {
    const char* number;
    const char* salescat;
    double onHand;
    bool allLoc; // "Inventory available in store only."
};
// CHAIR, TABLE and TENT are rentals that may go everywhere, LOCAL is a rental limited to this
// store, and NAPKIN is a sale item that is not published at all. TABLE and TENT already exist
// elsewhere with other quantities, so overwriting a record would show.
constexpr Item kItems[] = {{"CHAIR", "RENT", 5, false},  {"TABLE", "RENT", 2, false},
                           {"TENT", "RENT", 1, false},   {"LOCAL", "RENT", 4, true},
                           {"NAPKIN", "SALE", 90, false}};

// The last argument sets invtovback, which itemsOf prints as "ack". The items here have it on, so
// a copy at a site that still shows it was not reset.
void addItem(OpenTable& items, const Item& item, bool ovbAck = true) {
    items.append({{std::string(d::Invt::part_numbr), Value(item.number)},
                  {std::string(d::Invt::desc), Value(std::string(item.number) + " for hire")},
                  {std::string(d::Invt::salescat), Value(item.salescat)},
                  {std::string(d::Invt::on_hand), Value(item.onHand)},
                  {std::string(d::Invt::alllocitm), Value(item.allLoc)},
                  {std::string(d::Invt::invtovback), Value(ovbAck)}});
}

// One workstation of this location, as start-up leaves it in multi-site operation.
struct Location {
    // The folder settings must be in place before the stores are opened, because the paths are
    // resolved from them. A master location differs only in the gvMasterLoc flag.
    explicit Location(const fs::path& root, bool master = false) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        g->IDataDir = "data\\";
        g->tempdir = "data\\temp\\";
        g->shareddir = "shared\\";
        g->gvMultiSite = true;
        g->gvMasterLoc = master;
        auto data = engine::Store::open(g->paths().resolve(g->datadir), false);
        auto shared = engine::Store::open(g->paths().resolve(g->shareddir), false);
        auto& areas = g->workAreas();
        areas.use(data, d::SiteInfo::kTable, engine::UseMode::ReadOnly);
        // The inventory is put in item number order here, which is the order atItem uses for its
        // exact search.
        areas.use(data, d::Invt::kTable, engine::UseMode::Shared, engine::Buffering::Row)
            .setOrder("itemnum");
        areas.use(shared, d::CmInvt::kTable, engine::UseMode::Shared, engine::Buffering::Row);
    }
    OpenTable& invt() { return g->workAreas().required("invt"); }
    // A failed assertion leaves only this helper, not the test that called it, so such a test
    // would go on with the wrong record current.
    void atItem(const std::string& number) {
        ASSERT_TRUE(invt().seek(Value(number), engine::SeekMode::Exact)) << number;
    }

    // Declared before g so that it is destroyed after it; the globals are built on these dialogs.
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
};

class ItemPubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so it needs a string it can change
        // and the result is read from the same string.
        std::string pattern = (fs::temp_directory_path() / "zentu-itempub-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        for (const char* folder : {"data/temp", "data/branch", "site2/data", "site3/data", "shared"})
            fs::create_directories(m_root / folder);
        {
            // This scope ends before the test body starts, so the stores and tables opened for the
            // set-up are released by the time a test opens its own.
            auto data = engine::Store::open(m_root / "data");
            data->createTable(d::Invt::definition());
            makeSiteInfo(*data);
            OpenTable items(data, d::Invt::kTable);
            for (const Item& item : kItems)
                addItem(items, item);
            OpenTable sites(data, d::SiteInfo::kTable);
            // This location's own folder is in the list too, as the first record, and must not be
            // treated as another site.
            for (const char* folder : {"data\\", "site2\\data\\", "site3\\data\\", "data\\branch\\",
                                       "site2\\..\\..\\outside\\"})
                sites.append({{std::string(d::SiteInfo::directory), Value(folder)}});
            auto site2 = engine::Store::open(m_root / "site2" / "data");
            site2->createTable(d::Invt::definition());
            OpenTable other(site2, d::Invt::kTable);
            addItem(other, {"TABLE", "RENT", 7, false}, false);
            // The folder and a table in it exist, so this site is passed over for lack of Invt and
            // not because its folder is missing.
            engine::Store::open(m_root / "site3" / "data")->createTable(d::AvailDtl::definition());
            // An empty Invt is enough to make the branch a site that receives items.
            engine::Store::open(m_root / "data" / "branch")->createTable(d::Invt::definition());
            auto shared = engine::Store::open(m_root / "shared");
            makeCompanyWideTables(*shared);
            OpenTable company(shared, d::CmInvt::kTable);
            addItem(company, {"TENT", "RENT", 9, false});
        }
    }
    void TearDown() override {
        // With an error code to fill, remove_all does not throw when a file cannot be removed, so
        // cleaning up cannot fail a test.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // An inventory as "ITEM on_hand ack" lines in record order.
    std::string itemsOf(const fs::path& folder, std::string_view table = d::Invt::kTable) const {
        // Opens the store and table afresh instead of using the areas of a Location. With no order
        // set, the records come as they were appended, so items that were there before a run are
        // listed first.
        auto store = engine::Store::open(folder, false);
        OpenTable items(store, table);
        std::string out;
        for (items.goTop(); !items.eof(); items.skip())
            out += trimmed(items.text(d::Invt::part_numbr)) + " " +
                   std::to_string(std::llround(items.number(d::Invt::on_hand))) +
                   (items.logical(d::Invt::invtovback) ? " ack" : "") + "\n";
        return out;
    }
    std::string site2() const { return itemsOf(m_root / "site2" / "data"); }
    std::string branch() const { return itemsOf(m_root / "data" / "branch"); }
    std::string company() const { return itemsOf(m_root / "shared", d::CmInvt::kTable); }

    fs::path m_root;
};

// One item published by the item-by-item loop's step, as a table of cases.
struct PublishCase {
    const char* name;
    bool master;
    Answer masterAnswer; // to "available at ALL other sites?"
    const char* item;
    // The three expected texts are the complete inventories after the run, so a record too many
    // fails the case as surely as a missing one.
    const char* site2;
    const char* branch;
    const char* company;
};

class PublishOneItem : public ItemPubTest, public ::testing::WithParamInterface<PublishCase> {};

// CHAIR shows the two kinds of copy: 5 are on hand here, the sites get it with 0 and no
// acknowledgement, and the company-wide table gets it with 5 and the flag kept.
TEST_P(PublishOneItem, GoesWhereItsFlagsSay) {
    const PublishCase& c = GetParam();
    Location here(m_root, c.master);
    // Only a master location is asked, so the answer is queued for it alone. Its Yes sends even
    // LOCAL to the sites; its No keeps CHAIR from them, but the company-wide copy is made either
    // way.
    if (c.master)
        here.dialogs.answer(c.masterAnswer);
    here.atItem(c.item);
    publishItem(*here.g);
    EXPECT_EQ(site2(), c.site2);
    EXPECT_EQ(branch(), c.branch);
    EXPECT_EQ(company(), c.company);
    // The closing note appears in each case, including the sale item that was copied nowhere.
    EXPECT_NE(here.dialogs.transcript().find(std::string("note ") + c.item + " done. (3000 ms)"),
              std::string::npos)
        << here.dialogs.transcript();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishOneItem,
    ::testing::Values(
        PublishCase{"RentalEverywhereWithNothingOnHandThere", false, Answer::No, "CHAIR",
                    "TABLE 7\nCHAIR 0\n", "CHAIR 0\n", "TENT 9 ack\nCHAIR 5 ack\n"},
        PublishCase{"LimitedToThisStoreGoesToTheCompanyOnly", false, Answer::No, "LOCAL",
                    "TABLE 7\n", "", "TENT 9 ack\nLOCAL 4 ack\n"},
        PublishCase{"SaleItemGoesNowhere", false, Answer::No, "NAPKIN", "TABLE 7\n", "",
                    "TENT 9 ack\n"},
        PublishCase{"PresentAtASiteIsLeftAsItIs", false, Answer::No, "TABLE", "TABLE 7\n",
                    "TABLE 0\n", "TENT 9 ack\nTABLE 2 ack\n"},
        PublishCase{"PresentInTheCompanyIsLeftAsItIs", false, Answer::No, "TENT",
                    "TABLE 7\nTENT 0\n", "TENT 0\n", "TENT 9 ack\n"},
        PublishCase{"MasterSaysYes", true, Answer::Yes, "LOCAL", "TABLE 7\nLOCAL 0\n", "LOCAL 0\n",
                    "TENT 9 ack\nLOCAL 4 ack\n"},
        PublishCase{"MasterSaysNo", true, Answer::No, "CHAIR", "TABLE 7\n", "",
                    "TENT 9 ack\nCHAIR 5 ack\n"}),
    [](const ::testing::TestParamInfo<PublishCase>& info) { return info.param.name; });

TEST_F(ItemPubTest, TheSitesAreTheOtherFoldersHoldingInvtAndARefusedOneIsLogged) {
    Location here(m_root);
    const std::vector<fs::path> sites = publishingSites(*here.g);
    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(sites.size(), 2u);
    // The sites come in the order of the SiteInfo records, with site2 before the branch.
    EXPECT_EQ(sites[0].filename(), "data");
    EXPECT_EQ(sites[0].parent_path().filename(), "site2");
    EXPECT_EQ(sites[1].filename(), "branch");
    std::ifstream log(shell::errorFilePath(*here.g));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Site folder refused and passed over: :site2\\..\\..\\outside\\"),
              std::string::npos)
        << text.str();
    // The refused folder would lie beside the temporary root; looking for sites must not have
    // created it.
    EXPECT_FALSE(fs::exists(m_root.parent_path() / "outside"));
    EXPECT_FALSE(engine::Store::open(m_root / "site3" / "data", false)->hasTable("Invt"))
        << "nothing is made at a site";
}

// The 5 records are CHAIR and TENT at site2, which has TABLE already, and CHAIR, TABLE and TENT at
// the branch. The 3 company-wide ones are CHAIR, TABLE and LOCAL, as TENT is there. The second
// pass finds all of them present and adds none.
TEST_F(ItemPubTest, AllItemsCountsAndASecondRunAddsNothing) {
    Location here(m_root);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        here.dialogs.clearTranscript();
        here.dialogs.answer(Answer::No);  // not one item at a time
        here.dialogs.answer(Answer::Yes); // sure
        AvailabilityServices services;
        // Plays the password window: 1 in selectedrn means the password was accepted, 0 that it
        // was not.
        services.GetPswd1 = [&here] { here.g->selectedrn = 1; };
        ItemPub(*here.g, services);
        EXPECT_EQ(here.dialogs.lines().back(),
                  run == 0 ? "message \"Process done.\" [Ok] 5 records added to other locations. / "
                             "3 records added to the combined inventory file. -> Ok"
                           : "message \"Process done.\" [Ok] 0 records added to other locations. / "
                             "0 records added to the combined inventory file. -> Ok");
    }
    EXPECT_EQ(site2(), "TABLE 7\nCHAIR 0\nTENT 0\n");
    EXPECT_EQ(branch(), "CHAIR 0\nTABLE 0\nTENT 0\n");
    // New records follow the record order of this location's inventory. In item number order LOCAL
    // would come before TABLE.
    EXPECT_EQ(company(), "TENT 9 ack\nCHAIR 5 ack\nTABLE 2 ack\nLOCAL 4 ack\n");
}

// The three refusals run on one Location and change one condition at a time: single location mode,
// a rejected password, and SiteInfo not being open. The transcript must then hold exactly one
// message for each, with nothing copied.
TEST_F(ItemPubTest, RefusalsAndTheMastersAllItemsRun) {
    {
        Location here(m_root);
        here.g->gvMultiSite = false;
        ItemPub(*here.g, {});
        here.g->gvMultiSite = true;
        here.dialogs.answer(Answer::No);
        // The services are given by position, and the fifth is the password window, which here
        // reports a refusal.
        ItemPub(*here.g, {[](const std::string&) {}, {}, {}, {}, [&here] { here.g->selectedrn = 0; }});
        here.g->workAreas().close(d::SiteInfo::kTable);
        ItemPub(*here.g, {});
        EXPECT_EQ(here.dialogs.transcript(),
                  "message \"Note\" [Ok] Can't update other location in single location mode. -> Ok\n"
                  "message \"Doing all items requires the password.\" [YesNo] Do you want to do "
                  "just one item at a time.? -> No\n"
                  "message \"Special Site Information file is needed.\" [Ok] File needs to be open "
                  "for ItemPub routine to work. -> Ok\n")
            << "a wrong password ends the run";
        EXPECT_EQ(site2(), "TABLE 7\n");
    }
    // For a master, the run over all items adds to the company-wide table only, so the count for
    // the other locations is 0 and site2 stays as it was.
    Location master(m_root, true);
    master.dialogs.answer(Answer::No);
    master.dialogs.answer(Answer::Yes);
    AvailabilityServices services;
    services.GetPswd1 = [&master] { master.g->selectedrn = 1; };
    ItemPub(*master.g, services);
    EXPECT_EQ(master.dialogs.lines().back(),
              "message \"Process done.\" [Ok] 0 records added to other locations. / 3 records "
              "added to the combined inventory file. -> Ok");
    EXPECT_EQ(site2(), "TABLE 7\n");
}

// The answers are used up in the order they are queued. Taking the same item twice must leave a
// single CHAIR at the site, and a No followed by an abandoned pick must end the loop.
TEST_F(ItemPubTest, ItemByItemAsksAgainAndStopsWhenThePickIsAbandoned) {
    Location here(m_root);
    here.atItem("CHAIR");
    here.dialogs.answer(Answer::Yes); // one at a time
    here.dialogs.answer(Answer::Yes); // this item
    here.dialogs.answer(Answer::Yes); // the same item again: nothing more
    here.dialogs.answer(Answer::No);  // another: the pick is abandoned
    AvailabilityServices services;
    // 0 in selectedrn means that the item list was left without a choice.
    services.InvtPk = [&here] { here.g->selectedrn = 0; };
    ItemPub(*here.g, services);
    EXPECT_EQ(site2(), "TABLE 7\nCHAIR 0\n");
    // The area used for a site's inventory must be closed again when the run ends.
    EXPECT_EQ(here.g->workAreas().find("TheSiteInvt"), nullptr);
    // The question shows the item number at its full field width of 15, hence the run of spaces
    // after CHAIR.
    EXPECT_NE(here.dialogs.transcript().find("DO you want to do item CHAIR           / NO means "
                                             "you can pick another item."),
              std::string::npos);
}

// The folders are not rebuilt between passes, so each pass starts from what the killed one left
// behind. A site's copy must therefore be complete in a single write: if the stock were cleared by
// a second write, a kill between the two would leave this location's quantity at the site.
TEST_F(ItemPubTest, AProgramKilledMidRunLeavesNoSiteWithThisLocationsStock) {
    // The site's two copies are its first two writes: killed before either, or not at all.
    for (int write = 1; write <= 3; ++write) {
        SCOPED_TRACE(write);
        ChildProcess child([this, write](ParentChannel& parent) {
            Location here(m_root);
            auto site = engine::Store::open(m_root / "site2" / "data", false);
            // SIGKILL cannot be caught, so no destructor or handler gets a chance to tidy up
            // before the process ends.
            site->atNthWrite(write, [] { ::raise(SIGKILL); });
            // Sent once the set-up is done, so a child that died while opening its tables is not
            // mistaken for one killed during the run.
            parent.send('S');
            publishAllItems(*here.g);
            parent.send('F');
        });
        ASSERT_EQ(child.receive(), 'S');
        // X is what the parent receives when the child ends without sending F; wait then gives -1,
        // against 0 for a normal end.
        EXPECT_EQ(child.receive(), write <= 2 ? 'X' : 'F');
        EXPECT_EQ(child.wait(), write <= 2 ? -1 : 0);
        // Whatever came through, each copy holds nothing on hand, and TABLE is as it was.
        const std::string copies = site2();
        EXPECT_EQ(copies.substr(0, 8), "TABLE 7\n");
        for (const char* item : {"CHAIR", "TENT"}) {
            const std::size_t at = copies.find(item);
            // A copy may be missing after a kill, so only those found are checked. The three extra
            // characters are the space, the 0 and the line end, which rules out any other quantity
            // as well as a trailing "ack".
            if (at != std::string::npos)
                EXPECT_EQ(copies.substr(at, std::string(item).size() + 3), std::string(item) + " 0\n");
        }
        EXPECT_EQ(copies.find("ack"), std::string::npos);
    }
}

} // namespace
} // namespace zentu::availability::test
