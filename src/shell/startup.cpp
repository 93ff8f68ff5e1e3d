/*
 * Takes the program from a cleared main window to a running, closable state, or ends it with a
 * message. runStartup builds one Startup object on the stack and calls run(), whose private
 * methods each do one stage and hand results on through Globals, the open work areas and a few
 * members. The order matters: the folder record gives the folders, the folders give the tables,
 * and the company and workstation records decide which later tables, windows and steps exist.
 * Tables mostly go through openUpgraded, so that their structure is current before other code
 * reads them. A stage ends the program by throwing ProgramEnd, which passes through here; other
 * exceptions become a final message in runStartup. The free functions at the end hold small rules
 * that need no Startup object.
 */
#include "shell/startup.h"

#include "shell/format_installs.h"

#include "data/availability.h"
#include "data/catalog.h"
#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/field_tests.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "data/posting.h"
#include "data/printing.h"
#include "data/purchasing.h"
#include "data/settings.h"
#include "engine/errors.h"
#include "engine/store.h"
#include "platform/printers.h"
#include "shell/daily_setup.h"
#include "shell/error_handler.h"
#include "shell/folders.h"
#include "shell/index_rebuild.h"
#include "shell/initial_password.h"
#include "shell/installation_access.h"
#include "shell/login.h"
#include "shell/open_dbfs.h"
#include "shell/procedure_registry.h"
#include "shell/schema_upgrades.h"
#include "shell/shutdown.h"
#include "shell/single_instance.h"
#include "shell/tables_made_when_missing.h"
#include "shell/window_layout.h"
#include "ui/key_traps.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zentu::shell {

namespace d = data;
namespace fs = std::filesystem;
using engine::Buffering;
using engine::OpenTable;
using engine::UseMode;
using engine::Value;
using namespace std::chrono_literals;

namespace {

// Takes off spaces only, at both ends; tabs and line ends stay. Text that is empty or all spaces
// gives an empty string, which callers use as the test for a blank field.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // A character other than a space was found, so the search from the end finds one too. For "
    // ab " the first is at 2 and the last at 3, and the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The step through unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char above 127 can have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// A number right-aligned in ten characters, as the start-up notes write sizes and limits.
std::string tenWide(long long number) {
    std::string text = std::to_string(number);
    // The length test must come before the subtraction, which is unsigned and would wrap for
    // longer text. 800 gets seven spaces in front; a number of ten or more characters is returned
    // uncut.
    return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
}

// Fields that a declined upgrade step leaves out read as their column's default.
using d::flagOf;
using d::textOf;

// Shared by the error handler and the catch block of folderRecordPhase, so that a failure shows
// the same text whichever way it arrives.
const std::string kBadStartIn =
    "Change to a valid starting directory and try again.  Press <Enter> to continue.";
const std::string kCrdFleIcon = "CrdFle07.ico";
const std::string kMainIcon = "Pc04.ico";
// Six spaces, the account key of the placeholder records of vendors and customers. It is sought as
// it stands, so it must not be trimmed.
const std::string kBlankAccount(6, ' ');

// One start-up run. It keeps references to the globals and the services, so both must outlive it,
// and its flags carry answers from an early stage to a later one. The object is gone once
// runStartup returns, so nothing that stays installed afterwards may refer to it.
class Startup {
public:
    Startup(Globals& g, const StartupServices& services) : g(g), s(services) {}

    // Runs the stages in their required order. Each may rely on the work areas and globals that
    // earlier ones left, so moving a call means checking what it reads. The method returns
    // normally when the program may enter its event loop; the ways of ending leave it by
    // exception.
    void run() {
        // The workstation, the user and the business day.
        environment();
        // Must come first among the table work, because the folders that the later stages open
        // their tables in are settled here, including a data folder that was just moved into
        // place.
        folderRecordPhase();
        bringInstallationAccessInLine(g);
        g.closeRequestHandler = Nothing; // a request to close is ignored until ready
        // Leaves the work area "miscdata" open, which mainWindow reads next, and installs errproc1
        // as the error handler for the stages that follow.
        holdSingleInstance(g);
        mainWindow();
        debugSwitches();
        usersAndLogin();
        companyRecord();
        // Stays open for the whole run; shutdown closes it by its name before the other tables.
        openTable(g, g.datadir, d::CashTrns::kTable, UseMode::Shared, Buffering::Row, "cashrpt");
        workstationRecord();
        poleDisplay();
        startModeCheck();
        workstationMessage();
        // The lookup by need() is done before the call, so a missing dialog is reported before any
        // work on the business day begins.
        openBusinessDay(g, need(s.runDailySetup, "Daily Setup"));

        // The working set, then ready, or the index rebuild and the end.
        openWorkingSet();
        ready();
        // Comes after ready() and before the availability stage: when a rebuild was accepted and
        // completes, the program ends here and the remaining tables are not opened.
        reindexExit();

        // Availability, the company-wide files, the menu and the windows.
        availabilityAndCompanyFiles();
        if (s.showMainMenu) {
            // The menu inputs are taken from the globals only now, after the availability stage
            // has settled whether this run is a multi-site one.
            s.showMainMenu(KytOEM1(menuInputs(g)));
        }
        internalSalesAndItemInformation();
        if (s.windows) {
            WindowLayout layout(g, *s.windows);
            // The layout step runs with the company record selected, and the guard puts the former
            // selection back afterwards, also when the step fails.
            guarded(g, "KytOE", [&] {
                engine::SelectionGuard keep(g.workAreas());
                g.workAreas().select(d::CoCtrl::kAlias);
                layout.startupLayoutStep();
            });
            layout.SetStFrm();
        }
    }

private:
    // For services that start-up cannot do without. An empty hook throws logic_error, which
    // runStartup turns into its closing message; services that may be absent are tested in place
    // by their callers instead. The result is a reference into the services and is valid as long
    // as they are.
    template <class Hook> const Hook& need(const Hook& hook, const char* what) {
        if (!hook) {
            throw std::logic_error(std::string("start-up has no ") + what + " dialog");
        }
        return hook;
    }

    // False also when there is no registry at all. The callers in this class ignore the result, so
    // a procedure that is not there is passed over and start-up goes on.
    bool runProcedure(std::string_view name) { return s.procedures && s.procedures->run(name); }
    // A shipped table format, installed in place of the old one when the user agrees.
    void install(std::string_view name) {
        // A name without a known format install does nothing. Where a table has such an install,
        // it runs before the table is opened, so that the opening and the upgrade steps meet the
        // installed format.
        if (const FormatInstall* format = findFormatInstall(name)) {
            runFormatInstall(g, *format);
        }
    }
    using Upgrade = std::function<void(OpenTable&)>;
    // Opens a table shared, runs its upgrade steps and leaves it as asked.
    OpenTable* openUpgraded(const std::string& folder, std::string_view table, UseMode mode,
                            Buffering buffering, const Upgrade& upgrade, std::string_view tag = {},
                            std::string alias = {}) {
        // The first opening is plain shared use whatever the caller asked for, because the upgrade
        // steps reopen the table themselves. The wanted mode, buffering and tag are applied at the
        // end. A null result means that the table could not be opened, and callers must test for
        // it.
        OpenTable* area = openTable(g, folder, table, UseMode::Shared, Buffering::None, {}, alias);
        if (!area) {
            return nullptr;
        }
        // The alias is copied before the upgrade runs, since the steps reopen the table.
        // Afterwards the area is selected and looked up again by this name rather than through the
        // old pointer.
        const std::string name = area->alias();
        if (upgrade) {
            upgrade(*area);
            g.workAreas().select(name);
            area = g.workAreas().find(name);
            if (!area) {
                return nullptr;
            }
        }
        // The order is set after the reopening and inside the same guard, so a reopening that
        // fails also skips the change of order.
        guarded(g, "KytOE", [&] {
            area->reopen(mode, buffering);
            if (!tag.empty()) {
                area->setOrder(tag);
            }
        });
        return area;
    }
    // Null when no work area has the alias. The pointer should be fetched again after an upgrade
    // rather than kept across it.
    OpenTable* area(std::string_view alias) const { return g.workAreas().find(alias); }
    // Finds RENT anywhere in the mode, so longer modes that contain the word count as rent modes
    // too. storeMode, by contrast, wants exactly STORE; startModeOf has already turned the SALE
    // spellings into it.
    bool rentMode() const { return g.gvStartMode.find("RENT") != std::string::npos; }
    bool storeMode() const { return g.gvStartMode == "STORE"; }
    void note(const std::string& text, std::chrono::milliseconds timeout) {
        g.dialogs().note(text, timeout);
    }
    // A note that stays up while start-up goes on.
    void passingNote(const std::string& text) { g.dialogs().wait({text, 0ms, false, true}); }

