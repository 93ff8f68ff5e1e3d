// InvtEdit, the "Inventory Data Form": one item of Invt at a time, with its checks, the adding
// of items (typed numbers or the category numbering), erase, undelete and pack, and the buttons
// that open the item's other windows. EditInventory is the menu's way in; mayEditInventory is
// the rights test every opener of the window makes.
//
// The controller works on the current record of invt in its row buffer: each field the user
// leaves is written into the buffer (leaveField), and the buffer reaches the table when the
// window moves to another record, on Done, on the close box and on Esc (close). The window keeps
// no copy of the record; view() says what it shows for the record now.
//
// NOTHING HERE WRITES AVAILABILITY. Day rows keep the quantity owned they were written with; a
// changed on hand reaches new day rows and "Reset Availability of All Items." only. Erased and
// packed items leave their bookings as they were, released by item number.
//
// Tables, by work area alias: invt (required), co_ctrl, miscdata, itemuid, kit, invtcat,
// vendor, siteinfo, cminvt and invttrac where open. The windows it opens by name (VendPk,
// VendData, WkAvail, OrdStat, ItmHisRp, InvtTrkM) do nothing until they are registered.
#pragma once

#include "records/item_numbering.h"
#include "shell/globals.h"
#include "shell/pick_list.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::records {

// Shows a "Select One" pick list modally; gvLkupVal holds the answer when it returns.
using PickListRunner = std::function<void(shell::PickList&)>;

struct InvtEditServices {
    PickListRunner runPickList;
    // Shows ItmNumOp modally until it is closed.
    std::function<void(ItmNumOp&)> runItmNumOp;
    // The item search, started with selectedrn 2; leaves invt on the chosen item.
    std::function<void()> findItem;
    // The company password dialog GetPswd1; answers in selectedrn.
    std::function<void()> getPswd1;
    // The time-unit list LkupTmU; answers in gvLkupVal.
    std::function<void()> lkupTmU;
    // Where the linked windows are opened by name; null: they never open.
    ui::WindowRegistry* windows = nullptr;
};

// "you must have Master or Administrative rights to edit this data." for any other user; true
// for MASTER and ADMIN.
bool mayEditInventory(shell::Globals& g);

// The bar "Edit Inventory Data": the rights test, then MiscData's search text emptied and the
// window opened on the current item; the caller's work area and order are selected again after.
void EditInventory(shell::Globals& g, const std::function<void()>& openWindow);

// A field as an item window's box shows it: text trimmed on the right, numbers in their
// decimals, dates as MM/DD/YYYY, logicals "1" or "0".
std::string shownValue(const engine::OpenTable& table, std::string_view field);
// The number a box holds: its leading number with an optional sign, 0 when it holds none.
double typedNumber(const std::string& typed);
// A typed value as `field` of invt stores it: numbers as typedNumber, dates from MM/DD/YYYY,
// the code fields in upper case.
engine::Value typedValue(const engine::OpenTable& invt, std::string_view field,
                         const std::string& typed);

enum class SnChoice { Required, None, Optional };

// What the window shows for the current record, as refresh leaves it.
struct InvtEditView {
    bool undeleteShown = false;
    SnChoice sn = SnChoice::Optional;
    bool timeUnitsShown = false;
    bool committedShown = false; // with Pswd and Dedicated
    bool onHandEnabled = true;
    bool addQtyShown = true;
    bool physicalCountShown = true;
    bool priceIfSoldShown = false;
    bool damageWaiverShown = false;
    bool locationShown = false;
    std::string locationCaption;
    bool overbookingShown = false;
    bool invoiceTicked = false;
    bool screenTicked = false;
    double currentYear = 0;
    double lastYear = 0;
    bool itemEnabled = false;
    bool committedEditable = false;
    bool byDescription = false;
};

class InvtEdit {
public:
    static constexpr const char* kCaption = "Inventory Data Form";
    static constexpr const char* kResetting = "RESETTING Order by SKU";

    // Opens on the current record of invt and refreshes.
    InvtEdit(shell::Globals& g, InvtEditServices services);

