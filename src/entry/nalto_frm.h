// The event order window NaltoFrm "Order Information" of the client edition: the controller of
// what the user does there. It takes the place of the order header and the delivery window and
// keeps no data of its own: every box is bound to a field of the working header tmporder.
//
// THE EVENT DATES ARE THE ORDER'S RENTAL WINDOW. Booking, saving, production and the reports
// read the out and in dates toshipdt and instoredt; here they are kept equal to the event start
// and end, and a move of either event date moves the reservations of every line first. A move
// that would put the end before the start on an order with stock lines is refused and undone,
// so the bookings never stand over dates the order does not show.
#pragma once

#include "entry/kyt_ord_fm.h"
#include "orders/line_booking.h"
#include "shell/date_dialogs.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::entry {

inline constexpr std::string_view kNaltoFrm = "NaltoFrm";

// "Order Information" at both ends of the title bar, 66 blanks between.
std::string naltoFrmCaption();

// The event start a new order proposes: the first Saturday after `workstationDate` (a Friday
// gives the next day, a Saturday the Saturday a week later).
engine::Date proposedEventStart(engine::Date workstationDate);

struct NaltoServices {
    // FinFrm and OrderOps by name; the booking moves and the holds' status changes.
    orders::LineBookingServices booking;
    PickListRunner runPickList;
    shell::CalendarRunner calendar;
    // The time list TimeSet, its answer in gvTod.
    std::function<void()> timeList;
};

// The five boxes that open a "Select One" list.
enum class NaltoPick { EventType, Source, PayBy, Terms, TaxCat };

enum class EventEnd { Start, End };

class NaltoFrmController {
public:
    // Requires: tmporder, tmpitems, acctinfo and co_ctrl open.
    NaltoFrmController(shell::Globals& g, const NaltoServices& services);

    bool taxFieldsShown() const { return m_taxFieldsShown; }
    const NaltoServices& services() const { return m_services; }

    // The window got the focus: the customer's number, the ship-via default, the blank place
    // fields from the customer, a new order's discount and waiver, the pay-by default. True
    // when the focus is to go to the start date (no dialog of the window is open).
    bool activated();
    // The window lost the focus (skipped while one of its dialogs is open): toshipdt, instoredt
    // and the event moments brought into line with the event dates.
    void left();

    // An editable box was entered: the order has unsaved changes.
    void boxEntered();

    // The event dates. Entering notes the previous date (not when coming back from the
    // calendar) and proposes a start or fills an empty end; leaving moves the bookings.
    void dateEntered(EventEnd which);
    void dateLeft(EventEnd which);
    // A spinner step of `days` (-1 the upper arrow, +1 the lower); nothing on an empty date.
    void spin(EventEnd which, int days);
    // The calendar over a date box; a picked day becomes the date, its leave rule comes later.
    void dateCalendar(EventEnd which);

    // The event times: entry remembers the text, leaving re-times the lines when it changed.
    void timeEntered(EventEnd which);
    void timeLeft(EventEnd which);
    void timeList(EventEnd which);

    // Hold box n (1 to 3) was clicked, its new tick written.
    void holdClicked(int n);
    // Clear All: the holds off, but a credit hold of a locked customer.
    void clearAll();

    // % Discount and Price Factor entered and left, their typed value already written.
    void discountEntered();
    void discountLeft();
    void priceFactorEntered();
    void priceFactorLeft();

    void pick(NaltoPick field, std::string_view typed = {});
    void payByLeft();
    void termsLeft();

    // Location and Honoree left, Area left, the Refresh button.
    void properCaseLeft(std::string_view field);
    void areaLeft();
    void refreshPlace();
    // The input mask the phone box takes on entry: "999-999-9999" or none.
    std::string phoneMask() const;

    void confirmerLeft();
    void openOrderOps();

    // The card number as shown when its box is not being edited, and the card fields whole
    // while they are; an edited card field is kept sealed.
    std::string cardNumberShown() const;
    std::string cardValue(std::string_view field) const;
    void cardValueAccepted(std::string_view field, const std::string& typed);

private:
    engine::OpenTable& header() const;
    engine::OpenTable* customer() const;
    void fillPlaceFromCustomer(bool withExtension);
    void applyPayByRule();
    void moveBookings(engine::Date oldStart, engine::Date oldEnd, engine::Date newStart,
                      engine::Date newEnd);
    void creditPopup(std::string_view note);
    bool customerLocked() const;

    shell::Globals& m_g;
    NaltoServices m_services;
    bool m_taxFieldsShown = true;
    std::string m_startTimeBefore;
    std::string m_endTimeBefore;
};

} // namespace zentu::entry
