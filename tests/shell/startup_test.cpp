/*
 * Runs the complete start-up on real installations made in a temporary folder and checks the
 * questions asked, the tables opened, the globals set and the way it ends. A test calls install,
 * then changes the workstation, company or folder records on disk, queues its answers and calls
 * start. Login, Daily Setup, menu and caption are callbacks in the services, which read the
 * fixture's fields when they are called. Tables opened to prepare data sit in helpers or inner
 * blocks so that they are closed before start-up opens the same ones. The last part tests the
 * yearly roll.
 */
#include "dialogs_fixture.h"
#include "spine_fixture.h"

#include "data/availability.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/settings.h"
#include "engine/store.h"
#include "platform/printers.h"
#include "shell/daily_setup.h"
#include "shell/login.h"
#include "shell/open_dbfs.h"
#include "shell/startup.h"
#include "shell/window_layout.h"
#include "ui/toolkit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace zentu::shell {
namespace {

namespace d = data;
namespace fs = std::filesystem;
using engine::OpenTable;
using engine::Value;
using fixture::exitCodeOf;
using platform::Answer;

// The clock's day in every installation made here. It lies ten days before the year's end, so 30
// days later is already 2027.
const engine::Date kToday = engine::Date::fromYmd(2026, 12, 21);

// Field texts come back padded with blanks. For a text of blanks only, find_last_not_of gives
// npos, which wraps to 0 when 1 is added, so the whole text is erased.
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Shown after the login as long as the installation has just its provided user. Tests that leave
// the users alone expect it right after the screen note.
const std::string kProvided =
    "message \"Your users need to be set up.\" [Ok] You may use KB7 as your password until you "
    "set up users of your own. / To be safe, replace KB7 with one of your users. / Users can be "
    "setup via Edit User Data  / found on the File Maintenance pop-down menu. -> Ok\n";

// An installation in a temporary folder, started with scripted answers, a login and a Daily
// Setup driven through their controllers, and the clock at 12/21/2026 9:00.
class StartupTest : public ::testing::Test {
protected:
    // Closes the tables while the globals and the folder still exist. A test that never called
    // install has no globals, hence the test for null.
    ~StartupTest() override {
        if (g) {
            g->workAreas().closeAll();
        }
    }

    // A fresh installation under `name`, with fresh globals, dialogs and host over it.
    void install(d::InstallationKind kind = d::InstallationKind::New,
                 const std::string& name = "install") {
        // Table-driven tests call install once per row. The previous row's tables are closed and
        // its globals dropped before the dialogs and the host log they worked with are reset.
        if (g) {
            g->workAreas().closeAll();
        }
        g.reset();
        // A new object also drops answers the previous row left unused, which clearing the
        // transcript would not make plain.
        dialogs = platform::ScriptedDialogs();
        host.calls.clear();
        calls.clear();
        root = folder.path() / name;
        layout = d::makeInstallation(root, kind);
        g = std::make_unique<Globals>(dialogs, environment, layout.startIn);
        g->setHost(&host);
        g->clock().set(kToday, 9, 0, 0);
        // The callbacks capture the fixture and not the current globals, so they follow g when it
        // is replaced, and they see a password or laterYear set after install.
        services.runLogin = [this] {
            Login login(*g);
            login.open();
            // An empty password stands for a user who quits at the login window.
            if (password.empty()) {
                login.quit();
                return;
            }
            login.passwordLeft(password);
            login.okay();
        };
        services.runDailySetup = [this] {
            DailySetup setup(*g);
            setup.open();
            // 30 days after 12/21/2026 is 1/20/2027, a date in a year the computer's calendar has
            // not reached, which Daily Setup refuses.
            if (laterYear) {
                setup.useDifferentDate();
                setup.setDate(kToday.addDays(30));
            }
            setup.okay();
            return setup.outcome();
        };
        // Recorded in the same list as the captions and the main menu, so that their order
        // relative to each other can be checked.
        services.runGet1stNo = [this] { calls.push_back("Get1stNo"); };
        services.showMainMenu = [this](const MainMenu&) { calls.push_back("main menu"); };
        services.setCaption = [this](const std::string& caption) {
            calls.push_back("caption " + caption);
        };
    }

    std::shared_ptr<engine::Store> store(const fs::path& path) const {
        return engine::Store::open(path, false);
    }

    // The workstation record of a workstation that has run before.
    void setWorkstation(const std::string& startmode) {
        auto control = engine::Store::open(layout.control, true);
        // The control folder gets its workstation table as a copy of the one in the temp folder,
        // which must therefore exist already.
        store(layout.temp)->copyTable(d::WS::kTable, *control, d::WS::kTable);
        OpenTable ws(control, d::WS::kTable);
        ws.appendBlank();
        // The id is written in lower case on purpose: after start-up the globals hold it as "WS2".
        ws.replace({{d::WS::wsid, Value("ws2")}, {d::WS::startmode, Value(startmode)}});
    }

    // Changes the first company record on disk. The table is closed again on return, so the values
    // are there when start-up opens the file.
    void setCompany(std::initializer_list<std::pair<std::string_view, Value>> values) {
        OpenTable company(store(layout.data), d::CoCtrl::kTable);
        company.go(1);
        company.replace(values);
    }

    // Gives nullopt when start-up ran to its end and the exit code when it ended the program.
    std::optional<int> start() {
        return exitCodeOf([this] { runStartup(*g, services); });
    }

    // One line per open work area: alias, folder under the installation, mode, tag.
    std::string openTables() const {
        std::string text;
        g->workAreas().forEach([&](const OpenTable& table) {
            const fs::path relative = fs::relative(table.store().folder(), root);
            text += table.alias() + " " + relative.generic_string() + " " +
                    (table.mode() == engine::UseMode::Exclusive  ? "exclusive"
                     : table.mode() == engine::UseMode::ReadOnly ? "read-only"
                                                                 : "shared") +
                    (table.buffering() == engine::Buffering::Row ? " buffered" : "") +
                    (table.order().empty() ? "" : " [" + table.order() + "]") + "\n";
        });
        return text;
    }

    bool isOpen(std::string_view alias) const { return g->workAreas().find(alias) != nullptr; }

