// Where the main windows stand: the customer window AcctFrm, the delivery window ShipFrm, the
// order header KytOrdFm, the items window KytItmFm and, with the client flag gvNaltoAcct, the
// event order window NaltoFrm in place of ShipFrm and KytOrdFm. This places them (at the
// positions saved for the workstation in MiscData, at fixed positions, or cascaded), saves
// their positions, brings the start window of WS.startform forward, and runs the F4 cycle.
//
// The windows are reached through the window registry by their public names; a window that is
// not open is simply skipped, so every step is safe before the order windows exist.
// Tables read, each from its work area: MiscData (saved positions), Co-Ctrl (layout,
// layoutq), WS (startform), AcctInfo (the current customer's account number).
#pragma once

#include "ui/window_registry.h"

#include <string_view>

namespace zentu::shell {

class Globals;
class ProcedureRegistry;

inline constexpr std::string_view kAcctFrm = "AcctFrm";
inline constexpr std::string_view kShipFrm = "ShipFrm";
inline constexpr std::string_view kKytOrdFm = "KytOrdFm";
inline constexpr std::string_view kNaltoFrm = "NaltoFrm";
inline constexpr std::string_view kKytItmFm = "KytItmFm";
// The dates dialog on the working order, opened by start window 4.
inline constexpr std::string_view kDtChange = "DtChange";
// The controls F4 gives the focus to: the out date of the order header, the event start date
// of the event order window.
inline constexpr std::string_view kOutDateControl = "datetoship";
inline constexpr std::string_view kEventStartControl = "EStDt";

// The saved positions fit the main window when 0 < winwidth <= its width and
// 0 < winheight <= its height.
bool savedPositionsFit(int winwidth, int winheight, int width, int height);

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};
// The main window's size at start-up: the size saved in MiscData when both values are positive
// and fit the screen, else 800 by 600.
WindowSize startupMainWindowSize(int winwidth, int winheight, int screenWidth, int screenHeight);

class WindowLayout {
public:
    WindowLayout(Globals& globals, ui::WindowRegistry& windows);

    // The saved-position rule for a window being opened: when the saved positions fit the main
    // window, it moves to its saved top and left and is shown; otherwise it stays where it
    // opened. Nothing happens to a window that is not open.
    void placeBySavedPosition(std::string_view window);

    // Opens the main windows again (each by its opener when it is not open), places each by
    // the saved-position rule with the program icon, then runs SetStFrm. Hides nothing.
    void ShoForms();
    // Brings the start window of WS.startform forward: 1 customer, 2 delivery, 3 order header
    // (2 and 3 the event order window with the client flag), 4 opens the dates dialog, 5 items.
    void SetStFrm();
    // Cascades the windows by 25 pixels with the items window in front, then SaveWLoc.
    void layout2();
    // Cascades the windows with the customer window in front, then SaveWLoc.
    void cascade();
    // Moves the windows to their fixed positions without showing or hiding any, then SaveWLoc.
    void position();
    // Stores the main window's size and the positions of the open main windows of the mode
    // in MiscData: STORE mode the customer and items windows only; otherwise also the delivery
    // and order header windows, or with the client flag the event order window. Fields not
    // written keep their values. Throws engine::TableMissing when MiscData is not open.
    void SaveWLoc();
    // The start-up layout step: cascade with layout 2, then the "Use enhanced item form?"
    // question when Co-Ctrl.layoutq asks for it, storing the answer in Co-Ctrl.layout.
    void startupLayoutStep();
    // F4: brings the next window of the cycle forward; nothing when the window on top is not
    // a main window of the cycle (a dialog, a pick list, no window).
    void NextWin();

private:
    bool storeMode() const;
    void cascadeWindows(bool itemsInFront);
    void bringForward(std::string_view window);
    // Brings `window` forward with the focus on `control`, unless the window's own activation
    // gave the focus to a control.
    void bringForward(std::string_view window, std::string_view control);

    Globals& m_globals;
    ui::WindowRegistry& m_windows;
};

// Registers the bars of "Reposition Windows": position, cascade and SaveWLoc. `layout` must
// outlive the registry's use.
void registerWindowLayoutProcedures(ProcedureRegistry& registry, WindowLayout& layout);

} // namespace zentu::shell