    // 1. Environment: nothing of a former run is left, the main window is cleared.
    void environment() {
        if (ApplicationHost* host = g.host()) {
            host->clearMainWindow();
        }
        g.workAreas().closeAll();
        if (s.setCaption) {
            s.setCaption("Zentu Software Startup.");
        }
    }

    // 2. Folder-record phase: every failure here ends the program with one message.
    void folderRecordPhase() {
        // Catches failures that the engine reports through the handler instead of throwing.
        // StErrOut does not return, so the lambda needs no outcome. The handler is in place before
        // the first table is opened and is removed at the end of the phase.
        g.errorHandler = [](Globals& globals, const Failure&) -> FailureOutcome {
            StErrOut(globals, kBadStartIn);
        };
        try {
            auto startIn = engine::Store::open(g.paths().startIn(), false);
            g.workAreas().use(startIn, d::DirList::kTable, UseMode::Shared, Buffering::None,
                              "dirlist");
            // setdirs gets no table argument, so the folder record must be the selected area and
            // stand on its first record before the call two steps further on.
            g.KytOEGV();
            g.workAreas().select("dirlist");
            g.workAreas().selected()->go(1);
            setdirs(g);
            // This is a new opening under the same alias, so the reference comes from this call
            // and the record position is set again before the upgrade.
            OpenTable& dirList = g.workAreas().use(startIn, d::DirList::kTable, UseMode::Shared,
                                                   Buffering::None, "dirlist");
            dirList.go(1);
            upgradeDirList(g, dirList);
            moveDefaultCompanyFolder();
            // A folder that is no usable path (one that climbs out with "..") fails here, not
            // at the first table opened in it.
            for (const std::string* folder :
                 {&g.pgmdir, &g.ctrldir, &g.datadir, &g.tempdir, &g.shareddir, &g.LSharedDir}) {
                g.paths().resolve(*folder);
            }
            // The record is closed only after moveDefaultCompanyFolder, which may write a new data
            // folder into it. mainWindow opens it again for the rest of the run.
            g.workAreas().close("dirlist");
        } catch (const std::exception&) {
            // For failures that arrive as exceptions, such as a start-in folder without a store or
            // a file that cannot be moved. StErrOut ends the program from here as well.
            StErrOut(g, kBadStartIn);
        }
        // The phase's handler must not stay, or a later failure would be shown as a bad starting
        // directory. No handler is installed from here until holdSingleInstance sets errproc1.
        g.errorHandler = nullptr;
    }

    // Two standard installations ship the company's data as NewData beside the Data folder
    // the folder record expects; the first start moves it into place. Only a drive C that the
    // drive map names is touched, and only files directly in NewData (and its Letters) move.
    void moveDefaultCompanyFolder() {
        if (g.paths().driveRoot('C') == g.paths().startIn()) {
            return;
        }
        // The control folder decides which installation this is. It is brought to upper case with
        // backslashes, so that "/pavoline/company1/quillar/ctrl" matches as well as the usual
        // spelling; begins() raises its own argument to upper case for the same reason.
        std::string control = upper(trimmed(g.ctrldir));
        std::replace(control.begin(), control.end(), '/', '\\');
        const auto begins = [&](std::string_view base) {
            return control.rfind(upper(base), 0) == 0;
        };
        const auto onC = [&](const std::string& folder) { return g.paths().resolve("C", folder); };
        // The form with an error code gives false for a missing path. The throwing form would end
        // start-up with the bad directory message.
        const auto isFolder = [](const fs::path& path) {
            std::error_code error;
            return fs::is_directory(path, error);
        };
        // Moves the plain files of one folder and then removes the folder. Subfolders and links
        // are not moved, and fs::remove throws on a folder that still holds something, so whatever
        // lies inside must have been dealt with before this is called.
        const auto moveFiles = [](const fs::path& from, const fs::path& to) {
            for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
                if (entry.is_regular_file() && !entry.is_symlink()) {
                    fs::rename(entry.path(), to / entry.path().filename());
                }
            }
            fs::remove(from);
        };
        // Sets the data folder in the record, for the next start, and in the globals, for this
        // one. setdirs has already run and does not run again, so writing the record alone would
        // leave this run on the old folder.
        const auto useDataFolder = [&](const std::string& base) {
            const std::string folder = base + "\\Data\\";
            g.workAreas().find("dirlist")->replace(d::DirList::datadir, Value(folder));
            g.datadir = folder;
        };
        const auto moveIn = [&](const std::string& base) {
            const fs::path dataFolder = onC(base + "\\Data");
            // Makes Data and its Letters folder in one call. Folders that exist already are no
            // error.
            fs::create_directories(dataFolder / "Letters");
            // Letters goes first because it lies inside NewData: moveFiles can remove NewData only
            // when that subfolder is gone.
            if (isFolder(onC(base + "\\NewData\\Letters"))) {
                moveFiles(onC(base + "\\NewData\\Letters"), onC(base + "\\Data\\Letters"));
            }
            // Without a NewData folder the new Data folders stay empty and the record keeps its
            // data folder; the record is changed only after the files have moved.
            if (isFolder(onC(base + "\\NewData"))) {
                moveFiles(onC(base + "\\NewData"), dataFolder);
                useDataFolder(base);
            }
        };

        const std::string company = "\\Pavoline\\Company1\\Quillar";
        const std::string programData = "\\ProgramData\\PavolineSU\\Company1\\Quillar";
        if (begins(company)) {
            // An existing Data folder means that the move was made, or was not needed, so nothing
            // is touched on later starts.
            if (!isFolder(onC(company + "\\Data"))) {
                moveIn(company);
            }
        } else if (begins(programData)) {
            // Three cases. With neither Data nor a \Zentu folder on the drive, NewData is moved
            // in. With Data and NewData side by side, no file moves and only the record and the
            // globals are pointed at Data. In the remaining cases everything stays as it is.
            const bool hasData = isFolder(onC(programData + "\\Data"));
            if (!hasData && !isFolder(onC("\\Zentu"))) {
                moveIn(programData);
            } else if (hasData && isFolder(onC(programData + "\\NewData"))) {
                useDataFolder(programData);
            }
        }
    }

    // 5. The main window takes the saved size when it fits, else 800 by 600.
    void mainWindow() {
        // The folder record is opened for the rest of the run here; openWorkingSet later takes the
        // location name and the caption from it. An empty table is left without a record position.
        if (OpenTable* dirList = openTable(g, g.paths().startIn().string(), d::DirList::kTable,
                                           UseMode::Shared, Buffering::None, {}, "dirlist");
            dirList && dirList->recordCount() > 0) {
            dirList->go(1);
        }
        // The area that holdSingleInstance keeps exclusively. Its upgrade leaves it exclusive, so
        // the hold against a second copy lasts through the structure changes.
        if (OpenTable* misc = area("miscdata")) {
            upgradeMiscData(g, *misc);
        }
        ApplicationHost* host = g.host();
        const int width = host ? host->mainWindowWidth() : 0;
        const int height = host ? host->mainWindowHeight() : 0;
        note("Screen: " + tenWide(width) + "W " + tenWide(height) + "H", 500ms);
        // Looked up again because the upgrade above may have reopened the table.
        const OpenTable* misc = area("miscdata");
        // Gives 0 for a size that cannot be read: no scratch record, an empty table, or a field
        // that the table does not have because its upgrade step was declined.
        const auto saved = [&](std::string_view field) {
            return misc && !misc->eof() && d::hasFieldLike(misc->fields(), field)
                       ? static_cast<int>(misc->number(field))
                       : 0;
        };
        const int savedWidth = saved(d::MiscData::winwidth);
        const int savedHeight = saved(d::MiscData::winheight);
        if (host) {
            if (savedPositionsFit(savedWidth, savedHeight, width, height)) {
                host->resizeMainWindow(savedWidth, savedHeight);
            } else {
                host->resizeMainWindow(800, 600);
            }
        }
    }

