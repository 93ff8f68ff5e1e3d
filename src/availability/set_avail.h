// SetAvail: the one procedure that books and releases a rented line's units, day by day, in
// the availability tables.
//
// Tables, by work area alias. Each is used where it is open and opened (shared, row buffering)
// where it is not:
// - avail (tag dtpart) and availdtl (tag dtpartord), and invt (tag itemnum), in the inventory
//   folder (IDataDir; the data folder when that is blank);
// - in multi-site operation cmavail (dtpart), cmavldtl (stdtitmord) and cminvt (itemnum) in
//   the shared folder;
// - for an internal transfer order in multi-site operation, the transfer files AV<account>
//   and AD<account> in the transfer folder (gvTransferFolder; the data folder when blank),
//   made on first need;
// - read where open: co_ctrl (this location's store code), tmporder, or order when
//   gvOrderFileName is "ORDER" (the header values of new company-wide detail rows);
// - errorlog in the temp folder, for the missing-item lines of a call without messages.
//
// ONE CALL, ONE TRANSACTION. The rows of every store that a call changes (the location's, the
// company-wide or transfer folder's) are written inside one StepTransaction over those stores,
// committed as one, so that a failure half way, or a workstation killed at any point, leaves no
// half-moved reservation in any of them; the failure reaches the caller as the engine's error.
// A caller inside a transaction of its own over those stores (placing, the rebuild) takes the
// call's writes into it; such a caller passes showMessages false and heldMessages, and shows what
// the call kept once its own transaction is committed: the month and date-order warnings come
// whatever showMessages says, and would otherwise wait on the user inside the caller's transaction.
//
// Questions and notes never wait inside the transaction: the month and date-order warnings
// are shown before the writes, and what the day loops find (missing items, capped rows) is
// told after the commit, followed by the store overbooking acknowledgement and the
// overbooking message.
//
// The calendar ends on 12/31/9999: a window reaching it books and releases up to that day.
//
// Releases are held at what was booked: on each day, the order's detail row loses at most
// what it holds (never past zero), the day row loses exactly what the detail row lost, and a
// day without the order's detail row is left alone. So the day's ordered quantity always
// equals the sum of its detail rows, and releasing what was booked puts every row back.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentu::availability {

struct KnownItems;
struct BookingTables;

// One line's reservation move: what to release and what to book. A side with a blank date, or
// the date 1/1/1990, has no window. Dates may be dates or date-times (the date counts); a
// value of any other kind is refused with a note and that side does nothing.
struct ReservationMove {
    std::string item;  // item number of the line
    std::string order; // order number; blank for an unsaved order
    engine::Value oldOut;
    engine::Value oldIn; // clean-up days included
    engine::Value newOut;
    engine::Value newIn;       // clean-up days included
    double oldQty = 0;         // units released on each day of the old window
    double newQty = 0;         // units booked on each day of the new window
    bool showMessages = false; // overbooking, missing items and the debug notes may be shown
    bool longTerm = false;     // no warning for windows of more than a month
    double oldSubrent = 0;
    double newSubrent = 0;
    double oldSubbooked = 0; // subrented units placed with a vendor
    double newSubbooked = 0;
    // Not null: the call's message boxes are added here instead of shown, for a caller that
    // shows them after its own commit.
    std::vector<platform::MessageBox>* heldMessages = nullptr;
    // Not null: the location's items as the caller's step has looked them up (see KnownItems).
    KnownItems* knownItems = nullptr;
    // Not null: the booking tables kept from one call to the next by a step that moves many
    // lines' reservations under the same settings (a posting): opened by the first call that
    // writes, used as they are by the later ones.
    std::optional<BookingTables>* keptTables = nullptr;
};

// Opens the store overbooking acknowledgement for the current working line (tmpitems) over
// the new window; the window records the employee's initials and changes no booking.
using StoreOvbOpener =
    std::function<void(shell::Globals&, engine::Date newOut, engine::Date newIn)>;

// Releases the old side, then books the new side of `move`, and tells the user what the
// booking found.
//
// A side runs when both its dates are set, the item is bookable (below), and its quantity or
// subrent is not 0. A window whose in date lies before
// its out date is warned about and not processed; one of more than 31 days is warned about
// unless longTerm.
//
// Results: gvCoWideOvBk = the depth of the deepest overbooking over the booked window
// (company-wide in multi-site operation, 0 for a transfer order there, 0 when nothing was
// booked); gvCoWideOvBkRmvd = oldSubrent - newSubrent, not below 0. gvOrderFileName is emptied.
// The selected work area and its order come back; avail, availdtl, cmavail and cmavldtl are
// left on their booking tags, and invt and cminvt on their former tag and record. On an engine
// failure nothing of the failed store is written and the typed error passes on.
void SetAvail(shell::Globals& g, const ReservationMove& move, const StoreOvbOpener& storeOvb = {});

// The blank item and the non-inventory item never book: "X" alone or followed by a blank,
// in either case, however far it is padded.
bool isBookableItem(std::string_view item);

} // namespace zentu::availability
