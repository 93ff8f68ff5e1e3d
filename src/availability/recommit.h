// ReCommit and ResetCommit: the committed quantities of sold items recounted from the saved
// orders.
#pragma once

#include "shell/globals.h"

#include <functional>

namespace zentu::availability {

// Invt.committed of every item becomes the sum of orderqnty over the lines of PLACED and
// PICKED orders, cleared or held, whose item is not blank or an "X " line, whose sales
// category does not begin with RENT, that are not nodeplete and whose item is in Invt.
// Negative quantities subtract and the sum has no floor. Invt, Order and OrdItem are taken
// for exclusive use before anything is zeroed; when another workstation holds one of them it
// says so and changes nothing (false). The recount is one transaction. The selected work area
// comes back and the three tables go back to shared use on their former tags.
bool ReCommit(shell::Globals& g);

// Settles the working order with `safeExit`, then recounts; nothing is asked.
void ResetCommit(shell::Globals& g, const std::function<bool(shell::Globals&)>& safeExit);

} // namespace zentu::availability
