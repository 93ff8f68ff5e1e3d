/*
 * Works out what two forms show for the line record they stand on, and answers clicks with
 * messages. Each shorter constructor passes the program's own work areas to the longer one, so
 * views over other areas run the same code. The line table is kept by reference and must stay open
 * as long as its controller. At end of file the text getters give an empty string and the sub
 * count check stays quiet.
 */
#include "views/line_views.h"

#include "data/company.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"

namespace zentu::views {

namespace Ln = data::OrdItem;

ItmDtlVuController::ItmDtlVuController(shell::Globals& g, std::string_view lineTable, bool noUpdate)
    : ItmDtlVuController(g, g.workAreas(), lineTable, noUpdate) {}

ItmDtlVuController::ItmDtlVuController(shell::Globals& g, engine::WorkAreas& areas,
                                       std::string_view lineTable, bool noUpdate)
    : m_g(g), m_line(areas.required(lineTable, kTitle)), m_noUpdate(noUpdate) {}

std::string ItmDtlVuController::lineNumberText() const {
    if (m_line.eof()) {
        return {};
    }
    std::string digits = std::to_string(m_line.integer(Ln::linenumbr));
    // Commas go in from right to left, so an insertion never shifts a place still to come: 1234567
    // gets one at 4, then at 1, giving 1,234,567. The index is signed so that short numbers skip
    // the loop: 12 starts at -1.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

void ItmDtlVuController::subCountClicked() const {
    if (!m_line.eof() && m_line.number(Ln::subcount) > m_line.number(Ln::shipqnty)) {
        m_g.dialogs().ok("Note", {"Sub count cannot exceed ship quantity."});
    }
}

void ItmDtlVuController::noDepleteClicked() const {
    m_g.dialogs().ok("Note!", {"This setting comes from the inventory file.",
                               "Make sure inventory has correct setting.",
                               "Then delete this line item and re-enter it."});
}

XItmVuController::XItmVuController(shell::Globals& g, std::string_view lineTable)
    : XItmVuController(g, g.workAreas(), lineTable) {}

XItmVuController::XItmVuController(shell::Globals& g, engine::WorkAreas& areas,
                                   std::string_view lineTable)
    : m_g(g), m_line(areas.required(lineTable, kTitle)) {}

std::string XItmVuController::source() const {
    if (m_line.eof()) {
        return {};
    }
    const auto* company = m_g.workAreas().find("co_ctrl");
    // With co_ctrl not open or at its end the option counts as off, and the stored source is
    // shown.
    const bool marksSubrented =
        company && !company->eof() && company->logical(data::CoCtrl::mkxsubrent);
    if (marksSubrented && engine::isBlank(m_line.text(Ln::xitmtxt))) {
        return "SUBRENTED";
    }
    return std::string(engine::trimRight(m_line.text(Ln::source)));
}

bool XItmVuController::enterCloses(std::string_view field) {
    return field != Ln::xitmtxt;
}

} // namespace zentu::views
