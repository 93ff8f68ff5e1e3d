/*
 * Binds the globals and services into one closure per procedure name, so a caller that knows just
 * a string can start these functions through the registry.
 */
#include "items/item_procedures.h"

#include "items/add_kit.h"
#include "items/itm_txt_filler.h"
#include "items/line_settings.h"
#include "items/line_utilities.h"
#include "items/payment_area.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::items {

void registerItemProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                            const InvtPkServices& services, std::shared_ptr<HelpEscTrap> helpEsc) {
    registry.add("InvtPk", [&g, services] { InvtPk(g, services); });
    registry.add("InsertI", [&g] { InsertI(g); });
    registry.add("LkupTmU", [&g, services] { LkupTmU(g, services.runPickList); });
    registry.add("OpenDraw", [] { OpenDraw(); });
    // May be null: the TxtFill opener then does nothing, and each field's answer stays empty.
    ui::WindowRegistry* windows = services.windows;
    registry.add("AddKit", [&g, windows] { AddKit(g, windows); });
    registry.add("ItmTxtFiller", [&g, windows] {
        ItmTxtFiller(g, [windows] {
            if (windows)
                windows->open(kTxtFill);
        });
    });
    // The closure dereferences both, so the name is left unregistered unless both exist.
    if (helpEsc && windows) {
        registry.add("CloseActiveWin", [helpEsc, windows] { CloseActiveWin(*helpEsc, *windows); });
    }
}

} // namespace zentu::items
