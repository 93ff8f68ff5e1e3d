/*
 * Keeps a line's clean-up hours in step with the weekly transfer day. Both public procedures pass
 * a line and its order header to one helper, which writes only when transferDayHours returns a
 * different value.
 */
#include "availability/clean_up.h"

#include "data/orders.h"
#include "engine/open_table.h"

#include <cmath>

namespace zentu::availability {

int cleanUpDays(double hours) {
    return static_cast<int>(std::floor(hours / 24.0 + 0.5));
}

double plainCleanUpHours(double hours) {
    const double r = std::fmod(hours, 24.0);
    if (r >= 2 && r <= 7 && r == std::floor(r)) {
        // Takes back 25 x n, where n = r - 1: 75 hours leave remainder 3, so 75 - 50 gives 25,
        // while 3 hours would fall below 1 and stay 3.
        const double plain = hours - 25.0 * (r - 1);
        if (plain >= 1)
            return plain;
    }
    return hours;
}

double transferDayHours(double hours, engine::Date inDate, int xferDow) {
    if (xferDow < 1 || xferDow > 7 || inDate.isEmpty() || std::fmod(hours, 24.0) == 0)
        return hours;
    const double plain = plainCleanUpHours(hours);
    const int weekday = inDate.dayOfWeek();
    const int extraDays = weekday > xferDow ? xferDow + 7 - weekday : xferDow - weekday;
    if (extraDays == 0)
        return plain;
    // From Friday (6) to Monday (2) is 3 days, so plain hours of 25 give 75 + 24 + 1 = 100.
    // Starting from the plain value keeps a second run at 100.
    return 25.0 * extraDays + 24.0 * cleanUpDays(plain) + 1;
}

namespace {

void bringToTransferDay(shell::Globals& g, std::string_view lineAlias,
                        std::string_view headerAlias) {
    engine::OpenTable* line = g.workAreas().find(lineAlias);
    engine::OpenTable* header = g.workAreas().find(headerAlias);
    if (!line || !header || line->eof() || header->eof())
        return;
    const double hours = line->number(data::OrdItem::cleanuphrs);
    const double wanted =
        transferDayHours(hours, header->date(data::Order::instoredt), g.gvXferDow);
    if (wanted != hours) {
        line->replace(data::OrdItem::cleanuphrs, wanted);
        line->update();
    }
}

} // namespace

void SetCleanUp(shell::Globals& g) {
    bringToTransferDay(g, data::TmpItems::kTable, data::TmpOrder::kTable);
}

void SetReAvlCleanUp(shell::Globals& g) {
    bringToTransferDay(g, data::OrdItem::kTable, data::Order::kTable);
}

} // namespace zentu::availability
