/*
 * Runs the item list editor without windows. EditPNs opens a search and then a grid through the
 * two services, and the fixture answers each opening with the next queued step and logs in shown
 * what it opened on. MiscData keeps the typed text and the next search opens with it, so a loop of
 * searches must blank it. Grid edits are checked through rows, which opens the table a second time
 * and so sees written values only.
 */
#include "records/invt_multi_edit.h"

#include "invt_lists_fixture.h"

#include <deque>
#include <functional>

namespace zentu::records::test {
namespace {

namespace Item = d::Invt;

// Record numbers 1 to 5; in item-number order 0100-0001, 0100-0002, CH-1, CH-10, TENT.
const std::vector<TestItem> kItems = {
    {"CH-10", "Chair, padded", "RENT", "", "0200"},
    {"0100-0002", "Table, round", "RENT", "", "0100"},
    {"TENT", "Tent frame", "RENT", "", "0300"},
    {"CH-1", "Chair, white folding", "SALE", "", "0200"},
    {"0100-0001", "Table, banquet", "RENT", "", "0100"},
};

class InvtListTest : public InvtListsFixture {
public:
    void SetUp() override {
        InvtListsFixture::SetUp();
        addItems(kItems);
    }

    // The user's steps in each window, in the order they open; what each window opened on.
    std::deque<std::function<void(InvtPkBy&)>> searchSteps;
    std::deque<std::function<void(InvtEdLs&)>> gridSteps;
    std::string shown;

