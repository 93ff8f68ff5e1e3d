/*
 * Moves a working line between three recorded states: its present fields, its last* fields and its
 * orig* fields. RmvLast releases the last side and records the present one as last; ItmRstor and
 * RstrLast return to the orig or last side through putBack, which releases the present side before
 * booking the target. moveSide sends rental sides to reservations and the others to the item's
 * committed quantity, and moves neither when the order's status books nothing. Bookings move
 * before the line's fields are overwritten, because the old fields say what to release.
 */
#include "orders/line_restore.h"

#include "availability/clean_up.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/order_rules.h"

#include <algorithm>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;
namespace Item = data::Invt;

using engine::OpenTable;

// One side of a line as it books: the item, its window and quantities, and how the item books.
struct Side {
    std::string item;
    engine::Value out;
    engine::Date in;
    double qty = 0;
    double subrent = 0;
    std::string vendor;
    std::string salescat;
    bool rent = false;
    bool nodeplete = false;
    bool nosns = false;
    double cleanuphrs = 0;
};

bool sameItem(std::string_view a, std::string_view b) {
    // Case and trailing blanks do not count, so "ab1  " is the same item as "AB1"; leading blanks
    // do count.
    return engine::upper(engine::trimRight(a)) == engine::upper(engine::trimRight(b));
}

// How a side's item books: the line's own marks when the line still holds that item, else the
// item's inventory record (invt stands on it), its hours brought to the side's in date.
void takeProfile(const shell::Globals& g, Side& side, const OpenTable& line,
                 const OpenTable& invt) {
    if (sameItem(side.item, line.text(Line::partnumbr))) {
        side.salescat = line.text(Line::salescat);
        side.rent = lines::isRentCategory(side.salescat);
        side.nodeplete = line.logical(Line::nodeplete);
        side.nosns = line.logical(Line::nosns);
        side.cleanuphrs = line.number(Line::cleanuphrs);
        return;
    }
    side.salescat = invt.text(Item::salescat);
    side.rent = lines::isRentCategory(side.salescat);
    side.nodeplete = invt.logical(Item::nodeplete);
    side.nosns = invt.logical(Item::nosns);
    // The result depends on side.in, which must be set before this call. Hours taken from the line
    // above are used as they stand.
    side.cleanuphrs =
        availability::transferDayHours(invt.number(Item::cleanuphrs), side.in, g.gvXferDow);
}

// Books or releases one side of the current line; invt stands on the side's item.
void moveSide(shell::Globals& g, OpenTable& invt, const OrderIdentity& order, const Side& side,
              bool book, bool warnEvenWithoutDepletion) {
    const bool holdsBookings = !booksNothing(order.status);
    if (side.rent) {
        if (!lines::inRentMode(g)) {
            // ItmRstor's release passes false and warns only where a reservation would have moved;
            // the booking and RstrLast's release pass true and warn even for nodeplete items.
            // Outside RENT mode, RstrLast between two rental items found in the inventory
            // therefore warns twice.
            if (warnEvenWithoutDepletion || (!side.nodeplete && holdsBookings)) {
                lines::warnNotRentMode(g);
            }
            return;
        }
        if (side.nodeplete || !holdsBookings) {
            return;
        }
        // The item stays held through its clean-up: a side in on the 10th with 2 clean-up days is
        // booked to the 12th. Booking and release share this sum, so the same side gives the same
        // window.
        const engine::Date in =
            side.in.addDays(lines::sideCleanUpDays(g, side.nosns, side.cleanuphrs, side.in));
        // A subrented count without a vendor is passed on as subrent but not as booked: 3 with a
        // blank vendor gives 3 and 0.
        const double booked = engine::isBlank(side.vendor) ? 0 : side.subrent;
        availability::ReservationMove move;
        move.item = side.item;
        move.order = order.ordernumbr;
        move.longTerm = order.longterm;
        // Just one half of the move is filled and the other keeps its defaults, so SetAvail gets
        // either a pure booking or a pure release.
        if (book) {
            move.newOut = side.out;
            move.newIn = in;
            move.newQty = side.qty;
            move.newSubrent = side.subrent;
            move.newSubbooked = booked;
        } else {
            move.oldOut = side.out;
            move.oldIn = in;
            move.oldQty = side.qty;
            move.oldSubrent = side.subrent;
            move.oldSubbooked = booked;
        }
        lines::moveReservation(g, order.transfer, move);
        return;
    }
    // A side that is not rental is judged by the mark on the inventory record, not by
    // side.nodeplete, and the quantity changes on that same record, so invt must stand on the
    // side's item.
    if (!invt.logical(Item::nodeplete) && holdsBookings) {
        if (book) {
            lines::addCommitted(g, invt, side.qty);
        } else {
            lines::releaseCommitted(g, invt, side.qty);
        }
    }
}

