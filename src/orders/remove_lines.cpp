/*
 * Takes lines out of the working order and releases the stock or rental days they hold. RmvItm
 * works out the release itself for the current line, while RmvAll walks the lines and leaves the
 * work to ItmRstor and RmvLast before rebuilding them empty. In both, the booking is released
 * before the data that describes it is gone, and the window is redrawn last.
 */
#include "orders/remove_lines.h"

#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_restore.h"
#include "orders/order_rules.h"
#include "orders/working_order.h"
#include "ui/window_registry.h"

#include <algorithm>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;
namespace Item = data::Invt;

using engine::isBlank;

void redrawLines(const LineBookingServices& services) {
    if (services.windows) {
        services.windows->refresh("KytItmFm");
    }
}

} // namespace

void RmvItm(shell::Globals& g, const LineBookingServices& services) {
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);
    auto& header = lines::workingHeader(g);
    auto& invt = lines::inventory(g);
    const OrderIdentity order = workingIdentity(g);

    // 1-4. Give back what the line books.
    {
        lines::TablePlace invtPlace(&invt);
        const std::string item = line.text(Line::partnumbr);
        if (lines::findItem(invt, item)) {
            const bool rental = engine::upper(line.text(Line::salescat)).starts_with("RENT");
            // A rental line is exempted by its own nodeplete, other lines by that of the inventory
            // item. A status that books nothing exempts both kinds.
            if (rental && !line.logical(Line::nodeplete) && !booksNothing(order.status)) {
                if (lines::inRentMode(g)) {
                    const int cleanUp = lines::lineCleanUpDays(g);
                    const double subrented = std::max(0.0, line.number(Line::subcount));
                    availability::ReservationMove move;
                    move.item = item;
                    move.order = order.ordernumbr;
                    move.oldOut = header.value(Hdr::toshipdt);
                    // The days released must include the clean-up: with an in date of the 10th and
                    // two clean-up days, they run to the 12th.
                    move.oldIn = header.date(Hdr::instoredt).addDays(cleanUp);
                    move.oldQty = line.number(Line::orderqnty);
                    move.longTerm = order.longterm;
                    move.oldSubrent = subrented;
                    // Subrented units count as booked only when the line names a vendor. A
                    // subcount of 3 gives 3 and 3 with a vendor, 3 and 0 without; a subcount of -2
                    // gives 0 for both.
                    move.oldSubbooked = isBlank(line.text(Line::subvendnum)) ? 0 : subrented;
                    lines::moveReservation(g, order.transfer, move);
                } else {
                    lines::warnNotRentMode(g);
                }
            } else if (!rental && !invt.logical(Item::nodeplete) && !booksNothing(order.status)) {
                lines::releaseCommitted(g, invt, line.number(Line::orderqnty));
            }
        } else if (!isBlank(item)) {
            g.dialogs().ok("Note for Programmer: RLIKEY",
                           {"Item " + std::string(engine::trimRight(item)) + " not found"});
        }
    }

    // 5. The empty line; the next save empties its saved record too.
    const engine::Value number = line.value(Line::ordernumbr);
    const engine::Value lineNumber = line.value(Line::linenumbr);
    line.blankRecord();
    line.replace(
        {{Line::ordernumbr, number}, {Line::linenumbr, lineNumber}, {Line::origpartno, "X"}});
    line.update();

    // 6.
    redrawLines(services);
}

void RmvAll(shell::Globals& g, const LineBookingServices& services) {
    if (g.dialogs().ask("Confirmation Request", {"Delete ALL Line Items and Restore to Inventory?"},
                        platform::Buttons::OkCancel) != platform::Answer::Ok) {
        return;
    }
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);
    const OrderIdentity order = workingIdentity(g);

    // 2. Each line back to its saved side, then its booking released.
    const std::int64_t count = std::min<std::int64_t>(g.maxivclns, line.recordCount());
    // ItmRstor and RmvLast are handed no line number, so tmpitems has to stand on line n when they
    // are called.
    for (std::int64_t n = 1; n <= count; ++n) {
        line.go(n);
        // One differing pair is enough: a line loaded with quantity 2 and now at 5 is restored
        // first, so that the release starts from its saved side.
        if (line.text(Line::origpartno) != line.text(Line::partnumbr) ||
            line.number(Line::origoq) != line.number(Line::orderqnty) ||
            line.number(Line::origdedi) != line.number(Line::dedicated)) {
            ItmRstor(g, order);
        }
        if (line.text(Line::lastitmfnd) == "Y") {
            // The current side is emptied and saved before RmvLast runs, while the orig fields are
            // left as they are.
            line.replace({{Line::partnumbr, ""},
                          {Line::style, std::string(4, ' ')},
                          {Line::size, std::string(3, ' ')},
                          {Line::orderqnty, 0.0},
                          {Line::shipqnty, 0.0},
                          {Line::dedicated, 0.0}});
            line.update();
            RmvLast(g);
        }
    }

    // 3-4. The empty lines.
    LnItmInit(g, WorkingOrderServices{});
    line.goTop();
    redrawLines(services);
}

} // namespace zentu::orders
