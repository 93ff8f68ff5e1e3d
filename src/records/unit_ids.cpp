/*
 * Edits the unit id table one row at a time, with the table's own record position as the place the
 * window is at: the getters read the current row afresh, and each move is a skip, seek or go in
 * the order itemuid. EditSNs checks that the table is open and the user has the rights before the
 * window opens, because the form's methods fetch the table as required. A typed id waits in the
 * row buffer, so methods that search or append call update first.
 */
#include "records/unit_ids.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "records/invt_multi_edit.h"
#include "records/record_packing.h"

namespace zentu::records {

namespace Uid = data::ItemUId;
using engine::OpenTable;
using engine::SeekMode;
using engine::Value;

namespace {

OpenTable& uids(shell::Globals& g) {
    return g.workAreas().required(Uid::kTable, kSNEdit);
}

// Cuts or fills to the exact width. "TENT" at 15 gets eleven blanks, so a prefix search for it
// cannot stop at TENT10.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

} // namespace

void EditSNs(shell::Globals& g, const std::function<void()>& openWindow) {
    // Declared before the work area is changed, so that its destructor runs on each of the returns
    // below.
    orders::lines::CallerPlace caller(g);
    if (!g.workAreas().find(Uid::kTable)) {
        g.dialogs().ok("Cannot Edit Unit Ids.", {"Unit id file is missing."});
        return;
    }
    g.workAreas().select(Uid::kTable);
    uids(g).setOrder("");
    if (!hasMasterRights(g)) {
        g.dialogs().ok(kRestrictedTitle, {kRestricted});
        return;
    }
    openWindow();
}

SNEditForm::SNEditForm(shell::Globals& g, UnitPickListRunner runPickList)
    : m_g(g), m_runPickList(std::move(runPickList)) {
    OpenTable& table = uids(m_g);
    // Erased rows stay reachable, which lets deleted() report on the row shown.
    table.setShowDeleted(true);
    table.setOrder("itemuid");
    table.goTop();
}

std::string SNEditForm::item() const {
    const OpenTable& table = uids(m_g);
    return table.eof() ? std::string() : std::string(engine::trimRight(table.text(Uid::part_numbr)));
}

std::string SNEditForm::description() const {
    return itemDescription(m_g, item());
}

std::string SNEditForm::unitId() const {
    const OpenTable& table = uids(m_g);
    return table.eof() ? std::string() : std::string(engine::trimRight(table.text(Uid::unitid)));
}

bool SNEditForm::deleted() const {
    const OpenTable& table = uids(m_g);
    return !table.eof() && table.isDeleted();
}

void SNEditForm::typeUnitId(const std::string& text) {
    OpenTable& table = uids(m_g);
    if (!table.eof())
        table.replace(Uid::unitid, Value(engine::upper(text)));
}

void SNEditForm::previous() {
    OpenTable& table = uids(m_g);
    table.skip(-1);
    if (table.bof())
        table.goTop();
}

void SNEditForm::next() {
    OpenTable& table = uids(m_g);
    table.skip(1);
    if (table.eof())
        table.goBottom();
}

void SNEditForm::findItem() {
    // 1. One entry per item, from the first stored row of each, erased rows included.
    OpenTable& table = uids(m_g);
    // Writes a typed id before the list is built, since that moves over the table.
    if (!table.eof())
        table.update();
    const std::int64_t shown = table.eof() ? 0 : table.recno();
    shell::PickList list(m_g);
    std::vector<std::string> rows;
    for (const std::string& number : firstOfEachKey(table, Uid::part_numbr))
        rows.push_back(number + ", " + itemDescription(m_g, number));
    list.setRows(rows);
    // An answer left by an earlier list would otherwise pass for a choice when this one is
    // abandoned.
    m_g.gvLkupVal.clear();
    if (m_runPickList)
        m_runPickList(list);

    // 2. The item's first id, or the row shown before.
    table.setOrder("itemuid");
    if (!m_g.gvLkupVal.empty()) {
        // The answer is a whole list row: "TENT, White" yields "TENT", and a row without a comma
        // is taken entire.
        const std::string number = engine::upper(m_g.gvLkupVal.substr(0, m_g.gvLkupVal.find(',')));
        table.seek(Value(padded(number, 15)), SeekMode::Prefix);
    } else if (shown > 0) {
        table.go(shown);
    }
}

void SNEditForm::add() {
    OpenTable& table = uids(m_g);
    // An erased row has been blanked, so it has no item number to give the new one.
    if (deleted()) {
        m_g.dialogs().ok("Deleted Record. Cannot add blank category.", {"No addition made."});
        return;
    }
    const std::string number = table.eof() ? std::string() : table.text(Uid::part_numbr);
    table.update();
    table.append({{std::string(Uid::part_numbr), Value(number)}});
}

void SNEditForm::erase() {
    if (!confirmErase(m_g))
        return;
    OpenTable& table = uids(m_g);
    if (table.eof())
        return;
    // Blanking and marking both go into the row before the one update that writes them.
    table.blankRecord();
    table.deleteRecord();
    table.update();
}

void SNEditForm::removeDeleted() {
    if (!confirmPack(m_g, "To do this you must make sure no other programs using this file are "
                          "running."))
        return;
    OpenTable& table = uids(m_g);
    packExclusively(m_g, table, Uid::kTable);
    table.setOrder("itemuid");
    table.goTop();
}

void SNEditForm::done() {
    OpenTable& table = uids(m_g);
    if (!table.eof())
        table.update();
    m_closed = true;
}

} // namespace zentu::records
