// The login, User Activation and company password dialogs without windows, the login loop,
// and the login window's wiring offscreen.
#include "login_fixture.h"

#include "../data/password_fixtures.h"
#include "../engine/child_process.h"
#include "../support/keyboard.h"

#include "shell/login.h"
#include "shell/widgets/login_dialog.h"
#include "ui/masked_input.h"
#include "ui/toolkit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace zentu::shell {
namespace {

using data::fixture::earlierVerifier;
using data::fixture::otherAt;
using login_fixture::LoginTest;
using login_fixture::User;
using platform::Answer;

// Record order: Ann and Cal share a password; record 2 was erased by the user editor;
// Dan's record is marked deleted but kept its verifier. In tag name Cal ("Abe") comes first.
const std::vector<User> kUsers = {
    {"ONE", "ANN", "Ann Able", "clerk ", false}, {"", "", "", "", true},
    {"TWO", "BOB", "Bob Baker", "ADMIN", false}, {"one", "CAL", "Abe Crane", "MASTER", false},
    {"GONE", "DAN", "Dan Dorn", "CLERK", true},
};

// Fixture base that writes kUsers with the installation key before each test runs. Expected
// strings can therefore name record numbers outright: 1 is Ann, 3 is Bob, 4 is Cal and 5 is Dan.
class UsersTest : public LoginTest {
protected:
    // The reference is to the table that users() opened in the work areas. The login forms find
    // the same table through the globals, so a form that moves its record pointer moves it here
    // too.
    UsersTest() : table(users(kUsers, &key())) {}

    // The user globals and where EUIS stands.
    std::string loggedIn() const {
        // Name and code are trimmed before they are compared, but the rights are not. A blank left
        // behind gvUserRights would show inside the quotes and fail the test.
        return "user '" + trimmed(g->gvUser) + "' code '" + trimmed(g->gvUserCd) + "' rights '" +
               g->gvUserRights + "' selectedrn " + std::to_string(g->selectedrn) + " euis " +
               std::to_string(table.recno());
    }

    engine::OpenTable& table;
};

// Besides the record found, this pins what findUser must leave alone: the chosen order, the
// selected work area and, after a miss, the record pointer.
TEST_F(UsersTest, FindUserTestsEveryRecordInRecordOrder) {
    struct Case {
        const char* name;
        const char* typed;
        const char* expected; // "found N on N"
    };
    const Case cases[] = {
        {"two users of one password: the lower record wins", "one", "found 1 on 1"},
        {"blanks around, lower case", " two ", "found 3 on 3"},
        {"the erased record does not match an empty entry", "", "found 0 on 2"},
        {"unknown password leaves the pointer", "three", "found 0 on 2"},
        {"a deleted record with a verifier still counts", "gone", "found 5 on 5"},
    };
    store->createTable(data::MiscData::definition());
    // Another table is made the selected area, so a findUser that selected EUIS and did not switch
    // back would be caught by the check on selectedArea.
    g->workAreas().use(store, data::MiscData::kTable);
    const int selected = g->workAreas().selectedArea();
    // By name, Cal's "Abe Crane" comes before Ann's "Ann Able". The answer 1 for the shared
    // password therefore proves that the search ignores the order in force, and the order must
    // still be "name" afterwards.
    table.setOrder("name");
    // The users' tags only spare checks: without the key the answers are the same.
    for (const data::SecretKey* lookup : {&key(), static_cast<const data::SecretKey*>(nullptr)}) {
        SCOPED_TRACE(lookup ? "by the lookup tag" : "without the key");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts on the erased record, so "found 0 on 2" means that the pointer was
            // put back or never moved. Without this line a case would start where the last one
            // stopped.
            table.go(2);
            const std::int64_t found = findUser(table, c.typed, lookup);
            EXPECT_EQ("found " + std::to_string(found) + " on " + std::to_string(table.recno()),
                      c.expected);
            EXPECT_EQ(table.order(), "name");
            EXPECT_EQ(g->workAreas().selectedArea(), selected);
        }
    }
}

