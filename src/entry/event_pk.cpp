/*
 * Lets the user find an order by event name, with selectedrn carrying both the request and the
 * answer between the procedure and its two windows. EventPk runs the search dialog and the list in
 * turn until the answer is a record number or 0. The search moves Order to a tag and a record and
 * leaves it there, and the list then reads its answer from that same position. EventPk puts the
 * tag back at the end, but not the record.
 */
#include "entry/event_pk.h"

#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

namespace zentu::entry {

namespace {

namespace Ord = data::Order;
namespace Misc = data::MiscData;

constexpr std::string_view kAllEvents = "ename";
constexpr std::string_view kOpenEvents = "enameo";

// The order-entry types that keep a partial event name in the event search text; the others
// keep it in the style search field.
bool keepsEventText(std::string_view oeType) {
    const std::string type = engine::upper(oeType);
    return type.find("RENTAL") != std::string::npos || type.find("STORE") != std::string::npos ||
           type.find("SERVICE") != std::string::npos;
}

} // namespace

void EventPk(shell::Globals& g, ui::WindowRegistry& windows) {
    engine::OpenTable& orders = g.workAreas().required(Ord::kTable, kEventPk);
    const std::string tag = orders.order();
    // The else keeps a dialog answer of record 1 from being read as the start code 1.
    if (g.selectedrn == 2) {
        windows.open(kEventPk);
    } else if (g.selectedrn == 1) {
        g.selectedrn = kEventPkListWanted;
    }
    // Without the windows nothing would ever change the answer.
    while (g.selectedrn == kEventPkListWanted && windows.hasOpener(kEventPkLst) &&
           windows.hasOpener(kEventPk)) {
        windows.open(kEventPkLst);
        // A list that answers 0 hands over to the dialog, whose own answer decides the next round;
        // a record number ends the loop, and an untouched -1 shows the list again.
        if (g.selectedrn == 0) {
            windows.open(kEventPk);
        }
    }
    // Still -1 here means that one of the windows has no opener; the caller gets 0 instead of the
    // marker.
    if (g.selectedrn == kEventPkListWanted) {
        g.selectedrn = 0;
    }
    g.workAreas().select(orders.alias());
    orders.setOrder(tag);
}

void registerEventPk(shell::ProcedureRegistry& registry, shell::Globals& g,
                     ui::WindowRegistry& windows) {
    // Both references are captured, so g and windows must outlive the registration.
    registry.add(kEventPk, [&g, &windows] { EventPk(g, windows); });
}

EventPkController::EventPkController(shell::Globals& g) : m_g(g) {}

engine::OpenTable& EventPkController::orders() const {
    return m_g.workAreas().required(Ord::kTable, kEventPk);
}

engine::OpenTable& EventPkController::misc() const {
    engine::OpenTable& misc = m_g.workAreas().required(Misc::kTable, kEventPk);
    // Reads and writes need a current row, so a pointer at the end moves to record 1; an empty
    // table is left as it is.
    if (misc.eof() && misc.recordCount() > 0) {
        misc.go(1);
    }
    return misc;
}

void EventPkController::opened() {
    engine::OpenTable& scratch = misc();
    const std::string text = engine::upper(scratch.text(Misc::search15c));
    scratch.replace(Misc::search15c, text);
    scratch.update();
    engine::OpenTable& events = orders();
    events.setOrder(kAllEvents);
    events.seek(engine::Value(std::string(engine::trim(text))), engine::SeekMode::Prefix, true);
}

void EventPkController::search() {
    m_g.selectedrn = 0;
    engine::OpenTable& events = orders();
    events.setOrder(m_openOnly ? kOpenEvents : kAllEvents);
    engine::OpenTable& scratch = misc();
    const std::string key = engine::upper(engine::trim(scratch.text(Misc::search15c)));
    if (!key.empty()) {
        const bool found = events.seek(engine::Value(key));
        // A hit can be just the beginning of a longer name: GALA may land on GALA DINNER, which
        // differs from the key and so goes to the list.
        if (found && engine::upper(engine::trim(events.text(Ord::eventname))) == key) {
            m_g.selectedrn = events.recno();
            return;
        }
        if (found) {
            scratch.replace(keepsEventText(m_g.OEType) ? Misc::search15c : Misc::search4c, key);
            scratch.update();
        }
    }
    m_g.selectedrn = kEventPkListWanted;
}

void EventPkController::abandon() {
    m_g.selectedrn = 0;
}

EventPkLstController::EventPkLstController(shell::Globals& g)
    : m_g(g), m_orders(g.workAreas().required(Ord::kTable, kEventPkLst)) {}

const std::vector<EventPkLstController::Column>& EventPkLstController::columns() {
    static const std::vector<Column> columns = {
        {"Delivery Date", std::string(Ord::toshipdt)}, {"Order #", std::string(Ord::ordernumbr)},
        {"Status", std::string(Ord::status)},          {"Cust #", std::string(Ord::custnumbr)},
        {"Eventname", std::string(Ord::eventname)},    {"Billing Co.", std::string(Ord::billco)},
        {"Order Total", std::string(Ord::ordtot)},
    };
    return columns;
}

void EventPkLstController::select() {
    m_g.selectedrn = m_orders.eof() || m_orders.bof() ? 0 : m_orders.recno();
}

void EventPkLstController::quit() {
    m_g.selectedrn = 0;
}

} // namespace zentu::entry
