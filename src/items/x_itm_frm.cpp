/*
 * Keeps one hand-entered order line up to date in the working line table, and lets the user mark a
 * line as rented or sold. Opening fills in defaults, the field handlers write each typed value
 * straight into the line, and closing derives category, discount, price and extension from what
 * the line then holds. The objects keep no copy of the line, so the working line, the working
 * header and the globals are the shared state. Closing therefore has to come after the last field
 * is written, with the line table still selected.
 */
#include "items/x_itm_frm.h"

#include "data/company.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "items/company_settings.h"
#include "items/line_utilities.h"
#include "orders/line_booking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zentu::items {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

using engine::OpenTable;
using engine::Value;

// atof stops at the first character that does not fit a number and gives 0 when there is none, so
// a blank box is stored as 0 and "1,250" as 1.
double numberTyped(const std::string& typed) {
    return std::atof(std::string(engine::trim(typed)).c_str());
}

double toCents(double value) {
    return std::round(value * 100) / 100;
}

// The source is not trimmed, so a leading blank makes this false. "SUBRENTED", as open() writes
// it, passes.
bool beginsWithSub(const OpenTable& line) {
    return engine::upper(line.text(Line::source)).starts_with("SUB");
}

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

XItmFrm::XItmFrm(shell::Globals& g, XItmFrmServices services)
    : m_g(g), m_services(std::move(services)) {}

bool XItmFrm::showsNotOnPick() const {
    return companyFlag(m_g, data::CoCtrl::picktools1);
}

void XItmFrm::open() {
    // 1.
    m_g.nochanges = false;
    OpenTable& line = orders::lines::workingLines(m_g);
    const OpenTable& order = orders::lines::workingHeader(m_g);

    // 2. A new X line.
    if (engine::isBlank(line.text(Line::xitmtxt))) {
        // The source has to be set before the discount is chosen, because beginsWithSub reads it.
        // With mkxsubrent on and dscntsubs off, a new line starts as SUBRENTED with discount 0.
        if (companyFlag(m_g, data::CoCtrl::mkxsubrent))
            line.replace(Line::source, Value(std::string("SUBRENTED")));
        // An order-level override (usetdscnt) leaves no percentage on the line. Without one, a 10
        // percent order gives 10, or 0 on a SUB line when dscntsubs is off.
        double discount = 0;
        if (order.number(Hdr::usetdscnt) == 0 &&
            (order.logical(Hdr::dscntsubs) || !beginsWithSub(line))) {
            discount = order.number(Hdr::prcntdscnt);
        }
        line.replace(Line::discount, Value(discount));
    }

    // 3.
    line.replace(Line::timeunit, Value(std::string("FLAT RATE")));
    line.replace(Line::timeqty, Value(1.0));
    // This step runs at each opening, for lines with text too. The flat-rate pair just written is
    // the fallback when the company bills flat or the order has no time unit.
    if (!m_g.gvCoFlatRate && !engine::isBlank(order.text(Hdr::timeunit))) {
        line.replace(Line::timeunit, order.value(Hdr::timeunit));
        line.replace(Line::timeqty, order.value(Hdr::timeqty));
    }
    line.update();
}

void XItmFrm::fieldLeft(std::string_view field, const std::string& typed) {
    OpenTable& line = orders::lines::workingLines(m_g);
    const engine::FieldDef& def = line.field(field);
    if (def.type == engine::FieldType::Character || def.type == engine::FieldType::Memo) {
        // calculateCharges tests source and salescat for the prefixes SUB and RENT without
        // upper-casing them first, so the case has to be settled when they are stored.
        const bool upper =
            field == Line::source || field == Line::salescat || field == Line::timeunit;
        line.replace(field, Value(upper ? engine::upper(typed) : typed));
    } else {
        const double value = numberTyped(typed);
        // The comparison has to come before price1 is overwritten below, or a change could no
        // longer be seen. close() starts from price2, so a newly typed price has to reach it as
        // well.
        if (field == Line::price1) {
            if (value != line.number(Line::price1))
                line.replace(Line::price2, Value(value));
            line.replace(data::TmpItems::nonewprice, Value(false));
        }
        line.replace(field, Value(value));
    }
    line.update();
}