    // Declared first and so destroyed last, after the globals whose stores lie inside it.
    fixture::TempFolder folder;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    fixture::RecordingHost host;
    fs::path root;
    d::InstallationLayout layout;
    std::unique_ptr<Globals> g;
    StartupServices services;
    // The login the callback enters. A test that changes it in one row must set it again in the
    // next, since install leaves it alone.
    std::string password = "KB7";
    // Makes the Daily Setup callback enter a date 30 days ahead. Like the password, it survives
    // install.
    bool laterYear = false;
    std::vector<std::string> calls;
};

// No workstation record is written first, so this start has to create the workstation, ask for its
// mode and open a new day.
TEST_F(StartupTest, FirstRunOfANewInstallationOpensTheWorkingSetInRentMode) {
    install();
    dialogs.answer(Answer::Yes); // run in the Rent mode
    dialogs.answer(Answer::Yes); // run in the Rent mode
    // An assertion and not an expectation, because the checks below use tables that are open only
    // if start-up completed.
    ASSERT_EQ(start(), std::nullopt);

    EXPECT_EQ(dialogs.transcript(),
              "note Screen:       1024W        768H (500 ms) -> no key\n" + kProvided +
                  "message \"First time setup info required.\" [YesNo] Do you want to run in "
                  "the Rent mode? -> Yes\n");
    EXPECT_EQ(host.transcript(), "clear main window\nresize 800x600\n");
    // Get1stNo runs after the first caption and before the mode's own caption, and the main menu
    // comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"caption Zentu Software Startup.", "Get1stNo",
                                               "caption  RENT Order Entry", "main menu"}));
    // The full list fixes which tables open, from which folder, in which mode and with which tag,
    // and the order of the lines counts too. Tables in the workstation's own temp folder open
    // exclusive; those in the company's folders open shared or read-only.
    EXPECT_EQ(openTables(), "miscdata Temp/WS1 exclusive\n"
                            "dirlist . shared\n"
                            "euis Company1/Quillar/Data shared\n"
                            "cashtrns Company1/Quillar/Data shared buffered [cashrpt]\n"
                            "ws Company1/Quillar/Control shared\n"
                            "co_ctrl Company1/Quillar/Data shared buffered\n"
                            "help Company1/Quillar/Data read-only\n"
                            "order Company1/Quillar/Data shared buffered [ordernumbr]\n"
                            "invt Company1/Quillar/Data shared buffered [itemnum]\n"
                            "kit Company1/Quillar/Data shared buffered [kititem]\n"
                            "orditem Company1/Quillar/Data shared buffered\n"
                            "lookup Company1/Quillar/Data shared buffered\n"
                            "cusdscnt Company1/Quillar/Data read-only buffered [custstyle]\n"
                            "vendor Company1/Quillar/Data shared buffered [acctnum]\n"
                            "acctinfo Company1/Quillar/Data shared buffered [cbacctnum]\n"
                            "shipto Company1/Quillar/Data shared buffered\n"
                            "tmpship Temp/WS1 exclusive\n"
                            "tmporder Temp/WS1 exclusive\n"
                            "vuitems Temp/WS1 exclusive\n"
                            "tmpitems Temp/WS1 exclusive [linenumbr]\n"
                            "chnglog Company1/Quillar/Data shared buffered [ordnumdt]\n"
                            "invttrac Company1/Quillar/Data shared buffered [itemnumtm]\n"
                            "emailhist Company1/Quillar/Data shared buffered\n"
                            "ivcmas Company1/Quillar/Data shared buffered\n"
                            "arrecap Company1/Quillar/Data shared buffered\n"
                            "artrns Company1/Quillar/Data shared buffered\n"
                            "ivcrecap Company1/Quillar/Data shared buffered\n"
                            "ldgrmstr Company1/Quillar/Data shared buffered\n"
                            "ledger Company1/Quillar/Data shared buffered\n"
                            "itemuid Company1/Quillar/Data shared buffered\n"
                            "repeats Company1/Quillar/Data shared\n"
                            "tmpavail Temp/WS1 exclusive\n"
                            "avail Company1/Quillar/Data shared buffered [dtpart]\n"
                            "availdtl Company1/Quillar/Data shared buffered [dtpartord]\n"
                            "wkavail Temp/WS1 exclusive\n"
                            "xsubrent Company1/Quillar/Data shared buffered\n"
                            "stkorder Company1/Quillar/Data shared buffered\n");

    // The workstation became WS1 in RENT mode, its day is open, start-up is ready.
    const OpenTable& ws = *g->workAreas().find("ws");
    // Character fields are padded to their width, so the blank in the compared prefix shows that
    // the id ends after three characters.
    EXPECT_EQ(ws.text(d::WS::wsid).substr(0, 4), "WS1 ");
    EXPECT_EQ(ws.text(d::WS::startmode).substr(0, 5), "Rent ");
    EXPECT_EQ(g->gvStartMode, "RENT");
    EXPECT_EQ(g->gvWsDate, kToday);
    EXPECT_EQ(g->gvOneTimePostDt, kToday);
    EXPECT_EQ(g->OEType, "RENTAL & STORE");
    EXPECT_TRUE(g->gvShutdownReady);
    EXPECT_TRUE(g->closeRequestHandler);
    EXPECT_TRUE(g->errorHandler);
    EXPECT_FALSE(g->gvMultiSite);
    // There are 29 switches and all of them start switched off.
    EXPECT_EQ(g->gvDebugSwitches, std::vector<bool>(29, false));
    // The scratch order and its shipment hold one record each to work on, and wkavail holds two.
    EXPECT_EQ(g->workAreas().find("tmporder")->recordCount(), 1);
    EXPECT_EQ(g->workAreas().find("tmpship")->recordCount(), 1);
    EXPECT_EQ(g->workAreas().find("wkavail")->recordCount(), 2);
    // Checks only that the column exists in the scratch table: an absent field would give an empty
    // result.
    EXPECT_TRUE(g->workAreas().find("tmpitems")->fieldIndex(d::TmpItems::nonewprice));
    const OpenTable& customers = *g->workAreas().find("acctinfo");
    // Start-up leaves the customer table on its first record, and the new installation has two of
    // them.
    EXPECT_EQ(customers.recno(), 1);
    EXPECT_EQ(customers.recordCount(), 2);
    EXPECT_TRUE(fs::exists(layout.temp / "EmptyMsg.Txt"));
}

