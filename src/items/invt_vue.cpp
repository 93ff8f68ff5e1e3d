/*
 * Takes a snapshot of the current inventory record and holds it as display text. The constructor
 * does all the reading: it picks the description field by order type, fills the boxes, then
 * formats and totals the two years of monthly figures. The accessors afterwards return stored
 * strings and do not touch the table, so later moves of invt cannot change the view. A new item
 * needs a new object.
 */
#include "items/invt_vue.h"

#include "data/inventory.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "report/picture.h"

namespace zentu::items {

namespace {

namespace Item = data::Invt;

// Trimmed on both sides, so that no padding from the picture reaches the box.
std::string shown(const engine::OpenTable& invt, std::string_view field, std::string_view picture) {
    return std::string(engine::trim(report::formatValue(invt.value(field), picture)));
}

// The form follows the type of the field: Y or N for a logical one, text without trailing blanks
// for character and memo, and the others through an empty picture. A field the table lacks gives
// an empty text, and that test must precede the request for its definition.
std::string asStored(const engine::OpenTable& invt, std::string_view field) {
    if (!invt.fieldIndex(field))
        return {};
    const engine::FieldDef& def = invt.field(field);
    if (def.type == engine::FieldType::Logical)
        return invt.logical(field) ? "Y" : "N";
    if (def.type == engine::FieldType::Character || def.type == engine::FieldType::Memo)
        return std::string(engine::trimRight(invt.text(field)));
    return std::string(engine::trim(report::formatValue(invt.value(field), "")));
}

std::string firstOf(const std::string& text, std::size_t width) {
    return text.substr(0, width);
}

} // namespace

InvtVue::InvtVue(shell::Globals& g) {
    const engine::OpenTable& invt = orders::lines::inventory(g);
    m_recno = invt.recno();
    const std::string oeType = engine::upper(g.OEType);
    // The reverse of the picker's style mode test: a type naming one of the three words shows
    // desc, the others desc27_1. The two tests must change together.
    const bool ownDesc = oeType.find("RENTAL") != std::string::npos ||
                         oeType.find("STORE") != std::string::npos ||
                         oeType.find("SERVICE") != std::string::npos;
    const std::string descField(ownDesc ? Item::desc : Item::desc27_1);
    const auto text = [&](std::string_view field) {
        return std::string(engine::trimRight(invt.text(field)));
    };
    // The widths cut the stored text, so a 20-character part number shows its first 15. The
    // message goes in whole, with neither trimming nor cutting.
    m_boxes = {
        {"Item", std::string(Item::part_numbr), firstOf(text(Item::part_numbr), 15)},
        {"Abbrcat:", std::string(Item::abbrcat), firstOf(text(Item::abbrcat), 4)},
        {"Desc:", descField, firstOf(text(descField), 27)},
        {"Size:", std::string(Item::size), firstOf(text(Item::size), 15)},
        {"On Hand", std::string(Item::on_hand), shown(invt, Item::on_hand, "9,999,999")},
        {"Committed", std::string(Item::committed), shown(invt, Item::committed, "9,999,999")},
        {"Dedicated", std::string(Item::dedicated), asStored(invt, Item::dedicated)},
        {"On Order", std::string(Item::on_order), shown(invt, Item::on_order, "9,999,999")},
        {"Price", std::string(Item::price), shown(invt, Item::price, "9,999,999.99")},
        {"Cost", std::string(Item::cost), shown(invt, Item::cost, "9,999.99999")},
        {"Weight", std::string(Item::weight), shown(invt, Item::weight, "999,999.999")},
        {"Reorder Level", std::string(Item::reord_levl),
         shown(invt, Item::reord_levl, "9,999,999")},
        {"Quantity", std::string(Item::reord_qty), shown(invt, Item::reord_qty, "9,999,999")},
        {"Taxable", std::string(Item::taxable), asStored(invt, Item::taxable)},
        {"Unit", std::string(Item::lotsizname), asStored(invt, Item::lotsizname)},
        {"Sales Cat.", std::string(Item::salescat), asStored(invt, Item::salescat)},
        {"Ledger Code", std::string(Item::ledgercode), asStored(invt, Item::ledgercode)},
        {"", std::string(Item::message), invt.text(Item::message)},
    };
    double lastTotal = 0;
    double currentTotal = 0;
    // Months count from 1 and the arrays from 0: January is slot 0, December slot 11, and slot 12
    // is left for the total. The sums use the numbers rather than the formatted texts, whose
    // commas would get in the way: 1,200 and 300 make 1,500.
    for (int month = 1; month <= 12; ++month) {
        lastTotal += invt.number(Item::pymonth(month));
        currentTotal += invt.number(Item::month(month));
        m_lastYear[month - 1] = shown(invt, Item::pymonth(month), "9,999,999");
        m_currentYear[month - 1] = shown(invt, Item::month(month), "9,999,999");
    }
    m_lastYear[12] =
        std::string(engine::trim(report::formatValue(engine::Value(lastTotal), "9,999,999")));
    m_currentYear[12] =
        std::string(engine::trim(report::formatValue(engine::Value(currentTotal), "9,999,999")));
}

// Only the description field chosen at construction has a box, so asking for desc gives an empty
// text when desc27_1 is shown.
std::string InvtVue::text(const std::string& field) const {
    for (const Box& box : m_boxes)
        if (box.field == field)
            return box.text;
    return {};
}

// The headings match slots 0 to 11 of the yearly arrays; the total in slot 12 has none.
const std::array<const char*, 12>& InvtVue::monthHeadings() {
    static const std::array<const char*, 12> kHeadings = {
        "Jan:", "Feb:", "Mar:", "Apr:", "May:", "Jun:", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return kHeadings;
}

} // namespace zentu::items