bool XItmFrm::subCountTyped(const std::string& typed) {
    OpenTable& line = orders::lines::workingLines(m_g);
    const double count = numberTyped(typed);
    // The limit is the ordered quantity, since shipqnty is not filled in until close(). A count
    // equal to the quantity is accepted.
    if (count > line.number(Line::orderqnty)) {
        m_g.dialogs().ok("Note", {"Sub count cannot exceed ship quantity."});
        return false;
    }
    line.replace(Line::subcount, Value(count));
    line.update();
    return true;
}

bool XItmFrm::taxableShown() {
    OpenTable& line = orders::lines::workingLines(m_g);
    // Asking for the state may write to the line. A taxsw that is already true is kept whatever
    // taxstatus says; a false one is set from it, and a blank status gives false.
    if (!line.logical(Line::taxsw)) {
        line.replace(Line::taxsw,
                     Value(engine::upper(engine::trim(line.text(Line::taxstatus))) == "Y"));
        line.update();
    }
    return line.logical(Line::taxsw);
}

void XItmFrm::taxableTicked(bool ticked) {
    OpenTable& line = orders::lines::workingLines(m_g);
    // Both fields change together: if an old "Y" stayed in taxstatus after the box was cleared,
    // taxableShown() would turn it on again.
    line.replace(Line::taxsw, Value(ticked));
    line.replace(Line::taxstatus, Value(std::string(ticked ? "Y" : "N")));
    line.update();
}

void XItmFrm::timeUnitList() {
    if (!m_services.runPickList)
        return;
    // Cleared first, so that a value left by an earlier lookup is not taken for a choice when the
    // list closes without one.
    m_g.gvLkupVal.clear();
    LkupTmU(m_g, m_services.runPickList);
    const std::string chosen(engine::trim(m_g.gvLkupVal));
    if (chosen.empty())
        return;
    OpenTable& line = orders::lines::workingLines(m_g);
    line.replace(Line::timeunit, Value(chosen));
    line.update();
}

