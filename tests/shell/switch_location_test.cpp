// Switching between two locations of one folder record: a RENT location "Main" and a STORE
// location "Outlet" with a data, temp and control folder of its own.
#include "data/availability.h"
#include "data/catalog.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/installation.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "shell/folders.h"
#include "shell/main_menu.h"
#include "shell/switch_location.h"
#include "shell/window_layout.h"
#include "spine_fixture.h"
#include "ui/window_registry.h"

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

namespace d = data;
namespace fs = std::filesystem;
using engine::OpenTable;
using engine::Value;

// A window stand-in that records what is done to it and leaves the registry when released.
class StandInWindow : public ui::ProgramWindow {
public:
    // Puts the new window in the registry under its name, so code that looks windows up there
    // finds it. The body uses m_name because the parameter has already been moved from.
    StandInWindow(std::string name, ui::WindowRegistry& registry, std::vector<std::string>& log)
        : m_name(std::move(name)), m_registry(registry), m_log(log) {
        m_registry.add(m_name, *this);
    }
    void show() override {
        m_shown = true;
        m_log.push_back("show " + m_name);
    }
    void hide() override {
        m_shown = false;
        m_log.push_back("hide " + m_name);
    }
    // Goes through show(), so an activation appears in the log as a "show" line and cannot be told
    // apart from one.
    void activate() override { show(); }
    // Refreshing, moving and focusing leave no trace in the log, so the expected window logs below
    // neither require nor forbid them.
    void refresh() override {}
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return m_shown; }
    void focusControl(std::string_view) override {}
    // Logs just the file name of the icon, which keeps the expected text free of the folder it was
    // taken from.
    void setIcon(const std::string& icon) override {
        m_log.push_back("icon " + m_name + " " + fs::path(icon).filename().string());
    }
    // Leaves the registry but does not destroy the object: the fixture's made list still owns it,
    // so a caller that holds a reference during the release stays valid.
    void release() override {
        m_log.push_back("release " + m_name);
        m_registry.remove(m_name, *this);
    }

private:
    std::string m_name;
    ui::WindowRegistry& m_registry;
    std::vector<std::string>& m_log;
    // A window counts as shown from construction on, without a "show" line, so opening one through
    // the registry logs just its "start" line.
    bool m_shown = true;
};

// Builds two real installations in a temporary folder, brings the program up at the first one and
// leaves it there. The tests then script an answer, call PickLoc and compare text snapshots of the
// work areas, globals, menu pads and window log.
class SwitchLocationTest : public ::testing::Test {
protected:
    // The order matters: both locations must be named before the folder record is copied, and the
    // openers and services must be in place before startAtMain, which opens windows and runs a
    // first switch.
    SwitchLocationTest() {
        main = d::makeInstallation(folder.path() / "main", d::InstallationKind::New);
        outlet = d::makeInstallation(folder.path() / "outlet", d::InstallationKind::New);
        setLocation(main, "Main", "RENT", "Alpha Rentals");
        setLocation(outlet, "Outlet", "STORE", "Beta Outlet");
        // The second location is the second record of the first location's folder record.
        {
            // The outlet's own folder record already carries the name "Outlet" from setLocation,
            // so the copy appended to the main table brings the name and the folders along as
            // record 2.
            OpenTable own(store(outlet.startIn), d::DirList::kTable);
            OpenTable dirList(store(main.startIn), d::DirList::kTable);
            dirList.append(own.scatter());
        }
        setUser(main, "PAT", "P1", "MASTER");

        g = std::make_unique<Globals>(dialogs, environment, main.startIn);
        g->setHost(&host);
        g->KytOEGV();
        for (std::string_view window : {kAcctFrm, kShipFrm, kKytOrdFm, kKytItmFm, kNaltoFrm}) {
            const std::string name(window);
            windows.setOpener(name, [this, name] {
                log.push_back("start " + name);
                made.push_back(std::make_unique<StandInWindow>(name, windows, log));
            });
        }
        services.windows = &windows;
        services.menu = &menu;
        services.showMainMenu = [this](const MainMenu&) { log.push_back("menu shown"); };
        services.setCaption = [this](const std::string& caption) {
            log.push_back("caption " + caption);
        };
        // OrdInit and MkLkVars are replaced by log lines, so the tests check when the switch calls
        // them and not what they do.
        services.OrdInit = [this](Globals&) { log.push_back("OrdInit"); };
        services.MkLkVars = [this](Globals&) { log.push_back("MkLkVars"); };
        startAtMain();
    }

