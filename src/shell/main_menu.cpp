/*
 * Builds the main menu as plain data: a row of pads, and a flat list of pop-ups that pads and bars
 * refer to by name. menuInputs gathers the globals, company flags and tables the menu depends on
 * into one MainMenuInputs, and KytOEM1 builds from that snapshot. A bar's condition is tested
 * once, when its pop-up is defined, so a later change of a global shows only after the pop-up is
 * built again. The Edit and Reports pads must stand before MkMiscPad and MkProdPad run, because
 * those place their pads beside them. renderMainMenu writes the finished menu as text, and
 * markedCaption prepares a single caption for display.
 */
#include "shell/main_menu.h"

#include "data/company.h"
#include "data/control.h"
#include "data/field_tests.h"
#include "data/printing.h"
#include "data/purchasing.h"
#include "data/settings.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/globals.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <stdexcept>

namespace zentu::shell {

// The word may stand anywhere in the mode but must be in capitals: "RENTAL" counts, "Rental" and
// an empty mode do not.
bool MainMenuInputs::rentMode() const {
    return gvStartMode.find("RENT") != std::string::npos;
}

namespace {

// Conditions of the bars, in the business's words.
bool always(const MainMenuInputs&) {
    // Gives bars without a condition a function too, so that definePopup can call shownWhen on
    // each definition without a special case.
    return true;
}
// Wraps the member function of the same name, because a bar definition takes a condition that is
// called with the inputs.
bool rentMode(const MainMenuInputs& in) {
    return in.rentMode();
}
bool client(const MainMenuInputs& in) {
    return in.gvNaltoAcct;
}
bool notClient(const MainMenuInputs& in) {
    return !in.gvNaltoAcct;
}
bool notClientRentMode(const MainMenuInputs& in) {
    return !in.gvNaltoAcct && in.rentMode();
}
bool notStore(const MainMenuInputs& in) {
    return !in.storeMode();
}
bool notStoreClient(const MainMenuInputs& in) {
    return !in.storeMode() && in.gvNaltoAcct;
}
bool multiSite(const MainMenuInputs& in) {
    return in.gvMultiSite;
}
bool rentModeCompanyMultisite(const MainMenuInputs& in) {
    // This is the flag in the company record, while multiSite tests the global gvMultiSite.
    // menuInputs fills the two from different sources, so one cannot stand in for the other.
    return in.rentMode() && in.company.multisite;
}
bool rentModeItemUids(const MainMenuInputs& in) {
    return in.rentMode() && in.company.itemuids;
}
bool pickTools(const MainMenuInputs& in) {
    return in.company.picktools1;
}
bool invtCats(const MainMenuInputs& in) {
    return in.company.invtcats;
}
bool itemUids(const MainMenuInputs& in) {
    return in.company.itemuids;
}
bool taxCats(const MainMenuInputs& in) {
    return in.company.taxcats;
}
bool subSource(const MainMenuInputs& in) {
    return in.company.subsource;
}
bool vendorTable(const MainMenuInputs& in) {
    return in.vendorInDataFolder;
}
bool altPricingTable(const MainMenuInputs& in) {
    return in.altPricingInDataFolder;
}
bool zip2storeShared(const MainMenuInputs& in) {
    // True when the table exists in the shared folder, open or not; zip2storeOpen below asks
    // instead whether it is open in a work area. The editing bar uses the first, the report by
    // store the second.
    return in.zip2storeInSharedFolder;
}
bool emailHistOpen(const MainMenuInputs& in) {
    return in.emailHistOpen;
}
bool zip2storeOpen(const MainMenuInputs& in) {
    return in.zip2storeOpen;
}
bool devMode(const MainMenuInputs& in) {
    return in.devmode;
}
bool severalLocations(const MainMenuInputs& in) {
    // With one location, or no list at all (a count of 0), there is nothing to switch to.
    return in.dirListRecords > 1;
}
bool inventoryManager(const MainMenuInputs& in) {
    // Works on a copy in capitals, so "Invt Mgr 2" matches as well as "INVT MGR". The single blank
    // between the words has to be there.
    std::string name = in.gvUser;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name.find("INVT MGR") != std::string::npos;
}

// Items is deduced as const or not, so one template serves both the const lookups and the members
// that insert or erase. The first match wins; the asserts in the adding members keep names unique.
template <typename Items, typename Name> auto findNamed(Items& items, Name name) {
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& item) { return item.name == name; });
}

} // namespace

