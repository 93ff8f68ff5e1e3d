// LnItmGrid, the line grid of the items window: where the lines of the working order are typed.
// Each row is one of the 500 line slots of tmpitems (record n is line n); an item number typed
// into a row is looked up in invt and booked at once (ItmChng), a quantity is booked when the
// cursor leaves its cell.
//
// The controller holds the cursor (the current line and cell) and the text being typed into the
// cell; the current line is tmpitems' own record pointer, since every procedure works on the
// current line. A cell's typed text reaches the field only when the cell is left (validation),
// as the cell's entry value is what the validation compares with. The widget (items/widgets)
// forwards the user's moves here and shows where the cursor now stands; it holds no rule.
//
// Moves of the cursor that the cells make by themselves (redirects, the picker's hand-on) happen
// only while the items window is the top window (GridHost::onTop); the cursor then stays where
// the user put it.
#pragma once

#include "items/invt_pk.h"
#include "orders/line_booking.h"
#include "shell/globals.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::items {

enum class GridCell { LnNum, Item, Order, TimeQty, TimeUnit, Desc, SnId, Price, Ext };

// How the user leaves a cell: the Price cell confirms a copied line's kept price only when it is
// left with Enter, Tab or Down.
enum class CellExit { Enter, Tab, ShiftTab, Up, Down, Click };

enum class LineKind { Empty, Text, TextPrefixed, Inventory };
// By the item number: blank; "X" alone; "X" and a blank and more; anything else.
LineKind lineKind(std::string_view partnumbr);
// Text and text-prefixed lines: nothing but the item number may be typed on them.
bool isTextLine(std::string_view partnumbr);

// Row colours, (red, green, blue).
struct RowColour {
    int red = 255;
    int green = 255;
    int blue = 255;
    bool operator==(const RowColour&) const = default;
};
inline constexpr RowColour kWhite{255, 255, 255};
inline constexpr RowColour kOrange{255, 128, 0};
inline constexpr RowColour kLightGreen{128, 255, 128};
inline constexpr RowColour kLightYellow{255, 255, 128};

// The colour of the line that `line` stands on, under gvLk4NoNewPrices as it is now.
RowColour rowColour(bool lk4NoNewPrices, const engine::OpenTable& line);

// What the grid asks of its window: the commands its cells run and the window's own steps.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual bool onTop() const = 0;
    virtual void xItemEditor() = 0;   // X Item Editor command
    virtual void itemRightClick() = 0; // F8 command
    virtual void orderRightClick() = 0; // F7 command
    virtual void descriptionOptions() = 0; // "Select Option": F3 or F6
    virtual void lineSettings() = 0;   // ItmDtlLs
    virtual void itemDetail() = 0;     // ItemDtl
    virtual void unitIdPicker() = 0;   // F2 command
    virtual void timeUnitList() = 0;
    virtual void clearTotals() = 0;
    virtual void totalsCalculated() = 0; // the order's charges were worked out again
    virtual void calculateToPayment() = 0; // Ctrl+P
    virtual void setCellTraps() = 0;
    virtual void setItemDetailKey(bool set) = 0; // Alt+R while the Item cell has the cursor
    virtual void refreshWindow() = 0;
    virtual void showNoOrange(bool shown) = 0;
    virtual void lineRedrawn(std::int64_t line) = 0; // the grid shows that line afresh
    virtual void poleDisplay(const std::string& bytes) = 0;
    virtual void addKit() = 0;      // AddKit on the current line
    virtual void itemTextFill() = 0; // ItmTxtFiller on the current line
};

struct LnItmGridServices {
    InvtPkServices picker;
    orders::LineBookingServices booking;
};

class LnItmGrid {
public:
    // Requires: tmpitems, tmporder and co_ctrl open; the host and services outlive the grid.
    LnItmGrid(shell::Globals& g, GridHost& host, LnItmGridServices services);
    ~LnItmGrid();
    LnItmGrid(const LnItmGrid&) = delete;
    LnItmGrid& operator=(const LnItmGrid&) = delete;

