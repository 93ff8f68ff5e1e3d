/*
 * Controls the line items window: key presses and commands become changes to the working order and
 * its lines, while m_state records which controls are shown, ticked, captioned or due the focus.
 * The constructor builds the grid, the totals block and the payment area and gives them ways to
 * call back. init sets the opening look, refresh and gainFocus derive it again from the order
 * header, and loseFocus drops the key traps. Commands that alter charges recalculate before the
 * grid or window is refreshed, so that the figures shown match the lines.
 */
#include "items/kyt_itm_fm.h"

#include "data/company.h"
#include "data/control.h"
#include "data/customers.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "items/line_cells.h"
#include "items/line_utilities.h"
#include "orders/calc_chrg.h"
#include "orders/pre_place.h"
#include "orders/remove_lines.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <cstdlib>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

using engine::OpenTable;
using engine::Value;
using ui::KeyChord;
using ui::TrapKey;

std::string trimmed(std::string_view text) {
    return std::string(engine::trim(text));
}

struct HintFrame {
    const char* frame;
    const char* note;
};
constexpr HintFrame kHintFrames[] = {
    {"F2Box", "This label means you can right click or press F2 to see available Ids."},
    {"F3Box", "This label means you can press F3 (or right click) to see an item's RizeZara "
              "material."},
    {"F6Box", "This label means you can press F6 (or right click) to see inventory details."},
    {"F7Box", "This label means you can right click or press F7 to see other bookings for this "
              "item."},
    {"F8Box", "This label means you can right click or press F8 to see details about this line "
              "item."},
    {"F9Box", "This label means you can right click or press F9 to see item discounts, tax "
              "settings and weights."},
};

} // namespace

std::string kytItmFmCaption() {
    return "Line Items" + std::string(111, ' ') + "Line Items";
}

// A control without an entry reads as hidden, not as an error.
bool KytItmFmState::isShown(std::string_view control) const {
    const auto it = shown.find(control);
    return it != shown.end() && it->second;
}

bool KytItmFmState::isTicked(std::string_view box) const {
    const auto it = ticked.find(box);
    return it != ticked.end() && it->second;
}

KytItmFm::KytItmFm(shell::Globals& g, KytItmFmServices services)
    : m_g(g), m_services(std::move(services)) {
    // The services are read from m_services from here on, because the parameter has been moved
    // from. The callbacks below capture this, so the window must stay at one address for as long
    // as its parts can call them.
    LnItmGridServices grid;
    grid.picker = m_services.picker;
    grid.booking = m_services.booking;
    m_grid = std::make_unique<LnItmGrid>(m_g, *this, grid);
    TotalsServices totals;
    totals.windows = m_services.windows;
    totals.working = m_services.working;
    totals.refreshWindow = [this] { refreshWindow(); };
    m_totals = std::make_unique<TotalsBlock>(m_g, totals);
    PaymentHost payment;
    payment.state = &m_state;
    payment.calculate = [this] { m_totals->CalcCmd(); };
    payment.calcChrg = [this] {
        orders::CalcChrg(m_g, m_services.windows);
        m_totals->calculated();
    };
    payment.refresh = [this] { refreshWindow(); };
    payment.onTop = [this] { return onTop(); };
    payment.pole = [this](const std::string& bytes) { poleDisplay(bytes); };
    m_payment = std::make_unique<PaymentArea>(m_g, payment, m_services.payment);
}

KytItmFm::~KytItmFm() = default;





// Matches STORE anywhere in the start mode and in any letter case, so "store2" counts as well.
bool KytItmFm::isStoreMode() const {
    return engine::upper(m_g.gvStartMode).find("STORE") != std::string::npos;
}

void KytItmFm::show(std::string_view control, bool shown) {
    m_state.shown[std::string(control)] = shown;
}

// Hands over the pending focus request and clears it in one step, so one request moves the focus
// once. An empty answer means that nothing is waiting.
std::string KytItmFm::takeFocus() {
    return std::exchange(m_state.focus, std::string());
}

// Without a window registry, or without its area, the window counts as being on top, so init still
// asks for the grid's focus.
bool KytItmFm::onTop() const {
    if (!m_services.windows || !m_services.windows->area())
        return true;
    return ui::sameWindowName(m_services.windows->topmostName(), kKytItmFm);
}

