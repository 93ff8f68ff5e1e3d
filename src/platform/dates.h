// The program's date text: month/day/year with a four-digit year, "12/21/2026". A two-digit
// year is read in the program's century window: 80 to 99 are 1980 to 1999, 00 to 79 are 2000
// to 2079.
#pragma once

#include "engine/value.h"

#include <string>
#include <string_view>

namespace zentu::platform {

// "MM/DD/YYYY"; the empty date is the blank form "  /  /    " of the same width.
std::string formatDate(engine::Date date);

// Reads "M/D/YY" or "MM/DD/YYYY" (one or two digits for month and day, two or four for the
// year, blanks around it ignored). Blank text, the blank form, and anything that is not a
// real calendar date give the empty date.
engine::Date parseDate(std::string_view text);

// The year of a two-digit year in the century window.
int expandTwoDigitYear(int year);

// "hh:mm:ss" on the 24-hour clock.
std::string formatTime(int secondsOfDay);

} // namespace zentu::platform
