// The stock entries: InvtAdd ("Inventory Item Additions Form", a purchase from a vendor),
// InvtLoss ("Inventory Item Reductions", a loss with a reason) and InvtCnt ("Inventory Item
// Physical Count Entry Form"), three windows over one recording procedure, recordStockEntry.
//
// ONE ENTRY IS ONE STEP. Every question and message of an entry comes first, from a reading of
// the item, its journal and its company-wide record. Then one engine::StepTransaction over the
// inventory store (and, multi-site, the shared store) reads the item and CmInvt again under
// lock and writes, all from that second reading: the sync row, the item, CmInvt and the entry
// row. A failed write leaves none of them; another workstation's change to the on hand made
// between the reading and the step is kept (additions and reductions apply their quantity to
// the on hand the step reads; a count sets it). The "Setting" note and the loss check follow
// the commit.
//
// An item's journal rows are those whose itemnum equals its 15 characters (TENT10's rows are
// not TENT's); the journal balance is the newbalance of its latest row in time order.
//
// Tables, by work area alias: invt (required; the entry acts on its current record), invttrac
// (required), cminvt (multi-site), vendor and acctinfo (read after their pickers).
#pragma once

#include "engine/value.h"
#include "shell/globals.h"
#include "shell/pick_list.h"

#include <functional>
#include <optional>
#include <string>

namespace zentu::records {

enum class StockEntryKind { Addition, Reduction, Count };

inline constexpr const char* kInvtAdd = "InvtAdd";
inline constexpr const char* kInvtLoss = "InvtLoss";
inline constexpr const char* kInvtCnt = "InvtCnt";

// The journal's seven-digit amounts.
inline constexpr double kMostInJournal = 9'999'999;

struct StockEntryServices {
    // The item search InvtPk, started with selectedrn 2; leaves invt on the choice.
    std::function<void()> findItem;
    // The vendor picker VendPk and the customer search AcctPk, each started with selectedrn 2,
    // answering in selectedrn with vendor or acctinfo on the choice.
    std::function<void()> findVendor;
    std::function<void()> findCustomer;
    // Shows a "Select One" pick list modally; gvLkupVal holds the answer.
    std::function<void(shell::PickList&)> runPickList;
    // The loss-overbooking check overbyloss(item number, quantity); null: no check is made.
    std::function<void(shell::Globals&, const std::string& item, double quantity)> overbyloss;
};

// One entry as its window holds it when "Record This Entry and Clear for Next" is pressed.
struct StockEntry {
    StockEntryKind kind = StockEntryKind::Addition;
    std::string item;        // the item number shown
    std::string acctName;    // the vendor's or customer's company name
    double quantity = 0;     // units bought, lost or counted
    double price = 0;        // addition: the vendor's unit price
    std::string reason;      // reduction
    std::string orderNumber; // reduction
    engine::Date date;
};

enum class EntryOutcome {
    Recorded,
    Refused,    // a message said why; nothing written, the window stays
    ZeroClosed, // the zero-quantity note; nothing written, the window closes
};

struct EntryResult {
    EntryOutcome outcome = EntryOutcome::Refused;
    double quantity = 0; // the quantity recorded: a reduction's after capping
};

// Records one entry as the file comment says. Refused before any write, under "Entry NOT
// recorded.": a negative quantity, no item (or one no longer in invt), a quantity, difference
// or on hand past 9,999,999. The reduction's quantity is capped at the on hand (not below 0)
// with a message, and capped again, silently, at the on hand the step reads when another
// workstation lowered it meanwhile. Engine failures throw with nothing written; invt is left
// on the item.
EntryResult recordStockEntry(shell::Globals& g, const StockEntry& entry,
                             const StockEntryServices& services);

// The newbalance of the item's latest journal row in time order; none when it has no row.
std::optional<double> journalBalance(shell::Globals& g, const std::string& item);

// The controller of the three windows.
class StockEntryForm {
public:
    // Opening: the date from the workstation date, the item from the current invt record (the
    // reduction from the hand-over instead, its item looked up in invt by exact number: one
    // not there leaves the item empty), and the first focus.
    StockEntryForm(shell::Globals& g, StockEntryKind kind, StockEntryServices services);

    StockEntryKind kind() const { return m_kind; }
    const char* caption() const;

    std::string itemNumber() const { return m_itemNum; }
    std::string itemDescription() const { return m_itemDesc; }
    std::string accountNumber() const { return m_acctNum; }
    std::string accountName() const { return m_acctName; }
    std::string quantityText() const { return m_quantity; }
    std::string priceText() const { return m_price; }
    std::string reason() const { return m_reason; }
    std::string dateText() const;
    std::string orderNumber() const { return m_orderNum; }
    // The reduction's "Order #:" and its label, shown only when an order was handed over.
    bool orderShown() const { return !m_orderNum.empty(); }

    // The control that should have the focus: "acctnum", "itemnum", "quantity", "reason",
    // "record", "findvendor", "finditem"; read once.
    std::string takeFocus();

    void typeQuantity(const std::string& text); // digits only, up to nine
    void leaveQuantity();                       // rewritten as the whole number it reads as
    void typePrice(const std::string& text);
    void typeDate(const std::string& text); // MM/DD/YYYY; anything else keeps the date

    void findItem();
    void findVendor();
    void findCustomer();
    void reasonList();

    // "Record This Entry and Clear for Next".
    void record();
    // "Done": the abandon question when an entry has been started, then the item number into
    // gvItItemNum (addition and reduction) and the window closes.
    void done();
    bool closed() const { return m_closed; }

private:
    void takeItemFromInvt();
    void clearForNext();

    shell::Globals& m_g;
    StockEntryKind m_kind;
    StockEntryServices m_services;
    std::string m_itemNum;
    std::string m_itemDesc;
    std::string m_acctNum;
    std::string m_acctName;
    std::string m_quantity;
    std::string m_price;
    std::string m_reason;
    std::string m_orderNum;
    engine::Date m_date;
    std::string m_focus;
    bool m_closed = false;
};

} // namespace zentu::records