    // Runs before the members are destroyed, so the work areas are closed while the temporary
    // folder with their tables still exists.
    ~SwitchLocationTest() override {
        if (g) {
            g->workAreas().closeAll();
        }
    }

    // Opens the folder afresh by path, apart from the program's work areas. The code here that
    // adds a table to a folder opens its store with true instead.
    static std::shared_ptr<engine::Store> store(const fs::path& folder) {
        return engine::Store::open(folder, false);
    }

    // The location's name, the workstation's start mode (a WS record in the control folder,
    // as start-up leaves it after the first run) and the company's name.
    static void setLocation(const d::InstallationLayout& at, const std::string& name,
                            const std::string& mode, const std::string& company) {
        OpenTable dirList(store(at.startIn), d::DirList::kTable);
        dirList.go(1);
        dirList.replace(d::DirList::locname, Value(name));
        auto control = engine::Store::open(at.control, true);
        // The control folder may not have the table yet. Copying just the structure from the temp
        // folder means that no records come along, so the one appended below is the first in a
        // table made here.
        if (!control->hasTable(d::WS::kTable)) {
            store(at.temp)->copyTable(d::WS::kTable, *control, d::WS::kTable,
                                      engine::Store::CopyMode::StructureOnly);
        }
        OpenTable ws(control, d::WS::kTable);
        // The id is written in lower case, while the tests expect the program to report it as WS1.
        ws.append({{std::string(d::WS::wsid), Value("ws1")},
                   {std::string(d::WS::startmode), Value(mode)}});
        OpenTable co(store(at.data), d::CoCtrl::kTable);
        co.go(1);
        co.replace(d::CoCtrl::co_name, Value(company));
    }

    // Overwrites the first user record but leaves its stored password field as the installation
    // made it. The tests that need the password asked for, or rejected, depend on this.
    static void setUser(const d::InstallationLayout& at, const std::string& name,
                        const std::string& code, const std::string& rights) {
        OpenTable users(store(at.data), d::EUIS::kTable);
        users.go(1);
        users.replace({{d::EUIS::username, Value(name)},
                       {d::EUIS::usercode, Value(code)},
                       {d::EUIS::userrights, Value(rights)}});
    }

    // The outlet keeps a copy of the main location's users, under its own name for the user.
    void shareUsers(const std::string& name, const std::string& code, const std::string& rights) {
        OpenTable own(store(main.data), d::EUIS::kTable);
        // Emptying a table with zap needs exclusive use, so the outlet's users must not be open
        // elsewhere when this runs.
        OpenTable users(store(outlet.data), d::EUIS::kTable, engine::UseMode::Exclusive);
        users.zap();
        // A stranger goes in first, so the matching user is record 2. A switch that simply took
        // the first record would report SOMEONE ELSE.
        users.append({{std::string(d::EUIS::username), Value("SOMEONE ELSE")}});
        // Copies the whole main record, stored password field included, which lets the switch
        // recognise the user without asking. The replace that follows acts on this newly appended
        // record and changes just the name, code and rights.
        users.append(own.scatter());
        users.replace({{d::EUIS::username, Value(name)},
                       {d::EUIS::usercode, Value(code)},
                       {d::EUIS::userrights, Value(rights)}});
    }

    // The program as start-up leaves it at the main location, with the user PAT logged in.
    void startAtMain() {
        OpenTable* dirList = &g->workAreas().use(store(main.startIn), d::DirList::kTable);
        dirList->go(1);
        setdirs(*g);
        // The table is opened and positioned again after setdirs and the pointer is taken anew, so
        // nothing here relies on the work area surviving that call.
        dirList = &g->workAreas().use(store(main.startIn), d::DirList::kTable);
        dirList->go(1);
        OpenTable users(store(main.data), d::EUIS::kTable);
        users.go(1);
        // This is the password field as stored in the table, not a typed password, and swtchloc
        // receives it in that form.
        const std::string record = users.text(d::EUIS::userpswd);
        MainMenuInputs atStart;
        atStart.gvStartMode = "RENT";
        // Matches the two folder records, Main and Outlet, that the constructor leaves in the
        // table.
        atStart.dirListRecords = 2;
        // Assigns into the existing member, so the pointer in services.menu stays valid when a
        // test calls startAtMain again.
        menu = KytOEM1(atStart);
        for (std::string_view window : {kAcctFrm, kShipFrm, kKytOrdFm, kKytItmFm}) {
            windows.open(window);
        }
        swtchloc(*g, services, record);
        // Fixes a known selected work area, which NoPickOrTheLocationInUseChangesNothing expects
        // to find unchanged. The log is cleared last so that it holds just what the test itself
        // causes.
        g->workAreas().select(d::TmpItems::kTable);
        log.clear();
    }

