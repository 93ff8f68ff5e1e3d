/*
 * Takes back the quantity a rejected subrental was needed for and rebooks the line, then works out
 * the charges in either case.
 */
#include "orders/sub_rent_check.h"

#include "data/orders.h"
#include "orders/calc_chrg.h"
#include "orders/itm_chng.h"

#include <algorithm>

namespace zentu::orders {

void SubRentChk(shell::Globals& g, const LineBookingServices& services) {
    if (g.gvResetSubRent) {
        auto& line = lines::workingLines(g);
        const double qty = line.number(data::OrdItem::orderqnty);
        // A quantity of 10 with a growth of 4 leaves 6; 3 leaves 0.
        line.replace(data::OrdItem::orderqnty, std::max(0.0, qty - g.gvCoWideOvBkDelta));
        line.update();
        ItmChng(g, services);
        g.gvResetSubRent = false;
    }
    CalcChrg(g, services.windows);
}

} // namespace zentu::orders
