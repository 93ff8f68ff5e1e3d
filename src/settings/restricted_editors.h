// The door of the settings editors: only MASTER and ADMIN users maintain the settings every
// window reads (users, workstation, lookup data, company controls); everybody else is refused
// and no form opens.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string_view>

namespace zentu::settings {

inline constexpr const char* kRestrictedTitle = "Restricted Operation Requested.";
inline constexpr const char* kRestricted =
    "You must have Master or Administrative rights to edit the requested data.";

// Whether gvUserRights begins with MASTER or ADMIN (any letter case).
bool maySetSettings(const shell::Globals& g);
bool isMaster(std::string_view rights);

// A menu procedure of a settings editor: remembers the selected work area and its order,
// selects `table` (when open) in `tag` order, runs `openForm` (which returns when the form
// closes) for MASTER and ADMIN users or shows kRestricted to others, then selects the
// remembered work area and puts its order back.
void runRestrictedEditor(shell::Globals& g, std::string_view table, std::string_view tag,
                         const std::function<void()>& openForm);

} // namespace zentu::settings
