/*
 * Drives the lookup editor over a five-entry table and checks what it shows, what it asks and what
 * it leaves stored. The fixture fills Lookup and opens it in a work area; editor() then sets the
 * user's rights, builds the form and moves that area to an entry. The form follows the area's
 * current row, so a test can move the row directly and then act through the form. Answers are
 * queued before the action that asks for them, and the transcript records what was asked.
 */
#include "settings/lookup_editor.h"

#include "settings/lookup_cursors.h"
#include "settings_fixture.h"

#include <filesystem>

namespace zentu::settings::test {
namespace {

class LkupEditTest : public SettingsFixture {
protected:
    // In catonly order: LETTER 4, PAYBY 1, PAYBY 3, SHIPBY 5, TERMS 2.
    void SetUp() override {
        // The base set-up makes the store and the empty table, so it has to run first. The entries
        // get record numbers 1 to 5 in the order given here, and the tests address them by those
        // numbers.
        SettingsFixture::SetUp();
        addLookup({{"PAYBY", "CASH", "Cash"},
                   {"TERMS", "NET30", "Net 30"},
                   {"PAYBY", "VISA", "Card"},
                   {"LETTER", "THANKS", "thanks.doc"},
                   {"SHIPBY", "UPS", "Ground"}});
        openLookup();
    }

    // The editor for a user of `rights`, standing on entry `entry`; the pick list answers
    // with the row `pick` (none: Esc).
    std::unique_ptr<LkupEdit> editor(const std::string& rights, std::int64_t entry = 1) {
        g->gvUserRights = rights;
        auto form = std::make_unique<LkupEdit>(*g, [this](shell::PickList& list) {
            // The pick is read when the list opens, not when the form is made, so a test can
            // change it between two searches on one form.
            if (pick) {
                list.highlight(*pick);
                list.choose();
            } else {
                list.abandon();
            }
        });
        // Moved after construction, so the row the form itself starts on does not matter.
        g->workAreas().find("lookup")->go(entry);
        return form;
    }

    // Sums up the current entry in one line and leaves out empty parts: an erased entry 3 reads "3
    // deleted", which also proves that its category and code were blanked.
    std::string shown(const LkupEdit& form) {
        std::string line = std::to_string(form.entryNumber());
        for (const std::string& part : {form.category(), form.code(),
                                        std::string(form.isDeleted() ? "deleted" : "")}) {
            line += part.empty() ? "" : " " + part;
        }
        return line;
    }

