/*
 * Both pickers move a table the caller already has open and pass the choice back through the
 * shared globals, while the returned After tells the window whether to close. The list picker
 * binds to Order by name and the number picker to the selected work area, each once, at
 * construction.
 */
#include "views/order_pick_lists.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"

namespace zentu::views {

namespace Ord = data::Order;

// ---- OrdPkLst ----

OrdPkLstController::OrdPkLstController(shell::Globals& g)
    : m_g(g), m_order(g.workAreas().required(Ord::kTable, "OrdPkLst")) {
    m_order.setShowDeleted(false);
}

OrdPkLstController::~OrdPkLstController() {
    m_order.setShowDeleted(true);
}

const std::vector<OrdPkLstController::Column>& OrdPkLstController::columns() {
    // Delivery Date must stay first, because click takes column 0 as the choosing column.
    static const std::vector<Column> kColumns = {
        {"Delivery Date", std::string(Ord::toshipdt)},
        {"Order #", std::string(Ord::ordernumbr)},
        {"Status", std::string(Ord::status)},
        {"Cust #", std::string(Ord::custnumbr)},
        {"Billing Co.", std::string(Ord::billco)},
        {"Order Total", std::string(Ord::ordtot)},
        {"Order Date", std::string(Ord::orderdt)},
        {"Order Last Changed By", std::string(Ord::placer1)}};
    return kColumns;
}

std::vector<std::int64_t> OrdPkLstController::rows() const {
    return m_order.recordNumbersInOrder();
}

After OrdPkLstController::click(std::int64_t recno, std::size_t column) {
    m_order.go(recno);
    if (column != 0) {
        return After::Stay;
    }
    m_g.selectedrn = recno;
    m_g.gvTestOrdNum = std::string(engine::trim(m_order.text(Ord::ordernumbr)));
    return After::Close;
}

After OrdPkLstController::quit() {
    // Clears any earlier choice; gvTestOrdNum keeps its old value.
    m_g.selectedrn = 0;
    return After::Close;
}

// ---- OrdNumPk ----

OrdNumPkController::OrdNumPkController(shell::Globals& g)
    : m_g(g), m_table([&g]() -> engine::OpenTable& {
          // Runs in the initializer list because a reference member must be bound there; selecting
          // another area later does not change m_table.
          auto* selected = g.workAreas().selected();
          if (!selected) {
              throw engine::TableMissing("File does not exist", "", 0, {}, "OrdNumPk");
          }
          return *selected;
      }()) {}

After OrdNumPkController::getTheOrder() {
    // 0 means there was no current record to go back to after a failed seek.
    const std::int64_t noted = m_table.eof() || m_table.bof() ? 0 : m_table.recno();
    // Seven zeros in front keep size() - 7 from going below zero: "123" becomes "0000000123", then
    // "0000123". A "*" gets no special meaning here and becomes "000000*".
    const std::string padded = "0000000" + std::string(engine::trim(m_text));
    m_text = padded.substr(padded.size() - 7);
    if (m_table.seek(engine::Value(m_text))) {
        m_g.selectedrn = m_table.recno();
        return After::Close;
    }
    m_g.dialogs().ok("Warning", {"Order " + m_text + " not found."});
    if (noted > 0) {
        m_table.go(noted);
    }
    return After::Stay;
}

} // namespace zentu::views