    // An opening with no step left fails the test and returns from the lambda alone, so control
    // goes back to the editor. A step is taken off its queue before it runs, so one opening uses
    // one step.
    MultiEditServices services() {
        MultiEditServices s;
        s.runSearch = [this](InvtPkBy& search) {
            shown += "search " + search.label() + "'" + search.text() + "'\n";
            ASSERT_FALSE(searchSteps.empty()) << "an unexpected search window";
            auto step = std::move(searchSteps.front());
            searchSteps.pop_front();
            step(search);
        };
        s.runGrid = [this](InvtEdLs& grid) {
            shown += "grid '" + grid.key() + "' " + table(Item::kTable).order() + " on " +
                     (grid.current() ? std::to_string(*grid.current()) : "none") + "\n";
            ASSERT_FALSE(gridSteps.empty()) << "an unexpected grid";
            auto step = std::move(gridSteps.front());
            gridSteps.pop_front();
            step(grid);
        };
        return s;
    }
};

struct RightsCase {
    const char* name;
    const char* rights;
    bool opens;
};

TEST_F(InvtListTest, OnlyMasterAndAdminRightsOpenTheEditor) {
    // The user name speaks of a manager, but CLERK rights still refuse the editor: gvUserRights
    // decides, in either letter case.
    g->gvUser = "INVT MGR PAT";
    for (const RightsCase& c : std::vector<RightsCase>{{"an inventory manager with CLERK rights",
                                                        "CLERK", false},
                                                       {"ADMIN rights", "ADMIN", true},
                                                       {"MASTER rights, lower case", "master",
                                                        true}}) {
        SCOPED_TRACE(c.name);
        g->gvUserRights = c.rights;
        shown.clear();
        dialogs.clearTranscript();
        searchSteps.push_back([](InvtPkBy& search) { search.done(); });
        EditPNs(*g, services());
        EXPECT_EQ(c.opens ? "search Enter Item ''\n" : "", shown);
        EXPECT_EQ(c.opens ? ""
                          : "message \"Restricted Operation Requested.\" [Ok] You must have Master "
                            "or Administrative rights to edit the requested data. -> Ok\n",
                  dialogs.transcript());
        // A refused editor opens no search and leaves its step queued; without this the step would
        // still be there for the next case.
        searchSteps.clear();
    }
}

struct SearchCase {
    const char* name;
    std::string typed;
    MultiSearch option;
    std::string grid; // what the grid opened on
};

// Worked from kItems: CH-1 is record 4 and sorts before CH-10, record 1, so a typed CH-1 lands on
// 4. Category 02 is the start of 0200, held by records 1 and 4, and the grid stands on 1. Blank
// text gives the lowest number, 0100-0001, in record 5.
TEST_F(InvtListTest, EachSearchOpensTheGridOnTheFirstMatchInItsOrder) {
    const std::vector<SearchCase> cases = {
        {"by number", " ch-1", MultiSearch::PartNumber, "grid 'CH-1' itemnum on 4\n"},
        {"by description", "tent", MultiSearch::Description, "grid 'TENT' desc on 3\n"},
        {"by category code", "02", MultiSearch::CategoryAbbreviation,
         "grid '02' abbrcat on 1\n"},
        {"no text goes to the first item", "", MultiSearch::PartNumber,
         "grid '' itemnum on 5\n"},
        {"no match leaves no item current", "ZZ", MultiSearch::PartNumber,
         "grid 'ZZ' itemnum on none\n"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        searchSteps.push_back([&c](InvtPkBy& search) {
            search.typeText(c.typed);
            search.searchBy(c.option);
        });
        gridSteps.push_back([](InvtEdLs& grid) { grid.select(); });
        EditPNs(*g, services());
        EXPECT_EQ("search Enter Item ''\n" + c.grid, shown);
        EXPECT_EQ(engine::upper(engine::trim(c.typed)),
                  std::string(engine::trimRight(table("miscdata").text(d::MiscData::search15c))));
        // The next search would open with this text, while the log expected of it starts with an
        // empty field.
        table("miscdata").replace(d::MiscData::search15c, Value(""));
    }
}

TEST_F(InvtListTest, WithoutTheCategoryCodeTagTheThirdOptionWarnsAndTheSearchStays) {
    // The third option needs the abbrcat tag for its order. With the tag gone the search must stay
    // open and leave the itemnum order alone, so that another option can still be chosen.
    inventory->dropTag(Item::kTable, "abbrcat");
    InvtPkBy search(*g);
    search.typeText("02");
    search.searchBy(MultiSearch::CategoryAbbreviation);
    EXPECT_FALSE(search.closed());
    EXPECT_EQ("itemnum", table(Item::kTable).order());
    EXPECT_EQ("message \"Warning. Cannot find index for abbreviated categories.\" [Ok] Do not use "
              "abbreviated categories for search. -> Ok\n",
              dialogs.transcript());
}

TEST_F(InvtListTest, DoneInTheGridSearchesAgainAndSelectEndsTheEditor) {
    table("miscdata").replace(d::MiscData::search15c, Value("tent"));
    // Another area is selected and the order is desc beforehand, so the checks after the run show
    // the selection given back and the order standing at itemnum.
    g->workAreas().select("miscdata");
    table(Item::kTable).setOrder("desc");
    searchSteps.push_back([](InvtPkBy& search) { search.searchBy(MultiSearch::Description); });
    gridSteps.push_back([](InvtEdLs& grid) { grid.done(); });
    searchSteps.push_back([](InvtPkBy& search) {
        search.typeText("CH");
        search.searchBy(MultiSearch::PartNumber);
    });
    // The grid opens on CH-1, record 4. Moving to record 1 before select shows that selectedrn
    // takes the grid's current record, not the one the search found.
    gridSteps.push_back([](InvtEdLs& grid) {
        grid.setCurrent(1);
        grid.select();
    });
    EditPNs(*g, services());
    EXPECT_EQ("search Enter Item 'TENT'\ngrid 'TENT' desc on 3\n"
              "search Enter Item 'TENT'\ngrid 'CH' itemnum on 4\n",
              shown);
    EXPECT_EQ(1, g->selectedrn);
    EXPECT_EQ("miscdata", g->workAreas().selected()->alias());
    EXPECT_EQ("itemnum", table(Item::kTable).order());

    shown.clear();
    // Leaving at the search chooses nothing, so selectedrn drops from 1 to 0 instead of keeping
    // the earlier choice.
    searchSteps.push_back([](InvtPkBy& search) { search.done(); });
    EditPNs(*g, services());
    EXPECT_EQ("search Enter Item 'CH'\n", shown);
    EXPECT_EQ(0, g->selectedrn);
}

TEST_F(InvtListTest, UnderAStyleOrderEntryTypeTheFieldIsTheFourCharacterStyle) {
    g->OEType = "RETAIL";
    table("miscdata").replace(d::MiscData::search4c, Value("ab"));
    InvtPkBy search(*g);
    EXPECT_EQ("Enter Style ", search.label());
    EXPECT_EQ("AB", engine::trimRight(search.text()));
    // The style field holds four characters, so tent-frame is cut to TENT and put in capitals.
    search.typeText("tent-frame");
    EXPECT_EQ("TENT", table("miscdata").text(d::MiscData::search4c));
}

TEST_F(InvtListTest, TheGridWritesWhatIsTypedWithNoChecksAsItMovesOn) {
    const std::vector<std::string_view> fields = {Item::part_numbr, Item::abbrcat, Item::salescat,
                                                  Item::taxable,    Item::on_hand, Item::price};
    const std::string before = rows(Item::kTable, fields);
    table(Item::kTable).go(1);
    InvtEdLs grid(*g, "CH");
    grid.edit(1, Item::part_numbr, "ch-1");
    grid.edit(1, Item::salescat, "HIRE");
    grid.edit(1, Item::taxable, "yes");
    grid.edit(1, Item::on_hand, "-3");
    grid.edit(1, Item::price, "12.5x");
    EXPECT_EQ(before, rows(Item::kTable, fields)) << "the row is written when the grid moves";
    // Editing record 3 moves the grid off record 1, and that move writes record 1's pending edits.
    // Record 3's own edits then wait in turn.
    grid.edit(3, Item::part_numbr, "");
    grid.edit(3, Item::abbrcat, "x");
    // Price reads 13 because rows prints numbers through integer; the stored 12.5 is checked
    // below. Taxable keeps only the y of yes, and where it is empty two blanks stand together.
    EXPECT_EQ("1: ch-1 0200 HIRE y -3 13\n2: 0100-0002 0100 RENT  0 0\n3: TENT 0300 RENT  0 0\n"
              "4: CH-1 0200 SALE  0 0\n5: 0100-0001 0100 RENT  0 0\n",
              rows(Item::kTable, fields));
    grid.done();
    // Closing the grid writes the last pending row, emptied item number included.
    EXPECT_EQ("3:  x RENT  0 0", [&] {
        const std::string all = rows(Item::kTable, fields);
        const std::size_t at = all.find("3:");
        return all.substr(at, all.find('\n', at) - at);
    }());
    EXPECT_DOUBLE_EQ(12.5, [&] {
        OpenTable reader(inventory, Item::kTable);
        reader.go(1);
        return reader.number(Item::price);
    }());
}

} // namespace
} // namespace zentu::records::test
