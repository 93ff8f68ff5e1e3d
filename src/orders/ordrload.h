// Loading a saved order into the working order. So far: the diagnostic log that the index
// fallbacks of loading write to.
#pragma once

#include "shell/globals.h"

#include <string_view>

namespace zentu::orders {

// Appends one entry to ZentuErr in the data folder: errtime the clock's date and time as
// "YYYY-MM-DDThh:mm:ss", errmsg the message. Makes the table when it is missing; uses it shared,
// so that other workstations may log at the same time. The caller's work areas are untouched.
void logZentuErr(shell::Globals& g, std::string_view message);

} // namespace zentu::orders
