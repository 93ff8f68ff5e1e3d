// New location numbers claimed by several workstations at the same moment.
#include "entry/delivery_locations.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include "../engine/child_process.h"
#include "../platform/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace zentu::entry {
namespace {

namespace Ship = data::ShipTo;
using engine::Buffering;
using engine::UseMode;

// One workstation: shipto shared with row buffering, its own temp folder for tmpship.
struct Workstation {
    // Builds what a save needs from a root folder: globals, the company store under data, and a
    // temp store of its own. The data table must already exist, since shipto is opened here but
    // not created; tmpship is created on the spot.
    Workstation(const std::filesystem::path& root, const std::string& tempFolder) {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), root);
        g->KytOEGV();
        g->datadir = "data\\";
        company = engine::Store::open(g->paths().resolve(g->datadir));
        std::filesystem::create_directories(root / tempFolder);
        temp = engine::Store::open(root / tempFolder, true);
        temp->createTable(data::TmpShip::definition());
        g->workAreas().use(company, Ship::kTable, UseMode::Shared, Buffering::Row);
        // Exclusive use is why concurrent workstations need different temp folders, such as temp0
        // and temp1.
        g->workAreas().use(temp, data::TmpShip::kTable, UseMode::Exclusive).appendBlank();
    }
    // Members would otherwise go in reverse order of declaration, stores first. Resetting the
    // globals first lets go of the work areas before the stores they were opened from.
    ~Workstation() {
        g.reset();
        company.reset();
        temp.reset();
    }
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> company;
    std::shared_ptr<engine::Store> temp;
};

TEST(DeliveryLocationClaims, WorkstationsSavingAtOnceNeverShareANumber) {
    testing::TempFolder root;
    root.make("data");
    {
        // The enclosing block drops this handle once the table exists, so the children do not
        // start with it.
        auto store = engine::Store::open(root.path() / "data", true);
        store->createTable(Ship::definition());
    }
    constexpr int kProcesses = 3;
    constexpr int kSaves = 8;
    // Each workstation a process of its own, forked before the test opens a store.
    std::vector<std::unique_ptr<engine::testing::ChildProcess>> children;
    for (int p = 0; p < kProcesses; ++p) {
        // p is captured by value because the loop changes it before a child may read it; root can
        // be a reference because the test waits for the children below.
        children.push_back(std::make_unique<engine::testing::ChildProcess>(
            [&root, p](engine::testing::ParentChannel&) {
                Workstation mine(root.path(), "temp" + std::to_string(p));
                std::ofstream out(root.path() / ("numbers" + std::to_string(p)));
                for (int n = 0; n < kSaves; ++n) {
                    // Numbers go to a file per process, as a child cannot add to the parent's set.
                    out << saveNewLocation(*mine.g, "000123").value() << "\n";
                }
            }));
    }
    // The files are complete only after the children have exited; reading earlier could give a
    // short count.
    for (const auto& child : children) {
        EXPECT_EQ(child->wait(), 0);
    }

    std::set<std::string> given;
    int count = 0;
    for (int p = 0; p < kProcesses; ++p) {
        std::ifstream in(root.path() / ("numbers" + std::to_string(p)));
        for (std::string line; std::getline(in, line); ++count) {
            given.insert(line);
        }
    }
    // 3 processes with 8 saves make 24 lines. Without this check, 23 lines with 23 different
    // numbers would pass the uniqueness check.
    EXPECT_EQ(count, kProcesses * kSaves);
    ASSERT_EQ(given.size(), static_cast<std::size_t>(count)) << "a location number given twice";

    // Every listed location holds its own number; a claim that lost is kept off the list.
    Workstation check(root.path(), "check");
    auto& shipTo = *check.g->workAreas().find(Ship::kTable);
    shipTo.setOrder("csloc");
    std::set<std::string> listed;
    int listedCount = 0;
    for (shipTo.goTop(); !shipTo.eof(); shipTo.skip(), ++listedCount) {
        listed.insert(shipTo.text(Ship::locatnum));
    }
    EXPECT_EQ(listed, given);
    // The set hides a number listed twice, so the records are counted as well.
    EXPECT_EQ(listedCount, count);
}

} // namespace
} // namespace zentu::entry
