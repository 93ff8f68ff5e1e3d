/*
 * Tests the category window: the entry rules of its boxes, moving and sorting, erasing, packing,
 * the printed list and the menu procedure that opens it. The form and the test work on one open
 * category table, so a test moves the record pointer directly and then reads the form's boxes or
 * the table's rows. Erasing leaves a blank record marked deleted, and packing later removes it,
 * which is why the packing tests erase first. Table-driven tests rebuild the fixture for each
 * case, and answers to questions are queued ahead of the call that asks.
 */
#include "records/invt_categories.h"

#include "engine/locks.h"
#include "ui/window_registry.h"

#include "invt_lists_fixture.h"

#include <functional>

namespace zentu::records::test {
namespace {

namespace Cat = d::InvtCat;

class InvtCatTest : public InvtListsFixture {
public:
    // Takes prefix, Shortdesc and Longdesc for each row; at() throws if a row has fewer than
    // three. Rows are appended in the order given, so the first becomes record 1 in an empty
    // table, and tests address them by that number.
    void addCategories(const std::vector<std::vector<std::string>>& rows) {
        OpenTable& cats = table(Cat::kTable);
        for (const auto& row : rows) {
            cats.append({{std::string(Cat::prefix), Value(row.at(0))},
                         {std::string(Cat::shortdesc), Value(row.at(1))},
                         {std::string(Cat::longdesc), Value(row.at(2))}});
        }
        cats.goTop();
    }
    // One line per record: its number, a star if it is deleted, then the three fields. A wholly
    // blank record therefore reads "1:   ".
    std::string categories() {
        return rows(Cat::kTable, {Cat::prefix, Cat::shortdesc, Cat::separator});
    }
    // The text is left untrimmed, because the cases also check the padding between the description
    // and the comma.
    std::string pickText() { return table(Cat::kTable).text(Cat::sdprefix); }
};

TEST_F(InvtCatTest, OpeningOnAnEmptyTableMakesOneBlankCategory) {
    InvtCatForm form(*g, &*writer);
    // Opening the form is enough to add the record; no method has been called on it yet.
    EXPECT_EQ("1:   \n", categories());
    EXPECT_EQ("", form.box(Cat::prefix));
    EXPECT_EQ("prefix", table(Cat::kTable).order());
}

// The steps run on a newly opened form. Typing and leaving are separate calls because the rules
// are applied on leaving, so a case can show which box's leaving triggers what.
struct BoxCase {
    const char* name;
    std::function<void(InvtCatForm&)> steps;
    std::string_view field;
    std::string expected; // the box afterwards
    std::string pickText; // sdprefix afterwards, full width
};

TEST_F(InvtCatTest, BoxesKeepTheirEntryRules) {
    // The pick text is 20 wide: 15 for the short description, a comma and 4 for the prefix. Twenty
    // blanks mean that none has been built yet.
    const std::string blank20(20, ' ');
    const std::vector<BoxCase> cases = {
        {"TENTS and 0300 give the twenty-character pick text",
         [](InvtCatForm& f) {
             // Leaving Shortdesc puts it in capitals and pads it to 15, so "tents" becomes TENTS
             // with ten blanks, then the comma and 0300.
             f.type(Cat::prefix, "0300");
             f.leave(Cat::prefix);
             f.type(Cat::shortdesc, "tents");
             f.leave(Cat::shortdesc);
         },
         Cat::shortdesc, "TENTS", "TENTS          ,0300"},
        {"a prefix keeps four digits and drops the rest",
         [](InvtCatForm& f) {
             // The digits in the text are 1, 2, 3, 4 and 5; the first four are kept, and the 5 is
             // dropped along with the letters, dash and blank.
             f.type(Cat::prefix, "C1h2-34 5");
             f.leave(Cat::prefix);
         },
         Cat::prefix, "1234", "               ,1234"},
        {"leaving Longdesc rebuilds the pick text though nothing changed",
         [](InvtCatForm& f) {
             // Neither of the two boxes typed in is left, yet both values reach the pick text when
             // Longdesc is left.
             f.type(Cat::shortdesc, "CHAIRS");
             f.type(Cat::prefix, "0100");
             f.leave(Cat::longdesc);
         },
         Cat::prefix, "0100", "CHAIRS         ,0100"},
        {"leaving Low Value at 0 stores 1, and no pick text",
         [](InvtCatForm& f) {
             // A prefix is typed here as well, but leaving Low Value does not build the pick text,
             // so it stays blank.
             f.type(Cat::prefix, "0100");
             f.type(Cat::loval, "0");
             f.leave(Cat::loval);
         },
         Cat::loval, "1", blank20},
        {"leaving Hi Val:ue at 0 stores 9999",
         [](InvtCatForm& f) {
             // An emptied box counts as 0, and 0 as the upper limit is replaced by 9999.
             f.type(Cat::hival, "");
             f.leave(Cat::hival);
         },
         Cat::hival, "9999", blank20},
        {"a Hi Val:ue of 500 stays",
         [](InvtCatForm& f) {
             f.type(Cat::hival, "500");
             f.leave(Cat::hival);
         },
         Cat::hival, "500", blank20},
        {"a blank separator stays blank until clicked",
         [](InvtCatForm& f) { f.leave(Cat::separator); }, Cat::separator, "", blank20},
        {"a click in a blank separator puts a dash", [](InvtCatForm& f) { f.clickSeparator(); },
         Cat::separator, "-", blank20},
        {"a click keeps a separator typed",
         [](InvtCatForm& f) {
             // The separator holds one character, so the dot is lost; the click then finds it
             // filled and puts no dash.
             f.type(Cat::separator, "/.");
             f.clickSeparator();
         },
         Cat::separator, "/", blank20},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest sets the fixture up once per test, so the loop does it by hand to give each
        // case an empty table. The form is local to the loop body and is gone before the next
        // TearDown.
        TearDown();
        SetUp();
        InvtCatForm form(*g, &*writer);
        c.steps(form);
        EXPECT_EQ(c.expected, form.box(c.field));
        EXPECT_EQ(c.pickText, pickText());
    }
}

TEST_F(InvtCatTest, PreviousAndNextStayAtTheEndsWithANote) {
    addCategories({{"0300", "TENTS", "Tents and frames"},
                   {"0100", "CHAIRS", "Chairs"},
                   {"0200", "TABLES", "Tables"}});
    InvtCatForm form(*g, &*writer);
    // In prefix order the records run 0100, 0200, 0300. The first previous() stays on 0100 with a
    // note; of the three next() calls the third finds no further record and stays on 0300.
    table(Cat::kTable).goTop();
    std::string shown = form.box(Cat::prefix);
    form.previous();
    shown += " " + form.box(Cat::prefix);
    form.next();
    form.next();
    form.next();
    shown += " " + form.box(Cat::prefix);
    // The current record stays TENTS when the order changes. By short description the order is
    // CHAIRS, TABLES, TENTS, so one step back shows 0200.
    form.sortBy(CategorySort::ShortDesc);
    form.previous();
    shown += " " + form.box(Cat::prefix);
    EXPECT_EQ("0100 0100 0300 0200", shown);
    EXPECT_EQ("note At top (2000 ms) -> no key\nnote At bottom (2000 ms) -> no key\n",
              dialogs.transcript());
}

TEST_F(InvtCatTest, ErasingBlanksTheCategoryAndMarksItDeleted) {
    addCategories({{"0100", "CHAIRS", "Chairs"}, {"0300", "TENTS", "Tents"}});
    InvtCatForm form(*g, &*writer);
    table(Cat::kTable).go(2);
    // The first erase is declined and must change nothing; the second blanks record 2, marks it
    // deleted and leaves it current.
    dialogs.answer(Answer::No);
    form.erase();
    dialogs.answer(Answer::Yes);
    form.erase();
    EXPECT_EQ("1: 0100 CHAIRS \n2*:   \n", categories());
    EXPECT_EQ("", form.box(Cat::shortdesc));
    EXPECT_EQ(2, table(Cat::kTable).recno());
}

// One record is erased before the pack, and the window may show that record or another when
// packing starts. The last two fields tell where it ends up.
struct PackCase {
    const char* name;
    std::vector<std::vector<std::string>> categories;
    std::int64_t erased;  // record erased before the pack
    std::int64_t shownAt; // record shown when packing
    std::string shown;    // the Shortdesc box afterwards
    bool pastTheLast;
};

TEST_F(InvtCatTest, PackingFindsTheShownCategoryAgain) {
    // After packing, the window looks for the prefix it showed. An erased category has a blank
    // prefix, so the search finds UNNUMBERED in the second case and nothing in the third, which
    // leaves the table past its last record.
    const std::vector<PackCase> cases = {
        {"a live category shown stays shown",
         {{"0300", "TENTS", ""}, {"0100", "CHAIRS", ""}, {"0200", "TABLES", ""}},
         2, 1, "TENTS", false},
        {"an erased one shown goes to the first blank prefix left",
         {{"0300", "TENTS", ""}, {"", "UNNUMBERED", ""}, {"0200", "TABLES", ""}},
         1, 1, "UNNUMBERED", false},
        {"an erased one shown with no blank prefix left stands past the last",
         {{"0300", "TENTS", ""}, {"0200", "TABLES", ""}},
         1, 1, "", true},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addCategories(c.categories);
        InvtCatForm form(*g, &*writer);
        // Starting in another order shows that packing returns both the table and the form's sort
        // choice to prefix order.
        form.sortBy(CategorySort::LongDesc);
        table(Cat::kTable).go(c.erased);
        dialogs.answer(Answer::Yes);
        form.erase();
        table(Cat::kTable).go(c.shownAt);
        // Drops the question asked by erase, so the transcript compared below holds the packing
        // dialog alone.
        dialogs.clearTranscript();
        dialogs.answer(Answer::Yes);
        form.removeDeleted();
        OpenTable& cats = table(Cat::kTable);
        EXPECT_EQ(static_cast<std::int64_t>(c.categories.size()) - 1, cats.recordCount());
        EXPECT_EQ(c.shown, form.box(Cat::shortdesc));
        EXPECT_EQ(c.pastTheLast, cats.eof());
        EXPECT_EQ("prefix", cats.order());
        EXPECT_EQ(CategorySort::Prefix, form.sort());
        // Packing needs the table to itself. Afterwards it must be shared and row-buffered again,
        // or other workstations would stay locked out.
        EXPECT_EQ(engine::UseMode::Shared, cats.mode());
        EXPECT_EQ(engine::Buffering::Row, cats.buffering());
        EXPECT_EQ("message \"To do this you must make sure no other programs using the inventory "
                  "file are running.\" [YesNo] You are about to eliminate empty records. / This "
                  "process may take some time. / A message will appear when it's done. / Are you "
                  "sure you want to do this now? -> Yes\n"
                  "note All empty/deleted records have been removed. (1000 ms) -> no key\n",
                  dialogs.transcript());
    }
}

TEST_F(InvtCatTest, PackingWhileAnotherWorkstationUsesTheTablePacksNothing) {
    addCategories({{"0100", "CHAIRS", ""}, {"0300", "TENTS", ""}});
    InvtCatForm form(*g, &*writer);
    table(Cat::kTable).go(1);
    dialogs.answer(Answer::Yes);
    form.erase();
    // A second lock object on the same file plays the other workstation. The address of holder
    // identifies the owner, so the release below has to pass the same one.
    engine::LockFile otherWorkstation(inventory->folder() / "zentu.lck");
    const char holder = 0;
    ASSERT_TRUE(otherWorkstation.acquireUse(inventory->tableId(Cat::kTable),
                                            engine::LockFile::Use::Shared, &holder));
    dialogs.answer(Answer::Yes);
    EXPECT_THROW(form.removeDeleted(), engine::TableInUse);
    otherWorkstation.releaseUse(inventory->tableId(Cat::kTable), &holder);
    // The erased record is still there with its mark, and the table is back in shared use although
    // the call ended in an exception.
    EXPECT_EQ("1*:   \n2: 0300 TENTS \n", categories());
    EXPECT_EQ(engine::UseMode::Shared, table(Cat::kTable).mode());
    EXPECT_EQ(engine::Buffering::Row, table(Cat::kTable).buffering());
}

TEST_F(InvtCatTest, PrintListPreviewsTheCategoriesInTheWindowsOrder) {
    addCategories({{"0300", "TENTS", "Tents and frames"},
                   {"0100", "CHAIRS", "Chairs"},
                   {"0200", "TABLES", "Tables"}});
    InvtCatForm form(*g, &*writer);
    table(Cat::kTable).go(3);
    dialogs.answer(Answer::Yes);
    form.erase();
    // Record 1 is current before printing and has to be current afterwards, though the report
    // walks through the table.
    table(Cat::kTable).go(1);
    form.sortBy(CategorySort::ShortDesc);
    form.printList();
    ASSERT_EQ(1u, presenter.documents.size());
    // The name is compared in lower case, so its capitals do not matter.
    EXPECT_EQ("invtcats", engine::lower(presenter.documents[0].name));
    const std::string text = documentText(0);
    const std::size_t chairs = text.find("CHAIRS");
    const std::size_t tents = text.find("TENTS");
    EXPECT_NE(std::string::npos, chairs) << text;
    EXPECT_LT(chairs, tents) << text;
    EXPECT_EQ(std::string::npos, text.find("TABLES")) << text;
    EXPECT_NE(std::string::npos, text.find("Tents and frames")) << text;
    EXPECT_EQ(1, table(Cat::kTable).recno());
}

TEST_F(InvtCatTest, TheMenuProcedureOpensTheWindowInPrefixOrderAndSelectsTheCallerAgain) {
    ui::WindowRegistry windows;
    std::string opened;
    // The opener notes the selected work area and the order at the moment the window would open;
    // the checks after the call show the state handed back.
    windows.setOpener(kInvtCatE, [&] {
        opened = std::string(g->workAreas().selected()->alias()) + " " +
                 table(Cat::kTable).order();
    });
    g->workAreas().select(d::Invt::kTable);
    InvtCatEd(*g, windows);
    EXPECT_EQ("invtcat prefix", opened);
    EXPECT_EQ("invt", g->workAreas().selected()->alias());
    EXPECT_EQ("itemnum", table(d::Invt::kTable).order());
}

} // namespace
} // namespace zentu::records::test
