// The dialog OrderOps "Order Calculation Options": the switches of the working order that steer
// its charge calculation, the discount amounts the last calculation spread, the name of the
// second charge, and the button that takes the second charge off the order or puts it back.
// Every control is bound to tmporder and writes it at once; the dialog calculates nothing.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::entry {

inline constexpr std::string_view kOrderOps = "OrderOps";
inline constexpr const char* kOrderOpsCaption = "Order Calculation Options";

class OrderOpsController {
public:
    // Requires: tmporder and co_ctrl open. `windows` reaches the items window KytItmFm.
    OrderOpsController(shell::Globals& g, ui::WindowRegistry* windows);

    // The second-charge button shows only when the company lets the charge be turned off per
    // order; its caption is "No " and the company's name while the order carries no second
    // charge, the name alone otherwise.
    bool secondChargeShown() const;
    std::string secondChargeCaption() const;

    // A switch was clicked (its field already written): the order counts as changed.
    void switchClicked();
    // Chrg2 Name entered, then accepted (already written): another name marks the order
    // changed.
    void chargeNameEntered();
    void chargeNameAccepted();
    // NoChrg2cmd: the order's mark flips, its second-charge amount becomes 0 either way, and
    // the items window is drawn again.
    void NoChrg2cmd();

private:
    engine::OpenTable& header() const;
    std::string companyName() const;

    shell::Globals& m_g;
    ui::WindowRegistry* m_windows;
    std::string m_nameOnEntry;
};

} // namespace zentu::entry
