// The subrental authorisation (SubRent, "SubRent Authorization Form"): the controller of the
// modal window that the subrental follow-up opens when a booking deepens an overbooking. It
// shows by how much the line's subrented count is to change (gvCoWideOvBkDelta), takes the
// employee's initials into the current working line's subemp, together with the code of the
// user logged in, and the vendor's account number into its subvendnum.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::availability {

class SubRentController {
public:
    static constexpr const char* kCaption = "SubRent Authorization Form";
    static constexpr const char* kDeltaLabel = "Number SubRented needs to change by ";

    // The vendor picker (search first, then the list); it leaves selectedrn at the chosen
    // vendor's record, with the vendor table on it, or 0.
    using VendorPicker = std::function<void(shell::Globals&)>;

    // Opens over the current tmpitems line, opening the vendor table from the inventory folder
    // when it is not open.
    SubRentController(shell::Globals& g, VendorPicker pickVendor);

    double delta() const;
    std::string vendorCompany() const; // of the current vendor record; blank when none

    // The initials box, empty at every opening: each change of a subrental is authorised
    // anew. Leaving it empty is told about and is not valid.
    void typeInitials(const std::string& text);
    const std::string& initials() const { return m_initials; }
    void leaveInitials();
    bool valid() const { return m_valid; }
    // While the initials are not valid every button and the change box send the focus back to
    // the initials box, and a click on a button does nothing.
    bool sendsFocusBack() const { return !m_valid; }

    // The vendor box: free entry of the vendor's account number.
    void typeVendor(const std::string& acctnum);
    std::string vendor() const;

    // "Get Vendor Record": the picker; a chosen vendor's number goes into the vendor box.
    void getVendor();
    // "Add Next Vendor": a new vendor with the next account number, claimed inside one
    // transaction so that two workstations never take the same one; the vendor box names it.
    // Returns the new number, or "" when the click did nothing.
    std::string addNextVendor();
    // "Reject Change to SubRent" and "SubRent Okay": true when the window closes.
    bool reject();
    bool okay();

private:
    bool close(std::int64_t selected);

    shell::Globals& m_g;
    VendorPicker m_pickVendor;
    std::string m_initials;
    bool m_valid = false;
};

// The vendor number that follows the highest one: six digits, zero-padded ("000001" first).
std::string nextVendorNumber(const std::string& highest);

} // namespace zentu::availability
