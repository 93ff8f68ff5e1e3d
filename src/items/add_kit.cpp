/*
 * Adds a kit to an order in two stages that share the current record of the working lines. AddKit
 * checks that the kit can be looked up and opens the dialog. KitAdd::add then writes the quantity
 * on the kit's line, inserts the component lines under it and has the charges calculated once at
 * the end. The kit's line must still be current when add starts, because its item number and
 * record number are read from there.
 */
#include "items/add_kit.h"

#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/line_utilities.h"
#include "orders/calc_chrg.h"
#include "orders/itm_chng.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <vector>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

using engine::OpenTable;
using engine::Value;

OpenTable* kitTable(shell::Globals& g) {
    return g.workAreas().find(data::Kit::kTable);
}

// One kit row copied out of the table, so the order lines can be built without keeping a place in
// the kit table.
struct Component {
    std::string item;
    double qty = 0;
    bool zeroprice = false;
    bool notoninvc = false;
};

// The kit's rows in kititem order; `found` tells whether the kit has any row at all.
std::vector<Component> componentsOf(OpenTable& kits, const std::string& kit, bool& found) {
    orders::lines::TablePlace place(&kits);
    kits.setOrder("kititem");
    std::vector<Component> components;
    const std::string key = engine::upper(kit);
    found = kits.seek(Value(key));
    // The order keeps a kit's rows together, so the walk ends at the first row of another kit.
    // Both sides are upper-cased, which makes the match ignore case.
    for (; found && !kits.eof() && engine::upper(kits.text(data::Kit::kit)) == key; kits.skip()) {
        components.push_back({std::string(engine::trim(kits.text(data::Kit::item))),
                              kits.number(data::Kit::qty), kits.logical(data::Kit::zeroprice),
                              kits.logical(data::Kit::notoninvc)});
    }
    return components;
}

void say(shell::Globals& g, const std::string& title, const std::string& text) {
    g.dialogs().ok(title, {text});
}

} // namespace

int nextKitNumber(shell::Globals& g) {
    OpenTable& lines = orders::lines::workingLines(g);
    orders::lines::TablePlace place(&lines);
    // The hidden kit components count too.
    const auto filter = lines.filter();
    lines.clearFilter();
    int highest = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        // An empty kitcode is read as a blank, so its first character is never taken from an empty
        // string. Codes "1", "3" and "" give 3, and the next kit gets 4: the gap at 2 is not
        // reused.
        const char first = lines.text(Line::kitcode).empty() ? ' ' : lines.text(Line::kitcode)[0];
        if (first >= '0' && first <= '9')
            highest = std::max(highest, first - '0');
    }
    if (filter)
        lines.setFilter(filter);
    return highest + 1;
}

void AddKit(shell::Globals& g, ui::WindowRegistry* windows) {
    orders::lines::CallerPlace caller(g);
    OpenTable* kits = kitTable(g);
    // 1.
    if (!kits) {
        say(g, "Cannot Edit Kits.", "Kit file is missing.");
        return;
    }
    // 2.
    bool found = false;
    // Only `found` matters here; KitAdd::add reads the components again.
    componentsOf(*kits, orders::lines::workingLines(g).text(Line::partnumbr), found);
    if (!found) {
        say(g, "Process Abandoned.", "Kit not found in Kit File.");
        return;
    }
    // 3.
    if (windows)
        windows->open(kKitAdd);
}

KitAdd::KitAdd(shell::Globals& g, orders::LineBookingServices booking, ui::WindowRegistry* windows)
    : m_g(g), m_booking(booking), m_windows(windows) {}

std::string KitAdd::caption() const {
    const OpenTable& line = orders::lines::workingLines(m_g);
    return "Adding KIT: " + std::string(engine::trim(line.text(Line::partnumbr))) + ", " +
           std::string(engine::trim(line.text(Line::partdesc)));
}

void KitAdd::add(double kits) {
    // 1.
    if (kits <= 0) {
        say(m_g, "Qty must be greater than zero.", "Cannot process this request.");
        return;
    }
    // Set after the quantity check, so a refused quantity leaves the dialog open while every later
    // exit closes it.
    m_closed = true;
    OpenTable& lines = orders::lines::workingLines(m_g);
    const std::int64_t kitLine = lines.recno();
    OpenTable* kitRows = kitTable(m_g);
    bool found = false;
    const std::vector<Component> components =
        kitRows ? componentsOf(*kitRows, lines.text(Line::partnumbr), found)
                : std::vector<Component>{};

    // 2. The kit's own line.
    lines.replace(Line::orderqnty, Value(kits));
    lines.update();
    orders::ItmChng(m_g, m_booking);

    // 3-4.
    const int number = nextKitNumber(m_g);
    // The kit's line already has its quantity and line change by now, and both stay; only the
    // components are left out.
    if (number > 9) {
        say(m_g, "Abandoning kit.", "Highest number of kits already used.");
        return;
    }
    const std::string kitcode(1, static_cast<char>('0' + number));

    // 5. One line per component, each below the one before.
    std::int64_t at = kitLine;
    for (const Component& component : components) {
        // A row never completed in the kit editor names no item: no line for it.
        if (component.item.empty())
            continue;
        // Advances only for rows that get a line: with the kit on record 5, the components go to
        // 6, 7 and so on, without gaps for skipped rows.
        ++at;
        if (at <= lines.recordCount()) {
            lines.go(at);
        } else {
            // Past the last line: InsertI refuses there.
            lines.goBottom();
            lines.skip();
        }
        // Leaves the loop rather than the method, so lines already inserted stay and still reach
        // the charge calculation below.
        if (!InsertI(m_g)) {
            say(m_g, "Please check results carefully.", "Adding Kit was NOT successful.");
            break;
        }
        lines.replace(Line::partnumbr, Value(component.item));
        // Quantity per kit times kits: 2 per kit and 3 kits order 6.
        lines.replace(Line::orderqnty, Value(component.qty * kits));
        lines.update();
        orders::ItmChng(m_g, m_booking);
        // The marks below must land on the component's own line, even if the line change moved the
        // record.
        if (lines.recno() != at)
            lines.go(at);
        lines.replace(Line::component, Value(true));
        lines.replace(Line::kitcode, Value(kitcode));
        // Zeroed after the line change, so that a price set there cannot replace the zeros.
        if (component.zeroprice) {
            lines.replace(Line::price1, Value(0.0));
            lines.replace(Line::priceext, Value(0.0));
            lines.replace(Line::zeroprice, Value(true));
        }
        if (component.notoninvc)
            lines.replace(Line::notoninvc, Value(true));
        lines.update();
    }

    // 6.
    orders::CalcChrg(m_g, m_windows);
    // The caller gets the kit's line back as the current record.
    if (lines.recno() != kitLine)
        lines.go(kitLine);
}

} // namespace zentu::items
