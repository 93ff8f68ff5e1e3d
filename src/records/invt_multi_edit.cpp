/*
 * Runs the multi-item editor as a loop of two controllers: InvtPkBy sets the order of invt and
 * seeks the first match, then InvtEdLs edits from wherever that left the table. They share the
 * work area invt, the search text in miscdata and selectedrn. The search hands over its key as an
 * optional: no key ends the loop, while an empty one still opens the grid. In the grid, select
 * ends the loop and done leads to a fresh search.
 */
#include "records/invt_multi_edit.h"

#include "data/control.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "items/invt_pk.h"
#include "orders/line_booking.h"

#include <algorithm>
#include <cstdlib>

namespace zentu::records {

namespace Item = data::Invt;
using engine::OpenTable;
using engine::Value;

namespace {

OpenTable& items(shell::Globals& g) {
    return g.workAreas().required(Item::kTable, "EditPNs");
}

OpenTable& miscData(shell::Globals& g) {
    return g.workAreas().required(data::MiscData::kTable, "EditPNs");
}

std::string trimmedUpper(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// What a typed cell stores in `field`: texts cut to the width, numbers read as far as the text
// is one. Nothing is refused, so the grid takes whatever the inventory manager types.
Value typedValue(const engine::FieldDef& field, std::string_view text) {
    // The field's type decides how text is read. For numbers strtod stops at the first character
    // that doesn't fit: "12abc" gives 12, "abc" gives 0, and "7.9" in an integer field is cut to
    // 7.
    switch (field.type) {
    case engine::FieldType::Numeric:
    case engine::FieldType::Currency:
    case engine::FieldType::Integer: {
        const std::string digits(engine::trim(text));
        const double number = std::strtod(digits.c_str(), nullptr);
        if (field.type == engine::FieldType::Integer)
            return Value(static_cast<std::int64_t>(number));
        return Value(number);
    }
    case engine::FieldType::Logical:
        // Only the first character counts, in either case: "yes" and "T" are true, while an empty
        // cell or one starting with a space is false.
        return Value(!text.empty() && (engine::upper(text.front()) == 'Y' ||
                                       engine::upper(text.front()) == 'T'));
    default:
        break;
    }
    // Text is cut but not trimmed, so leading blanks are stored as typed. A field without a
    // positive width is not cut.
    if (field.width > 0 && text.size() > static_cast<std::size_t>(field.width))
        text = text.substr(0, static_cast<std::size_t>(field.width));
    return Value(text);
}

} // namespace

bool hasMasterRights(const shell::Globals& g) {
    const std::string rights = engine::upper(engine::trim(g.gvUserRights));
    return rights.starts_with("MASTER") || rights.starts_with("ADMIN");
}

void EditPNs(shell::Globals& g, const MultiEditServices& services) {
    // 1. The rights.
    if (!hasMasterRights(g)) {
        g.dialogs().ok(kRestrictedTitle, {kRestricted});
        return;
    }

    // 2. The search window and the grid, in turn, until one of them ends the editor.
    OpenTable& invt = items(g);
    {
        // The caller's place is restored at the end of this block, before the last setOrder. With
        // the steps the other way round, a caller standing in invt could bring its own order back
        // over "itemnum".
        orders::lines::CallerPlace caller(g);
        g.workAreas().select(Item::kTable);
        invt.setOrder("itemnum");
        // Cleared before the first search, so that leaving by Done without ever opening a grid
        // also returns 0.
        g.selectedrn = 0;
        for (;;) {
            InvtPkBy search(g);
            services.runSearch(search);
            if (!search.gridKey())
                break;
            InvtEdLs grid(g, *search.gridKey());
            services.runGrid(grid);
            if (grid.selected())
                break;
        }
    }

    // 3. Look-ups elsewhere find items by number again.
    invt.setOrder("itemnum");
}

InvtPkBy::InvtPkBy(shell::Globals& g) : m_g(g), m_style(items::styleMode(g)) {
    OpenTable& misc = miscData(g);
    const std::string_view field = m_style ? data::MiscData::search4c : data::MiscData::search15c;
    m_text = engine::upper(engine::trimRight(misc.text(field)));
    // The upper-cased text is written back at once, so the record and the box agree even if
    // nothing is typed.
    misc.replace(field, Value(m_text));
}

void InvtPkBy::typeText(std::string_view text) {
    // The text is cut before it is stored: with a width of 4, "abcdef" becomes "ABCD" in both the
    // member and miscdata.
    m_text = engine::upper(text.substr(0, std::min(text.size(), fieldWidth())));
    miscData(m_g).replace(m_style ? data::MiscData::search4c : data::MiscData::search15c,
                          Value(m_text));
}

void InvtPkBy::searchBy(MultiSearch option) {
    // 1. The text.
    const std::string text = trimmedUpper(m_text);

    // 2. The order.
    OpenTable& invt = items(m_g);
    switch (option) {
    case MultiSearch::PartNumber:
        invt.setOrder("itemnum");
        break;
    case MultiSearch::Description:
        invt.setOrder("desc");
        break;
    case MultiSearch::CategoryAbbreviation:
        // Tested before setOrder, so the order stays as it was, and the early return leaves
        // m_closed false and the window open.
        if (!invt.hasTag("abbrcat")) {
            m_g.dialogs().ok(kNoTagTitle, {kNoTag});
            return;
        }
        invt.setOrder("abbrcat");
        break;
    }

    // 3. The first match, the text kept for the grid.
    if (text.empty()) {
        invt.goTop();
    } else {
        // A prefix match lets "AB" land on the first key beginning with AB in the order just
        // chosen. If nothing matches, the grid starts with no current item.
        invt.seek(Value(text), engine::SeekMode::Prefix);
    }
    // Written to search15c even when the box itself works on search4c.
    miscData(m_g).replace(data::MiscData::search15c, Value(text));

    // 4. On to the grid.
    m_gridKey = text;
    m_closed = true;
}

void InvtPkBy::done() {
    m_gridKey.reset();
    m_closed = true;
}

InvtEdLs::InvtEdLs(shell::Globals& g, std::string key) : m_g(g), m_key(std::move(key)) {
    const OpenTable& invt = items(g);
    // At end of file there is no record number to keep, so m_current stays empty and select would
    // return 0.
    if (!invt.eof())
        m_current = invt.recno();
}

const std::vector<std::pair<std::string, std::string>>& InvtEdLs::columns() {
    static const std::vector<std::pair<std::string, std::string>> kColumns = {
        {std::string(Item::part_numbr), "Part_numbr"}, {std::string(Item::abbrcat), "Cat."},
        {std::string(Item::salescat), "Salescat"},     {std::string(Item::desc), "Desc"},
        {std::string(Item::weight), "Weight"},         {std::string(Item::price), "Price"},
        {std::string(Item::per_qty), "Per_qty"},       {std::string(Item::taxable), "Taxable"},
        {std::string(Item::on_hand), "On_hand"},
    };
    return kColumns;
}

void InvtEdLs::setCurrent(std::int64_t recno) {
    OpenTable& invt = items(m_g);
    // Further cells typed into the same row cause no move, so their changes gather in one row
    // buffer. The eof test comes first because recno names no item there.
    if (invt.eof() || invt.recno() != recno)
        invt.go(recno);
    m_current = recno;
}

void InvtEdLs::edit(std::int64_t recno, std::string_view field, std::string_view text) {
    setCurrent(recno);
    OpenTable& invt = items(m_g);
    // The field definition comes from the open table, so its type and width there govern the
    // conversion.
    invt.replace(field, typedValue(invt.field(field), text));
}

void InvtEdLs::close() {
    OpenTable& invt = items(m_g);
    // Both ways out of the grid pass here, because the last row edited has no later move to write
    // it.
    if (!invt.eof() && invt.isModified())
        invt.update();
    m_closed = true;
}

void InvtEdLs::select() {
    m_g.selectedrn = m_current.value_or(0);
    m_selected = true;
    close();
}

void InvtEdLs::done() {
    m_g.selectedrn = 0;
    close();
}

} // namespace zentu::records