// The first three answers refuse Rent, Service and Store, which brings the reminder and starts the
// round again. The fourth refuses Rent once more and the fifth accepts Service, so the round stops
// before Store is offered.
TEST_F(StartupTest, FirstRunAsksForAStartModeUntilOneIsChosen) {
    install();
    for (Answer answer : {Answer::No, Answer::No, Answer::No, Answer::No, Answer::Yes})
        dialogs.answer(answer);
    ASSERT_EQ(start(), std::nullopt);
    const std::string rent = "message \"First time setup info required.\" [YesNo] Do you want "
                             "to run in the Rent mode? -> ";
    const std::string service = "message \"First time setup info required.\" [YesNo] Do you "
                                "want to run in the Service mode? -> ";
    const std::string store = "message \"First time setup info required.\" [YesNo] Do you want "
                              "to run in the Store/Sales mode? -> ";
    EXPECT_EQ(dialogs.transcript(),
              "note Screen:       1024W        768H (500 ms) -> no key\n" + kProvided + rent +
                  "No\n" + service + "No\n" + store +
                  "No\n"
                  "message \"You need to pick a start mode.\" [Ok] You will be asked to pick one "
                  "until you do. / Start modes are RENT, SERVICE, STORE -> Ok\n" +
                  rent + "No\n" + service + "Yes\n");
    EXPECT_EQ(g->gvStartMode, "SERVICE");
    EXPECT_EQ(g->gvWsId.substr(0, 4), "WS1 ");
    // Outside RENT modes no availability table is opened.
    EXPECT_FALSE(isOpen("avail"));
    EXPECT_FALSE(isOpen("wkavail"));
    EXPECT_FALSE(isOpen("xsubrent"));
}

// Upper and lower case and surrounding blanks do not matter, and both Sale and SALES become STORE.
// OFFICE matches no known mode: it is kept as it stands and reported, and start-up still
// completes.
TEST_F(StartupTest, StoredStartModeIsReadAndAnUnknownOneIsReportedAndGoesOn) {
    struct Case {
        const char* name;
        const char* stored;
        const char* mode;
        bool reported;
        // Whether the availability tables are open, which only the RENT row expects.
        bool availability;
    };
    const Case cases[] = {
        {"Sale", "Sale", "STORE", false, false},
        {"SALES", "SALES", "STORE", false, false},
        {"rent", " rent ", "RENT", false, true},
        {"OFFICE", "OFFICE", "OFFICE", true, false},
    };
    const std::string reported = "message \"Authorization action needed.\" [Ok] Under File "
                                 "Maintenance, Edit Workstation Control data and set start mode "
                                 "to RENT, STORE, or SERVICE -> Ok\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation(c.stored);
        ASSERT_EQ(start(), std::nullopt);
        EXPECT_EQ(g->gvStartMode, c.mode);
        // The stored "ws2" must arrive in upper case, and the blank shows that nothing follows it.
        EXPECT_EQ(g->gvWsId.substr(0, 4), "WS2 ");
        EXPECT_EQ(dialogs.transcript(),
                  "note Screen:       1024W        768H (500 ms) -> no key\n" + kProvided +
                      (c.reported ? reported : ""));
        EXPECT_EQ(isOpen("avail"), c.availability);
        EXPECT_EQ(isOpen("wkavail"), c.availability);
        EXPECT_TRUE(g->gvShutdownReady);
    }
}

// The first thing shown by a start that gets past the folder checks and the single-instance guard.
// Tests that stop earlier do not expect it.
const std::string kScreen = "note Screen:       1024W        768H (500 ms) -> no key\n";
// Ends before the answer, so that each test adds the one it scripted.
const std::string kLeaveNow = "message \"End Order Entry requested.\" [YesNo] Leave now? -> ";

TEST_F(StartupTest, SecondCopyOnTheWorkstationEnds) {
    install();
    setWorkstation("RENT");
    // Another copy of the program holds the workstation's scratch record.
    int hold[2];
    // The child writes to `held` once it has the table and then waits on `hold`, so one pipe
    // announces the lock and the other keeps it.
    int held[2];
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(held), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(hold[1]);
        {
            // The inner block closes the table before _exit, which would run no destructor.
            OpenTable misc(engine::Store::open(layout.temp, false), d::MiscData::kTable,
                           engine::UseMode::Exclusive);
            (void)!::write(held[1], "h", 1);
            char byte;
            (void)!::read(hold[0], &byte, 1);
        }
        ::_exit(0);
    }
    char byte;
    // Blocks until the child has the table; otherwise start-up could win the race and run
    // normally.
    ASSERT_EQ(::read(held[0], &byte, 1), 1);

    dialogs.answer(Answer::Yes);
    // Yes does not turn the refusal into a normal ending: the code is 1, not 0.
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Note.\" [Ok] Program is already running. / Cannot be started a second "
              "time. -> Ok\n" +
                  kLeaveNow + "Yes\nnote Leaving Program (10000 ms, until key) -> no key\n");
    // The user table was never opened, so the refusal comes before any login.
    EXPECT_FALSE(isOpen("euis"));

    ::close(hold[1]);
    int status = 0;
    // The pipe's write end was closed just before, which ends the child's read and lets it exit.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ::close(hold[0]);
    ::close(held[0]);
    ::close(held[1]);
}