// Without a registry this does nothing, as with runProcedure below, and the calling command
// carries on with its next step.
void KytItmFm::openWindow(std::string_view name) {
    if (m_services.windows)
        m_services.windows->open(name);
}

void KytItmFm::runProcedure(std::string_view name) {
    if (m_services.procedures)
        m_services.procedures->run(name);
}

void KytItmFm::calculateQuietly() {
    m_totals->CalcCmd();
}

// Init, when the window is created.
void KytItmFm::init() {
    m_g.gvQtyOneSet = false;
    for (const char* hidden : {"F2Cmd", "F3Cmd", "F5Cmd", "F6Cmd", "F7Cmd", "F8Cmd", "F9Cmd",
                               "F11Cmd", "F12Cmd", "saveCmd", "noOrangeCmd", "MSOrdBtn"}) {
        show(hidden, false);
    }
    applyModeVisibility();
    // Has to follow applyModeVisibility, which hides the drawer button outside STORE mode. A
    // gvWsDrawer that is not blank then shows it in either mode.
    show("OpenDrawerCmd", !engine::trim(m_g.gvWsDrawer).empty());
    if (onTop())
        m_state.focus = "grid";
    // Also after applyModeVisibility, which shows FinalIvcCmd unconditionally and would undo this
    // swap of the two buttons.
    if (m_g.gvNaltoAcct) {
        show("MSOrdBtn", true);
        show("FinalIvcCmd", false);
    }
    refresh();
}

void KytItmFm::applyModeVisibility() {
    const bool store = isStoreMode();
    for (const char* control : {"CommORLbl", "CommLbl", "CommAmt", "usetComAmt", "AdvanceIvcCmd",
                                "FreightLbl", "WeightLbl", "shipfrght", "WghtTot",
                                "WaiverOvrdLbl", "WaiverOvrd", "WaiverLbl", "WaiverChrg"}) {
        show(control, !store);
    }
    for (const char* control : {"Cash", "CC", "Check"})
        show(control, store);
    show("PmtCmd", true);
    show("FinalIvcCmd", true);
    // ResetCrBal is settled here for STORE mode only; in the other modes refresh decides it from
    // the balance and the change.
    if (store) {
        show("ResetCrBal", false);
    } else {
        show("OpenDrawerCmd", false);
    }
    // "% Discount" is a STORE control; the store-code rule shows it elsewhere too.
    show("Label3", store);
    show("PrcntDscnt", store);
    m_state.captions["FinalIvcCmd"] = store ? "RECORD SALE" : "Final Invoice";
}

// Overrides the mode and discount layouts, so it must run after them: applyDiscountLayout may just
// have shown the user-set discount that this hides. A store code without the prefix leaves the
// controls as they were.
void KytItmFm::applyStoreCodeRule() {
    if (!engine::upper(companyText(m_g, data::CoCtrl::storecd)).starts_with("LA MIRTA"))
        return;
    show("Label3", true);
    show("PrcntDscnt", true);
    show("USetDscntLbl", false);
    show("UserSetDscnt", false);
}

// The header's dscnttotal picks one of two exclusive layouts: a single discount on the whole
// order, which the user can set, or the sum of the item discounts, which is there for information
// because the total already includes it.
void KytItmFm::applyDiscountLayout() {
    const bool oneTotal = orders::lines::workingHeader(m_g).logical(Hdr::dscnttotal);
    show("USetDscntLbl", oneTotal);
    show("UserSetDscnt", oneTotal);
    show("OrderDscnt", oneTotal);
    show("ItemDscnts", !oneTotal);
    m_state.captions["DscntLbl"] = oneTotal ? "Discount " : "Item Discounts (already in above total)";
}

