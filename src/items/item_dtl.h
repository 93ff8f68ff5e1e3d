// ItemDtl, "Item Detail (Esc to close form)": the stored fields of the current working line, the
// fields the line change copied from the item editable and written into the line at once.
// Nothing is booked or priced again here, with one exception: a discount changed here sets
// the line's extension by the line settings' rule (items/line_settings.h), so that the line
// never shows a discount its extension does not carry. Plain C++: the Qt dialog
// (items/widgets/item_dtl_dialog.h) forwards every event here.
#pragma once

#include "items/invt_pk.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::items {

inline constexpr const char* kItemDtl = "ItemDtl";

struct ItemDtlServices {
    // The company password dialog GetPswd1; a match leaves selectedrn 2.
    std::function<void()> getPswd1;
    PickListRunner runPickList;
};

class ItemDtl {
public:
    static constexpr const char* kCaption = "Item Detail (Esc to close form)";
    static constexpr const char* kPasswordNote =
        "Password required to change the subrented amount.";

    // Requires: tmpitems open on the line shown.
    ItemDtl(shell::Globals& g, ItemDtlServices services);

    // Whether Esc in the box bound to `field` closes the dialog: every text and memo box but
    // source, subcount, subvendnum, subemp, misccat and ovbokemp.
    static bool escCloses(std::string_view field);
    // The overbooking employee shows only in multi-site operation.
    bool showsOverbookingEmployee() const;

    // An editable box left with `typed`: written into the line at once (upper-cased where the
    // field is kept in capitals; a number box reads text that is no number as 0). The
    // discount also sets the extension.
    void fieldLeft(std::string_view field, const std::string& typed);
    void checkBox(std::string_view field, bool ticked);

    // The sub count box got the focus: the company password is asked for. False when it was
    // not given: "Incorrect Password." has been shown and the focus goes to "Source:".
    bool subCountEntered();
    // A sub count typed: false (and nothing written) when it exceeds the ship quantity.
    bool subCountTyped(const std::string& typed);

    // The sales-category list: a printable key, a right click, or leaving the box with a value
    // other than RENT or SALE. Refused for a subrented line.
    void salesCatList();
    // Leaving the sales-category box: the list when the value is neither RENT nor SALE.
    void salesCatLeft();

    // A click on "No Deplete": the note only; the mark stays.
    void noDepleteClicked();

private:
    shell::Globals& m_g;
    ItemDtlServices m_services;
};

} // namespace zentu::items
