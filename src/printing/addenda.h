// Print order addendum(s): the pick list of one order restricted to a range of addendum
// numbers (the lines added after its pick list went out), headed with the addenda it names.
// Addendum numbers run from 1 to 9; gvStAddendum and gvEnAddendum are -1 between uses.
#pragma once

#include "printing/print_dispatch.h"

#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::printing {

// The dialog "Addendum Selection Form": answers in gvStAddendum, gvEnAddendum and
// MiscData.search7c.
class AddendumsController {
public:
    static constexpr const char* kCaption = "Addendum Selection Form";

    explicit AddendumsController(shell::Globals& g);

    int start() const;
    int end() const;
    // A typed digit; anything else (an emptied box) is 0.
    void setStart(const std::string& typed);
    void setEnd(const std::string& typed);
    std::string orderNumber() const;
    // Leaving the number box: a non-blank value becomes its number in seven zero-padded digits.
    void leaveOrderNumber(const std::string& typed);
    // "CANCEL": both numbers 0; the dialog closes. "DONE" closes it as it stands.
    void cancel();

private:
    shell::Globals& m_g;
};

// Order Actions bar 9: the working order's number (when it has one) and the pick-list kind
// into MiscData, both numbers 0, then `addendums` opens the dialog modally. An ending number
// left 0 takes the starting one and a starting one left 0 the ending one; a start after the
// end, or nothing given, prints nothing. Otherwise PrintIt prints the layout PickAAA with
// the range. Afterwards both numbers are -1 and the caller's selection is restored.
void PrtAddendum(shell::Globals& g, PrintingServices& services,
                 const std::function<void()>& addendums);

} // namespace zentu::printing
