/*
 * Checks the user editor: the rights needed to open it, who may change whose rights and password,
 * and how users are erased and packed away. The fixture adds ANNE and CARL through a handle of its
 * own, then opens the users in a work area, and editor() places the form on one of them by moving
 * that area. Refusals are compared through the dialog transcript, while stored results are read
 * through fresh handles or by looking a password up as the login does. One test also runs the
 * settings editors side by side, and two involve another workstation or process.
 */
#include "settings/user_master.h"

#include "data/company.h"
#include "settings/company_form.h"
#include "settings/lookup_editor.h"
#include "settings/workstation_form.h"

#include "engine/child_process.h"
#include "settings/restricted_editors.h"
#include "settings_fixture.h"

#include <fstream>
#include <iterator>

namespace zentu::settings::test {
namespace {

// What the editor's refusal box records; nothing for an empty text.
std::string refusal(const std::string& said) {
    return said.empty() ? "" : "message \"RESTRICTED OPERATION.\" [Ok] " + said + " -> Ok\n";
}

class UserMstrTest : public SettingsFixture {
protected:
    // Two users in name order ANNE (MASTER) and CARL (CLERK), and the editor on `shown`.
    std::unique_ptr<UserMstr> editor(const std::string& ownRights, const std::string& shown) {
        g->gvUserRights = ownRights;
        auto form = std::make_unique<UserMstr>(*g, shell::installationKey(*g));
        engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
        // The form shows the area's current row, so skipping the table also moves the form. A name
        // that is not there would leave the area past the last user.
        users.goTop();
        while (!users.eof() && form->name() != shown) {
            users.skip();
        }
        return form;
    }

    void SetUp() override {
        // The base set-up creates the users table and the key that addUser needs to set passwords.
        SettingsFixture::SetUp();
        anne = addUser("ANNE1", "ANNE", "MASTER");
        carl = addUser("CARL1", "CARL", "CLERK");
        openUsers();
    }

    // Reads through its own handle, so it sees what is stored and not what the form still holds.
    // An erased user has an empty name and empty rights and reads "||deleted".
    std::string userLine(std::int64_t recno) {
        engine::OpenTable users(data, data::EUIS::kTable);
        users.go(recno);
        return std::string(engine::trim(users.text(data::EUIS::username))) + "|" +
               std::string(engine::trim(users.text(data::EUIS::userrights))) +
               (users.isDeleted() ? "|deleted" : "");
    }

