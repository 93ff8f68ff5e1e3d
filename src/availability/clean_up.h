// Clean-up days and the transfer-day code.
//
// A line books from the order's out date to its in date plus its clean-up days, which every
// booking procedure takes from the line's own clean-up hours as hours / 24 rounded half up.
// A company that moves stock between its locations on one weekday a week (gvXferDow, 1 =
// Sunday to 7 = Saturday; -1 when none is set) holds such items until the next transfer day
// after the in date, and keeps that extension in the line's clean-up hours, so that every
// later booking and release of the line covers the same days:
// - plain: the item's own hours h;
// - extended: 25 x n + 24 x d + 1 for n (1 to 6) days to the next transfer day and d plain
//   clean-up days; its hours modulo 24 are n + 1, so 2 to 7, and its clean-up days are d + n;
// - restored: 24 x d + 1 when the in date falls on the transfer day.
// Hours that are whole days (remainder 0) never take part.
//
// AMBIGUOUS HOURS. An item's own hours with a remainder of 2 to 7 (26 to 31, 50 to 55, ...)
// look like extended values once a transfer day is set and lose their own days. They are read
// as extended only where they give back a plain value of at least one hour (24 x d + 1), so
// hours of 2 to 7 stay plain; the item's hours should not be given such remainders while a
// transfer day is in use.
#pragma once

#include "engine/value.h"
#include "shell/globals.h"

namespace zentu::availability {

// Clean-up days of a line's hours: hours / 24 rounded half up (12 hours give 1 day, 11 none).
int cleanUpDays(double hours);

// The item's own hours behind a line's hours (an extended value gives back 24 x d + 1).
double plainCleanUpHours(double hours);

// The hours a line carries for an order coming back on `inDate`; `hours` itself when nothing
// changes (no transfer day, whole days, no in date).
double transferDayHours(double hours, engine::Date inDate, int xferDow);

// Brings the current working line's (tmpitems) clean-up hours to the transfer-day code for the
// working order's (tmporder) in date. Writes only a changed value; the selected work area and
// the line stay where they were. Callers run it for lines whose item has no unit ids.
void SetCleanUp(shell::Globals& g);

// The same for the current saved line (orditem) and the in date of the current order (order),
// as the availability rebuild books them.
void SetReAvlCleanUp(shell::Globals& g);

} // namespace zentu::availability
