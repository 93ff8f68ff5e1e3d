/*
 * Edits the kit table one row at a time, a kit being the rows that share a kit number and each row
 * naming one component. EditKits checks the table and the user's rights and then opens the window.
 * KitEditForm works directly in the kit work area, so that area's current record is the row shown,
 * and the text methods read from it. Typed values are put into the row and written by update()
 * before steps that read or leave the table, such as the kit list, the pack, the report and
 * closing. Erased rows stay in the table until removeErased() packs it.
 */
#include "records/kits.h"

#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "records/invt_multi_edit.h"
#include "records/record_packing.h"
#include "report/record_source.h"
#include "report/report_writer.h"
#include "shell/open_dbfs.h"

#include <cctype>

namespace zentu::records {

namespace K = data::Kit;
using engine::OpenTable;
using engine::SeekMode;
using engine::Value;

namespace {

constexpr const char* kDeletedTitle = "Deleted Record. Cannot add blank Kit.";

OpenTable& kits(shell::Globals& g) {
    return g.workAreas().required(K::kTable, kKitEdit);
}

// Kit numbers are sought at their full 15 characters, so that a search for "AB" does not stop at
// "AB1".
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

std::string trimmed(const OpenTable& table, std::string_view field) {
    return table.eof() ? std::string() : std::string(engine::trimRight(table.text(field)));
}

} // namespace

void EditKits(shell::Globals& g, const std::function<void()>& openWindow) {
    // Made before the first check, so that the refusals below also give the caller its work area
    // back.
    orders::lines::CallerPlace caller(g);
    if (!g.workAreas().find(K::kTable)) {
        g.dialogs().ok("Cannot Edit Kits.", {"Kit file is missing."});
        return;
    }
    g.workAreas().select(K::kTable);
    kits(g).setOrder("");
    if (!hasMasterRights(g)) {
        g.dialogs().ok(kRestrictedTitle, {kRestricted});
        return;
    }
    openWindow();
}

KitEditForm::KitEditForm(shell::Globals& g, KitEditServices services)
    : m_g(g), m_services(std::move(services)) {
    OpenTable& table = kits(m_g);
    // Erased rows stay in view, and deleted() tells them apart.
    table.setShowDeleted(true);
    table.setOrder("kititem");
    table.goTop();
    // Erased rows sort first.
    while (!table.eof() && engine::isBlank(table.text(K::kit)))
        table.skip();
    // Only blank rows, or none: the form goes back to the top instead of standing past the end.
    if (table.eof())
        table.goTop();
    comeToKit();
}

// Brings the stored kit description in line with the item of the same number, on the current row
// only. An empty description from the item keeps the stored text, and equal texts are not written
// again, so that paging alone does not change a row.
void KitEditForm::comeToKit() {
    OpenTable& table = kits(m_g);
    if (table.eof() || engine::isBlank(table.text(K::kit)))
        return;
    const std::string number = trimmed(table, K::kit);
    const std::string desc = itemDescription(m_g, number);
    if (!desc.empty() && desc != trimmed(table, K::kitdesc))
        table.replace(K::kitdesc, Value(desc));
}

std::string KitEditForm::kit() const {
    return trimmed(kits(m_g), K::kit);
}
std::string KitEditForm::kitDescription() const {
    return trimmed(kits(m_g), K::kitdesc);
}
std::string KitEditForm::component() const {
    return trimmed(kits(m_g), K::item);
}
// Looked up in the items at each call, since the row itself supplies only the component's number.
std::string KitEditForm::componentDescription() const {
    return itemDescription(m_g, component());
}
std::string KitEditForm::quantity() const {
    const OpenTable& table = kits(m_g);
    return table.eof() ? std::string() : std::to_string(table.integer(K::qty));
}
std::string KitEditForm::sequence() const {
    return trimmed(kits(m_g), K::seqcode);
}
bool KitEditForm::notOnInvoice() const {
    const OpenTable& table = kits(m_g);
    return !table.eof() && table.logical(K::notoninvc);
}
bool KitEditForm::zeroPrice() const {
    const OpenTable& table = kits(m_g);
    return !table.eof() && table.logical(K::zeroprice);
}
bool KitEditForm::deleted() const {
    const OpenTable& table = kits(m_g);
    return !table.eof() && table.isDeleted();
}

void KitEditForm::typeQuantity(const std::string& text) {
    OpenTable& table = kits(m_g);
    if (table.eof())
        return;
    // Keeps the first seven digits and drops all other characters: "1,250" gives 1250, "12 pcs"
    // gives 12 and "abc" gives 0. The limit also keeps the conversion from overflowing.
    std::string digits;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < 7)
            digits += c;
    table.replace(K::qty, Value(static_cast<std::int64_t>(digits.empty() ? 0 : std::stoll(digits))));
}

