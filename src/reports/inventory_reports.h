// The item lists of the Item Related pad: the inventory list (price list or stock value of
// every item or of a key range) and the inventory tracking report over the tracking journal.
//
// The report key of a key-range list is computed for each run and compared as it goes; it is
// never written into the shared item table, so two workstations listing at the same moment do
// not change each other's keys.
#pragma once

#include "reports/report_frame.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::shell {
class PickList;
}

namespace zentu::reports {

// --- Inventory List ------------------------------------------------------------------------------

enum class ItemOrder { ItemNumber, Description };  // tags itemnum and desc
enum class ItemListKind { PriceList, StockValue }; // layouts InvtLs and InvtVal
// "Select Field", in the order the form offers it.
enum class ItemField {
    SortCategory,
    SalesCategory,
    SizeCategory,
    PriceCategory,
    MiscCategory,
    Description,
    ItemNumber,
};
inline constexpr const char* kItemFieldCaptions[] = {
    "SORT CATEGORY",  "SALES CATEGORY", "SIZE CATEGORY", "PRICE CATEGORY",
    "MISC CATEGORY",  "DESCRIPTION",    "ITEM NUMBER",
};

// The key of `item` for a run whose longer bound has `n` characters: the whole category field,
// or the first n characters of the description or the item number; in capitals.
std::string itemListKey(const engine::OpenTable& item, ItemField field, std::size_t n);

// The stock value's extract: the passing items with the value of their stock.
inline constexpr std::string_view kInvtVal = "InvtVal";

// The form InvtLs, "Inventory Report".
class InvtLsForm {
public:
    static constexpr const char* kTitle = "Inventory Report";

    InvtLsForm(shell::Globals& g, const ReportServices& services);

    ItemOrder order = ItemOrder::ItemNumber;
    ItemListKind kind = ItemListKind::PriceList;
    ItemField field = ItemField::ItemNumber;
    std::string from; // "Greater than or equal to"
    std::string to;   // "and Less than or equal to"

    // Print: previews the chosen list over the items within the bounds; the form stays open.
    FormStep print();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
};

// --- Inventory Category Reports ----------------------------------------------------------------

enum class CategoryListKind { PriceList, StockValue, Detail }; // InvtLs, InvtVal, InvtCat

// The form InvtCatRp, "Inventory Category Report Control Form".
class InvtCatRpForm {
public:
    static constexpr const char* kTitle = "Inventory Category Report Control Form";

    // `runPickList` shows the pick list modally (its answer in gvLkupVal).
    InvtCatRpForm(shell::Globals& g, const ReportServices& services,
                  std::function<void(shell::PickList&)> runPickList);

    ItemOrder order = ItemOrder::ItemNumber;
    CategoryListKind kind = CategoryListKind::PriceList;
    std::string description;
    std::string category; // may also be typed

    // "Select The Category": the categories' pick list, in short-description order; a choice
    // is split at its first comma into the description and the category.
    void selectCategory();
    // Print: the items whose category begins with the category field (every item while it is
    // empty); the form stays open.
    FormStep print();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    std::function<void(shell::PickList&)> m_runPickList;
};

// --- Inventory Detail ---------------------------------------------------------------------------

// "Select the Source Field", in the order the form offers it.
enum class DetailSource {
    SalesCategory,
    AbbreviatedCategory,
    PriceCategory,
    MiscCategory,
    SizeCategory,
    PartNumber,
    LedgerCode,
};
inline constexpr const char* kDetailSourceCaptions[] = {
    "Sales Category", "Abbreviated Category", "Price Category", "Misc. Category",
    "Size Category",  "Part Number",          "Ledger Code",
};
// The detail's extract: the passing items with their key, listed by key and item number.
inline constexpr std::string_view kInvtDtl = "InvtDtl";

// The form InvtDtlRp, "Select Sort Order for Inventory Detail Report".
class InvtDtlRpForm {
public:
    static constexpr const char* kTitle = "Select Sort Order for Inventory Detail Report";

    InvtDtlRpForm(shell::Globals& g, const ReportServices& services);

    DetailSource source = DetailSource::PartNumber;
    // "Use only part of the selected field." shows or hides the numbers; numbers left in them
    // apply whether it is ticked or not.
    bool partShown = false;
    int position = 0;
    int length = 0;
    std::string from;
    std::string to;