MainMenu::MainMenu() {
    // Edit is there from the start because it is the anchor the other pads are placed against. It
    // has neither a procedure nor a pop-up, only the mark of the standard pad.
    m_pads.push_back({std::string(kEditPad), "Edit", 'E', {}, {}, true});
}

// The pointer leads into m_pads, so adding or removing a pad makes it invalid; fetch it again
// after such a change.
const MenuPad* MainMenu::pad(std::string_view name) const {
    auto it = findNamed(m_pads, name);
    return it == m_pads.end() ? nullptr : &*it;
}

// Null is an ordinary answer: a pad without a pop-up asks with an empty name, which no pop-up
// built here carries. As with pad, the pointer does not outlive a change of the list.
const MenuPopup* MainMenu::popup(std::string_view name) const {
    auto it = findNamed(m_popups, name);
    return it == m_popups.end() ? nullptr : &*it;
}

// The new pad lands directly in front of the anchor, so repeated calls with one anchor leave the
// pads in the order of the calls. A missing anchor is an error in the building order and throws. A
// name already in use is caught only by the assert, thus only in builds that keep asserts.
void MainMenu::addPadBefore(std::string_view anchor, MenuPad pad) {
    assert(this->pad(pad.name) == nullptr);
    auto it = findNamed(m_pads, anchor);
    if (it == m_pads.end()) {
        throw std::logic_error("main menu: no pad " + std::string(anchor));
    }
    m_pads.insert(it, std::move(pad));
}

void MainMenu::addPadAfter(std::string_view anchor, MenuPad pad) {
    assert(this->pad(pad.name) == nullptr);
    auto it = findNamed(m_pads, anchor);
    if (it == m_pads.end()) {
        throw std::logic_error("main menu: no pad " + std::string(anchor));
    }
    // When the anchor is the last pad, it + 1 is the end of the list, where insert simply appends.
    m_pads.insert(it + 1, std::move(pad));
}

// Keeps the bars in the order of the table, whatever their numbers, since the place in the list
// decides the place on the screen. Bars whose condition fails are left out altogether, not
// disabled. A pop-up that loses all its bars this way is still defined, just empty.
void MainMenu::definePopup(std::string_view name, const std::vector<BarDefinition>& bars,
                           const MainMenuInputs& in) {
    assert(popup(name) == nullptr);
    MenuPopup defined{std::string(name), {}};
    for (const BarDefinition& bar : bars) {
        // For example, bar 16 of "misc" is copied only when devmode was set in these inputs;
        // nothing later looks at the condition again.
        if (bar.shownWhen(in)) {
            defined.bars.push_back({bar.number, std::string(bar.caption), bar.accessKey,
                                    std::string(bar.procedure), std::string(bar.subPopup)});
        }
    }
    m_popups.push_back(std::move(defined));
}

// Removes a pop-up and, through its bars, the pop-ups below it: "misc" takes "reposition",
// "reinvc" and "purchasing" along. An unknown name is passed over, which also covers sub-pop-ups
// that were never defined. A sub-pop-up shared with another parent would go as well, so each one
// here has a single parent.
void MainMenu::removePopupTree(std::string_view name) {
    auto it = findNamed(m_popups, name);
    if (it == m_popups.end()) {
        return;
    }
    // The names are copied first, because erase destroys the bars that hold them and makes the
    // iterator invalid.
    std::vector<std::string> subPopups;
    for (const MenuBar& bar : it->bars) {
        if (!bar.subPopup.empty()) {
            subPopups.push_back(bar.subPopup);
        }
    }
    // Erasing before going down also ends the recursion if pop-ups should ever refer to each
    // other, as the second visit finds nothing.
    m_popups.erase(it);
    for (const std::string& sub : subPopups) {
        removePopupTree(sub);
    }
}

