// Removing the unused lines of an order at saving ("Remove Blank Lines" of the items window).
#pragma once

#include "shell/globals.h"

#include <string>

namespace zentu::orders {

// The key of a saved line in OrdItem's tag ordln: the order number and the line number as a
// right-aligned four-character number.
std::string savedLineKey(const std::string& ordernumbr, int linenumbr);

// A working line is unused when its ordered quantity and price1 are 0, its description is blank
// and its item number is blank or exactly X.
bool isUnusedLine(const engine::OpenTable& line);

// Moves the used working lines up, in their order, into lines 1 to k, and rewrites the order's
// saved lines to match: the order's saved records are first set aside as spares (line number
// 9999, nothing else), each used line is written into a spare while one is left (else into a new
// record), and the spares left over are blanked completely, so that they belong to no order.
// Unused working lines are blanked, keeping their line numbers. Sets gvCompressItems to 0 and
// leaves tmpitems on line 1. Requires: tmpitems and orditem open; run inside the save's
// transaction. The caller's work area stays selected.
void compressLines(shell::Globals& g, const std::string& ordernumbr);

} // namespace zentu::orders