    // 6. The debug switches, made all false when the installation has none.
    void debugSwitches() {
        // The making runs under guarded, so a failure goes through the error handling of start-up;
        // the opening below is then tried all the same and tested for null.
        guarded(g, "KytOE", [&] { makeDebugSwsWhenMissing(g, *folderStore(g, g.datadir, true)); });
        openTable(g, g.datadir, d::DebugSws::kTable, UseMode::Shared, Buffering::None);
        OpenTable* switches = area(d::DebugSws::kTable);
        if (!switches) {
            return;
        }
        // Gives the list its full length with all switches off before any is read, so that an
        // empty table still leaves a value for each switch number.
        g.gvDebugSwitches.assign(d::DebugSws::kSwitchCount, false);
        if (switches->recordCount() > 0) {
            switches->go(1);
            for (int n = 1; n <= d::DebugSws::kSwitchCount; ++n) {
                // Switches are numbered from 1 and the list counts from 0, so switch 1 is kept at
                // index 0.
                g.gvDebugSwitches[static_cast<std::size_t>(n - 1)] =
                    flagOf(switches, d::DebugSws::switchName(n));
            }
        }
        // The values are in the globals by now, so the table need not stay open.
        g.workAreas().close(d::DebugSws::kTable);
    }

    // 7. to 10. Pictures, the users, the login loop and developer mode.
    void usersAndLogin() {
        if (folderHolds(g, g.datadir, "Pictures")) {
            openTable(g, g.datadir, "Pictures", UseMode::Shared, Buffering::None);
        }
        // Users are upgraded and the initial password is seen to before the login loop, which
        // needs the table in its current form. When the table cannot be opened, the loop still
        // runs.
        OpenTable* users =
            openTable(g, g.datadir, d::EUIS::kTable, UseMode::Shared, Buffering::None);
        if (users) {
            upgradeEUIS(g, *users);
            fixUpInitialPassword(g, *users, initialPassword(g.environment()));
        }
        loginLoop(g, need(s.runLogin, "login"));
        // Tested after the login, because the name that decides developer mode is the one the user
        // logged in with. Later stages read the flag: it skips the re-index question and changes
        // the close-request handler.
        if (isDeveloperName(g.settings(), g.gvUser)) {
            g.devmode = true;
            note("Starting DevMode = .t.", 1s);
        }
    }

    // 11. The company record into globals; it is closed again until the working set opens it.
    void companyRecord() {
        // Set before the table is opened, so that both are false when the company record cannot be
        // had and the method returns early.
        g.gvWsUpdtDone = false;
        g.gvNaltoAcct = false;
        OpenTable* company = openUpgraded(
            g.datadir, d::CoCtrl::kTable, UseMode::Shared, Buffering::Row,
            [&](OpenTable& t) { upgradeCoCtrl(g, t); }, {}, std::string(d::CoCtrl::kAlias));
        if (!company) {
            return;
        }
        if (company->recordCount() > 0) {
            company->go(1);
        }
        // A missing, zero or negative length leaves gvWsIdULen at the value it had.
        if (d::hasFieldLike(company->fields(), d::CoCtrl::wsidulen) && !company->eof() &&
            company->number(d::CoCtrl::wsidulen) > 0) {
            g.gvWsIdULen = static_cast<int>(company->number(d::CoCtrl::wsidulen));
        }
        g.gvWsUpdtDone = flagOf(company, d::CoCtrl::wsupdtdone);
        g.gvNaltoAcct = flagOf(company, d::CoCtrl::naltoacct);
        g.gvStoreCd = textOf(company, d::CoCtrl::storecd);
        g.gvProSwap = flagOf(company, d::CoCtrl::proswap);
        // Holidays 1 to 20 go to slots 0 to 19. A slot whose field is missing, or a table without
        // a record, gets an empty date, so nothing is left over from before.
        for (int n = 1; n <= 20; ++n) {
            const std::string field = d::CoCtrl::holiday(n);
            g.gvHoliDates[static_cast<std::size_t>(n - 1)] =
                company->eof() || !d::hasFieldLike(company->fields(), field) ? engine::Date()
                                                                             : company->date(field);
        }
        // Kept in a member because the table is closed on the next line and workstationRecord
        // needs this switch before the working set reads the full set of them.
        m_addpforms = flagOf(company, d::CoCtrl::addpforms);
        g.workAreas().close(d::CoCtrl::kAlias);
    }

    // 13. The workstation record, made on the workstation's first run.
    void workstationRecord() {
        // The control folder has no workstation table yet, so the one from the temp folder is
        // copied there, and the format install is offered for that copy alone.
        if (!folderHolds(g, g.ctrldir, d::WS::kTable)) {
            guarded(g, "KytOE", [&] {
                folderStore(g, g.tempdir)
                    ->copyTable(d::WS::kTable, *folderStore(g, g.ctrldir, true), d::WS::kTable);
            });
            install("NewWs");
        }
        OpenTable* ws = openTable(g, g.ctrldir, d::WS::kTable, UseMode::Shared, Buffering::None);
        if (!ws) {
            return;
        }
        // Of the switches, the workstation steps depend on addpforms alone, so the other two may
        // stay false here. They are read from the company record later, in openWorkingSet.
        UpgradeSwitches switches;
        switches.addpforms = m_addpforms;
        upgradeWS(g, *ws, switches);
        // The steps may have reopened the table, so the area is fetched again by name.
        ws = area(d::WS::kTable);
        if (!ws) {
            return;
        }
        if (ws->recordCount() > 0) {
            ws->go(1);
        }
        // A start mode that is not blank is the sign that this workstation was set up before. In
        // that case no question is asked and the method is done.
        if (ws->recordCount() > 0 && !trimmed(ws->text(d::WS::startmode)).empty()) {
            readWorkstation(*ws, true);
            return;
        }

        // First run: the workstation becomes WS1 and the user picks a start mode.
        m_firstRun = true;
        // A record must exist before go(1) and the replacements below can work on it.
        if (ws->recordCount() == 0) {
            ws->appendBlank();
        }
        ws->go(1);
        ws->replace(d::WS::wsid, Value("WS1"));
        // Reads the workstation with its start mode still blank; the global mode is set separately
        // once the user has chosen. The preview setting is left as it was.
        readWorkstation(*ws, false);
        const std::string title = "First time setup info required.";
        const auto yes = [&](const std::string& question) {
            return g.dialogs().ask(title, {question}) == platform::Answer::Yes;
        };
        std::string chosen;
        // Asks the three questions in turn until one is answered Yes, and begins again after the
        // message when none was. Only Yes chooses a mode, so closing the questions cannot leave
        // the mode blank.
        while (chosen.empty()) {
            if (yes("Do you want to run in the Rent mode?")) {
                chosen = "Rent";
            } else if (yes("Do you want to run in the Service mode?")) {
                chosen = "Service";
            } else if (yes("Do you want to run in the Store/Sales mode?")) {
                chosen = "Store";
            } else {
                g.dialogs().ok("You need to pick a start mode.",
                               {"You will be asked to pick one until you do.",
                                "Start modes are RENT, SERVICE, STORE"});
            }
        }
        // The record keeps "Rent" as written while the global takes "RENT", since the comparisons
        // in this program part are made in upper case.
        ws->replace(d::WS::startmode, Value(chosen));
        g.gvStartMode = upper(chosen);
    }