// A missing pad is no error: in store mode there is no Production pad, yet rebuildModePads still
// asks for its removal.
void MainMenu::removePad(std::string_view name) {
    auto it = findNamed(m_pads, name);
    if (it == m_pads.end()) {
        return;
    }
    // Copied out, since erase destroys the pad that owns the name.
    std::string popupName = it->popup;
    m_pads.erase(it);
    removePopupTree(popupName);
}

// Adds nothing in store mode, neither pad nor pop-up. Otherwise the Reports pad has to exist
// already, or addPadAfter throws.
void MkProdPad(MainMenu& menu, const MainMenuInputs& in) {
    if (in.storeMode()) {
        return;
    }
    // Anchoring to Reports rather than Edit puts Production between Reports and Misc. whether or
    // not MkMiscPad has already run.
    menu.addPadAfter(kReportPad, {std::string(kProdPad), "Production", 'P', {}, "setupprodu"});
    menu.definePopup("setupprodu",
                     {
                         {1, "Select Orders to Pick", always, "SelectOrdersToPick"},
                         {2, "Process Orders for Picking", always, "ProcessOrdersForPicking"},
                         {4, "Payments - Report and Post", always, "MultiPay"},
                         {5, "Select Orders to Pick Up", always, "PickUpSt"},
                     },
                     in);
}

// Adds the Misc. pad in every mode and lets the conditions thin out its bars. The pad goes
// directly in front of Edit, which keeps it behind Production.
void MkMiscPad(MainMenu& menu, const MainMenuInputs& in) {
    menu.addPadBefore(kEditPad, {std::string(kMiscPad), "Misc.", 'M', {}, "misc"});
    // In store mode, with one location, no devmode and no subsource flag, bars 12, 11 and 9
    // remain, in that order. Reordering the lines moves the bars on the screen; the numbers do not
    // sort them.
    menu.definePopup(
        "misc",
        {
            {7, "Set Current Order to PLACED", notStore, "SetOrderPlaced"},
            {1, "Set POST date for one posting.", notStore, "PostOnDt"},
            {2, "Login, Set Userid", notStore, "LoginUser"},
            {3, "Reposition Windows", notStore, {}, "reposition"},
            {4, "Recurring Orders Menu", notStore, {}, "reinvc"},
            {5, "Show Daily Status Window", notStoreClient, "RunDStat"},
            {6, "Show Master Schedule", notStore, "RunMSchd"},
            {8, "Show/Hide Master Schedule Order Button", notStore, "MSOrdBtn"},
            {12, "Purchasing", always, {}, "purchasing"},
            {13, "Produce Info for Multiple Orders going to customer.", subSource, "Source"},
            {14, "Produce Info for Multiple Orders being returned by a customer.", subSource,
             "StoreIn"},
            {15, "Produce Internal Sales Report for a customer.", subSource, "IntSales"},
            {10, "Switch Mode/Location", severalLocations, "PickLoc"},
            {11, "Show File Details", always, "ShowFile"},
            {9, "Show Version of Program", always, "ShowVer"},
            {16, "Correct POSTED cancelled orders", devMode, "MkCancel"},
        },
        in);
    // Only the bars 3 and 4 lead to these two pop-ups, and both are hidden in store mode, where
    // the pop-ups would have no way in.
    if (!in.storeMode()) {
        menu.definePopup("reposition",
                         {
                             {4, "Save Positions", always, "SaveWLoc"},
                             {1, "Original Positions", always, "position"},
                             {2, "Cascade", always, "cascade"},
                             {3, "Show Name of Window on Top", always, "TopWinId"},
                         },
                         in);
        // The posting bar stands above the two bars that refer to the posting "above".
        menu.definePopup(
            "reinvc",
            {
                {1, "Edit Schedule of Recurring Orders", always, "ReInvcEd"},
                {2, "Make Recurring Orders That Are Due", always, "ReInvc"},
                {4, "Post Invoices for Recurring Orders NOT Yet Posted", always, "PostMany"},
                {3, "Review Posting List Last Created By Above Posting", always, "ReVuReIn"},
                {5, "Print The Invoices That Were Most Recently Posted Above", always, "PrPostLs"},
                {6, "Report Recurring Orders", always, "RepRpt"},
            },
            in);
    }
    // Stands outside the test above because bar 12, which opens it, is shown in every mode.
    menu.definePopup("purchasing",
                     {
                         {1, "Low Stock Order Form", always, "LowStockOrd"},
                         {2, "Receive Purchases", always, "ReceiveStock"},
                         {3, "Delete Old Purchase Orders", always, "DelStkOrd"},
                         {4, "Delete A Purchase Order", always, "Del1StkOrd"},
                     },
                     in);
}

