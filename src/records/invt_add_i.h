// InvtAddI, the "Inventory Quick Add Form": new items one after another, each numbered by the
// user, optionally starting as a copy of the item shown before ("Super Easy Entry?").
//
// Any user adds items here. The record the window opens on is an existing item, which only users
// with the rights of the item editor (MASTER, ADMIN) may change: for anyone else it is shown
// read-only, and only the items added in this window are editable.
//
// The window works on the current record of invt in its row buffer, as the item editor does:
// leaveField writes into the buffer, and the buffer reaches the table when another item is added
// and when the window closes. New numbers pass claimItemNumber (records/item_numbering.h).
//
// A copy takes the item's description, prices, categories, options and on hand (with the kit and
// unit-id flags); what belongs to the copied item's own history starts empty: committed, on
// order, dedicated, the two on-hand copies, the sales months and totals, the last dates, the
// rollover date, the last invoice and the report key; the store code is this location's.
//
// Tables, by work area alias: invt (required), co_ctrl where open.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>
#include <string_view>

namespace zentu::records {

// The procedure of the bar "Add Inventory Quickly": invt selected in its item-number order for
// the window, then the caller's work area and order selected again.
void InvtAddI(shell::Globals& g, const std::function<void()>& openWindow);

class InvtAddIForm {
public:
    static constexpr const char* kCaption = "Inventory Quick Add Form";

    explicit InvtAddIForm(shell::Globals& g);

    // desc, or desc27_1 for an order-entry type naming none of RENT, STORE, SERVICE.
    std::string_view descriptionField() const { return m_descField; }
    // Whether the record shown may be changed: always for an item added here.
    bool editable() const { return m_editable; }
    bool itemEnabled() const { return m_itemEnabled; }
    // The field as its box shows it (see InvtEdit::shown).
    std::string shown(std::string_view field) const;
    const std::string& addQtyText() const { return m_addQty; }
    // The box that should have the focus after the last action; empty when it may go on.
    const std::string& focusRequest() const { return m_focus; }
    bool closed() const { return m_closed; }

    // "Add an Item".
    void addItem();
    void enterItem();
    // False keeps the focus in the Item box.
    bool leaveItem(const std::string& typed);
    // Any other box left holding `typed`; ignored while the record is read-only.
    void leaveField(std::string_view field, const std::string& typed);
    void leaveAddQty(const std::string& typed);
    // "Quit", the close box, Esc: the record is written and the window closes.
    void quit();

private:
    engine::OpenTable& invt() const;

    shell::Globals& m_g;
    std::string m_descField;
    bool m_editable = false;
    bool m_itemEnabled = false;
    std::string m_remembered;
    std::string m_addQty;
    std::string m_focus;
    bool m_closed = false;
};

} // namespace zentu::records
