// The store an order is credited to, from the customer's zip code or the user's choice.
#pragma once

#include "shell/globals.h"

#include <optional>
#include <string>

namespace zentu::orders {

// Shows the store choice (the store codes of g.storechoices) with the note "SELECT STORE TO
// CREDIT." and leaves the code chosen in gvStoreChoice, "" when the user pressed Esc.
void ChooseStore(shell::Globals& g);

// The store code that the working order and the customer in focus take at this save, with the
// company's zip-to-store assignment (co_ctrl usezip2sto) while zip2store is open: the code filed
// under the customer's zip unless the customer's code is locked, else, for a customer without a
// code, the user's choice. Esc in the choice leaves the order without a store code and placing
// goes on. nullopt: nothing changes. Asks, writes nothing, so that the save's writes come after
// every question. Requires: tmporder, acctinfo and co_ctrl open.
std::optional<std::string> orderStoreCode(shell::Globals& g);

} // namespace zentu::orders
