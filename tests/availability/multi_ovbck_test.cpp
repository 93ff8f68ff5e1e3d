/*
 * Runs openMultiOvbck and closeMultiOvbck against real stores in a temporary folder. The fixture
 * builds the current location "data", whose SiteInfo names all three folders, and the locations
 * "east" and "west" with their own availability tables. Globals is created last, once the folders
 * and SiteInfo exist, and the tests then read the outcome from the returned check, from the work
 * areas of Globals and from the dialog transcript.
 */
#include "availability/multi_ovbck.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace zentu::availability::test {
namespace {

namespace d = zentu::data;
namespace fs = std::filesystem;
using engine::Value;

// A start-in folder whose SiteInfo lists this location and two others.
class MultiOvbckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zentu-ovbck-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        for (const char* folder : {"data", "east", "west"})
            fs::create_directories(m_root / folder);
        auto data = engine::Store::open(m_root / "data");
        makeSiteInfo(*data);
        engine::OpenTable sites(data, d::SiteInfo::kTable);
        for (const char* folder : {"data\\", "east\\", "west\\"})
            sites.append({{std::string(d::SiteInfo::directory), Value(folder)}});
        for (const char* folder : {"east", "west"}) {
            auto store = engine::Store::open(m_root / folder);
            store->createTable(d::Avail::definition());
            store->createTable(d::AvailDtl::definition());
        }
        // Gives west one row while east stays empty, so the record count in the opened list tells
        // the two locations apart.
        engine::OpenTable(engine::Store::open(m_root / "west"), d::Avail::kTable).appendBlank();
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root);
        g->datadir = "data\\";
    }
    void TearDown() override {
        // Drops Globals, and the tables it holds open, before the folder under them is deleted.
        g.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    fs::path m_root;
};

TEST_F(MultiOvbckTest, OpensEachOtherLocationsFilesUnderItsLetterAndClosesThem) {
    const MultiOvbckCheck check = openMultiOvbck(*g);
    ASSERT_TRUE(check.complete);
    // Two tables in each of the two other locations; the current one, matched by datadir, adds
    // none.
    ASSERT_EQ(check.opened.size(), 4u);
    EXPECT_EQ(check.opened[0].substr(0, 7), "AvailB ");
    EXPECT_EQ(check.opened[3].substr(0, 10), "AvailDtlC ");
    EXPECT_NE(check.opened[2].find("west  1 records"), std::string::npos) << check.opened[2];
    EXPECT_EQ(g->workAreas().required("AvailDtlB").mode(), engine::UseMode::ReadOnly);
    closeMultiOvbck(*g);
    EXPECT_EQ(g->workAreas().find("AvailB"), nullptr);
    EXPECT_EQ(g->workAreas().find("SiteInfo"), nullptr);
}

TEST_F(MultiOvbckTest, AMissingFileStopsTheCheck) {
    // SiteInfo still lists west, but its detail table is gone.
    engine::Store::open(m_root / "west")->eraseTable(d::AvailDtl::kTable);
    EXPECT_FALSE(openMultiOvbck(*g).complete);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Cannot continue.\" [Ok] SiteInfo file has invalid entry. -> Ok\n");
}

} // namespace
} // namespace zentu::availability::test
