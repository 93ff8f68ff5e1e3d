/*
 * Runs the item picker against the eight-item inventory with scripted user steps, and compares one
 * string that holds everything it showed and handed back. Each case queues its answers for the
 * search, the list and the category list; run() seeds the globals, calls the picker and presses F3
 * afterwards to see whose handler answers. The tables of cases rebuild the whole fixture for each
 * row, so record positions and flags do not leak from one to the next. The last two tests build
 * the search and list objects directly, without the picker's loop.
 */
#include "items_fixture.h"

#include <vector>

namespace zentu::items::test {
namespace {

using SearchStep = ItemsFixture::SearchStep;
using ListStep = ItemsFixture::ListStep;

// Makes a step that types the text and starts the search. The text is captured by value because
// the step runs long after this function has returned.
SearchStep searchFor(std::string text) {
    return [text](InvtPkSearch& search) {
        search.typeText(text);
        search.searchForItem();
    };
}
const SearchStep kAbandonSearch = [](InvtPkSearch& search) { search.abandon(); };
const ListStep kSelect = [](InvtPkList& list) { list.select(); };
const ListStep kAbandonList = [](InvtPkList& list) { list.abandon(); };

// Turns a Case into a picker run and its outcome into one line of text, so that a row of a table
// is a complete scenario.
class InvtPkTest : public ItemsFixture {
protected:
    struct Case {
        const char* name;
        // Placed in selectedrn before the call, where it selects the entry: 2 opens the search, 1
        // goes straight to the list, and 7 shows no window and comes back unchanged.
        std::int64_t handIn;
        std::string callerTag;
        std::string searchText; // MiscData.search15c (search4c in the style mode) on entry
        std::vector<SearchStep> search;
        std::vector<ListStep> list;
        // An answer is compared with the row's text without trailing blanks; nullopt abandons the
        // category list.
        std::vector<std::optional<std::string>> picks;
        std::string expected;
        std::function<void(ItemsFixture&)> setUp = {};
    };