    // What stays fixed while the window is open.
    bool taxCheckBox() const { return m_taxCheckBox; }  // else the one-letter field
    bool categoriesShown() const { return m_categories; }
    bool vendorShown() const { return m_vendor; }
    bool availabilityButtonsShown() const { return m_availabilityButtons; }
    bool pickMessageShown() const { return !m_g.gvNaltoAcct; }
    bool rawShowOnShown() const { return m_g.devmode; }
    // desc, or desc27_1 for an order-entry type naming none of RENT, STORE, SERVICE.
    std::string_view descriptionField() const { return m_descField; }
    static const std::vector<std::string>& SalesCats();

    const InvtEditView& view() const { return m_view; }
    std::string shown(std::string_view field) const { return shownValue(invt(), field); }
    const std::string& addQtyText() const { return m_addQty; }
    // Which box should have the focus after the last action; empty when the focus may go on.
    const std::string& focusRequest() const { return m_focus; }
    // The prefix of the number being typed for a new item; the cursor goes after it.
    const std::string& numberPrefix() const { return m_prefix; }
    bool closed() const { return m_closed; }

    // A box gets the focus: its value is remembered for the checks.
    void enterField(std::string_view field);
    // A box is left holding `typed`: its rules run and the value goes into the row buffer.
    // False when the value was refused and the focus stays in the box.
    bool leaveField(std::string_view field, const std::string& typed);
    // Add Qty left holding `typed`; false keeps the focus there.
    bool leaveAddQty(const std::string& typed);
    // Pswd left holding `typed`: the company password unlocks Committed until the window closes.
    void leavePassword(std::string_view typed);

    // Check boxes and option groups.
    void chooseSn(SnChoice choice);
    void setNotDepletable(bool ticked);
    void setKit(bool ticked); // the box ticked or cleared; the kit rules run when it is left
    void leaveKit();
    void setTaxable(bool ticked);
    void setShowOn(bool invoice, bool screen);
    void setFlag(std::string_view field, bool ticked); // the other check boxes
    void setByDescription(bool byDescription);

    // List-backed fields: a printable key without modifiers or a right click.
    void salesCatList();
    void timeUnitList(int n);
    // Vendor #: its entry, a letter typed into it, a right click.
    void enterVendor();
    void vendorKey(char key);
    void vendorRightClick();

    // Buttons.
    void previous();
    void next();
    void findItem();
    void addNewItem();
    void erase();
    void undelete();
    void removeDeleted();
    void showAvailability();
    void showOpenStatus();
    void showHistory();
    void oldVendorData();
    void trackingData();
    // Done, the close box and Esc in a field: the record is written and the window closes.
    void done();

private:
    engine::OpenTable& invt() const;
    engine::OpenTable* area(std::string_view alias) const;
    void refresh();
    std::string itemNumber() const;
    bool isRental() const;
    void write(std::string_view field, const engine::Value& value);
    void note(const std::string& text);
    bool leaveChecked(std::string_view field, double typed, const char* overTitle,
                      const char* zeroTitle);
    bool leaveCleanUp(double typed);
    bool leaveSalesCat(const std::string& typed);
    bool leaveVendor(const std::string& typed);
    bool leaveItemNumber(const std::string& typed);
    void appendNewItem();
    void numberFromCategory();
    void typeNumber(const std::string& prefix);
    void openByName(std::string_view name);
    std::optional<std::string> linkedItem(const char* refusal);
    void openOnSearchText(std::string_view window, const std::string& number);
    void vendorSearch();

    shell::Globals& m_g;
    InvtEditServices m_services;
    bool m_taxCheckBox = false;
    bool m_categories = false;
    bool m_vendor = false;
    bool m_availabilityButtons = false;
    std::string m_descField;
    InvtEditView m_view;
    bool m_byDescription = false;
    bool m_committedUnlocked = false;
    bool m_itemEnabled = false;
    bool m_onHandForced = false;
    std::string m_prefix;
    engine::Value m_remembered;
    std::string m_addQty;
    std::string m_focus;
    bool m_closed = false;
};

} // namespace zentu::records