    // "Use Selected Field as Key and Run Report": a refused partial key gives the field to
    // mend; otherwise the detail is previewed and the form stays open.
    FormStep run();
    // "Quit / Done": selectedrn 0.
    FormStep quit();

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
};

// --- Items that do not deplete -------------------------------------------------------------------

// The form InvtNoDe, "Inventory No Deplete Report Control Form".
class InvtNoDeForm {
public:
    static constexpr const char* kTitle = "Inventory No Deplete Report Control Form";

    InvtNoDeForm(shell::Globals& g, const ReportServices& services);

    ItemOrder order = ItemOrder::ItemNumber;
    // Print: the items marked not to deplete, in the chosen order; the form stays open.
    FormStep print();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
};

// --- Item history ------------------------------------------------------------------------------

inline constexpr const char* kNotFromInventory = "Line item not from inventory.";
inline constexpr const char* kNoHistory = "No history found.";

// The order lines of the item in MiscData.search15c over a range asked with `getDates` (which
// edits MiscData.stdt and endt modally; a start after the end is a cancel): the lines of
// exactly that item, in order-number order, whose order comes back after the start and goes
// out before the end, cancelled orders and quotes left out unless the user keeps them.
void ItmHisRp(shell::Globals& g, const ReportServices& services,
              const std::function<void()>& getDates);
// The history of the current working line (TmpItems); a blank or X text line is refused.
void ItemHist(shell::Globals& g, const ReportServices& services,
              const std::function<void()>& getDates);

// --- Customer listing ---------------------------------------------------------------------------

// "Which Customers?", in the order the form offers it.
enum class CustomerKind { Caterers, Temporary, Permanent, All };

// The form CustLsFm, " List Customer".
class CustLsForm {
public:
    static constexpr const char* kTitle = " List Customer";

    CustLsForm(shell::Globals& g, const ReportServices& services);

    CustomerKind which = CustomerKind::All;
    std::string rep; // "Restrict list to customers of this sales rep"

    // Print: the chosen customers in company-name order; the form closes.
    FormStep print();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
};

// --- Inventory Tracking ------------------------------------------------------------------------

inline constexpr std::string_view kInvtTrSm = "InvtTrSm";
inline constexpr const char* kInvalidRange = "Invalid date range not permitted.";
inline constexpr const char* kUsingActiveCustomer = "Using active customer for report.";
inline constexpr const char* kMakingActive = "Making customer to report the active account.";

enum class TrackChoice { None, Items, Customer };

// What the tracking form uses of the customer window.
struct TrackServices {
    // The customer search AcctPk: its answer in selectedrn, the customer table left on it.
    std::function<void()> pickCustomer;
    // Shows the customer window's record again.
    std::function<void()> refreshCustomerWindow;
};

// The form InvtTrRp, "Inventory Tracking Report Control Form".
class InvtTrRpForm {
public:
    static constexpr const char* kTitle = "Inventory Tracking Report Control Form";

    InvtTrRpForm(shell::Globals& g, const ReportServices& services, TrackServices track);

    // From 1 January of this year to today, by the computer's clock.
    engine::Date start() const { return m_start; }
    engine::Date end() const;
    void setStart(engine::Date date) { m_start = date; }
    void setEnd(engine::Date date);

    // The Calendar over a field (right click, D): a picked date that keeps the start not after
    // the end goes in, otherwise "Invalid date range not permitted."; no date changes nothing.
    void calendar(DateField field);
    void dNote();

    // The option group: the first choice locks it. Customer takes the active customer of the
    // customer window, else asks the customer search. False when the choice is refused (the
    // group is locked on the other option).
    bool choose(TrackChoice choice);
    TrackChoice choice() const { return m_choice; }
    // A customer was taken: the name field and its captions are shown.
    bool customerChosen() const { return m_customerChosen; }

    ItemOrder order = ItemOrder::Description; // "Description" / "Item Number"
    std::string from;
    std::string to;
    std::string customerName; // "Enter Part of Customer Name for testing"

    // Report: the chosen report previewed (none before a choice); the form closes.
    FormStep report();
    FormStep quit() { return FormStep::Close; }

private:
    shell::Globals& m_g;
    const ReportServices& m_services;
    TrackServices m_track;
    engine::Date m_start;
    TrackChoice m_choice = TrackChoice::None;
    bool m_customerChosen = false;
};

} // namespace zentu::reports
