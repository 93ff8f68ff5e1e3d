// Start-up's step of access to the installation's files, run as soon as the folders are known:
// who may reach them, and why, is in data/file_access.h.
#pragma once

#include "shell/globals.h"

namespace zentu::shell {

inline constexpr const char* kKeyFileTitle = "The key file cannot be used.";

// Brings the files of the installation whose folders the folder globals name to the access of
// its group. A store file that users outside the group can still open ends the program with
// the message naming it (StErrOut). A key file that cannot be used (missing, cut short, open
// to others) is told in a message box titled kKeyFileTitle, and start-up goes on: the users
// are then found by their verifiers alone, and protected values cannot be read.
// Requires: setdirs done.
void bringInstallationAccessInLine(Globals& g);

} // namespace zentu::shell