    // One line per open work area: alias, folder under the test folder, mode, tag.
    std::string openTables() const {
        std::string text;
        // Lines follow the order in which forEach visits the work areas, so a comparison with the
        // whole text also checks that order. A table with a tag reads, for example, "tmpitems
        // outlet/Temp/WS1 exclusive [linenumbr]".
        g->workAreas().forEach([&](const OpenTable& table) {
            text += table.alias() + " " +
                    fs::relative(table.store().folder(), folder.path()).generic_string() + " " +
                    (table.mode() == engine::UseMode::Exclusive  ? "exclusive"
                     : table.mode() == engine::UseMode::ReadOnly ? "read-only"
                                                                 : "shared") +
                    (table.buffering() == engine::Buffering::Row ? " buffered" : "") +
                    (table.order().empty() ? "" : " [" + table.order() + "]") + "\n";
        });
        return text;
    }

    std::string globals() const {
        // Resolves the stored text to a real path first, then makes it relative to the test
        // folder, so the result does not depend on where the temporary folder lies.
        const auto folderOf = [&](const std::string& text) {
            return fs::relative(g->paths().resolve(text), folder.path()).generic_string();
        };
        // Drops trailing blanks. For "PAT  " the last other character is at 2, giving substr(0,
        // 3). For a blank or empty text the search returns npos, and npos + 1 wraps to 0, giving
        // an empty string.
        const auto trim = [](const std::string& text) {
            return text.substr(0, text.find_last_not_of(' ') + 1);
        };
        return "mode " + g->gvStartMode + ", ws " + trim(g->gvWsId) + ", company " +
               trim(g->gvCompany) + "\nuser " + trim(g->gvUser) + " / " + trim(g->gvUserCd) +
               " / " + g->gvUserRights + "\ndata " + folderOf(g->datadir) + ", inventory " +
               folderOf(g->IDataDir) + ", temp " + folderOf(g->tempdir) + "\nmulti-site " +
               (g->gvMultiSite ? "yes" : "no") + ", zips " + (g->gvUseZips ? "yes" : "no") + "\n";
    }

    // Each name is followed by a blank, the last one too, so the expected texts end with a blank.
    std::string pads() const {
        std::string text;
        for (const MenuPad& pad : menu.pads()) {
            text += pad.name + " ";
        }
        return text;
    }

    std::string windowLog() const {
        std::string text;
        for (const std::string& line : log) {
            text += line + "\n";
        }
        return text;
    }

    // The customers in record order: record number and account number.
    std::string customers() const {
        // Reads through a table of its own with no tag set, hence the record order. The brackets
        // make a blank account number visible.
        OpenTable table(store(outlet.data), d::AcctInfo::kTable);
        std::string text;
        for (table.goTop(); !table.eof(); table.skip()) {
            text += std::to_string(table.recno()) + " [" + table.text(d::AcctInfo::acctnum) + "] " +
                    table.text(d::AcctInfo::accttypnum) + "\n";
        }
        return text;
    }

    fs::path useSharedFolders();

    // Declared first and so destroyed last, after the members that may still refer to files below
    // it.
    fixture::TempFolder folder;
    d::InstallationLayout main;
    d::InstallationLayout outlet;
    platform::ScriptedDialogs dialogs;
    platform::Environment environment;
    fixture::RecordingHost host;
    std::unique_ptr<Globals> g;
    ui::WindowRegistry windows;
    // Keeps released windows alive until the fixture goes, since release() merely takes them out
    // of the registry.
    std::vector<std::unique_ptr<StandInWindow>> made;
    std::vector<std::string> log;
    MainMenu menu;
    SwitchServices services;
};

