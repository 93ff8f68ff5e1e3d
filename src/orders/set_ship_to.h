// The delivery location at save: the working delivery record (TmpShip) against the order's own
// copy of the address (the ship-to fields of TmpOrder).
#pragma once

#include "shell/globals.h"
#include "ui/window_registry.h"

namespace zentu::orders {

// What the user chose for a changed delivery address; asked before any write of the save.
enum class ShipToChange {
    None,     // unchanged, or the client edition: the order's ship-to fields stay
    Keep,     // changed, the user kept the order's address
    Copy,     // copy into the order only (an address that is not on the list)
    SaveBack, // copy into the order and write the address over its saved location
    Detach,   // copy into the order, which no longer points to the saved location
};

// Compares TmpShip with the order's copy and asks what the company switches leave to the user:
// "SHIP TO info has changed.  Okay to use and save new ship to info?" and, for a saved location
// under switch 1 (newshipop1 for common venues, newshipop2 for the customer's own), "Save Venue
// to file (the source)?". Writes nothing; "Keeping existing SHIP TO information for this order."
// is shown for a kept address. Requires: tmporder, tmpship and co_ctrl open.
ShipToChange askShipTo(shell::Globals& g);

// Carries out the choice: the order takes the address and the two ship memos (and comvenue);
// SaveBack writes the whole of TmpShip over shipto when it stands on that very location (else
// nothing is written there); Detach blanks the order's shiptonum and comvenue and TmpShip's
// acctnum and locatnum. ShipFrm is refreshed after a decision on a saved location, once the
// running transaction commits. The caller's work area stays selected.
void applyShipTo(shell::Globals& g, ShipToChange change, ui::WindowRegistry* windows = nullptr);

// Both, for callers that ask and write in one go.
void SetShipTo(shell::Globals& g, ui::WindowRegistry* windows = nullptr);

} // namespace zentu::orders