    // Copies the workstation record into the globals. Printer names lose their surrounding spaces,
    // while the id, the form names and the drawer keep theirs. withPreview is false on the first
    // run, so that gvSkipPrevu keeps its value.
    void readWorkstation(const OpenTable& ws, bool withPreview) {
        g.gvWsId = upper(ws.text(d::WS::wsid));
        g.gvStartMode = startModeOf(ws.text(d::WS::startmode));
        g.gvWsRptPrtr = trimmed(ws.text(d::WS::wsrptprtr));
        g.gvWsIvcPrtr = trimmed(ws.text(d::WS::wsivcprtr));
        g.gvWsStmtPrtr = trimmed(ws.text(d::WS::wsstmtprtr));
        g.gvWsIvcFrm = upper(ws.text(d::WS::wsivcfrm));
        g.gvWsStmtFrm = upper(ws.text(d::WS::wsstmtfrm));
        g.gvWsDrawer = ws.text(d::WS::wsdrawer);
        if (withPreview) {
            g.gvSkipPrevu = flagOf(&ws, d::WS::skipprevu);
        }
    }

    // 15. The pole display of a STORE workstation: a port, or a printer that is installed.
    void poleDisplay() {
        // Both flags are cleared first, so each early return means no pole display. They are then
        // set apart: gvUsePolePtr says that a display is configured, gvUsePoleName that its name
        // was found among the installed printers.
        g.gvUsePolePtr = false;
        g.gvUsePoleName = false;
        const OpenTable* ws = area(d::WS::kTable);
        if (!storeMode() || !ws) {
            return;
        }
        const std::string name = trimmed(textOf(ws, d::WS::poleptrnam));
        const std::string port = trimmed(textOf(ws, d::WS::poleptrpor));
        if (name.empty() && port.empty()) {
            return;
        }
        g.gvUsePolePtr = true;
        // A port takes precedence: with one given, the name is not looked for.
        if (!port.empty() || !s.printers) {
            return;
        }
        for (const std::string& printer : s.printers->installed()) {
            // Matches when the configured name occurs anywhere in the installed one, in any case:
            // "pole" finds "Front Pole Display". The name cannot be empty here, since an empty
            // port with an empty name has returned above; an empty one would match every printer.
            if (upper(printer).find(upper(name)) != std::string::npos) {
                g.gvUsePoleName = true;
            }
        }
    }

    // 16. An unknown start mode is reported; start-up goes on with it.
    void startModeCheck() {
        // Compares beginnings, so a mode such as "RENTAL" passes too. A blank mode matches none of
        // the three and is reported.
        for (std::string_view known : {"RENT", "STORE", "SERVICE"}) {
            if (g.gvStartMode.rfind(known, 0) == 0) {
                return;
            }
        }
        g.dialogs().ok("Authorization action needed.",
                       {"Under File Maintenance, Edit Workstation Control data and set start "
                        "mode to RENT, STORE, or SERVICE"});
    }

    // 17. and at every re-opening of the working set: a message for the operator, shown until it
    // is turned off.
    void operatorMessage(OpenTable* table, const std::string& title) {
        // The callers pass a table that may be null, and the text is read right below, so this
        // test must give false for null. The field names of WS are used for the company record as
        // well, so both tables have to name these fields alike.
        if (!flagOf(table, d::WS::showmsg4op)) {
            return;
        }
        g.dialogs().showText(title, table->text(d::WS::msg4op));
        // Only Yes keeps the message; another answer turns it off in the table itself, for the
        // next starts too.
        if (g.dialogs().ask(title, {"Show message next time also?"}) != platform::Answer::Yes) {
            table->replace(d::WS::showmsg4op, Value(false));
            // With row buffering the change waits for update(). The company record is opened that
            // way; the workstation record is unbuffered and needs no such call.
            if (table->buffering() == Buffering::Row) {
                table->update();
            }
        }
    }
    void workstationMessage() {
        operatorMessage(area(d::WS::kTable), "Work Station Start up Message Option");
    }

