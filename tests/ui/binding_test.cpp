// Bindings: a field of an open table or a global, read on refresh and written on valid.
#include "../platform/temp_folder.h"

#include "engine/errors.h"
#include "engine/work_areas.h"
#include "ui/binding.h"

#include <gtest/gtest.h>

namespace zentu::ui {
namespace {

class BindingTest : public ::testing::Test {
protected:
    // Creates the table, opens it and appends one blank record, so that the bindings have a
    // current record to read and write.
    BindingTest() : store(engine::Store::open(folder.path())) {
        store->createTable({"MiscData",
                            {engine::charField("searchval", 15), engine::numField("winwidth", 5),
                             engine::dateField("stdt")},
                            {}});
        areas.use(store, "MiscData", engine::UseMode::Exclusive).appendBlank();
    }
    // Declared first because the store is opened on its path; being destroyed in reverse order,
    // the work areas and the store go before the folder.
    testing::TempFolder folder;
    std::shared_ptr<engine::Store> store;
    engine::WorkAreas areas;
};

TEST_F(BindingTest, FieldBindingReadsAndWritesTheCurrentRecordByTheEnginesRules) {
    // The table is found whatever the case of its name, while the binding's own name keeps the
    // spelling given here.
    Binding search = Binding::field(areas, "miscdata", "searchval");
    search.write(engine::Value("SMITH"));
    // The field is 15 wide, so the 5 letters are stored with 10 trailing spaces.
    EXPECT_EQ(areas.find("MiscData")->text("searchval"), "SMITH          ");
    EXPECT_EQ(search.read().text(), "SMITH          ");
    EXPECT_EQ(search.name(), "miscdata.searchval");

    Binding width = Binding::field(areas, "MiscData", "winwidth");
    // Six digits do not fit a field 5 wide; the write throws and the blank record's 0 stays.
    EXPECT_THROW(width.write(engine::Value(123456)), engine::NumericOverflow);
    EXPECT_EQ(width.read().number(), 0);
}

TEST_F(BindingTest, FieldBindingFollowsTheTableWhenItIsOpenedAgain) {
    Binding start = Binding::field(areas, "MiscData", "stdt");
    areas.close("MiscData");
    // The binding outlives the closed table: reading then gives null, while writing throws.
    EXPECT_TRUE(start.read().isNull());
    EXPECT_THROW(start.write(engine::Value(engine::Date::fromYmd(2027, 3, 9))),
                 engine::TableMissing);
    areas.use(store, "MiscData", engine::UseMode::Exclusive);
    // The same binding works again without being remade, and the table's only record is the
    // current one.
    start.write(engine::Value(engine::Date::fromYmd(2027, 3, 9)));
    EXPECT_EQ(areas.find("MiscData")->date("stdt").ymd8(), "20270309");
}

TEST(GlobalBindingTest, WritesConvertToTheGlobalsKind) {
    std::string gvTod = "9AM";
    engine::Date caldate;
    int calday = 0;
    bool gvDoingSubform = false;
    // Each binding here is a temporary; the value lands in the variable it refers to and so
    // remains afterwards.
    Binding::global(gvTod, "gvTod").write(engine::Value("10:30AM"));
    Binding::global(caldate, "caldate").write(engine::Value(engine::Date::fromYmd(2027, 1, 31)));
    // A number arrives as a double and is stored in the int.
    Binding::global(calday, "calday").write(engine::Value(31.0));
    Binding::global(gvDoingSubform, "gvDoingSubform").write(engine::Value(true));
    EXPECT_EQ(gvTod, "10:30AM");
    EXPECT_EQ(caldate.ymd8(), "20270131");
    EXPECT_EQ(calday, 31);
    EXPECT_TRUE(gvDoingSubform);
    EXPECT_EQ(Binding::global(gvTod, "gvTod").read().text(), "10:30AM");
}

} // namespace
} // namespace zentu::ui
