// XItmFrm, "X Item Form": the editor of a text line (item number "X"), whose text, quantity,
// price, cost and the other money fields the user gives by hand; and PickSCat, "Select a
// Category", which makes the user say whether a line is rented or sold. Plain C++: the Qt
// dialogs (items/widgets/x_itm_frm_dialog.h) forward every event here.
#pragma once

#include "items/invt_pk.h"
#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::ui {
class WindowRegistry;
}

namespace zentu::items {

inline constexpr const char* kXItmFrm = "XItmFrm";
inline constexpr const char* kPickSCat = "PickSCat";

struct XItmFrmServices {
    // Opens PickSCat (modal; returns when it closes).
    std::function<void()> pickSCat;
    PickListRunner runPickList;
};

class XItmFrm {
public:
    static constexpr const char* kCaption = "X Item Form";

    // Requires: tmpitems open on the line edited, tmporder and co_ctrl open.
    XItmFrm(shell::Globals& g, XItmFrmServices services);

    // Opening: the order marked changed; a new line's source and discount; the time unit and
    // time quantity ("FLAT RATE" and 1, or the order's).
    void open();
    // Whether the time unit and time quantity can be edited (and reached by Tab).
    bool timeEditable() const { return !m_g.gvCoFlatRate; }
    bool showsNotOnPick() const;

    // A box left with `typed`, written into the line (upper-cased for source, salescat and
    // timeunit). The price also goes into price2 when it changed, and clears nonewprice.
    void fieldLeft(std::string_view field, const std::string& typed);
    // "Quantity Subrented " typed: false (nothing written) when above the quantity.
    bool subCountTyped(const std::string& typed);
    // The "Taxable" box as it is shown: taxsw, first set from taxstatus while it is false.
    bool taxableShown();
    void taxableTicked(bool ticked);
    // A right click on "Time Unit": the time-unit list; a chosen unit becomes the line's.
    void timeUnitList();

    // Closing, however the editor closes; runs once. The line's category (PickSCat in a
    // rental start mode), discount, price, extension, ship and dedicated quantities and its
    // description from the first line of its text.
    void close();
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    XItmFrmServices m_services;
    bool m_closed = false;
};

// PickSCat on the current tmpitems line and the current invt record, which the caller
// positions on the line's item.
class PickSCat {
public:
    static constexpr const char* kCaption = "Select a Category";

    explicit PickSCat(shell::Globals& g);

    // The item number and description show unless the line is a text line ("X" and a blank).
    bool showsItem() const;
    std::string itemNumber() const;
    std::string description() const;

    // "Sale" or "Rent": writes the category into the line and, for an inventory line, into
    // the item (under its lock, at once); the caller's work area comes back; it closes.
    void choose(bool rent);
    bool closed() const { return m_closed; }

private:
    bool isTextLine() const;

    shell::Globals& m_g;
    bool m_closed = false;
};

} // namespace zentu::items
