#include "views/goto_held.h"

#include "data/catalog.h"
#include "data/control.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace zentu::views {

namespace {

namespace Ord = data::Order;
namespace Misc = data::MiscData;

engine::OpenTable& misc(shell::Globals& g) {
    return g.workAreas().required(Misc::kTable, "Held Orders");
}

char optionLetter(shell::Globals& g) {
    const std::string op = engine::upper(engine::trim(misc(g).text(Misc::heldop)));
    return op.empty() ? 'I' : op.front();
}

} // namespace

bool isRma(std::string_view ponumbr) {
    // Looked for in place: a press reads on past a hundred orders or so for each it finds.
    const auto is = [](char c, char capital) { return c == capital || c == capital - 'A' + 'a'; };
    for (std::size_t at = 0; at + 3 <= ponumbr.size(); ++at) {
        if (is(ponumbr[at], 'R') && is(ponumbr[at + 1], 'M') && is(ponumbr[at + 2], 'A')) {
            return true;
        }
    }
    return false;
}

GotoHeldController::GotoHeldController(shell::Globals& g,
                                       const orders::WorkingOrderServices& working)
    : m_g(g), m_working(working) {}

std::string GotoHeldController::option() const {
    switch (optionLetter(m_g)) {
    case 'E':
        return "Exclude RMAs";
    case 'O':
        return "Only RMAs";
    default:
        return "Include RMAs";
    }
}

void GotoHeldController::setOption(std::string_view caption) {
    auto& m = misc(m_g);
    m.replace(Misc::heldop, engine::Value(std::string(caption.substr(0, 1))));
    m.update();
}

bool GotoHeldController::passedOver(const engine::OpenTable& order, char option,
                                    std::size_t ponumbr) const {
    if (order.isDeleted()) {
        return true;
    }
    if (option != 'E' && option != 'O') {
        return false;
    }
    const engine::Value& po = order.valueAt(ponumbr);
    const auto* text = std::get_if<std::string>(&po.storage());
    const bool rma = text ? isRma(*text) : isRma(po.text());
    return option == 'E' ? rma : !rma;
}

void GotoHeldController::go(Go button) {
    // Kept as the business has it: the working order is let go before anything is looked for,
    // so a press that finds nothing leaves it empty.
    if (!orders::SafeExit(m_g, m_working)) {
        return;
    }
    if (!find(button)) {
        if (button == Go::First) {
            m_g.dialogs().ok(m_g.gvAppName, {std::string(kNoneLeft)});
        } else {
            m_g.dialogs().wait({std::string(kNoneLeft), {}, true, false});
        }
        return;
    }
    auto& order = m_g.workAreas().required(Ord::kTable, "Held Orders");
    const std::string number = order.text(Ord::ordernumbr);
    m_g.gvTestOrdNum = number;
    auto& m = misc(m_g);
    m.replace(Misc::heldordnum, engine::Value(number));
    m.update();
    if (m_working.loadOrder) {
        m_working.loadOrder(m_g);
    }
}

bool GotoHeldController::find(Go button) {
    auto& order = m_g.workAreas().required(Ord::kTable, "Held Orders");
    order.setOrder("held");
    const char option = optionLetter(m_g);
    const std::size_t ponumbr = *order.fieldIndex(Ord::ponumbr);
    const bool forward = button == Go::First || button == Go::Next;
    // A change still pending is written before the reads begin, as the first move would.
    order.update();
    // The orders a press passes over are read for what decides them alone (the deletion
    // mark and, with an RMA option, the PO number) and the number a press remembers of the
    // one it finds, all in one read of the file. Any other field read of the order found
    // reads it whole then.
    const engine::ReadAsOne reading(order.store());
    const engine::NarrowReads narrow{&order};
    std::vector<char> wanted(order.fields().size(), 0);
    wanted[*order.fieldIndex(Ord::ordernumbr)] = 1;
    if (option == 'E' || option == 'O') {
        wanted[ponumbr] = 1;
    }
    order.relearnFieldsRead(wanted);
    if (button == Go::First) {
        order.goTop();
    } else if (button == Go::Last) {
        order.goBottom();
    } else {
        // The remembered order's key: the one installation's tag holds cleared orders too,
        // and steps among them.
        data::CatalogContext installation;
        installation.company = m_g.gvCompany;
        installation.city = m_g.gvCity;
        auto padded = [&order](std::string text, std::string_view field) {
            text.resize(std::max(text.size(), static_cast<std::size_t>(order.field(field).width)),
                        ' ');
            return text;
        };
        const std::string lookup =
            padded(data::Order::heldIgnoresCleared(installation) ? "Y" : "", Ord::cleared) +
            padded("PLACED", Ord::status) +
            padded(std::string(engine::trim(misc(m_g).text(Misc::heldordnum))), Ord::ordernumbr);
        order.seek(engine::Value(lookup), engine::SeekMode::Prefix, true);
        if (button == Go::Next) {
            while (!order.eof() && order.currentKey().text() <= lookup) {
                order.skip();
            }
        } else if (order.eof()) {
            order.goBottom();
        } else {
            order.skip(-1);
        }
    }
    while (!order.eof() && !order.bof() && passedOver(order, option, ponumbr)) {
        order.skip(forward ? 1 : -1);
    }
    return !order.eof() && !order.bof();
}

} // namespace zentu::views
