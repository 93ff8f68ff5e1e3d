// The line items' procedures that run by name.
#pragma once

#include "items/invt_pk.h"
#include "shell/globals.h"

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::items {

// Registers "InvtPk" (on selectedrn as the caller set it), "InsertI" and "LkupTmU" (their
// answers in the globals), and the drawer kick "OpenDraw". The registry, globals and services must outlive it.
void registerItemProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const InvtPkServices& services);

} // namespace zentu::items
