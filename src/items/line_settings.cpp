/*
 * Applies the edits of the line settings and addendum windows to the working lines, and runs the
 * Esc trap of the key help. Each accepted edit is written at once and sets nochanges to false, so
 * closing a window has nothing left to store; quitting the settings also runs the calculation
 * handed in. The help owns its trap while HelpEscTrap only points at it, which lets the Quit
 * button and CloseActiveWin release it while the window still exists.
 */
#include "items/line_settings.h"

#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "ui/window_registry.h"

#include <cstdlib>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

using engine::Value;

// Reads the leading number, so "12abc" counts as 12 and blank text as 0.
double numberTyped(const std::string& typed) {
    return std::atof(std::string(engine::trim(typed)).c_str());
}

} // namespace

double settingsExtension(const engine::OpenTable& line, const engine::OpenTable& header,
                         bool flatRate) {
    // For 2 pieces at 10.00 over 3 time units with a 10 % discount: 2 x 10 x 3 x 0.9 = 54. At a
    // flat rate it is 18, and with dscnttotal set the discount is left out, giving 60.
    double extension = line.number(Line::orderqnty) * line.number(Line::price1);
    if (!flatRate)
        extension *= line.number(Line::timeqty);
    if (!header.logical(Hdr::dscnttotal))
        extension *= 1 - line.number(Line::discount) / 100;
    return extension;
}

const std::vector<ItmDtlLs::ColumnDef>& ItmDtlLs::columns() {
    static const std::vector<ColumnDef> kColumns = {
        {Line::linenumbr, "Line#", false},       {Line::partnumbr, "Item#", false},
        {Line::partdesc, "Description", false},  {Line::taxstatus, "Tax", true},
        {Line::discount, "Discount %", true},    {Line::weight, "Weight", true},
        {Line::skipwaiver, "Skip Waiver", true},
    };
    return kColumns;
}

ItmDtlLs::ItmDtlLs(shell::Globals& g, std::function<void()> calculate)
    : m_g(g), m_calculate(std::move(calculate)) {}

// Edits name their line by record number, so they reach the right one even if the table has moved
// since.
engine::OpenTable& ItmDtlLs::lineAt(std::int64_t recno) {
    engine::OpenTable& lines = orders::lines::workingLines(m_g);
    if (lines.recno() != recno)
        lines.go(recno);
    return lines;
}

void ItmDtlLs::cellLeft(std::int64_t recno, Column column, const std::string& typed) {
    engine::OpenTable& line = lineAt(recno);
    switch (column) {
    case Column::Tax:
        line.replace(Line::taxstatus, Value(typed));
        // Only a capital Y makes the line taxable, as the posting reads it.
        line.replace(Line::taxsw, Value(engine::startsWith(typed, "Y")));
        break;
    case Column::Discount: {
        const engine::OpenTable& header = orders::lines::workingHeader(m_g);
        double discount = numberTyped(typed);
        if (header.number(Hdr::usetdscnt) != 0) {
            m_g.dialogs().wait({kOverrideNote, std::chrono::milliseconds(0), true, false});
            discount = 0;
        }
        line.replace(Line::discount, Value(discount));
        // The extension reads the discount back from the line, so this must follow the write of
        // the discount above.
        line.replace(Line::priceext, Value(settingsExtension(line, header, m_g.gvCoFlatRate)));
        break;
    }
    case Column::Weight:
        line.replace(Line::weight, Value(numberTyped(typed)));
        break;
    // The other columns write nothing here and leave nochanges alone; the Skip Waiver tick arrives
    // through skipWaiver.
    default:
        return;
    }
    line.update();
    m_g.nochanges = false;
}

void ItmDtlLs::skipWaiver(std::int64_t recno, bool ticked) {
    engine::OpenTable& line = lineAt(recno);
    line.replace(Line::skipwaiver, Value(ticked));
    line.update();
    m_g.nochanges = false;
}

void ItmDtlLs::quit() {
    m_closed = true;
    if (m_calculate)
        m_calculate();
}

// Empties the trap but keeps the pointer to it, so a second release finds nothing to undo.
void HelpEscTrap::release() {
    if (m_held)
        m_held->reset();
}

bool HelpEscTrap::armed() const {
    return m_held && m_held->has_value();
}

LnItmHlp::LnItmHlp(shell::Globals& g, HelpEscTrap& trap, ui::KeyTraps& traps,
                   std::function<void()> closeActiveWin)
    : m_g(g), m_trap(trap) {
    m_esc.emplace(traps, ui::KeyChord{ui::TrapKey::Escape}, std::move(closeActiveWin));
    // The link points into this object, so the destructor has to take it back.
    m_trap.m_held = &m_esc;
}

LnItmHlp::~LnItmHlp() {
    // If another help has linked its own trap meanwhile, that link must stay.
    if (m_trap.m_held == &m_esc)
        m_trap.m_held = nullptr;
}

std::string LnItmHlp::text() const {
    engine::OpenTable* help = m_g.workAreas().find(data::Help::kTable);
    if (!help || help->recordCount() == 0)
        return {};
    if (help->eof() || help->bof())
        help->goTop();
    return help->eof() ? std::string() : help->text(data::Help::lnitem);
}

void LnItmHlp::quit() {
    m_trap.release();
    m_closed = true;
}

void CloseActiveWin(HelpEscTrap& trap, ui::WindowRegistry& windows) {
    trap.release();
    if (ui::sameWindowName(windows.topmostName(), kLnItmHlp))
        windows.release(kLnItmHlp);
}

Addendum::Addendum(shell::Globals& g) : m_g(g) {}

double Addendum::number() const {
    return orders::lines::workingLines(m_g).number(Line::addendum);
}

void Addendum::typed(const std::string& text) {
    const std::string_view digit = engine::trim(text);
    // Text such as "12" or "-" is dropped and the stored number stays; "7" stores 7.
    if (digit.size() > 1 || (digit.size() == 1 && (digit[0] < '0' || digit[0] > '9')))
        return;
    engine::OpenTable& line = orders::lines::workingLines(m_g);
    line.replace(Line::addendum, Value(digit.empty() ? 0.0 : double(digit[0] - '0')));
    line.update();
    m_g.nochanges = false;
}

} // namespace zentu::items
