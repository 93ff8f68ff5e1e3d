// OEPost: posting one saved order, its invoice with any payment on it ("INVOICE") or a
// payment alone ("PAYMENT"), into the customer's figures, the receivable, invoice and cash
// records and the ledger.
//
// The order number comes from the working header TmpOrder, everything else from the saved
// Order row and its saved lines, so what is posted is the order as saved.
//
// Whole or not at all: the checks come first (an order not in the order file, a cancellation
// hold, an invoice whose order is not IN, a customer not in the customer file), each a refusal
// before anything is written. Then every write of the posting runs in one step transaction
// over the stores of the tables it writes, and what the posting decides on (the saved order's
// status and amounts, the invoice row, the customer's figures) is read again inside it: a
// second posting of the same order, here or at another workstation, waits for the first and
// then meets the status POSTED (an invoice) or a payment of 0 already moved to the prior
// payments (a payment), so nothing is posted twice. Notes and the closing "Posting is DONE."
// are shown only once the posting is committed.
//
// The stock of the lines (rented days released, sold stock depleted) moves in the same step
// (PostInvt). A rental item sold is reduced by the user in the reduction dialog InvtLoss,
// opened for each such line in turn, in line order, with the notes once the posting is
// committed: the dialog records on its own and waits on the user, so it never runs inside the
// step, and a posting that is not kept asks for no reduction.
#pragma once

#include "shell/globals.h"

#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::posting {

enum class PostOutcome {
    Posted,  // committed; the saved order of an invoice is POSTED
    Refused, // a check said no; nothing was written
    Failed,  // the engine failed; nothing was kept ("Order NOT POSTED!" was shown)
};

// Requires: trantype is "INVOICE" or "PAYMENT"; the work areas of the order, its lines, the
// customer file, the posting tables and co_ctrl are open. After a posting IvcMas stands on
// the order's invoice row. The one-time posting date goes back to the workstation date after
// a posting or a refusal, and the one-time workstation id is cleared after a posting; both
// stay after a failure, for the posting to be tried again. `windows` opens the reduction
// dialog; null (a batch without windows): its hand-over values are set and nothing opens.
PostOutcome OEPost(shell::Globals& g, std::string_view trantype,
                   ui::WindowRegistry* windows = nullptr);

} // namespace zentu::posting