    // The working set, each table after its format install and upgrade steps.
    void openWorkingSet() {
        const std::string data = g.datadir;
        const UseMode shared = UseMode::Shared;
        const Buffering row = Buffering::Row;

        // 1. Company record and its defaults.
        install("NewCo");
        OpenTable* company =
            openTable(g, data, d::CoCtrl::kTable, shared, row, {}, std::string(d::CoCtrl::kAlias));
        // The company record is read first, because its switches decide which steps the order,
        // item and customer tables get and which optional tables are opened. When it cannot be
        // opened, company stays null and is tested, or goes through flagOf and textOf, further
        // down.
        if (company) {
            if (company->recordCount() == 0) {
                company->appendBlank();
            }
            company->go(1);
            // Must be read before the upgrades of orders, order lines and customers, which take
            // these switches.
            m_switches = upgradeSwitches(*company);
            g.gvCompany = trimmed(textOf(company, d::CoCtrl::co_name));
            g.gvCity = trimmed(textOf(company, d::CoCtrl::city));
            g.gvCoFlatRate = flagOf(company, d::CoCtrl::coflatrate);
            g.gvHomeState = trimmed(textOf(company, d::CoCtrl::state));
            g.gvMkProper = flagOf(company, d::CoCtrl::mkproper);
            // A blank order-entry type is filled from the start mode, for example "RENTAL & STORE"
            // for RENT. Here the mode must match exactly; with another one the type stays blank. A
            // type that is already there is not changed.
            if (trimmed(company->text(d::CoCtrl::oetype)).empty()) {
                const std::string type = g.gvStartMode == "STORE"     ? "STORE"
                                         : g.gvStartMode == "RENT"    ? "RENTAL & STORE"
                                         : g.gvStartMode == "SERVICE" ? "SERVICE"
                                                                      : "";
                if (!type.empty()) {
                    company->replace(d::CoCtrl::oetype, Value(type));
                    company->update();
                }
            }
        }

        // 2. The items window's key help.
        install("NewHelp");
        if (OpenTable* help = openTable(g, data, d::Help::kTable, shared, Buffering::None)) {
            if (help->recordCount() == 0) {
                help->appendBlank();
            }
            help->go(1);
            // The help text is written anew at each start, since it depends on two company
            // switches that may have changed since the last one. That is why the table is opened
            // for writing first and goes to read-only use afterwards.
            help->replace(d::Help::lnitem,
                          Value(itemKeyHelp(flagOf(company, d::CoCtrl::usedlocs),
                                            flagOf(company, d::CoCtrl::picktools1))));
            help->reopen(UseMode::ReadOnly, Buffering::None);
        }

        // 3. Orders; a first run seeds the numbering of an empty order table.
        install("NewO");
        if (OpenTable* orders =
                openUpgraded(data, d::Order::kTable, shared, row,
                             [&](OpenTable& t) { upgradeOrder(g, t, m_switches); })) {
            if (s.OrderFileOK) {
                s.OrderFileOK(g);
            }
            orders->setOrder("ordernumbr");
            // Numbering is asked for only when this is the workstation's first run and there are
            // no orders at all. A new workstation that joins existing orders is not asked.
            if (m_firstRun && orders->recordCount() == 0 && s.runGet1stNo) {
                s.runGet1stNo();
            }
        }

        // 4. Company settings, the company message and the re-index question.
        g.workAreas().select(d::CoCtrl::kAlias);
        // Read after the default above has been written, so a type that was filled in during this
        // start is already seen.
        g.OEType = upper(trimmed(textOf(company, d::CoCtrl::oetype)));
        g.gvItemNumLkupOnly = flagOf(company, d::CoCtrl::itmnumlkup);
        if (company) {
            operatorMessage(company, "Company Start up Message");
            reindexQuestion(*company);
        }

        // 5. Location name and caption.
        if (OpenTable* dirList = area("dirlist"); dirList && !dirList->eof()) {
            // A location without a name takes the store code that companyRecord read earlier, so
            // that the caption below has something to show.
            if (trimmed(dirList->text(d::DirList::locname)).empty()) {
                dirList->replace(d::DirList::locname, Value(g.gvStoreCd));
            }
            if (s.setIcon) {
                s.setIcon(g.paths().file(g.tmppgmdir, kMainIcon).string());
            }
            if (s.setCaption) {
                s.setCaption(trimmed(dirList->text(d::DirList::locname)) + " " +
                             trimmed(g.gvStartMode) + " " + g.gvAppName);
            }
        }

        // 6. Zip codes, unless the company turned the lookup off.
        g.gvUseZips = false;
        if (!flagOf(company, d::CoCtrl::noziplkup) && folderHolds(g, data, d::Zip::kTable)) {
            // True only when the lookup is not turned off, the table is there and it could be
            // opened.
            g.gvUseZips =
                openTable(g, data, d::Zip::kTable, shared, Buffering::None, "zip") != nullptr;
        }

        // 7. Inventory, from the inventory folder.
        install("NewI");
        applyInventoryFolderRule(g, flagOf(company, d::CoCtrl::shareinvt),
                                 flagOf(company, d::CoCtrl::multisite));
        // Taken only after the inventory folder rule has been applied, because the rule may choose
        // a shared folder. The inventory, vendor and journal tables below are opened through this
        // copy.
        const std::string inventory = g.IDataDir;
        openUpgraded(
            inventory, d::Invt::kTable, shared, row, [&](OpenTable& t) { upgradeInvt(g, t); },
            "ItemNum");
        if (folderHolds(g, inventory, d::Kit::kTable)) {
            openTable(g, inventory, d::Kit::kTable, shared, row, "KitItem");
        }

        // 8. Order lines; 9. lookup data.
        install("NewOI");
        openUpgraded(data, d::OrdItem::kTable, shared, row,
                     [&](OpenTable& t) { upgradeOrdItem(g, t, m_switches); });
        openTable(g, data, d::Lookup::kTable, shared, row);
        runProcedure("MkLkVars");
        if (folderHolds(g, g.tempdir, "LtrCtrl")) {
            openTable(g, g.tempdir, "LtrCtrl", UseMode::Exclusive, Buffering::None);
        }
        openTable(g, data, d::CusDscnt::kTable, UseMode::ReadOnly, row, "CustStyle");

        // 10. Vendors with their placeholder.
        if (folderHolds(g, inventory, d::Vendor::kTable)) {
            if (OpenTable* vendors = openUpgraded(
                    inventory, d::Vendor::kTable, shared, row,
                    [&](OpenTable& t) { upgradeVendor(g, t); }, "AcctNum")) {
                // The seek works on the AcctNum order that openUpgraded has just set. The
                // placeholder is written only when the blank account is not found, so an existing
                // one keeps its contents.
                if (!vendors->seek(Value(kBlankAccount))) {
                    d::Vendor::writePlaceholder(*vendors);
                    vendors->update();
                }
            }
        }

        // 11. Customers with the placeholder and the cash customer; never overwritten.
        install("NewA");
        if (OpenTable* customers =
                openUpgraded(data, d::AcctInfo::kTable, shared, row,
                             [&](OpenTable& t) { upgradeAcctInfo(g, t, m_switches); })) {
            if (s.AcctFileOK) {
                s.AcctFileOK(g);
            }
            // The calls that follow look customers up by account number, so this order must be set
            // first. The last seek leaves the table on the placeholder record.
            customers->setOrder("CBAcctNum");
            appendCustomerWhenMissing(*customers, kBlankAccount, "CB      ", "");
            writeEmptyMessageFile();
            appendCustomerWhenMissing(*customers, std::string(d::AcctInfo::kCashAccount),
                                      "CB000001", "CASH");
            customers->seek(Value(kBlankAccount));
            // Placed here because both rolls need their tables: inventory was opened further up
            // and the customers just now. Without the customer table the year roll is not
            // considered at all.
            yearRoll();
        }

        // 12. to 16. Delivery locations, the working cursors and the order-entry windows.
        openUpgraded(data, d::ShipTo::kTable, shared, row,
                     [&](OpenTable& t) { upgradeShipTo(g, t); });
        // The working cursors take their structure from the real tables, so each is made after its
        // table has been upgraded; an earlier copy would lack the new fields.
        workingCursor(d::ShipTo::kTable, d::TmpShip::kTable, true);
        // The delivery window exists only in the normal layout. With gvNaltoAcct set it is not
        // made, and a different order window is opened below in place of the usual one.
        if (!g.gvNaltoAcct) {
            makeWindow(kShipFrm, storeMode());
        }
        if (folderHolds(g, data, d::AltPricing::kTable)) {
            openTable(g, data, d::AltPricing::kTable, shared, row, "TypeCode");
        }
        workingCursor(d::Order::kTable, d::TmpOrder::kTable, true);
        makeWindow(g.gvNaltoAcct ? kNaltoFrm : kKytOrdFm, storeMode());
        makeWindow(kAcctFrm, false);
        workingCursor(d::OrdItem::kTable, d::VuItems::kTable, false);
        workingCursor(d::OrdItem::kTable, d::TmpItems::kTable, false);
        // From here on, failures in developer mode are thrown to the caller instead of going to
        // errproc1. In rent modes the handler is installed again by availabilityTables.
        if (g.devmode) {
            g.errorHandler = nullptr;
        }
        makeWindow(kKytItmFm, false);
        runProcedure("TestandClear");

        // 17. to 21. Journals and posting tables, made when missing.
        guarded(g, "KytOE", [&] { makeChngLogWhenMissing(g, *folderStore(g, data, true)); });
        openTable(g, data, d::ChngLog::kTable, shared, row, "OrdNumDt");
        guarded(g, "KytOE", [&] { makeInvtTracWhenMissing(g, *folderStore(g, inventory, true)); });
        openUpgraded(
            inventory, d::InvtTrac::kTable, shared, row,
            [&](OpenTable& t) { upgradeInvtTrac(g, t); }, "ItemNumTm");
        if (flagOf(company, d::CoCtrl::invtcats)) {
            guarded(g, "KytOE",
                    [&] { makeInvtCatWhenMissing(g, *folderStore(g, inventory, true), true); });
            openTable(g, inventory, d::InvtCat::kTable, shared, row, "shortdesc");
        }
        guarded(g, "KytOE", [&] { makeEmailHistWhenMissing(g, *folderStore(g, data, true)); });
        openUpgraded(data, d::EmailHist::kTable, shared, row,
                     [&](OpenTable& t) { upgradeEmailHist(g, t); });
        install("NewIM");
        openUpgraded(data, d::IvcMas::kTable, shared, row,
                     [&](OpenTable& t) { upgradeIvcMas(g, t); });
        openTable(g, data, d::ARRecap::kTable, shared, row);
        openTable(g, data, d::ARTrns::kTable, shared, row);
        install("NewIR");
        openUpgraded(data, d::IvcRecap::kTable, shared, row,
                     [&](OpenTable& t) { upgradeIvcRecap(g, t); });
        openTable(g, data, d::LdgrMstr::kTable, shared, row);
        openTable(g, data, d::Ledger::kTable, shared, row);
    }

    // An index date older than two days asks for a rebuild; the answer is kept for the end
    // of the working set. An empty date starts counting today.
    void reindexQuestion(OpenTable& company) {
        // Compares the index date with today and at most sets m_reindex. The rebuild itself waits
        // for reindexExit, when the working set is open and the program is ready. An older table
        // without the date field is not asked about.
        const engine::Date today = g.clock().today();
        if (!d::hasFieldLike(company.fields(), d::CoCtrl::indexdate)) {
            return;
        }
        engine::Date indexed = company.date(d::CoCtrl::indexdate);
        // A company without a date gets today's, which makes the difference 0 days, so a new
        // installation is not asked.
        if (indexed.isEmpty()) {
            company.replace(d::CoCtrl::indexdate, Value(today));
            company.update();
            indexed = today;
        }
        const std::int64_t days = indexed.daysUntil(today);
        // Indexed on the 10th, the 12th gives 2 days and no question, while the 13th gives 3 and
        // asks. A refusal leaves the date as it is, so the question comes back at the next start.
        if (!g.devmode && days > 2) {
            m_reindex =
                g.dialogs().ask("It has been " + std::to_string(days) +
                                    " days since re-indexing your database files.",
                                {"Would you like to Re-Index now?"}) == platform::Answer::Yes;
        }
    }

