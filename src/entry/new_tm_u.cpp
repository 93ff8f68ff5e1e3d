/*
 * Carries a changed time quantity from the working order to its lines, or takes the change back.
 * The opening step must run first: it fetches the old quantity from OriginalValue, counts the
 * lines it fits and fills the unit boxes. Editing the boxes touches members alone; the tables are
 * written when the change is applied or abandoned.
 */
#include "entry/new_tm_u.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "entry/kyt_ord_fm.h"
#include "orders/time_quantities.h"

#include <cmath>
#include <cstdio>

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

constexpr std::size_t kUnitLength = 10;

engine::OpenTable& workingHeader(shell::Globals& g) {
    engine::OpenTable& order = g.workAreas().required(data::TmpOrder::kTable, kNewTmU);
    // The working header is record 1, so a table left on another record is moved back before use;
    // an empty table is left where it stands.
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

std::string unitBox(const std::string& text) {
    return engine::upper(text.substr(0, kUnitLength));
}

} // namespace

// The unit must come in as stored, trailing blanks included, since the comparison is exact; a
// trimmed unit could miss its lines. The scan moves the shared record pointer, so the position is
// noted first and restored afterwards, with record 1 standing in when the table was at its end.
int matchingLines(shell::Globals& g, double quantity, const std::string& unit) {
    engine::OpenTable& lines = g.workAreas().required(data::TmpItems::kTable, kNewTmU);
    const std::int64_t at = lines.eof() ? 1 : lines.recno();
    int count = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (!engine::isBlank(lines.text(Line::partnumbr)) && lines.number(Line::timeqty) == quantity &&
            lines.text(Line::timeunit) == unit) {
            ++count;
        }
    }
    if (lines.recordCount() > 0) {
        lines.go(std::min(at, lines.recordCount()));
    }
    return count;
}

NewTmUController::NewTmUController(shell::Globals& g, std::function<void()> lookupTimeUnit)
    : m_g(g), m_lookupTimeUnit(std::move(lookupTimeUnit)) {}

// Pads a trimmed box text with blanks, or cuts it, to the width of the order's unit field. With a
// width of 10, "DAY" gets seven blanks and so differs from "DAYS" with six.
std::string NewTmUController::fieldWide(const std::string& unit) const {
    const engine::OpenTable& order = workingHeader(m_g);
    std::string wide = unit;
    wide.resize(static_cast<std::size_t>(order.field(Hdr::timeunit).width), ' ');
    return wide;
}

void NewTmUController::opened() {
    engine::OpenTable& order = workingHeader(m_g);
    m_originalQuantity = m_g.OriginalValue.isNumber() ? m_g.OriginalValue.number() : 0;
    const std::string unit = order.text(Hdr::timeunit);
    // Counted with the untrimmed unit, before the boxes get their trimmed copy.
    const int changed = matchingLines(m_g, m_originalQuantity, unit);
    const int all = orders::TimeItms(m_g, 0, "*");
    m_message = "Based on matching Original Time Quantities and Time Units, there are " +
                std::to_string(changed) + " out of " + std::to_string(all) +
                " items that will be changed.";
    m_originalUnit = std::string(engine::trimRight(unit));
    m_newUnit = m_originalUnit;
}

void NewTmUController::setOriginalUnit(const std::string& text) {
    m_originalUnit = unitBox(text);
}

void NewTmUController::setNewUnit(const std::string& text) {
    m_newUnit = unitBox(text);
}

void NewTmUController::unitList() {
    m_g.gvDoingSubform = true;
    // Emptied first, so that a list closed without a choice leaves a blank and the new unit stays
    // as it was.
    m_g.gvLkupVal.clear();
    if (m_lookupTimeUnit) {
        m_lookupTimeUnit();
    }
    m_g.gvDoingSubform = false;
    if (!engine::isBlank(m_g.gvLkupVal)) {
        setNewUnit(std::string(engine::trim(m_g.gvLkupVal)));
    }
}

void NewTmUController::apply() {
    engine::OpenTable& order = workingHeader(m_g);
    // The order already holds the new quantity here, so the old one has to come from the member
    // noted at opening. If that was 2 and the order now says 3, lines at 2 with the original unit
    // go to 3 and the new unit.
    orders::ChngTmQs(m_g, m_originalQuantity, order.number(Hdr::timeqty), fieldWide(m_originalUnit),
                     fieldWide(m_newUnit));
    // Fetched again so that the unit lands on record 1 wherever the line change left the header
    // table.
    engine::OpenTable& header = workingHeader(m_g);
    header.replace(Hdr::timeunit, m_newUnit);
    header.update();
}

void NewTmUController::abandon() {
    engine::OpenTable& order = workingHeader(m_g);
    order.replace(Hdr::timeqty, m_originalQuantity);
    order.update();
}

} // namespace zentu::entry