    std::optional<std::size_t> pick;
};

TEST_F(LkupEditTest, BrowsesByCategoryAndFindsACategory) {
    auto form = editor("ADMIN");
    EXPECT_EQ(shown(*form), "1 PAYBY CASH");
    EXPECT_EQ(g->workAreas().selected()->order(), "catonly");
    // One step back from PAYBY CASH reaches LETTER; the other two calls have nowhere to go and
    // stay there.
    form->previous();
    form->previous();
    form->previous();
    EXPECT_EQ(shown(*form), "4 LETTER THANKS");
    EXPECT_TRUE(form->showsSet());
    // Four steps visit 1, 3, 5 and 2 in category order; the fifth stays on the last entry.
    for (int i = 0; i < 5; ++i) {
        form->next();
    }
    EXPECT_EQ(shown(*form), "2 TERMS NET30");
    EXPECT_FALSE(form->showsSet());
    EXPECT_FALSE(form->showsMasterButtons());

    dialogs.answer(platform::Answer::Yes);
    form->previous();
    form->previous();
    form->erase(); // VISA: leaves a blank category in the list
    EXPECT_EQ(shown(*form), "3 deleted");

    struct Case {
        const char* name;
        std::optional<std::size_t> pick;
        const char* after;
    };
    // The list rows are blank, LETTER, PAYBY, SHIPBY and TERMS, counted from 0. The cases share
    // one form and run in order: the first moves to TERMS, the next two must leave it there, and
    // PAYBY lands on its first entry, 1.
    const Case cases[] = {
        {"a category", 4, "2 TERMS NET30"},
        {"the blank category of erased entries", 0, "2 TERMS NET30"},
        {"Esc", std::nullopt, "2 TERMS NET30"},
        {"another category", 2, "1 PAYBY CASH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pick = c.pick;
        form->findCategory();
        EXPECT_EQ(shown(*form), c.after);
        EXPECT_EQ(g->workAreas().find("lookup")->order(), "catonly");
    }
}

// The two commands complement each other: erase refuses the only entry of a category, and
// deleteLast refuses while the category has more than one.
TEST_F(LkupEditTest, EraseAndDeleteLastKeepEveryCategoryButTheOneRemovedOnPurpose) {
    const std::string refused = "Record not deleted!";
    struct Case {
        const char* name;
        const char* rights;
        std::int64_t entry;
        bool deleteLast;
        std::optional<platform::Answer> answer;
        std::string said;
        const char* after;
    };
    // Where no answer is given, the command must end before its question. An empty text means the
    // transcript is not compared, so those cases rest on the entry's final state.
    const Case cases[] = {
        {"erase the only entry", "ADMIN", 5, false, std::nullopt,
         "message \"Cannot delete last entry for a category.\" [Ok] " + refused + " -> Ok\n",
         "5 SHIPBY UPS"},
        {"erase answered No", "ADMIN", 1, false, platform::Answer::No,
         "message \"You are about to eliminate this item.\" [YesNo] Are you sure you want to "
         "erase this item now? -> No\n",
         "1 PAYBY CASH"},
        {"erase answered Yes", "ADMIN", 1, false, platform::Answer::Yes, "", "1 deleted"},
        {"delete last of two", "MASTER", 1, true, std::nullopt,
         "message \"Cannot use delerte last when category has more than one entry.\" [Ok] " +
             refused + " -> Ok\n",
         "1 PAYBY CASH"},
        {"delete last of one", "MASTER", 5, true, platform::Answer::Yes, "", "5 deleted"},
        {"delete last by an admin", "ADMIN", 5, true, std::nullopt, "", "5 SHIPBY UPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            engine::OpenTable& lookup = *g->workAreas().find("lookup");
            // The cases share one table, so the two entries they can erase are recalled and
            // refilled before each one. Without this, the PAYBY count seen by "delete last of two"
            // would depend on the cases before it.
            for (std::int64_t recno : {1, 5}) {
                lookup.go(recno);
                lookup.recall();
                lookup.replace({{data::Lookup::lucategory, engine::Value(recno == 1 ? "PAYBY" : "SHIPBY")},
                                {data::Lookup::lucode, engine::Value(recno == 1 ? "CASH" : "UPS")}});
                lookup.update();
            }
        }
        auto form = editor(c.rights, c.entry);
        dialogs.clearTranscript();
        if (c.answer) {
            dialogs.answer(*c.answer);
        }

        c.deleteLast ? form->deleteLast() : form->erase();

        if (!c.said.empty()) {
            EXPECT_EQ(dialogs.transcript(), c.said);
        }
        EXPECT_EQ(shown(*form), c.after);
        // A queued answer left over would mean that the confirmation was never asked.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

TEST_F(LkupEditTest, ClosingRebuildsThePickCursorsWithTheNextDefault) {
    auto form = editor("MASTER", 1);
    dialogs.answer(platform::Answer::Yes);
    form->erase();
    // Entry 5 is the only SHIPBY entry, so deleteLast may empty that category, while PAYBY still
    // has VISA.
    g->workAreas().find("lookup")->go(5);
    dialogs.answer(platform::Answer::Yes);
    form->deleteLast();

    form->close();
    // With CASH erased, the default moves on to the remaining PAYBY entry. The emptied SHIPBY list
    // gets a placeholder row instead of no rows.
    EXPECT_EQ(engine::trim(g->gvPayByCd1), "VISA");
    EXPECT_EQ(rows("SHIPBY", {"cddat"}), "NONE,NONE ON FILE\n");

    // Packing renumbers the entries but keeps every default.
    dialogs.answer(platform::Answer::Yes);
    form->removeDeleted();
    form->close();
    // Five entries less the two erased leave three.
    EXPECT_EQ(g->workAreas().find("lookup")->recordCount(), 3);
    EXPECT_EQ(g->workAreas().find("lookup")->order(), "catonly");
    EXPECT_EQ(engine::trim(g->gvPayByCd1), "VISA");
    EXPECT_EQ(rows("PAYBY", {"cddat"}), "VISA,Card\n");
}

TEST_F(LkupEditTest, EntriesAreTypedAsThePickListsNeedThem) {
    auto form = editor("MASTER", 1);
    // The pick cursors hold code and description joined by a comma, as in "VISA,Card", so a comma
    // inside a code would blur where the code ends.
    EXPECT_FALSE(form->codeLeft("CA,SH"));
    EXPECT_EQ(dialogs.transcript(), "message \"Code not changed.\" [Ok] A lookup code cannot "
                                    "contain a comma. -> Ok\n");
    EXPECT_EQ(form->code(), "CASH");
    // The code is put in upper case and cut to ten characters, which drops the final R.
    EXPECT_TRUE(form->codeLeft("money order"));
    EXPECT_EQ(form->code(), "MONEY ORDE");

    // A new entry takes the category of the one shown, here PAYBY.
    form->addEntry();
    EXPECT_EQ(shown(*form), "6 PAYBY");

    form->createCategory();
    EXPECT_TRUE(form->categoryEditable());
    // Leaving the box trims the category, puts it in upper case and locks it again.
    form->categoryLeft(" colors ");
    EXPECT_FALSE(form->categoryEditable());
    EXPECT_EQ(shown(*form), "7 COLORS");

    dialogs.answer(platform::Answer::Yes);
    g->workAreas().find("lookup")->go(1);
    // PAYBY now has entries 1, 3 and 6, so erasing 1 is allowed. The form then stands on a blank
    // category, which a new entry cannot inherit.
    form->erase();
    dialogs.clearTranscript();
    form->addEntry();
    EXPECT_EQ(dialogs.transcript(), "message \"Deleted Record. Cannot add blank category.\" [Ok] "
                                    "No addition made. -> Ok\n");
}

TEST_F(LkupEditTest, SetChoosesTheLetterDocument) {
    const std::filesystem::path dataFolder = g->paths().resolve(g->datadir);
    auto form = editor("ADMIN", 4);
    dialogs.answerFile(std::nullopt);
    form->setLetter();
    EXPECT_EQ(form->description(), "thanks.doc");

    // Made between the two calls on purpose: the first dialog starts in the data folder, the
    // second in "letters" because it now exists.
    std::filesystem::create_directory(dataFolder / "letters");
    const std::string chosen = (dataFolder / "letters" / "welcome.doc").string();
    dialogs.answerFile(chosen);
    form->setLetter();
    EXPECT_EQ(form->description(), chosen);
    EXPECT_EQ(dialogs.transcript(),
              "file \"Select the letter document\" *.doc in " + dataFolder.string() +
                  " -> (cancelled)\n"
                  "file \"Select the letter document\" *.doc in " +
                  (dataFolder / "letters").string() + " -> " + chosen + "\n");
}

} // namespace
} // namespace zentu::settings::test
