// Switching the running program to another mode or location of its folder record DirList,
// without a restart: PickLoc (the Misc. bar "Switch Mode/Location"), the pick of a location,
// and swtchloc, which opens the new location as start-up would have.
//
// WHAT A SWITCH THROWS AWAY. The working order's tables of the old location are made anew in
// the new temp folder, so PickLoc first settles the working order with the user (place or
// clear it); a user who keeps it (Cancel) keeps everything, and no switch happens.
//
// The user is found again in the new location's users by the stored record of the logged-in
// user (the same verifier, as when the locations share their users); when the new location
// keeps users of its own, the password is asked again. No typed password is kept between
// the login and a switch.
//
// The placeholder customer (six blanks) and the cash customer "000001" are appended to the
// new location's AcctInfo when missing; existing records are never overwritten.
#pragma once

#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::shell {

class MainMenu;

// What a switch needs of the rest of the program. Every member may be empty (null): that part
// is then not part of this program, and the switch goes on without it.
struct SwitchServices {
    // The open windows: the items window is released before the switch and started again
    // after it, and the delivery and order windows are shown or hidden for the new mode.
    ui::WindowRegistry* windows = nullptr;
    // The menu model and how the bar is shown again once its Production and Misc. pads are
    // rebuilt for the new location.
    MainMenu* menu = nullptr;
    std::function<void(const MainMenu&)> showMainMenu;
    std::function<void(const std::string&)> setCaption;
    // The logged-in user's password typed again (a masked dialog), when the new location's
    // users do not hold the user's record; nullopt when the user gave up.
    std::function<std::optional<std::string>()> askPassword;
    // The lookup pick cursors rebuilt from the new lookup table.
    std::function<void(Globals&)> MkLkVars;
    // The working order started empty in the new location.
    std::function<void(Globals&)> OrdInit;
};

inline constexpr const char* kUserInvalidTitle = "Ending Program";
inline constexpr const char* kUserInvalid =
    "Cannot switch to mode/location where your User Id and Password are invalid.";

// The Misc. bar: settles the working order (Globals::settleWorkingOrder), lets the user pick a
// location, and switches to it. Leaves the program unchanged, with the work area and order
// selected as before, when the user keeps the working order, abandons the pick, or picks the
// location in use. Requires: DirList open (as start-up leaves it) on the location in use.
// Ends the program (ProgramEnd) when the user is not found in the new location.
void PickLoc(Globals& g, const SwitchServices& services);

// The pick list of the locations ("Modes & Locations"): the location names of the DirList
// records in record order, through the run-time pick list. selectedrn is the record number
// picked, 0 when the list was abandoned or a blank name was picked; gvLkupVal the name
// chosen, trimmed. DirList stands on the record picked. Writes nothing into the working order.
// Requires: DirList open.
void pickloc(Globals& g);

// Opens the location the folder globals name: the user found again, the workstation and
// company globals read, every table of the working set opened from the new folders (the
// inventory tables from the inventory folder, IDataDir), the working order's tables made anew,
// the windows shown for the mode and the Production and Misc. pads rebuilt. `userRecord` is
// the stored verifier of the logged-in user's record. Requires: setdirs done for the new
// location, every table closed but DirList, open on the new record. When the user is not
// found, the program ends (kUserInvalid, then the leave steps of shutdown, without its
// question).
void swtchloc(Globals& g, const SwitchServices& services, const std::string& userRecord);

// The stored verifier of the logged-in user's record in EUIS: the record EUIS stands on when
// it is the logged-in user's (code and name), else the first record that is. Empty when EUIS
// is not open or holds no such record.
std::string loggedInUserRecord(Globals& g);

} // namespace zentu::shell