// Login works in two steps. Leaving the password field looks the user up, fills the globals and
// moves EUIS to the record; okay() then puts the record number into selectedrn, which callers read
// as the answer.
TEST_F(UsersTest, LoginRecognisesTheUserWhenThePasswordIsLeft) {
    Login login(*g);
    login.open();
    EXPECT_EQ(login.passwordLeft("two"), LoginStep::FocusOkay);
    // The globals change before Okay.
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 0 euis 3");
    EXPECT_EQ(trimmed(login.name()) + "/" + trimmed(login.code()), "Bob Baker/BOB");
    EXPECT_EQ(login.okay(), LoginStep::Close);
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 3 euis 3");
    EXPECT_EQ(dialogs.transcript(), "");
}

// Ann's rights are stored as "clerk ", in lower case and with a blank behind. They must reach the
// globals as "CLERK", while her name and code keep their case.
TEST_F(UsersTest, LoginRightsAreTrimmedAndUpperCased) {
    Login login(*g);
    login.open();
    login.passwordLeft("ONE");
    login.okay();
    EXPECT_EQ(loggedIn(), "user 'Ann Able' code 'ANN' rights 'CLERK' selectedrn 1 euis 1");
}

TEST_F(UsersTest, LoginWithAnUnknownPasswordKeepsAskingSilently) {
    // The whole state is taken before the attempt, record pointer included, so the later
    // comparison shows that a miss changes neither the user globals nor the place in EUIS.
    const std::string before = loggedIn();
    Login login(*g);
    login.open();
    EXPECT_EQ(login.passwordLeft("three"), LoginStep::FocusPassword);
    // okay() without a recognised user sends the focus back to the password and does not close, so
    // the form cannot be accepted on an unknown entry.
    EXPECT_EQ(login.okay(), LoginStep::FocusPassword);
    EXPECT_EQ(loggedIn(), before);
    EXPECT_EQ(dialogs.transcript(), "");
}

// Going back into the password field withdraws the recognition. If okay() relied on the earlier
// lookup, a user could be accepted for an entry that is no longer there.
TEST_F(UsersTest, OkayNeedsTheEntryThatWasRecognised) {
    Login login(*g);
    login.open();
    login.passwordLeft("two");
    login.passwordFocused(); // back in the field: the entry is blank again
    EXPECT_EQ(login.name(), "");
    EXPECT_EQ(login.okay(), LoginStep::FocusPassword);
    EXPECT_EQ(g->selectedrn, 0);
}

// selectedrn is what tells quitting from accepting. The user globals already name Ann after the
// lookup and quit() does not put them back, so code that runs after the dialog must not take them
// as proof of a login.
TEST_F(UsersTest, QuitAfterARecognisedPasswordKeepsTheUserAndAnswersZero) {
    Login login(*g);
    login.open();
    login.passwordLeft("one");
    EXPECT_EQ(login.quit(), LoginStep::Close);
    EXPECT_EQ(loggedIn(), "user 'Ann Able' code 'ANN' rights 'CLERK' selectedrn 0 euis 1");
}

// A missing table must not look like a wrong password. The exception leaves passwordLeft, where a
// miss would have returned FocusPassword.
TEST_F(UsersTest, LoginWithoutTheUserTableIsAnEngineFailure) {
    g->workAreas().close(data::EUIS::kTable);
    Login login(*g);
    EXPECT_THROW(login.passwordLeft("one"), engine::TableMissing);
}

