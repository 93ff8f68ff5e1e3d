/*
 * Opens a location's database tables into work areas, where later code finds them by alias. Two
 * styles of opening are combined: openTable hands a failure to the error handler, while a look
 * through folderHolds first lets an optional table be passed over in silence. The order in
 * OpenDBFs matters, because the company record must be open before its flags can settle the
 * inventory folder, and that folder must be settled before the inventory tables are opened.
 * gvMultiSite is raised and lowered again as the company-wide files are found or missed, and it
 * decides which later tables are opened.
 */
#include "shell/open_dbfs.h"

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
#include "shell/error_handler.h"
#include "shell/folders.h"
#include "shell/tables_made_when_missing.h"

#include <chrono>

namespace zentu::shell {

using engine::Buffering;
using engine::OpenTable;
using engine::UseMode;
using namespace std::chrono_literals;

namespace {

// Reads a yes/no setting of the company record and answers false when co_ctrl is not open, stands
// at its end or has no such column. The column test comes before logical(), so a company file from
// before the setting existed counts as having it off.
bool companyFlag(Globals& g, std::string_view field) {
    OpenTable* company = g.workAreas().find(data::CoCtrl::kAlias);
    return company && !company->eof() && data::hasFieldLike(company->fields(), field) &&
           company->logical(field);
}

std::string trimmedText(std::string text) {
    // For a text of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased here and the next line works on an empty string. "  Main St " becomes "Main St";
    // blanks inside the text stay.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

std::shared_ptr<engine::Store> folderStore(const Globals& g, const std::string& folder,
                                           bool create) {
    return engine::Store::open(g.paths().resolve(folder), create);
}

std::shared_ptr<engine::Store> existingStore(const Globals& g, data::Folder folder) {
    try {
        // A StoreUnavailable becomes a null result; any other exception, such as a refused path,
        // still reaches the caller.
        return folderStore(g, folderOf(g, folder));
    } catch (const engine::StoreUnavailable&) {
        return nullptr;
    }
}

void appendCustomerWhenMissing(OpenTable& customers, const std::string& account,
                               const std::string& kindAndNumber, const std::string& name) {
    // The seek uses the order the table stands in, so the account tag must be set before the call.
    // It also moves the record pointer of the caller's table.
    if (customers.seek(engine::Value(account))) {
        return;
    }
    customers.append({{std::string(data::AcctInfo::acctnum), engine::Value(account)},
                      {std::string(data::AcctInfo::accttype), engine::Value("CUSTOMER")},
                      {std::string(data::AcctInfo::typeabbr), engine::Value("CB")},
                      {std::string(data::AcctInfo::accttypnum), engine::Value(kindAndNumber)},
                      {std::string(data::AcctInfo::company), engine::Value(name)}});
    // Writes the new row out now; left pending in the row buffer, it would wait for the next move
    // of the record pointer.
    customers.update();
}

bool folderHolds(const Globals& g, const std::string& folder, std::string_view table) {
    try {
        return folderStore(g, folder)->hasTable(table);
    } catch (const engine::StoreUnavailable&) {
        return false;
    }
}

OpenTable* openTable(Globals& g, const std::string& folder, std::string_view table, UseMode mode,
                     Buffering buffering, std::string_view tag, std::string alias) {
    // The lambda names its return type so that guarded yields an optional pointer: empty when the
    // user went on after a failure, which value_or below turns into null. Callers that need the
    // table must test for that.
    const auto opened = guarded(g, "OpenTable", [&]() -> OpenTable* {
        OpenTable& area = g.workAreas().use(folderStore(g, folder), table, mode, buffering, alias);
        if (!tag.empty()) {
            area.setOrder(tag);
        }
        return &area;
    });
    return opened.value_or(nullptr);
}

void makeCatalogTable(Globals& g, const std::string& folder, std::string_view table) {
    // An unknown name is thrown outside guarded, so it goes straight to the caller instead of
    // being offered to the user as something to go on from.
    const data::TableEntry* entry = data::findTable(table);
    if (!entry) {
        throw engine::TableMissing("The catalogue has no table of this name", std::string(table));
    }
    // The context starts with its defaults and is filled from the company record only when there
    // is one to read. The two flags and wsidulen are tested for first, since an older co_ctrl can
    // lack those columns; without wsidulen the default length stays.
    data::CatalogContext context;
    if (OpenTable* company = g.workAreas().find(data::CoCtrl::kAlias); company && !company->eof()) {
        const auto& fields = company->fields();
        context.nocustlkup = data::hasFieldLike(fields, data::CoCtrl::nocustlkup) &&
                             company->logical(data::CoCtrl::nocustlkup);
        context.invtcats = data::hasFieldLike(fields, data::CoCtrl::invtcats) &&
                           company->logical(data::CoCtrl::invtcats);
        if (data::hasFieldLike(fields, data::CoCtrl::wsidulen)) {
            context.wsidulen = static_cast<int>(company->number(data::CoCtrl::wsidulen));
        }
        context.company = trimmedText(company->text(data::CoCtrl::co_name));
        context.city = trimmedText(company->text(data::CoCtrl::city));
    }
    guarded(g, "MakeTable",
            [&] { folderStore(g, folder, true)->createTable(entry->definition(context)); });
}

OpenTable* remakeScratchTable(Globals& g, std::string_view table, int blankRecords) {
    // The old table is erased before the new one is made, so neither its records nor an outdated
    // set of columns carries over. The erasing, making and opening are guarded separately, and a
    // failed opening ends in a null result with no blank records added.
    guarded(g, "MakeTable", [&] {
        auto store = folderStore(g, g.tempdir, true);
        if (store->hasTable(table)) {
            store->eraseTable(table);
        }
    });
    makeCatalogTable(g, g.tempdir, table);
    OpenTable* scratch = openTable(g, g.tempdir, table, UseMode::Exclusive, Buffering::None);
    for (int n = 0; scratch && n < blankRecords; ++n) {
        scratch->appendBlank();
    }
    return scratch;
}

void OpenDBFs(Globals& g) {
    namespace d = data;
    const UseMode shared = UseMode::Shared;
    const UseMode exclusive = UseMode::Exclusive;
    const Buffering row = Buffering::Row;
    const Buffering none = Buffering::None;
    const std::string data = g.datadir;
    const std::string temp = g.tempdir;
    // For tables an installation may lack: absence is no error and opens nothing. A table that is
    // present but fails to open still goes through the error handler inside openTable.
    const auto openWhenHeld = [&g](const std::string& folder, std::string_view table, UseMode mode,
                                   Buffering buffering, std::string_view tag = {}) {
        if (folderHolds(g, folder, table)) {
            openTable(g, folder, table, mode, buffering, tag);
        }
    };

    // The user, cash, workstation and company tables.
    openWhenHeld(data, "Pictures", shared, none);
    openTable(g, data, d::EUIS::kTable, shared, none);
    openTable(g, data, d::CashTrns::kTable, shared, row, "cashrpt");
    openTable(g, g.ctrldir, d::WS::kTable, shared, none);
    openTable(g, data, d::Help::kTable, UseMode::ReadOnly, none);
    // Opened under its own alias, which companyFlag and makeCatalogTable look up. The inventory
    // rule below depends on it: with co_ctrl closed both flags read false.
    openTable(g, data, d::CoCtrl::kTable, shared, row, {}, std::string(d::CoCtrl::kAlias));
    openTable(g, temp, d::OrderLog::kTable, exclusive, none);
    openTable(g, temp, d::ItemLog::kTable, exclusive, none);

    // Inventory and, in RENT modes, the location's availability.
    applyInventoryFolderRule(g, companyFlag(g, d::CoCtrl::shareinvt),
                             companyFlag(g, d::CoCtrl::multisite));
    // Copied after the folder rule has run, because the rule sets IDataDir; a copy taken with the
    // other folders at the top could name the wrong inventory.
    const std::string inventory = g.IDataDir;
    openTable(g, inventory, d::Invt::kTable, shared, row, "ItemNum");
    if (g.gvStartMode.find("RENT") != std::string::npos) {
        openTable(g, inventory, d::Avail::kTable, shared, row, "DtPart");
        openTable(g, inventory, d::AvailDtl::kTable, shared, row, "DTPartOrd");
        // Work space for availability, emptied and given exactly two blank records at each call.
        // The working-order tables further down are opened without zap, so an order in progress
        // survives a re-opening.
        if (OpenTable* work = openTable(g, temp, d::WkAvail::kTable, exclusive, none)) {
            work->zap();
            work->appendBlank();
            work->appendBlank();
        }
    }

    // Orders, lookups, customers and the working order as it was left.
    openTable(g, data, d::Order::kTable, shared, row);
    openTable(g, data, d::OrdItem::kTable, shared, row);
    openTable(g, data, d::Lookup::kTable, shared, row);
    openWhenHeld(temp, "LtrCtrl", exclusive, none);
    openTable(g, data, d::CusDscnt::kTable, UseMode::ReadOnly, row, "CustStyle");
    if (OpenTable* customers = openTable(g, data, d::AcctInfo::kTable, shared, row, "CBAcctNum")) {
        // Six blanks are the key of the blank account, so the customer table rests on that
        // placeholder and not on whichever customer comes first in the tag.
        customers->seek(engine::Value(std::string(6, ' ')));
    }
    openTable(g, data, d::ShipTo::kTable, shared, row);
    openTable(g, temp, d::TmpShip::kTable, exclusive, none);
    openTable(g, temp, d::MiscData::kTable, exclusive, none);
    openTable(g, temp, d::TmpOrder::kTable, exclusive, none);
    openTable(g, temp, d::TmpItems::kTable, exclusive, none, "linenumbr");

    // Posting tables and the journals that exist.
    for (std::string_view table : {d::IvcMas::kTable, d::ARRecap::kTable, d::ARTrns::kTable,
                                   d::IvcRecap::kTable, d::LdgrMstr::kTable, d::Ledger::kTable}) {
        openTable(g, data, table, shared, row);
    }
    openWhenHeld(inventory, d::ItemUId::kTable, shared, row);
    openWhenHeld(data, d::Zip::kTable, shared, row);
    openWhenHeld(data, d::ChngLog::kTable, shared, row, "OrdNumDt");
    openWhenHeld(inventory, d::InvtCat::kTable, shared, row, "shortdesc");
    openWhenHeld(inventory, d::InvtTrac::kTable, shared, row, "ItemNumTm");
    openWhenHeld(inventory, d::Kit::kTable, shared, row);
    openWhenHeld(data, d::Repeats::kTable, shared, none);
    openTable(g, temp, d::VuItems::kTable, exclusive, none);
    // A copy in the shared folder wins over the one in the data folder; the latter is tried only
    // when the shared folder holds none, and having neither is accepted.
    if (folderHolds(g, g.shareddir, d::InvtInfo::kTable)) {
        openTable(g, g.shareddir, d::InvtInfo::kTable, shared, row, "ItemNum");
    } else {
        openWhenHeld(data, d::InvtInfo::kTable, shared, row, "ItemNum");
    }

    // Multi-site operation: the company-wide availability file in the shared folder.
    g.gvMultiSite = false;
    if (folderHolds(g, g.shareddir, d::CmAvail::kTable)) {
        openTable(g, g.shareddir, d::CmAvail::kTable, shared, row);
        g.dialogs().note("Opening Common Files for Multiple Location.", 3s);
        g.gvMultiSite = true;
    } else if (companyFlag(g, d::CoCtrl::multisite)) {
        g.dialogs().ok("", {"Company control file setting for Multiple Sites is on.",
                            "The folder for the compay-wide files is:", g.shareddir,
                            "The folder is incorect or it does not contain the file CmAvail.DBF",
                            "Please correct problem and restart program to operate in MultiSite "
                            "mode."});
    }
    if (g.gvMultiSite) {
        openTable(g, data, d::SiteInfo::kTable, UseMode::ReadOnly, none);
        if (folderHolds(g, g.shareddir, d::CmAvlDtl::kTable)) {
            openTable(g, g.shareddir, d::CmAvlDtl::kTable, shared, row);
        } else {
            g.gvMultiSite = false;
            g.dialogs().note("A Common File for Multiple Locations is MISSING.  Cannot do "
                             "Company-Wide Reservations.",
                             3s);
        }
    }
    if (g.gvMultiSite) {
        if (folderHolds(g, g.shareddir, d::CmInvt::kTable)) {
            openTable(g, g.shareddir, d::CmInvt::kTable, shared, row);
        } else {
            g.dialogs().note("A Common FILE for Multiple Locations is MISSING.  Cannot do "
                             "Company-Wide Reservations.",
                             3s);
            g.gvMultiSite = false;
        }
    }
    if (g.gvMultiSite) {
        // The folder name is trimmed once and used for both the making and the opening, so the two
        // calls reach the same store. SeqNums must be made before it is opened, as openTable does
        // not create a missing table.
        const std::string localShared = trimmedText(g.LSharedDir);
        guarded(g, "OpenDBFs",
                [&] { makeSeqNumsWhenMissing(g, *folderStore(g, localShared, true)); });
        openTable(g, localShared, d::SeqNums::kTable, shared, row);
        if (folderHolds(g, g.shareddir, d::zip2store::kTable)) {
            openTable(g, g.shareddir, d::zip2store::kTable, shared, row, "zip");
        } else {
            // Unlike the two checks above, this one leaves gvMultiSite on: without zip2store just
            // the zip code assignment is lost.
            g.dialogs().note("A Common File for Multiple Locations is MISSING.  Cannot do zip "
                             "code store assignments.",
                             3s);
        }
    }

    // The rest, where the installation has them.
    openWhenHeld(inventory, d::StkOrder::kTable, shared, row);
    openWhenHeld(data, d::IntSales::kTable, shared, row);
    openWhenHeld(data, d::AltPricing::kTable, shared, row, "TypeCode");
    openWhenHeld(data, d::EmailHist::kTable, shared, row);
}

} // namespace zentu::shell
