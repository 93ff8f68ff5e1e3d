// The store overbooking acknowledgement (StoreOvb, "Store Overbooking Acknowledged by User"):
// the controller of the modal window that SetAvail opens before its overbooking message when a
// transfer has probably left this store short while the company is not. The employee's
// initials go into the current working line's ovbokemp, newest first, together with the code
// of the user logged in; the window changes no booking.
#pragma once

#include "shell/globals.h"

#include <string>
#include <vector>

namespace zentu::availability {

class StoreOvbController {
public:
    static constexpr const char* kCaption = "Store Overbooking Acknowledged by User";
    static const std::vector<std::string>& warning(); // the sentences of the wrapped paragraph
    static constexpr const char* kFootnote = "This message will appear whenever the condition "
                                             "exists even if your change did not create the "
                                             "condition.";
    static constexpr const char* kButton = "Overbooking Acknowledged";

    // Opens over the current tmpitems line: remembers the initials of earlier
    // acknowledgements and starts with an empty box.
    explicit StoreOvbController(shell::Globals& g);

    // The initials box: upper-cased as typed, at most ten characters.
    void typeInitials(const std::string& text);
    const std::string& initials() const { return m_initials; }
    // Leaving the box: an empty entry is told about and is not valid.
    void leaveInitials();
    bool valid() const { return m_valid; }
    // Where the focus goes when the button gets it: back to the box while the entry is not valid.
    bool buttonSendsFocusBack() const { return !m_valid; }
    // The button. Without valid initials it tells the user and returns false (the window stays);
    // otherwise it records the acknowledgement, sets selectedrn to 1 and returns true (close).
    bool acknowledge();

private:
    shell::Globals& m_g;
    std::string m_earlier;
    std::string m_initials;
    bool m_valid = false;
};

// Initials with the code of the user logged in ("JD/ABC"), cut so that both fit in `width`.
std::string initialsWithUser(const std::string& initials, const std::string& userCd,
                             std::size_t width);

} // namespace zentu::availability
