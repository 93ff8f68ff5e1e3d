// ZeroOrd ("Unpost Order"): takes back the financial effect of a posted invoice in place. The
// order's rows in the invoice, receivable, cash and ledger records are set to zero, the
// payments posted for it go back into the order's payment field, sold stock goes back on the
// shelf, the items' sales counters fall, the order's totals are zeroed and a change-log row is
// written. The order keeps its status and its bookings; posting it again appends new rows
// beside the zeroed ones.
//
// Only the rows of the order's own customer are touched: an invoice number can carry rows of
// an earlier customer (the order's customer changed after an advance), and those stay whole
// in every table, so that customer's books are not lost.
//
// The customer's balance falls by the invoice amounts zeroed less the payments moved back into
// the order: the next posting adds both again, so after unposting and posting again the
// balance is as after one posting. The customer's sales figures keep the invoice.
//
// Whole or not at all: the rights and both questions come first, then every write runs in one
// step over the data and inventory folders, and every figure is read again inside it. When
// the payments found there differ from those the user agreed to move, another workstation has
// posted meanwhile, and nothing is written. The notes are shown once the step is committed.
// The order's deposit is kept: posting never posted it, and zeroing it would lose a refundable
// deposit.
#pragma once

#include "shell/globals.h"

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::posting {

// Requires: Order stands on the order to unpost; the work areas of its lines, the customer
// file, the posting tables, co_ctrl and invt are open (chnglog when the folder has it). The
// selected work area and its tag, and Order's record, are as before on every way out. Engine
// failures propagate; nothing of the step is then kept.
void ZeroOrd(shell::Globals& g);

// Registers ZeroOrd by name.
void registerUnposting(shell::ProcedureRegistry& registry, shell::Globals& g);

} // namespace zentu::posting