void XItmFrm::close() {
    if (m_closed)
        return;
    // Set before any work, so a second close arriving while the category dialog is open returns at
    // once. It also stays set when another work area is selected and nothing gets written.
    m_closed = true;
    const OpenTable* selected = m_g.workAreas().selected();
    if (!selected || !engine::sameInAnyCase(selected->alias(), "tmpitems"))
        return;
    OpenTable& line = orders::lines::workingLines(m_g);
    const std::int64_t recno = line.recno();
    const OpenTable& order = orders::lines::workingHeader(m_g);
    const double qty = line.number(Line::orderqnty);

    // 1. A priced line of no category gets one.
    if (qty != 0 && line.number(Line::price1) != 0 && engine::isBlank(line.text(Line::salescat))) {
        // Outside a rental start mode the category is SALE without asking. In one the user
        // chooses, and the line is found again by record number in case the dialog moved the
        // table. If the category stays blank, the line counts as not rented below.
        if (engine::upper(m_g.gvStartMode).find("RENT") == std::string::npos) {
            line.replace(Line::salescat, Value(std::string("SALE")));
            line.update();
        } else if (m_services.pickSCat) {
            m_services.pickSCat();
            if (line.recno() != recno)
                line.go(recno);
        }
    }

    // 2-3. The discount: the order's, less the subrented share of a rented line.
    const bool overridden = order.number(Hdr::usetdscnt) != 0;
    double discount = overridden ? 0 : order.number(Hdr::prcntdscnt);
    const bool rented = engine::upper(line.text(Line::salescat)).starts_with("RENT");
    if (rented && !overridden && !order.logical(Hdr::dscntsubs)) {
        if (beginsWithSub(line)) {
            discount = 0;
        } else if (const double subcount = line.number(Line::subcount); subcount != 0) {
            // A first close has no ship quantity yet: the quantity being written stands in.
            double shipped = line.number(Line::shipqnty);
            if (shipped == 0)
                shipped = qty;
            // With a 10 percent discount, 4 of 10 subrented gives a share of 0.6 and a discount of
            // 6.00. The clamp keeps the share at 0 when the subrented count exceeds the shipped
            // quantity.
            const double share = shipped == 0 ? 1.0 : std::clamp(1 - subcount / shipped, 0.0, 1.0);
            discount = toCents(discount * share);
        }
    } else if (!rented && beginsWithSub(line)) {
        // A line that is not rented loses its SUB source, so the charge calculation no longer
        // treats it as subrented.
        line.replace(Line::source, Value(std::string()));
    }

    // 4.
    double price = line.number(Line::price2);
    // The factor is applied to price2, which stays as it was, so closing the line again later does
    // not multiply twice: price2 20 with factor 1.1 gives price1 22 each time. Price1 is read back
    // so that the extension uses the value the table holds.
    if (const double factor = order.number(Hdr::pricefactr); factor != 0) {
        price = line.number(Line::price2) * factor;
        line.replace(Line::price1, Value(price));
        price = line.number(Line::price1);
    }

    // 5.
    double extension = qty * price;
    // Quantity 3 at 20 for 2 time units is 120, and a 10 percent discount makes it 108. With
    // dscnttotal on it stays 120, because calculateCharges then takes the discount off the order
    // as a whole.
    if (!m_g.gvCoFlatRate)
        extension *= line.number(Line::timeqty);
    if (!order.logical(Hdr::dscnttotal))
        extension *= 1 - discount / 100;

    // 6.
    line.replace({{Line::shipqnty, Value(qty)},
                  {Line::dedicated, Value(qty)},
                  {Line::priceext, Value(extension)},
                  {Line::partdesc, Value(firstLine(line.text(Line::xitmtxt)))},
                  {Line::discount, Value(discount)}});
    line.update();
}

PickSCat::PickSCat(shell::Globals& g) : m_g(g) {}

bool PickSCat::isTextLine() const {
    // The blank is part of the test: an inventory number such as "XL20" is no text line.
    return orders::lines::workingLines(m_g).text(Line::partnumbr).starts_with("X ");
}

bool PickSCat::showsItem() const {
    return !isTextLine();
}

std::string PickSCat::itemNumber() const {
    const OpenTable& invt = orders::lines::inventory(m_g);
    return invt.eof() ? std::string() : invt.text(data::Invt::part_numbr);
}

std::string PickSCat::description() const {
    const OpenTable& invt = orders::lines::inventory(m_g);
    return invt.eof() ? std::string() : invt.text(data::Invt::desc);
}

void PickSCat::choose(bool rent) {
    orders::lines::CallerPlace caller(m_g);
    const std::string category = rent ? "RENT" : "SALE";
    if (!isTextLine()) {
        // Only the item the line holds takes the category, wherever the caller left invt.
        OpenTable& invt = orders::lines::inventory(m_g);
        const std::string item(
            engine::trim(orders::lines::workingLines(m_g).text(Line::partnumbr)));
        // Both numbers are trimmed and upper-cased, so padding or case does not prevent a match.
        // When they differ, or invt stands on no record, the item is left alone and the line still
        // gets its category.
        if (!invt.eof() && !invt.bof() &&
            engine::upper(engine::trim(invt.text(data::Invt::part_numbr))) == engine::upper(item)) {
            invt.replaceLocked([&category](const OpenTable&) {
                return engine::RecordValues{{std::string(data::Invt::salescat), Value(category)}};
            });
        }
    }
    OpenTable& line = orders::lines::workingLines(m_g);
    line.replace(Line::salescat, Value(category));
    line.update();
    m_closed = true;
}

} // namespace zentu::items