void KytItmFm::refresh() {
    // 1.
    setTraps(true);
    OpenTable& order = orders::lines::workingHeader(m_g);

    // 2.
    const bool oneTotal = order.logical(Hdr::dscnttotal);
    show("OrderDscnt", oneTotal);
    show("ItemDscnts", !oneTotal);

    // 3. The payment controls outside STORE mode.
    if (!isStoreMode()) {
        // The tolerances keep rounding residue in the doubles from showing the button: a balance
        // of -0.00005 does not, while -0.01 does.
        show("ResetCrBal",
             order.number(Hdr::balance) < -0.0001 || order.number(Hdr::change) > 0.0001);
        const bool paying = order.number(Hdr::payment) != 0;
        // Neither branch shows a control; they only hide. Without a payment, the payment kinds and
        // the check number go together. With one, the kinds stay as they are and the check number
        // goes unless Check is ticked.
        if (!paying) {
            for (const char* control : {"Cash", "CC", "Check", "ChkNum", "ChkNumLbl"})
                show(control, false);
        } else if (!m_state.isTicked("Check")) {
            show("ChkNum", false);
            show("ChkNumLbl", false);
        }
    } else {
        show("Label3", true);
        show("PrcntDscnt", true);
    }

    // 4.
    applyStoreCodeRule();

    // 5. Charge 2.
    const bool noCharge2 = order.fieldIndex(Hdr::nochrg2) && order.logical(Hdr::nochrg2);
    const double companyCharge2 = companyNumber(m_g, data::CoCtrl::misc_chrg2);
    const std::string companyName = companyText(m_g, data::CoCtrl::chrg2name);
    // The order's own exemption wins over the company's amount and name. The stored charge is set
    // to zero as well as hidden, so an amount nobody can see does not stay in the order. A header
    // table that lacks the nochrg2 field counts as not exempt.
    if (noCharge2) {
        order.replace(Hdr::misc_chrg2, Value(0.0));
        order.update();
        show("miscchrg2", false);
        show("Chrg2Name", false);
    } else if (companyCharge2 > 0 || order.number(Hdr::misc_chrg2) > 0 || !companyName.empty()) {
        show("miscchrg2", true);
        show("Chrg2Name", true);
        // The company's name for the charge fills in only a blank one, so a name already on the
        // order is kept.
        if (!companyName.empty() && engine::trim(order.text(Hdr::chrg2name)).empty()) {
            order.replace(Hdr::chrg2name, Value(companyName));
            order.update();
        }
        // With no company amount to apply, the charge has to come from the user, so its field is
        // opened for typing.
        if (companyCharge2 == 0)
            m_state.miscchrg2Editable = true;
    } else {
        show("miscchrg2", false);
        show("Chrg2Name", false);
    }

    // 6.
    m_grid->refresh();
    // The redraw hooks are optional. Without one the state and the tables still change, and only
    // the drawing is left out.
    if (redrawGrid)
        redrawGrid();
}

void KytItmFm::gainFocus() {
    // 1.
    setTraps(false);

    // 2. A customer's standing discount becomes the order's; lines typed later take it.
    OpenTable& order = orders::lines::workingHeader(m_g);
    // Zero counts as "not set", so a percentage already on the order is kept. With 0 on the order
    // and 5 on the customer, the order gets 5. A customer table that is not open, or stands at its
    // end, changes nothing.
    if (order.number(Hdr::prcntdscnt) == 0) {
        if (const OpenTable* customer = m_g.workAreas().find(data::AcctInfo::kTable);
            customer && !customer->eof() &&
            customer->number(data::AcctInfo::pctdiscnt) != 0) {
            order.replace(Hdr::prcntdscnt, Value(customer->number(data::AcctInfo::pctdiscnt)));
            order.update();
        }
    }

    // 3-5.
    applyDiscountLayout();
    applyStoreCodeRule();
    m_g.workAreas().select("tmpitems");
}

void KytItmFm::loseFocus() {
    clearTraps();
    m_g.dialogs().removeNote();
}

// A trapped key runs outside the window's own events, so the window is told when it is done.
// The traps hold only while the focus is in this window.
void KytItmFm::trap(ui::KeyTraps& traps, ui::KeyChord chord, std::function<void()> command) {
    // The command is moved into the closure and owned by it. keyDone is tested when the key is
    // pressed, not when the trap is set, so a hook assigned later is still called.
    traps.set(
        chord,
        [this, command = std::move(command)] {
            command();
            if (keyDone)
                keyDone();
        },
        kKytItmFm);
}

