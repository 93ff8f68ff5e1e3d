#include "items/item_procedures.h"

#include "items/line_utilities.h"
#include "items/payment_area.h"
#include "shell/procedure_registry.h"

namespace zentu::items {

void registerItemProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const InvtPkServices& services) {
    registry.add("InvtPk", [&g, services] { InvtPk(g, services); });
    registry.add("InsertI", [&g] { InsertI(g); });
    registry.add("LkupTmU", [&g, services] { LkupTmU(g, services.runPickList); });
    registry.add("OpenDraw", [] { OpenDraw(); });
}

} // namespace zentu::items