// The work areas expected at the outlet in STORE mode, in order. The folder table stays the main
// location's, because the list of locations is read from there; the rest come from the outlet. The
// availability tables avail, availdtl and wkavail are absent, as they belong to the RENT location.
const char* const kOutletTables =
    "dirlist main shared\n"
    "euis outlet/Company1/Quillar/Data shared\n"
    "cashtrns outlet/Company1/Quillar/Data shared buffered [cashrpt]\n"
    "ws outlet/Company1/Quillar/Control shared\n"
    "help outlet/Company1/Quillar/Data read-only\n"
    "co_ctrl outlet/Company1/Quillar/Data shared buffered\n"
    "orderlog outlet/Temp/WS1 exclusive\n"
    "itemlog outlet/Temp/WS1 exclusive\n"
    "invt outlet/Company1/Quillar/Data shared buffered [itemnum]\n"
    "order outlet/Company1/Quillar/Data shared buffered\n"
    "orditem outlet/Company1/Quillar/Data shared buffered\n"
    "lookup outlet/Company1/Quillar/Data shared buffered\n"
    "cusdscnt outlet/Company1/Quillar/Data read-only buffered "
    "[custstyle]\n"
    "acctinfo outlet/Company1/Quillar/Data shared buffered "
    "[cbacctnum]\n"
    "shipto outlet/Company1/Quillar/Data shared buffered\n"
    "tmpship outlet/Temp/WS1 exclusive\n"
    "miscdata outlet/Temp/WS1 exclusive\n"
    "tmporder outlet/Temp/WS1 exclusive\n"
    "vuitems outlet/Temp/WS1 exclusive\n"
    "tmpitems outlet/Temp/WS1 exclusive [linenumbr]\n"
    "ivcmas outlet/Company1/Quillar/Data shared buffered\n"
    "arrecap outlet/Company1/Quillar/Data shared buffered\n"
    "artrns outlet/Company1/Quillar/Data shared buffered\n"
    "ivcrecap outlet/Company1/Quillar/Data shared buffered\n"
    "ldgrmstr outlet/Company1/Quillar/Data shared buffered\n"
    "ledger outlet/Company1/Quillar/Data shared buffered\n"
    "invttrac outlet/Company1/Quillar/Data shared buffered [itemnumdt]\n"
    "kit outlet/Company1/Quillar/Data shared buffered\n"
    "repeats outlet/Company1/Quillar/Data shared\n"
    "vendor outlet/Company1/Quillar/Data shared buffered [acctnum]\n"
    "tmpavail outlet/Temp/WS1 exclusive\n";

