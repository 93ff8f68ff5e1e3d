// The program's globals: the run-wide values that windows, dialogs and procedures read and
// write, with the names the business uses, and the services every procedure needs (the user
// dialogs, the clock, the work areas, the host paths, the environment).
//
// The application creates one Globals for the whole run and each test creates its own, so no
// other process-wide state exists. KytOEGV() puts every value back to its default, as start-up
// does before the folders are derived; the services are left as they are.
//
// Text globals are compared with the business's prefix rule (startsWith below): a rights text
// "MASTER    " read from the user table still passes a test against "MASTER".
//
// Deliberately absent:
// - the typed login password: a later step that must find the user again uses the user's
//   record, never a kept password;
// - the text typed in the level-2 password dialog: that dialog checks it against the stored
//   verifier itself and reports only whether it matched;
// - the window placeholders (AcctFrm, ShipFrm, KytOrdFm, KytItmFm, OrdVuFrm, AcctPk): windows
//   are reached through the registry of open windows in ui/, where a window that is not open
//   yet is simply not found.
#pragma once

#include "engine/value.h"
#include "engine/work_areas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/host_path.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {

struct Failure;
enum class FailureOutcome;

// What the program's main window and its host environment do when the program ends. The
// application gives it the Qt main window; tests give a recording stand-in. Shell code never
// touches a window itself.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    virtual int mainWindowWidth() const = 0;
    virtual int mainWindowHeight() const = 0;
    virtual void clearMainWindow() = 0;
    virtual void resizeMainWindow(int width, int height) = 0;
    // Hides every window of the program, then releases them all.
    virtual void releaseAllWindows() = 0;
    virtual void removeKeyTraps() = 0;
    virtual void restoreDefaultMenuBar() = 0;
    // Developer aid: breaks into a debugger when one is attached, else does nothing.
    virtual void developerBreak() = 0;
};

// Thrown to end the program: shutdown, StErrOut and the single-instance guard never return
// when the program ends. main() and the one action wrapper of ui/ catch it and leave the
// event loop with the exit code; every other catch lets it pass (it is not an EngineError).
struct ProgramEnd {
    int exitCode = 0;
};

// The values themselves, each with its default. Globals::KytOEGV() assigns a fresh copy.
struct GlobalValues {
    // Run and user.
    std::string gvAppName = "Order Entry";
    bool gvShutdownReady = false;
    std::string gvUser;   // KytOEGV: the environment's User, or "User not yet set."
    std::string gvUserCd; // KytOEGV: the environment's UserCd, or "***"
    std::string gvUserRights;
    bool devmode = false;
    int errorcount = 0;
    // The main window's size when the globals were declared; unknown without an application
    // host (shutdown then leaves the size alone).
    std::optional<int> gvScreenWidthIn;
    std::optional<int> gvScreenHeightIn;

    // Folders (set by setdirs, shell/folders.h). Texts as the program writes them: each ends
    // with a backslash and may begin with a drive ("C:"); HostPath turns them into host paths.
    std::string tmppgmdir = "\\zentu\\apppgms\\";
    std::string pgmdir = "\\zentu\\apppgms\\";
    std::string ctrldir;
    std::string datadir = "data\\";
    std::string tempdir = "data\\temp\\";
    std::string shareddir = "data\\";
    std::string LSharedDir = "data\\";
    std::string IDataDir; // the inventory folder; set by start-up's inventory folder rule

    // Workstation.
    std::string gvWsId;
    int gvWsIdULen = 10;
    std::string gvStartMode;
    engine::Date gvWsDate;
    engine::Date gvOneTimePostDt;
    std::string gvWsRptPrtr;
    std::string gvWsIvcPrtr;
    std::string gvWsStmtPrtr;
    std::string gvWsIvcFrm;
    std::string gvWsStmtFrm;
    std::string gvWsDrawer;
    bool gvSkipPrevu = false;
    bool gvUsePolePtr = false;
    bool gvUsePoleName = false;

    // Company settings.
    std::string OEType = "Rental&Store";
    std::string gvCompany;
    std::string gvCity;
    std::string gvHomeState;
    bool gvMkProper = false;
    bool gvCoFlatRate = false;
    bool gvItemNumLkupOnly = false;
    bool gvNaltoAcct = false;
    bool gvProSwap = false;
    std::string gvStoreCd;
    bool gvWsUpdtDone = false;
    std::array<engine::Date, 20> gvHoliDates{};
    bool gvUseZips = false;
    double gvMaxOnHandAmt = 0;
    bool gvMultiSite = false;
    bool gvMasterLoc = false;
    std::vector<bool> gvDebugSwitches = std::vector<bool>(1, false); // element n-1 = switch n
    bool gvRollNeeded = false;

