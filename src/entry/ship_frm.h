// The delivery window ShipFrm "Delivery Information": the controller of what the user does to
// the working delivery record (tmpship) of the working order, and the rules its boxes follow.
//
// tmpship is the order's address until the order is saved (orders/set_ship_to.h copies it
// across); shipto holds the saved locations (entry/delivery_locations.h writes them). The
// window picks a location into tmpship, saves tmpship as one, and takes one off the list.
// EVERY EDITED BOX IS STORED WHEN IT IS LEFT, into tmpship (a temp-folder table of this
// workstation alone), so that a save of the order never misses what was last typed.
//
// THE LOCATION'S OWN ACCOUNT. The venue button writes the venue mode's account into tmpship's
// acctnum, but not its accttypnum, which keeps "CS" + the account of the location the address
// came from. Saving and removing go by that own account: a location is never written under an
// account it does not belong to, and an address whose own account is not the venue mode's
// becomes a new location of the mode's account.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::shell {
class PickList;
}
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::entry {

inline constexpr std::string_view kShipFrmCaption = "Delivery Information";
inline constexpr std::string_view kNoCustomerNote = "Select customer before entering ship to info.";
inline constexpr std::string_view kPhoneMask = "999-999-9999";

// The venue mode of gvCommonVenue: "C" Common Venues, "A" All Venues, anything else the
// customer's own.
enum class VenueMode { Customer, Common, All };
VenueMode venueMode(std::string_view gvCommonVenue);
// "Customer Venues", "Common Venues", "All Venues".
std::string_view venueCaption(VenueMode mode);

// The mask a phone box takes on entry: kPhoneMask for a blank value or one with a dash as its
// fourth character, none (empty) for a number in any other form.
std::string_view phoneMaskFor(std::string_view value);

// Each word capitalised, the rest of it lower case; blanks kept.
std::string properCase(std::string_view text);

// A row of the tax category list: before the first comma the category, after it the rate
// (its number; 0 without a comma). None for an empty result (the list abandoned).
struct TaxChoice {
    std::string taxcat;
    double taxrate = 0;
    bool operator==(const TaxChoice&) const = default;
};
std::optional<TaxChoice> splitTaxChoice(std::string_view picked);

// The boxes of the window the user types into.
enum class ShipBox {
    Company,
    FirstName,
    MiddleI,
    LastName,
    Dear,
    JobTitle,
    Addr1,
    Addr2,
    City,
    State,
    Zip,
    Phone,
    Ext,
    Phone2,
    Fax,
    Email,
    Room,
    MapPage,
    CrossSt,
    ExtMemo,
    IntMemo,
    TaxCat,
};

// A box's field of tmpship, the most a user may type into it (0: as wide as the field, or a
// memo), and whether what is typed is upper-cased.
struct ShipBoxRule {
    ShipBox box;
    std::string_view field;
    int entryWidth;
    bool upperCased;
};
const ShipBoxRule& boxRule(ShipBox box);

struct ShipFrmServices {
    // The customer window and this one, by their public names.
    ui::WindowRegistry* windows = nullptr;
    // Shows the search ShipPk modally; the answer is in selectedrn when it returns.
    std::function<void()> openSearch;
    // Shows a "Select One" list modally; gvLkupVal holds the answer when it returns.
    std::function<void(shell::PickList&)> runPickList;
};

// What a refresh draws.
struct ShipView {
    std::string venueCaption;
    bool enable = false; // a customer is in focus: the window takes input
};

class ShipFrmController {
public:
    // Requires: acctinfo, tmpship, shipto and co_ctrl open.
    ShipFrmController(shell::Globals& g, const ShipFrmServices& services);

    // Whether a customer is in focus (account number above 0; the cash customer counts).
    bool customerInFocus() const;
    // The tax category and rate boxes are shown only where the company uses tax categories.
    bool showsTaxBoxes() const;

    // The window gets the focus. Without a customer: the note, the customer window's Find
    // Customer button gets the focus, and false (the window greys itself out). With one:
    // tmpship becomes the current table and true (the window refreshes).
    bool entered();
    // A click on the "Location # " or "Type" caption: without a customer the note and the
    // customer window comes forward.
    void captionClicked();
    // The venue mode made text ("1" for anything else) and what the window draws.
    ShipView refresh();
    // VenueCmd: the next mode, its account into tmpship; returns the new caption.
    std::string venueButton();

    // "Auto Caps Off": names are then kept as typed.
    bool autoCapsOff = false;

    // Entering a box: most mark the order changed; a blank state takes the home state; the
    // tax category box ends the list's subform state. Returns the mask a phone box takes
    // (empty for none and for every other box).
    std::string boxEntered(ShipBox box);
    // Leaving a box with its text: stored in tmpship at once, cut to the entry width,
    // upper-cased or proper-cased where the box says so.
    void boxLeft(ShipBox box, const std::string& text);

    // The tax category list over the taxrates cursor; a choice sets taxcat and taxrate.
    void openTaxList();

    // "Find Delivery Record".
    void findDeliveryRecord();
    // "Save This Address".
    void saveThisAddress();
    // "Remove Delivery Info from This Order".
    void removeFromOrder();
    // "Remove from List".
    void removeFromList();

private:
    VenueMode mode() const;
    std::string customerAccount() const;
    // The account a location saved in the present venue mode belongs to.
    std::string modeAccount() const;

    shell::Globals& m_g;
    ShipFrmServices m_services;
};

} // namespace zentu::entry
