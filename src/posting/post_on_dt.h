// PostOnDt: the Misc. bar's "Set POST date for one posting.": a posting date, and when wanted
// a drawer (workstation id) for the cash row, for the next posting on this workstation only.
// GetWsID: the dialog "Enter One-Time Workstation ID" that takes that drawer.
//
// Redating a posting and moving its cash to another drawer need MASTER or ADMIN rights.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::posting {

struct OneTimePostingWindows {
    std::function<void()> getDate; // GetDate over MiscData.stdt, modal
    std::function<void()> getWsID; // GetWsID, not modal
};

// Asks the date (starting from the one-time date in force); a date other than the
// workstation date becomes the one-time posting date, and the user may then choose a drawer.
// Quit or the workstation date itself changes nothing.
void PostOnDt(shell::Globals& g, const OneTimePostingWindows& windows);

// The controller of GetWsID, over gvOneTimeWsID.
class GetWsID {
public:
    static constexpr const char* kTitle = "Enter One-Time Workstation ID";
    static constexpr std::size_t kWidth = 10;

    explicit GetWsID(shell::Globals& g);
    const std::string& id() const { return m_id; }
    // What the ID box holds as typed: capitals, at most ten characters.
    void setId(const std::string& typed);
    void useId();      // "USE ID" (and Enter): the typed id is the one-time id
    void doNotUseId(); // "DO NOT USE ID": no one-time id

private:
    shell::Globals& m_g;
    std::string m_id;
};

} // namespace zentu::posting