    // The working order.
    int maxivclns = 500;
    bool nochanges = true;
    bool availchange = false;
    bool showordplacewarning = true;
    bool showcalc = false;
    bool notupdatingforms = false;
    bool afterordinit = false;
    std::int64_t gvOip = 0;
    std::string gvTestOrdNum;
    // The saved order's header as this workstation last loaded or saved it, so that a save can
    // tell what was written into the saved order elsewhere since from the user's own changes.
    engine::RecordValues loadedOrder;
    // True while the working order holds a saved order whose lines could not be read (an order
    // line index fault): saving it would wipe the saved lines, so placing refuses until the order
    // is loaded again or the working order is emptied.
    bool orderLinesMissing = false;
    int gvCompressItems = 0;
    int gvHideKitItems = 0;
    std::string gvAltPriceFn;
    // Alternate price files opened so far: code, upper-cased file, alias.
    std::vector<std::array<std::string, 3>> altpricesources = {{}};
    // Venue mode of the delivery window: "" or "1" the customer's venues, "C" the common
    // venues (account "-00001"), "A" all venues.
    std::string gvCommonVenue;
    bool gvAboutToPost = false;
    bool gvDelFeeChanged = false;
    bool gvLk4NoNewPrices = false;
    bool gvShowPaymentMsg = false;
    std::string gvStoreChoice;
    // The bars of the store choice of saving (storechoices): the store codes of the
    // zip-to-store table in multi-site operation, built at start-up.
    std::vector<std::string> storechoices;
    double gvCleanUpDays = 0;

    // Booking hand-over with the availability services.
    bool gvTransfer = false;
    double gvCoWideOvBk = 0;
    double gvCoWideOvBkRmvd = 0;
    double gvCoWideOrigOvBk = 0;
    double gvCoWideOvBkDelta = 0;
    bool gvResetSubRent = false;

    // Dialog results and hand-over values.
    std::int64_t selectedrn = 0; // callers set 0 before a dialog that may close without it
    std::string gvLkupVal;
    int gvExitCode = 0;
    std::string gvEName; // the recipient's name from EAddrEntry
    std::string gvEAddr; // the recipient's address from EAddrEntry
    engine::Date caldate;
    int calday = 0;
    int calmonth = 0;
    int calyear = 0;
    std::string gvTod;
    bool gvReturningFromLkup = false;
    bool gvDoingSubform = false;

    // Shared scratch values, each user keeping its own meaning.
    engine::Value OriginalValue;
    int fromworkarea = 0;
    engine::Value initvalue;
    engine::Value gvGotFocusValue;
    engine::Value gvOriginalValue;
    // The Out and In dates a spinner step of the dates dialog replaced; no value until then.
    engine::Value gvOrigShipDt;
    engine::Value gvOrigEstInDt;
    std::int64_t SavedShipToRN = 0;

    // Printing and production.
    std::string gvTmpPrtr;
    std::string gvTmpFrm;
    std::int64_t gvLogoRn = 1;
    int IvcCopies = 1;
    std::string NaltoIvcFormat = "DERA";
    int gvStAddendum = -1;
    int gvEnAddendum = -1;
    std::string gvAddendumMsg;
    bool gvDoProd2 = false;
    bool gvSubSourcing = false;
    std::string gvIvcFrm;
    bool gvUsingTmpCo = false;
    std::string gvFillLbl;
    std::string gvFillDat;

    // Reports.
    std::string gvRptMsg1;
    std::string gvRptPhrase1;
    std::string gvOrdStatFor = "ALL OPEN";
    std::string gvOpenItem;
    std::string gvOrdSelExp;
    std::string gvOrdSelTitle;
    std::string gvRepList;
    std::string gvRepOutRptPhrase;
    std::string gvStoreList;
    std::string gvTrackAcct;
    engine::Date gvLastSaleDt = engine::Date::fromYmd(2000, 1, 1);
    int gvDayCnt = 0;
    double gvCateredTot = 0;
    std::string gvLtrName;

    // Inventory tracking hand-over.
    engine::Date gvItStDt;
    engine::Date gvItEnDt;
    std::string gvItItemNum;
    std::string gvItItemDesc;
    std::string gvItAcctNum;
    std::string gvItAcctNam;
    std::string gvItAcctType;
    std::string gvItOrdNum;
    std::string gvItReason;
    std::string gvItReturn;
    double gvItQty = 0;
    std::string gvItItemKey;

    // Posting.
    double gvUsedAdvance = 0;
    std::string gvOneTimeWsID;
    bool cancelmode = false;
    bool skip1 = false;
    int lccnt = 0;
    std::vector<std::string> lcval = std::vector<std::string>(1);
    std::vector<double> lcitemcnt = std::vector<double>(1, 0.0);
    std::vector<double> lcsalesamt = std::vector<double>(1, 0.0);

