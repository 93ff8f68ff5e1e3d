// The totals and charges block of the items window: what CalcChrg last worked out into tmporder,
// the overrides a user types (discount amount, percent discount on every line, waiver percent,
// delivery charge, commission), Calculate, Clear Totals, the security deposit and the order
// the master schedule program hands over in MSOrdNum.
//
// Each override box remembers its value when the cursor enters it (enter*) and acts when the
// cursor leaves it with another value (leave*, which writes the typed value to tmporder first).
#pragma once

#include "orders/working_order.h"
#include "shell/globals.h"

#include <functional>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

struct TotalsServices {
    ui::WindowRegistry* windows = nullptr;
    orders::WorkingOrderServices working; // SafeExit and the load of the chosen order
    std::function<void()> refreshWindow;
    // The system menu is switched off while the read-only order view is open.
    std::function<void(bool on)> systemMenu;
};

class TotalsBlock {
public:
    static constexpr const char* kNotAvailable = "Master Schedule order number is not available.";

    TotalsBlock(shell::Globals& g, TotalsServices services);

    // Calculate: CalcChrg without its working report; the grid's current line stays (line 1
    // when there was none); the window is refreshed.
    void CalcCmd();
    // "Show Calc Details" (hidden): the calculation with its working report shown.
    void showCalcDetails();
    // Clear Totals: the boxes show blank until the next calculation; the stored totals stay.
    void cleartots();
    bool blanked() const { return m_blanked; }
    void calculated() { m_blanked = false; }

    void enterUserSetDscnt();
    void leaveUserSetDscnt(double value);
    void enterPrcntDscnt();
    void leavePrcntDscnt(double value);
    void enterWaiverOvrd();
    void leaveWaiverOvrd(double value);
    void enterShipfrght();
    void leaveShipfrght(double value);
    void enterUsetComAmt();
    void leaveUsetComAmt(double value);
    // Entering the read-only commission box marks the order changed.
    void enterCommAmt();

    // "Security Deposit": the Deposit dialog on tmporder.
    void Command1();
    // "Get Mstr. Sched. Order".
    void MSOrdBtn();

private:
    void writeHeader(std::string_view field, double value);
    // Every priced line's discount and extension after an override changed (1 to maxivclns),
    // then the charges again from line 1.
    void repriceLines(bool fromPercent);

    shell::Globals& m_g;
    TotalsServices m_services;
    bool m_blanked = false;
    double m_remembered = 0;
};

} // namespace zentu::items