// The present side of the current line.
Side presentSide(const OpenTable& line) {
    Side side;
    side.item = line.text(Line::partnumbr);
    side.out = line.value(Line::outdt);
    side.in = line.date(Line::indt);
    side.qty = line.number(Line::orderqnty);
    side.subrent = line.number(Line::subcount);
    side.vendor = line.text(Line::subvendnum);
    side.salescat = line.text(Line::salescat);
    side.rent = lines::isRentCategory(side.salescat);
    side.nodeplete = line.logical(Line::nodeplete);
    side.nosns = line.logical(Line::nosns);
    side.cleanuphrs = line.number(Line::cleanuphrs);
    return side;
}

// The line takes the booking marks of the item it is put back to, when that is another item.
void takeItemMarks(OpenTable& line, const Side& side) {
    line.replace({{Line::salescat, side.salescat},
                  {Line::nodeplete, side.nodeplete},
                  {Line::nosns, side.nosns},
                  {Line::cleanuphrs, side.cleanuphrs}});
}

// Releases the present side of the current line, then books `target` (its item, window and
// quantities set; its marks are taken here). Returns whether the target's item was found.
bool putBack(shell::Globals& g, const OrderIdentity& order, Side& target, const char* key,
             bool restoringLast) {
    auto& line = lines::workingLines(g);
    auto& invt = lines::inventory(g);
    lines::TablePlace invtPlace(&invt);

    // Copied before anything moves. Releasing first means the old quantity no longer counts when
    // the target is booked: going from 5 back to 3 of one item releases 5, then books 3.
    const Side present = presentSide(line);
    if (!lines::isNoStockKey(present.item)) {
        if (lines::findItem(invt, present.item)) {
            moveSide(g, invt, order, present, false, restoringLast);
            // This goes back whatever the order's status or the nodeplete mark. RstrLast then sets
            // the line's dedicated to 0, so the same amount is not given back again.
            if (restoringLast && !present.rent) {
                invt.add(Item::dedicated, -line.number(Line::dedicated));
            }
        } else if (!engine::isBlank(present.item)) {
            // A named item missing from the inventory is reported and its release skipped, but the
            // restore still goes on to the target.
            lines::notFound(g, "Current Item ", present.item, key);
        }
    }

    bool found = false;
    if (!lines::isNoStockKey(target.item)) {
        if (lines::findItem(invt, target.item)) {
            found = true;
            // Needs invt on the target item and the line still holding the present one; moveSide
            // then relies on the marks set here.
            takeProfile(g, target, line, invt);
            moveSide(g, invt, order, target, true, true);
        } else if (!engine::isBlank(target.item)) {
            lines::notFound(g, "Original Item ", target.item, key);
        }
    }
    // presentSide reads these marks for a later release, so they must describe the item just
    // booked. For the same item the line's marks were used and already fit; a target not found
    // leaves them alone.
    if (found && !sameItem(target.item, present.item)) {
        takeItemMarks(line, target);
    }
    return found;
}

} // namespace

// Releases what the line last booked, then treats the present fields as the booked state. It makes
// no booking itself; the present side has to be booked by another call.
void RmvLast(shell::Globals& g) {
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);
    auto& header = lines::workingHeader(g);
    auto& invt = lines::inventory(g);
    const OrderIdentity order = workingIdentity(g);
    g.gvCoWideOvBkRmvd = 0;

    // Release what the line booked last.
    {
        lines::TablePlace invtPlace(&invt);
        const std::string last = line.text(Line::lastpartno);
        if (lines::findItem(invt, last)) {
            if (engine::upper(line.text(Line::salescat)).starts_with("RENT")) {
                // Outside RENT mode the user is warned and no reservation moves, yet the last*
                // fields are still overwritten below.
                if (!lines::inRentMode(g)) {
                    lines::warnNotRentMode(g);
                } else if (!line.logical(Line::nodeplete) && !booksNothing(order.status)) {
                    const double subrent = line.number(Line::lastsubc);
                    availability::ReservationMove move;
                    move.item = last;
                    move.order = order.ordernumbr;
                    // The window comes from the order's header, as in setLineSubcount, not from
                    // the line's own dates.
                    move.oldOut = header.value(Hdr::toshipdt);
                    move.oldIn = header.date(Hdr::instoredt).addDays(lines::lineCleanUpDays(g));
                    move.oldQty = line.number(Line::lastoq);
                    move.longTerm = order.longterm;
                    move.oldSubrent = subrent;
                    move.oldSubbooked = engine::isBlank(line.text(Line::lastsubv)) ? 0 : subrent;
                    lines::moveReservation(g, order.transfer, move);
                }
            } else if (!invt.logical(Item::nodeplete) && !booksNothing(order.status)) {
                // The amount is lastoq, not the edited orderqnty: a line booked at 4 and changed
                // to 6 gives back 4, and lastoq becomes 6 below.
                lines::releaseCommitted(g, invt, line.number(Line::lastoq));
            }
        } else if (!engine::isBlank(last)) {
            lines::notFound(g, "Last Item ", last, "RLIKEY");
        }
    }

    // The booked side is now the present state.
    line.replace({{Line::lastpartno, line.value(Line::partnumbr)},
                  {Line::laststyle, line.value(Line::style)},
                  {Line::lastsize, line.value(Line::size)},
                  {Line::lastoq, line.value(Line::orderqnty)},
                  {Line::lastdedi, line.value(Line::dedicated)},
                  {Line::lastsubc, line.value(Line::subcount)},
                  {Line::lastsubv, line.value(Line::subvendnum)},
                  {Line::ledgercode, std::string(5, ' ')}});
    line.update();
}

