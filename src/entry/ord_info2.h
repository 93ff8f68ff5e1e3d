// The dialog OrdInfo2 "Additional Order Information": the working order's less frequent header
// data. Every box but the password is bound to tmporder and written when accepted; the dialog
// keeps nothing of its own and has no cancel. The handlers below are what the boxes do beyond
// that write.
//
// THE STORE CODE ALSO WRITES THE CUSTOMER. After the level-2 password, leaving the store code
// puts it on the customer record too (locked, so the zip-to-store choice of placing keeps it).
// That write takes the customer record's lock and is committed at once, as the customer window
// does: nothing of it waits for the order to be placed.
#pragma once

#include "availability/alt_prices.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::shell {
class PickList;
}

namespace zentu::entry {

inline constexpr std::string_view kOrdInfo2 = "OrdInfo2";
inline constexpr const char* kOrdInfo2Caption = "Additional Order Information";
inline constexpr const char* kPasswordIncorrect = "Password incorrect.";

struct OrdInfo2Services {
    // Shows a "Select One" pick list modally; gvLkupVal holds the answer when it returns.
    std::function<void(shell::PickList&)> runPickList;
    // How ResetAltPrices re-prices a line and the order.
    availability::RepriceServices reprice;
};

// The two boxes filled only from their pick list.
enum class InfoPick { EventType, Source };

class OrdInfo2Controller {
public:
    // Requires: tmporder, acctinfo and co_ctrl open.
    OrdInfo2Controller(shell::Globals& g, OrdInfo2Services services);

    // Entering a typed box: the order counts as changed.
    void boxEntered();
    // The honoree was accepted: proper-cased when the program makes names proper.
    void honoreeAccepted();
    // A click or key on Event Type or Ad/Source: the list over the cursor's descriptions
    // ("NONE ON FILE" alone for an empty category); a non-blank answer, trimmed, is the value.
    void pick(InfoPick box);

    // The sales person box: its text on entry, then accepted (already written, upper case):
    // new, non-blank initials choose that sales person's price file and, when there is one,
    // offer to re-price the lines from it.
    void salesPersonEntered();
    void salesPersonAccepted();

    // The password box was accepted with `typed` (the box is emptied whatever the outcome): the
    // level-2 password unlocks the store code; a wrong one, or any when none is set, shows
    // "Password incorrect." until a key. A blank entry does nothing. True when unlocked.
    bool passwordAccepted(const std::string& typed);
    bool storeCodeEditable() const { return m_storeCodeOpen; }
    // The store code lost the focus: read-only again; unlocked, its value goes to the customer.
    void storeCodeLeft();

private:
    engine::OpenTable& header() const;

    shell::Globals& m_g;
    OrdInfo2Services m_services;
    std::string m_salesOnEntry;
    bool m_storeCodeOpen = false;
};

} // namespace zentu::entry
