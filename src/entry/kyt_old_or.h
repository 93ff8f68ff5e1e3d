// The older order header window KytOldOr "Order Information": the order header's boxes over the
// working header tmporder, with the dates and times edited in place, three calculation
// switches on the window, a visible Clear Holds, and its own rules for the holds, % Discount
// and the Pay By pick. The pick lists, the caterer, the cards, the billing time and Additional
// Order Information are the order header's own (KytOrdFmController).
//
// THE BOOKINGS FOLLOW THE DATES AS THEY ARE TYPED. Each accepted Out or In date moves the
// reservations of the order's lines at once: released over the dates they are booked over (the
// order's dates as stored) and booked over the new ones, in one step, so no workstation finds
// the order released and not booked again. The controller writes the Out and In dates itself,
// after the move, so the dates on the order are always the dates the lines are booked over. A
// copied order (Out 1/1/1990) was never booked: its lines are booked once, with nothing
// released, when both its dates are set.
#pragma once

#include "entry/kyt_ord_fm.h"
#include "entry/order_holds.h"

namespace zentu::entry {

inline constexpr std::string_view kKytOldOr = "KytOldOr";

inline constexpr const char* kDateHint =
    "This D means you can right click or type a D in the associated field and get the calendar.";
inline constexpr const char* kTimeHint =
    "This T means you can right click or type a T in the associated field and get the time list.";

struct OldHeaderServices {
    HeaderServices header;
    // The time list TimeSet; its answer in gvTod.
    std::function<void()> timeList;
};

// What the window does after activation.
struct OldHeaderView {
    bool focusOutDate = false;
    bool eventFieldsShown = false;
    bool billingTimeShown = true;
};

// How an Out or In date typed, picked or spun ended.
enum class DateOutcome { Taken, Moved, Refused };

// The two dates the lines are booked between.
enum class BookedDate { Out, In };

class KytOldOrController {
public:
    // Requires: tmporder, tmpitems, acctinfo and co_ctrl open.
    KytOldOrController(shell::Globals& g, const OldHeaderServices& services);

    // The order header's handlers the window shares.
    KytOrdFmController& header() { return m_header; }

    // The window gets the focus: the customer on the order, a new order's discount and waiver
    // from the customer, and the ship-via, pay-by and terms defaults.
    OldHeaderView activated();
    // The window loses the focus: an Out date defaults to the workstation date and, unless a
    // subform is open, the In date to the next Monday (the Out date in the client edition);
    // nothing is booked. initvalue is nulled.
    void deactivated();

    // The Out and In boxes entered: the order counts as changed; an empty Out date shows the
    // workstation date, an empty In date (with an Out date) its default. The date the box
    // shows on entry.
    engine::Date outEntered();
    engine::Date inEntered();
    // A date accepted in a box (left, picked in the calendar or spun): the reservations move
    // from the dates they are booked over, unless the Out date would come after the In date
    // (or the In date before the Out date), which is told and refused. Outside RENT, without an
    // item line, or without both dates set, the date is only written.
    DateOutcome dateAccepted(BookedDate box, engine::Date typed);
    // A D key or right click in a date box: the calendar; a picked date is accepted.
    DateOutcome dateCalendar(BookedDate box);
    // A spinner arrow: up a day earlier, down a day later; nothing on an empty date.
    DateOutcome spin(BookedDate box, bool up);
    // The weekday name shown beside a date box.
    std::string weekday(BookedDate box) const;

    // The event dates: entering takes the Out (start) or In (end) date when none is set;
    // leaving sets the end date from the start date when it has none, and the event's moments.
    void eventStartEntered();
    void eventStartLeft();
    void eventEndEntered();
    void eventEndLeft();
    // A D key or right click in an event date: the calendar; a picked date is the box's value.
    void eventCalendar(bool start);
    // A time box accepted with its text: a leading T (the key that opened the list) is dropped;
    // the event's moment follows.
    void timeAccepted(bool start, const std::string& text);
    // A T key or right click in a time box: the time list; a non-empty answer is accepted.
    void timeList(bool start);
    void timeEntered();
    // A click on a hint letter.
    void hint(bool time);

    // The hold boxes and Clear Holds under the older header's rules.
    void holdEntered();
    void holdClicked(int n);
    void clearHolds();

    // % Discount and Price Factor: the discount change gives every priced line the order's
    // percent (ItmDscnt does not run, the override stays); the factor change is the header's.
    void discountEntered();
    void discountLeft();
    void priceFactorEntered();
    void priceFactorLeft();

    // The Pay By pick copies no card.
    void pick(PickField field);

private:
    engine::OpenTable& order() const;
    engine::Date inDefault(engine::Date out) const;
    void writeDate(BookedDate box, engine::Date date);
    void setMoment(bool start);

    shell::Globals& m_g;
    OldHeaderServices m_services;
    KytOrdFmController m_header;
    // The order's lines were never booked (a copied order still to be dated).
    bool m_unbooked = false;
};

} // namespace zentu::entry
