// PostInvt: the stock side of an invoice posting. For every saved line of the order it
// releases a rented line's reservation, depletes a sold line's stock, keeps the item's sales
// counters and last sale, and sums the line into the per-code table of the ledger.
//
// It runs inside OEPost's step transaction, which takes in the inventory folder's store and
// the stores the releases write, so a posting's stock moves are kept with its money or not
// at all. Every figure of an item (on hand, committed, the counters) is changed with
// replaceLocked, from the record as it stands under its lock: a change another workstation
// made meanwhile is added to, never overwritten, so the old re-check finds nothing to correct.
// What it has to tell the user is held and shown once the posting is committed.
//
// A rental item sold is not depleted here: the user records its reduction in the reduction
// dialog InvtLoss. That dialog writes on its own and waits on the user, so it is opened only
// once the posting is committed (showNotice), never inside the step: a reduction is then
// recorded only for a sale that is kept, and a posting that fails and is tried again does not
// ask for the same reduction twice.
#pragma once

#include "platform/dialogs.h"
#include "posting/ledger.h"
#include "shell/globals.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::posting {

// The reduction dialog's public name.
inline constexpr std::string_view kInvtLoss = "InvtLoss";

// A rental item sold: what the reduction dialog is pre-filled with (the gvIt hand-over
// values; the account type is always "C", a customer).
struct StockReduction {
    std::string itemNum;          // trimmed
    std::string itemDesc;         // the item's description
    std::string acctNum, acctNam; // the invoice's customer number and bill-to name
    std::string ordNum;           // the invoice number
    double qty = 0;               // the line's order quantity
    std::string reason;           // "PAID" for a line with a price, else blank
};

// What a posting shows once it is committed, in the order it was met.
using PostingNotice = std::variant<platform::MessageBox, platform::WaitNote, StockReduction>;

struct InventoryPosting {
    CodeTable codes;                    // the lines summed per ledger code, cent-balanced
    std::vector<PostingNotice> notices; // to show after the commit, in order
};

// Shows one held notice. A reduction sets the gvIt hand-over values and opens InvtLoss by
// name through `windows`, returning once the dialog is closed; without `windows`, or while no
// opener of that name is registered, only the values are set. For after the commit only.
void showNotice(shell::Globals& g, ui::WindowRegistry* windows, const PostingNotice& notice);

// Requires: the work areas order (on the order being posted), orditem, invt and commitwatch
// are open, and a step transaction over their stores and the booking stores is open.
// `rules` says how the ledger reads the lines; `date` is the posting date.
InventoryPosting PostInvt(shell::Globals& g, const std::string& invoice, engine::Date date,
                          const LedgerRules& rules);

} // namespace zentu::posting
