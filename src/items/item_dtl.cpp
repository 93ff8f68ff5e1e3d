/*
 * Applies the edits of the item detail dialog to the current working line as they happen. Each
 * handler fetches the line afresh, replaces fields and then calls update, so the object holds no
 * pending edits and closing it has nothing to save. The password and pick list dialogs are reached
 * through services and answer through globals, selectedrn and gvLkupVal, which have to be reset
 * before each run.
 */
#include "items/item_dtl.h"

#include "data/orders.h"
#include "engine/text.h"
#include "items/line_settings.h"
#include "orders/line_booking.h"
#include "shell/pick_list.h"

#include <cstdlib>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

using engine::Value;

constexpr std::string_view kUpperFields[] = {Line::abbrcat,    Line::catcode, Line::pricecat,
                                             Line::shortcat,   Line::misccat, Line::source,
                                             Line::subvendnum, Line::subemp,  Line::salescat};

bool isUpperField(std::string_view field) {
    for (std::string_view upper : kUpperFields)
        if (upper == field)
            return true;
    return false;
}

// The string copy gives atof the terminating null that a view lacks. Reading stops at the first
// character that does not fit, so "12 ea" gives 12 and "abc" gives 0.
double numberTyped(const std::string& typed) {
    return std::atof(std::string(engine::trim(typed)).c_str());
}

} // namespace

ItemDtl::ItemDtl(shell::Globals& g, ItemDtlServices services)
    : m_g(g), m_services(std::move(services)) {}

bool ItemDtl::escCloses(std::string_view field) {
    for (std::string_view kept : {Line::source, Line::subcount, Line::subvendnum, Line::subemp,
                                  Line::misccat, Line::ovbokemp}) {
        if (field == kept)
            return false;
    }
    return true;
}

bool ItemDtl::showsOverbookingEmployee() const {
    return m_g.gvMultiSite;
}

void ItemDtl::fieldLeft(std::string_view field, const std::string& typed) {
    engine::OpenTable& line = orders::lines::workingLines(m_g);
    const engine::FieldDef& def = line.field(field);
    if (def.type == engine::FieldType::Character || def.type == engine::FieldType::Memo) {
        line.replace(field, Value(isUpperField(field) ? engine::upper(typed) : typed));
    } else {
        // This branch takes every type but character and memo, so a logical field belongs in
        // checkBox instead.
        line.replace(field, Value(numberTyped(typed)));
    }
    // Runs after the replace above, because the extension is worked out from the line, which must
    // already carry the new discount.
    if (field == Line::discount) {
        line.replace(
            Line::priceext,
            Value(settingsExtension(line, orders::lines::workingHeader(m_g), m_g.gvCoFlatRate)));
    }
    line.update();
}

void ItemDtl::checkBox(std::string_view field, bool ticked) {
    engine::OpenTable& line = orders::lines::workingLines(m_g);
    line.replace(field, Value(ticked));
    line.update();
}

bool ItemDtl::subCountEntered() {
    m_g.dialogs().wait({kPasswordNote, std::chrono::milliseconds(0), false, true});
    // Reset so that a 2 left from earlier use does not pass for a match. Without a password
    // service it stays 0 and the entry is refused.
    m_g.selectedrn = 0;
    if (m_services.getPswd1)
        m_services.getPswd1();
    m_g.dialogs().removeNote();
    if (m_g.selectedrn == 2)
        return true;
    m_g.dialogs().ok("", {"Incorrect Password."});
    return false;
}

bool ItemDtl::subCountTyped(const std::string& typed) {
    engine::OpenTable& line = orders::lines::workingLines(m_g);
    const double count = numberTyped(typed);
    // A count equal to the ship quantity is accepted: with 5 shipped, 5 is written and 6 refused.
    if (count > line.number(Line::shipqnty)) {
        m_g.dialogs().ok("Note", {"Sub count cannot exceed ship quantity."});
        return false;
    }
    line.replace(Line::subcount, Value(count));
    line.update();
    return true;
}

void ItemDtl::salesCatList() {
    engine::OpenTable& line = orders::lines::workingLines(m_g);
    if (line.number(Line::subcount) != 0) {
        m_g.dialogs().ok("Noye", {"Cannot change Sales Category of a subrented item."});
        return;
    }
    m_g.nochanges = false;
    if (!m_services.runPickList)
        return;
    shell::PickList pick(m_g);
    pick.caption = "Select A Sales Cat.";
    pick.setRows({"RENT", "SALE"});
    pick.highlight(0);
    // Cleared so that an abandoned list reads as empty and not as an earlier answer; the line then
    // keeps its category.
    m_g.gvLkupVal.clear();
    m_services.runPickList(pick);
    const std::string chosen(engine::trim(m_g.gvLkupVal));
    if (chosen.empty())
        return;
    line.replace(Line::salescat, Value(chosen));
    line.update();
}

void ItemDtl::salesCatLeft() {
    const std::string category(engine::trim(orders::lines::workingLines(m_g).text(Line::salescat)));
    // The comparison is exact, so "Rent" or an empty box also brings up the list.
    if (category != "RENT" && category != "SALE")
        salesCatList();
}

void ItemDtl::noDepleteClicked() {
    m_g.dialogs().ok("Note!", {"This setting comes from the inventory file.",
                               "Make sure inventory has correct setting.",
                               "Then delete this line item and re-enter it."});
}

} // namespace zentu::items
