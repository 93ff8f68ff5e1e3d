// KytItmFm, the items window of order entry: the grid of the working lines (items/ln_itm_grid.h),
// the window's key traps and commands, the visibility of its controls, and its totals block
// (items/totals_block.h). Plain C++: the Qt window (items/widgets/kyt_itm_fm_window.h) lays out
// the controls, forwards every event here and shows what state() says after each.
//
// KEY TRAPS. While the window has the focus it traps the function keys and a few Ctrl and Alt
// chords in the program's one KeyTraps, whichever control has the focus. They are set at every
// refresh and every gain of focus, as traps of this window only (a refresh while another window
// or a dialog has the focus arms nothing there), and cleared when the focus goes to another
// window. Which
// command Ctrl+S runs depends on which of the two set it last: a refresh binds the window's save
// (OrdPlace, then Calculate), a gain of focus the keyboard save PrePlace, which refuses a posted
// order. A dialog opened from the window binds some keys for itself; entering a grid cell sets
// the cell keys again. F4 stays the shell's window cycle.
//
// Windows and procedures the commands reach are opened by their public names (InvtVue, ItemDtl,
// XItmFrm, ItmDtlLs, LnItmHlp, Addendum, WkAvail, InvtEdit, InvtInfo, InvtLoss, OrdVuFrm, Deposit;
// AddKit, ItmTxtFiller, OrdPlace, TestandClear, _s0j08mans): a name nothing carries yet opens
// nothing, and the command ends there.
#pragma once

#include "items/invt_pk.h"
#include "items/ln_itm_grid.h"
#include "items/payment_area.h"
#include "items/totals_block.h"
#include "orders/line_booking.h"
#include "orders/working_order.h"
#include "shell/globals.h"
#include "ui/key_traps.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::shell {
class ProcedureRegistry;
}
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

inline constexpr const char* kKytItmFm = "KytItmFm";
// "Line Items" at both ends of the title bar.
std::string kytItmFmCaption();

struct KytItmFmServices {
    ui::KeyTraps* keyTraps = nullptr;
    ui::WindowRegistry* windows = nullptr;
    shell::ProcedureRegistry* procedures = nullptr;
    orders::LineBookingServices booking;
    orders::WorkingOrderServices working;
    InvtPkServices picker;
    PaymentServices payment;
};

// What the window shows beyond its bound boxes: which controls are visible, the captions that
// change, the control that should have the focus next.
struct KytItmFmState {
    std::map<std::string, bool, std::less<>> shown;
    std::map<std::string, std::string, std::less<>> captions;
    // The payment boxes "CASH", "CC" and "CHECK" (Cash, CC, Check) as the user ticked them.
    std::map<std::string, bool, std::less<>> ticked;
    bool miscchrg2Editable = false;
    bool showHints = false;
    std::string focus; // a control name, "grid", or empty when the focus stays

    bool isShown(std::string_view control) const;
    bool isTicked(std::string_view box) const;
};

class KytItmFm : public GridHost {
public:
    // Requires: the working order and co_ctrl open; the services outlive the window.
    KytItmFm(shell::Globals& g, KytItmFmServices services);
    ~KytItmFm() override;

    LnItmGrid& grid() { return *m_grid; }
    TotalsBlock& totals() { return *m_totals; }
    PaymentArea& payment() { return *m_payment; }
    KytItmFmState& state() { return m_state; }
    // The focus the last action asked for; taking it empties it.
    std::string takeFocus();

    // Window events.
    void init();
    void refresh();
    void gainFocus();
    void loseFocus();

    // The key traps: set after a refresh (Ctrl+S saves with saveCmd) or after gaining the focus
    // (Ctrl+S runs PrePlace); cleared when the focus goes.
    void setTraps(bool afterRefresh);
    void clearTraps();

    // Commands.
    void F2Cmd();
    void F3Cmd();
    void F5Cmd();
    void F6Cmd();
    void F7Cmd();
    void F8Cmd();
    void F9Cmd();
    void F10Cmd();
    void F11Cmd();
    void F12Cmd();
    void InsertCmd();
    void DelItmCmd();
    void XItemCmd();
    void saveCmd();
    void keyboardSave(); // Ctrl+S as the traps bind it now
    void ClearOrdCmd();
    void HelpCmd();
    void getOrder();  // Ctrl+A
    // Record Payment, Final Invoice and Advance Invoice: saving and posting may leave the
    // working lines elsewhere, so the cursor goes back to the line it stood on, unless the
    // command cleared the screen for a new order, which stands on its first line.
    void finishing(const std::function<void()>& command);
    void addendum();  // Ctrl+N
    // The Calculate button's work without its focus: what the line settings run on quitting.
    void calculate() { calculateQuietly(); }

    // The members other code reaches through the window registry: MSOrdBtn, Cash, CC, Check,
    // ChkNum and ChkNumLbl (shown), and the ticks of Cash, CC and Check ("1" or "0").
    std::optional<bool> memberShown(std::string_view member) const;
    void showMember(std::string_view member, bool shown);
    std::optional<std::string> memberValue(std::string_view member) const;
    void setMemberValue(std::string_view member, const std::string& value);

    // Option boxes and "No Orange".
    void ConcealCmd(bool ticked);
    void RemoveBlankscb(bool ticked);
    void ShowHintscb(bool ticked);
    void noOrangeCmd();
    // The note of a hint frame ("F2Box", ...); empty for a frame without one.
    static std::string hintNote(std::string_view frame);
    void hintFrameClicked(std::string_view frame);

    // GridHost.
    bool onTop() const override;
    void xItemEditor() override { XItemCmd(); }
    void itemRightClick() override { F8Cmd(); }
    void orderRightClick() override { F7Cmd(); }
    void descriptionOptions() override;
    void lineSettings() override { F9Cmd(); }
    void itemDetail() override;
    void unitIdPicker() override;
    void timeUnitList() override;
    void clearTotals() override;
    void totalsCalculated() override;
    void calculateToPayment() override;
    void setCellTraps() override;
    void setItemDetailKey(bool set) override;
    void refreshWindow() override;
    void showNoOrange(bool shown) override;
    void lineRedrawn(std::int64_t line) override;
    void poleDisplay(const std::string& bytes) override;
    void addKit() override;
    void itemTextFill() override;

    // The window's redraw of single lines and of the whole grid; the widget sets them.
    std::function<void(std::int64_t)> redrawLine;
    std::function<void()> redrawGrid;
    // After a trapped key's command: the widget shows the state and the focus it asks for.
    std::function<void()> keyDone;

private:
    void show(std::string_view control, bool shown);
    void trap(ui::KeyTraps& traps, ui::KeyChord chord, std::function<void()> command);
    void setLineKeys(ui::KeyTraps& traps);
    void applyStoreCodeRule();
    void applyDiscountLayout();
    void applyModeVisibility();
    bool isStoreMode() const;
    void openWindow(std::string_view name);
    void runProcedure(std::string_view name);
    void calculateQuietly();

    shell::Globals& m_g;
    KytItmFmServices m_services;
    KytItmFmState m_state;
    std::unique_ptr<LnItmGrid> m_grid;
    std::unique_ptr<TotalsBlock> m_totals;
    std::unique_ptr<PaymentArea> m_payment;
    bool m_saveIsPrePlace = false;
    bool m_pickToolsTrapped = false;
};

} // namespace zentu::items
