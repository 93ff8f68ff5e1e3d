// The order header window KytOrdFm "Order Information": the controller of what the user and the
// order procedures do there. The window keeps no data of its own: every box is bound to a field
// of the working header tmporder, and the handlers below write those fields at once.
//
// ACCTINFO STANDS ON THE ORDER'S CUSTOMER. The other order windows read the customer from
// acctinfo's current record. The caterer's lookup and Show Info move that table's pointer and
// tag; each puts both back before it returns, whatever the picker or the viewer did.
#pragma once

#include "entry/customer_window.h"
#include "orders/line_booking.h"
#include "shell/date_dialogs.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::shell {
class PickList;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::entry {

inline constexpr std::string_view kKytOrdFm = "KytOrdFm";
inline constexpr std::string_view kDtChange = "DtChange";
inline constexpr std::string_view kNewTmU = "NewTmU";

// "Order Information" at both ends of the title bar, 66 blanks between.
std::string kytOrdFmCaption();

inline constexpr Rgb kTransferYellow{255, 255, 0};
inline constexpr Rgb kOrderNumberGrey{236, 233, 216};
inline constexpr Rgb kCancelledPink{255, 128, 192};
inline constexpr Rgb kQuoteOrange{255, 128, 64};
inline constexpr Rgb kOrderBlue{128, 255, 255};

// The background of the window for an order status: CANCELLED (and CANCELLED!) pink, a QUOTE
// orange, anything else (blank too) light blue.
Rgb statusColour(std::string_view status);

// The first Monday after `date`: a Monday gives the Monday a week later.
engine::Date nextMonday(engine::Date date);

// The weekday name of a date ("Monday"); empty for the empty date.
std::string weekdayName(engine::Date date);

// A date that stands for "not set": empty or before 1 January 1990.
bool dateNotSet(engine::Date date);
// The mark of a copied order whose dates are still to be set.
bool isCopiedOrderDate(engine::Date date);

// Shows a "Select One" pick list modally; gvLkupVal holds the answer when it returns.
using PickListRunner = std::function<void(shell::PickList&)>;

struct HeaderServices {
    // The windows this one opens or drives by name: DtChange, CaterPk, AcctVu, OrdInfo2,
    // OrderOps, FinFrm, and itself. Modal openers return when their window closes.
    ui::WindowRegistry* windows = nullptr;
    // How the holds' status changes book and release the order.
    orders::LineBookingServices booking;
    PickListRunner runPickList;
    shell::CalendarRunner calendar;
    // The time-unit list (LkupTmU), its answer in gvLkupVal.
    std::function<void()> lookupTimeUnit;
};

// What a refresh decides beyond the bound boxes.
struct HeaderView {
    bool transferShown = false; // Internal Transfer and Xfer Made
    Rgb orderNumberBackground = kOrderNumberGrey;
    bool datesShown = true; // the dates group; hidden for the whole run in window layout 2
    Rgb background = kOrderBlue;
    bool eventFieldsShown = false; // EventSt and EventEn, developer mode
    bool billingTimeShown = true;  // Billing Time Qty and Unit, hidden with flat-rate pricing
    // The dates dialog closed with the header in front: the focus goes to Long Term.
    bool focusLongTerm = false;
    // The refresh opened the dates dialog (a copied order still to be dated).
    bool datesOpened = false;
};

// The four code boxes that open a pick list.
enum class PickField { ShipVia, Terms, PayBy, TaxCat };

// How the Internal Transfer box change ended.
enum class TransferOutcome { Changed, Refused, NoCustomer, NoSiteFile, NotASite };

class KytOrdFmController {
public:
    // Requires: tmporder, tmpitems, acctinfo and co_ctrl open.
    KytOrdFmController(shell::Globals& g, const HeaderServices& services);

    // Decided once at creation: the tax category and rate show only when the company uses tax
    // categories.
    bool taxFieldsShown() const { return m_taxFieldsShown; }
    const HeaderServices& services() const { return m_services; }

    // The window becomes the active window: the new-order and copied-order steps, the pay-by,
    // terms and ship-via defaults, then the Refresh; a new order's first activation opens the
    // dates dialog outside window layout 2.
    HeaderView activated();
    // The customer's number on the order, then the ship-via, pay-by and terms defaults of
    // activation.
    void customerDefaults();
    // The Refresh steps, run by the window and by the order procedures through the registry.
    HeaderView refresh();

    // Entering a typed box or the follow-up date: the order counts as changed.
    void boxEntered();
    // The out date gets the focus: a new order takes the workstation date and the next Monday
    // and the dates dialog opens.
    void outDateEntered();

    // A click or key on a code box: the pick list over the box's lookup cursor; the answer is
    // split at its first comma into the code and its description (the tax rate's number). An
    // abandoned list changes nothing. Choosing a CREDITCARD pay-by copies the customer's card
    // when the order has none, unless the caller's window copies no card. A key that opened the
    // list (`typed`) highlights the first row it begins.
    void pick(PickField field, std::string_view typed = {}, bool copyCustomerCard = true);
    // Leaving the Pay By and Terms codes: the defaults of a blank code, and the terms that only
    // a TERMS pay-by keeps.
    void payByLeft();
    void termsLeft();

    // Set Dates: the dates dialog, modal. True when the header is the window on top afterwards
    // (the focus then goes to Long Term).
    bool setDates();
    // The follow-up date takes the out date less a week when it is entered empty.
    void followUpEntered();
    // A right click or D in the follow-up date: the calendar; a picked day becomes the date.
    void followUpCalendar();

    // % Discount and Price Factor entered and left (their typed value already written): the
    // order-wide re-pricing of orders/order_wide_prices.h.
    void discountEntered();
    void discountLeft();
    void priceFactorEntered();
    void priceFactorLeft();
    // Billing Time Qty entered: OriginalValue takes its value (0 when it is no number).
    void timeQtyEntered();
    // Billing Time Qty left with its typed value written: a new quantity marks the order
    // changed, and with a Unit set and some item line at the old quantity and that unit the
    // time unit dialog opens.
    void timeQtyLeft();
    // The Unit was entered: the order counts as changed.
    void unitEntered();
    // A key or right click on the Unit: the time-unit list; a non-blank answer is the unit.
    void unitList();

    // Long Term and "Commission on stock items only." were clicked: the order counts as changed.
    void optionClicked();

    // Lookup Caterer, Remove Caterer, Show Info.
    void lookupCaterer();
    void removeCaterer();
    void showCaterer();

    // The Internal Transfer box was clicked and now holds its new value. A refused change puts
    // it back.
    TransferOutcome transferChanged();
    // Xfer Made was clicked.
    void xferMadeClicked();

    // Additional Order Information and Set Calculation Options, each modal by name.
    void openOrdInfo2();
    void openOrderOps();

    // The card number as the window shows it when the box is not being edited: masked but for
    // its last four digits. A value that does not open shows nothing.
    std::string cardNumberShown() const;
    // A card field (ccnum, ccname, ccexpires) whole, for its box while it is being edited.
    std::string cardValue(std::string_view field) const;
    // An edited card field is kept sealed.
    void cardValueAccepted(std::string_view field, const std::string& typed);

private:
    engine::OpenTable& header() const;
    engine::OpenTable& customer() const;
    void openSubform(std::string_view name);
    void applyPayByDefault();
    void termsFollowPayBy();
    std::string sealed(const std::string& typed) const;
    std::string opened(std::string_view field) const;

    shell::Globals& m_g;
    HeaderServices m_services;
    bool m_taxFieldsShown = true;
};

} // namespace zentu::entry