void KitEditForm::typeSequence(const std::string& text) {
    OpenTable& table = kits(m_g);
    // Cut to four characters; a longer text loses its end.
    if (!table.eof())
        table.replace(K::seqcode, Value(text.substr(0, std::min<std::size_t>(text.size(), 4))));
}

void KitEditForm::setNotOnInvoice(bool on) {
    OpenTable& table = kits(m_g);
    if (!table.eof())
        table.replace(K::notoninvc, Value(on));
}

void KitEditForm::setZeroPrice(bool on) {
    OpenTable& table = kits(m_g);
    if (!table.eof())
        table.replace(K::zeroprice, Value(on));
}

// Steps by rows, not by kits. The description is compared with the item only when the step reaches
// another kit, and before the first row the form returns to the first.
void KitEditForm::previous() {
    OpenTable& table = kits(m_g);
    const std::string before = kit();
    table.skip(-1);
    if (table.bof())
        table.goTop();
    if (kit() != before)
        comeToKit();
}

void KitEditForm::next() {
    OpenTable& table = kits(m_g);
    const std::string before = kit();
    table.skip(1);
    // Past the last row the form goes back to it, so there is still a row to show.
    if (table.eof())
        table.goBottom();
    if (kit() != before)
        comeToKit();
}

void KitEditForm::findKit() {
    // 1. The kit list from a copy of the whole table in the temp folder.
    OpenTable& table = kits(m_g);
    // The copy is taken from the table, so the values typed into this row have to be written
    // first.
    if (!table.eof())
        table.update();
    // 0 stands for no row to return to.
    const std::int64_t shown = table.eof() ? 0 : table.recno();
    std::shared_ptr<engine::Store> temp = shell::folderStore(m_g, m_g.tempdir, true);
    // A work table left from an earlier call would be in the way of the copy.
    if (temp->hasTable(kKitsWorkTable))
        temp->eraseTable(kKitsWorkTable);
    table.store().copyTable(K::kTable, *temp, kKitsWorkTable);
    std::vector<std::string> rows;
    {
        // Opened in a block of its own, so that the area is closed before the work table is
        // erased.
        OpenTable copy(temp, kKitsWorkTable, engine::UseMode::Shared, engine::Buffering::None,
                       kKitsWorkTable);
        for (const std::string& number : firstOfEachKey(copy, K::kit, true)) {
            copy.setOrder("kit");
            copy.seek(Value(padded(engine::upper(number), 15)), SeekMode::Prefix);
            rows.push_back(number + ", " + trimmed(copy, K::kitdesc));
        }
    }
    temp->eraseTable(kKitsWorkTable);
    shell::PickList list(m_g);
    list.setRows(rows);
    // Emptied first, so that a list closed without a choice is not read as the previous pick.
    m_g.gvLkupVal.clear();
    if (m_services.runPickList)
        m_services.runPickList(list);

    // 2. The kit's first row, or the row shown before.
    table.setOrder("kititem");
    if (!m_g.gvLkupVal.empty()) {
        const std::string& choice = m_g.gvLkupVal;
        // The line is split at its first comma, the one put in when the rows were built: "K100,
        // Drill, large" gives the number K100 and the description "Drill, large". A choice without
        // a comma is taken whole as the number and leaves the description alone.
        const std::size_t comma = choice.find(',');
        const std::string number = engine::upper(choice.substr(0, comma));
        if (table.seek(Value(padded(number, 15)), SeekMode::Prefix) && comma != std::string::npos)
            table.replace(K::kitdesc, Value(std::string(engine::trim(choice.substr(comma + 1)))));
        else if (table.eof() && shown > 0)
            table.go(shown);
    } else if (shown > 0) {
        // Nothing chosen: changing the order does not decide the row, the remembered record does.
        table.go(shown);
    }

    // 3. A blank description from the kit item.
    if (!table.eof() && engine::isBlank(table.text(K::kitdesc)))
        comeToKit();
}

void KitEditForm::findComponent() {
    if (deleted()) {
        m_g.dialogs().ok(kDeletedTitle, {"No addition made."});
        return;
    }
    // Carries the start value in and the answer out; 0 or less means that nothing was chosen. The
    // chosen item itself is read from the current invt record.
    m_g.selectedrn = 2;
    if (m_services.findItem)
        m_services.findItem();
    OpenTable& items = m_g.workAreas().required(data::Invt::kTable, kKitEdit);
    if (m_g.selectedrn <= 0 || items.eof())
        return;
    // Kits go one level deep: an item that is itself a kit is refused as a component, and the row
    // keeps the one it had.
    if (items.logical(data::Invt::kit)) {
        m_g.dialogs().ok("Note", {"Cannot add kit into another kit, yet."});
        return;
    }
    OpenTable& table = kits(m_g);
    if (!table.eof())
        table.replace(K::item, Value(engine::upper(items.text(data::Invt::part_numbr))));
}