    // The empty file that the line change copies over a line's memos to blank them.
    void writeEmptyMessageFile() {
        const fs::path file = g.paths().file(g.tempdir, "EmptyMsg.Txt");
        // Opening with trunc makes the file, or empties one left from an earlier run. Nothing is
        // written, and the stream closes it on leaving the method.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
    }

    // Offers the yearly roll when the business date lies in a later year than the last one. There
    // is no way to go on without it: the user accepts, or the program ends so that it can be
    // restarted with a date of last year.
    void yearRoll() {
        if (const OpenTable* company = area(d::CoCtrl::kAlias)) {
            g.gvRollNeeded = yearRollDue(*company, g.gvWsDate);
        }
        if (!g.gvRollNeeded) {
            return;
        }
        const platform::Answer answer = g.dialogs().ask(
            "A new year is starting.",
            {"It's time to put the data collected last year",
             "into the fields for previous year results ",
             "and to initialize this year's data with zeroes.",
             "These changes are done once per year and are not",
             "reversible.  If you do NOT want to make these changes, ",
             "then you should restart this program and specify a date ",
             "from last year when prompted.", " ", "Do you want to make these changes now?"});
        if (answer != platform::Answer::Yes) {
            shutdown(g);
            // shutdown normally throws by itself. It can return when the user breaks in and
            // chooses to stay, and this line then still keeps start-up from running on with the
            // roll undone.
            throw ProgramEnd{0};
        }
        runProcedure("InvtRoll");
        runProcedure("CustRoll");
        OpenTable* company = area(d::CoCtrl::kAlias);
        if (company && d::hasFieldLike(company->fields(), d::CoCtrl::lastrolldt)) {
            // The date is written after both rolls have run; it is what keeps the question from
            // coming up again this year. With row buffering it needs the update() that follows.
            company->replace(d::CoCtrl::lastrolldt, Value(g.clock().today()));
            company->update();
        }
    }

    // A working cursor of the temp folder: the structure of its table, made anew, held
    // exclusive. The header and the delivery record start with one blank record, the lines
    // with none (the working order makes them).
    void workingCursor(std::string_view from, std::string_view cursor, bool oneRecord) {
        // Both line cursors may need the extra column below; the header and delivery cursors are
        // plain copies of their table's structure.
        const bool lines = cursor == d::TmpItems::kTable || cursor == d::VuItems::kTable;
        guarded(g, "KytOE", [&] {
            auto source = folderStore(g, g.datadir);
            auto temp = folderStore(g, g.tempdir, true);
            // A cursor left by an earlier run is thrown away, so old working data and an old
            // structure cannot carry over.
            if (temp->hasTable(cursor)) {
                temp->eraseTable(cursor);
            }
            std::vector<engine::FieldDef> extra;
            const engine::TableDef structure = source->definition(from);
            // The working lines must have this column even when the order line table does not. It
            // is added only when missing, since a second column of the same name would clash.
            if (lines && !d::hasFieldLike(structure.fields, d::TmpItems::nonewprice)) {
                extra.push_back({std::string(d::TmpItems::nonewprice), engine::FieldType::Logical});
            }
            source->copyTable(from, *temp, cursor, engine::Store::CopyMode::StructureOnly, extra);
            // All tags of the copied table go, and then TmpItems alone gets one, by line number.
            // The other cursors are opened without an order, which the choice of tag in openTable
            // below mirrors.
            temp->dropAllTags(cursor);
            if (cursor == d::TmpItems::kTable) {
                temp->addTag(cursor, {"linenumbr", "linenumbr", {}, false, false});
            }
        });
        OpenTable* area = openTable(g, g.tempdir, cursor, UseMode::Exclusive, Buffering::None,
                                    cursor == d::TmpItems::kTable ? "linenumbr" : "");
        if (area && oneRecord) {
            area->appendBlank();
        }
    }

    // An order-entry window, made by its subsystem's opener and placed where it was saved.
    void makeWindow(std::string_view name, bool hidden) {
        // Without a window registry, or when the window's opener does not make the window, there
        // is nothing to place and start-up goes on.
        if (!s.windows || !s.windows->open(name)) {
            return;
        }
        s.windows->setIcon(name, g.paths().file(g.tmppgmdir, kCrdFleIcon).string());
        WindowLayout(g, *s.windows).placeBySavedPosition(name);
        // Hidden only after it has its icon and place, so that it appears where it was saved when
        // it is shown later.
        if (hidden) {
            s.windows->hide(name);
        }
    }

    // 22. Ready: F4 cycles the windows, no lock is left, closing asks about the order.
    void ready() {
        if (s.keyTraps && s.windows) {
            // The key trap outlives this object, so the lambda gets plain pointers to the globals
            // and the registry and must not capture this. Both have to live as long as the trap
            // does.
            ui::WindowRegistry* windows = s.windows;
            Globals* globals = &g;
            s.keyTraps->set({ui::TrapKey::F4},
                            [globals, windows] { WindowLayout(*globals, *windows).NextWin(); });
        }
        g.workAreas().forEach([](OpenTable& table) { table.unlockAll(); });
        // Until now shutdown took its early exit, which ends the program whatever the user
        // answers. From here a No to its question keeps the program running.
        g.gvShutdownReady = true;
        // In developer mode a close request goes straight to shutdown; otherwise TestandEnd first
        // settles the working order with the user.
        if (g.devmode) {
            g.closeRequestHandler = [](Globals& globals) { shutdown(globals); };
        } else {
            g.closeRequestHandler = TestandEnd;
        }
    }

    // 23. An accepted re-index rebuilds every index once and ends the program.
    void reindexExit() {
        if (!m_reindex) {
            return;
        }
        // The user has just been asked; the rebuild does not ask again.
        if (ReMkCDXs(g, true).outcome != RebuildOutcome::Completed) {
            // A rebuild that did not complete does not end the program; start-up carries on with
            // the next stage.
            return;
        }
        g.dialogs().ok("Indexes refreshed.", {"Leaving Program.  You will have to restart it."});
        // Both handlers are removed before the throw, so that nothing from this run reacts to
        // failures or close requests while the program is ending.
        g.errorHandler = nullptr;
        g.closeRequestHandler = nullptr;
        throw ProgramEnd{0};
    }