// Builds the whole menu from one set of inputs. Pads come first and the pop-ups of the fixed pads
// follow; that order is free, since a pop-up is looked up by name only when it is used. The names
// are not checked against each other, so a misspelt one gives a pad or bar that opens nothing.
MainMenu KytOEM1(const MainMenuInputs& in) {
    // The bar starts reduced to the standard Edit pad; each fixed pad goes in front of it.
    MainMenu menu;
    // Quit is the one pad here that runs a procedure directly and has no pop-up. As the first pad
    // inserted, it ends up leftmost.
    menu.addPadBefore(kEditPad, {"quitpad", "Quit", 'Q', "TestandEnd", {}});
    menu.addPadBefore(kEditPad, {"getpad", "Get An Order", 'G', {}, "getanorder"});
    menu.addPadBefore(kEditPad, {"viewpad", "View Orders", 'V', {}, "viewothero"});
    menu.addPadBefore(kEditPad, {"ordactspad", "Order Actions", 'O', {}, "ordacts"});
    menu.addPadBefore(kEditPad, {"filepad", "File Maintenance", 'F', {}, "filemainte"});
    menu.addPadBefore(kEditPad, {std::string(kReportPad), "Reports", 'R', {}, "reports"});

    // Both need the pads added above. The finished row reads Quit, Get An Order, View Orders,
    // Order Actions, File Maintenance, Reports, Production, Misc., Edit, with Production missing
    // in store mode.
    MkMiscPad(menu, in);
    MkProdPad(menu, in);

    // Pop-ups of the fixed pads.
    menu.definePopup("getanorder",
                     {
                         {1, "Get Customer's Order", always, "GetCustomerOrder", {}, 'C'},
                         {2, "Get A Specific Order Number", always, "GetOrderNumber", {}, 'N'},
                         {5, "Get ORDER(not cancelled) from Descending Delivery Date List", always,
                          "GetByDtOut"},
                         {3, "Get Customer's Latest Order", always, "GetCusLO"},
                         {4, "Open/Held Order Control Window", always, "_s0j08manv"},
                     },
                     in);

    menu.definePopup("viewothero",
                     {
                         {1, "For The Customer", always, "VuAccOrd"},
                         {2, "In Invoice Number Order", always, "VuOrders"},
                         {3, "That are Open(Uncleared)", always, "ViewOpenOrders"},
                         {4, "That are Picked", always, "ViewPickedOrders"},
                         {5, "Historical Version Specific", always, "ordhis_1"},
                     },
                     in);

    menu.definePopup("ordacts",
                     {
                         {1, "Print an Order", always, "PrtOrder"},
                         {2, "Place(Save) the Current Order", always, "OrdPlace"},
                         {3, "Clear Order from Screen", always, "TestandClear"},
                         {4, "KILL Order Not Yet Posted", always, "KillOrd"},
                         {8, "Print Invoice with Up-To-Date Balance", always, "ARBalInvc"},
                         {5, "UNPOST a Finaled Order", always, "CanOrder"},
                         {6, "To Copy an Order", always, "CopyHelp"},
                         {7, "Final a Cancelled Order", always, "Can2Post"},
                         {9, "Print order addendum(s)", pickTools, "PrtAddendum"},
                     },
                     in);

    // Several bars appear only with the data they edit: 17 and 18 need the vendor table, 22 the
    // alternate pricing table, 23 the table in the shared folder. Bar 15 depends on the user's
    // name, so it follows a new login only when this pop-up is built from fresh inputs.
    menu.definePopup(
        "filemainte",
        {
            {1, "Edit Inventory Data", always, "EditInventory"},
            {11, "Add Inventory Quickly", always, "InvtAddI"},
            {15, "Edit Inventory - Multiple Items, Unrestricted", inventoryManager, "EditPNs"},
            {16, "Edit Inventory Categories", invtCats, "InvtCatEd"},
            {14, "Edit Inventory Kits", always, "EditKits"},
            {20, "Find & Edit Inventory Sale Items with A Missing Ledger Code", always, "ILCFix"},
            {18, "Edit Inventory Tracking Data", vendorTable, "InvtTrk"},
            {19, "Make Sure Rental Inventory from Here is Available Company-Wide", multiSite,
             "ItemPub"},
            {2, "Edit Customer Data", always, "EditCustomers"},
            {3, "Edit Company Control Data", always, "_s0j08maol"},
            {7, "Edit User Data", always, "EditUser"},
            {8, "Edit Workstation Control Data", always, "EditWS"},
            {10, "Edit Valid Lookup Data", always, "EditLkUp"},
            {12, "Edit Serial Numbers/Unit Ids", itemUids, "EditSNs"},
            {13, "Edit Zip Code List", always, "EditZips"},
            {17, "Edit Vendor Data", vendorTable, "VendEdit"},
            {4, "CANCEL open orders that are 45 days old or older", always, "CanOld"},
            {6, "Reset Committed Sales", always, "ResetCommit"},
            {5, "Reset Availability of All Items.", always, "ResetAvail"},
            {9, "Reconstruct Indices for Data Files", always, "MkCdxs"},
            {21, "Report Duplicate Inventory Part Numbers", always, "InvtDupChk"},
            {22, "Edit Alternate Pricing Data", altPricingTable, "AltPricingProc"},
            {23, "Edit Zip Code to Store Data", zip2storeShared, "Zip2StoreProc"},
            {24, "View Email History", emailHistOpen, "emailmproc"},
            {25, "Edit Staff Data", always, "EditStaff"},
        },
        in);

    // The bars here carry no procedure, only the name of a further pop-up. The five names must
    // match the pop-ups defined below.
    menu.definePopup("reports",
                     {
                         {1, "Customers & Vendors", always, {}, "cvsm"},
                         {2, "Financial", always, {}, "finsm"},
                         {3, "Order Related", always, {}, "ordersm"},
                         {4, "Item Related", always, {}, "itemsm"},
                         {5, "External Operations", always, {}, "extsm"},
                     },
                     in);

    menu.definePopup("cvsm",
                     {
                         {1, "Customer Listing", always, "CustLsRp"},
                         {2, "Customer Account History", always, "AccHisRp"},
                         {3, "Vendor Listing", always, "VendLsRp"},
                     },
                     in);

    // There is no bar 13.
    menu.definePopup("finsm",
                     {
                         {1, "Invoice History", notClient, "IvcHisRp"},
                         {2, "Cash Transactions", always, "CashRpt"},
                         {3, "Refunds by Check", always, "Refunds"},
                         {4, "Item Sales", always, "ItmSales"},
                         {5, "Return on Inventory Investments", always, "InvtRoi"},
                         {6, "Caterer Commissions", always, "CommRpt"},
                         {7, "Sales by Sales Rep", always, "SRRpt"},
                         {8, "Sales by Zip Code", always, "ZipRp"},
                         {9, "Item Sales by Category", always, "SizeCatRp"},
                         {10, "Taxes by Category", taxCats, "TaxCatReport"},
                         {11, "Sales by Source", always, "SourceXT"},
                         {12, "Sales by Store", zip2storeOpen, "StoreRpt"},
                         {14, "Tax Billing History", always, "TaxRp"},
                         {15, "Customer Category Sales", always, "CusTypRp"},
                         {16, "Caterers' Sales", always, "CatererRp"},
                         {17, "Sales Rep Bookings", always, "RepBooked"},
                         {18, "Sales Associate Bookings", always, "SABooked"},
                     },
                     in);

    // Bar numbers 1 to 3 serve twice: the client edition's three reports, or else the
    // cancelled-orders report and (in rent mode) the quotes and activity reports.
    menu.definePopup(
        "ordersm",
        {
            {1, "Activity Report", client, "NaltoAct"},
            {2, "Cancellations Report", client, "NaltoCan"},
            {3, "Order Tracking Report", client, "NaltoTrk"},
            {1, "Cancelled Orders by Out Date", notClient, "CancelRp"},
            {2, "Quotes", notClientRentMode, "QuotesRp"},
            {3, "Activity by Date", notClientRentMode, "ActRp"},
            {4, "Activity for An Order", notClientRentMode, "OrdActRp"},
            {5, "Newly Entered Orders", always, "NaltoNew"},
            {6, "Open Orders", always, "OpnOrdRp"},
            {7, "Overdue Orders", rentMode, "OverDuRp"},
            {8, "Overbookings", rentMode, "OverBkRp"},
            {9, "Work or Sales - Future or Past", rentMode, "FutureRp"},
            {10, "Out List - Orders Going Out", rentMode, "OutLstRp"},
            {11, "In List -  Orders Coming Back In", rentMode, "InLstRp"},
            {12, "Older Cleared & Unchanged Orders", rentMode, "NoChngRp"},
            {17, "Report Orders with Items Selected by Filter", always, "FilterRp"},
            {18, "Report Orders Selected by Order Info Filter", always, "OrdSelRp"},
            {19, "Orders to Follow-Up", always, "FollowUp"},
            {20, "Report/Export Orders Based on Events (for Mail Merge)", always, "PrtLtrs"},
            {21, "Rep Orders to Go Out", always, "RepOutLs"},
        },
        in);

    // Outside rent mode and with no company flags or client setting, bars 1, 2, 9, 16, 17 and 19
    // remain. Bars 4, 14 and 22 need rent mode and a company flag together. Bar 20 runs the same
    // procedure as bar 8 of "ordersm", so a change of that name belongs in both places.
    menu.definePopup("itemsm",
                     {
                         {1, "Inventory List", always, "InvtRpt"},
                         {2, "Inventory Detail", always, "InvtDtlRp"},
                         {3, "Inventory Tracking", rentMode, "InvtTrackReport"},
                         {4, "Item/Unit Usage", rentModeItemUids, "UnitUse"},
                         {5, "Open Items", rentMode, "OpnItmRp"},
                         {6, "Subrented Items by Vendor", rentMode, "SubRentReport"},
                         {21, "Subrented Items History", rentMode, "SubRentHs"},
                         {20, "Overbookings", rentMode, "OverBkRp"},
                         {7, "Reduced Overboookings", rentMode, "XSubRpt"},
                         {8, "X Item Open Bookings", rentMode, "XItmBkRp"},
                         {9, "X Item Booked Usage", always, "XItmUseRp"},
                         {11, "Stock Item Open Bookings", rentMode, "ItemBkRp"},
                         {12, "Sale Items", rentMode, "SalItmRp"},
                         {14, "Transfer Items", rentModeCompanyMultisite, "XfrItmRp"},
                         {22, "Returning Items from Other Company Locations",
                          rentModeCompanyMultisite, "IntInRp"},
                         {15, "Inventory Category Reports", invtCats, "InvtCatRp"},
                         {16, "Iventory Items Marked No Deplete", always, "InvtNoDe"},
                         {17, "Low Stock", always, "LowStock"},
                         {18, "Non-Fee Items Activity Report", client, "NaltoFre"},
                         {19, "Selected Returning Items", always, "FltrInRp"},
                     },
                     in);

    // Bar 2 repeats bar 20 of "ordersm", caption and procedure alike.
    menu.definePopup(
        "extsm",
        {
            {1, "Export Customer Data to Excel", always, "ExportAc"},
            {2, "Report/Export Orders Based on Events (for Mail Merge)", always, "PrtLtrs"},
            {3, "Export Order History to Excel", always, "ExportOr"},
            {4, "Export Inventory to Excel", always, "ExportIn"},
        },
        in);
    return menu;
}

