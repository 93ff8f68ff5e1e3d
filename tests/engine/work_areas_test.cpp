/*
 * Runs a WorkAreas object through opening, replacing, selecting and closing over three small
 * tables created in the fixture's store. layout() prints areas 1 to 4 as one string, so a single
 * comparison covers aliases, gaps and the selection. The order of calls matters, since a new use
 * lands according to which areas are still taken.
 */
#include "engine/work_areas.h"
#include "engine_test_support.h"

namespace zentu::engine {
namespace {

class WorkAreasTest : public testing::StoreTest {
protected:
    void SetUp() override {
        for (const char* name : {"Order", "OrdItem", "Invt"})
            m_store->createTable({name, {charField("a", 1)}, {}});
    }
    // The star marks the selected area even when nothing is open there, as in "3:-*".
    std::string layout() {
        std::string out;
        for (int area = 1; area <= 4; ++area)
            out += std::to_string(area) + ":" +
                   (m_areas.at(area) ? m_areas.at(area)->alias() : "-") +
                   (area == m_areas.selectedArea() ? "*" : "") + " ";
        return out;
    }
    WorkAreas m_areas;
};

TEST_F(WorkAreasTest, UseTakesTheLowestFreeAreaAndSelectsIt) {
    m_areas.use(m_store, "Order");
    m_areas.use(m_store, "OrdItem", UseMode::Shared, Buffering::None, "TmpItems");
    m_areas.use(m_store, "Invt", UseMode::Shared, Buffering::None, {}, 4);
    EXPECT_EQ(layout(), "1:order 2:TmpItems 3:- 4:invt* ");
    m_areas.closeArea(1);
    // Area 1 was just freed and is taken before the gap at 3. The alias invt still belongs to area
    // 4, hence invt2.
    m_areas.use(m_store, "Invt", UseMode::Shared, Buffering::None, "invt2");
    EXPECT_EQ(layout(), "1:invt2* 2:TmpItems 3:- 4:invt ");
    // Aliases clash whatever their case.
    EXPECT_THROW(m_areas.use(m_store, "Order", UseMode::Shared, Buffering::None, "TMPITEMS"),
                 GeneralFailure);
    // Using an area again closes what was there.
    m_areas.use(m_store, "Order", UseMode::Exclusive, Buffering::None, {}, 4);
    EXPECT_EQ(layout(), "1:invt2 2:TmpItems 3:- 4:order* ");
    EXPECT_EQ(m_areas.areaOf("ORDER"), 4);
    EXPECT_EQ(m_areas.find("tmpitems")->tableName(), "OrdItem");
    EXPECT_EQ(m_areas.find("invt"), nullptr);
}

TEST_F(WorkAreasTest, SelectionGuardGivesTheSelectionBack) {
    m_areas.use(m_store, "Order");
    m_areas.use(m_store, "Invt");
    m_areas.select("order");
    {
        SelectionGuard guard(m_areas);
        EXPECT_TRUE(m_areas.select("invt"));
        EXPECT_FALSE(m_areas.select("nothere")); // selects nothing
        EXPECT_EQ(m_areas.selected()->alias(), "invt");
    }
    EXPECT_EQ(layout(), "1:order* 2:invt 3:- 4:- ");
    m_areas.select(3);
    EXPECT_EQ(m_areas.selected(), nullptr);
    m_areas.close("INVT");
    // Closing empties the areas but leaves 3 selected.
    m_areas.closeAll();
    EXPECT_EQ(layout(), "1:- 2:- 3:-* 4:- ");
}

} // namespace
} // namespace zentu::engine