    // Part three: availability, multi-site detection and the company-wide files.
    void availabilityAndCompanyFiles() {
        const UseMode shared = UseMode::Shared;
        const Buffering row = Buffering::Row;
        const std::string inventory = g.IDataDir;
        OpenTable* company = area(d::CoCtrl::kAlias);

        // 1. to 4. Unit ids, the DDE server, due recurring work, the on-hand limit.
        if (folderHolds(g, inventory, d::ItemUId::kTable)) {
            openTable(g, inventory, d::ItemUId::kTable, shared, row);
        }
        runProcedure("StartDDE");
        recurringWorkNotice();
        onHandLimit();

        // 5. and 6. The availability work table and multi-site detection.
        guarded(g, "KytOE", [&] { makeTmpAvail(g, *folderStore(g, g.tempdir, true)); });
        openTable(g, g.tempdir, d::TmpAvail::kTable, UseMode::Exclusive, Buffering::None);
        // The presence of CmAvail in the shared folder decides whether this is a multi-site run;
        // the company's own setting matters only when that table is missing. The later checks can
        // still turn the flag off.
        g.gvMultiSite = false;
        if (folderHolds(g, g.shareddir, d::CmAvail::kTable)) {
            openUpgraded(g.shareddir, d::CmAvail::kTable, shared, row,
                         [&](OpenTable& t) { upgradeCmAvail(g, t); });
            g.gvMultiSite = true;
            note("Opening Multiple Location Files.", 3s);
        } else if (flagOf(company, d::CoCtrl::multisite)) {
            g.dialogs().ok("", {"Company control file setting for Multiple Sites is on.",
                                "The folder for the compay-wide files is:", g.shareddir,
                                "The folder is incorect or it does not contain the file "
                                "CmAvail.DBF",
                                "Please correct problem and restart program to operate in "
                                "MultiSite mode."});
            shutdown(g);
            // A Yes to shutdown's question has already ended the program with exit code 0. This
            // line is reached when the user chose to stay, and ends it all the same, with code 1.
            throw ProgramEnd{1};
        }

        // 7. This location's own site record.
        g.gvMasterLoc = false;
        if (g.gvMultiSite) {
            if (OpenTable* sites =
                    openUpgraded(g.datadir, d::SiteInfo::kTable, UseMode::ReadOnly, Buffering::None,
                                 [&](OpenTable& t) { upgradeSiteInfo(g, t); });
                sites && sites->recordCount() > 0) {
                sites->go(1);
                // Read only in a multi-site run with a site record; otherwise gvMasterLoc keeps
                // the false set above.
                g.gvMasterLoc = flagOf(sites, d::SiteInfo::masterloc);
            }
        }

        // 8. and 9. The availability tables and the subrental log, in RENT modes.
        if (rentMode()) {
            // Availability comes first: the subrental log, when it has to be made, takes an
            // availability table as its source.
            availabilityTables();
            subrentalLog();
        }

        // 10. The company-wide files; a missing one ends multi-site operation for this run.
        const std::string missing = "A Common File for Multiple Location is MISSING.  ";
        if (g.gvMultiSite) {
            if (folderHolds(g, g.shareddir, d::CmAvlDtl::kTable)) {
                openUpgraded(g.shareddir, d::CmAvlDtl::kTable, shared, row,
                             [&](OpenTable& t) { upgradeCmAvlDtl(g, t); });
            } else {
                // Clearing the flag here also skips the blocks below, each of which tests it
                // again. So the first missing common file is reported and the rest are not looked
                // for.
                note(missing + "Cannot do Company-Wide Reservations.", 3s);
                g.gvMultiSite = false;
            }
        }
        if (g.gvMultiSite) {
            if (folderHolds(g, g.shareddir, d::CmInvt::kTable)) {
                openTable(g, g.shareddir, d::CmInvt::kTable, shared, row);
            } else {
                g.gvMultiSite = false;
                note(missing + "Cannot do Company-Wide Reservations.", 3s);
            }
        }
        if (g.gvMultiSite) {
            if (folderHolds(g, g.shareddir, d::zip2store::kTable)) {
                // The store choice of saving offers one bar per store code.
                g.storechoices.clear();
                // The list is read in "ustore" order. The loop does not look for repeated codes,
                // so one entry for each store depends on that order; blank codes are left out.
                if (OpenTable* stores = openTable(g, g.shareddir, d::zip2store::kTable, shared,
                                                  Buffering::None, "ustore")) {
                    for (stores->goTop(); !stores->eof(); stores->skip(1)) {
                        const std::string code = trimmed(stores->text(d::zip2store::storecd));
                        if (!code.empty()) {
                            g.storechoices.push_back(code);
                        }
                    }
                    // After the list is filled, the table is left in zip order, the form in which
                    // it stays open.
                    stores->setOrder("zip");
                }
            } else {
                // Unlike the two files above, a missing zip table costs only the store assignment,
                // and the run stays multi-site.
                note(missing + "Cannot do zip code store assignments.", 3s);
            }
        }
        g.LSharedDir = trimmed(g.LSharedDir);
        if (g.gvMultiSite) {
            guarded(g, "KytOE",
                    [&] { makeSeqNumsWhenMissing(g, *folderStore(g, g.LSharedDir, true)); });
            openTable(g, g.LSharedDir, d::SeqNums::kTable, shared, row);
        }

        // 11. Stock orders.
        guarded(g, "KytOE", [&] { makeStkOrderWhenMissing(g, *folderStore(g, inventory, true)); });
        openTable(g, inventory, d::StkOrder::kTable, shared, row);

        // Bookings that a crash left under this workstation's unsaved order belong to no
        // working line any more; the next new order must not take them over.
        if (rentMode()) {
            // Needs the availability tables, so it runs after they have been opened, and in rent
            // modes only, as they are.
            runProcedure("ReleaseLeftUnsavedBookings");
        }
    }

    void recurringWorkNotice() {
        if (!folderHolds(g, g.datadir, d::Repeats::kTable)) {
            return;
        }
        OpenTable* repeats =
            openTable(g, g.datadir, d::Repeats::kTable, UseMode::Shared, Buffering::None);
        if (!repeats) {
            return;
        }
        const engine::Date today = g.clock().today();
        // A next date of January 1, 1990 or earlier counts as not set and does not come due.
        const engine::Date earliest = engine::Date::fromYmd(1990, 1, 1);
        const auto due = [&](std::string_view dateField, std::string_view offsetField) {
            const engine::Date next = repeats->date(dateField);
            // The offset moves the date before it is compared. A next date of March 10 with an
            // offset of -5 is due from March 5 on, and with an offset of 3 from March 13 on. A
            // fraction in the offset is cut off by the cast.
            return next > earliest &&
                   next.addDays(static_cast<std::int64_t>(repeats->number(offsetField))) <= today;
        };
        bool ordersDue = false;
        bool invoicesDue = false;
        for (repeats->goTop(); !repeats->eof(); repeats->skip()) {
            if (repeats->isDeleted()) {
                continue;
            }
            // due() reads the record the loop stands on. Once one record was due, the flag stays
            // set and further records are not tested for it.
            ordersDue = ordersDue || due(d::Repeats::nextbkdt, d::Repeats::bkoffset);
            invoicesDue = invoicesDue || due(d::Repeats::nextivcdt, d::Repeats::ivcoffset);
        }
        // At most one note is shown, and invoices take precedence over orders when both are due.
        if (invoicesDue) {
            note("Use Misc menu to post recurring invoices.", 3s);
        } else if (ordersDue) {
            note("Use Misc menu to make recurring orders.", 3s);
        }
    }

    // Reads the limit from the start of a small text file in the data folder. Without that file,
    // gvMaxOnHandAmt keeps its value and no note is shown.
    void onHandLimit() {
        std::ifstream file(g.paths().file(g.datadir, "MaxInvt.txt"), std::ios::binary);
        if (!file) {
            return;
        }
        std::string head(7, '\0');
        file.read(head.data(), 7);
        // A file shorter than seven bytes must not leave zero bytes at the end of the text, so it
        // is cut to the count that was really read.
        head.resize(static_cast<std::size_t>(file.gcount()));
        g.gvMaxOnHandAmt = Value(head).number();
        // Rounding is for the note alone: a limit of 2500.5 is shown as 2501 while the global
        // keeps 2500.5.
        passingNote("max invt is " + tenWide(std::llround(g.gvMaxOnHandAmt)));
    }

    // While the availability tables are installed and opened, any failure resets them and
    // the program must be restarted.
    [[noreturn]] void CallResetAvail() {
        // Cleared first, because the handler in force here calls this very method; a failure
        // inside ResetAvail would otherwise start it again.
        g.errorHandler = nullptr;
        runProcedure("ResetAvail");
        g.dialogs().ok("Ending Program.", {"Program needs to be restarted"});
        g.closeRequestHandler = nullptr;
        throw ProgramEnd{1};
    }

    void availabilityTables() {
        const std::string inventory = g.IDataDir;
        // The handler refers to this object, which is safe only while start-up runs. It must
        // therefore be replaced before the method returns, as happens after the tables are open.
        // CallResetAvail always throws, so no outcome is returned.
        g.errorHandler = [this](Globals&, const Failure&) -> FailureOutcome { CallResetAvail(); };
        try {
            install("NewAvl");
            openUpgraded(
                inventory, d::Avail::kTable, UseMode::Shared, Buffering::Row,
                [&](OpenTable& t) { upgradeAvail(g, t); }, "DtPart");
            install("NewAvD");
            openUpgraded(
                inventory, d::AvailDtl::kTable, UseMode::Shared, Buffering::Row,
                [&](OpenTable& t) { upgradeAvailDtl(g, t); }, "DTPartOrd");
        } catch (const engine::EngineError&) {
            // For engine failures that are thrown instead of going to the handler. Both ways lead
            // to the same reset.
            CallResetAvail();
        }
        // Puts the general handler back, also when developer mode had removed it. Failures with
        // the work table below no longer reset the availability tables.
        g.errorHandler = errproc1;
        guarded(g, "KytOE", [&] { makeWkAvail(g, *folderStore(g, g.tempdir, true)); });
        openTable(g, g.tempdir, d::WkAvail::kTable, UseMode::Exclusive, Buffering::None);
    }

