// Start-up: one run from the launch of the program to a workstation ready for order entry,
// in the business's fixed order of steps. It ends in one of two ways:
// - it returns, and the caller enters the event loop (the program then lives in its windows,
//   menu bar and key traps until shutdown ends it);
// - it throws ProgramEnd: a second copy on the workstation (or its scratch record MiscData
//   missing or damaged, each said for what it is), a quit at login, the Daily Setup
//   refusing a later year, shared inventory together with multi-site operation, multi-site set
//   without the company-wide availability file, a refused year roll, the restart after an
//   index rebuild, an availability reset, or any failure of the folder-record phase (a folder
//   that is no usable path among them).
//
// The steps, each opening its tables in new work areas of Globals::workAreas():
// 1. environment and folders (DirList, under StErrOut), the single-instance guard (MiscData),
//    the main window's size, the debug switches, the users and the login loop, developer mode,
//    the company record into globals, the cash table, the workstation record (first run: wsid
//    "WS1" and the start-mode questions), the pole display, the start-mode check, the
//    workstation message and the business date (Daily Setup);
// 2. the working set: company record, help text, orders and the re-index question, zip codes,
//    inventory, order lines, lookup data, vendors, customers with their placeholder and cash
//    customer, delivery locations, the working cursors TmpShip, TmpOrder, VuItems and TmpItems
//    in the temp folder with the order-entry windows, journals and posting tables; then ready
//    (F4 and the close-request handler TestandEnd), or the index rebuild and the end;
// 3. the DDE server, due recurring work, the on-hand limit, multi-site detection, the
//    availability tables in RENT modes, the subrental log, the company-wide files, the stock
//    orders, the main menu, internal sales, item information, the layout and the first window.
//
// Engine failures go to the error handler installed at the time (errproc1 from the guard on);
// when the user goes on after one, the table concerned stays closed for the run. A failure
// that no step handles ends the program through StErrOut with its message (an engine failure
// is written to the error file first); nothing leaves start-up but ProgramEnd.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"
#include "shell/startup_services.h"

#include <string>
#include <string_view>

namespace zentu::shell {

// The whole of start-up. Requires: `g` made over the start-in folder (its globals need not be
// declared yet). Returns when the program is ready for the event loop.
void runStartup(Globals& g, const StartupServices& services);

// The key help of the items window that start-up writes into Help, entries separated by an
// empty line, by the company's usedlocs and picktools1.
std::string itemKeyHelp(bool usedlocs, bool picktools1);

// The start mode as the workstation record gives it: trimmed, upper-cased, "SALE..." read as
// "STORE".
std::string startModeOf(std::string_view stored);

// Whether the year roll is offered: the year of the workstation date is later than the year of
// the company's last roll date (lastrolldt). False when the company record has no such field
// or its date is empty, and for a workstation date of a former year, with which the user puts
// the roll off.
bool yearRollDue(const engine::OpenTable& company, engine::Date wsDate);

} // namespace zentu::shell
