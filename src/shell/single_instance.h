// The single-instance guard: the workstation's scratch record MiscData in the temp folder is
// held open for exclusive use for the whole run, so a second copy of the program that uses
// the same temp folder cannot open it and ends. Workstations with their own temp folders do
// not block each other. The hold is an engine use lock, which the system drops when the
// process dies, so a copy that was killed never keeps the next one out.
#pragma once

#include "shell/globals.h"

namespace zentu::shell {

// Opens MiscData of the temp folder for exclusive use in a new work area (alias "miscdata")
// and leaves it open, then installs errproc1 as the error handler for the rest of the run;
// the work area that was selected stays selected. Only another copy holding MiscData (the
// table in use) ends in OnlyOne. A MiscData that is missing, or a temp data file that cannot
// be read, is no sign of another copy: StErrOut says which, naming the folder or the file.
// Throws platform::PathRefused when the temp folder setting is not a usable path.
void holdSingleInstance(Globals& g);

// Tells the user that the program is already running, removes the error handler and runs
// shutdown. The program ends whatever the user answers or presses: a refused copy never runs
// on without the guard. Never returns (throws ProgramEnd with exit code 1).
[[noreturn]] void OnlyOne(Globals& g);

} // namespace zentu::shell