// F2, F5 to F9, F12 and Alt+I: set with the window's traps and again on entering a grid cell.
void KytItmFm::setLineKeys(ui::KeyTraps& traps) {
    trap(traps, {TrapKey::F2}, [this] { F2Cmd(); });
    trap(traps, {TrapKey::F5}, [this] { F5Cmd(); });
    trap(traps, {TrapKey::F6}, [this] { F6Cmd(); });
    trap(traps, {TrapKey::F7}, [this] { F7Cmd(); });
    trap(traps, {TrapKey::F8}, [this] { F8Cmd(); });
    trap(traps, {TrapKey::F9}, [this] { F9Cmd(); });
    trap(traps, {TrapKey::F12}, [this] { F12Cmd(); });
    trap(traps, {TrapKey::I, ui::kAlt}, [this] { InsertCmd(); });
}

void KytItmFm::setTraps(bool afterRefresh) {
    ui::KeyTraps* traps = m_services.keyTraps;
    if (!traps)
        return;
    setLineKeys(*traps);
    trap(*traps, {TrapKey::F1}, [this] { HelpCmd(); });
    trap(*traps, {TrapKey::F3}, [this] { F3Cmd(); });
    trap(*traps, {TrapKey::F10}, [this] { F10Cmd(); });
    trap(*traps, {TrapKey::F11}, [this] { F11Cmd(); });
    // Decides what Ctrl+S does, and the latest call wins: after gainFocus it leads to PrePlace,
    // after a refresh to the plain save. keyboardSave reads the flag at the key press, so the trap
    // itself is the same in both cases.
    m_saveIsPrePlace = !afterRefresh;
    trap(*traps, {TrapKey::S, ui::kCtrl}, [this] { keyboardSave(); });
    trap(*traps, {TrapKey::W, ui::kCtrl}, [this] { ClearOrdCmd(); });
    trap(*traps, {TrapKey::A, ui::kCtrl}, [this] { getOrder(); });
    // clearTraps tests the same flag, so for other companies this window neither sets nor clears
    // Ctrl+N.
    if (companyFlag(m_g, data::CoCtrl::picktools1))
        trap(*traps, {TrapKey::N, ui::kCtrl}, [this] { addendum(); });
}

// Has to name every chord that setTraps, setLineKeys, setCellTraps and setItemDetailKey can set. A
// key added there but not here would stay registered after the focus has left, with a closure that
// still points to this window.
void KytItmFm::clearTraps() {
    ui::KeyTraps* traps = m_services.keyTraps;
    if (!traps)
        return;
    for (TrapKey key : {TrapKey::F1, TrapKey::F2, TrapKey::F3, TrapKey::F5, TrapKey::F6,
                        TrapKey::F7, TrapKey::F8, TrapKey::F9, TrapKey::F10, TrapKey::F11,
                        TrapKey::F12}) {
        traps->clear({key});
    }
    traps->clear({TrapKey::I, ui::kAlt});
    traps->clear({TrapKey::S, ui::kCtrl});
    traps->clear({TrapKey::W, ui::kCtrl});
    traps->clear({TrapKey::A, ui::kCtrl});
    traps->clear({TrapKey::R, ui::kAlt});
    if (companyFlag(m_g, data::CoCtrl::picktools1))
        traps->clear({TrapKey::N, ui::kCtrl});
}

void KytItmFm::setCellTraps() {
    ui::KeyTraps* traps = m_services.keyTraps;
    if (!traps)
        return;
    setLineKeys(*traps);
    if (isStoreMode())
        trap(*traps, {TrapKey::F11}, [this] { F11Cmd(); });
}

void KytItmFm::setItemDetailKey(bool set) {
    ui::KeyTraps* traps = m_services.keyTraps;
    if (!traps)
        return;
    if (set)
        trap(*traps, {TrapKey::R, ui::kAlt}, [this] { itemDetail(); });
    else
        traps->clear({TrapKey::R, ui::kAlt});
}

// Commands.

void KytItmFm::F2Cmd() {
    unitIdPicker();
}

void KytItmFm::F3Cmd() {
    OpenTable* info = m_g.workAreas().find("invtinfo");
    if (!info) {
        m_g.dialogs().ok("Note.", {"No RizeZara file yet."});
        return;
    }
    const OpenTable& line = orders::lines::workingLines(m_g);
    const std::string item = trimmed(line.text(Line::partnumbr));
    orders::lines::TablePlace place(info);
    info->setOrder("itemnum");
    // An empty item number skips the seek and ends in the "not found" notice. On a hit the window
    // is opened while `place` is still in scope, so InvtInfo starts on the record just found.
    if (!item.empty() && info->seek(Value(item), engine::SeekMode::Exact)) {
        openWindow("InvtInfo");
        return;
    }
    m_g.dialogs().wait({trimmed(line.text(Line::partdesc)) + "(" + item +
                            ") not found in RizeZara.",
                        std::chrono::milliseconds(0), false, true});
}

