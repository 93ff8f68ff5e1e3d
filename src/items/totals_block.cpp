/*
 * Keeps the typed overrides of an order's totals and the calculation in step. A box's value is
 * remembered on entry, compared on leaving, written to tmporder and then worked into the lines or
 * charges by the orders code. One remembered value serves all the boxes, so a leave must follow
 * the enter of the same box. The blanked flag affects the display alone, and a calculation ends
 * it. The last part fetches an order by a number handed over in a temporary table.
 */
#include "items/totals_block.h"

#include "data/master_schedule.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "orders/calc_chrg.h"
#include "orders/line_booking.h"
#include "orders/order_wide_prices.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <cctype>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;

using engine::OpenTable;
using engine::Value;

// The master schedule's order number as this program's key: digits only, seven of them with
// leading zeros; none for anything else, which no order carries.
std::optional<std::string> masterScheduleKey(std::string_view text) {
    // " 1234 " becomes "0001234", while "12-34" and the eight digits "12345678" give none. The
    // empty check is needed because all_of holds for an empty text, which would otherwise become
    // "0000000". The unsigned char keeps isdigit defined for characters above 127.
    const std::string number(engine::trim(text));
    if (number.empty() || number.size() > 7 ||
        !std::all_of(number.begin(), number.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    return std::string(7 - number.size(), '0') + number;
}

} // namespace

TotalsBlock::TotalsBlock(shell::Globals& g, TotalsServices services)
    : m_g(g), m_services(std::move(services)) {}


void TotalsBlock::writeHeader(std::string_view field, double value) {
    OpenTable& order = orders::lines::workingHeader(m_g);
    order.replace(field, Value(value));
    order.update();
}

void TotalsBlock::CalcCmd() {
    OpenTable& items = m_g.workAreas().required("tmpitems", "CalcCmd");
    if (items.eof() || items.bof())
        items.go(1);
    // The flag is put back afterwards as it was found, whereas showCalcDetails leaves it off.
    const bool showcalc = m_g.showcalc;
    m_g.showcalc = false;
    orders::CalcChrg(m_g, m_services.windows);
    m_g.showcalc = showcalc;
    m_blanked = false;
    if (m_services.refreshWindow)
        m_services.refreshWindow();
}

void TotalsBlock::showCalcDetails() {
    m_g.showcalc = true;
    orders::CalcChrg(m_g, m_services.windows);
    m_g.showcalc = false;
    m_blanked = false;
}

void TotalsBlock::cleartots() {
    m_blanked = true;
}

// Works from what tmporder holds, so the callers write both discount overrides there before they
// call.
void TotalsBlock::repriceLines(bool fromPercent) {
    orders::repriceOrderLines(
        m_g, fromPercent ? orders::LinePricing::OrderDiscount : orders::LinePricing::NoDiscount,
        m_services.windows);
    m_blanked = false;
    if (m_services.refreshWindow)
        m_services.refreshWindow();
}

void TotalsBlock::enterUserSetDscnt() {
    m_remembered = orders::lines::workingHeader(m_g).number(Hdr::usetdscnt);
}

// The typed amount is written before the question and taken back on any answer but Yes: with 10
// remembered and 25 typed, a No puts 10 back and leaves the lines alone. A Yes keeps 25, clears
// the percent override and reprices the lines without a discount of their own. The order counts as
// changed either way.
void TotalsBlock::leaveUserSetDscnt(double value) {
    if (value == m_remembered)
        return;
    writeHeader(Hdr::usetdscnt, value);
    m_g.nochanges = false;
    if (m_g.dialogs().ask("You have changed the discount.",
                          {"Do you want all the item discounts changed to zero."}) !=
        platform::Answer::Yes) {
        m_g.dialogs().wait({"Restoring original discount override value!",
                            std::chrono::milliseconds(0), false, true});
        writeHeader(Hdr::usetdscnt, m_remembered);
        return;
    }
    writeHeader(Hdr::prcntdscnt, 0);
    repriceLines(false);
}

void TotalsBlock::enterPrcntDscnt() {
    m_remembered = orders::lines::workingHeader(m_g).number(Hdr::prcntdscnt);
    m_g.nochanges = false;
}

// Unlike the discount amount, a typed percent stays in tmporder after a No; the lines and the
// amount override are then left as they are. A Yes clears the amount before repricing, so that the
// two overrides do not both apply. The order was already marked changed on entry.
void TotalsBlock::leavePrcntDscnt(double value) {
    if (value == m_remembered)
        return;
    writeHeader(Hdr::prcntdscnt, value);
    if (m_g.dialogs().ask("You have changed the discount %.",
                          {"Do you want all the item discounts changed."}) !=
        platform::Answer::Yes) {
        return;
    }
    writeHeader(Hdr::usetdscnt, 0);
    repriceLines(true);
}

void TotalsBlock::enterWaiverOvrd() {
    m_remembered = orders::lines::workingHeader(m_g).number(Hdr::waiveprcnt);
}

// No question is asked here: the charges are worked out at once from the new percent, and the
// message comes after them. The value must be in tmporder before CalcChrg runs.
void TotalsBlock::leaveWaiverOvrd(double value) {
    if (value == m_remembered)
        return;
    writeHeader(Hdr::waiveprcnt, value);
    m_g.nochanges = false;
    orders::CalcChrg(m_g, m_services.windows);
    m_blanked = false;
    m_g.dialogs().ok("You have changed the damage waiver fee.",
                     {"Please make sure the damage wiaver is correct."});
}

void TotalsBlock::enterShipfrght() {
    m_remembered = orders::lines::workingHeader(m_g).number(Hdr::shipfrght);
}

void TotalsBlock::leaveShipfrght(double value) {
    if (value == m_remembered)
        return;
    writeHeader(Hdr::shipfrght, value);
    m_g.nochanges = false;
    orders::CalcChrg(m_g, m_services.windows);
    m_blanked = false;
}

void TotalsBlock::enterUsetComAmt() {
    m_remembered = orders::lines::workingHeader(m_g).number(Hdr::usetcomamt);
}

// The override is the commission at the next calculation; a new one is a change to save.
void TotalsBlock::leaveUsetComAmt(double value) {
    // Written even when unchanged, and no calculation is started here.
    writeHeader(Hdr::usetcomamt, value);
    if (value != m_remembered)
        m_g.nochanges = false;
}

void TotalsBlock::enterCommAmt() {
    m_g.nochanges = false;
}

void TotalsBlock::Command1() {
    orders::lines::CallerPlace caller(m_g);
    m_g.workAreas().select("tmporder");
    if (m_services.windows)
        m_services.windows->open("Deposit");
}

void TotalsBlock::MSOrdBtn() {
    // 1-2. The order number handed over, from the table kept open since its first use.
    orders::lines::CallerPlace caller(m_g);
    // The table is opened at the first use under its own alias and found by that alias later. When
    // the temporary folder has no such table, the request ends with nothing opened in the work
    // areas.
    OpenTable* handOver = m_g.workAreas().find(data::MSOrdNum::kAlias);
    if (!handOver) {
        auto temp = engine::Store::open(m_g.paths().resolve(m_g.tempdir));
        if (!temp->hasTable(data::MSOrdNum::kTable)) {
            m_g.dialogs().ok("Request cannot be processed.", {kNotAvailable});
            return;
        }
        handOver = &m_g.workAreas().use(temp, data::MSOrdNum::kTable, engine::UseMode::Shared,
                                        engine::Buffering::Row, std::string(data::MSOrdNum::kAlias));
    }
    // The first record is the one read. An empty table stands at its end here and is told as an
    // order not found, like a malformed number.
    handOver->goTop();
    const std::optional<std::string> number =
        handOver->eof() ? std::nullopt : masterScheduleKey(handOver->text(data::MSOrdNum::ordernumbr));
    // A number no order can carry is told before the working order is given up for it.
    if (!number) {
        m_g.dialogs().ok("Note", {"Order not Found"});
        return;
    }

    // 3. The working order goes first, after asking.
    if (!orders::SafeExit(m_g, m_services.working))
        return;

    // 4-7.
    OpenTable& order = m_g.workAreas().required("order", "MSOrdBtn");
    // The seek goes by the index in force, so the order number index must be set first.
    order.setOrder(std::string(Hdr::ordernumbr));
    if (!order.seek(Value(*number), engine::SeekMode::Exact)) {
        m_g.dialogs().ok("Note", {"Order not Found"});
        return;
    }
    // The test ignores case and outer blanks and looks at the start alone, so "posted" with more
    // text after it also counts. Such an order is opened in the view and the method returns before
    // the load, which keeps it out of the working order.
    if (engine::upper(engine::trim(order.text(Hdr::status))).starts_with("POSTED")) {
        if (m_services.systemMenu)
            m_services.systemMenu(false);
        if (OpenTable* lines = m_g.workAreas().find("orditem"))
            lines->setOrder("ordln");
        if (m_services.windows)
            m_services.windows->open("OrdVuFrm");
        if (m_services.systemMenu)
            m_services.systemMenu(true);
        return;
    }
    // The load gets no order number: the order table stands on the record the seek found.
    if (m_services.working.loadOrder)
        m_services.working.loadOrder(m_g);
}

} // namespace zentu::items
