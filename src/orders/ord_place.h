// Placing (saving) the working order into Order and OrdItem.
//
// HOW A SAVE STAYS WHOLE. Every question of a save is asked first (the customer change, the
// delivery address, the freight, the removal of blank lines...); then, for a new order, the next
// order number is claimed; then every write of the save (the working header and lines, the
// customer's own fields, Order, OrdItem, ChngLog and the renaming of this workstation's unsaved
// bookings) happens inside one transaction over every database file the save writes (the data
// folder's, the inventory folder's when it lies apart, the company-wide folder's in multi-site
// operation), committed as one: a failed write, or a workstation killed at any point, keeps
// nothing in any file. The working order is then put back as it was when the save began and the
// user is told the order was not saved. A claimed number stays claimed (numbers are never given
// twice).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "orders/working_order.h"
#include "shell/globals.h"

#include <functional>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::orders {

// The dialogs placing opens, each may be empty (then that step is passed over as when the user
// confirmed without change).
struct PlacingServices {
    WorkingOrderServices working; // windows; procedures for the version files
    // "User Activation": true when a user was activated (selectedrn 1), false for Abandon Save.
    std::function<bool(shell::Globals&)> getUser;
    // "Sales Person Required" on the working order's salesman: true when initials were confirmed.
    std::function<bool(shell::Globals&)> needRep;
    // "Fee for delivery is zero.": edits the working order's shipfrght.
    std::function<void(shell::Globals&)> getDelFee;
    // Runs inside the save's one transaction, after every write of the save and before its
    // commit, with the order's number: what it writes in the stores of the save (the data
    // folder's, the working order's) is kept with the save or not at all. It never asks the
    // user. A batch that makes orders records what it made here, so that a workstation killed
    // part way keeps both the order and the record of it, or neither.
    std::function<void(shell::Globals&, const std::string& ordernumbr)> inSaveStep;
};

// Saves the working order. Returns true when it was saved: nochanges is then true, the working
// header carries the order's number, gvOip its value, and the note "ORDER HAS BEEN PLACED.  " is
// shown. False when a check, the user or a failed write stopped it; nochanges keeps its value.
// Card data that the working header holds in the clear is sealed there before anything else
// (data/card_fields.h), so that the order and the customer only ever take it sealed; when it
// cannot be sealed the order is not saved. The working lines' filter and current line come back
// either way, and tmporder is selected after a save. Requires: tmporder, tmpitems, tmpship,
// order, orditem, acctinfo and co_ctrl open; chnglog, lookup, zip2store, availdtl and cmavldtl
// are used when open.
bool OrdPlace(shell::Globals& g, const PlacingServices& services);

// Fields that this workstation wrote into the saved order `savedOrder` stands on outside a
// save, and not into its working copy (the terms a posting gives an order with a balance),
// count as loaded here: a later save of the working order writes over them as it always has,
// instead of being refused as saved elsewhere. Nothing when another order is loaded.
void keepAsLoaded(shell::Globals& g, const engine::OpenTable& savedOrder,
                  std::initializer_list<std::string_view> fields);

// Registers "OrdPlace" (the Order Actions bar and every caller that saves by name).
void registerPlacingProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                               PlacingServices services);

} // namespace zentu::orders