void KytItmFm::F5Cmd() {
    const std::string item = orders::lines::workingLines(m_g).text(Line::partnumbr);
    if (isTextLine(item)) {
        m_g.dialogs().ok("Note", {"Only Inventory Items can be edited."});
        return;
    }
    OpenTable& invt = orders::lines::inventory(m_g);
    // Both paths leave the inventory record to edit in selectedrn. An empty line gets it from the
    // picker, with the previous search text cleared first; a filled line is looked up directly.
    // Zero means that nothing was chosen or found, and no editor opens.
    if (lineKind(item) == LineKind::Empty) {
        OpenTable& misc = m_g.workAreas().required("miscdata", "F5Cmd");
        misc.replace(data::MiscData::search15c, Value(std::string()));
        misc.update();
        m_g.selectedrn = 2;
        InvtPk(m_g, m_services.picker);
    } else {
        invt.setOrder("itemnum");
        m_g.selectedrn = orders::lines::findItem(invt, trimmed(item)) ? invt.recno() : 0;
    }
    if (m_g.selectedrn != 0) {
        invt.go(m_g.selectedrn);
        openWindow("InvtEdit");
    }
}

void KytItmFm::F6Cmd() {
    const std::string item = orders::lines::workingLines(m_g).text(Line::partnumbr);
    OpenTable& invt = orders::lines::inventory(m_g);
    invt.setOrder("itemnum");
    // InvtVue is given no item number; a successful findItem has put the inventory table on the
    // record, and that position is what the window has to go by.
    if (orders::lines::findItem(invt, item)) {
        openWindow("InvtVue");
        return;
    }
    m_g.dialogs().wait(
        {item + " not found in inventory.", std::chrono::milliseconds(0), false, true});
}

void KytItmFm::F7Cmd() {
    const std::string item = orders::lines::workingLines(m_g).text(Line::partnumbr);
    if (lineKind(item) != LineKind::Inventory) {
        m_g.dialogs().wait({"Cannot view availability of non inventory items.",
                            std::chrono::milliseconds(0), false, true});
        return;
    }
    // The item number travels to WkAvail through search15c, so it must be written before the
    // window is opened.
    OpenTable& misc = m_g.workAreas().required("miscdata", "F7Cmd");
    misc.replace(data::MiscData::search15c, Value(item));
    misc.update();
    openWindow("WkAvail");
}

void KytItmFm::F8Cmd() {
    switch (lineKind(orders::lines::workingLines(m_g).text(Line::partnumbr))) {
    case LineKind::Text: XItemCmd(); return;
    case LineKind::Empty: return;
    default: itemDetail(); return;
    }
}

void KytItmFm::F9Cmd() {
    openWindow("ItmDtlLs");
}

void KytItmFm::F10Cmd() {
    if (m_g.dialogs().ask("Warning",
                          {"By changing a line item's Sales Category (via F8) you can SELL a "
                           "RENTAL item.",
                           "Note, X items are NOT rental items.",
                           "SELLING a RENTAL item will automatically initiate the loss recording",
                           " process during posting.  Do you want to record another kind of "
                           "loss?"}) != platform::Answer::Yes) {
        return;
    }
    const OpenTable& line = orders::lines::workingLines(m_g);
    const OpenTable& order = orders::lines::workingHeader(m_g);
    // The loss window is handed its item, customer and order through these globals, so they are
    // filled before it opens. Quantity and reason are reset so that those of an earlier loss do
    // not carry over.
    m_g.gvItItemNum = line.text(Line::partnumbr);
    m_g.gvItItemDesc = line.text(Line::partdesc);
    m_g.gvItAcctNum = order.text(Hdr::custnumbr);
    m_g.gvItAcctNam = order.text(Hdr::billco);
    m_g.gvItAcctType = "C";
    m_g.gvItOrdNum = order.text(Hdr::ordernumbr);
    m_g.gvItQty = 0;
    m_g.gvItReason.clear();
    openWindow("InvtLoss");
}