TEST_F(SwitchLocationTest, SwitchesToTheOtherLocationAndBack) {
    // A different name, code and rights for the same user show that the globals were filled from
    // the outlet's user table and not carried over.
    shareUsers("PATRICIA", "P2", "CLERK");
    EXPECT_EQ(pads(),
              "quitpad getpad viewpad ordactspad filepad reportpad prodpad miscpad editpad ");
    // Answers count from 0: 0 is Main and 1 is Outlet, which is record 2 of the folder table.
    dialogs.answerChoice(1);
    PickLoc(*g, services);

    EXPECT_EQ(dialogs.transcript(), "choose \"Select One\" Main / Outlet -> Outlet\n");
    EXPECT_EQ(globals(), "mode STORE, ws WS1, company Beta Outlet\n"
                         "user PATRICIA / P2 / CLERK\n"
                         "data outlet/Company1/Quillar/Data, inventory "
                         "outlet/Company1/Quillar/Data, temp outlet/Temp/WS1\n"
                         "multi-site no, zips no\n");
    EXPECT_EQ(openTables(), kOutletTables);
    // STORE mode: no Production pad, no delivery or order header window.
    EXPECT_EQ(pads(), "quitpad getpad viewpad ordactspad filepad reportpad miscpad editpad ");
    // The item window is released at the start and opened anew near the end, while the delivery
    // and order header windows are just hidden. AcctFrm does not appear because the switch leaves
    // it alone.
    EXPECT_EQ(windowLog(), "release KytItmFm\n"
                           "MkLkVars\n"
                           "hide ShipFrm\n"
                           "hide KytOrdFm\n"
                           "menu shown\n"
                           "caption STORE Order Entry - Outlet\n"
                           "start KytItmFm\n"
                           "icon KytItmFm CrdFle07.ico\n"
                           "OrdInit\n");
    EXPECT_EQ(g->workAreas().selected()->alias(), "miscdata");
    EXPECT_EQ(g->workAreas().find(d::DirList::kTable)->recno(), 2);
    EXPECT_EQ(g->workAreas().find(d::TmpOrder::kTable)->recordCount(), 1);

    // Back to the RENT location: its availability and the Production pad come back.
    log.clear();
    dialogs.answerChoice(0);
    PickLoc(*g, services);
    EXPECT_EQ(globals(), "mode RENT, ws WS1, company Alpha Rentals\n"
                         "user PAT / P1 / MASTER\n"
                         "data main/Company1/Quillar/Data, inventory "
                         "main/Company1/Quillar/Data, temp main/Temp/WS1\n"
                         "multi-site no, zips no\n");
    const std::string tables = openTables();
    // The three lines are searched as one block, so they must be adjacent and in this order. The
    // other tables are left to the full comparison made for the outlet above.
    EXPECT_NE(tables.find("avail main/Company1/Quillar/Data shared buffered [dtpart]\n"
                          "availdtl main/Company1/Quillar/Data shared buffered [dtpartord]\n"
                          "wkavail main/Temp/WS1 exclusive\n"),
              std::string::npos)
        << tables;
    EXPECT_EQ(g->workAreas().find(d::WkAvail::kTable)->recordCount(), 2);
    EXPECT_EQ(pads(),
              "quitpad getpad viewpad ordactspad filepad reportpad prodpad miscpad editpad ");
    // Same sequence as on the way out, with "show" in place of "hide": the two windows were kept
    // and need no new start.
    EXPECT_EQ(windowLog(), "release KytItmFm\n"
                           "MkLkVars\n"
                           "show ShipFrm\n"
                           "show KytOrdFm\n"
                           "menu shown\n"
                           "caption RENT Order Entry - Main\n"
                           "start KytItmFm\n"
                           "icon KytItmFm CrdFle07.ico\n"
                           "OrdInit\n");
}

TEST_F(SwitchLocationTest, KeepingTheWorkingOrderKeepsEverything) {
    int asked = 0;
    // PickLoc must ask this before it offers the locations. Returning false ends it there, which
    // is why the dialog transcript stays empty.
    g->settleWorkingOrder = [&](Globals&) {
        ++asked;
        return false; // Cancel: the user stays with the order
    };
    // Selects another work area than startAtMain left and clears its tag, so that a switch which
    // restored its usual selection or order would show up in the checks below.
    g->workAreas().select(d::AcctInfo::kTable);
    g->workAreas().selected()->setOrder("");
    const std::string before = openTables() + globals();

    PickLoc(*g, services);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(openTables() + globals(), before);
    EXPECT_EQ(windowLog(), "");
    EXPECT_EQ(g->workAreas().selected()->alias(), "acctinfo");
    EXPECT_EQ(g->workAreas().selected()->order(), "");
}

TEST_F(SwitchLocationTest, NoPickOrTheLocationInUseChangesNothing) {
    {
        OpenTable dirList(store(main.startIn), d::DirList::kTable);
        // Adds a third record with a blank name to the folder table that the program already has
        // open. Choice 2 picks it.
        dirList.append({{std::string(d::DirList::locname), Value("   ")}});
    }
    struct Case {
        const char* name;
        std::optional<std::size_t> choice;
        std::int64_t selectedrn;
    };
    // selectedrn is the picked record number, counted from 1, or 0 without a usable pick: choice 0
    // gives 1, while the unnamed record gives 0 although it is record 3.
    const Case cases[] = {
        {"abandoned", std::nullopt, 0},
        {"location in use", 0, 1},
        {"location without a name", 2, 0},
    };
    g->settleWorkingOrder = [](Globals&) { return true; };
    const std::string before = openTables() + globals();
    // The rounds share one fixture without a reset, and one snapshot serves them all, because no
    // round may change anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.answerChoice(c.choice);
        PickLoc(*g, services);
        EXPECT_EQ(openTables() + globals(), before);
        EXPECT_EQ(windowLog(), "");
        EXPECT_EQ(g->selectedrn, c.selectedrn);
        EXPECT_EQ(g->workAreas().find(d::DirList::kTable)->recno(), 1);
        EXPECT_EQ(g->workAreas().selected()->alias(), "tmpitems");
    }
}