// Each of the three folder fields is enough by itself to stop start-up, before the screen note and
// before the login.
TEST_F(StartupTest, FolderThatClimbsOutOfItsRootEndsWithTheStartingFolderMessage) {
    struct Case {
        const char* name;
        std::string_view field;
    };
    const Case cases[] = {
        {"data folder", d::DirList::datadir},
        {"temp folder", d::DirList::tempdir},
        {"program folder", d::DirList::pgmdir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        {
            OpenTable dirList(store(layout.startIn), d::DirList::kTable);
            // One step down into data and two steps up end one level above the starting folder,
            // which places "elsewhere" outside it.
            dirList.replace(c.field, Value("data\\..\\..\\elsewhere\\"));
        }
        EXPECT_EQ(start(), 1);
        EXPECT_EQ(dialogs.transcript(),
                  "message \"\" [Ok] Change to a valid starting directory and try again.  Press "
                  "<Enter> to continue. -> Ok\nnote Leaving Program (10000 ms, until key) -> no "
                  "key\n");
        EXPECT_FALSE(isOpen("miscdata"));
        EXPECT_FALSE(g->errorHandler);
    }
}

TEST_F(StartupTest, FailureThatNoStepHandlesEndsWithItsMessage) {
    struct Case {
        const char* name;
        // Takes the place of the login callback and throws, so the failure passes through start-up
        // itself and not through a step that handles it.
        std::function<void()> login;
        std::string message;
        std::string logged; // the message line of the error file
    };
    // The message is the exception's text after a fixed opening. For an engine failure the table
    // name is added, and only that kind leaves an entry in the error file.
    const Case cases[] = {
        {"a window that cannot be shown",
         [] { throw std::runtime_error("the login window cannot be shown"); },
         "Start-up cannot go on: the login window cannot be shown.", ""},
        {"an engine failure", [] { throw engine::GeneralFailure("Write failed", "EUIS"); },
         "Start-up cannot go on: Write failed, table EUIS.", "   errmsg: Write failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        services.runLogin = c.login;
        EXPECT_EQ(start(), 1);
        EXPECT_EQ(dialogs.transcript(), kScreen + kProvided + "message \"\" [Ok] " + c.message +
                                            " -> Ok\nnote Leaving Program (10000 ms, until "
                                            "key) -> no key\n");
        // If the file was never written, readFile returns an empty string, the marker is not found
        // and the comparison is with "".
        const std::string errors = fixture::readFile(layout.temp / "apperror.txt");
        const std::size_t at = errors.find("   errmsg: ");
        // Cuts out the one line from the marker up to its line end, so the rest of the entry does
        // not matter.
        EXPECT_EQ(c.logged,
                  at == std::string::npos ? "" : errors.substr(at, errors.find("\r\n", at) - at));
        EXPECT_FALSE(isOpen("miscdata"));
    }
}

// Both ways out give exit code 0 and leave the order table closed, but they differ in what the
// user sees: quitting asks the leave question, a refused day only explains itself.
TEST_F(StartupTest, QuittingAtLoginOrRefusingTheDayEndsBeforeTheWorkingSet) {
    struct Case {
        const char* name;
        bool quitLogin;
        bool laterYear;
        int exitCode;
        std::string after;
    };
    const Case cases[] = {
        {"quit at login", true, false, 0,
         kLeaveNow + "No\nnote Leaving Program (10000 ms, until key) -> no key\n"},
        {"Daily Setup refused", false, true, 0,
         "message \"The date you entered would be in a new year.\" [Ok] The calendar in your PC "
         "says a new year has NOT YET started. / To continue using the new year date,  / you "
         "will need  to change you computer's calendar to reflect being in the new year. -> Ok\n"
         "message \"LEAVING PROGRAM.\" [Ok] You need to use a date less than or equal to your "
         "PC's date when you restart the program. -> Ok\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation("RENT");
        // Both fields are set in every row, because install does not put them back to their
        // defaults.
        password = c.quitLogin ? "" : "KB7";
        laterYear = c.laterYear;
        if (c.quitLogin) {
            // Start-up is not complete at the login, so No does not keep the program running: the
            // leaving note follows and the program ends.
            dialogs.answer(Answer::No);
        }
        EXPECT_EQ(start(), c.exitCode);
        EXPECT_EQ(dialogs.transcript(), kScreen + kProvided + c.after);
        EXPECT_FALSE(isOpen("order"));
        EXPECT_FALSE(g->gvShutdownReady);
        // Checked for the refused day alone. Quitting at the login goes through shutdown during
        // start-up, which keeps the handlers when no key is pressed.
        if (c.laterYear) {
            EXPECT_FALSE(g->errorHandler);
            EXPECT_FALSE(g->closeRequestHandler);
        }
    }
}

// The limit is two full days: with today 12/21, an index date of 12/19 passes silently and 12/18
// brings the question. A company never indexed is not asked either; its date is simply set to
// today.
TEST_F(StartupTest, ReindexQuestionAfterMoreThanTwoDays) {
    struct Case {
        const char* name;
        engine::Date indexdate;
        std::optional<Answer> answer;
        std::optional<int> exitCode;
    };
    const Case cases[] = {
        {"never indexed", engine::Date(), std::nullopt, std::nullopt},
        {"two days", kToday.addDays(-2), std::nullopt, std::nullopt},
        {"three days, No", kToday.addDays(-3), Answer::No, std::nullopt},
        {"three days, Yes", kToday.addDays(-3), Answer::Yes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation("RENT");
        setCompany({{d::CoCtrl::indexdate, Value(c.indexdate)}});
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        // Answering Yes rebuilds the indexes and then ends with code 0, since the program has to
        // be restarted. No lets start-up go on.
        EXPECT_EQ(start(), c.exitCode);
        std::string expected = kScreen + kProvided;
        if (c.answer) {
            expected += "message \"It has been 3 days since re-indexing your database files.\" "
                        "[YesNo] Would you like to Re-Index now? -> " +
                        std::string(*c.answer == Answer::Yes ? "Yes" : "No") + "\n";
        }
        if (c.exitCode) {
            expected += "message \"Indexes refreshed.\" [Ok] Leaving Program.  You will have to "
                        "restart it. -> Ok\n";
        }
        EXPECT_EQ(dialogs.transcript(), expected);
        const OpenTable& company = *g->workAreas().find("co_ctrl");
        // Today is expected after a rebuild or when the date was empty. Otherwise the old date
        // must stay, so that the user who said No is asked again at the next start.
        EXPECT_EQ(company.date(d::CoCtrl::indexdate).ymd8(),
                  (c.indexdate.isEmpty() || c.exitCode ? kToday : c.indexdate).ymd8());
        // The rebuild ends the program before the availability tables and the menu.
        EXPECT_EQ(isOpen("tmpavail"), !c.exitCode);
        EXPECT_EQ(isOpen("stkorder"), !c.exitCode);
    }
}

// The company's setting alone does not decide the mode. The last row has the setting off and still
// becomes multi-site because the company-wide files are there; the second has it on and stops
// because they are not.
TEST_F(StartupTest, MultiSiteFilesDecideTheSiteMode) {
    struct Case {
        const char* name;
        bool shareinvt;
        bool multisite;
        std::vector<std::string_view> sharedTables; // made in the shared folder (the data folder)
        std::optional<int> exitCode;
        std::string after; // what the user sees after the login
        bool multiSite;
        std::vector<std::string> open;
        std::vector<std::string> closed;
    };
    // The common opening of two notes. They have different effects: without the reservations
    // detail the mode stays single-site, without the zip code assignments it is still multi-site.
    const std::string missing = "note A Common File for Multiple Location is MISSING.  Cannot do ";
    const Case cases[] = {
        {"shared inventory and multi-site",
         true,
         true,
         {},
         1,
         "message \"Must stop program.\" [Ok] Conflict between Share Inventory and Multi-Site "
         "operations. Cannot be both! -> Ok\n",
         false,
         {},
         {"invt"}},
        {"multi-site set, company-wide availability missing",
         false,
         true,
         {},
         1,
         "message \"\" [Ok] Company control file setting for Multiple Sites is on. / The folder "
         "for the compay-wide files is: / " +
             std::string() +
             "SHARED / The folder is incorect or "
             "it does not contain the file CmAvail.DBF / Please correct problem and restart "
             "program "
             "to operate in MultiSite mode. -> Ok\n" +
             kLeaveNow + "No\n",
         false,
         {"tmpavail"},
         {"avail", "stkorder"}},
        {"company-wide detail missing",
         false,
         false,
         {d::CmAvail::kTable, d::SiteInfo::kTable},
         std::nullopt,
         "note Opening Multiple Location Files. (3000 ms) -> no key\n" + missing +
             "Company-Wide Reservations. (3000 ms) -> no key\n",
         false,
         {"cmavail", "avail", "xsubrent"},
         {"cminvt", "seqnums", "intsales"}},
        {"every company-wide file but zip2store",
         false,
         false,
         {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable, d::SiteInfo::kTable},
         std::nullopt,
         "note Opening Multiple Location Files. (3000 ms) -> no key\n" + missing +
             "zip code store assignments. (3000 ms) -> no key\n",
         true,
         {"cmavail", "siteinfo", "cmavldtl", "cminvt", "seqnums", "intsales"},
         {"zip2store"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation("RENT");
        setCompany({{d::CoCtrl::shareinvt, Value(c.shareinvt)},
                    {d::CoCtrl::multisite, Value(c.multisite)}});
        auto dataStore = engine::Store::open(layout.data, false);
        // The shared folder of these installations is the data folder itself, so creating the
        // tables there makes them appear as company-wide files.
        for (std::string_view table : c.sharedTables) {
            dataStore->createTable(d::findTable(table)->definition({}));
        }
        // Only this combination reaches the leave question. Sharing inventory and multi-site
        // together stops the program without asking.
        if (c.multisite && !c.shareinvt) {
            dialogs.answer(Answer::No);
        }
        EXPECT_EQ(start(), c.exitCode);
        std::string after = c.after;
        const std::string sharedFolder = layout.data.generic_string() + "/";
        // The real path is known only after install, so the expected text carries the six letters
        // SHARED where the folder belongs.
        if (auto at = after.find("SHARED"); at != std::string::npos) {
            after.replace(at, 6, sharedFolder);
        }
        EXPECT_EQ(dialogs.transcript(), kScreen + kProvided + after);
        EXPECT_EQ(g->gvMultiSite, c.multiSite);
        for (const std::string& alias : c.open) {
            EXPECT_TRUE(isOpen(alias)) << alias;
        }
        for (const std::string& alias : c.closed) {
            EXPECT_FALSE(isOpen(alias)) << alias;
        }
    }
}

// The choices come from the table's rows, each code once and in order, with blank codes left out.
TEST_F(StartupTest, StoreChoicesAreTheStoreCodesOfTheZipToStoreTable) {
    install();
    setWorkstation("RENT");
    setCompany({{d::CoCtrl::multisite, Value(true)}});
    auto dataStore = engine::Store::open(layout.data, false);
    for (std::string_view table : {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable,
                                   d::SiteInfo::kTable, d::zip2store::kTable}) {
        dataStore->createTable(d::findTable(table)->definition({}));
    }
    {
        OpenTable zips(dataStore, d::zip2store::kTable);
        // Entered out of order, with S1 twice and one blank: S2, S1, S1 and "" must come out as S1
        // and S2.
        for (auto [zip, store] :
             {std::pair{"12345", "S2"}, {"23456", "S1"}, {"34567", "S1"}, {"45678", ""}}) {
            zips.appendBlank();
            zips.replace({{d::zip2store::zip, Value(zip)}, {d::zip2store::storecd, Value(store)}});
        }
    }
    dialogs.answer(Answer::No);
    EXPECT_EQ(start(), std::nullopt);
    std::string choices;
    for (const std::string& code : g->storechoices) {
        choices += code + ";";
    }
    EXPECT_EQ("S1;S2;", choices);
    ASSERT_TRUE(isOpen("zip2store"));
    // Start-up opens the table with its zip tag active.
    EXPECT_EQ("zip", g->workAreas().find("zip2store")->order());
}

// The new customer has to go to the end of the table, so that the existing records keep their
// numbers and contents.
TEST_F(StartupTest, MissingCashCustomerIsAppendedAndTheFirstRecordsStay) {
    install();
    setWorkstation("STORE");
    {
        OpenTable customers(store(layout.data), d::AcctInfo::kTable);
        // Turns the second record into account 000002, which leaves no customer with account
        // number 000001.
        customers.go(2);
        customers.replace(
            {{d::AcctInfo::acctnum, Value("000002")}, {d::AcctInfo::company, Value("KEPT")}});
    }
    ASSERT_EQ(start(), std::nullopt);
    OpenTable& customers = *g->workAreas().find("acctinfo");
    EXPECT_EQ(customers.recno(), 1);
    std::string rows;
    // Drops the active tag so that the loop visits the records by record number; otherwise they
    // would come in the tag's order.
    customers.setOrder({});
    for (customers.goTop(); !customers.eof(); customers.skip()) {
        rows += std::to_string(customers.recno()) + " [" + customers.text(d::AcctInfo::acctnum) +
                "] " + customers.text(d::AcctInfo::accttypnum).substr(0, 8) + " " +
                customers.text(d::AcctInfo::company).substr(0, 4) + "\n";
    }
    // Record 2 still carries CB000001 in accttypnum, and that does not count as having the cash
    // customer: record 3 is appended all the same.
    EXPECT_EQ(rows, "1 [      ] CB           \n"
                    "2 [000002] CB000001 KEPT\n"
                    "3 [000001] CB000001 CASH\n");
}

// Three tables are changed before closing to tell apart what reopening keeps and what it resets.
TEST_F(StartupTest, OpenDBFsReopensTheWorkingSetKeepingTheWorkingOrder) {
    install();
    setWorkstation("RENT");
    ASSERT_EQ(start(), std::nullopt);
    // This number must survive, because tmporder holds the order being worked on.
    g->workAreas().find("tmporder")->replace(d::Order::ordernumbr, Value("0000123"));
    // Gives wkavail a third record. After reopening it has two again, so its contents are made
    // anew and not kept.
    g->workAreas().find("wkavail")->appendBlank();
    g->workAreas().find("acctinfo")->go(2);
    g->workAreas().closeAll();

    OpenDBFs(*g);
    EXPECT_EQ(g->workAreas().find("tmporder")->text(d::Order::ordernumbr), "0000123");
    EXPECT_EQ(g->workAreas().find("wkavail")->recordCount(), 2);
    // It was left on record 2, so standing on 1 shows that reopening positions the table again.
    EXPECT_EQ(g->workAreas().find("acctinfo")->recno(), 1);
    EXPECT_EQ(g->workAreas().find("miscdata")->mode(), engine::UseMode::Exclusive);
    EXPECT_EQ(g->workAreas().find("tmpitems")->order(), "linenumbr");
    // Callers of OpenDBFs find this table selected afterwards, not the one they had selected
    // before.
    EXPECT_EQ(g->workAreas().selected()->alias(), "emailhist");
    EXPECT_FALSE(g->gvMultiSite);
    // The same text as after the first start: reopening adds no message or question.
    EXPECT_EQ(dialogs.transcript(), kScreen + kProvided);
}

// The day counts as open once the cash table holds a row with this workstation's id and today's
// date, whatever kind of payment it is.
TEST_F(StartupTest, AnyCashRowOfTodayForTheWorkstationOpensTheDayWithoutDailySetup) {
    struct Case {
        const char* name;
        const char* wsid;
        engine::Date day;
        bool dailySetup;
    };
    const Case cases[] = {
        {"posted payment of today", "WS2", kToday, false},
        {"payment of yesterday", "WS2", kToday.addDays(-1), true},
        {"payment of another workstation", "WS3", kToday, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation("STORE");
        {
            OpenTable cash(store(layout.data), d::CashTrns::kTable);
            // The row is stamped 10:00 while the clock stands at 9:00, so it is the day that is
            // compared and not the time.
            cash.append(
                {{std::string(d::CashTrns::wsid), Value(c.wsid)},
                 {std::string(d::CashTrns::typepay), Value("CHECK")},
                 {std::string(d::CashTrns::payment), Value(12.5)},
                 {std::string(d::CashTrns::timestamp), Value(engine::DateTime(c.day, 10 * 3600))}});
        }
        bool ran = false;
        // A copy of the fixture's callback is kept first, since the new one calls it. Calling
        // through services.runDailySetup instead would call itself without end.
        const auto dailySetup = services.runDailySetup;
        services.runDailySetup = [&] {
            ran = true;
            return dailySetup();
        };
        ASSERT_EQ(start(), std::nullopt);
        EXPECT_EQ(ran, c.dailySetup);
        // The row written above is one; a Daily Setup that runs adds the second.
        EXPECT_EQ(g->workAreas().find("cashtrns")->recordCount(), c.dailySetup ? 2 : 1);
        EXPECT_EQ(g->gvWsDate, kToday);
    }
}

// When the user refuses the file update, the column stays absent and its value has to come from a
// default, without stopping start-up.
TEST_F(StartupTest, DeclinedCompanyColumnReadsAsItsDefault) {
    install();
    setWorkstation("RENT");
    engine::FieldChange drop;
    drop.kind = engine::FieldChange::Kind::Drop;
    drop.name = d::CoCtrl::wsidulen;
    store(layout.data)->alterFields(d::CoCtrl::kTable, {drop});
    dialogs.answer(Answer::No); // the company file update that would add it
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_FALSE(g->workAreas().find("co_ctrl")->fieldIndex(d::CoCtrl::wsidulen));
    // With no column to read, the length falls back to 10.
    EXPECT_EQ(g->gvWsIdULen, 10);
    EXPECT_TRUE(g->gvShutdownReady);
    // Shows that the update was really offered: had no question come, the No would still be
    // queued.
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_TRUE(g->workAreas().find("invttrac")->fieldIndex("ordernumbr"));
}

TEST_F(StartupTest, DeveloperNameSkipsTheReindexQuestion) {
    install();
    setWorkstation("RENT");
    // 30 days is far over the limit of two, so the question would be asked if the developer mode
    // did not suppress it.
    setCompany({{d::CoCtrl::indexdate, Value(kToday.addDays(-30))}});
    {
        // Three users: the provided password is left alone, and the first is a developer.
        OpenTable users(store(layout.data), d::EUIS::kTable);
        users.go(1);
        users.replace(d::EUIS::username, Value("qzv tester wipo"));
        users.appendBlank();
        users.appendBlank();
    }
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_TRUE(g->devmode);
    // Neither the set-up message nor the re-index question appears, only the note that the mode is
    // on.
    EXPECT_EQ(dialogs.transcript(), kScreen + "note Starting DevMode = .t. (1000 ms) -> no key\n");
    EXPECT_TRUE(g->errorHandler); // errproc1 again after the availability tables
}

// A fixed printer list in place of the machine's own, so the results do not depend on where the
// tests run.
class InstalledPrinters : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Lobby Pole Display", "HP"}; }
    std::string systemDefault() const override { return "HP"; }
};

// Outside store mode both flags stay off whatever the record says. In store mode a port or a
// printer name is enough to use the pole display, but it is addressed by name only if an installed
// printer matches.
TEST_F(StartupTest, PoleDisplayOfAStoreWorkstation) {
    struct Case {
        const char* name;
        const char* mode;
        const char* printer;
        const char* port;
        bool usePolePtr;
        bool usePoleName;
    };
    const Case cases[] = {
        {"store, port only", "STORE", "", "COM1", true, false},
        {"store, installed printer", "STORE", " pole display ", "", true, true},
        {"store, printer not installed", "STORE", "Kitchen", "", true, false},
        {"store, none", "STORE", "", "", false, false},
        {"rent, port", "RENT", "Lobby", "COM1", false, false},
    };
    InstalledPrinters printers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        services.printers = &printers;
        setWorkstation(c.mode);
        {
            OpenTable ws(store(layout.control), d::WS::kTable);
            ws.go(1);
            ws.replace({{d::WS::poleptrnam, Value(c.printer)}, {d::WS::poleptrpor, Value(c.port)}});
        }
        ASSERT_EQ(start(), std::nullopt);
        EXPECT_EQ(g->gvUsePolePtr, c.usePolePtr);
        EXPECT_EQ(g->gvUsePoleName, c.usePoleName);
    }
}

// Checks the order of the window steps in store mode: all four windows are made, two of them are
// hidden, then all are positioned and the start window is activated last.
TEST_F(StartupTest, StoreModeMakesTheOrderWindowsHidesTwoAndBringsTheStartWindowForward) {
    install();
    setWorkstation("STORE");
    {
        OpenTable ws(store(layout.control), d::WS::kTable);
        ws.go(1);
        // This start form number leads to KytItmFm, the window activated at the end of the log.
        ws.replace(d::WS::startform, Value(5));
    }
    setCompany({{d::CoCtrl::layoutq, Value(true)}});
    ui::Toolkit toolkit;
    dialogs_fixture::Log log;
    dialogs_fixture::TestArea area;
    toolkit.windows.setArea(&area);
    // Held by pointer because the toolkit is given a reference to each window: a growing vector
    // moves the pointers, not the windows.
    std::vector<std::unique_ptr<dialogs_fixture::RecordingWindow>> windows;
    for (std::string_view name : {kAcctFrm, kShipFrm, kKytOrdFm, kKytItmFm}) {
        // The name is captured by value, as the loop variable is gone by the time start-up calls
        // the opener.
        toolkit.windows.setOpener(name, [&, name] {
            windows.push_back(
                std::make_unique<dialogs_fixture::RecordingWindow>(std::string(name), log, area));
            toolkit.windows.add(name, *windows.back());
        });
    }
    services.windows = &toolkit.windows;
    services.keyTraps = &toolkit.keyTraps;
    // No selects the fixed positions listed at the end of the expected log.
    dialogs.answer(Answer::No); // the enhanced item form
    ASSERT_EQ(start(), std::nullopt);
    EXPECT_EQ(log.text(), "icon ShipFrm CrdFle07.ico\n"
                          "hide ShipFrm\n"
                          "icon KytOrdFm CrdFle07.ico\n"
                          "hide KytOrdFm\n"
                          "icon AcctFrm CrdFle07.ico\n"
                          "icon KytItmFm CrdFle07.ico\n"
                          // No to the enhanced form: the fixed positions
                          "move AcctFrm 0,0\n"
                          "move ShipFrm 0,350\n"
                          "move KytOrdFm 46,194\n"
                          "move KytItmFm 114,1\n"
                          "activate KytItmFm\n");
    EXPECT_TRUE(toolkit.keyTraps.isTrapped({ui::TrapKey::F4}));
    EXPECT_EQ(dialogs.transcript(),
              kScreen + kProvided +
                  "message \"Layout Setup\" [YesNo] Use enhanced item form? -> No\n");
}

// On the first start NewData becomes the working Data folder, and the folder record is rewritten
// to match.
TEST_F(StartupTest, ShippedCompanyDataMovesIntoTheDataFolderOnTheFirstStart) {
    // The standard installation on drive C, shipped with its data in NewData.
    const fs::path cDrive = folder.make("cdrive");
    // Set before install because the globals are built there with this environment. It makes the
    // temporary folder act as drive C, against which the paths in the folder record are resolved.
    environment.set("ZENTU_DRIVE_MAP", "C=" + cDrive.string());
    install(d::InstallationKind::New, "cdrive/Pavoline");
    const fs::path quillar = cDrive / "Pavoline" / "Company1" / "Quillar";
    // Turns a normal installation into the shipped state: there is no Data folder, and the tables
    // lie under NewData.
    fs::rename(quillar / "Data", quillar / "NewData");
    {
        OpenTable dirList(store(layout.startIn), d::DirList::kTable);
        dirList.replace({{d::DirList::ctrldrv, Value("C")},
                         {d::DirList::ctrldir, Value("\\Pavoline\\Company1\\Quillar\\Control\\")},
                         {d::DirList::datadir, Value("\\Pavoline\\Company1\\Quillar\\NewData\\")}});
    }
    setWorkstation("RENT");
    ASSERT_EQ(start(), std::nullopt);

    EXPECT_EQ(g->datadir, "\\Pavoline\\Company1\\Quillar\\Data\\");
    // The path must be changed on disk as well as in the globals, or the next start would look for
    // NewData again. Trimming removes the field's padding.
    EXPECT_EQ(trimmed(g->workAreas().find("dirlist")->text(d::DirList::datadir)),
              "\\Pavoline\\Company1\\Quillar\\Data\\");
    EXPECT_FALSE(fs::exists(quillar / "NewData"));
    EXPECT_TRUE(fs::is_directory(quillar / "Data" / "Letters"));
    // The order table must have been opened from the new place, which shows that the move came
    // before the working set.
    EXPECT_EQ(fs::relative(g->workAreas().find("order")->store().folder(), quillar), "Data");
}

// The first start runs single-site with no shared files. The setting and the files change while
// the tables are closed, and reopening has to notice both.
TEST_F(StartupTest, OpenDBFsDecidesTheSiteModeAgain) {
    struct Case {
        const char* name;
        bool multisite;
        std::vector<std::string_view> sharedTables; // appeared in the shared folder meanwhile
        std::string shown;
        bool multiSite;
    };
    const Case cases[] = {
        {"company asks for multi-site, no company-wide file",
         true,
         {},
         "message \"\" [Ok] Company control file setting for Multiple Sites is on. / The folder "
         "for the compay-wide files is: / SHARED / The folder is incorect or it does not contain "
         "the file CmAvail.DBF / Please correct problem and restart program to operate in "
         "MultiSite mode. -> Ok\n",
         false},
        {"company-wide availability without its detail",
         false,
         {d::CmAvail::kTable, d::SiteInfo::kTable},
         "note Opening Common Files for Multiple Location. (3000 ms) -> no key\n"
         "note A Common File for Multiple Locations is MISSING.  Cannot do Company-Wide "
         "Reservations. (3000 ms) -> no key\n",
         false},
        {"every company-wide file but zip2store",
         false,
         {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable, d::SiteInfo::kTable},
         "note Opening Common Files for Multiple Location. (3000 ms) -> no key\n"
         "note A Common File for Multiple Locations is MISSING.  Cannot do zip code store "
         "assignments. (3000 ms) -> no key\n",
         true},
    };
    // The outcome is reported and the call returns: where start-up would end the program over a
    // missing availability file, OpenDBFs only shows the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(d::InstallationKind::New, c.name);
        setWorkstation("STORE");
        ASSERT_EQ(start(), std::nullopt);
        g->workAreas().closeAll();
        setCompany({{d::CoCtrl::multisite, Value(c.multisite)}});
        auto dataStore = store(layout.data);
        for (std::string_view table : c.sharedTables) {
            dataStore->createTable(d::findTable(table)->definition({}));
        }
        // Removes the texts of the first start, so that what remains comes from reopening alone.
        dialogs.clearTranscript();
        OpenDBFs(*g);
        std::string shown = c.shown;
        if (auto at = shown.find("SHARED"); at != std::string::npos) {
            shown.replace(at, 6, layout.data.generic_string() + "/");
        }
        EXPECT_EQ(dialogs.transcript(), shown);
        EXPECT_EQ(g->gvMultiSite, c.multiSite);
        // The company-wide availability opens whenever it exists, even where the missing detail
        // keeps the mode single-site. The sequence numbers open only in multi-site mode.
        EXPECT_EQ(isOpen("cmavail"), !c.sharedTables.empty());
        EXPECT_EQ(isOpen("seqnums"), c.multiSite);
        EXPECT_FALSE(isOpen("avail")); // STORE mode
    }
}

} // namespace
} // namespace zentu::shell

namespace zentu::shell {
namespace {

// The roll is due when the workstation date lies in a later year than the last roll. Only the
// years count: 1/1/2026 against 12/31/2026 is not due, against 1/1/2027 it is. An earlier year or
// an empty roll date never makes it due.
TEST(YearRollDue, TheWorkstationYearAgainstTheLastRoll) {
    fixture::TempFolder folder;
    auto store = engine::Store::open(folder.path(), true);
    store->createTable(d::CoCtrl::definition());
    OpenTable company(store, d::CoCtrl::kTable);
    company.appendBlank();
    struct Case {
        const char* name;
        engine::Date lastRoll;
        engine::Date wsDate;
        bool due;
    };
    const Case cases[] = {
        {"same year", engine::Date::fromYmd(2026, 1, 1), engine::Date::fromYmd(2026, 12, 31),
         false},
        {"the year turned", engine::Date::fromYmd(2026, 1, 1), engine::Date::fromYmd(2027, 1, 1),
         true},
        {"after the roll", engine::Date::fromYmd(2027, 1, 1), engine::Date::fromYmd(2027, 1, 2),
         false},
        {"a former-year date", engine::Date::fromYmd(2027, 1, 1),
         engine::Date::fromYmd(2026, 12, 30), false},
        {"no roll date", engine::Date(), engine::Date::fromYmd(2027, 1, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        company.replace(d::CoCtrl::lastrolldt, Value(c.lastRoll));
        // Writes the changed record before yearRollDue reads it.
        company.update();
        EXPECT_EQ(yearRollDue(company, c.wsDate), c.due);
    }
    fixture::TempFolder bare;
    auto other = engine::Store::open(bare.path(), true);
    // A company table from before the roll date existed. The missing column must give false and
    // not a failure, even for a date years ahead.
    other->createTable({"Co-Ctrl", {{"co_name", engine::FieldType::Character, 30}}, {}});
    OpenTable without(other, "Co-Ctrl");
    without.appendBlank();
    EXPECT_FALSE(yearRollDue(without, engine::Date::fromYmd(2030, 1, 1)));
}

// Three starts: one that refuses the roll, one on a second installation that accepts it, and a
// restart of that second one.
TEST_F(StartupTest, TheFirstStartOfANewYearOffersTheRollOnceAndNoEndsTheProgram) {
    const std::string question =
        "message \"A new year is starting.\" [YesNo] It's time to put the data collected last "
        "year / into the fields for previous year results  / and to initialize this year's data "
        "with zeroes. / These changes are done once per year and are not / reversible.  If you do "
        "NOT want to make these changes,  / then you should restart this program and specify a "
        "date  / from last year when prompted. /   / Do you want to make these changes now? -> ";
    install(d::InstallationKind::New, "no");
    setWorkstation("RENT");
    // The last roll was in 2025 and the clock stands in 2026, so the roll is due.
    setCompany({{d::CoCtrl::lastrolldt, Value(engine::Date::fromYmd(2025, 1, 1))}});
    dialogs.answer(Answer::No);
    // Refusing ends the program, since going on would add this year's figures to last year's; the
    // exact code is left open here.
    EXPECT_TRUE(start().has_value());
    EXPECT_NE(dialogs.transcript().find(question + "No\n"), std::string::npos)
        << dialogs.transcript();

    install(d::InstallationKind::New, "yes");
    setWorkstation("RENT");
    setCompany({{d::CoCtrl::lastrolldt, Value(engine::Date::fromYmd(2025, 1, 1))}});
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_NE(dialogs.transcript().find(question + "Yes\n"), std::string::npos);
    // The roll date becomes the day of the roll, not the first of January. Being in 2026, it keeps
    // the question away for the rest of the year.
    EXPECT_EQ(g->workAreas().find("co_ctrl")->date(d::CoCtrl::lastrolldt).ymd8(), kToday.ymd8());

    // The next start of the same year asks nothing.
    g->workAreas().closeAll();
    // Calling install here would make a new installation. Replacing only the globals restarts the
    // program on the same files, and the callbacks use the new object because they reach it
    // through the fixture.
    g = std::make_unique<Globals>(dialogs, environment, layout.startIn);
    g->setHost(&host);
    g->clock().set(kToday, 9, 0, 0);
    // The earlier text contains the question, so without clearing it the search below would find
    // the old one.
    dialogs.clearTranscript();
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(dialogs.transcript().find("A new year is starting."), std::string::npos);
    EXPECT_FALSE(g->gvRollNeeded);
}

} // namespace
} // namespace zentu::shell
