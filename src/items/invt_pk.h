// InvtPk, the one way a user chooses an inventory item: the search dialog "Select Inventory
// Item" (a search by item number, description or category) and, when the search does not hit
// one item exactly, the list of the whole inventory standing on the first match.
//
// Hand-over through selectedrn. In: 2 opens the search dialog first, its field showing
// MiscData.search15c upper-cased; 1 shows the list at once, the caller having written the
// search text (trimmed, upper-cased) into MiscData.search15c and ordered invt by the tag that
// text is searched in; any other value shows nothing and stays the result. Out: 0 when nothing
// was chosen, else the record number of the chosen item with invt standing on it. Either way invt
// is back on the tag it had when InvtPk was entered and gvInvtPkDone is true. (Our engine keeps
// no positioning link from MiscData to invt, so none is left behind.)
//
// Tables, by work area alias: invt (the items; required), miscdata (the search text; required),
// co_ctrl (pnstarters, invtcats) where open, invtcat (the categories) and invtinfo (pictures and
// notes) where open. The picker writes nothing but MiscData and the globals.
//
// Typed text is only ever a key value for the engine's seek: "%" and "_" find only themselves.
//
// The dialogs are controllers here (InvtPkSearch, InvtPkList) and thin Qt windows in
// items/widgets/invt_pk_windows.h; InvtPk runs whichever the loop needs through the openers
// of InvtPkServices, so a test scripts the user's steps without any window.
#pragma once

#include "shell/globals.h"
#include "shell/pick_list.h"
#include "ui/key_traps.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

inline constexpr const char* kInvtPkCaption = "Select Inventory Item";

// The tag a typed search text is searched in: "itemnum" when the text (trimmed, upper-cased)
// begins with a digit or "*", ends with "-", begins with one of the company's pnstarters, or
// gvItemNumLkupOnly is set; "desc" otherwise. The items window's item cell applies the same rule.
std::string searchTag(shell::Globals& g, std::string_view text);

// Style mode: an order-entry type naming none of RENTAL, STORE and SERVICE searches the
// four-character MiscData.search4c under "Enter Style ".
bool styleMode(const shell::Globals& g);

// Shows a "Select One" pick list modally; gvLkupVal holds the answer when it returns.
using PickListRunner = std::function<void(shell::PickList&)>;

class InvtPkSearch;
class InvtPkList;

struct InvtPkServices {
    // Each shows its dialog modally and returns when the controller is closed.
    std::function<void(InvtPkSearch&)> runSearch;
    std::function<void(InvtPkList&)> runList;
    PickListRunner runPickList;
    // F3 is taken for the list while it is open; null: F3 is not trapped.
    ui::KeyTraps* keyTraps = nullptr;
    // Where the item information window "InvtInfo" is opened by name; null: it never opens.
    ui::WindowRegistry* windows = nullptr;
};

// Runs the picker loop on selectedrn as the file comment says.
void InvtPk(shell::Globals& g, const InvtPkServices& services);

// Where the list opens: on the first item whose key begins with `key` in invt's order, or
// with no item current when there is no key (a search that found nothing).
struct ListRequest {
    std::optional<std::string> key;
};

// The search dialog. Made when the dialog opens: the field takes MiscData's search text
// upper-cased (written back so) and, outside the style mode, invt is put on "itemnum" when that
// text begins with a digit or "*" or ends with "-", else on "desc".
class InvtPkSearch {
public:
    static constexpr const char* kXItem = "Cannot get X item.";
    static constexpr const char* kXItemTitle = "Invalid Item specified";

    // `callerTag` is the tag invt had when InvtPk was entered: an abandoned category choice
    // puts it back.
    InvtPkSearch(shell::Globals& g, const InvtPkServices& services, std::string callerTag);

    bool styleMode() const { return m_style; }
    std::string label() const { return m_style ? "Enter Style " : "Enter Item "; }
    std::size_t fieldWidth() const { return m_style ? 4 : 15; }
    // "By Category" shows when the company uses inventory categories and invtcat is open.
    bool showsByCategory() const { return m_categories; }

    // The search field, bound to MiscData.search15c (style mode: search4c): typing writes it,
    // upper-cased and cut to the field's width.
    const std::string& text() const { return m_text; }
    void typeText(std::string_view text);

    // The two category fields: shown once a category was chosen, hidden again when the search
    // field or "By Category" gets the focus.
    bool categoryShown() const { return m_categoryShown; }
    const std::string& categoryDescription() const { return m_categoryDescription; }
    const std::string& categoryPrefix() const { return m_categoryPrefix; }
    void fieldFocused() { m_categoryShown = false; }

    // The dialog first gets the focus: with gvInvtPkCat1st set, clears it and runs By Category.
    void firstFocus();
    // "Search for Item", Enter in the field.
    void searchForItem();
    // "Abandon", Esc in the field.
    void abandon();
    // "By Category": the "Select One" list over InvtCat.sdprefix in shortdesc order, on the
    // first category whose short description begins with the field's text.
    void byCategory();

    bool closed() const { return m_closed; }
    // After closing: the exact hit's record number, or a list request, or neither (abandoned).
    std::optional<std::int64_t> hit() const { return m_hit; }
    const std::optional<ListRequest>& listRequest() const { return m_list; }

private:
    void writeField(const std::string& text);
    void closeWithList(std::optional<std::string> key);

    shell::Globals& m_g;
    const InvtPkServices& m_services;
    std::string m_callerTag;
    bool m_style;
    bool m_categories;
    std::string m_text;
    bool m_categoryShown = false;
    std::string m_categoryDescription;
    std::string m_categoryPrefix;
    bool m_closed = false;
    std::optional<std::int64_t> m_hit;
    std::optional<ListRequest> m_list;
};

// The result list: the whole of invt in its current order, positioned by the request. Made when
// the list opens: sets gvInvtPkDone and takes F3 over until it is destroyed.
class InvtPkList {
public:
    static constexpr const char* kDescHeading =
        "Desc - F3 or right click on a description to see RizeZara.";
    static constexpr const char* kMarkerNote =
        "This label means you can right click on a description to see the RizeZara material.";
    static constexpr const char* kNoInfoFile = "No RizeZara file yet.";

    InvtPkList(shell::Globals& g, const InvtPkServices& services, const ListRequest& request);
    ~InvtPkList();
    InvtPkList(const InvtPkList&) = delete;
    InvtPkList& operator=(const InvtPkList&) = delete;

    // The "Key " field: the search text, trimmed.
    const std::string& key() const { return m_key; }
    // The nine columns: field and heading.
    static const std::vector<std::pair<std::string, std::string>>& columns();

    // The current item, by record number; none after a search that found nothing until the user
    // moves to a row.
    std::optional<std::int64_t> current() const { return m_current; }
    // The user moved to the row of `recno`: invt goes to it.
    void setCurrent(std::int64_t recno);

    // "Select", a double click, Enter in the item-number column: with an item current, closes
    // with it; with none, nothing happens and the list stays open.
    void select();
    // "Abandon", Esc in the item-number column or on the Abandon button.
    void abandon();
    // F3 and a right click on a description: the current item's information window.
    void itemInfo();
    // A click on the framed marker.
    void markerClicked();

    bool closed() const { return m_closed; }
    std::optional<std::int64_t> selected() const { return m_selected; }

private:
    shell::Globals& m_g;
    const InvtPkServices& m_services;
    std::string m_key;
    std::optional<std::int64_t> m_current;
    std::optional<ui::KeyTrapOverride> m_f3;
    bool m_closed = false;
    std::optional<std::int64_t> m_selected;
};

} // namespace zentu::items
