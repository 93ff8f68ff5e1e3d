// The provided password of a new installation: which user record is made the provided user,
// when the table is left alone, the message, and the setting behind the password.
#include "login_fixture.h"

#include "shell/initial_password.h"

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using login_fixture::LoginTest;
using login_fixture::User;

// Adds a text view of the user table to the login fixture. The table holds a verifier instead of
// the password, so a record can only be tested against a given password, not shown with its own.
class InitialPasswordTest : public LoginTest {
protected:
    // One line per record: "recno code/name, KB7 yes|no", "deleted" when marked.
    std::string render(engine::OpenTable& table, const std::string& password = "KB7") {
        std::string out;
        // Going by record number includes the records marked as deleted and ignores any index
        // order. The pointer is left on the last record.
        for (std::int64_t recno = 1; recno <= table.recordCount(); ++recno) {
            table.go(recno);
            out +=
                std::to_string(recno) + " " + trimmed(table.text(data::EUIS::usercode)) + "/" +
                trimmed(table.text(data::EUIS::username)) + ", " + password + " " +
                (data::userPasswordMatches(table.text(data::EUIS::userpswd), password) ? "yes" : "no") +
                (table.isDeleted() ? " deleted" : "") + "\n";
        }
        return out;
    }
};

const char* const kMessage =
    "message \"Your users need to be set up.\" [Ok] You may use KB7 as your password until you "
    "set up users of your own. / To be safe, replace KB7 with one of your users. / Users can be "
    "setup via Edit User Data  / found on the File Maintenance pop-down menu. -> Ok\n";

// The change is made only when the table has fewer than three records, and then to the first one
// whose password matches, in any letter case. With SUE1 and kb7, record 2 becomes the provided
// user and record 1 stays as it was. Deleted records count towards the three, and without a change
// there is no message.
TEST_F(InitialPasswordTest, FixUpByTheNumberOfRecords) {
    struct Case {
        const char* name;
        std::vector<User> users;
        bool changed;
        const char* after;
    };
    const Case cases[] = {
        {"two records with it: only the first",
         {{"KB7", "MGR", "Manager", "MASTER"}, {"kb7", "CLK", "Clerk", "CLERK"}},
         true,
         "1 Provided Password/Provided, KB7 yes\n"
         "2 CLK/Clerk, KB7 yes\n"},
        {"set in lower case, after another user",
         {{"SUE1", "SUE", "Sue", "CLERK"}, {"kb7", "", "", "MASTER"}},
         true,
         "1 SUE/Sue, KB7 no\n"
         "2 Provided Password/Provided, KB7 yes\n"},
        {"none has it", {{"SUE1", "SUE", "Sue", "CLERK"}}, false, "1 SUE/Sue, KB7 no\n"},
        {"three records are the company's own users",
         {{"KB7", "MGR", "Manager", "MASTER"},
          {"SUE1", "SUE", "Sue", "CLERK"},
          {"TOM1", "TOM", "Tom", "CLERK"}},
         false,
         "1 MGR/Manager, KB7 yes\n"
         "2 SUE/Sue, KB7 no\n"
         "3 TOM/Tom, KB7 no\n"},
        {"an erased record counts among the three",
         {{"KB7", "MGR", "Manager", "MASTER"},
          {"SUE1", "SUE", "Sue", "CLERK"},
          {"", "", "", "", true}},
         false,
         "1 MGR/Manager, KB7 yes\n"
         "2 SUE/Sue, KB7 no\n"
         "3 /, KB7 no deleted\n"},
        {"an empty table", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // The work areas are closed before the table is erased, because the area of the previous
        // case still has it open. users() then creates it anew, so record numbers start at 1 in
        // each case.
        g->workAreas().closeAll();
        if (store->hasTable(data::EUIS::kTable)) {
            store->eraseTable(data::EUIS::kTable);
        }
        engine::OpenTable& table = users(c.users);
        EXPECT_EQ(fixUpInitialPassword(*g, table, "KB7"), c.changed);
        EXPECT_EQ(render(table), c.after);
        EXPECT_EQ(dialogs.transcript(), c.changed ? kMessage : "");
    }
}

// The matching record is the second one, so the search has to leave record 1 and come back to it.
TEST_F(InitialPasswordTest, ThePointerStaysWhereItStood) {
    engine::OpenTable& table = users({{"SUE1", "SUE", "Sue", "CLERK"}, {"KB7", "", "", "MASTER"}});
    table.go(1);
    fixUpInitialPassword(*g, table, "KB7");
    EXPECT_EQ(table.recno(), 1);
}

TEST_F(InitialPasswordTest, TheSettingGivesThePasswordAndTheMessageShowsIt) {
    struct Case {
        const char* name;
        const char* setting; // nullptr: not set
        const char* password;
    };
    // A setting of blanks only is treated like one that is missing, so the password can never
    // become blank this way.
    const Case cases[] = {
        {"as shipped", nullptr, "KB7"},
        {"set", "Start99", "Start99"},
        {"set blank keeps the shipped one", "  ", "KB7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment for each case keeps the missing setting truly missing.
        platform::Environment settings;
        if (c.setting) {
            settings.set("ZENTU_INITIAL_PASSWORD", c.setting);
        }
        EXPECT_EQ(initialPassword(settings), c.password);
    }

    // The record, the argument and the check spell the password in three ways, and all of them
    // match. The message shows it as the argument spells it, which is how the user would read the
    // setting.
    engine::OpenTable& table = users({{"START99", "", "", "MASTER"}});
    EXPECT_TRUE(fixUpInitialPassword(*g, table, "Start99"));
    EXPECT_EQ(render(table, "start99"), "1 Provided Password/Provided, start99 yes\n");
    EXPECT_NE(dialogs.transcript().find("You may use Start99 as your password"), std::string::npos)
        << dialogs.transcript();
}

TEST_F(InitialPasswordTest, TheTableKeepsOnlyAVerifierOfIt) {
    engine::OpenTable& table = users({{"KB7", "", "", "MASTER"}});
    fixUpInitialPassword(*g, table, "KB7");
    // Closing the work areas first means that the search reads the files as the closed tables
    // leave them. It ignores letter case and covers the journals too, so a copy in any spelling
    // would be found.
    g->workAreas().closeAll();
    EXPECT_FALSE(anyFileHolds("KB7"));
}

} // namespace
} // namespace zentu::shell
