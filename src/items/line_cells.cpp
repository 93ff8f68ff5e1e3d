/*
 * Builds the pick-list rows for an item's own time units, writes the unit and price the user picks
 * to the current working line, and shifts moments by hours. The rows are plain text with a comma
 * between unit and price, and the answer is split at that same comma, so both sides must keep the
 * format. The answer comes back through the shared gvLkupVal, emptied before either list runs so
 * that an earlier pick cannot pass for a new one.
 */
#include "items/line_cells.h"

#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/line_utilities.h"
#include "orders/line_booking.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

constexpr double kUnsetPrice = 999999.99;

} // namespace

std::vector<std::string> timeUnitEntries(const engine::OpenTable& invt) {
    std::vector<std::string> entries;
    if (!invt.logical(data::Invt::tmupricing))
        return entries;
    for (int n = 1; n <= 5; ++n) {
        const std::string unit(engine::trim(invt.text(data::Invt::timeunit(n))));
        if (unit.empty())
            continue;
        char price[32];
        std::snprintf(price, sizeof price, "%10.2f", invt.number(data::Invt::tmuprice(n)));
        // Inserting at the front reverses the order: DAY at 50 followed by WEEK at 200 lists
        // "WEEK,    200.00" above "DAY,     50.00".
        entries.insert(entries.begin(), unit + "," + price);
    }
    return entries;
}

bool chooseTimeUnit(shell::Globals& g, const PickListRunner& runPickList) {
    if (g.gvCoFlatRate || !runPickList)
        return false;
    engine::OpenTable& lines = orders::lines::workingLines(g);
    const std::int64_t current = lines.recno();
    std::vector<std::string> entries;
    {
        engine::OpenTable& invt = orders::lines::inventory(g);
        orders::lines::TablePlace place(&invt);
        if (orders::lines::findItem(invt, lines.text(Line::partnumbr)))
            entries = timeUnitEntries(invt);
    }
    g.gvLkupVal.clear();
    if (!entries.empty()) {
        shell::PickList pick(g);
        pick.setRows(entries);
        runPickList(pick);
    } else {
        g.dialogs().ok("Price cannot be set properly - $999,999.99 being used.",
                       {"No time units in inventory for this item.",
                        "Select a price unit from those available in your company."});
        LkupTmU(g, runPickList);
    }
    const std::string answer = g.gvLkupVal;
    const std::size_t comma = answer.find(',');
    const std::string unit(engine::trim(answer.substr(0, comma)));
    if (unit.empty())
        return false;
    const double price =
        comma == std::string::npos ? kUnsetPrice : std::atof(answer.c_str() + comma + 1);
    // The list may have moved the table, so the write first returns to the line the choice was
    // made for.
    lines.go(current);
    lines.replace({{Line::timeunit, engine::Value(unit)}, {Line::price1, engine::Value(price)}});
    lines.update();
    return true;
}

engine::DateTime shiftedByHours(engine::DateTime moment, double hours) {
    if (moment.isEmpty())
        return moment;
    // Works in whole seconds so that a shift can cross midnight: 23:00 plus 2.5 hours is 82800 +
    // 9000 = 91800, the next day at 5400, or 01:30.
    const std::int64_t seconds = moment.date().dayNumber() * 86400 + moment.secondsOfDay() +
                                 std::llround(hours * 3600);
    return engine::DateTime(engine::Date::fromDayNumber(seconds / 86400),
                            static_cast<int>(seconds % 86400));
}

} // namespace zentu::items
