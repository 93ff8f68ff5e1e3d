// The openers of the items window's line windows and dialogs, by their public names: InvtVue,
// ItemDtl, XItmFrm, PickSCat, ItmDtlLs, LnItmHlp, Addendum, KitAdd and TxtFill. The modal ones
// return when they close.
#pragma once

#include "items/line_settings.h"
#include "orders/line_booking.h"
#include "shell/globals.h"
#include "ui/toolkit.h"

#include <memory>

class QMdiArea;
class QWidget;

namespace zentu::shell {
class ProcedureRegistry;
}

namespace zentu::items {

struct LineWindowServices {
    orders::LineBookingServices booking;
    // The help's Esc trap, shared with the procedure CloseActiveWin.
    std::shared_ptr<HelpEscTrap> helpEsc;
    // Runs CloseActiveWin when the help's Esc trap fires.
    shell::ProcedureRegistry* procedures = nullptr;
};

// Registers the openers in the toolkit's window registry. The globals, toolkit, area and parent
// must outlive the registry's use of them.
void registerLineWindows(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                         LineWindowServices services);

} // namespace zentu::items
