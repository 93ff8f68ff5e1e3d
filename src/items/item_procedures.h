// The line items' procedures that run by name.
#pragma once

#include "items/invt_pk.h"
#include "shell/globals.h"

#include <memory>

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::items {

class HelpEscTrap;

// Registers "InvtPk" (on selectedrn as the caller set it), "InsertI" and "LkupTmU" (their
// answers in the globals), and the drawer kick "OpenDraw". With `booking`, also "AddKit" (its
// dialog KitAdd and the item text's TxtFill opened by name in the picker's window registry),
// "ItmTxtFiller", and, with `helpEsc`, "CloseActiveWin" on that trap. The registry, globals and
// services must outlive it.
void registerItemProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const InvtPkServices& services,
                            std::shared_ptr<HelpEscTrap> helpEsc = nullptr);

} // namespace zentu::items