void KytItmFm::F11Cmd() {
    // The cell being typed in is left before the calculation, so that its value can count in the
    // totals. The focus request comes last.
    m_grid->leaveTyped();
    calculateQuietly();
    // The percentage box is preferred if both discounts are on show. With neither shown, the focus
    // request stays as it was.
    if (m_state.isShown("PrcntDscnt"))
        m_state.focus = "PrcntDscnt";
    else if (m_state.isShown("UserSetDscnt"))
        m_state.focus = "UserSetDscnt";
}

void KytItmFm::F12Cmd() {
    m_grid->leaveTyped();
    calculateQuietly();
    if (isStoreMode()) {
        m_g.dialogs().wait({"Note: Use F11 to enter a discount first.",
                            std::chrono::milliseconds(0), false, true});
    }
    m_state.focus = "Payment";
}

void KytItmFm::InsertCmd() {
    InsertI(m_g);
    m_grid->refresh();
    if (redrawGrid)
        redrawGrid();
}

void KytItmFm::DelItmCmd() {
    OpenTable& line = orders::lines::workingLines(m_g);
    const std::string item = line.text(Line::partnumbr);
    bool deleted = false;
    if (!isTextLine(item)) {
        if (m_g.dialogs().ask("Confirmation required.",
                              {"Do you want item " + trimmed(item) + " deleted?"}) ==
            platform::Answer::Yes) {
            orders::RmvItm(m_g, m_services.booking);
            m_g.nochanges = false;
            m_g.availchange = true;
            deleted = true;
        }
    } else if (m_g.dialogs().ask("Confirmation required.",
                                 {"Do you want item on line " +
                                  std::to_string(line.integer(Line::linenumbr)) + " deleted?"}) ==
               platform::Answer::Yes) {
        // A text line is blanked in place and not removed, so it keeps its position. Its order and
        // line numbers are read first because blankRecord wipes them, and are then put back.
        // Unlike the removal of an item, this does not mark availability as changed.
        const Value order = line.value(Line::ordernumbr);
        const Value number = line.value(Line::linenumbr);
        line.blankRecord();
        line.replace({{Line::ordernumbr, order},
                      {Line::linenumbr, number},
                      {Line::origpartno, Value(std::string("X"))}});
        line.update();
        m_g.nochanges = false;
        deleted = true;
    }
    // The totals lose the line at once, as they do for every other change of a line.
    if (deleted) {
        orders::CalcChrg(m_g, m_services.windows);
        m_totals->calculated();
    }
    m_grid->refresh();
    if (redrawGrid)
        redrawGrid();
}

void KytItmFm::XItemCmd() {
    OpenTable& line = orders::lines::workingLines(m_g);
    if (lineKind(line.text(Line::partnumbr)) != LineKind::Text &&
        lineKind(line.text(Line::partnumbr)) != LineKind::Empty) {
        m_g.dialogs().ok("Note", {"Can't use X item editor on this item."});
        return;
    }
    // Written before the editor opens, so that a line which was empty is already an X line by
    // then. The charges are calculated again after openWindow returns, since the editor may have
    // changed the line.
    line.replace(Line::partnumbr, Value(std::string("X")));
    line.update();
    openWindow("XItmFrm");
    orders::CalcChrg(m_g, m_services.windows);
    m_totals->calculated();
    refreshWindow();
}

void KytItmFm::saveCmd() {
    runProcedure("OrdPlace");
    m_totals->CalcCmd();
}

void KytItmFm::keyboardSave() {
    // PrePlace takes the procedure registry by reference, so without one the key falls back to the
    // plain save.
    if (m_saveIsPrePlace && m_services.procedures) {
        orders::PrePlace(m_g, *m_services.procedures, m_services.windows);
        return;
    }
    saveCmd();
}

void KytItmFm::ClearOrdCmd() {
    runProcedure("TestandClear");
}

void KytItmFm::HelpCmd() {
    openWindow("LnItmHlp");
}

