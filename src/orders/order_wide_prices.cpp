#include "orders/order_wide_prices.h"

#include "data/orders.h"
#include "engine/store.h"
#include "orders/calc_chrg.h"
#include "orders/item_discount.h"
#include "orders/line_booking.h"

#include <algorithm>
#include <chrono>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;

using engine::OpenTable;
using engine::Value;

void writeHeader(shell::Globals& g, std::string_view field, double value) {
    OpenTable& order = lines::workingHeader(g);
    order.replace(field, Value(value));
    order.update();
}

// A number as `field` of `table` keeps it, so that what is worked out from it agrees with what
// the line will hold once written.
double asKept(const OpenTable& table, std::string_view field, double value) {
    const engine::FieldDef& def = table.field(field);
    return def.type == engine::FieldType::Numeric ? engine::roundHalfAway(value, def.decimals)
                                                   : value;
}

// The value noted on entry, as a number; none when it is null.
std::optional<double> noted(const shell::Globals& g) {
    if (!g.initvalue.isNumber()) {
        return std::nullopt;
    }
    return g.initvalue.number();
}

} // namespace

void repriceOrderLines(shell::Globals& g, LinePricing pricing, ui::WindowRegistry* windows) {
    lines::CallerPlace caller(g);
    OpenTable& header = lines::workingHeader(g);
    const bool oneTotal = header.logical(Hdr::dscnttotal);
    const double factor = header.number(Hdr::pricefactr);
    g.workAreas().select(data::TmpItems::kTable);
    OpenTable& items = *g.workAreas().selected();
    const std::int64_t last = std::min<std::int64_t>(g.maxivclns, items.recordCount());
    // The lines are re-priced in one step: one commit rather than one per line, and a failed
    // write leaves every line at its old price.
    engine::StoreTransaction writes(items.store());
    // Each line is written once, its new discount or price together with its extension.
    engine::RecordValues changes;
    for (std::int64_t n = 1; n <= last; ++n) {
        items.go(n);
        std::optional<double> discount;
        if (pricing == LinePricing::OrderDiscount) {
            discount = itemDiscount(g);
            if (discount) {
                discount = asKept(items, Line::discount, *discount);
            }
        }
        const double listPrice = items.number(Line::price2);
        if (listPrice == 0) {
            continue;
        }
        changes.clear();
        if (pricing == LinePricing::OrderPercent) {
            discount = asKept(items, Line::discount, header.number(Hdr::prcntdscnt));
        }
        double price = items.number(Line::price1);
        if (pricing == LinePricing::PriceFactor) {
            price = asKept(items, Line::price1, factor == 0 ? listPrice : listPrice * factor);
            changes.emplace_back(std::string(Line::price1), Value(price));
        }
        double extension = price * items.number(Line::shipqnty);
        if (!g.gvCoFlatRate) {
            extension *= items.number(Line::timeqty);
        }
        // A line keeps the discount ItmDscnt gave it (a subrented share, the client edition),
        // so its extension and its discount agree.
        if (pricing == LinePricing::NoDiscount) {
            discount = 0.0;
        } else if (!oneTotal) {
            extension *= 1 - discount.value_or(items.number(Line::discount)) / 100;
        }
        if (discount) {
            changes.emplace_back(std::string(Line::discount), Value(*discount));
        }
        changes.emplace_back(std::string(Line::priceext), Value(extension));
        items.gather(changes);
        items.update();
    }
    writes.commit();
    if (items.recordCount() > 0) {
        items.go(1);
    }
    CalcChrg(g, windows);
}

void PrcntDscntEntered(shell::Globals& g) {
    g.initvalue = Value(lines::workingHeader(g).number(Hdr::prcntdscnt));
    g.nochanges = false;
}

bool PrcntDscntLeft(shell::Globals& g, ui::WindowRegistry* windows) {
    // 1. The dates dialog opened since the box was entered: there is nothing to compare.
    const std::optional<double> before = noted(g);
    if (!before) {
        return false;
    }
    // 2. At most 100.
    double percent = lines::workingHeader(g).number(Hdr::prcntdscnt);
    if (percent > 100) {
        g.dialogs().wait({kDiscountTooHigh, std::chrono::seconds(4), false, false});
        percent = 100;
        writeHeader(g, Hdr::prcntdscnt, percent);
    }
    if (percent == *before) {
        return false;
    }
    // 3. Once asked, every line.
    if (g.dialogs().ask("You have changed the discount %.",
                        {"Do you want all the item discounts changed."}) != platform::Answer::Yes) {
        return false;
    }
    writeHeader(g, Hdr::usetdscnt, 0);
    repriceOrderLines(g, LinePricing::OrderDiscount, windows);
    return true;
}

void PriceFactorEntered(shell::Globals& g) {
    g.initvalue = Value(lines::workingHeader(g).number(Hdr::pricefactr));
    g.nochanges = false;
}

bool PriceFactorLeft(shell::Globals& g, ui::WindowRegistry* windows) {
    const std::optional<double> before = noted(g);
    if (!before || lines::workingHeader(g).number(Hdr::pricefactr) == *before) {
        return false;
    }
    if (g.dialogs().ask("You have changed the price factor for the order.",
                        {"Do you want all the item prices changed."}) != platform::Answer::Yes) {
        return false;
    }
    repriceOrderLines(g, LinePricing::PriceFactor, windows);
    return true;
}

} // namespace zentu::orders