TEST_F(UsersTest, LoginLoopEndsWithTheRecognisedUser) {
    int runs = 0;
    // loginLoop leaves the showing of the form to a callback and judges the outcome by what the
    // callback left in the globals. With selectedrn at 3 after okay(), one run is enough.
    loginLoop(*g, [&] {
        ++runs;
        Login login(*g);
        login.open();
        login.passwordLeft("two");
        login.okay();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 3 euis 3");
}

TEST_F(UsersTest, QuittingTheLoginDuringStartUpEndsTheProgram) {
    dialogs.answer(Answer::No); // before start-up is ready, No leaves all the same
    // Quitting leaves selectedrn at 0, so the loop does not return to its caller but asks about
    // leaving and then ends the program. exitCodeOf turns that end into a value the test can
    // compare.
    const auto exitCode = fixture::exitCodeOf([&] {
        loginLoop(*g, [&] {
            Login login(*g);
            login.open();
            login.quit();
        });
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(dialogs.transcript(),
              "message \"End Order Entry requested.\" [YesNo] Leave now? -> No\n"
              "note Leaving Program (10000 ms, until key) -> no key\n");
}

// The lookup tag, the verifiers of an earlier cost and the wait after a failure

TEST_F(LoginTest, TheLookupTagDecidesWhoseVerifierIsChecked) {
    // Both records hold the verifier of ONE; only the first one's tag varies.
    engine::OpenTable& table =
        users({{"ONE", "ANN", "Ann", "CLERK"}, {"ONE", "CAL", "Cal", "CLERK"}}, &key());
    // The tag is computed from the key and the password in capitals, the form in which kUsers and
    // the tests store user passwords; what is typed may be in lower case.
    const std::string tag = data::userPasswordTag(key(), "ONE");
    const struct {
        const char* name;
        std::string firstTag;
        std::int64_t found;
    } cases[] = {
        {"the tag of its password", tag, 1},
        {"this key's tag of another password passes the user over", otherAt(tag, 7), 2},
        {"another key's tag rules nothing out", otherAt(otherAt(tag, 7), 0), 1},
        {"no tag yet: the verifier decides", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // findUser leaves the pointer on the record it found, which is 2 after the second case.
        // Without going back to 1, the next tag would be written to Cal's record.
        table.go(1);
        table.replace(data::EUIS::pswdtag, engine::Value(c.firstTag));
        // A tag may only rule a user out, and only when this key made it. With position 7 changed,
        // record 1 is skipped and Cal at 2 is found; with position 0 changed as well, the tag
        // counts as another key's and the verifier is checked, giving 1.
        EXPECT_EQ(findUser(table, "one", &key()), c.found);
        // Without a key no tag can be judged, so whatever the first record's tag holds, its
        // verifier is tried and record 1 wins.
        EXPECT_EQ(findUser(table, "one", nullptr), 1);
    }
}

TEST_F(LoginTest, AnOldVerifierIsMadeAnewAtItsUsersNextLogin) {
    // Indexed by record number less one: record 2 belongs to "OLD1" and record 3 to "GUS1". The
    // list must stay in step with the users created below.
    const char* const passwords[] = {"ONE", "OLD1", "GUS1"};
    engine::OpenTable& table = users({{"ONE", "ANN", "Ann", "CLERK"},
                                      {"", "OLD", "Old Timer", "CLERK"},
                                      {"", "GUS", "Gus", "CLERK"}},
                                     &key());
    // Old Timer and Gus were set up by an earlier version: an earlier cost and no tag.
    for (std::int64_t recno : {2, 3}) {
        table.go(recno);
        // Just the verifier is written. The tag stays empty, because these users were created
        // without a password.
        table.replace(data::EUIS::userpswd, engine::Value(earlierVerifier(passwords[recno - 1])));
    }
    // Describes each record by the cost of its verifier, the state of its tag and whether the
    // password still matches. The last part guards against an upgrade that stores a verifier of
    // the wrong text. Calling it moves the record pointer to the last record.
    const auto state = [&] {
        std::string out;
        for (std::int64_t recno = 1; recno <= table.recordCount(); ++recno) {
            table.go(recno);
            const std::string stored = trimmed(table.text(data::EUIS::pswdtag));
            const std::string password = passwords[recno - 1];
            out += std::to_string(recno) +
                   (data::userPasswordVerifierIsOld(table.text(data::EUIS::userpswd))
                        ? " earlier cost"
                        : " today's cost") +
                   (stored.empty()                                     ? ", no tag"
                    : stored == data::userPasswordTag(key(), password) ? ", tag"
                                                                       : ", another tag") +
                   (data::userPasswordMatches(table.text(data::EUIS::userpswd), password)
                        ? ""
                        : ", password lost") +
                   "\n";
        }
        return out;
    };
    EXPECT_EQ(state(), "1 today's cost, tag\n2 earlier cost, no tag\n3 earlier cost, no tag\n");
    table.go(1);
    // Ann's stored text is kept to compare later. A check that her password still matches would
    // not notice that her verifier had been rewritten without need.
    const std::string current = table.text(data::EUIS::userpswd);

    Login login(*g);
    login.open();
    EXPECT_EQ(login.passwordLeft("old1"), LoginStep::FocusOkay);
    EXPECT_EQ(table.recno(), 2);
    // The same form is used for a second user, which also shows that an upgrade made during one
    // lookup does not disturb the next.
    login.passwordFocused();
    EXPECT_EQ(login.passwordLeft("one"), LoginStep::FocusOkay);
    GetUser getUser(*g);
    getUser.open();
    // User Activation must renew old verifiers just as Login does, so the third record goes
    // through GetUser.
    EXPECT_EQ(getUser.employeeLeft("gus1"), LoginStep::Close);

    EXPECT_EQ(state(), "1 today's cost, tag\n2 today's cost, tag\n3 today's cost, tag\n");
    table.go(1);
    EXPECT_EQ(table.text(data::EUIS::userpswd), current) << "a verifier of today is kept";
}

// Renewing a verifier needs the record's lock, but logging in must not depend on it. When the lock
// is held elsewhere the upgrade is put off and the user gets in with the old verifier.
TEST_F(LoginTest, AUserWhoseRecordAnotherWorkstationHoldsStillLogsIn) {
    const std::filesystem::path data = folder.make("users");
    // The other workstation keeps the record of a user of an earlier version locked.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        auto users = engine::Store::open(data);
        users->createTable(data::EUIS::definition());
        engine::OpenTable table(users, data::EUIS::kTable);
        table.append({{std::string(data::EUIS::userpswd), engine::Value(earlierVerifier("OLD1"))},
                      {std::string(data::EUIS::usercode), engine::Value("OLD")}});
        // The result of lock() is sent to the parent, which expects '1'. This also tells the
        // parent that the record exists and is locked before it opens the table.
        channel.send(table.lock());
        // Waits for the parent's letter. Until then the process and its table stay alive, and the
        // lock with them.
        channel.receive();
    });
    ASSERT_EQ(other.receive(), '1');
    engine::OpenTable& table = g->workAreas().use(engine::Store::open(data), data::EUIS::kTable);
    key();

    Login login(*g);
    login.open();
    EXPECT_EQ(login.passwordLeft("old1"), LoginStep::FocusOkay);
    EXPECT_EQ(trimmed(g->gvUserCd), "OLD");
    EXPECT_TRUE(data::userPasswordVerifierIsOld(table.text(data::EUIS::userpswd)));

    // Once it lets go, the next login makes the verifier anew.
    other.send('Q');
    // Waiting for the child to end comes before the second login. Sending the letter alone would
    // not do, since the lock might still be held when the lookup runs.
    EXPECT_EQ(other.wait(), 0);
    login.passwordFocused();
    EXPECT_EQ(login.passwordLeft("old1"), LoginStep::FocusOkay);
    EXPECT_FALSE(data::userPasswordVerifierIsOld(table.text(data::EUIS::userpswd)));
}

TEST_F(LoginTest, WithTheKeyFileCutShortTheVerifiersAloneFindTheUser) {
    engine::OpenTable& table = users(kUsers, &key());
    std::ofstream(keyFile(), std::ios::trunc).flush(); // emptied by a power cut
    // A key file of no length yields no key instead of an exception. findUser is then given
    // nullptr and checks verifiers without the help of tags, so losing the file does not lock
    // users out.
    EXPECT_EQ(installationKey(*g), nullptr);
    Login login(*g);
    login.open();
    EXPECT_EQ(login.passwordLeft("two"), LoginStep::FocusOkay);
    EXPECT_EQ(table.recno(), 3);
}

TEST_F(UsersTest, AFailedPasswordWaitsLongerEachTimeUpToFourSeconds) {
    // Measures a step by the globals' clock, in whole seconds, so the wait is seen as the program
    // itself sees time.
    const auto waited = [&](const std::function<void()>& step) {
        const int before = g->clock().secondsOfDay();
        step();
        return std::to_string(g->clock().secondsOfDay() - before);
    };
    Login login(*g);
    login.open();
    std::string waits;
    for (const char* typed : {"x1", "x2", "  ", "x3", "x4", "x5", "two"}) {
        waits += waited([&] { login.passwordLeft(typed); }) + " ";
    }
    // Failures wait 1, 2 and then 4 seconds, and 4 is the ceiling. The blank entry in third place
    // costs nothing and does not count as a failure, yet it does not reset the series either: "x3"
    // after it waits 4. A recognised password does not wait.
    EXPECT_EQ(waits, "1 2 0 4 4 4 0 ");
    GetUser getUser(*g);
    getUser.open();
    // After Bob's success the series starts again at 1, here in the other dialog. An empty entry
    // is free in this dialog as well.
    EXPECT_EQ(waited([&] { getUser.employeeLeft("x6"); }), "1");
    EXPECT_EQ(waited([&] { getUser.employeeLeft(""); }), "0");
}

// User Activation

TEST_F(UsersTest, GetUserActivatesTheEmployeeOfThePasswordAtOnce) {
    GetUser getUser(*g);
    getUser.open();
    EXPECT_EQ(getUser.employeeLeft("  one"), LoginStep::Close);
    EXPECT_EQ(loggedIn(), "user 'Ann Able' code 'ANN' rights 'CLERK' selectedrn 1 euis 1");
}

TEST_F(UsersTest, GetUserWithoutAKnownPasswordStaysInvalid) {
    const char* const note = "note Please enter your password. You must enter something to "
                             "proceed. (4000 ms) -> no key\n";
    for (const char* typed : {"", "three"}) {
        SCOPED_TRACE(typed);
        dialogs.clearTranscript();
        GetUser getUser(*g);
        getUser.open();
        EXPECT_EQ(getUser.employeeLeft(typed), LoginStep::FocusPassword);
        EXPECT_EQ(getUser.activateEmployee(), LoginStep::FocusPassword);
        // The transcript covers both employeeLeft and activateEmployee, yet holds a single note.
        // The two calls together must not tell the user the same thing twice.
        EXPECT_EQ(dialogs.transcript(), note);
        EXPECT_EQ(g->selectedrn, 0);
        // Abandoning is the way out when no password is known. It closes the form and leaves
        // selectedrn at 0, which callers read as nobody activated.
        EXPECT_EQ(getUser.abandonSave(), LoginStep::Close);
        EXPECT_EQ(g->selectedrn, 0);
    }
}

// The company passwords

TEST_F(LoginTest, GetPswd1AcceptsOnlyTheLevelOnePassword) {
    struct Case {
        const char* name;
        const char* pswd1;
        const char* typed;
        std::int64_t selectedrn;
        const char* dialogs;
    };
    const char* const refused = "note Incorrect password.  Operation abandoned. (kept shown)\n";
    const Case cases[] = {
        {"the password", "Tent42", "Tent42", 2, ""},
        {"blanks around it are ignored", "Tent42", " Tent42 ", 2, ""},
        {"one letter in the other case", "Tent42", "tent42", 0, refused},
        {"the level-2 password is not level 1", "Tent42", "Chair9", 0, refused},
        {"unset: an empty entry passes", "", "", 2, ""},
        {"unset: any text is refused", "", "Tent42", 0, refused},
    };
    // The level-2 password is set to "Chair9" in the same record, so the case that types it shows
    // that the level-1 form does not accept the other field.
    engine::OpenTable& co = company("", "Chair9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        co.replace(data::CoCtrl::pswd1, engine::Value(data::companyPasswordVerifier(c.pswd1)));
        co.update();
        GetPswd1 form(*g);
        form.open();
        EXPECT_EQ(form.continueWith(c.typed), LoginStep::Close);
        // selectedrn is not reset between cases. After the second case it is 2, so the 0 expected
        // for "tent42" must have been written by the form and is not left over from the start.
        EXPECT_EQ(g->selectedrn, c.selectedrn);
        EXPECT_EQ(dialogs.transcript(), c.dialogs);
    }
    g->selectedrn = 2;
    // Closing without an entry is a refusal even though the last case left level 1 unset, where an
    // empty entry would pass. The 2 set beforehand shows that closed() clears an older acceptance.
    GetPswd1(*g).closed();
    EXPECT_EQ(g->selectedrn, 0);
}

// This form also returns its verdict directly, and in agreement with selectedrn. A wrong entry
// brings no note, which the empty transcript at the end confirms.
TEST_F(LoginTest, GetPswd2AnswersWhetherTheLevelTwoPasswordWasTyped) {
    struct Case {
        const char* name;
        const char* pswd2;
        const char* typed; // nullptr: closed without typing
        bool matched;
    };
    const Case cases[] = {
        {"the password", "Chair9", "Chair9", true},
        {"other case", "Chair9", "CHAIR9", false},
        {"closed without typing", "Chair9", nullptr, false},
        {"unset, closed without typing", "", nullptr, true},
        {"unset, some text", "", "x", false},
    };
    engine::OpenTable& co = company("Tent42", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        co.replace(data::CoCtrl::pswd2, engine::Value(data::companyPasswordVerifier(c.pswd2)));
        co.update();
        GetPswd2 form(*g);
        form.open();
        // closed() stands for an empty entry here: it matches when no level-2 password is set and
        // fails when one is. Level 1 treats closing differently and refuses.
        const bool matched = c.typed ? form.continueWith(c.typed) : form.closed();
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(g->selectedrn, c.matched ? 2 : 0);
    }
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(UsersTest, NoTypedPasswordIsKeptAnywhere) {
    // A password no other text of the test holds, typed at each dialog.
    const std::string typed = "qzx81";
    table.go(3);
    // The same text becomes Bob's password and both company passwords, so the accepting path of
    // each dialog handles it. The "wrong" entries do the same for the refusing paths.
    setUserPassword(table, typed, &key());
    company(typed, typed);
    Login login(*g);
    login.open();
    login.passwordLeft("wrong1");
    login.passwordLeft(typed);
    login.okay();
    GetUser getUser(*g);
    getUser.open();
    getUser.employeeLeft("wrong2");
    getUser.employeeLeft(typed);
    GetPswd1(*g).continueWith(typed);
    GetPswd1(*g).continueWith("wrong3");
    GetPswd2(*g).continueWith(typed);
    // The tables are closed before the files are searched, so the search sees what was finally
    // written.
    g->workAreas().closeAll();

    EXPECT_FALSE(anyFileHolds(typed));
    EXPECT_FALSE(anyFileHolds("wrong"));
    EXPECT_EQ(dialogs.transcript().find("qzx"), std::string::npos);
    EXPECT_EQ(dialogs.transcript().find("wrong"), std::string::npos);
    // These globals outlive the dialogs, which makes them a place where typed text could linger.
    // The fragment "qzx" is searched for, so a shortened copy would be found too.
    for (const std::string* global :
         {&g->gvUser, &g->gvUserCd, &g->gvUserRights, &g->gvLkupVal, &g->gvKeyIn}) {
        EXPECT_EQ(global->find("qzx"), std::string::npos) << *global;
    }
}

// The login window

class LoginDialogTest : public UsersTest {
protected:
    // Sends the key straight to the widget, whether or not it has the focus, and returns after the
    // handlers have run. Tests that care where the focus is use the keyboard helpers instead.
    static void press(QWidget* widget, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &down);
    }
    ui::Toolkit toolkit;
};

TEST_F(LoginDialogTest, EnterLooksUpTheUserAndOkayAccepts) {
    LoginDialog dialog(*g, toolkit, nullptr);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "User Information Form");
    EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.passwordField()->maxLength(), 10);

    dialog.passwordField()->setText("nobody");
    press(dialog.passwordField(), Qt::Key_Return);
    EXPECT_EQ(dialog.nameField()->text().toStdString(), "");
    // The field is blanked after a miss as well as after a match, so the next attempt starts from
    // nothing and the typed text does not stay in the widget.
    EXPECT_EQ(dialog.passwordField()->text().toStdString(), "");

    dialog.passwordField()->setText("two");
    press(dialog.passwordField(), Qt::Key_Return);
    EXPECT_EQ(dialog.nameField()->text().trimmed().toStdString(), "Bob Baker");
    EXPECT_EQ(dialog.codeField()->text().trimmed().toStdString(), "BOB");
    EXPECT_EQ(dialog.passwordField()->text().toStdString(), "") << "the typed text is not kept";

    dialog.okayButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 3 euis 3");
}

TEST_F(LoginDialogTest, EscapeDoesNotCloseAndQuitAnswersZero) {
    LoginDialog dialog(*g, toolkit, nullptr);
    dialog.show();
    // A QDialog normally closes on Escape. This one must stay open, so that the login can be left
    // by Quit but not by a stray key.
    press(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.quitButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(g->selectedrn, 0);
}

TEST_F(LoginDialogTest, GetUserWindowActivatesOnEnter) {
    GetUserDialog dialog(*g, toolkit, nullptr);
    keyboard::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "User Activation");
    dialog.employeeField()->setText("one");
    press(dialog.employeeField(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(loggedIn(), "user 'Ann Able' code 'ANN' rights 'CLERK' selectedrn 1 euis 1");
}

TEST_F(LoginDialogTest, PasswordFormEnterPressesContinueEscDoesNothingAndTheCloseBoxRefuses) {
    company("Tent42", "Chair9");
    {
        GetPswd1Dialog dialog(*g, toolkit, nullptr);
        dialog.passwordField()->setText("Tent42");
        press(dialog.passwordField(), Qt::Key_Return);
        // The dialog was never shown, so this checks the wiring alone: Return in the field has to
        // run the same step as the Continue button.
        EXPECT_EQ(g->selectedrn, 2);
        EXPECT_EQ(dialog.passwordField()->text().toStdString(), "");
    }
    {
        GetPswd1Dialog dialog(*g, toolkit, nullptr);
        dialog.passwordField()->setText("Tent42");
        dialog.show();
        press(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // The right password is in the field, but Continue was not pressed, so closing must
        // refuse. selectedrn is still 2 from the block before, hence the 0 is written by this
        // close.
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(g->selectedrn, 0);
        EXPECT_EQ(dialog.passwordField()->text().toStdString(), "");
    }
    {
        GetPswd2Dialog dialog(*g, toolkit, nullptr);
        dialog.passwordField()->setText("Chair9");
        dialog.continueButton()->click();
        EXPECT_TRUE(dialog.matched());
    }
    EXPECT_EQ(dialogs.transcript(), "");
}

// The login by the keyboard alone, each key going where the focus is.
class LoginByKeyboardTest : public LoginDialogTest {
protected:
    LoginByKeyboardTest() : dialog(*g, toolkit, nullptr) {
        table.go(3);
        // Verifier and tag are replaced together. If the tag of "TWO" stayed, it would be this
        // key's tag of another password and the lookup would pass Bob over without trying the new
        // verifier.
        table.replace({{data::EUIS::userpswd, engine::Value(data::userPasswordVerifier("KB7"))},
                       {data::EUIS::pswdtag, engine::Value(data::userPasswordTag(key(), "KB7"))}});
        // Moves off Bob's record, so that "euis 3" in a later check is the work of the lookup and
        // not of this setup.
        table.goTop();
        keyboard::showActive(dialog);
    }
    // Puts the visible state and the focus into one string, so a failing test shows them together.
    // The password is the field's real text, not its masked display.
    std::string fields() const {
        return "password '" + dialog.passwordField()->text().toStdString() + "' name '" +
               trimmed(dialog.nameField()->text().toStdString()) + "' code '" +
               trimmed(dialog.codeField()->text().toStdString()) + "' focus " +
               keyboard::focusedName();
    }
    LoginDialog dialog;
};

TEST_F(LoginByKeyboardTest, PasswordEnterEnterLogsIn) {
    EXPECT_EQ(keyboard::focusedName(), "password");
    keyboard::type("KB7");
    keyboard::enter();
    EXPECT_EQ(fields(), "password '' name 'Bob Baker' code 'BOB' focus okay");
    EXPECT_EQ(dialog.nameField()->cursorPosition(), 0) << "the name shows from its first letter";
    // The first Enter moved the focus to Okay, so this one presses that button. The user gets in
    // without the mouse and without Tab.
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 3 euis 3");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(LoginByKeyboardTest, AWrongPasswordAndEnterKeepTheFocusInTheBlankedField) {
    keyboard::type("KB7");
    keyboard::enter();
    // Shift+Tab arrives in Qt as Key_Backtab. Entering the field again clears the recognised name
    // and code, so the wrong password that follows cannot borrow them.
    keyboard::press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(fields(), "password '' name '' code '' focus password");
    keyboard::type("KB8");
    keyboard::enter();
    EXPECT_EQ(fields(), "password '' name '' code '' focus password");
    // Enter on the blank field must not fall through to Okay or move on; the focus stays where the
    // password is needed.
    keyboard::enter();
    EXPECT_EQ(fields(), "password '' name '' code '' focus password");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginByKeyboardTest, EnterOnAFocusedQuitQuitsAndNeverPressesOkay) {
    keyboard::type("KB7");
    keyboard::enter();
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "quit");
    // Enter must act on the button that has the focus. If it went to a default Okay, selectedrn
    // would be 3 at the end; it is 0, although Bob was recognised.
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(loggedIn(), "user 'Bob Baker' code 'BOB' rights 'ADMIN' selectedrn 0 euis 3");
}

TEST_F(LoginDialogTest, EachDialogOpensWithTheFocusInItsField) {
    struct Case {
        const char* name;
        // The dialogs are of different types and are built when their row is reached, so each one
        // is destroyed before the next opens and cannot take its focus.
        std::function<std::unique_ptr<QDialog>()> open;
        const char* focus;
    };
    company("Tent42", "Chair9");
    const Case cases[] = {
        {"Login", [&] { return std::make_unique<LoginDialog>(*g, toolkit, nullptr); }, "password"},
        {"GetUser", [&] { return std::make_unique<GetUserDialog>(*g, toolkit, nullptr); },
         "employee"},
        {"GetPswd1", [&] { return std::make_unique<GetPswd1Dialog>(*g, toolkit, nullptr); },
         "password"},
        {"GetPswd2", [&] { return std::make_unique<GetPswd2Dialog>(*g, toolkit, nullptr); },
         "password"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog = row.open();
        keyboard::showActive(*dialog);
        EXPECT_EQ(keyboard::focusedName(), row.focus);
    }
}

} // namespace
} // namespace zentu::shell