    // The rows shown are every line, or the lines that are not kit components while "Hide Kit
    // Components" filters tmpitems, in tmpitems' order. The grid reads none of them to be made
    // or refreshed: the cursor's moves read the line next to the current one.
    //
    // How many rows there are: tmpitems' size while nothing hides a line, else counted through
    // the lines. What the window compares to know whether lines came or went.
    std::int64_t rowCount() const;
    std::int64_t line() const;
    GridCell cell() const { return m_cell; }
    // The text being typed into the cell; the field until the user types.
    const std::string& text() const { return m_text; }
    // The Order cell's mask: "9999999" with whole quantities (Co-Ctrl oqnodec), else
    // "9999999.99".
    std::string orderMask() const;
    // The mask of the number a cell takes ("999999.99" for the price); empty for a text cell.
    std::string cellMask(GridCell cell) const;

    // Grid refresh: the kept-price rule, the rows shown, the current line kept; a cell not
    // typed into shows its field again.
    void refresh();
    // The cursor enters `cell` of the line `line` stands on (record number); the redirects move
    // it on. The cursor may land on another line (the Extension cell's redirect).
    void enter(std::int64_t line, GridCell cell);
    // Gives the grid the cursor: the Item cell of the current line.
    void focus();
    // The user types into the cell: the whole content of the cell, as an editor holds it.
    void type(std::string_view text);

    // A key before it acts, in the cell that has the cursor; true when the cell took it.
    bool enterKey();
    bool tabKey(); // Tab or Right arrow
    bool apostropheKey();
    bool ctrlP();
    bool timeUnitKey(char typed);

    // Leaves the cell: its validation, then its leaving rules; then, when the rules did not put
    // the cursor elsewhere, the move the key asks for (Enter and Tab to the next cell, Shift+Tab
    // back, Up and Down to the line above or below, Click where the user clicked).
    void leave(CellExit exit);
    // The cursor goes from the grid to another control of the window (Ctrl+P, F11, F12): what
    // was typed into the cell is validated and the cell's leaving rules run, as a click
    // elsewhere leaves it, so a quantity typed is booked before the totals are worked out. The
    // cursor stays on the cell, which holds the line's field again. Nothing typed: nothing.
    void leaveTyped();
    // The user clicked into another cell: leaves with Click and enters it.
    void click(std::int64_t line, GridCell cell);
    void rightClick(std::int64_t line, GridCell cell);
    void doubleClick(std::int64_t line, GridCell cell);

    // The item validation alone, as Enter in the Item cell runs it.
    void validateItem();

private:
    std::string field(GridCell cell) const;
    bool redirect();
    void takeEntryValue();
    void writeCell();
    bool validateQuantity();
    void validateCell();
    void leaveRules(CellExit exit);
    void moveOn(CellExit exit);
    void goLine(std::int64_t line);
    std::optional<std::int64_t> lineAbove() const;
    std::optional<std::int64_t> lineBelow() const;
    // The row next to the current line, `step` rows on; none when the current line is not one
    // the grid shows or no row lies there.
    std::optional<std::int64_t> rowNextTo(std::int64_t step) const;
    // The reader on the current line, when that line is one the grid shows.
    engine::OpenTable* readerOnCurrent() const;
    // A reading work area of tmpitems with its order, filter and deleted-record setting as they
    // stand, so that looking at other lines never moves the working line.
    engine::OpenTable& reader() const;
    void recalculate();
    void recomputeMoney();
    std::optional<engine::Value> valueAbove(std::string_view field) const;
    // A cell that begins with an apostrophe takes the field of the line above (none on the
    // first row).
    void takeAboveOnApostrophe(std::string_view field);
    void sendPoleLine();
    void bookLine();
    void settleSubrental();

    shell::Globals& m_g;
    GridHost& m_host;
    LnItmGridServices m_services;
    mutable std::unique_ptr<engine::OpenTable> m_reader;
    GridCell m_cell = GridCell::Item;
    std::string m_text;
    std::string m_entry;
    bool m_typed = false;
    bool m_moved = false; // the cell's rules put the cursor elsewhere
    int m_leaving = 0;    // a cell is being validated or left (nested through its dialogs)
    struct Leaving {
        explicit Leaving(int& count) : depth(count) { ++depth; }
        ~Leaving() { --depth; }
        Leaving(const Leaving&) = delete;
        Leaving& operator=(const Leaving&) = delete;
        int& depth;
    };
};

} // namespace zentu::items
