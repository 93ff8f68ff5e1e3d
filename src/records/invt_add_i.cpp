/*
 * Runs quick entry of new inventory items through the row buffer of the current invt record.
 * addItem writes what is pending, appends a blank or copied record and opens the item box;
 * leaveItem then claims a number for that record or deletes it. The other boxes change the buffer,
 * and quit writes it. Two flags carry the state between calls: m_editable lets fields be changed,
 * and m_itemEnabled is set by addItem and cleared once the number is claimed or the record
 * deleted.
 */
#include "records/invt_add_i.h"

#include "data/company.h"
#include "data/inventory.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "records/invt_edit.h"
#include "records/item_numbering.h"

#include <cmath>

namespace zentu::records {

using engine::OpenTable;
using engine::Value;
namespace Invt = data::Invt;

namespace {

// The text is upper-cased but the part is not, so the part must be passed in capitals.
bool holds(std::string_view text, std::string_view part) {
    return engine::upper(text).find(part) != std::string::npos;
}

// What a copy does not take from the item it copies: its own history.
bool startsEmptyInCopy(std::string_view field) {
    // Built once, on the first call: 17 fixed names plus 12 months in two series make 41.
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f = {
            std::string(Invt::part_numbr), std::string(Invt::committed),
            std::string(Invt::on_order),   std::string(Invt::dedicated),
            std::string(Invt::onhand_l1),  std::string(Invt::onhand_l2),
            std::string(Invt::ptd_qty),    std::string(Invt::ytd_qty),
            std::string(Invt::priorytd),   std::string(Invt::b4priorytd),
            std::string(Invt::last_order), std::string(Invt::last_rcpt),
            std::string(Invt::last_sale),  std::string(Invt::rolldate),
            std::string(Invt::contractno), std::string(Invt::vndr_part),
            std::string(Invt::storecd)};
        for (int n = 1; n <= 12; ++n) {
            f.push_back(Invt::month(n));
            f.push_back(Invt::pymonth(n));
        }
        return f;
    }();
    for (const std::string& f : fields)
        if (engine::sameInAnyCase(f, field))
            return true;
    return false;
}

std::string storeCode(shell::Globals& g) {
    return g.gvStoreCd.empty() ? items::companyText(g, data::CoCtrl::storecd) : g.gvStoreCd;
}

} // namespace

void InvtAddI(shell::Globals& g, const std::function<void()>& openWindow) {
    engine::SelectionGuard selection(g.workAreas());
    const OpenTable* caller = g.workAreas().selected();
    // Alias and order are kept as copies and the area is looked up again afterwards, because a
    // pointer would dangle if the window closed that area. With nothing selected the alias is
    // empty and no order is put back.
    const std::string callerAlias = caller ? caller->alias() : std::string();
    const std::string callerOrder = caller ? caller->order() : std::string();
    g.workAreas().select(Invt::kTable);
    openWindow();
    if (OpenTable* back = callerAlias.empty() ? nullptr : g.workAreas().find(callerAlias))
        back->setOrder(callerOrder);
}

InvtAddIForm::InvtAddIForm(shell::Globals& g) : m_g(g) {
    invt().setOrder("itemnum");
    // The match is on part of the text: "Rental" becomes "RENTAL", which contains RENT and gives
    // desc, while "Sales" matches none of the three and gives desc27_1.
    m_descField = holds(m_g.OEType, "RENT") || holds(m_g.OEType, "STORE") ||
                          holds(m_g.OEType, "SERVICE")
                      ? std::string(Invt::desc)
                      : std::string(Invt::desc27_1);
    m_editable = !invt().eof() && (shell::startsWith(m_g.gvUserRights, "MASTER") ||
                                   shell::startsWith(m_g.gvUserRights, "ADMIN"));
}

OpenTable& InvtAddIForm::invt() const {
    return m_g.workAreas().required(Invt::kTable, "InvtAddI");
}

std::string InvtAddIForm::shown(std::string_view field) const {
    return shownValue(invt(), field);
}

