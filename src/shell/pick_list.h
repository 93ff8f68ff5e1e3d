// The run-time pick list "Select One" (lkupform) as a controller without a window, and
// getListItem.
//
// A caller builds a PickList, gives it its rows (a field of a table in its current order, an
// array of texts, or rows added one at a time), its caption and geometry and the row to
// highlight first, shows it (shell/widgets/pick_list_dialog.h) and reads gvLkupVal: the chosen
// row's text, or the empty text when the user abandoned. Every way of closing the list sets
// gvLkupVal first. When the rows came from a table, that table is left on the chosen record.
//
// The list itself: a mouse click on a row or Enter chooses it; the Up and Down arrows only move
// the highlight; Esc and the "Esc/Abandon" button abandon. In developer mode the window has an
// "Info" button that shows its geometry.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {

class Globals;

struct PickListGeometry {
    int left = 269;
    int top = 127;
    int width = 160;
    int height = 200;
    int listWidth = 140; // widen with the window, e.g. 244 in a window 250 wide
};

class PickList {
public:
    static constexpr const char* kCaption = "Select One";

    explicit PickList(Globals& globals);

    std::string caption = kCaption;
    PickListGeometry geometry;

    // Rows of a table: every record in its current order (and filter), showing `field`
    // (its full text) or what `show` makes of the record. The
    // table's record pointer is put back where it was.
    void setRows(engine::OpenTable& table, std::string_view field);
    void setRows(engine::OpenTable& table,
                 const std::function<std::string(const engine::OpenTable&)>& show);
    void setRows(std::vector<std::string> rows);
    // Adds a row at `position` (1 = first; past the end or none: last).
    void addRow(std::string text, std::optional<std::size_t> position = std::nullopt);

    const std::vector<std::string>& rows() const { return m_rows; }
    // The highlighted row; the first row unless the caller chose one. None for no rows.
    std::optional<std::size_t> highlighted() const { return m_highlighted; }
    // Requires: row < rows().size().
    void highlight(std::size_t row);
    // Highlights the first row that begins with `typed` in any letter case: the key that
    // opened the list picks out its row. None beginning so, or nothing typed: no change.
    void highlightFirstBeginning(std::string_view typed);

    // Whether the window has the "Info" button (developer mode).
    bool showsInfoButton() const;
    // The Info box's four lines: "T=       127, ", "L=       269, ", "H=       200, ", "W= 160".
    std::vector<std::string> infoLines() const;
    // The Info button: the geometry in an OK box under the program's name.
    void info() const;

    // A click on the highlighted row or Enter: gvLkupVal := its text (the empty text when no
    // row is highlighted) and a table source goes to its record. The window closes.
    void choose();
    // Esc, the "Esc/Abandon" button: gvLkupVal := the empty text. The window closes.
    void abandon();
    bool closed() const { return m_closed; }

private:
    Globals& m_globals;
    std::vector<std::string> m_rows;
    std::vector<std::int64_t> m_recnos; // per row, when the rows came from a table
    engine::OpenTable* m_table = nullptr;
    std::optional<std::size_t> m_highlighted;
    bool m_closed = false;
};

// The n-th item of a comma-separated list, as it stands (not trimmed, case kept); none when the
// list holds fewer than n items; the empty text when n is 0 or less. Two commas in a row hold
// an empty item; a comma at the very end adds none.
std::optional<std::string> getListItem(std::string_view list, int n);

} // namespace zentu::shell
