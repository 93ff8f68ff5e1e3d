// Booking and releasing a whole working order, the subrental that a deepened overbooking
// turns into, and a line's extension from its price.
#pragma once

#include "engine/store.h"
#include "engine/value.h"
#include "orders/line_booking.h"
#include "shell/globals.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::orders {

// Books ("ADD") or releases ("SUBTRACT", "REMOVE": alike) every line of the working order under
// `ordernumbr`: rental lines day by day over start to end (the arguments when they are dates,
// else the order's toshipdt and instoredt) plus their clean-up days, other lines through the
// item's committed quantity. A window with an empty or 1/1/1990 date moves nothing. Another
// operator is told about ("OrdBook routine received an invalid Operator.") and moves nothing.
//
// Lines with a blank item, an "X " item or nodeplete take no part. Rental lines book only in
// RENT start mode (elsewhere each is warned about) and, like sale lines, not at all while the
// order's status begins with QUOTE or CANCELLED: such orders hold no bookings. Booking sets each
// rental line's outdt and indt to the window's dates and follows a deepened overbooking with
// SetSubRent and SubRentChk; releasing lowers a rental line's subcount by the subrented units
// it freed, with a note. The warning about a window of more than a month comes at most once.
// In the event order edition with unit ids tested by time, a line with a unit id books without
// messages and is told about when IdTimeBooked finds its unit taken in the order's times (once
// per item and call).
//
// ONE ORDER, ONE STEP. The writes of all lines are one step over every folder they touch (the
// inventory folder's and, in multi-site operation, the shared and transfer folders' bookings, the
// items' committed quantities, the working lines): kept in every folder or in none, and seen by
// other workstations only whole. The step is split only where the booking asks the user (the
// subrental authorisation, the store overbooking acknowledgement): what was booked before the
// question is kept first, so that no transaction waits on the user, and the lines after it
// are the next part; a rejected subrental books its line again through ItmChng between the
// parts. The notes of a part (overbookings, freed subrentals, unit conflicts, warnings) are
// shown and the charges worked out (CalcChrg) once the part is kept. On an engine failure the
// open part keeps nothing and the error passes on; parts kept before a question stay kept.
// Requires: no transaction open on the stores it writes.
//
// Order, orditem and invt keep their tag and record, tmpitems its line, and the caller's work
// area stays selected.
void OrdBook(shell::Globals& g, const LineBookingServices& services, const std::string& ordernumbr,
             std::string_view op, const engine::Value& start = {}, const engine::Value& end = {});

class HeldNotes;

// The step of one or more OrdBook calls, split at questions as above. A caller that releases
// and books again with nothing asked between (the date dialogs: the old dates, then the new)
// runs both through one step, so that no workstation ever finds the order released and not yet
// booked again; what it writes into the working order between them goes into the step when a
// part is open. Leaving the step without keep() rolls back what it has not kept.
class WholeOrderStep {
public:
    WholeOrderStep(shell::Globals& g, const LineBookingServices& services);
    ~WholeOrderStep();
    WholeOrderStep(const WholeOrderStep&) = delete;
    WholeOrderStep& operator=(const WholeOrderStep&) = delete;

    // Commits the open part, if any, then shows its notes and works out the charges of the
    // lines it booked (CalcChrg). Throws what the commit throws; nothing of the part is then kept.
    void keep();

private:
    friend void OrdBook(WholeOrderStep& step, const std::string& ordernumbr, std::string_view op,
                        const engine::Value& start, const engine::Value& end);
    // Opens a part unless one is open. Requires: no transaction open on its stores.
    void open();
    void chargesDue() { m_charges = true; }
    // The store overbooking acknowledgement, asked between two parts.
    availability::StoreOvbOpener storeOvb();

    shell::Globals& m_g;
    const LineBookingServices& m_services;
    std::unique_ptr<HeldNotes> m_notes;
    platform::UserDialogs* m_user = nullptr;
    std::vector<std::shared_ptr<engine::Store>> m_bookings; // kept open for the step
    std::optional<engine::StepTransaction> m_part;
    bool m_charges = false;
};

// OrdBook within `step`, which the caller keeps.
void OrdBook(WholeOrderStep& step, const std::string& ordernumbr, std::string_view op,
             const engine::Value& start = {}, const engine::Value& end = {});

// After a booking of the current line that deepened the overbooking (gvCoWideOvBkDelta above
// 0) and was not rejected (gvResetSubRent false): the subrent authorisation (in multi-site
// operation, or when the company asks for it with subrentfrm) may record the employee and
// vendor or reject; the line's subcount grows by the delta (a negative count that the delta
// covers becomes 0), at most to the whole overbooking, the booked side follows, and the order's
// rows of the item carry the subrental. Sets availchange.
void SetSubRent(shell::Globals& g, const LineBookingServices& services);

// The extension of the current tmpitems line from price1: times orderqnty, times timeqty unless
// the company prices at a flat rate, less the line's discount unless the order shows one total
// discount; price2 becomes price1 before the order's price factor.
// Requires: tmpitems is the selected work area.
void SetTmpItemsMoney(shell::Globals& g);

// Books a numbered saved order again as it was saved, for the working order that is about to be
// thrown away (the rebookSaved hook of OrdInit and SafeExit): releases under the number what
// the working lines hold now, positions Order on the saved order, loads it into the working
// order in the background with `load` (Ordrload), and books its lines.
void rebookSaved(shell::Globals& g, const LineBookingServices& services,
                 const std::string& ordernumbr, const std::function<void(shell::Globals&)>& load);

} // namespace zentu::orders