    // Availability.
    std::string gvTransferAcct = "000000";
    std::string gvTransferFolder;
    std::string gvOrderFileName;
    bool gvExclusive = false;
    bool gvUseStoreCd = true;
    int gvXferDow = -1;

    // Lookup defaults filled by the lookup cursors.
    std::string gvPayByCd1;
    std::string gvPayByDat1;
    std::string gvTermsCd1;
    std::string gvTermsDat1;
    std::string gvShipByCd1;
    std::string gvShipByDat1;

    // Items window.
    bool gvQtyOneSet = false;
    bool gvBlankItemEntered = false;
    bool gvItemSkip1 = false;
    bool gvDoItmChng = false;
    bool gvInvtPkDone = false;
    bool gvInvtPkCat1st = false;

    // Inventory and vendor editors.
    bool gvInvtAddInProgress = false;
    double gvTheItemLo = 0;
    double gvTheItemHi = 0;
    std::string gvKeyIn;

    // Account windows.
    std::string accttypevar;
    std::string acctprefix;
    std::int64_t SavedAcctInfoRN = 0;

    // Zip-to-store editor.
    std::string gvS2ZZip;
    std::string gvS2ZFocus;
    bool gvS2ZAdding = false;
    bool gvS2ZChanging = false;

    // Order version viewer.
    std::string gvVerNum;
    std::string gvVerOrdNum;
};

// Settings of the installation that the program's texts once gave as built in.
struct InstallationSettings {
    // A user name holding both words (any case, any order) runs in developer mode.
    // ZENTU_DEVMODE_WORDS="WORD1;WORD2".
    std::array<std::string, 2> developerWords = {"WIPO", "QZV"};

    static InstallationSettings fromEnvironment(const platform::Environment& environment);
};

class Globals : public GlobalValues {
public:
    // The services stay owned by the caller (dialogs, host) or by this object (the rest).
    // `startIn` is the folder the program started in; the drive map comes from `environment`.
    Globals(platform::UserDialogs& dialogs, platform::Environment environment,
            std::filesystem::path startIn);
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    // Every global back to its default; gvUser and gvUserCd from the environment, the
    // start-up size of the main window from the host when there is one.
    void KytOEGV();
    // Whether KytOEGV has run: before it, shutdown leaves without a question.
    bool declared() const { return m_declared; }
    // Every global back to its default and no longer declared, as when the program ends.
    void releaseGlobals();

    platform::UserDialogs& dialogs() const { return *m_dialogs; }
    void setDialogs(platform::UserDialogs& dialogs) { m_dialogs = &dialogs; }
    platform::Clock& clock() { return m_clock; }
    const platform::Clock& clock() const { return m_clock; }
    engine::WorkAreas& workAreas() { return m_workAreas; }
    platform::HostPath& paths() { return m_paths; }
    const platform::HostPath& paths() const { return m_paths; }
    const platform::Environment& environment() const { return m_environment; }
    const InstallationSettings& settings() const { return m_settings; }
    InstallationSettings& settings() { return m_settings; }

    // Pauses the program. A fixed clock (tests) is advanced instead, so nothing waits.
    void pause(std::chrono::milliseconds duration);

    // The application's main window; null until the application sets it (and in tests that
    // do not need it).
    ApplicationHost* host() const { return m_host; }
    void setHost(ApplicationHost* host) { m_host = host; }

    // What runs when the user or the system asks the program to close: Nothing while
    // start-up runs, TestandEnd afterwards; empty when removed.
    std::function<void(Globals&)> closeRequestHandler;
    // The handler of engine failures (errproc1 once the single-instance guard holds); empty
    // when none is installed, and failures then reach the default report.
    std::function<FailureOutcome(Globals&, const Failure&)> errorHandler;
    // The working-order part of TestandEnd, installed by the order procedures: places or
    // clears an unsaved working order with the user, and returns false when the user stays.
    std::function<bool(Globals&)> settleWorkingOrder;

private:
    platform::UserDialogs* m_dialogs;
    platform::Environment m_environment;
    platform::Clock m_clock;
    engine::WorkAreas m_workAreas;
    platform::HostPath m_paths;
    InstallationSettings m_settings;
    ApplicationHost* m_host = nullptr;
    bool m_declared = false;
};

// The business's comparison of texts: true when `text` begins with `prefix` (the right-hand
// text decides how far the comparison goes), so "MASTER    " passes a test against "MASTER".
bool startsWith(std::string_view text, std::string_view prefix);

// Whether a user name turns developer mode on: it holds both developer words, any case.
bool isDeveloperName(const InstallationSettings& settings, std::string_view userName);

} // namespace zentu::shell
