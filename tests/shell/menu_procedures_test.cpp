// The shell's menu procedures: their messages word for word, the master-schedule button, and
// the sibling programs started (or not) from the installation's program folder.
#include "shell/menu_procedures.h"

#include "platform/scripted_dialogs.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/procedure_registry.h"
#include "support/every_bar_inputs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace zentu::shell {
namespace {

namespace fs = std::filesystem;

// Windows as the procedures see them: a frontmost name and members' visibility.
class StandInWindows : public MenuWindows {
public:
    // Set directly by a test; no real window is opened.
    std::string top;
    std::map<std::string, bool, std::less<>> members; // "Window.member" of open windows

    std::string topWindowName() const override { return top; }
    // Three answers are possible: shown, hidden, or nullopt when the window is not open or has no
    // such member. A test makes a member exist by putting an entry such as "KytItmFm.MSOrdBtn"
    // into the map.
    std::optional<bool> memberShown(std::string_view window,
                                    std::string_view member) const override {
        auto it = members.find(std::string(window) + "." + std::string(member));
        return it == members.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    void showMember(std::string_view window, std::string_view member, bool shown) override {
        auto it = members.find(std::string(window) + "." + std::string(member));
        // Setting an unknown member does nothing. Writing through the map's index operator instead
        // would create the entry and make a closed window look open.
        if (it != members.end()) {
            it->second = shown;
        }
    }
};

class MenuProcedures : public testing::Test {
protected:
    MenuProcedures() : m_root(makeRoot()), globals(dialogs, platform::Environment{}, m_root) {
        globals.KytOEGV();
        // The folder name ends in a separator, and the programs are looked up in its "appoe"
        // subfolder, which is created empty. Each test puts in the siblings it needs, so by
        // default none is found.
        globals.pgmdir = (m_root / "pgm").string() + "/";
        fs::create_directories(m_root / "pgm" / "appoe");
    }
    ~MenuProcedures() override {
        // The error code overload is used so that a failed clean-up cannot throw from the
        // destructor.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    static fs::path makeRoot() {
        std::string pattern = (fs::temp_directory_path() / "zentu-menu-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        return fs::path(made);
    }

    fs::path programFolder() const { return m_root / "pgm" / "appoe"; }

    void writeFile(const fs::path& file, const std::string& bytes, bool executable) {
        // The stream is a temporary and is closed at the end of this statement. The file is
        // therefore complete before its permissions change, and no longer open for writing when a
        // procedure starts it; Linux refuses to run a file that is still being written.
        std::ofstream(file, std::ios::binary) << bytes;
        fs::permissions(file, executable ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
    }

    // A sibling that writes the arguments it got, one per line, beside itself.
    void writeRecordingSibling(std::string_view name) {
        // The brackets make blanks at the ends of an argument visible, so "WS1 " would be recorded
        // as "[WS1 ]". The redirection belongs to the loop as a whole, so the .args file is
        // created, empty, even when there are no arguments.
        writeFile(programFolder() / name,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.args\"\n",
                  true);
    }

    // Waits for the one child the procedure may have started; false when there is none.
    static bool collectChild() {
        // wait() blocks until a child ends, so what the sibling wrote is complete once this
        // returns true. With no child it returns -1 at once, which gives false. The result is only
        // meaningful while the test process starts no other children.
        int status = 0;
        return ::wait(&status) > 0;
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file. Tests that
    // expect no content therefore first check that the child ran.
    static std::string readFile(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_root;
    platform::ScriptedDialogs dialogs;
    Globals globals;
};

TEST_F(MenuProcedures, ShowFileNamesEveryFolderAsHeld) {
    // The folder values use backslashes and need not exist on disk, because ShowFile reports the
    // text as held, without converting or checking it.
    globals.tempdir = "data\\temp\\";
    globals.pgmdir = "\\zentu\\apppgms\\";
    globals.ctrldir = "C:\\zentu\\";
    globals.datadir = "data\\";
    globals.shareddir = "data\\"; // no shared folder named: the data folder stands in
    globals.IDataDir = "data\\";
    ShowFile(globals);
    EXPECT_EQ("message \"File Information\" [Ok] Your temporary files are in data\\temp\\ / "
              "Your programs files are in \\zentu\\apppgms\\ / Your start-in files are in "
              "C:\\zentu\\ / Your data files are in data\\ / Your shared files are in data\\ / "
              "Your central inventory files are in data\\ -> Ok\n",
              dialogs.transcript());
}

TEST_F(MenuProcedures, ShowVerReadsTheProgramsFileVersion) {
    using namespace std::string_view_literals; // the contents hold NUL bytes
    struct Case {
        const char* name;
        const char* folder;                       // the program subfolder as it is on disk
        // The sv suffix keeps the full length of the literal, so a NUL inside or at its end is
        // part of the contents. That is the whole difference between "7.0" with a closing NUL,
        // which is shown, and "3.1" without one, which counts as cut off. An entry that is empty,
        // like the decoy, is passed over for the next, and blanks around the version are trimmed.
        std::optional<std::string_view> contents; // nullopt: no program file
        const char* shown;
    } cases[] = {
        {"version after a decoy entry", "appoe",
         "\x7f"
         "ELF..ZENTU-FILE-VERSION=\0..ZENTU-FILE-VERSION=  2.4.1 \0tail"sv,
         "message \"System Information\" [Ok] Version is: 2.4.1 -> Ok\n"},
        {"folder in other letter case", "APPOE", "ZENTU-FILE-VERSION=7.0\0"sv,
         "message \"System Information\" [Ok] Version is: 7.0 -> Ok\n"},
        {"no version information", "appoe",
         "\x7f"
         "ELF plain bytes"sv,
         "message \"System Information\" [Ok] Version is:  -> Ok\n"},
        {"entry cut off at the end of the file", "appoe", "ZENTU-FILE-VERSION=3.1"sv,
         "message \"System Information\" [Ok] Version is:  -> Ok\n"},
        {"no program file", "appoe", std::nullopt,
         "message \"System Information\" [Ok] Version is:  -> Ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the folder of the previous case, so that "APPOE" is the only spelling on disk
        // when the lookup in other letter case is tested.
        fs::remove_all(m_root / "pgm");
        fs::create_directories(m_root / "pgm" / c.folder);
        if (c.contents) {
            writeFile(m_root / "pgm" / c.folder / "zentu", std::string(*c.contents), true);
        }
        // The transcript keeps growing from call to call, so it is emptied to compare one message
        // per case.
        dialogs.clearTranscript();
        ShowVer(globals);
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

TEST_F(MenuProcedures, MasterScheduleGetsTheWorkstationIdWithoutTrailingBlanks) {
    writeRecordingSibling(kMasterScheduleProgram);
    // The id is padded with blanks to ten characters, and the sibling must receive only "WS1".
    globals.gvWsId = "WS1       ";
    RunMSchd(globals);
    // ASSERT stops the test here if nothing was started, since there would then be no recorded
    // arguments to read. The empty transcript checked at the end shows that a successful start
    // gives no message.
    ASSERT_TRUE(collectChild());
    EXPECT_EQ("[WS1]\n", readFile(programFolder() / "zentu-master-schedule.args"));
    EXPECT_EQ("", dialogs.transcript());
}

TEST_F(MenuProcedures, DailyStatusGetsNoArgument) {
    writeRecordingSibling(kDailyStatusProgram);
    RunDStat(globals);
    ASSERT_TRUE(collectChild());
    EXPECT_EQ("", readFile(programFolder() / "zentu-daily-status.args"));
    EXPECT_EQ("", dialogs.transcript());
}

// No sibling is written, so each procedure must report its own program by name and return without
// starting a child.
TEST_F(MenuProcedures, MissingSiblingIsReportedAndNothingStarts) {
    RunDStat(globals);
    RunMSchd(globals);
    EXPECT_FALSE(collectChild());
    EXPECT_EQ("message \"\" [Ok] Daily Status Program not found. -> Ok\n"
              "message \"\" [Ok] Master Schedule Program not found. -> Ok\n",
              dialogs.transcript());
}

TEST_F(MenuProcedures, SiblingThatCannotStartIsNotReportedAsStarted) {
    // The file exists but has no execute permission, so the lookup succeeds and the start fails.
    // This must give a different message from a missing program, and no child may be left to
    // collect.
    writeFile(programFolder() / kMasterScheduleProgram, "not a program", false);
    RunMSchd(globals);
    EXPECT_FALSE(collectChild());
    // Only the beginning of the message is compared; the text after the slash is left open and
    // printed if the check fails.
    EXPECT_TRUE(dialogs.transcript().starts_with(
        "message \"\" [Ok] Master Schedule Program could not be started. / "))
        << dialogs.transcript();
}

TEST_F(MenuProcedures, TopWinIdNamesTheFrontWindowAsTheProgramAddressesIt) {
    StandInWindows windows;
    windows.top = "KytItmFm";
    TopWinId(globals, windows);
    // The name is shown in capitals, although the window gives it as "KytItmFm".
    EXPECT_EQ("message \"\" [Ok] Window on top is: KYTITMFM -> Ok\n", dialogs.transcript());
}

TEST_F(MenuProcedures, MasterScheduleButtonToggles) {
    struct Case {
        const char* name;
        bool shownAtStart;
        int choices;
        bool shownAfter;
    } cases[] = {
        {"client edition starts shown: first choice hides", true, 1, false},
        {"elsewhere starts hidden: first choice shows", false, 1, true},
        {"twice leaves it as it was", false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInWindows windows;
        windows.members["KytItmFm.MSOrdBtn"] = c.shownAtStart;
        windows.members["KytItmFm.Other"] = true;
        for (int i = 0; i < c.choices; ++i) {
            MSOrdBtn(windows);
        }
        EXPECT_EQ(c.shownAfter, windows.members["KytItmFm.MSOrdBtn"]);
        EXPECT_TRUE(windows.members["KytItmFm.Other"]);
    }
}

TEST_F(MenuProcedures, CopyHelpExplainsTheViewFormsCopyButton) {
    CopyHelp(globals);
    EXPECT_EQ("message \"Note\" [Ok] Select View Orders from the top menu to display the Order "
              "View Form / for the order you want to copy.  Then use the Copy button / at the "
              "top of this form to start making the copy. -> Ok\n",
              dialogs.transcript());
}

TEST_F(MenuProcedures, LoginBarHasAProcedureOnlyWithALoginDialog) {
    StandInWindows windows;
    ProcedureRegistry without;
    // The empty braces stand for having no login dialog. Since the registry throws on an empty
    // function, LoginUser has to be left out in this case and not registered without a body.
    registerMenuProcedures(without, {globals, windows, {}});
    EXPECT_FALSE(without.isRegistered("LoginUser"));

    int logins = 0;
    // A new registry is needed, because registering the same procedures a second time in the first
    // one would throw.
    ProcedureRegistry with;
    registerMenuProcedures(with, {globals, windows, [&] { ++logins; }});
    EXPECT_TRUE(with.run("LoginUser"));
    EXPECT_EQ(1, logins);
}

// The bars of every menu a workstation can get whose procedure no subsystem has registered
// yet. A subsystem that registers a procedure takes its lines out of the fixture.
TEST_F(MenuProcedures, BarsStillWithoutProcedure) {
    StandInWindows windows;
    ProcedureRegistry registry;
    registerMenuProcedures(registry, {globals, windows, {}});

    // The set merges procedures that occur in several menus and sorts the names by character
    // value. The fixture must list each name once, in that order.
    std::set<std::string> names;
    for (const char* mode : {"RENT", "STORE"}) {
        for (bool clientEdition : {false, true}) {
            // Two modes times two editions give four menus, each built with inputs meant to show
            // its conditional bars.
            const MainMenuInputs in = test::everyBarShown(mode, clientEdition);
            for (const auto& line : barsWithoutProcedure(KytOEM1(in), registry)) {
                // Takes the text after the last arrow, whose four characters are skipped: a line
                // ending in " -> PickLoc" gives "PickLoc". Searching from the end keeps an arrow
                // within a caption from cutting the line too early.
                names.insert(line.substr(line.rfind(" -> ") + 4));
            }
        }
    }
    std::string missing;
    for (const auto& name : names) {
        missing += name + "\n";
    }
    auto fixture = fs::path(ZENTU_MENU_FIXTURES) / "without_procedure.txt";
    EXPECT_EQ(readFile(fixture), missing);
}

} // namespace
} // namespace zentu::shell