void KytItmFm::finishing(const std::function<void()>& command) {
    // The grid's line is noted before the command runs, because saving or clearing may move or
    // rebuild the working table.
    const std::int64_t line = m_grid->line();
    command();
    OpenTable& lines = orders::lines::workingLines(m_g);
    const bool newOrder = engine::isBlank(orders::lines::workingHeader(m_g).text(Hdr::ordernumbr));
    if (newOrder || lines.recno() == line || line < 1 || line > lines.recordCount())
        return;
    lines.go(line);
    m_grid->refresh();
}

void KytItmFm::getOrder() {
    runProcedure("_s0j08mans");
}

void KytItmFm::addendum() {
    if (companyFlag(m_g, data::CoCtrl::picktools1))
        openWindow("Addendum");
}

// Published members.

namespace {

// The members that can be reached by name. For any other name the readers answer nullopt, which a
// caller can tell from "hidden", and the setters do nothing.
bool isPublished(std::string_view member) {
    for (const char* name : {"MSOrdBtn", "Cash", "CC", "Check", "ChkNum", "ChkNumLbl"})
        if (member == name)
            return true;
    return false;
}

bool isPaymentKind(std::string_view member) {
    return member == "Cash" || member == "CC" || member == "Check";
}

} // namespace

std::optional<bool> KytItmFm::memberShown(std::string_view member) const {
    if (!isPublished(member))
        return std::nullopt;
    return m_state.isShown(member);
}

void KytItmFm::showMember(std::string_view member, bool shown) {
    if (isPublished(member))
        show(member, shown);
}

// Ticks cross this interface as the strings "1" and "0". Only the payment kinds have a value; the
// other published members can just be shown or hidden.
std::optional<std::string> KytItmFm::memberValue(std::string_view member) const {
    if (!isPaymentKind(member))
        return std::nullopt;
    return m_state.isTicked(member) ? "1" : "0";
}

// Anything but exactly "1" unticks the box, "true" included. Only the recorded tick changes; no
// payment command is run from here.
void KytItmFm::setMemberValue(std::string_view member, const std::string& value) {
    if (isPaymentKind(member))
        m_state.ticked[std::string(member)] = value == "1";
}

// Option boxes.

void KytItmFm::ConcealCmd(bool ticked) {
    m_g.gvHideKitItems = ticked ? 1 : 0;
    OpenTable& items = orders::lines::workingLines(m_g);
    // The filter is set on the working table itself, not on the grid, so other code that moves
    // through the table under its filter passes over kit components too.
    if (ticked)
        items.setFilter([](const OpenTable& line) { return !line.logical(Line::component); });
    else
        items.clearFilter();
    m_grid->refresh();
    if (redrawGrid)
        redrawGrid();
}

void KytItmFm::RemoveBlankscb(bool ticked) {
    m_g.gvCompressItems = ticked ? 1 : 0;
    // Only ticking marks the order as changed, since that is what asks for lines to be removed at
    // the save. Unticking leaves nochanges alone.
    if (!ticked)
        return;
    m_g.nochanges = false;
    m_g.dialogs().note("Blank items will be removed when order is saved and this box is checked.",
                       std::chrono::seconds(4));
}

void KytItmFm::ShowHintscb(bool ticked) {
    m_state.showHints = ticked;
}

void KytItmFm::noOrangeCmd() {
    OpenTable& items = orders::lines::workingLines(m_g);
    // The record numbers are gathered before the loop starts, so moving and updating the table
    // inside it cannot upset the walk.
    for (const std::int64_t recno : items.recordNumbersInOrder()) {
        items.go(recno);
        if (items.logical(data::TmpItems::nonewprice)) {
            items.replace(data::TmpItems::nonewprice, Value(false));
            items.update();
        }
    }
    // The walk ends on the last record, so the table is brought back to the first before the grid
    // reads it. An empty table has no record to go to.
    if (const auto first = items.recordNumbersInOrder(); !first.empty())
        items.go(first.front());
    m_grid->refresh();
    if (redrawGrid)
        redrawGrid();
    m_grid->focus();
    m_state.focus = "grid";
}

std::string KytItmFm::hintNote(std::string_view frame) {
    for (const HintFrame& hint : kHintFrames)
        if (frame == hint.frame)
            return hint.note;
    return {};
}

void KytItmFm::hintFrameClicked(std::string_view frame) {
    const std::string note = hintNote(frame);
    if (!note.empty())
        m_g.dialogs().wait({note, std::chrono::milliseconds(0), true, false});
}

