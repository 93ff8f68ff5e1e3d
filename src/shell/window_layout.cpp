/*
 * Moves, shows and activates the main windows by name through the window registry, and keeps their
 * places in the MiscData record. Positions are saved together with the size of the window area,
 * and are used again only while that size still fits. Both cascades and the fixed layout end in
 * SaveWLoc, so a layout once applied is also the one that later openings return to. The client
 * flag gvNaltoAcct and STORE mode decide which windows take part; they are read afresh in each
 * call, so a change of mode needs no reset here.
 */
#include "shell/window_layout.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"

#include <string>

namespace zentu::shell {

namespace {

constexpr int kCascadeStep = 25;
constexpr std::string_view kProgramIcon = "CrdFle07.ico";

struct SavedFields {
    std::string_view top;
    std::string_view left;
};

// The MiscData fields that keep a window's position; NaltoFrm shares the order fields.
SavedFields savedFieldsOf(std::string_view window) {
    using namespace data::MiscData;
    if (ui::sameWindowName(window, kAcctFrm)) {
        return {accttop, acctleft};
    }
    if (ui::sameWindowName(window, kShipFrm)) {
        return {shiptop, shipleft};
    }
    if (ui::sameWindowName(window, kKytItmFm)) {
        return {itemtop, itemleft};
    }
    // The order fields are also the fallback: a name not matched above would read and write the
    // place of the order header.
    return {ordertop, orderleft};
}

// Callers do all their replaces first and call this once, so that under row buffering the record
// is written by a single update().
void writeRecord(engine::OpenTable& table) {
    if (table.buffering() == engine::Buffering::Row) {
        table.update();
    }
}

} // namespace

bool savedPositionsFit(int winwidth, int winheight, int width, int height) {
    // One bad side refuses the pair: 1024 by 768 saved does not fit 1280 by 700, though the width
    // does. A saved 0 is refused too.
    return winwidth > 0 && winwidth <= width && winheight > 0 && winheight <= height;
}

WindowSize startupMainWindowSize(int winwidth, int winheight, int screenWidth, int screenHeight) {
    if (savedPositionsFit(winwidth, winheight, screenWidth, screenHeight)) {
        return {winwidth, winheight};
    }
    return {800, 600};
}

WindowLayout::WindowLayout(Globals& globals, ui::WindowRegistry& windows)
    : m_globals(globals), m_windows(windows) {}

bool WindowLayout::storeMode() const {
    // The text may stand anywhere in the start mode, but the match is case-sensitive.
    return m_globals.gvStartMode.find("STORE") != std::string::npos;
}

void WindowLayout::placeBySavedPosition(std::string_view window) {
    engine::OpenTable* misc = m_globals.workAreas().find(data::MiscData::kTable);
    ui::WindowArea* area = m_windows.area();
    if (!misc || misc->eof() || !area || !m_windows.isOpen(window)) {
        return;
    }
    int winwidth = static_cast<int>(misc->number(data::MiscData::winwidth));
    int winheight = static_cast<int>(misc->number(data::MiscData::winheight));
    // The size saved with the positions is tested, not the positions themselves. Saved in an area
    // of 1200 by 800, they are ignored when the area is now 1000 by 700, where a window might land
    // out of sight.
    if (!savedPositionsFit(winwidth, winheight, area->width(), area->height())) {
        return;
    }
    SavedFields fields = savedFieldsOf(window);
    m_windows.move(window, {static_cast<int>(misc->number(fields.top)),
                            static_cast<int>(misc->number(fields.left))});
    m_windows.show(window);
}

void WindowLayout::ShoForms() {
    std::string icon = m_globals.paths().file(m_globals.tmppgmdir, kProgramIcon).string();
    auto reopen = [&](std::string_view window, bool withIcon) {
        // Opening comes first, because placeBySavedPosition() ignores a window that is not open.
        m_windows.open(window);
        if (withIcon) {
            m_windows.setIcon(window, icon);
        }
        placeBySavedPosition(window);
    };
    reopen(kAcctFrm, false);
    if (m_globals.gvNaltoAcct) {
        reopen(kNaltoFrm, true);
    } else {
        reopen(kShipFrm, true);
        reopen(kKytOrdFm, true);
    }
    reopen(kKytItmFm, true);
    // Comes last, because placing the windows shows them one after another and would disturb the
    // choice of the start window.
    SetStFrm();
}

void WindowLayout::bringForward(std::string_view window) {
    m_windows.activate(window);
}

void WindowLayout::bringForward(std::string_view window, std::string_view control) {
    m_windows.activateAt(window, control);
}

void WindowLayout::SetStFrm() {
    engine::OpenTable* ws = m_globals.workAreas().find(data::WS::kTable);
    // Without the table or a current record the value is 0, which matches no case and leaves the
    // windows as they stand.
    int startform = ws && !ws->eof() ? static_cast<int>(ws->number(data::WS::startform)) : 0;
    bool nalto = m_globals.gvNaltoAcct;
    switch (startform) {
    case 1:
        bringForward(kAcctFrm);
        break;
    case 2:
        bringForward(nalto ? kNaltoFrm : kShipFrm);
        break;
    case 3:
        bringForward(nalto ? kNaltoFrm : kKytOrdFm);
        break;
    case 4:
        m_windows.open(kDtChange);
        break;
    case 5:
        bringForward(kKytItmFm);
        break;
    default:
        break;
    }
}

void WindowLayout::cascadeWindows(bool itemsInFront) {
    bool nalto = m_globals.gvNaltoAcct;
    // Hidden first, so that the order of showing is the order from back to front.
    if (nalto) {
        m_windows.hide(kNaltoFrm);
    } else {
        m_windows.hide(kShipFrm);
        m_windows.hide(kKytOrdFm);
    }
    m_windows.hide(kKytItmFm);
    m_windows.hide(kAcctFrm);

    // Top and left get the same offset, which puts each window on the diagonal from the corner.
    auto place = [&](std::string_view window, int offset) {
        m_windows.move(window, {offset, offset});
        m_windows.show(window);
    };
    place(kKytItmFm, 0);
    if (nalto) {
        place(kNaltoFrm, kCascadeStep);
    } else {
        place(kKytOrdFm, kCascadeStep);
        place(kShipFrm, 2 * kCascadeStep);
    }
    // The customer window goes one step past the last one placed: offsets 0, 25, 50 and 75 in the
    // usual set, and 0, 25 and 50 with the client flag, where one window stands in for two.
    place(kAcctFrm, (nalto ? 2 : 3) * kCascadeStep);
    if (itemsInFront) {
        // Shown once more after the others to come in front; it keeps its place at 0, 0.
        m_windows.show(kKytItmFm);
    }
    SaveWLoc();
}

void WindowLayout::layout2() {
    cascadeWindows(true);
}

void WindowLayout::cascade() {
    cascadeWindows(false);
}

void WindowLayout::position() {
    if (m_globals.gvNaltoAcct) {
        // The pairs are top, then left: {0, 195} is the top edge, 195 pixels from the left.
        m_windows.move(kAcctFrm, {0, 0});
        m_windows.move(kNaltoFrm, {0, 195});
        m_windows.move(kKytItmFm, {120, 5});
    } else {
        m_windows.move(kAcctFrm, {0, 0});
        m_windows.move(kShipFrm, {0, 350});
        m_windows.move(kKytOrdFm, {46, 194});
        m_windows.move(kKytItmFm, {114, 1});
    }
    SaveWLoc();
}

void WindowLayout::SaveWLoc() {
    engine::OpenTable& misc =
        m_globals.workAreas().required(data::MiscData::kTable, "window layout");
    ui::WindowArea* area = m_windows.area();
    // The size is what savedPositionsFit() tests later. With no window area zeros are stored, and
    // the saved positions then go unused until a save with a real size.
    misc.replace({{data::MiscData::winheight, engine::Value(area ? area->height() : 0)},
                  {data::MiscData::winwidth, engine::Value(area ? area->width() : 0)}});
    auto save = [&](std::string_view window) {
        // A window that is not open has no position to keep; its saved one stays.
        std::optional<ui::WindowPosition> at = m_windows.position(window);
        if (!at) {
            return;
        }
        SavedFields fields = savedFieldsOf(window);
        misc.replace(
            {{fields.top, engine::Value(at->top)}, {fields.left, engine::Value(at->left)}});
    };
    save(kAcctFrm);
    save(kKytItmFm);
    if (!storeMode()) {
        // NaltoFrm and KytOrdFm share one pair of fields, so only one of them may be saved in a
        // call; otherwise the later would overwrite the earlier.
        if (m_globals.gvNaltoAcct) {
            save(kNaltoFrm);
        } else {
            save(kShipFrm);
            save(kKytOrdFm);
        }
    }
    writeRecord(misc);
}

void WindowLayout::startupLayoutStep() {
    engine::OpenTable& company =
        m_globals.workAreas().required(data::CoCtrl::kAlias, "window layout");
    int layout = static_cast<int>(company.number(data::CoCtrl::layout));
    // Runs before the question, so a stored layout 2 is applied even when nothing is asked.
    if (layout == 2) {
        layout2();
    }
    if (!company.logical(data::CoCtrl::layoutq)) {
        return;
    }
    platform::Answer answer = m_globals.dialogs().ask("Layout Setup", {"Use enhanced item form?"});
    // Any answer other than Yes counts as layout 1.
    int wanted = answer == platform::Answer::Yes ? 2 : 1;
    // An unchanged answer leaves the windows alone; for 2 they were cascaded above. A stored 0
    // answered with No does differ from 1, so 1 is stored and position() runs.
    if (layout == wanted) {
        return;
    }
    // Co-Ctrl serves every workstation: the answer sets the layout of all of them.
    company.replace(data::CoCtrl::layout, engine::Value(wanted));
    writeRecord(company);
    if (wanted == 2) {
        layout2();
    } else {
        position();
    }
}

void WindowLayout::NextWin() {
    std::string top = m_windows.topmostName();
    auto is = [&top](std::string_view window) { return ui::sameWindowName(top, window); };

    // The client flag is tested before STORE mode, so with both set the event order cycle applies.
    if (m_globals.gvNaltoAcct) {
        if (is(kKytItmFm)) {
            bringForward(kAcctFrm);
        } else if (is(kAcctFrm)) {
            bringForward(kNaltoFrm, kEventStartControl);
        } else if (is(kNaltoFrm)) {
            bringForward(kKytItmFm);
        }
        return;
    }
    if (storeMode()) {
        // STORE mode has no delivery or order header step, so the cycle just swaps the items and
        // customer windows.
        if (is(kKytItmFm)) {
            bringForward(kAcctFrm);
        } else if (is(kAcctFrm)) {
            bringForward(kKytItmFm);
        }
        return;
    }
    if (is(kKytItmFm)) {
        bringForward(kAcctFrm);
    } else if (is(kAcctFrm)) {
        engine::OpenTable* customers = m_globals.workAreas().find(data::AcctInfo::kTable);
        double account = customers && !customers->eof()
                             ? engine::Value(customers->text(data::AcctInfo::acctnum)).number()
                             : 0;
        // The full cycle is items, customer, delivery, order header, items. Account 1042 goes on
        // to the delivery window; account 0, no current record or no customer table skips it and
        // goes straight to the order header.
        if (account > 0) {
            bringForward(kShipFrm);
        } else {
            bringForward(kKytOrdFm, kOutDateControl);
        }
    } else if (is(kShipFrm)) {
        bringForward(kKytOrdFm, kOutDateControl);
    } else if (is(kKytOrdFm)) {
        bringForward(kKytItmFm);
    }
}

void registerWindowLayoutProcedures(ProcedureRegistry& registry, WindowLayout& layout) {
    // The menu shows a bar only when its procedure is registered, so these names must match the
    // ones the menu model uses. The lambdas hold a reference to the layout and read the mode when
    // they run, not when they are registered.
    registry.add("position", [&layout] { layout.position(); });
    registry.add("cascade", [&layout] { layout.cascade(); });
    registry.add("SaveWLoc", [&layout] { layout.SaveWLoc(); });
}

} // namespace zentu::shell
