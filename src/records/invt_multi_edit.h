// EditPNs, the multi-item editor of an inventory manager: the search window InvtPkBy and the
// grid InvtEdLs over the whole item table, in which nine fields of many items are typed over
// in place. The grid checks nothing: numbers may become repeated, blank or lower case, and any
// text may stand as a sales category; the duplicate report finds repeated numbers afterwards.
//
// Tables, by work area alias: invt (the items, row buffering; required) and miscdata (the
// search text; required). The grid writes the typed fields into the item records; a row's
// changes reach the table when the grid moves to another item or closes.
#pragma once

#include "shell/globals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentu::records {

inline constexpr const char* kInvtPkByCaption = "Select Inventory Item";
inline constexpr const char* kRestrictedTitle = "Restricted Operation Requested.";
inline constexpr const char* kRestricted =
    "You must have Master or Administrative rights to edit the requested data.";

// Whether gvUserRights begins with MASTER or ADMIN, in any letter case.
bool hasMasterRights(const shell::Globals& g);

class InvtPkBy;
class InvtEdLs;

struct MultiEditServices {
    // Each shows its window modally and returns once the controller is closed.
    std::function<void(InvtPkBy&)> runSearch;
    std::function<void(InvtEdLs&)> runGrid;
};

// The menu procedure. Without MASTER or ADMIN rights: the refusal, nothing opens. Otherwise the
// search window, then the grid, then a new search window after each Done in the grid, until
// Done in the search window or Select in the grid. Afterwards the caller's work area and order
// are selected again and invt is back in item-number order. selectedrn: the record number the
// grid's Select returned, else 0.
void EditPNs(shell::Globals& g, const MultiEditServices& services);

enum class MultiSearch { PartNumber, Description, CategoryAbbreviation };

// The search window. Made when it opens: the field shows MiscData.search15c upper-cased (the
// four-character search4c under an order-entry type naming none of RENTAL, STORE, SERVICE).
class InvtPkBy {
public:
    static constexpr const char* kNoTagTitle =
        "Warning. Cannot find index for abbreviated categories.";
    static constexpr const char* kNoTag = "Do not use abbreviated categories for search.";

    explicit InvtPkBy(shell::Globals& g);

    std::string label() const { return m_style ? "Enter Style " : "Enter Item "; }
    std::size_t fieldWidth() const { return m_style ? 4 : 15; }
    const std::string& text() const { return m_text; }
    // Typing into the field writes MiscData, cut to the field's width.
    void typeText(std::string_view text);

    // Choosing an option: invt put in that order on the first item whose key begins with the
    // trimmed, upper-cased text (the first item for no text), the text kept in
    // MiscData.search15c, and the window closes asking for the grid. Without the tag "abbrcat"
    // the third option warns and the window stays.
    void searchBy(MultiSearch option);
    // "Done", Esc in the field: the editor ends.
    void done();

    bool closed() const { return m_closed; }
    // After closing: the grid's key, or none when the editor ends.
    const std::optional<std::string>& gridKey() const { return m_gridKey; }

private:
    shell::Globals& m_g;
    bool m_style;
    std::string m_text;
    bool m_closed = false;
    std::optional<std::string> m_gridKey;
};

// The grid: the whole item table in invt's order as the search left it, on the first item found.
class InvtEdLs {
public:
    InvtEdLs(shell::Globals& g, std::string key);

    // The "Key " field.
    const std::string& key() const { return m_key; }
    // The nine columns: field and heading, left to right.
    static const std::vector<std::pair<std::string, std::string>>& columns();

    // The item the grid stands on; none when the search found nothing until the user moves.
    std::optional<std::int64_t> current() const { return m_current; }
    // The user moved to the row of `recno`: invt goes to it, writing the row left.
    void setCurrent(std::int64_t recno);
    // Typing into a cell of the row of `recno`: the text goes into the field as it stands (cut
    // to its width; a number's text read as far as it is a number, else 0). Nothing is checked.
    void edit(std::int64_t recno, std::string_view field, std::string_view text);

    // "Select", a double click, Enter in Part_numbr: the current item's record number in
    // selectedrn (0 with none), the row written, the grid closed; the editor ends.
    void select();
    // "Done", Esc in Part_numbr: selectedrn 0, the row written, the grid closed; a new search
    // window follows.
    void done();

    bool closed() const { return m_closed; }
    bool selected() const { return m_selected; }

private:
    void close();

    shell::Globals& m_g;
    std::string m_key;
    std::optional<std::int64_t> m_current;
    bool m_closed = false;
    bool m_selected = false;
};

} // namespace zentu::records