namespace {

// Only an existing store is looked into: the menu never makes a database file in a folder.
bool folderHoldsTable(const std::filesystem::path& folder, std::string_view table) {
    std::shared_ptr<engine::Store> store;
    try {
        // The false asks for an existing store only. Just the missing store is turned into an
        // answer; other errors pass on to the caller.
        store = engine::Store::open(folder, false);
    } catch (const engine::StoreUnavailable&) {
        return false; // no store there, so no table; the bar stays out
    }
    return store->hasTable(table);
}

// Counts by walking the table, because recordCount would include the records marked deleted. Three
// locations with one deleted give 2, and the bar for switching appears; two with one deleted give
// 1, and it stays out.
int undeletedRecords(const std::filesystem::path& folder, std::string_view table) {
    // Without a store or table the answer is 0, and no attempt is made to open the table.
    if (!folderHoldsTable(folder, table)) {
        return 0;
    }
    engine::OpenTable records(engine::Store::open(folder, false), table, engine::UseMode::ReadOnly);
    // Set before goTop, so that both goTop and skip pass over deleted records.
    records.setShowDeleted(false);
    int count = 0;
    for (records.goTop(); !records.eof(); records.skip()) {
        ++count;
    }
    return count;
}

} // namespace

// Reads the state of this moment, looking into the stores on disk as well as the open work areas.
// Call it again before a rebuild that is to reflect a new user, mode or table.
MainMenuInputs menuInputs(Globals& globals) {
    namespace CoCtrl = data::CoCtrl;
    const engine::OpenTable* company = globals.workAreas().find(CoCtrl::kAlias);
    const std::filesystem::path dataFolder = globals.paths().resolve(globals.datadir);
    const std::filesystem::path sharedFolder = globals.paths().resolve(globals.shareddir);

    MainMenuInputs in;
    in.gvStartMode = globals.gvStartMode;
    in.gvNaltoAcct = globals.gvNaltoAcct;
    in.gvMultiSite = globals.gvMultiSite;
    // The values are matched to the members by position alone. They are flags of one kind, so two
    // swapped lines would still compile and show the wrong bars.
    in.company = {
        data::flagOf(company, CoCtrl::multisite), data::flagOf(company, CoCtrl::picktools1),
        data::flagOf(company, CoCtrl::invtcats),  data::flagOf(company, CoCtrl::itemuids),
        data::flagOf(company, CoCtrl::taxcats),   data::flagOf(company, CoCtrl::subsource),
    };
    in.vendorInDataFolder = folderHoldsTable(dataFolder, data::Vendor::kTable);
    in.altPricingInDataFolder = folderHoldsTable(dataFolder, data::AltPricing::kTable);
    in.zip2storeInSharedFolder = folderHoldsTable(sharedFolder, data::zip2store::kTable);
    // These two ask for a table open in a work area, unlike the three above, which look for it in
    // a folder.
    in.emailHistOpen = globals.workAreas().find(data::EmailHist::kTable) != nullptr;
    in.zip2storeOpen = globals.workAreas().find(data::zip2store::kTable) != nullptr;
    in.gvUser = globals.gvUser;
    in.devmode = globals.devmode;
    // The list of locations is read from the start folder, not from the data folder, which belongs
    // to one location.
    in.dirListRecords = undeletedRecords(globals.paths().startIn(), data::DirList::kTable);
    return in;
}

