/*
 * Serves the order options dialog from two tables: the switches and second-charge fields come from
 * record 1 of tmporder, the charge's name and the button's visibility from the company record.
 * Changes are reported by setting nochanges to false. The name box does so only when its text
 * differs from that taken on entry, so chargeNameEntered has to run before chargeNameAccepted.
 */
#include "entry/order_ops.h"

#include "data/company.h"
#include "data/field_tests.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "ui/window_registry.h"

namespace zentu::entry {

namespace {

namespace Hdr = data::Order;

} // namespace

OrderOpsController::OrderOpsController(shell::Globals& g, ui::WindowRegistry* windows)
    : m_g(g), m_windows(windows) {}

engine::OpenTable& OrderOpsController::header() const {
    engine::OpenTable& order = m_g.workAreas().required(data::TmpOrder::kTable, kOrderOps);
    // Other code may have moved the shared table, so the position is checked on each call; an
    // empty table has no record to go to and is left as it stands.
    if (order.recno() != 1 && order.recordCount() > 0) {
        order.go(1);
    }
    return order;
}

std::string OrderOpsController::companyName() const {
    const engine::OpenTable* co = m_g.workAreas().find(data::CoCtrl::kAlias);
    return co && !co->eof() ? std::string(engine::trim(co->text(data::CoCtrl::chrg2name)))
                            : std::string();
}

bool OrderOpsController::secondChargeShown() const {
    return data::flagOf(m_g.workAreas().find(data::CoCtrl::kAlias), data::CoCtrl::chrg2bycus);
}

std::string OrderOpsController::secondChargeCaption() const {
    return header().logical(Hdr::nochrg2) ? "No " + companyName() : companyName();
}

void OrderOpsController::switchClicked() {
    m_g.nochanges = false;
}

void OrderOpsController::chargeNameEntered() {
    m_nameOnEntry = header().text(Hdr::chrg2name);
}

void OrderOpsController::chargeNameAccepted() {
    if (header().text(Hdr::chrg2name) != m_nameOnEntry) {
        m_g.nochanges = false;
    }
}

void OrderOpsController::NoChrg2cmd() {
    engine::OpenTable& order = header();
    // The new mark is worked out from the stored one before the replace starts, and mark and
    // amount are written together.
    order.replace({{Hdr::nochrg2, !order.logical(Hdr::nochrg2)}, {Hdr::misc_chrg2, 0.0}});
    order.update();
    m_g.nochanges = false;
    if (m_windows) {
        m_windows->refresh("KytItmFm");
    }
}

} // namespace zentu::entry