    // The windows shown, the messages, then the hand-over out: selectedrn, invt's tag and
    // record, gvInvtPkDone, and whether F3 runs the caller's handler again.
    std::string run(const Case& c) {
        // Comes before the search text is stored, because styleMode(*g) decides which field
        // receives it and reads the globals a case may have changed.
        if (c.setUp)
            c.setUp(*this);
        setMisc(styleMode(*g) ? data::MiscData::search4c : data::MiscData::search15c,
                c.searchText);
        // assign replaces whatever an earlier case left in the queues, which SetUp does not clear.
        searchSteps.assign(c.search.begin(), c.search.end());
        listSteps.assign(c.list.begin(), c.list.end());
        pickAnswers.assign(c.picks.begin(), c.picks.end());
        engine::OpenTable& invt = table("invt");
        // The picker changes the order while it searches; the caller's tag set here is what the
        // result must show again.
        invt.setOrder(c.callerTag);
        g->selectedrn = c.handIn;
        // Cleared first, so that "done" in the result can come from nowhere but the picker.
        g->gvInvtPkDone = false;
        InvtPk(*g, services());
        // callerF3 keeps counting from case to case, and presses inside a window come earlier, so
        // the count is taken just before the press. Exactly one more means the caller's own trap
        // is back.
        const int before = callerF3;
        keyTraps.press(ui::KeyChord{ui::TrapKey::F3});
        // A step still queued means that an expected window never opened. The opposite, a window
        // without a step, fails inside the fixture's services.
        EXPECT_TRUE(searchSteps.empty() && listSteps.empty() && pickAnswers.empty());
        // The windows and the messages are two separate records joined here, so a message follows
        // all the window lines even when it appeared between two of them.
        return shown + dialogs.transcript() + "-> " + std::to_string(g->selectedrn) + " " +
               invt.order() + " @" + (invt.eof() ? "eof" : std::to_string(invt.recno())) +
               (g->gvInvtPkDone ? " done" : " not done") +
               (callerF3 == before + 1 ? " F3 back" : " F3 lost");
    }
};

// The digit after "on" or "->" is a record number of kInventory. "10" matches 100-A (1) and 100
// (2), and the list opens on 2 because 100 sorts first by item number. Where nothing moved the
// table, the result says @8, the record that SetUp appended last; a search that found nothing
// leaves it at eof.
TEST_F(InvtPkTest, TheLoopHandsBackTheChosenItemInTheCallersOrder) {
    const Case cases[] = {
        {"exact item number", 2, "desc", "", {searchFor("200")}, {}, {},
         "search '' desc\n-> 3 desc @3 done F3 back"},
        {"exact by description", 2, "itemnum", "", {searchFor("chair")}, {}, {},
         "search '' desc\n-> 4 itemnum @4 done F3 back"},
        {"the start of item numbers opens the list on the first", 2, "desc", "",
         {searchFor("10")}, {kSelect}, {},
         "search '' desc\nlist '10' itemnum on 2\n-> 2 desc @2 done F3 back"},
        {"a description fragment, another row chosen", 2, "itemnum", "", {searchFor("ch")},
         {[](InvtPkList& list) {
             // Moves from the first match, 4, to record 1, so that the result proves Select takes
             // the current row and not the row the list opened on.
             list.setCurrent(1);
             list.select();
         }},
         {},
         "search '' desc\nlist 'CH' desc on 4\n-> 1 itemnum @1 done F3 back"},
        {"nothing found: no row current, Select stays, Abandon back to the search", 2, "desc",
         "", {searchFor("zz"), kAbandonSearch},
         {[](InvtPkList& list) {
             // Without a current row Select must leave the list open, so the step has to abandon
             // it itself. That brings the search back, now holding the text in capitals, which
             // uses up the second search step.
             list.select();
             EXPECT_FALSE(list.closed());
             list.abandon();
         }},
         {},
         "search '' desc\nlist 'ZZ' desc on none\nsearch 'ZZ' desc\n-> 0 desc @eof done F3 back"},
        {"a text line is refused and the dialog stays", 2, "itemnum", "",
         {[](InvtPkSearch& search) {
             // closed() is checked before abandon, which would close the dialog and hide the
             // difference.
             search.typeText("X");
             search.searchForItem();
             EXPECT_FALSE(search.closed());
             search.abandon();
         }},
         {},
         {},
         "search '' desc\nmessage \"Invalid Item specified\" [Ok] Cannot get X item. -> Ok\n"
         "-> 0 itemnum @8 done F3 back"},
        {"an empty field lists everything in the order the dialog opened with", 2, "desc", "200",
         {searchFor("")}, {kSelect}, {},
         "search '200' itemnum\nlist '' itemnum on 8\n-> 8 desc @8 done F3 back"},
        {"hand-over 1 lists at once and Abandon still opens the search", 1, "desc", "CH",
         {searchFor("200")}, {kAbandonList}, {},
         "list 'CH' desc on 4\nsearch 'CH' desc\n-> 3 desc @3 done F3 back"},
        {"another hand-over shows nothing", 7, "desc", "CH", {}, {}, {},
         "-> 7 desc @8 done F3 back"},
        {"item-number lookup only", 2, "desc", "", {searchFor("ch")}, {kSelect}, {},
         "search '' desc\nlist 'CH' itemnum on 4\n-> 4 desc @4 done F3 back",
         [](ItemsFixture& f) { f.g->gvItemNumLkupOnly = true; }},
        {"a pnstarters letter, with a percent sign that matches only itself", 2, "desc", "",
         {searchFor("a%")}, {kSelect}, {},
         "search '' desc\nlist 'A%' itemnum on 5\n-> 5 desc @5 done F3 back",
         [](ItemsFixture& f) {
             // With A among the starters, "a%" is looked up by item number and finds A%B, record
             // 5. The next case leaves the field blank, and the same text goes to the descriptions
             // and finds nothing.
             f.table(data::CoCtrl::kAlias).replace(data::CoCtrl::pnstarters, engine::Value("QA"));
         }},
        {"without pnstarters the same text is a description", 2, "desc", "", {searchFor("a%"),
         kAbandonSearch}, {kAbandonList}, {},
         "search '' desc\nlist 'A%' desc on none\nsearch 'A%' desc\n-> 0 desc @eof done F3 back"},
        {"a trailing dash", 2, "desc", "", {searchFor("tent-")}, {kSelect}, {},
         "search '' desc\nlist 'TENT-' itemnum on 7\n-> 7 desc @7 done F3 back"},
        {"a leading star", 2, "desc", "", {searchFor("*s")}, {kSelect}, {},
         "search '' desc\nlist '*S' itemnum on 8\n-> 8 desc @8 done F3 back"},
        {"F3 in the list without item information", 2, "desc", "", {searchFor("ch")},
         {[this](InvtPkList& list) {
             // While the list is open F3 belongs to it, so this press brings its message. The
             // result still ends in "F3 back", which shows that the trap was returned on leaving.
             keyTraps.press(ui::KeyChord{ui::TrapKey::F3});
             list.select();
         }},
         {},
         "search '' desc\nlist 'CH' desc on 4\nmessage \"Note.\" [Ok] No RizeZara file yet. -> Ok\n"
         "-> 4 desc @4 done F3 back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each round tears down first; its own
        // TearDown then ends the last round. The lambdas that captured this stay valid, as just
        // the members are rebuilt.
        TearDown();
        SetUp();
        EXPECT_EQ(run(c), c.expected);
    }
}

// The text in the field decides where the category list opens: "ch" on CHAIRS,10, "li" on LINENS,
// "TA" on TABLES,20, and an empty field on CHAIRS,10. The inventory list then opens in category
// order on the first item of the chosen one.
TEST_F(InvtPkTest, ByCategoryListsTheChosenCategorysItems) {
    const auto category = [](InvtPkSearch& search) {
        search.byCategory();
    };
    const auto categories = [](ItemsFixture& f) {
        f.table(data::CoCtrl::kAlias).replace(data::CoCtrl::invtcats, engine::Value(true));
    };
    const Case cases[] = {
        {"chosen, with its prefix", 2, "desc", "", {[](InvtPkSearch& search) {
             EXPECT_TRUE(search.showsByCategory());
             search.typeText("ch");
             search.byCategory();
             // The chosen row is split at its comma: "CHAIRS,10" gives the description CHAIRS and
             // the prefix 10. The next case has no comma, and the whole row is the description.
             EXPECT_EQ(search.categoryDescription() + "/" + search.categoryPrefix(), "CHAIRS/10");
             EXPECT_TRUE(search.categoryShown());
         }},
         {kSelect}, {"CHAIRS,10"},
         "search '' desc\npick on 'CHAIRS,10'\nlist 'CHAIRS' category on 1\n"
         "-> 1 desc @1 done F3 back",
         categories},
        {"chosen, without a comma", 2, "desc", "", {[](InvtPkSearch& search) {
             search.typeText("li");
             search.byCategory();
             EXPECT_EQ(search.categoryDescription() + "/" + search.categoryPrefix(), "LINENS/");
         }},
         {kSelect}, {"LINENS"},
         "search '' desc\npick on 'LINENS'\nlist 'LINENS' category on 5\n"
         "-> 5 desc @5 done F3 back",
         categories},
        {"abandoned: the caller's tag back and the dialog stays", 2, "itemnum", "TA",
         {[this](InvtPkSearch& search) {
             search.byCategory();
             EXPECT_FALSE(search.closed());
             // Written into shown at this moment, because run() sees the order only after the
             // picker has ended.
             shown += "after " + table("invt").order() + "\n";
             search.abandon();
         }},
         {}, {std::nullopt},
         "search 'TA' desc\npick on 'TABLES,20'\nafter itemnum\n-> 0 itemnum @8 done F3 back",
         categories},
        {"category first", 2, "desc", "", {category}, {kSelect}, {"TABLES,20"},
         "search '' desc\npick on 'CHAIRS,10'\nlist 'TABLES' category on 2\n"
         "-> 2 desc @2 done F3 back",
         [categories](ItemsFixture& f) {
             categories(f);
             // The fixture calls firstFocus before the queued step and skips the step if that
             // closed the dialog. The single "pick" line expected shows that the category list
             // opens once.
             f.g->gvInvtPkCat1st = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(run(c), c.expected);
        // Checked after the cases that never set the flag as well; for the last one it proves that
        // the picker uses the flag up.
        EXPECT_FALSE(g->gvInvtPkCat1st);
    }
}

TEST_F(InvtPkTest, StyleModeSearchesTheFourCharacterField) {
    g->OEType = "CATERING";
    // A marker in the field that this mode must not touch; the last check finds it unchanged,
    // while "chairs" is cut to CHAI in the four-character field.
    setMisc(data::MiscData::search15c, "KEEP");
    const Case c{"style", 2, "itemnum", "", {searchFor("chairs")}, {kSelect}, {},
                 "search '' itemnum\nlist 'CHAI' desc on 4\n-> 4 itemnum @4 done F3 back"};
    EXPECT_EQ(run(c), c.expected);
    EXPECT_EQ(misc(data::MiscData::search4c) + "/" + misc(data::MiscData::search15c), "CHAI/KEEP");
}

TEST_F(InvtPkTest, ByCategoryShowsOnlyWhenTheCompanyUsesCategories) {
    InvtPkServices none = services();
    EXPECT_FALSE(InvtPkSearch(*g, none, "").showsByCategory());
    table(data::CoCtrl::kAlias).replace(data::CoCtrl::invtcats, engine::Value(true));
    EXPECT_TRUE(InvtPkSearch(*g, none, "").showsByCategory());
    // The company setting is still on here, so this shows that the category table must be open as
    // well.
    g->workAreas().close(data::InvtCat::kTable);
    EXPECT_FALSE(InvtPkSearch(*g, none, "").showsByCategory());
}

TEST_F(InvtPkTest, ItemInformationOpensByNameOrSaysTheItemHasNone) {
    // SetUp leaves this table out, so the test creates it, with a record for CHAIR and none for
    // the other items.
    company->createTable(data::InvtInfo::definition());
    auto& info = g->workAreas().use(company, data::InvtInfo::kTable);
    info.append({{std::string(data::InvtInfo::partnumbr), std::string("CHAIR")}});
    int opened = 0;
    windows.setOpener("InvtInfo", [&opened] { ++opened; });
    // itemInfo has to look into another table; with invt selected beforehand, the check below
    // shows that the selection is given back.
    g->workAreas().select("invt");
    table("invt").setOrder("desc");
    InvtPkServices s = services();
    // For CH by description the list starts on record 4, CHAIR, so the first itemInfo needs no
    // move and is the one call that reaches the opener.
    InvtPkList list(*g, s, ListRequest{"CH"});
    list.itemInfo(); // CHAIR: its record
    list.setCurrent(3);
    list.itemInfo(); // 200: none
    list.markerClicked();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(g->workAreas().selected()->alias(), "invt");
    EXPECT_EQ(info.order(), "");
    EXPECT_EQ(dialogs.transcript(),
              "note Chair, padded(200) not found in RizeZara. (3000 ms) -> no key\n"
              "note This label means you can right click on a description to see the RizeZara "
              "material. (3000 ms) -> no key\n");
}

} // namespace
} // namespace zentu::items::test