// Replaces the Production and Misc. pads after a change of mode; the other pads keep the bars of
// the inputs they were built from. Both are removed first, because adding a pad or pop-up whose
// name is still in use trips the asserts. The pads return to their former places through their
// anchors, while their pop-ups move to the end of the list, which lookup by name does not notice.
void rebuildModePads(MainMenu& menu, const MainMenuInputs& in) {
    menu.removePad(kProdPad);
    menu.removePad(kMiscPad);
    MkProdPad(menu, in);
    MkMiscPad(menu, in);
}

// Puts '&' before the access key and doubles each '&' of the caption itself, so that it shows as a
// character: "Save & Exit" with key 'E' becomes "Save && &Exit".
std::string markedCaption(std::string_view caption, char accessKey) {
    std::size_t keyAt = std::string_view::npos;
    if (accessKey != 0) {
        // The exact case is tried first, then either case: "Find" with key 'D' has no capital D,
        // so the 'd' at index 3 is taken and the result is "Fin&d". If neither is found, keyAt
        // stays npos, which no index reaches, and nothing is marked.
        keyAt = caption.find(accessKey);
        if (keyAt == std::string_view::npos) {
            auto lower = [](char c) {
                // tolower is defined only for unsigned char values and EOF, so a negative char has
                // to be converted first.
                return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            };
            auto it = std::find_if(caption.begin(), caption.end(),
                                   [&](char c) { return lower(c) == lower(accessKey); });
            if (it != caption.end()) {
                keyAt = static_cast<std::size_t>(it - caption.begin());
            }
        }
    }
    std::string marked;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (i == keyAt) {
            marked += '&';
        }
        if (caption[i] == '&') {
            marked += '&';
        }
        marked += caption[i];
    }
    return marked;
}

