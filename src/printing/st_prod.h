// Selecting orders to pick: the saved orders going out in a date range are listed in the
// print copy TmpOrdPk (cleared ones, then held ones, each by out date), the user flags them
// in the window PickPk ("Select Items for Picking"), and the flags changed in the list go back
// to the orders' pick field. "Go To Step 2" then runs the processing step at once.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zentu::printing {

// The window's rules, over the list TmpOrdPk open in the caller's work areas.
class PickPk {
public:
    static constexpr const char* kCaption = "Select Items for Picking";

    // Requires: TmpOrdPk open. Sets gvDoProd2 false, as the window opens.
    explicit PickPk(shell::Globals& g);

    engine::OpenTable& list() const { return m_list; }
    // "Toggle Include/Exclude" (and a double click on the "X" cell) on row `recno`: a flag
    // becomes blank, a blank one "Y".
    void toggle(std::int64_t recno);
    // A flag typed into the "X" cell of row `recno`: "Y" or blank, the only input it takes.
    void typeFlag(std::int64_t recno, bool include);
    // "Include ALL".
    void includeAll();
    // "Go To Step 2": the processing step follows once the window has closed.
    void goToStep2();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_list;
};

struct StProdServices {
    std::function<void()> getDates; // GetDates over MiscData.stdt and endt
    std::function<void()> pickPk;   // the window PickPk, modal, over TmpOrdPk
};

// The selection step. Ends with nothing changed when the dates are quit or no order goes out
// in the range (the notes "No cleared orders found." and "No held orders found."). Otherwise
// the list is shown, and when the window closes, by either button, each order whose flag was
// changed in the list gets the list's flag, all in one step; a flag that another workstation
// set meanwhile on an order left untouched in the list stays. The caller's work area and its
// order come back.
void StProd(shell::Globals& g, const StProdServices& services);

} // namespace zentu::printing