    // Record numbers, as findUser returns them; 0 means that no user has the password.
    std::int64_t anne = 0;
    std::int64_t carl = 0;
};

TEST_F(UserMstrTest, OnlyMasterAndAdminOpenTheSettingsEditors) {
    // An unrelated table with an index, used to see whether the editors give back the selected
    // area and its order.
    data->createTable({"Other", {engine::charField("name", 5)}, {{"name", "name", ""}}});
    openLookup();
    data->createTable(data::WS::definition());
    g->workAreas().use(data, data::WS::kTable);
    engine::OpenTable& other = g->workAreas().use(data, "Other");
    const int otherArea = g->workAreas().selectedArea();
    struct Case {
        const char* rights;
        bool opens;
    };
    // Trailing blanks and letter case in the rights do not matter; empty rights are refused like
    // CLERK.
    const Case cases[] = {{"MASTER", true}, {"ADMIN     ", true}, {"admin", true},
                          {"CLERK", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        dialogs.clearTranscript();
        // Selected again for each case, so that a case which failed to restore the area cannot
        // spoil the next one.
        g->workAreas().select(otherArea);
        other.setOrder("name");
        g->gvUserRights = c.rights;
        std::string seen;

        // The first body assigns and the later ones append, so the text lists the bodies that ran,
        // in order. If the editors refuse, it stays empty and four identical refusals are
        // expected.
        EditUser(*g, [&] { seen = g->workAreas().selected()->alias() + " " +
                                  g->workAreas().selected()->order(); });
        EditLkUp(*g, [&] { seen += ", " + g->workAreas().selected()->alias(); });
        EditWS(*g, [&] { seen += ", " + g->workAreas().selected()->alias(); });
        s0j08maol(*g, [&] { seen += ", company"; });

        EXPECT_EQ(seen, c.opens ? "euis name, lookup, ws, company" : "");
        const std::string refusal = "message \"Restricted Operation Requested.\" [Ok] You must "
                                    "have Master or Administrative rights to edit the requested "
                                    "data. -> Ok\n";
        EXPECT_EQ(dialogs.transcript(), c.opens ? "" : refusal + refusal + refusal + refusal);
        EXPECT_EQ(g->workAreas().selectedArea(), otherArea);
        EXPECT_EQ(other.order(), "name");
    }
}

TEST_F(UserMstrTest, RightsChangesFollowWhoIsEditing) {
    struct Case {
        const char* name;
        const char* ownRights;
        const char* shown;
        const char* typed;
        bool secondMaster;
        bool taken;
        const char* stored;
        const char* said;
    };
    // The outcome depends on the editing user's own rights, the shown user's present rights and
    // the number of masters. Leaving MASTER unchanged is accepted even from an ADMIN, because
    // nothing changes. With ANNE as the sole master her demotion is refused; with BEN as a second
    // one it goes through.
    const Case cases[] = {
        {"admin makes a clerk master", "ADMIN", "CARL", "MASTER", false, false, "CLERK",
         "ADMIN cannot set MASTER rights"},
        {"admin makes a clerk admin, typed in lower case", "ADMIN", "CARL", "admin", false, true,
         "ADMIN", ""},
        {"admin leaves a master as he was", "ADMIN", "ANNE", "MASTER", false, true, "MASTER", ""},
        {"admin demotes a master", "ADMIN", "ANNE", "CLERK", true, false, "MASTER",
         "ADMIN cannot change a MASTER user."},
        {"master makes a clerk master", "MASTER", "CARL", "MASTER", false, true, "MASTER", ""},
        {"master types unknown rights", "MASTER", "CARL", "BOSS", false, false, "CLERK",
         "Rights must be MASTER, ADMIN or CLERK."},
        {"master demotes the last master", "MASTER", "ANNE", "ADMIN", false, false, "MASTER",
         "The last MASTER user must keep MASTER rights."},
        {"master demotes one of two masters", "MASTER", "ANNE", "ADMIN", true, true, "ADMIN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table needs it exclusively, so the work area from the previous case has to
        // be closed first.
        g->workAreas().closeAll();
        {
            engine::OpenTable users(data, data::EUIS::kTable, engine::UseMode::Exclusive);
            users.zap();
        }
        // The users are added anew after the table was emptied, so their record numbers are taken
        // again.
        anne = addUser("ANNE1", "ANNE", "MASTER");
        carl = addUser("CARL1", "CARL", "CLERK");
        if (c.secondMaster) {
            addUser("BEN1", "BEN", "MASTER");
        }
        openUsers();
        auto form = editor(c.ownRights, c.shown);
        dialogs.clearTranscript();

        // Entering the box comes before leaving it, as it does for a user at the keyboard.
        form->rightsEntered();
        EXPECT_EQ(form->rightsLeft(c.typed), c.taken);

        // After a refusal the form must show the old rights again, not the text that was typed.
        EXPECT_EQ(form->rights(), c.stored);
        EXPECT_EQ(dialogs.transcript(), refusal(c.said));
    }
}

TEST_F(UserMstrTest, PasswordSetHereIsTheOneTheLoginFinds) {
    auto form = editor("MASTER", "CARL");
    // The mask is ten characters wide although CARL1 has five, so it does not give away the
    // length.
    EXPECT_EQ(form->password(), "**********");

    EXPECT_TRUE(form->passwordLeft("zebra42"));

    engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
    // Typed in lower case but found in upper case: passwords are compared without regard to case.
    // The old password no longer finds anyone.
    EXPECT_EQ(shell::findUser(*g, users, "ZEBRA42"), carl);
    EXPECT_EQ(shell::findUser(*g, users, "CARL1"), 0);
    std::ifstream file(data->databaseFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // Both spellings are searched for, as the text could have been kept either as typed or in
    // upper case.
    EXPECT_EQ(bytes.find("ZEBRA42"), std::string::npos);
    EXPECT_EQ(bytes.find("zebra42"), std::string::npos);
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(UserMstrTest, PasswordRefusals) {
    struct Case {
        const char* name;
        const char* ownRights;
        const char* shown;
        const char* typed;
        const char* said;
    };
    // " anne1" is trimmed and put in upper case before the comparison, so it matches ANNE's
    // password. An entry of blanks is turned down without a message.
    const Case cases[] = {
        {"another user's password", "MASTER", "CARL", " anne1", "Password already in use."},
        {"an admin on a master", "ADMIN", "ANNE", "NEWPW", "ADMIN cannot change a MASTER user."},
        {"an empty entry", "MASTER", "CARL", "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = editor(c.ownRights, c.shown);
        dialogs.clearTranscript();

        EXPECT_FALSE(form->passwordLeft(c.typed));

        EXPECT_EQ(dialogs.transcript(), refusal(c.said));
        engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
        // Both old passwords must still find their owners, which shows that a refused entry
        // changed nothing.
        EXPECT_EQ(shell::findUser(*g, users, "ANNE1"), anne);
        EXPECT_EQ(shell::findUser(*g, users, "CARL1"), carl);
    }
}

// An ADMIN typing guesses into another user's password: each answer, the refusal of the
// MASTER's password as much as the taking of any other, comes after the wait of a failed login.
TEST_F(UserMstrTest, EveryPasswordTriedWaitsAsAFailedLoginDoes) {
    g->clock().set(engine::Date::fromYmd(2027, 3, 1), 9, 0, 0);
    auto form = editor("ADMIN", "CARL");
    std::string answers;
    for (const char* typed : {"guess1", "guess2", "ANNE1", "guess3", "  "}) {
        // The wait is measured on the program's clock, set to a fixed time above.
        const int before = g->clock().secondsOfDay();
        const bool taken = form->passwordLeft(typed);
        answers += std::string(typed) + (taken ? " taken" : " refused") + " after " +
                   std::to_string(g->clock().secondsOfDay() - before) + "\n";
    }
    // The wait doubles from 1 to 2 to 4 seconds and then stays at 4. A password that was taken
    // does not start the count over, and the blank entry costs no time because no password was
    // tried.
    EXPECT_EQ(answers, "guess1 taken after 1\nguess2 taken after 2\nANNE1 refused after 4\n"
                       "guess3 taken after 4\n   refused after 0\n");
    EXPECT_EQ(dialogs.transcript(), refusal("Password already in use."));
    engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
    EXPECT_EQ(shell::findUser(*g, users, "ANNE1"), anne);
    EXPECT_EQ(shell::findUser(*g, users, "GUESS3"), carl);
}

// Another workstation changes CARL's code while the editor shows him; the user leaves the code
// box as it was shown and changes the name.
TEST_F(UserMstrTest, ACodeChangedElsewhereStaysWhenItsBoxIsLeftAsShown) {
    // This closes the work areas, so the users are opened again before the editor is made.
    startOtherWorkstation();
    openUsers();
    auto form = editor("MASTER", "CARL");
    // Taken before the other workstation writes, so this is the old code, "CA", while the table
    // then holds "CX".
    const std::string shown = form->code();
    ASSERT_TRUE(other->write(std::string(data::EUIS::kTable), carl,
                             std::string(data::EUIS::usercode), "CX"));

    // The text equals what was shown, so it counts as no change. Writing it, or writing the whole
    // row back with the new name, would put "CA" over the other workstation's "CX".
    EXPECT_TRUE(form->codeLeft(shown));
    EXPECT_TRUE(form->nameLeft("CARLOS"));

    engine::OpenTable users(data, data::EUIS::kTable);
    users.go(carl);
    EXPECT_EQ(std::string(engine::trim(users.text(data::EUIS::usercode))) + "|" +
                  std::string(engine::trim(users.text(data::EUIS::username))),
              "CX|CARLOS");
}

TEST_F(UserMstrTest, EraseAsksAndKeepsTheLastMaster) {
    auto form = editor("MASTER", "CARL");
    dialogs.answer(platform::Answer::No);
    form->erase();
    EXPECT_EQ(userLine(carl), "CARL|CLERK");

    dialogs.answer(platform::Answer::Yes);
    form->erase();
    EXPECT_EQ(userLine(carl), "||deleted");

    form = editor("MASTER", "ANNE");
    dialogs.clearTranscript();
    // No answer is queued: the last master is refused before the question is asked.
    form->erase();
    EXPECT_EQ(userLine(anne), "ANNE|MASTER");
    EXPECT_EQ(dialogs.transcript(), refusal(kLastMaster));
}

TEST_F(UserMstrTest, NavigationStaysOnTheFirstAndLastUser) {
    auto form = editor("MASTER", "ANNE");
    form->previous();
    EXPECT_EQ(form->name(), "ANNE");
    // The first step reaches CARL and the second has nowhere to go.
    form->next();
    form->next();
    EXPECT_EQ(form->name(), "CARL");
    form->addItem();
    EXPECT_EQ(form->name(), "");
    // A new user has no password yet, so the box is empty instead of masked.
    EXPECT_EQ(form->password(), "");
}

TEST_F(UserMstrTest, RemoveDeletedPacksOnlyWhenNoOtherProgramHoldsTheUsers) {
    auto form = editor("MASTER", "CARL");
    dialogs.answer(platform::Answer::Yes);
    form->erase();
    // The store is closed before the child process starts, and each side then opens its own.
    g->workAreas().closeAll();
    data.reset();

    // Another workstation has the users open: nothing is removed.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        engine::OpenTable users(engine::Store::open(g->paths().resolve(g->datadir)),
                                data::EUIS::kTable);
        // 'R' tells the parent that the table is open; the child then holds it until it receives
        // 'Q'.
        channel.send('R');
        channel.receive();
    });
    ASSERT_EQ(other.receive(), 'R');
    data = engine::Store::open(g->paths().resolve(g->datadir));
    engine::OpenTable& users = openUsers();
    // The earlier form belonged to a work area that has been closed, so a new one is made on the
    // reopened table.
    form = editor("MASTER", "ANNE");
    dialogs.clearTranscript();
    dialogs.answer(platform::Answer::Yes);
    // Packing needs the table exclusively, which the child's handle prevents. The failed attempt
    // must leave both records in place and the table shared again, so that the editor can go on.
    EXPECT_THROW(form->removeDeleted(), engine::TableInUse);
    EXPECT_EQ(users.recordCount(), 2);
    EXPECT_EQ(users.mode(), engine::UseMode::Shared);

    other.send('Q');
    // The child must have ended, and so let go of the table, before the second attempt.
    other.wait();
    dialogs.answer(platform::Answer::Yes);
    form->removeDeleted();
    EXPECT_EQ(users.recordCount(), 1);
    // Packing opened the table exclusively for a while; sharing, row buffering and the user shown
    // must be as they were before.
    EXPECT_EQ(users.mode(), engine::UseMode::Shared);
    EXPECT_EQ(users.buffering(), engine::Buffering::Row);
    EXPECT_EQ(form->name(), "ANNE");
    EXPECT_EQ(dialogs.lines().back(), "note All empty/deleted records have been removed. "
                                      "(1000 ms) -> no key");
}

} // namespace
} // namespace zentu::settings::test
