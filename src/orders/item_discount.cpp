/*
 * Works out a line's discount percent in one function that only reads, and writes it in a second
 * when there is a result; an empty result leaves the line alone, while a result of 0 is written.
 */
#include "orders/item_discount.h"

#include "data/orders.h"
#include "engine/text.h"

namespace zentu::orders {

std::optional<double> itemDiscount(shell::Globals& g) {
    namespace Line = data::OrdItem;
    namespace Hdr = data::Order;
    if (g.gvNaltoAcct) {
        return std::nullopt;
    }
    auto* line = g.workAreas().selected();
    auto* header = g.workAreas().find(data::TmpOrder::kTable);
    if (!line || !header || line->eof() || line->number(Line::price2) == 0) {
        return std::nullopt;
    }
    const double percent = header->number(Hdr::prcntdscnt);
    const bool overridden = header->number(Hdr::usetdscnt) != 0;
    double discount = overridden ? 0 : percent;
    if (line->text(Line::salescat).starts_with("RENT") && !overridden &&
        !header->logical(Hdr::dscntsubs)) {
        const std::string source = engine::upper(line->text(Line::source));
        const double sub = line->number(Line::subcount);
        const double qty = line->number(Line::shipqnty);
        // With 10 percent, 8 units shipped and 2 of them subrented, the share is 1 - 2/8 = 0.75
        // and the discount 7.5. A zero quantity cannot be divided by and counts as a full share.
        const double share = (sub != 0 && qty != 0) ? 1 - sub / qty : 1;
        discount = source.starts_with("SUB") ? 0 : engine::roundHalfAway(percent * share, 2);
    }
    return discount;
}

void ItmDscnt(shell::Globals& g) {
    if (const std::optional<double> discount = itemDiscount(g)) {
        engine::OpenTable& line = *g.workAreas().selected();
        line.replace(data::OrdItem::discount, *discount);
        line.update();
    }
}

} // namespace zentu::orders
