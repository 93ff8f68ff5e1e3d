// The items window's three small line windows: the line settings grid ItmDtlLs ("Additional
// Line Item Settings"), the key help LnItmHlp ("Line Item Help ") with its Esc trap and
// CloseActiveWin, and the addendum number of one line, Addendum ("Addendum Number Entry Form").
// Plain C++: the Qt windows (items/widgets/line_settings_windows.h) forward every edit here.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"
#include "ui/key_traps.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

inline constexpr const char* kItmDtlLs = "ItmDtlLs";
inline constexpr const char* kLnItmHlp = "LnItmHlp";
inline constexpr const char* kAddendum = "Addendum";

// The extension of a working line as the line settings work it out: order quantity x price1,
// x the time quantity unless the company prices at a flat rate, less the line discount unless
// the order shows its discount as one total (dscnttotal).
double settingsExtension(const engine::OpenTable& line, const engine::OpenTable& header,
                         bool flatRate);

// ItmDtlLs: every line of tmpitems, edited in place. Each edit is written to its line at once.
class ItmDtlLs {
public:
    static constexpr const char* kCaption = "Additional Line Item Settings";
    static constexpr const char* kQuitCaption = "Press <Esc> or click on this button to Quit.";
    static constexpr const char* kOverrideNote =
        "Item discount must be zero when discount override is in use.";

    enum class Column { Line, Item, Description, Tax, Discount, Weight, SkipWaiver };
    struct ColumnDef {
        std::string_view field;
        const char* heading;
        bool editable;
    };
    static const std::vector<ColumnDef>& columns();

    // `calculate` is the items window's Calculate, run when the window is quit.
    // Requires: tmpitems and tmporder open.
    ItmDtlLs(shell::Globals& g, std::function<void()> calculate);

    // Leaving a cell of line `recno` with `typed`: the Tax cell writes taxstatus and sets
    // taxsw to whether the text begins with an upper-case "Y"; the Discount % cell writes the
    // discount (back to 0 with a note while the order's discount override is in use) and the
    // extension; the Weight cell writes the weight. Text that is no number reads as 0.
    void cellLeft(std::int64_t recno, Column column, const std::string& typed);
    void skipWaiver(std::int64_t recno, bool ticked);
    // Esc in a text cell or the quit button: runs Calculate; the window closes.
    void quit();
    bool closed() const { return m_closed; }

private:
    engine::OpenTable& lineAt(std::int64_t recno);

    shell::Globals& m_g;
    std::function<void()> m_calculate;
    bool m_closed = false;
};

// The link between the help window's Esc trap and CloseActiveWin: the help that is open arms
// it, and releasing it puts Esc back to what it did before the help opened. The trap itself
// belongs to the help (LnItmHlp), so that it goes with the help window, never after the key
// traps it was set in.
class HelpEscTrap {
public:
    HelpEscTrap() = default;
    HelpEscTrap(const HelpEscTrap&) = delete;
    HelpEscTrap& operator=(const HelpEscTrap&) = delete;
    // Nothing when no help holds the trap.
    void release();
    bool armed() const;

private:
    friend class LnItmHlp;
    std::optional<ui::KeyTrapOverride>* m_held = nullptr;
};

// LnItmHlp: the key help of the items window, the memo lnitem of Help's first record.
class LnItmHlp {
public:
    static constexpr const char* kCaption = "Line Item Help ";
    // Traps Esc, wherever the focus is, to `closeActiveWin`, through `trap`.
    LnItmHlp(shell::Globals& g, HelpEscTrap& trap, ui::KeyTraps& traps,
             std::function<void()> closeActiveWin);
    ~LnItmHlp();
    LnItmHlp(const LnItmHlp&) = delete;
    LnItmHlp& operator=(const LnItmHlp&) = delete;
    // The help text; empty when Help is not open or holds no record.
    std::string text() const;
    // "Quit": releases the Esc trap; the window closes.
    void quit();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    HelpEscTrap& m_trap;
    std::optional<ui::KeyTrapOverride> m_esc;
    bool m_closed = false;
};

// Releases the help's Esc trap, then closes the help window when it is the window on top; an
// Esc pressed anywhere else ends the trap and leaves the help open.
void CloseActiveWin(HelpEscTrap& trap, ui::WindowRegistry& windows);

// Addendum: one digit into the current line's addendum, written as it is typed.
class Addendum {
public:
    static constexpr const char* kCaption = "Addendum Number Entry Form";
    static constexpr const char* kLabel = "Enter Number";
    // Requires: tmpitems open on a line.
    explicit Addendum(shell::Globals& g);
    double number() const;
    // A digit typed (empty text: 0); anything else is ignored.
    void typed(const std::string& text);
    // "DONE", Enter or Esc: the dialog closes, keeping what was typed.
    void done() { m_closed = true; }
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    bool m_closed = false;
};

} // namespace zentu::items
