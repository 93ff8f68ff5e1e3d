/*
 * Opens the e-mail history in its window and answers what that window asks for: the text of a
 * field, the other sort order, the record of an order number. Control enters through emailmproc,
 * which readies the table before openWindow runs. The viewer works on that same open EmailHist
 * table, so the current record and the active order live in the table and not in the viewer.
 * Wherever the bar goes to the first record, the order has to be set before it.
 */
#include "printing/email_hist.h"

#include "data/printing.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <cstdio>
#include <optional>

namespace zentu::printing {

using engine::OpenTable;
namespace d = zentu::data;

namespace {

constexpr const char* kByOrder = "ordvertm";
constexpr const char* kByTime = "tm";

OpenTable& history(shell::Globals& g) {
    return g.workAreas().required(d::EmailHist::kTable, "EmailHist");
}

} // namespace

// The caller's table and its order are noted before anything is selected. The selection comes back
// when the inner block ends, the order after it. A caller already standing on EmailHist gets no
// order back, so the history stays by order number for the window.
void emailmproc(shell::Globals& g, const std::function<void()>& openWindow) {
    OpenTable* before = g.workAreas().selected();
    const std::string beforeOrder = before ? before->order() : std::string();
    {
        const engine::SelectionGuard selection(g.workAreas());
        OpenTable& table = history(g);
        g.workAreas().select(d::EmailHist::kTable);
        if (table.isModified())
            table.update();
        table.setOrder(kByOrder);
        openWindow();
    }
    if (before && before != &history(g))
        before->setOrder(beforeOrder);
}

EmailHistViewer::EmailHistViewer(shell::Globals& g)
    : m_g(g), m_bar(g.workAreas(), std::string(d::EmailHist::kTable), g.dialogs()) {
    namespace E = d::EmailHist;
    m_bar.setPrintedFields(kEmailHistHeading, {{"Timestamp:", std::string(E::timestamp)},
                                               {"Ordernumbr:", std::string(E::ordernumbr)},
                                               {"Ordversion:", std::string(E::ordversion)},
                                               {"On WS:", std::string(E::onws)},
                                               {"On File At:", std::string(E::onfileat)},
                                               {"Fromname:", std::string(E::fromname)},
                                               {"Fromaddr:", std::string(E::fromaddr)},
                                               {"Toname:", std::string(E::toname)},
                                               {"Toaddr:", std::string(E::toaddr)},
                                               {"Subject:", std::string(E::subject)},
                                               {"Body:", std::string(E::body)},
                                               {"Send Status:", std::string(E::sendstatus)},
                                               {"Attachments", std::string(E::attached)}});
    OpenTable& table = history(g);
    g.workAreas().select(d::EmailHist::kTable);
    table.setOrder(kByOrder);
    m_bar.first();
}

// Past the end, as in an empty history, a field shows as empty text. The cast drops the decimals
// of the version, so 2.00 shows as "2".
std::string EmailHistViewer::text(std::string_view field) const {
    const OpenTable& table = history(m_g);
    if (table.eof())
        return {};
    if (field == d::EmailHist::timestamp)
        return table.value(field).text();
    if (field == d::EmailHist::ordversion) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(table.number(field)));
        return digits;
    }
    return std::string(engine::trimRight(table.text(field)));
}

void EmailHistViewer::switchOrder() {
    OpenTable& table = history(m_g);
    table.setOrder(table.order() == kByTime ? kByOrder : kByTime);
    m_bar.first();
}

std::string EmailHistViewer::orderButtonCaption() const {
    return history(m_g).order() == kByTime ? kOrderByOrder : kOrderByTime;
}

void EmailHistViewer::findOrder() {
    const std::optional<std::string> typed = m_g.dialogs().input("Find", "Order Number");
    if (!typed)
        return;
    std::string number = std::string(engine::trim(*typed));
    if (number.empty())
        return;
    // Digits alone are filled up with zeros to seven places: "1234" is sought as "0001234". Longer
    // entries and those with other characters are sought as typed.
    if (number.size() < 7 && number.find_first_not_of("0123456789") == std::string::npos)
        number = std::string(7 - number.size(), '0') + number;
    OpenTable& table = history(m_g);
    const std::string order = table.order();
    const std::int64_t stood = table.recno();
    // The search needs the order by number whichever one is showing. Record numbers carry the
    // position across both changes of order: a hit goes to `at`, a miss back to `stood`.
    table.setOrder(kByOrder);
    const bool found = table.seek(engine::Value(number));
    const std::int64_t at = table.recno();
    table.setOrder(order);
    table.go(found ? at : stood);
    if (!found)
        m_g.dialogs().ok("Find", {"No match found."});
}

} // namespace zentu::printing