TEST_F(SwitchLocationTest, AsksThePasswordWhereTheUsersAreTheLocationsOwn) {
    // The outlet's users are its own: the same password under another salt.
    setUser(outlet, "PAT AT OUTLET", "O1", "ADMIN");
    int asked = 0;
    services.askPassword = [&]() -> std::optional<std::string> {
        ++asked;
        return "KB7";
    };
    dialogs.answerChoice(1);
    PickLoc(*g, services);
    EXPECT_EQ(asked, 1);
    // Cuts the text before its "data" line, leaving the mode and user lines to compare.
    EXPECT_EQ(globals().substr(0, globals().find("data")),
              "mode STORE, ws WS1, company Beta Outlet\nuser PAT AT OUTLET / O1 / ADMIN\n");
}

TEST_F(SwitchLocationTest, EndsTheProgramWhereTheUserIsUnknown) {
    struct Case {
        const char* name;
        bool asks;
    };
    // The outlet's users are left as the installation made them, so the stored field does not
    // match. The first case has no askPassword to fall back on; the second gets a wrong answer.
    // Both must end alike.
    const Case cases[] = {{"password not asked", false}, {"wrong password", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.askPassword = nullptr;
        if (c.asks) {
            services.askPassword = [] { return std::optional<std::string>("WRONG"); };
        }
        // The dialogs and the host live across both rounds, so what they recorded must be cleared
        // for each round's exact comparison.
        dialogs.clearTranscript();
        host.calls.clear();
        dialogs.answerChoice(1);
        // Ending here is an orderly exit with code 0, after the message has been shown, the tables
        // closed and the host's window put back.
        EXPECT_EQ(fixture::exitCodeOf([&] { PickLoc(*g, services); }), std::optional<int>(0));
        EXPECT_EQ(dialogs.transcript(),
                  "choose \"Select One\" Main / Outlet -> Outlet\n"
                  "message \"Ending Program\" [Ok] Cannot switch to mode/location where your User "
                  "Id and Password are invalid. -> Ok\n");
        EXPECT_EQ(openTables(), "");
        EXPECT_EQ(host.transcript(), "clear main window\nresize 1024x768\nrelease windows\n"
                                     "remove key traps\ndefault menu bar\n");
        // The next round starts from the main location again.
        g->workAreas().closeAll();
        startAtMain();
    }
}

TEST_F(SwitchLocationTest, AppendsThePlaceholderCustomersWithoutWritingOverRecordsOneAndTwo) {
    shareUsers("PAT", "P1", "MASTER");
    {
        OpenTable customers(store(outlet.data), d::AcctInfo::kTable);
        // Relies on a new installation having at least two customer records. Turning those into
        // real customers means that placeholders written to fixed positions 1 and 2 would destroy
        // them.
        customers.go(1);
        customers.replace({{d::AcctInfo::acctnum, Value("100001")},
                           {d::AcctInfo::accttypnum, Value("CB100001")}});
        customers.go(2);
        customers.replace({{d::AcctInfo::acctnum, Value("100002")},
                           {d::AcctInfo::accttypnum, Value("CB100002")}});
    }
    dialogs.answerChoice(1);
    PickLoc(*g, services);
    // Closes the program's own tables before the file is read back through a separate one.
    g->workAreas().closeAll();
    // The two real customers keep their places and the placeholders follow as 3 and 4: one with a
    // blank number of six characters, one with 000001.
    EXPECT_EQ(customers(), "1 [100001] CB100001\n"
                           "2 [100002] CB100002\n"
                           "3 [      ] CB      \n"
                           "4 [000001] CB000001\n");
}

// The outlet's shared and local shared folders, made empty, and named in its folder record.
fs::path SwitchLocationTest::useSharedFolders() {
    const fs::path shared = folder.path() / "outlet-shared";
    const fs::path local = folder.path() / "outlet-local";
    for (const fs::path& path : {shared, local}) {
        // Clears what an earlier round left, including tables the switch made itself. The work
        // areas must be closed by then, as the tables in these folders would otherwise still be in
        // use.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    OpenTable dirList(store(main.startIn), d::DirList::kTable);
    // Record 2 of the main location's table is the outlet. The switch reads the folders from
    // there, so the outlet's own copy of the record is left as it is.
    dirList.go(2);
    dirList.replace({{d::DirList::shareddir, Value(shared.string() + "/")},
                     {d::DirList::lshareddir, Value(local.string() + "/")}});
    return shared;
}

TEST_F(SwitchLocationTest, MultiSiteOperationNeedsEveryCompanyWideFileAndSaysNothing) {
    struct Case {
        const char* name;
        std::vector<std::string_view> files;
        const char* tables; // the company-wide tables open after the switch
        const char* multiSite;
    };
    // Each company-wide table that exists is opened, but multi-site operation needs the three
    // together. With one missing, the flag stays off, seqnums is not opened and no message is
    // shown.
    const Case cases[] = {
        {"every file",
         {d::CmAvail::kTable, d::CmAvlDtl::kTable, d::CmInvt::kTable},
         "cmavail outlet-shared shared\n"
         "cmavldtl outlet-shared shared\n"
         "cminvt outlet-shared shared\n"
         "seqnums outlet-local shared buffered\n",
         "multi-site yes"},
        {"without the company-wide inventory",
         {d::CmAvail::kTable, d::CmAvlDtl::kTable},
         "cmavail outlet-shared shared\n"
         "cmavldtl outlet-shared shared\n",
         "multi-site no"},
        {"without the booking detail",
         {d::CmAvail::kTable, d::CmInvt::kTable},
         "cmavail outlet-shared shared\n",
         "multi-site no"},
    };
    shareUsers("PAT", "P1", "MASTER");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shared = useSharedFolders();
        {
            auto store = engine::Store::open(shared, true);
            for (std::string_view table : c.files) {
                store->createTable(d::findTable(table)->definition({}));
            }
        }
        dialogs.clearTranscript();
        dialogs.answerChoice(1);
        PickLoc(*g, services);

        std::string companyWide;
        g->workAreas().forEach([&](const OpenTable& table) {
            // Matches outlet-shared and outlet-local. The outlet's own tables lie in folders named
            // Data, Control or WS1 and are left out.
            if (table.store().folder().filename().string().starts_with("outlet-")) {
                companyWide +=
                    table.alias() + " " + table.store().folder().filename().string() + " " +
                    (table.buffering() == engine::Buffering::Row ? "shared buffered" : "shared") +
                    "\n";
            }
        });
        EXPECT_EQ(companyWide, c.tables);
        EXPECT_NE(globals().find(c.multiSite), std::string::npos) << globals();
        EXPECT_EQ(dialogs.transcript(), "choose \"Select One\" Main / Outlet -> Outlet\n");
        // Open just in the first case. The local folder was emptied and the test puts nothing in
        // it, so the switch itself must have made this table and its single record.
        if (OpenTable* numbers = g->workAreas().find(d::SeqNums::kTable)) {
            EXPECT_EQ(numbers->recordCount(), 1);
        }
        // Closing comes first, because the next round deletes the shared folders; startAtMain then
        // puts the program back at the main location.
        g->workAreas().closeAll();
        startAtMain();
    }
}

TEST_F(SwitchLocationTest, OpensTheInventoryFromASharedInventoryFolder) {
    shareUsers("PAT", "P1", "MASTER");
    const fs::path shared = useSharedFolders();
    // The inventory is the one table placed in the shared folder, so the company-wide tables play
    // no part here.
    engine::Store::open(shared, true)->createTable(d::Invt::definition());
    {
        OpenTable company(store(outlet.data), d::CoCtrl::kTable);
        company.go(1);
        // Set in the outlet's company record, which the switch has to read before it can decide
        // where the inventory lies.
        company.replace(d::CoCtrl::shareinvt, Value(true));
    }
    dialogs.answerChoice(1);
    PickLoc(*g, services);
    // The comma ends the folder's name, so a longer name or a subfolder would not match.
    EXPECT_NE(globals().find("inventory outlet-shared,"), std::string::npos) << globals();
    const std::string tables = openTables();
    EXPECT_NE(tables.find("invt outlet-shared shared buffered [itemnum]\n"), std::string::npos)
        << tables;
    // The outlet's own inventory must not be open next to the shared one.
    EXPECT_EQ(tables.find("invt outlet/"), std::string::npos) << tables;
}

} // namespace
} // namespace zentu::shell
