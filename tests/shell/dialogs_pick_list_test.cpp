// The pick list without a window, and getListItem.
#include "dialogs_fixture.h"

#include "shell/pick_list.h"

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using dialogs_fixture::ShellDialogsTest;

// Positions count from 1. A closing comma opens no further item, so "RENT,SALE," has no third one,
// while "RENT,,BOTH" has an empty second one. A position past the end gives no value, which a
// caller can tell from the empty text that zero and negative positions give.
TEST(GetListItemTest, TakesTheNthCommaSeparatedItem) {
    struct Case {
        const char* name;
        const char* list;
        int n;
        std::optional<std::string> item;
    };
    const Case cases[] = {
        {"First", "RENT,SALE,BOTH", 1, "RENT"},
        {"Last", "RENT,SALE,BOTH", 3, "BOTH"},
        {"PastTheEnd", "RENT,SALE,BOTH", 4, std::nullopt},
        {"TwoCommasHoldAnEmptyItem", "RENT,,BOTH", 2, ""},
        {"ItemAfterTheEmptyOne", "RENT,,BOTH", 3, "BOTH"},
        {"TrailingCommaAddsNoItem", "RENT,SALE,", 3, std::nullopt},
        {"EmptyList", "", 1, std::nullopt},
        {"ZeroIsTheEmptyText", "RENT", 0, ""},
        {"NegativeIsTheEmptyText", "RENT", -2, ""},
        {"BlankAfterACommaStays", "RENT, Sale", 2, " Sale"},
        {"NoComma", "RENT", 1, "RENT"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(getListItem(row.list, row.n), row.item);
    }
}

class PickListTest : public ShellDialogsTest {
protected:
    // A lookup cursor of codes in the store, in record order.
    engine::OpenTable& codes(const std::vector<std::string>& values) {
        // The field is 12 wide, so a shorter text comes back padded with blanks: "CHECK,Check" has
        // 11 characters and is read as "CHECK,Check ". Filling leaves the table on the last
        // record, so a test that watches the record pointer has to place it first.
        engine::TableDef def{"PayCodes", {engine::charField("cddat", 12)}, {}};
        store->createTable(def);
        engine::OpenTable& table = g->workAreas().use(store, "PayCodes");
        for (const std::string& value : values) {
            table.appendBlank();
            table.replace("cddat", engine::Value(value));
        }
        return table;
    }
};

TEST_F(PickListTest, ChoosingGivesTheHighlightedRowAndAbandoningTheEmptyText) {
    PickList list(*g);
    list.setRows({"CASH,Cash", "CHECK,Check", "VISA,Visa"});
    EXPECT_EQ(list.highlighted(), std::optional<std::size_t>(0));
    list.highlight(2);
    list.choose();
    EXPECT_EQ(g->gvLkupVal, "VISA,Visa");
    EXPECT_TRUE(list.closed());

    PickList again(*g);
    again.setRows({"CASH,Cash"});
    again.abandon();
    EXPECT_EQ(g->gvLkupVal, "");
}

TEST_F(PickListTest, EmptyRowsChooseTheEmptyText) {
    // A stale answer, so the empty text below must come from choose and not from an untouched
    // global.
    g->gvLkupVal = "VISA";
    PickList list(*g);
    list.setRows(std::vector<std::string>{});
    list.choose();
    EXPECT_EQ(g->gvLkupVal, "");
}

TEST_F(PickListTest, RowsAddedOneAtATimeGoWhereTheCallerSays) {
    PickList list(*g);
    list.addRow("DAMAGED");
    list.addRow("LOST");
    // Positions count from 1: STOLEN goes ahead of both rows, and 9 lies past the three rows held
    // by then, so OTHER lands at the end.
    list.addRow("STOLEN", 1);
    list.addRow("OTHER", 9);
    std::string rows;
    for (const std::string& row : list.rows()) {
        rows += row + ";";
    }
    EXPECT_EQ(rows, "STOLEN;DAMAGED;LOST;OTHER;");
}

TEST_F(PickListTest, TableSourceIsLeftOnTheChosenRecord) {
    engine::OpenTable& table = codes({"CASH,Cash", "CHECK,Check", "VISA,Visa"});
    table.go(1);
    PickList list(*g);
    list.setRows(table, "cddat");
    EXPECT_EQ(table.recno(), 1); // building the rows leaves the pointer alone
    // Highlights count from 0 and records from 1, so highlight 1 is record 2.
    list.highlight(1);
    list.choose();
    EXPECT_EQ(g->gvLkupVal, "CHECK,Check ");
    EXPECT_EQ(table.recno(), 2);
}

TEST_F(PickListTest, InfoButtonOnlyInDeveloperModeShowsTheGeometry) {
    PickList list(*g);
    EXPECT_FALSE(list.showsInfoButton());
    g->devmode = true;
    EXPECT_TRUE(list.showsInfoButton());
    // The four numbers of the geometry are right-aligned in ten places.
    list.info();
    EXPECT_EQ(dialogs.transcript(),
              "message \"Order Entry\" [Ok] T=       127,  / L=       269,  / H=       200,  / "
              "W=       160 -> Ok\n");
}

} // namespace
} // namespace zentu::shell
