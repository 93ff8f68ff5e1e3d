// The availability procedures that menu bars and start-up run by name.
#pragma once

#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <functional>

namespace zentu::availability {

// Registers ResetAvail ("Reset Availability of All Items.", and start-up's reset when the
// availability tables cannot be opened) and ResetCommit ("Reset Committed Sales").
// `safeExit` settles the working order before either runs (the order procedures' SafeExit);
// `g` and the function must outlive the registry.
void registerAvailabilityProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                    std::function<bool(shell::Globals&)> safeExit);

} // namespace zentu::availability
