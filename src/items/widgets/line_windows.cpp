/*
 * Ties the name of each line window or dialog to a function that opens it, so callers need only
 * the registry and the name. The grid, the help and the inventory view go through their class's
 * static open() and return at once, while the dialogs live on the opener's stack and block in
 * exec() until closed. The openers keep references to the globals, toolkit and area, and copies of
 * the services.
 */
#include "items/widgets/line_windows.h"

#include "items/add_kit.h"
#include "items/item_dtl.h"
#include "items/itm_txt_filler.h"
#include "items/kyt_itm_fm.h"
#include "items/widgets/invt_vue_window.h"
#include "items/widgets/item_dtl_dialog.h"
#include "items/widgets/kit_add_dialogs.h"
#include "items/widgets/kyt_itm_fm_window.h"
#include "items/widgets/line_settings_windows.h"
#include "items/widgets/x_itm_frm_dialog.h"
#include "items/x_itm_frm.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/login_dialog.h"
#include "shell/widgets/pick_list_window.h"

#include <QMdiArea>

namespace zentu::items {

void registerLineWindows(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                         LineWindowServices services) {
    // Captured by copy in the openers below, since this local is gone by the time they run.
    const PickListRunner pickList = [&toolkit, parent](shell::PickList& pick) {
        shell::PickListWindow::run(pick, toolkit, parent);
    };
    ui::WindowRegistry& windows = toolkit.windows;
    windows.setOpener(kInvtVue, [&g, &toolkit, &area] { InvtVueWindow::open(g, toolkit, area); });
    windows.setOpener(kItemDtl, [&g, &toolkit, parent, pickList] {
        ItemDtlServices dtl;
        dtl.getPswd1 = [&g, &toolkit, parent] { shell::GetPswd1Dialog::run(g, toolkit, parent); };
        dtl.runPickList = pickList;
        ItemDtlDialog dialog(g, dtl, toolkit, parent);
        dialog.exec();
    });
    windows.setOpener(kXItmFrm, [&g, &toolkit, parent, pickList] {
        XItmFrmServices x;
        // Goes through the registry by name when called, so it does not matter that PickSCat's
        // opener is registered later.
        x.pickSCat = [&toolkit] { toolkit.windows.open(kPickSCat); };
        x.runPickList = pickList;
        XItmFrmDialog dialog(g, x, toolkit, parent);
        dialog.exec();
    });
    windows.setOpener(kPickSCat, [&g, &toolkit, parent] {
        PickSCatDialog dialog(g, toolkit, parent);
        dialog.exec();
    });
    windows.setOpener(kItmDtlLs, [&g, &toolkit, &area] {
        // Quitting runs the items window's own Calculate, which also shows its totals again.
        ItmDtlLsWindow::open(g, toolkit, area, [&toolkit] {
            // The items window is looked up at the moment of quitting, not captured at opening. If
            // it has been closed by then, the lookup yields null and nothing is calculated.
            if (auto* items = dynamic_cast<KytItmFmWindow*>(toolkit.windows.find(kKytItmFm)))
                items->controller().calculate();
        });
    });
    // Without an Esc trap no opener is registered for the help. The captured copy of the services
    // shares ownership of the trap, which keeps it alive as long as the opener is.
    if (services.helpEsc) {
        windows.setOpener(kLnItmHlp, [&g, &toolkit, &area, services] {
            LnItmHlpWindow::open(g, toolkit, area, *services.helpEsc, [services] {
                if (services.procedures)
                    services.procedures->run("CloseActiveWin");
            });
        });
    }
    windows.setOpener(kAddendum, [&g, &toolkit, parent] {
        AddendumDialog dialog(g, toolkit, parent);
        dialog.exec();
    });
    windows.setOpener(kKitAdd, [&g, &toolkit, parent, services] {
        KitAddDialog dialog(g, services.booking, toolkit, parent);
        dialog.exec();
    });
    windows.setOpener(kTxtFill, [&g, parent] {
        TxtFillDialog dialog(g, parent);
        dialog.exec();
    });
}

} // namespace zentu::items
