// Counting and changing the 500 working lines at once: whether the order has anything to
// book, how many lines are used, and the time quantities and dates of every line.
//
// Each works on the work area tmpitems and leaves it on the line that was current (line 1
// when it stood on none); the selected work area and its order are untouched.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

#include <string_view>

namespace zentu::orders {

// True when some line has an item that is booked from stock (not blank, not "X ") and a
// non-zero ordered quantity.
bool InvtItem(shell::Globals& g);
// The lines with an item number, text lines included.
int ItemCnt(shell::Globals& g);
// The lines with an item whose time quantity is `quantity` and whose time unit (trimmed,
// upper-cased) begins with `unit` (trimmed, upper-cased); 0 and a unit beginning with "*"
// count every line with an item.
int TimeItms(shell::Globals& g, double quantity, std::string_view unit);
// Lines with an item, time quantity `oldQuantity` and a time unit beginning with `oldUnit` (as
// passed: untrimmed, case kept) take the new quantity and unit, and their extension is worked
// out again. The caller runs the charge calculation.
void ChngTmQs(shell::Globals& g, double oldQuantity, double newQuantity, std::string_view oldUnit,
              std::string_view newUnit);
// Every line, empty ones included, takes `moment` as its out date-time when `which` begins
// with "START", else as its in date-time.
void ReTmItms(shell::Globals& g, std::string_view which, engine::DateTime moment);

} // namespace zentu::orders