// The new row takes over the number and description of the current one and so joins the same kit;
// component, quantity and sequence are left to be filled in. From a deleted row nothing is added,
// as its kit number has been blanked.
void KitEditForm::addBlank() {
    OpenTable& table = kits(m_g);
    if (deleted()) {
        m_g.dialogs().ok(kDeletedTitle, {"No addition made."});
        return;
    }
    // Both texts are copied before the append, which adds a row that does not have them yet.
    const std::string number = table.eof() ? std::string() : table.text(K::kit);
    const std::string desc = table.eof() ? std::string() : table.text(K::kitdesc);
    if (!table.eof())
        table.update();
    table.append({{std::string(K::kit), Value(number)}, {std::string(K::kitdesc), Value(desc)}});
}

void KitEditForm::erase() {
    if (!confirmErase(m_g))
        return;
    OpenTable& table = kits(m_g);
    if (table.eof())
        return;
    // Blanked as well as marked: the blank kit number is what lets the constructor and
    // removeErased() pass over the row.
    table.blankRecord();
    table.deleteRecord();
    table.update();
}

void KitEditForm::removeErased() {
    // 1. Rows without a kit number are marked first; the mark stands whatever the answer.
    OpenTable& table = kits(m_g);
    if (!table.eof())
        table.update();
    const std::int64_t shown = table.eof() ? 0 : table.recno();
    for (table.goTop(); !table.eof(); table.skip()) {
        // Rows already marked are left alone, so a repeated run writes only what is new.
        if (engine::isBlank(table.text(K::kit)) && !table.isDeleted()) {
            table.deleteRecord();
            table.update();
        }
    }
    // The walk has moved the pointer; if the user declines the pack, the form still shows the same
    // row.
    if (shown > 0)
        table.go(shown);
    if (!confirmPack(m_g, "To do this you must make sure no other programs using this file are "
                          "running."))
        return;

    // 2. The pack, then the first kit again.
    packExclusively(m_g, table, K::kTable);
    // The remembered record number is not used after the pack, which may have removed that row or
    // given it another number. The form starts on the first kit, as at opening.
    table.setOrder("kititem");
    table.goTop();
    while (!table.eof() && engine::isBlank(table.text(K::kit)))
        table.skip();
    if (table.eof())
        table.goTop();
    comeToKit();
}

void KitEditForm::printReport() {
    if (!m_services.writer)
        return;
    OpenTable& table = kits(m_g);
    if (!table.eof())
        table.update();
    const std::string number = padded(engine::upper(kit()), 15);
    // The report rows have the table's fields plus desc for the component's description. The
    // values below are added in this same order, so a field put in here needs its value at the
    // same place there.
    std::vector<engine::FieldDef> fields = table.fields();
    fields.push_back(engine::FieldDef{"desc", engine::FieldType::Character, 45, 0});
    report::MemoryRecordSource rows(fields);
    // The walk uses the form's own work area, so its row and its deleted setting are remembered
    // and put back.
    const std::int64_t shown = table.eof() ? 0 : table.recno();
    const bool showsDeleted = table.showsDeleted();
    // Erased rows are kept out of the printed kit.
    table.setShowDeleted(false);
    if (table.seek(Value(number), SeekMode::Prefix)) {
        // The order keeps a kit's rows together, so the first other number ends the walk. The
        // comparison is in upper case at full width, as in the key.
        for (; !table.eof() && engine::upper(table.text(K::kit)) == number; table.skip()) {
            std::vector<Value> row;
            for (const engine::FieldDef& f : table.fields())
                row.push_back(table.value(f.name));
            row.emplace_back(itemDescription(m_g, table.text(K::item)));
            rows.append(std::move(row));
        }
    }
    // Put back before the move, because the row shown may itself be a deleted one.
    table.setShowDeleted(showsDeleted);
    if (shown > 0)
        table.go(shown);
    report::ReportRun run;
    run.layout = kKitLayout;
    run.preview = true;
    run.values["today"] = Value(m_g.clock().today());
    m_services.writer->run(run, rows);
}

void KitEditForm::done() {
    OpenTable& table = kits(m_g);
    // The last typed values may still be only in the row buffer.
    if (!table.eof())
        table.update();
    m_closed = true;
}

} // namespace zentu::records
