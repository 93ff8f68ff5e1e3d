/*
 * Moves the running program to another DirList record by closing the tables of the old location
 * and opening the working set again from the new folders. PickLoc drives it: it settles the
 * working order, runs pickloc, saves the user's stored verifier, sets the folder globals and then
 * hands over to swtchloc. Up to the closing of the tables, an abandoned switch puts the caller's
 * work area and order back. swtchloc works through the globals, so its order counts: user,
 * workstation and company records come first, because the start mode and company flags read there
 * decide which tables and windows follow.
 */
#include "shell/switch_location.h"

#include "data/availability.h"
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
#include "shell/folders.h"
#include "shell/login.h"
#include "shell/main_menu.h"
#include "shell/open_dbfs.h"
#include "shell/startup.h"
#include "shell/window_layout.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <fstream>

namespace zentu::shell {

namespace {

namespace d = data;
using engine::Buffering;
using engine::OpenTable;
using engine::UseMode;
using engine::Value;

constexpr std::string_view kIcon = "CrdFle07.ico";
const std::string kBlankAccount(6, ' ');

// Strips blanks only, so tabs stay. For "  WS1 " first is 2 and the last non-blank is 4, so
// substr(2, 3) gives "WS1".
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank or empty text must leave here, because substr throws when it starts at npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for the negative values a plain
    // char can hold above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A field that an older table may lack reads as false or blank.
using d::flagOf;
using d::textOf;

bool rentMode(const Globals& g) {
    // A substring test, so a mode that merely contains RENT counts too, unlike the exact
    // comparison with "STORE" in swtchloc.
    return g.gvStartMode.find("RENT") != std::string::npos;
}

// The first user, in record order, whose stored verifier is `record`'s; 0 when none is.
std::int64_t findUserRecord(OpenTable& users, const std::string& record) {
    // loggedInUserRecord returns an empty record when it finds no user. Without this test that
    // blank would match the first user whose verifier is blank.
    if (trimmed(record).empty()) {
        return 0;
    }
    for (std::int64_t recno = 1; recno <= users.recordCount(); ++recno) {
        users.go(recno);
        if (trimmed(users.text(d::EUIS::userpswd)) == trimmed(record)) {
            return recno;
        }
    }
    return 0;
}

// The leave steps of shutdown without its question: the user has no location to stay in.
[[noreturn]] void leaveProgram(Globals& g) {
    // The window is cleared and resized while the tables are still open; the size is set only when
    // both stored values are present.
    if (ApplicationHost* host = g.host()) {
        host->clearMainWindow();
        if (g.gvScreenWidthIn && g.gvScreenHeightIn) {
            host->resizeMainWindow(*g.gvScreenWidthIn, *g.gvScreenHeightIn);
        }
    }
    // The handler goes before the tables do, so a failure while they close is not passed to it.
    g.errorHandler = nullptr;
    g.workAreas().closeAll();
    if (ApplicationHost* host = g.host()) {
        host->releaseAllWindows();
        host->removeKeyTraps();
        host->restoreDefaultMenuBar();
    }
    g.closeRequestHandler = nullptr;
    // The exception unwinds through swtchloc and PickLoc, so no later step of the switch runs.
    throw ProgramEnd{0};
}

// A window of the mode: shown when open, else started with the program's icon when `start`.
void showOrStart(Globals& g, ui::WindowRegistry& windows, std::string_view window, bool start) {
    // With `start` false, a window that is not open stays closed. The icon is set only on a window
    // started here.
    if (windows.isOpen(window)) {
        windows.show(window);
    } else if (start && windows.open(window)) {
        windows.setIcon(window, g.paths().file(g.pgmdir, kIcon).string());
    }
}

} // namespace

std::string loggedInUserRecord(Globals& g) {
    OpenTable* users = g.workAreas().find(d::EUIS::kTable);
    if (!users) {
        return {};
    }
    // The eof test comes first because there is no record to compare past the end. Both code and
    // name must agree, compared without their padding blanks.
    const auto isLoggedIn = [&] {
        return !users->eof() && trimmed(users->text(d::EUIS::usercode)) == trimmed(g.gvUserCd) &&
               trimmed(users->text(d::EUIS::username)) == trimmed(g.gvUser);
    };
    if (isLoggedIn()) {
        return users->text(d::EUIS::userpswd);
    }
    // The search moves EUIS, so its position is noted here and put back below.
    const std::int64_t where = users->recno();
    std::string record;
    for (std::int64_t recno = 1; recno <= users->recordCount() && record.empty(); ++recno) {
        users->go(recno);
        if (isLoggedIn()) {
            record = users->text(d::EUIS::userpswd);
        }
    }
    // A position past the last record cannot be reached with go. With 3 records and `where` at 4,
    // goBottom stands on 3 and skip(1) steps past the end again.
    if (where <= users->recordCount()) {
        users->go(where);
    } else {
        users->goBottom();
        users->skip(1);
    }
    return record;
}

void pickloc(Globals& g) {
    OpenTable* dirList = g.workAreas().find(d::DirList::kTable);
    if (!dirList) {
        throw engine::TableMissing("DirList is not open", std::string(d::DirList::kTable));
    }
    // The two lists run in parallel, because deleted records are left out and a row is then no
    // record number. With record 2 of 3 deleted, recnos is {1, 3} and row 1 means record 3.
    std::vector<std::string> names;
    std::vector<std::int64_t> recnos;
    for (std::int64_t recno = 1; recno <= dirList->recordCount(); ++recno) {
        dirList->go(recno);
        if (!dirList->isDeleted()) {
            names.push_back(trimmed(dirList->text(d::DirList::locname)));
            recnos.push_back(recno);
        }
    }

    g.gvReturningFromLkup = true;
    const std::optional<std::size_t> row = g.dialogs().choose("Select One", names);
    // Empty for no pick as well as for a blank name, so the test on gvLkupVal below also keeps an
    // empty `row` from being dereferenced.
    g.gvLkupVal = row ? names[*row] : std::string();
    // Without a pick DirList stays where the loop above left it; PickLoc moves it back to the
    // location in use.
    if (row) {
        dirList->go(recnos[*row]);
    }
    // A location without a name cannot be picked: its empty row counts as abandoning.
    g.selectedrn = g.gvLkupVal.empty() ? 0 : recnos[*row];
}

void PickLoc(Globals& g, const SwitchServices& services) {
    // 1. and 2. The caller's work area, and the working order settled with the user.
    engine::WorkAreas& areas = g.workAreas();
    const int callerArea = areas.selectedArea();
    const std::string callerOrder = areas.selected() ? areas.selected()->order() : std::string();
    // Selects the caller's area again and sets its order only when that has changed. It serves the
    // two early returns, while the old tables are still open.
    const auto restoreCaller = [&] {
        areas.select(callerArea);
        if (OpenTable* table = areas.selected(); table && table->order() != callerOrder) {
            table->setOrder(callerOrder);
        }
    };
    // With no settleWorkingOrder hook set, the switch goes on without asking.
    if (g.settleWorkingOrder && !g.settleWorkingOrder(g)) {
        restoreCaller();
        return;
    }

    // 3. and 4. The pick; nothing changes for no pick or the location in use.
    OpenTable* dirList = areas.find(d::DirList::kTable);
    if (!dirList) {
        throw engine::TableMissing("DirList is not open", std::string(d::DirList::kTable));
    }
    // Read before pickloc, which moves DirList through its records.
    const std::int64_t inUse = dirList->recno();
    g.selectedrn = 0;
    pickloc(g);
    const std::int64_t picked = g.selectedrn;
    if (picked == 0 || picked == inUse) {
        // DirList may have stood past its last record, and then there is no record to go back to.
        if (inUse <= dirList->recordCount()) {
            dirList->go(inUse);
        }
        restoreCaller();
        return;
    }

    // 5. The new folders. The user's record is read before the old tables go.
    const std::string userRecord = loggedInUserRecord(g);
    // DirList is selected and on the picked record before setdirs sets the folder globals for it.
    areas.select(d::DirList::kTable);
    dirList->go(picked);
    setdirs(g);

    // 6. to 8. Every table and the items window go; DirList comes back on the picked record.
    if (services.windows) {
        services.windows->release(kKytItmFm);
    }
    // There is no way back from here: callerArea and callerOrder describe closed tables, so
    // restoreCaller is not used again, and dirList must be assigned anew before its next use.
    areas.closeAll();
    g.altpricesources = {{}};
    dirList = openTable(g, g.paths().startIn().string(), d::DirList::kTable, UseMode::Shared,
                        Buffering::None);
    // openTable can give null here. The switch then goes on, and the caption ends without a
    // location name.
    if (dirList) {
        dirList->go(picked);
    }

    // 9. The new location's tables.
    swtchloc(g, services, userRecord);

    // 10. to 12. The caption, the items window and an empty working order.
    if (services.setCaption) {
        const std::string location =
            dirList ? trimmed(dirList->text(d::DirList::locname)) : std::string();
        services.setCaption(trimmed(g.gvStartMode) + " " + g.gvAppName + " - " + location);
    }
    // swtchloc has opened MiscData in the new temp folder, so it can be the selected area when the
    // items window is opened.
    areas.select(d::MiscData::kTable);
    if (services.windows && services.windows->open(kKytItmFm)) {
        services.windows->setIcon(kKytItmFm, g.paths().file(g.tmppgmdir, kIcon).string());
    }
    // Runs last, when the new tables are open and the items window has been started.
    if (services.OrdInit) {
        services.OrdInit(g);
    }
}

void swtchloc(Globals& g, const SwitchServices& services, const std::string& userRecord) {
    // Used only by the assert, which vanishes in a build with NDEBUG; hence maybe_unused.
    [[maybe_unused]] int openAreas = 0;
    g.workAreas().forEach([&](const OpenTable&) { ++openAreas; });
    assert(openAreas <= 1); // DirList alone
    const UseMode shared = UseMode::Shared;
    const UseMode exclusive = UseMode::Exclusive;
    const Buffering row = Buffering::Row;
    const Buffering none = Buffering::None;
    const std::string data = g.datadir;
    const std::string temp = g.tempdir;
    // For tables a location may lack: the folder is asked first, so a missing one never reaches
    // openTable. Null means either that the table is not there or that it did not open.
    const auto openWhenHeld = [&g](const std::string& folder, std::string_view table, UseMode mode,
                                   Buffering buffering, std::string_view tag = {}) {
        return folderHolds(g, folder, table) ? openTable(g, folder, table, mode, buffering, tag)
                                             : nullptr;
    };

    // 2. The user, found again by the user's record, else by the password typed again.
    OpenTable* users = openTable(g, data, d::EUIS::kTable, shared, none);
    // A users table that did not open leaves 0, which skips the password question and ends the
    // program below.
    std::int64_t user = users ? findUserRecord(*users, userRecord) : 0;
    // The second chance, for a location with users of its own. Giving up the dialog leaves `user`
    // at 0, just as a failed search does.
    if (users && user == 0 && services.askPassword) {
        if (const std::optional<std::string> typed = services.askPassword()) {
            user = findUser(g, *users, *typed);
        }
    }
    if (user == 0) {
        g.dialogs().ok(kUserInvalidTitle, {kUserInvalid});
        leaveProgram(g);
    }
    users->go(user);
    takeUser(g, *users);

    // 3. to 5. Pictures, cash, and the workstation record of this workstation's control
    // folder (where start-up keeps it).
    openWhenHeld(data, "Pictures", shared, none);
    openTable(g, data, d::CashTrns::kTable, shared, row, "cashrpt");
    // When the workstation record cannot be opened or is empty, these globals keep the old
    // location's values, the start mode among them. The mode must be settled here, since the
    // availability tables and the order windows depend on it.
    if (OpenTable* ws = openTable(g, g.ctrldir, d::WS::kTable, shared, none);
        ws && ws->recordCount() > 0) {
        ws->go(1);
        g.gvWsId = upper(ws->text(d::WS::wsid));
        g.gvStartMode = startModeOf(ws->text(d::WS::startmode));
        g.gvWsRptPrtr = trimmed(textOf(ws, d::WS::wsrptprtr));
        g.gvWsIvcPrtr = trimmed(textOf(ws, d::WS::wsivcprtr));
        g.gvWsIvcFrm = upper(textOf(ws, d::WS::wsivcfrm));
        g.gvWsStmtPrtr = trimmed(textOf(ws, d::WS::wsstmtprtr));
        g.gvWsStmtFrm = upper(textOf(ws, d::WS::wsstmtfrm));
        g.gvWsDrawer = textOf(ws, d::WS::wsdrawer);
        g.gvSkipPrevu = flagOf(ws, d::WS::skipprevu);
    }

    // 6. and 7. Help and the company's settings.
    openTable(g, data, d::Help::kTable, UseMode::ReadOnly, none);
    OpenTable* company =
        openTable(g, data, d::CoCtrl::kTable, shared, row, {}, std::string(d::CoCtrl::kAlias));
    // The settings below are read from the current record, so a table standing past its end is
    // first put on record 1.
    if (company && company->recordCount() > 0 && company->eof()) {
        company->go(1);
    }
    g.gvNaltoAcct = flagOf(company, d::CoCtrl::naltoacct);
    g.gvWsUpdtDone = flagOf(company, d::CoCtrl::wsupdtdone);
    g.gvStoreCd = textOf(company, d::CoCtrl::storecd);
    g.gvProSwap = flagOf(company, d::CoCtrl::proswap);
    g.gvCompany = textOf(company, d::CoCtrl::co_name);
    g.gvCity = textOf(company, d::CoCtrl::city);
    g.gvCoFlatRate = flagOf(company, d::CoCtrl::coflatrate);
    g.gvHomeState = textOf(company, d::CoCtrl::state);
    g.gvMkProper = flagOf(company, d::CoCtrl::mkproper);
    g.gvItemNumLkupOnly = flagOf(company, d::CoCtrl::itmnumlkup);
    const bool multisiteSetting = flagOf(company, d::CoCtrl::multisite);

    // 8. to 10. The logs, the inventory from the inventory folder, and in RENT modes the
    // location's availability.
    openTable(g, temp, d::OrderLog::kTable, exclusive, none);
    openTable(g, temp, d::ItemLog::kTable, exclusive, none);
    // Must come before IDataDir is read in the next line, because the rule settles which folder
    // holds the inventory.
    applyInventoryFolderRule(g, flagOf(company, d::CoCtrl::shareinvt), multisiteSetting);
    const std::string inventory = g.IDataDir;
    openTable(g, inventory, d::Invt::kTable, shared, row, "ItemNum");
    if (rentMode(g)) {
        openTable(g, inventory, d::Avail::kTable, shared, row, "DtPart");
        openTable(g, inventory, d::AvailDtl::kTable, shared, row, "DTPartOrd");
        // Both branches end with a work table of exactly two blank records: an existing one is
        // emptied and refilled, and one that is missing or did not open is made anew with two.
        if (OpenTable* work = openWhenHeld(temp, d::WkAvail::kTable, exclusive, none)) {
            work->zap();
            work->appendBlank();
            work->appendBlank();
        } else {
            remakeScratchTable(g, d::WkAvail::kTable, 2);
        }
    }

    // 11. and 12. Orders, lookups and the letters and discounts.
    openTable(g, data, d::Order::kTable, shared, row);
    openTable(g, data, d::OrdItem::kTable, shared, row);
    openTable(g, data, d::Lookup::kTable, shared, row);
    // Waits until Lookup is open, since the pick cursors are rebuilt from it.
    if (services.MkLkVars) {
        services.MkLkVars(g);
    }
    openWhenHeld(temp, "LtrCtrl", exclusive, none);
    openTable(g, data, d::CusDscnt::kTable, UseMode::ReadOnly, row, "CustStyle");

    // 13. Customers: the placeholder and the cash customer appended when missing, never
    // written over another customer.
    if (OpenTable* customers = openTable(g, data, d::AcctInfo::kTable, shared, row, "CBAcctNum")) {
        appendCustomerWhenMissing(*customers, kBlankAccount, "CB      ", "");
        // Opening with trunc and writing nothing leaves an empty EmptyMsg.Txt in the temp folder,
        // whether or not one was there.
        std::ofstream(g.paths().file(temp, "EmptyMsg.Txt"), std::ios::binary | std::ios::trunc);
        appendCustomerWhenMissing(*customers, std::string(d::AcctInfo::kCashAccount), "CB000001",
                                  "CASH");
        customers->seek(Value(kBlankAccount));
    }

    // 14. to 19. Delivery locations and the working order's tables made anew, with the order
    // windows of the mode.
    const bool storeMode = g.gvStartMode == "STORE";
    ui::WindowRegistry* windows = services.windows;
    openTable(g, data, d::ShipTo::kTable, shared, row);
    remakeScratchTable(g, d::TmpShip::kTable, 1);
    if (windows) {
        // STORE without gvNaltoAcct hides the delivery window. With gvNaltoAcct set, in whatever
        // mode, it is shown if already open but not started. Other modes without the flag start it
        // when needed.
        if (storeMode && !g.gvNaltoAcct) {
            windows->hide(kShipFrm);
        } else {
            showOrStart(g, *windows, kShipFrm, !g.gvNaltoAcct);
        }
    }
    openTable(g, temp, d::MiscData::kTable, exclusive, none);
    remakeScratchTable(g, d::TmpOrder::kTable, 1);
    if (windows) {
        // STORE hides both order windows; the other modes show or start one of them, chosen by
        // gvNaltoAcct.
        if (storeMode) {
            windows->hide(kNaltoFrm);
            windows->hide(kKytOrdFm);
        } else {
            showOrStart(g, *windows, g.gvNaltoAcct ? kNaltoFrm : kKytOrdFm, true);
        }
    }
    remakeScratchTable(g, d::VuItems::kTable, 0);
    if (OpenTable* lines = remakeScratchTable(g, d::TmpItems::kTable, 0)) {
        lines->setOrder("linenumbr");
    }

    // 20. to 23. Posting, and the tables the company has.
    for (std::string_view table : {d::IvcMas::kTable, d::ARRecap::kTable, d::ARTrns::kTable,
                                   d::IvcRecap::kTable, d::LdgrMstr::kTable, d::Ledger::kTable}) {
        openTable(g, data, table, shared, row);
    }
    if (flagOf(company, d::CoCtrl::itemuids)) {
        openWhenHeld(inventory, d::ItemUId::kTable, shared, row);
    }
    // The flag follows the table, not a setting: it is true only when Zip is there and has opened.
    g.gvUseZips = openWhenHeld(data, d::Zip::kTable, shared, row, "zip") != nullptr;
    openWhenHeld(data, d::ChngLog::kTable, shared, row, "OrdNumDt");
    openWhenHeld(inventory, d::InvtCat::kTable, shared, row, "shortdesc");
    openWhenHeld(inventory, d::InvtTrac::kTable, shared, row, "ItemNumDt");
    openWhenHeld(inventory, d::Kit::kTable, shared, row);
    openWhenHeld(data, d::Repeats::kTable, shared, none);

    // 24. Multi-site operation, quietly: a missing company-wide file ends it for this location.
    g.gvMultiSite = openWhenHeld(g.shareddir, d::CmAvail::kTable, shared, none) != nullptr;
    // Each company-wide table is tried only when the one before it opened, and one failure settles
    // the flag as false. With CmAvail and CmAvlDtl present but no CmInvt, it ends false while the
    // first two stay open.
    if (g.gvMultiSite) {
        g.gvMultiSite = openWhenHeld(g.shareddir, d::CmAvlDtl::kTable, shared, none) != nullptr;
    }
    if (g.gvMultiSite) {
        g.gvMultiSite = openWhenHeld(g.shareddir, d::CmInvt::kTable, shared, none) != nullptr;
    }
    if (g.gvMultiSite) {
        const std::string localShared = trimmed(g.LSharedDir);
        if (!openWhenHeld(localShared, d::SeqNums::kTable, shared, row)) {
            makeCatalogTable(g, localShared, d::SeqNums::kTable);
            if (OpenTable* numbers = openTable(g, localShared, d::SeqNums::kTable, shared, row)) {
                // SeqNums starts with one blank record. The table is row-buffered, so update is
                // needed to write the record out; the unbuffered WkAvail above needs no such call.
                numbers->appendBlank();
                numbers->update();
            }
        }
    }

    // The other tables start-up keeps open, so that every bar of the menu finds its table.
    openWhenHeld(inventory, d::Vendor::kTable, shared, row, "AcctNum");
    if (g.gvMultiSite) {
        openWhenHeld(data, d::SiteInfo::kTable, UseMode::ReadOnly, none);
        openWhenHeld(g.shareddir, d::zip2store::kTable, shared, none, "zip");
    }
    if (rentMode(g)) {
        // Shared inventory alone is enough to use the shared folder for XSubRent, even when
        // gvMultiSite has ended false above.
        const bool companyWide = g.gvMultiSite || flagOf(company, d::CoCtrl::shareinvt);
        openWhenHeld(companyWide ? g.shareddir : data, d::XSubRent::kTable, shared, none);
    }
    remakeScratchTable(g, d::TmpAvail::kTable, 0);
    // A copy in the shared folder wins; the data folder is tried only when the shared one has
    // none.
    if (folderHolds(g, g.shareddir, d::InvtInfo::kTable)) {
        openTable(g, g.shareddir, d::InvtInfo::kTable, shared, none, "ItemNum");
    } else {
        openWhenHeld(data, d::InvtInfo::kTable, shared, none, "ItemNum");
    }
    openWhenHeld(inventory, d::StkOrder::kTable, shared, row);
    openWhenHeld(data, d::IntSales::kTable, shared, row);
    openWhenHeld(data, d::AltPricing::kTable, shared, row, "TypeCode");
    openWhenHeld(data, d::EmailHist::kTable, shared, row);

    // 25. The Production and Misc. pads for the new mode and settings.
    if (services.menu) {
        // Comes last because menuInputs reads the globals, and the mode and gvMultiSite are final
        // only now.
        rebuildModePads(*services.menu, menuInputs(g));
        if (services.showMainMenu) {
            services.showMainMenu(*services.menu);
        }
    }
}

} // namespace zentu::shell