void InvtAddIForm::addItem() {
    OpenTable& items = invt();
    m_g.workAreas().select(Invt::kTable);
    const bool copy = !items.eof() &&
                      m_g.dialogs().ask("Super Easy Entry?",
                                        {"Do you want to duplicate the fields from the last item?"},
                                        platform::Buttons::YesNo, 1) == platform::Answer::Yes;
    engine::RecordValues values;
    if (copy) {
        // The old record's values must be gathered before the append below makes the new record
        // current. Memo fields are not copied.
        for (auto& [field, value] : items.scatter()) {
            if (items.field(field).type != engine::FieldType::Memo && !startsEmptyInCopy(field))
                values.emplace_back(field, value);
        }
    }
    // The copy loop skips storecd, so the value enters the list once, for blank and copied items
    // alike.
    if (items.fieldIndex(Invt::storecd))
        values.emplace_back(std::string(Invt::storecd), Value(storeCode(m_g)));
    if (!items.eof())
        items.update();
    items.append(values);
    // The new record goes to the table at once, still without an item number, so abandoning it
    // later means deleting it.
    items.update();
    m_editable = true;
    m_itemEnabled = true;
    m_addQty.clear();
    items.setOrder("itemnum");
    m_focus = Invt::part_numbr;
}

void InvtAddIForm::enterItem() {
    m_focus.clear();
    // leaveItem takes an empty remembered number to mean that the record was never numbered, and
    // may then delete it. This must therefore run for the current record before leaveItem does.
    m_remembered = std::string(engine::trimRight(invt().text(Invt::part_numbr)));
}

bool InvtAddIForm::leaveItem(const std::string& typed) {
    if (!m_itemEnabled)
        return true;
    OpenTable& items = invt();
    // Numbers are compared and claimed in one form: " ab12 " becomes "AB12".
    const std::string number = engine::upper(engine::trim(typed));
    if (number.empty()) {
        // Abandoning is offered just for a record that had no number on entry. Answering anything
        // but Yes, or clearing an existing number, falls through to the message and keeps the
        // focus in the box.
        if (m_remembered.empty() &&
            m_g.dialogs().ask("Confirmation required.", {"Abandon addition of new item?"}) ==
                platform::Answer::Yes) {
            m_itemEnabled = false;
            m_editable = false;
            items.deleteRecord();
            items.update();
            return true;
        }
        m_g.dialogs().ok("A blank item number is not permitted.",
                         {"Please specify new item number."});
        return false;
    }
    if (claimItemNumber(items, number) == NumberClaim::Taken) {
        if (m_g.dialogs().ask("Cannot add this item.  Item already exists.",
                              {"Do you want to enter another item number."}) ==
            platform::Answer::Yes)
            return false;
        // Declining another number deletes a record that had none. One that already had a number
        // is kept, and its item box stays enabled.
        if (m_remembered.empty()) {
            m_itemEnabled = false;
            m_editable = false;
            items.deleteRecord();
            items.update();
        }
        return true;
    }
    // Any result other than Taken ends number entry, so later calls return at the top until
    // addItem enables the box again.
    m_itemEnabled = false;
    return true;
}

void InvtAddIForm::leaveField(std::string_view field, const std::string& typed) {
    if (!m_editable || invt().eof())
        return;
    invt().replace(field, typedValue(invt(), field, typed));
}

void InvtAddIForm::leaveAddQty(const std::string& typed) {
    m_addQty = typed;
    // Fractions are cut toward zero: 2.9 adds 2 and -1.5 takes off 1, while 0.4 becomes 0 and
    // changes nothing.
    const double n = std::trunc(typedNumber(typed));
    if (!m_editable || invt().eof() || n == 0)
        return;
    invt().add(Invt::on_hand, n);
    // The box goes back to 0 so that leaving it again does not add the same quantity twice.
    m_addQty = "0";
}

void InvtAddIForm::quit() {
    if (!invt().eof())
        invt().update();
    m_closed = true;
}

} // namespace zentu::records