namespace {

// Writes one line per bar, with the path of pop-ups in front: "getpad > getanorder 1: Get
// Customer's Order [C] -> GetCustomerOrder". The bars of a sub-pop-up follow directly below the
// bar that opens it, their path longer by its name. The recursion relies on no pop-up leading back
// to one above it.
void renderPopup(const MainMenu& menu, const MenuPopup& popup, const std::string& path,
                 std::string& out) {
    for (const MenuBar& bar : popup.bars) {
        out += path + " " + std::to_string(bar.number) + ": " + bar.caption;
        if (bar.accessKey != 0) {
            out += std::string(" [") + bar.accessKey + "]";
        }
        if (!bar.procedure.empty()) {
            out += " -> " + bar.procedure;
        }
        out += '\n';
        if (!bar.subPopup.empty()) {
            // A sub-pop-up that was never defined adds no lines, so its bar stands alone without
            // an arrow.
            if (const MenuPopup* sub = menu.popup(bar.subPopup)) {
                renderPopup(menu, *sub, path + " > " + sub->name, out);
            }
        }
    }
}

} // namespace

// Writes the pads from left to right, each followed by its bars; Quit gives "quitpad: Quit [Alt+Q]
// -> TestandEnd". Captions appear as stored, without the marks of markedCaption.
std::string renderMainMenu(const MainMenu& menu) {
    std::string out;
    for (const MenuPad& pad : menu.pads()) {
        out += pad.name + ": " + pad.caption;
        if (pad.accessKey != 0) {
            out += std::string(" [Alt+") + pad.accessKey + "]";
        }
        if (pad.standardEdit) {
            out += " (standard)";
        }
        if (!pad.procedure.empty()) {
            out += " -> " + pad.procedure;
        }
        out += '\n';
        // For Quit and Edit the name is empty and the lookup gives null, so only the pad's own
        // line is written.
        if (const MenuPopup* popup = menu.popup(pad.popup)) {
            renderPopup(menu, *popup, pad.name + " > " + popup->name, out);
        }
    }
    return out;
}

} // namespace zentu::shell
