/*
 * Checks the two questions the program asks about fields: whether the selected work area has a
 * field whose name begins with a given text, and whether an area named by number or alias has one.
 * The fixture opens Company in area 1 and Items in area 3, leaves area 2 empty and ends with area
 * 1 selected, which the expected results rely on.
 */
#include "data/field_tests.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::charField;
using engine::logicalField;
using engine::numField;

class FieldTests : public tagcheck::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        m_store->createTable({"Company", {charField("co_name", 30), logicalField("layoutq")}, {}});
        m_store->createTable({"Empty", {}, {}});
        m_store->createTable({"Items", {charField("part_numbr", 15), numField("on_hand", 7)}, {}});
        m_areas.use(m_store, "Company", engine::UseMode::Shared, engine::Buffering::None, "co_ctrl",
                    1);
        m_areas.use(m_store, "Items", engine::UseMode::Shared, engine::Buffering::None, "items", 3);
        m_areas.select(1);
    }
    void TearDown() override {
        m_areas.closeAll();
        TableFixture::TearDown();
    }
    engine::WorkAreas m_areas;
};

TEST_F(FieldTests, FieldIsMatchesTheBeginningOfAFieldNameInAnyCase) {
    struct Case {
        const char* name;
        bool expected;
    };
    // Blanks around the name and its case are ignored, and the match runs from the start of the
    // field name: "layout" finds layoutq, but "layoutqx" is too long and "name" sits in the middle
    // of co_name. An empty name matches whatever field there is.
    const Case cases[] = {
        {"co_name", true},         {"CO_NAME", true},   {"  Co_Name  ", true}, {"layout", true},
        {"layoutq", true},         {"layoutqx", false}, {"name", false},       {"", true},
        {"co_name_long_x", false}, {"on_hand", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldIs(m_areas, c.name), c.expected);
    }
}

TEST_F(FieldTests, EmptyAreaOrTableWithoutFieldsHasNoField) {
    m_areas.select(2);
    EXPECT_FALSE(FieldIs(m_areas, ""));
    m_areas.use(m_store, "Empty", engine::UseMode::Shared, engine::Buffering::None, "empty", 5);
    EXPECT_FALSE(FieldIs(m_areas, ""));
}

TEST_F(FieldTests, FldIsInTestsTheNamedAreaAndLeavesTheSelectionAlone) {
    struct Case {
        const char* label;
        bool viaAlias;
        const char* alias;
        int area;
        const char* field;
        bool expected;
    };
    const Case cases[] = {
        {"by number", false, "", 3, "ON_HAND", true},
        {"number 0 is the selected area", false, "", 0, "co_name", true},
        {"an empty area", false, "", 2, "", false},
        {"by alias in any case", true, "ITEMS", 0, "part", true},
        {"an alias not open tests the selected area", true, "vendor", 0, "layout", true},
        {"the selected table's own alias", true, "co_ctrl", 0, "on_hand", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The type of the last argument picks the overload, alias or area number.
        const bool found = c.viaAlias ? FldIsIn(m_areas, c.field, std::string_view(c.alias))
                                      : FldIsIn(m_areas, c.field, c.area);
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(m_areas.selectedArea(), 1);
    }
}

} // namespace
} // namespace zentu::data