// GridHost.

void KytItmFm::descriptionOptions() {
    if (!m_services.picker.runPickList)
        return;
    shell::PickList pick(m_g);
    pick.caption = "Select Option";
    pick.setRows({"F3) View Inventory RizeZara Material", "F6) View Inventory Item Details"});
    // Cleared first, so that closing the list without a choice cannot repeat an older answer. Only
    // the leading "F3" or "F6" is compared, so the rest of a row's wording can change freely.
    m_g.gvLkupVal.clear();
    m_services.picker.runPickList(pick);
    if (m_g.gvLkupVal.starts_with("F3"))
        F3Cmd();
    else if (m_g.gvLkupVal.starts_with("F6"))
        F6Cmd();
}

void KytItmFm::itemDetail() {
    openWindow("ItemDtl");
}

void KytItmFm::unitIdPicker() {
    OpenTable& line = orders::lines::workingLines(m_g);
    // A line holds a single unit id, so it can be assigned only when exactly one is ordered.
    if (line.number(Line::orderqnty) != 1) {
        m_g.dialogs().wait({"Order quantity must be one to assign a serial number or id.",
                            std::chrono::milliseconds(0), false, true});
        return;
    }
    if (line.logical(Line::nosns) || !m_g.workAreas().find("itemuid"))
        return;
    const OpenTable& order = orders::lines::workingHeader(m_g);
    // The unit is needed for setup and cleanup as well as the event. An event from 10:00 to 14:00
    // with 2 setup hours and 1 cleanup hour is looked up from 08:00 to 15:00.
    const engine::DateTime start =
        shiftedByHours(order.dateTime(Hdr::eventst), -line.number(Line::setuphrs));
    const engine::DateTime end =
        shiftedByHours(order.dateTime(Hdr::eventen), line.number(Line::cleanuphrs));
    m_g.gvLkupVal.clear();
    LkupId(m_g, trimmed(line.text(Line::partnumbr)), start, end, order.text(Hdr::ordernumbr),
           m_services.picker.runPickList);
    // Without a choice, the id already on the line stays and the order is not marked as changed.
    if (!engine::trim(m_g.gvLkupVal).empty()) {
        line.replace(Line::unitid, Value(trimmed(m_g.gvLkupVal)));
        line.update();
        m_g.nochanges = false;
        lineRedrawn(line.recno());
    }
}

void KytItmFm::timeUnitList() {
    m_g.gvLkupVal.clear();
    if (chooseTimeUnit(m_g, m_services.picker.runPickList))
        lineRedrawn(orders::lines::workingLines(m_g).recno());
}

void KytItmFm::clearTotals() {
    m_totals->cleartots();
}

void KytItmFm::totalsCalculated() {
    m_totals->calculated();
}

void KytItmFm::calculateToPayment() {
    // showcalc is off just for this calculation and then gets the caller's value back, so later
    // calculations behave as before.
    const bool showcalc = m_g.showcalc;
    m_g.showcalc = false;
    orders::CalcChrg(m_g, m_services.windows);
    m_g.showcalc = showcalc;
    m_totals->calculated();
    m_state.focus = "Payment";
}

// An open window is refreshed through the registry. Otherwise refresh runs directly, so the parts'
// callbacks also work when no registry is present or the window is not open.
void KytItmFm::refreshWindow() {
    if (m_services.windows && m_services.windows->isOpen(kKytItmFm))
        m_services.windows->refresh(kKytItmFm);
    else
        refresh();
}

void KytItmFm::showNoOrange(bool shown) {
    show("noOrangeCmd", shown);
}

void KytItmFm::lineRedrawn(std::int64_t line) {
    if (redrawLine)
        redrawLine(line);
}

void KytItmFm::poleDisplay(const std::string& bytes) {
    if (m_services.working.poleDisplay)
        m_services.working.poleDisplay(bytes);
}

void KytItmFm::addKit() {
    runProcedure("AddKit");
}

// The procedure takes no line argument and works on the working table's current record, so the
// table must already be on the line that is meant. A text without a marker is left untouched.
void KytItmFm::itemTextFill() {
    runProcedure("ItmTxtFiller");
}

} // namespace zentu::items