    void subrentalLog() {
        // The log is kept in the shared folder when locations work together or share their
        // inventory, and beside the company's own data otherwise.
        const bool companyWide =
            g.gvMultiSite || flagOf(area(d::CoCtrl::kAlias), d::CoCtrl::shareinvt);
        const std::string folder = companyWide ? g.shareddir : g.datadir;
        bool justMade = false;
        guarded(g, "KytOE", [&] {
            // Multi-site runs take CmAvail of the shared folder as the source table, others Avail
            // of the inventory folder. The result is handed to upgradeXSubRent, which builds the
            // tags of a table that was just made even when no upgrade step was due.
            justMade =
                g.gvMultiSite
                    ? makeXSubRentWhenMissing(g, *folderStore(g, folder, true),
                                              *folderStore(g, g.shareddir), d::CmAvail::kTable)
                    : makeXSubRentWhenMissing(g, *folderStore(g, folder, true),
                                              *folderStore(g, g.IDataDir), d::Avail::kTable);
        });
        openUpgraded(folder, d::XSubRent::kTable, UseMode::Shared, Buffering::Row,
                     [&](OpenTable& t) { upgradeXSubRent(g, t, companyWide, justMade); });
    }

    // 13. and 14. Internal sales and the item information.
    void internalSalesAndItemInformation() {
        if (g.gvMultiSite) {
            guarded(g, "KytOE",
                    [&] { makeIntSalesWhenMissing(g, *folderStore(g, g.datadir, true)); });
            openUpgraded(g.datadir, d::IntSales::kTable, UseMode::Shared, Buffering::Row,
                         [&](OpenTable& t) { upgradeIntSales(g, t); });
        }
        const auto openInfo = [&](const std::string& folder) {
            openTable(g, folder, d::InvtInfo::kTable, UseMode::Shared, Buffering::None, "ItemNum");
        };
        // Tries the shared folder first for a multi-site run, with a note that stays up, then for
        // a company with shared inventory, and last the company's own folder. A table found in
        // none of them is simply not opened.
        if (g.gvMultiSite && folderHolds(g, g.shareddir, d::InvtInfo::kTable)) {
            openInfo(g.shareddir);
            passingNote("Using shared Inventory RizeZara.");
        } else if (flagOf(area(d::CoCtrl::kAlias), d::CoCtrl::shareinvt) &&
                   folderHolds(g, g.shareddir, d::InvtInfo::kTable)) {
            openInfo(g.shareddir);
        } else if (!area(d::InvtInfo::kTable) && folderHolds(g, g.datadir, d::InvtInfo::kTable)) {
            // Reached only when the table has no work area yet, so one that an earlier step opened
            // is left as it is.
            openInfo(g.datadir);
        }
    }

    Globals& g;
    const StartupServices& s;
    // Set by companyRecord and used by workstationRecord, while the company table is closed in
    // between.
    bool m_addpforms = false;
    // All false until openWorkingSet reads the company record; the upgrades of orders, order lines
    // and customers depend on it.
    UpgradeSwitches m_switches;
    // True when the workstation had no start mode yet. It allows the question for the first order
    // number.
    bool m_firstRun = false;
    // The user's answer to the re-index question, kept until reindexExit acts on it.
    bool m_reindex = false;
};

} // namespace

// Brings a stored start mode to the form the comparisons use: "rent " gives "RENT", and whatever
// begins with SALE, such as "Sales", gives "STORE". Other text passes through in upper case, even
// when it is no known mode, and startModeCheck reports it.
std::string startModeOf(std::string_view stored) {
    const std::string mode = upper(trimmed(stored));
    return mode.rfind("SALE", 0) == 0 ? "STORE" : mode;
}

// Puts the help text together from the two company switches. usedlocs chooses between the F10 and
// the F4 entry at the top, so exactly one of them appears, and picktools1 adds one more entry at
// the end.
std::string itemKeyHelp(bool usedlocs, bool picktools1) {
    std::vector<std::string> entries = {
        usedlocs ? "F10 Sorts the line items into their destination category/location."
                 : "F4 Sets focus on the next window - restoring it to view if need be.",
        "F12 same as Ctrl-P  or if F12 is visible on form, it invokes date change.",
        "Ctrl-P: Calculates totals, and goes to payment field awaiting your input.",
        "F11 Calculates totals, and goes to Discount field awaiting your input.",
        "F9 or right clicking on an item's Price presents additional fields for line items - "
        "discount, weight and tax.",
        "F8 or right clicking on Item's Item # presents most all of  the behind-the-scenes "
        "detail for the line item.",
        "F7 or right clicking on item's order quantity shows you weekly availability of an item.",
        "F6 or right clicking on an item's Desc shows you invnentory details.",
        "F5 brings up the inventory edit form for an item.",
        "F3 or right clicking on an item's Desc shows you RizeZara material.",
        "F2 or right clicking on an item's SN/ID column (for inventory items with order "
        "quantity one) allows the selection of a serial number or item id from those on file "
        "for the item.",
        "Ctrl+S when in the line items form saves the order.",
        "Ctrl+W when in the line items form Wipes the form clean, like clicking clear.",
        "Ctrl+A when in the line items form opens the form to get another order by specific "
        "number.",
    };
    if (picktools1) {
        entries.push_back(
            "Ctrl+N when in the line items form provides the form to enter a addendum number.");
    }
    std::string help;
    for (const std::string& entry : entries) {
        // Each entry, the last one included, is followed by a line end and an empty line, in the
        // CR LF form.
        help += entry + "\r\n\r\n";
    }
    return help;
}

// Builds and runs one Startup and is the last place where its failures are caught. It returns only
// when start-up went through; otherwise the program ends by ProgramEnd.
void runStartup(Globals& g, const StartupServices& services) {
    // A failure that no step handled ends the program with its message: a workstation that is
    // not ready never reaches the event loop. Ending the program (ProgramEnd) passes through.
    const std::string cannotGoOn = "Start-up cannot go on: ";
    try {
        Startup(g, services).run();
    } catch (const engine::EngineError& failure) {
        // The entry is made before StErrOut, which closes the tables and releases the globals that
        // an entry may need.
        appendErrorEntry(g, failureFrom(g, failure, "KytOE", {}, std::source_location::current()),
                         false);
        // The table name is added only when the failure carries one, which gives text such as
        // "Start-up cannot go on: <message>, table WS."
        StErrOut(g, cannotGoOn + failure.message() +
                        (failure.table().empty() ? "" : ", table " + failure.table()) + ".");
    } catch (const std::exception& failure) {
        StErrOut(g, cannotGoOn + failure.what() + ".");
    }
}

// Tells whether the yearly roll is due, without changing anything. A table without the roll date,
// or one that does not stand on a record, is never due.
bool yearRollDue(const engine::OpenTable& company, engine::Date wsDate) {
    if (!d::hasFieldLike(company.fields(), d::CoCtrl::lastrolldt) || company.eof() ||
        company.bof()) {
        return false;
    }
    const engine::Date lastRoll = company.date(d::CoCtrl::lastrolldt);
    // Only the years count: a last roll on December 31, 2023 makes January 2, 2024 due, while
    // January and December of one year do not. An empty date on either side means not due, and so
    // does a business date in an earlier year.
    return !lastRoll.isEmpty() && !wsDate.isEmpty() && wsDate.year() > lastRoll.year();
}

} // namespace zentu::shell
