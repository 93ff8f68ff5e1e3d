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
#pragma once

#include "platform/dialogs.h"
#include "posting/ledger.h"
#include "shell/globals.h"

#include <string>
#include <vector>

namespace zentu::posting {

struct InventoryPosting {
    CodeTable codes;                           // the lines summed per ledger code, cent-balanced
    std::vector<platform::MessageBox> notices; // to show after the commit, in order
};

// Requires: the work areas order (on the order being posted), orditem, invt and commitwatch
// are open, and a step transaction over their stores and the booking stores is open.
// `rules` says how the ledger reads the lines; `date` is the posting date.
InventoryPosting PostInvt(shell::Globals& g, const std::string& invoice, engine::Date date,
                          const LedgerRules& rules);

} // namespace zentu::posting
