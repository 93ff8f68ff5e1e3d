// The delivery location at save: the working delivery record (TmpShip) against the order's own
// copy of the address (the ship-to fields of TmpOrder).
#pragma once

#include "shell/globals.h"
#include "ui/window_registry.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentu::orders {

// The listed location of a key (account + location number), sought in csloc: its record
// number, with shipTo standing on it, or none when no listed location holds the key (removed,
// never saved, or stale indexes). The tag in force before is put back either way.
std::optional<std::int64_t> listedLocation(engine::OpenTable& shipTo, std::string_view acctnum,
                                           std::string_view locatnum);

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
// is shown for a kept address. A location to be written back that is no longer listed says
// "You may want to reindex files." ("Previously saved Delivery address cannot be found.") and
// the order keeps the address as its own copy (Detach). Requires: tmporder, tmpship and co_ctrl
// open.
ShipToChange askShipTo(shell::Globals& g);

// Carries out the choice: the order takes the address and the two ship memos (and comvenue);
// SaveBack writes the whole of TmpShip over the listed location of TmpShip's key, found again
// in csloc wherever shipto stands, and unlocks it at once; should it have gone since the
// question, the order is detached instead and ZentuErr says so. Detach blanks the order's shiptonum
// and comvenue and TmpShip's acctnum and locatnum. ShipFrm is refreshed after a decision on a saved
// location, once the running transaction commits. The caller's work area stays selected.
void applyShipTo(shell::Globals& g, ShipToChange change, ui::WindowRegistry* windows = nullptr);

// Both, for callers that ask and write in one go.
void SetShipTo(shell::Globals& g, ui::WindowRegistry* windows = nullptr);

} // namespace zentu::orders
