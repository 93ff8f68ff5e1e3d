/*
 * Binds two procedure names to lambdas that hold g by reference and a copy of safeExit, and pass
 * both on at each run.
 */
#include "availability/availability_procedures.h"

#include "availability/recommit.h"
#include "availability/reset_avail.h"

namespace zentu::availability {

void registerAvailabilityProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                                    std::function<bool(shell::Globals&)> safeExit) {
    registry.add("ResetAvail", [&g, safeExit] { ResetAvail(g, safeExit); });
    registry.add("ResetCommit", [&g, safeExit] { ResetCommit(g, safeExit); });
}

} // namespace zentu::availability
