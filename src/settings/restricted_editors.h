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

// The settings forms' warning on every close: most settings are read at start-up.
inline constexpr const char* kRestartTitle = "Warning";
inline constexpr const char* kRestart =
    "Program needs to be restarted for some settings to take effect.";

// The erase and pack questions the settings editors share.
inline constexpr const char* kEraseTitle = "You are about to eliminate this item.";
inline constexpr const char* kErase = "Are you sure you want to erase this item now?";
inline constexpr const char* kPackTitle =
    "To do this you must make sure no other programs using this file are running.";
inline constexpr const char* kPackLines[] = {
    "You are about to eliminate empty records.", "This process may take some time.",
    "A message will appear when it's done.", "Are you sure you want to do this now?"};
inline constexpr const char* kPacked = "All empty/deleted records have been removed.";

// Whether gvUserRights begins with MASTER or ADMIN (any letter case).
bool maySetSettings(const shell::Globals& g);
bool isMaster(std::string_view rights);

// A menu procedure of a settings editor: remembers the selected work area and its order,
// selects `table` (when open) in `tag` order, runs `openForm` (which returns when the form
// closes) for MASTER and ADMIN users or shows kRestricted to others, then selects the
// remembered work area and puts its order back.
void runRestrictedEditor(shell::Globals& g, std::string_view table, std::string_view tag,
                         const std::function<void()>& openForm);

// "Previous" and "Next" of an editor: one record back (count -1) or on (1) in the table's
// order, staying on the first or the last.
void stepWithin(engine::OpenTable& table, int count);

// The erase question; true on Yes (No is the default).
bool erasingConfirmed(shell::Globals& g);

// "Remove Items Marked Deleted": the question, then `table` reopened for exclusive use, packed,
// the note shown, and reopened for shared use with row buffering in `tag` order on its first
// record. An exclusive use refused, or a failed pack, throws the engine's error with nothing
// removed and the table open for shared use as before. False when the user said No.
bool packConfirmed(shell::Globals& g, engine::OpenTable& table, std::string_view tag);
// The same under another title, for a table whose question names other programs.
bool packConfirmed(shell::Globals& g, engine::OpenTable& table, std::string_view tag,
                   const char* title);

} // namespace zentu::settings