// Takes the line back to its orig* state under the identity handed in, where RstrLast uses the
// working header's. With orderqnty 5 and origoq 2, it releases 5, books 2, and sets both orderqnty
// and lastoq to 2, so that present, last and orig agree.
void ItmRstor(shell::Globals& g, const OrderIdentity& order) {
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);

    Side saved;
    saved.item = line.text(Line::origpartno);
    saved.out = line.value(Line::origoutdt);
    saved.in = line.date(Line::origindt);
    saved.qty = line.number(Line::origoq);
    saved.subrent = line.number(Line::origsubc);
    saved.vendor = line.text(Line::origsubv);
    const bool found = putBack(g, order, saved, "ROIKEY", false);

    line.replace({{Line::partnumbr, line.value(Line::origpartno)},
                  {Line::style, line.value(Line::origstyle)},
                  {Line::size, line.value(Line::origsize)},
                  {Line::orderqnty, line.value(Line::origoq)},
                  {Line::outdt, line.value(Line::origoutdt)},
                  {Line::indt, line.value(Line::origindt)},
                  {Line::subcount, line.value(Line::origsubc)},
                  {Line::subvendnum, line.value(Line::origsubv)},
                  {Line::lastpartno, line.value(Line::origpartno)},
                  {Line::laststyle, line.value(Line::origstyle)},
                  {Line::lastsize, line.value(Line::origsize)},
                  {Line::lastoq, line.value(Line::origoq)},
                  {Line::lastoutdt, line.value(Line::origoutdt)},
                  {Line::lastindt, line.value(Line::origindt)},
                  {Line::lastsubc, line.value(Line::origsubc)},
                  {Line::lastsubv, line.value(Line::origsubv)},
                  {Line::dedicated, 0.0},
                  {Line::origdedi, 0.0},
                  {Line::lastdedi, 0.0}});
    // Otherwise lastitmfnd keeps its old value, also for a key with no stock item behind it.
    if (found) {
        line.replace(Line::lastitmfnd, "Y");
    }
    line.update();
}

// Undoes the edits made since the last* fields were set. The orig* fields stay untouched, so
// ItmRstor can still go further back. shipqnty returns from lastsq here, while ItmRstor leaves it
// alone.
void RstrLast(shell::Globals& g) {
    lines::CallerPlace caller(g);
    auto& line = lines::workingLines(g);

    Side last;
    last.item = line.text(Line::lastpartno);
    last.out = line.value(Line::lastoutdt);
    last.in = line.date(Line::lastindt);
    last.qty = line.number(Line::lastoq);
    last.subrent = line.number(Line::lastsubc);
    last.vendor = line.text(Line::lastsubv);
    const bool found = putBack(g, workingIdentity(g), last, "RLIKEY", true);

    line.replace({{Line::partnumbr, line.value(Line::lastpartno)},
                  {Line::style, line.value(Line::laststyle)},
                  {Line::size, line.value(Line::lastsize)},
                  {Line::orderqnty, line.value(Line::lastoq)},
                  {Line::shipqnty, line.value(Line::lastsq)},
                  {Line::outdt, line.value(Line::lastoutdt)},
                  {Line::indt, line.value(Line::lastindt)},
                  {Line::subcount, line.value(Line::lastsubc)},
                  {Line::subvendnum, line.value(Line::lastsubv)},
                  {Line::dedicated, 0.0}});
    if (found) {
        line.replace(Line::lastitmfnd, "Y");
    }
    line.update();
}

// Here line is a record number of the working lines, not a saved line's key. The table is left
// standing on it, since CallerPlace restores the area and tag but no record.
void restoreLine(shell::Globals& g, std::int64_t line, const OrderIdentity& order) {
    auto& items = lines::workingLines(g);
    items.go(line);
    ItmRstor(g, order);
}

} // namespace zentu::orders
