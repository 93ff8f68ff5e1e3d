// Ending the program in order, and the handlers of a request to close it.
//
// The program ends by throwing ProgramEnd (shell/globals.h); main() and the action wrapper of
// ui/ catch it and leave the event loop. Until start-up declares itself ready
// (gvShutdownReady), every way out is the early exit: the "Leaving Program" note for up to ten
// seconds, and the end.
#pragma once

#include "shell/globals.h"

#include <string>

namespace zentu::shell {

// Asks "Leave now?" (when the globals are declared) and ends the program, or returns false
// when the user stays. Before start-up is ready the program ends whatever the answer, unless a
// key pressed during the "Leaving Program" note breaks into the developer aid; the answer then
// decides as it does after start-up.
// Leaving closes CashTrns, restores the main window's start-up size, releases every window,
// removes the key traps, the error handler and the close-request handler, and puts the
// default menu bar back (through the ApplicationHost, when there is one). In developer mode it
// also closes every table and releases the globals.
bool shutdown(Globals& g);

// The close-request handler while start-up runs: a request to close is ignored.
void Nothing(Globals& g);

// The close-request handler once start-up is ready: settles the working order with the user
// (Globals::settleWorkingOrder, when the order procedures installed it) and then runs
// shutdown. A working order that the user keeps leaves the program running.
void TestandEnd(Globals& g);

// The error handler of the folder-record phase of start-up: shows the message, closes every
// table and window, releases the globals, removes the handlers, shows "Leaving Program" for up
// to ten seconds and ends the program. Never returns (throws ProgramEnd).
[[noreturn]] void StErrOut(Globals& g, const std::string& message);

} // namespace zentu::shell
