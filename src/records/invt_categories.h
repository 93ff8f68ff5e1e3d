// The inventory categories: InvtCatEd, the menu procedure, and the modeless window InvtCatE
// ("Inventory Category Form") over InvtCat, one category at a time.
//
// Every operation of the window works on the work area "invtcat" (InvtCat, opened shared with
// row buffering by start-up), whichever table another window has selected meanwhile. Typing
// goes into the row buffer; the row reaches the table when the window moves to another one or
// closes.
//
// Prefixes are digits only (the item editor builds item numbers from them); nothing else is
// refused: blank and repeated prefixes are stored as typed.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::engine {
class OpenTable;
}
namespace zentu::report {
class ReportWriter;
}
namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::records {

inline constexpr const char* kInvtCatE = "InvtCatE";
inline constexpr const char* kInvtCatCaption = "Inventory Category Form";
inline constexpr const char* kInvtCatsLayout = "invtcats";

// The menu procedure: remembers the selected work area and its order, selects InvtCat in the
// order "prefix", opens InvtCatE by name (or brings the open one to the front) and selects the
// remembered area and order again. The window stays open beside the others; this returns at once.
void InvtCatEd(shell::Globals& g, ui::WindowRegistry& windows);

enum class CategorySort { Prefix, ShortDesc, LongDesc };

// The pick-list text of a category: its short description in its full 15 characters, a comma
// and its prefix in its 4 (TENTS and 0300 give "TENTS          ,0300").
std::string categoryPickText(std::string_view shortdesc, std::string_view prefix);

class InvtCatForm {
public:
    // `writer` previews "Print List"; null: the button does nothing. On an empty table one blank
    // category is appended, so that there is a row to fill in.
    InvtCatForm(shell::Globals& g, report::ReportWriter* writer);

    // A box's text: the field's value trimmed on the right, the numbers as whole numbers; empty
    // boxes past the last category (after a pack removed the one shown).
    std::string box(std::string_view field) const;
    // Typing into a box. Prefix keeps up to 4 digits and drops anything else; Shortdesc up to 15
    // characters, upper-cased; Low Value and Hi Val:ue up to 4 digits; Separator one character.
    void type(std::string_view field, std::string_view text);
    // Leaving a box: Prefix, Shortdesc and Longdesc rebuild sdprefix (changed or not); Low Value
    // at 0 becomes 1, Hi Val:ue at 0 becomes 9999.
    void leave(std::string_view field);
    // A click in the Separator box: a blank one gets "-".
    void clickSeparator();

    CategorySort sort() const { return m_sort; }
    // The order Previous and Next follow; the shown category stays.
    void sortBy(CategorySort sort);

    // "Add A Blank Record To Be Filled In": a blank category, shown; the window puts the focus
    // in Prefix.
    void addBlank();
    // "Erase Data & Mark as Deleted": after the question, every field blanked and the record
    // marked deleted; it stays shown. Items numbered from it keep their numbers.
    void erase();
    // "Remove Items Marked Deleted": after the question, InvtCat taken for exclusive use and
    // packed, the note shown, shared use with row buffering in the order "prefix" again, and the
    // category of the prefix shown before found again (a blank prefix: the first blank one, or
    // none). Another workstation holding the table throws engine::TableInUse with nothing
    // packed and the table shared as before.
    void removeDeleted();
    // "Previous" and "Next": one category back or on; at the ends the category stays and the
    // note "At top" or "At bottom" shows for 2 seconds.
    void previous();
    void next();
    // "Print List": the layout invtcats previewed over the categories in the window's order,
    // erased ones left out; the shown category stays.
    void printList();
    // "Done": the shown row written; the window closes.
    void done();
    bool closed() const { return m_closed; }

private:
    engine::OpenTable& categories() const;
    void rebuildPickText();

    shell::Globals& m_g;
    report::ReportWriter* m_writer;
    CategorySort m_sort = CategorySort::Prefix;
    bool m_closed = false;
};

} // namespace zentu::records
