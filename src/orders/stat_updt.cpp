/*
 * Turns the state of the six hold boxes into the working order's status, clearance stamps and
 * bookings. StatUpdt is the centre: it reads the boxes, decides one status, then moves the
 * bookings through OrdBook in step with it. ChkCredit first forces the credit boxes of a locked
 * account and then hands over to StatUpdt, while SetOrderPlaced sets the status directly without
 * reading the boxes. They share the header record in tmporder and the flags nochanges and
 * availchange.
 */
#include "orders/stat_updt.h"

#include "data/customers.h"
#include "data/orders.h"
#include "engine/text.h"
#include "orders/ord_book.h"
#include "orders/order_rules.h"
#include "ui/window_registry.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;

// Boxes are numbered from 1, so each loop here runs from 1 to 6 inclusive.
constexpr int kHolds = 6;

// A number above 0 decides whether reopening gives PLACED or six blanks, whether StatUpdt may
// stamp orderdt and whether SetOrderPlaced acts at all.
bool isNumbered(const engine::OpenTable& header) {
    return engine::numberValue(header.text(Hdr::ordernumbr)) > 0;
}

std::string headerWindow(const shell::Globals& g) {
    return g.gvNaltoAcct ? "NaltoFrm" : "KytOrdFm";
}

void redrawHeader(shell::Globals& g, const LineBookingServices& services) {
    if (services.windows && !g.notupdatingforms) {
        services.windows->refresh(headerWindow(g));
    }
}

} // namespace

// One pass gathers both answers: if box 2 has a matching reason unticked and box 5 one ticked,
// present and ticked are both true. ticked is never true without present.
HoldKind holdsOfKind(const engine::OpenTable& header, bool (*isReason)(std::string_view)) {
    HoldKind kind;
    for (int n = 1; n <= kHolds; ++n) {
        if (isReason(engine::trim(header.text(Hdr::whyhold(n))))) {
            kind.present = true;
            kind.ticked = kind.ticked || header.logical(Hdr::orderhold(n));
        }
    }
    return kind;
}

bool anyHoldTicked(const engine::OpenTable& header) {
    for (int n = 1; n <= kHolds; ++n) {
        if (header.logical(Hdr::orderhold(n))) {
            return true;
        }
    }
    return false;
}

void StatUpdt(shell::Globals& g, const LineBookingServices& services) {
    lines::CallerPlace caller(g);
    auto& header = lines::workingHeader(g);
    g.workAreas().select(data::TmpOrder::kTable);

    // Set-by stamps: whoever changed a box since it was loaded.
    for (int n = 1; n <= kHolds; ++n) {
        // Compares with the state at load, not with the last change: a box ticked and then
        // unticked again gets its loaded set-by code back.
        const bool ticked = header.logical(Hdr::orderhold(n));
        header.replace(Hdr::statsetby(n), ticked != header.logical(Hdr::orighold(n))
                                              ? engine::Value(g.gvUserCd)
                                              : header.value(Hdr::origstby(n)));
    }
    header.update();

    // The status the boxes ask for, decided once over all six boxes; a ticked quote box has
    // the last word over a ticked cancel box.
    const HoldKind cancel = holdsOfKind(header, isCancelReason);
    const HoldKind quote = holdsOfKind(header, isQuoteReason);
    // Kept from before any write, because the booking decision below compares the old status with
    // the new one.
    const std::string before = header.text(Hdr::status);
    const std::string reopened = isNumbered(header) ? "PLACED" : std::string(6, ' ');
    std::string after = before;
    bool decided = false;
    if (cancel.ticked) {
        after = "CANCELLED";
        decided = true;
    } else if (cancel.present && isCancelled(after)) {
        after = reopened;
        decided = true;
    }
    // The quote tests look at after, which the cancel tests may have changed. For a QUOTE order
    // whose quote box is now unticked while a cancel box is ticked, after is already CANCELLED, so
    // it is not reopened.
    if (quote.ticked) {
        after = "QUOTE";
        decided = true;
    } else if (quote.present && isQuote(after)) {
        after = reopened;
        decided = true;
    }

    // The bookings follow the status: released while the old status still books, booked once
    // the new one does.
    const bool bookedBefore = !booksNothing(before);
    const bool bookedAfter = !booksNothing(after);
    const std::string ordernumbr = header.text(Hdr::ordernumbr);
    // Moving this below the replace would release nothing, since OrdBook would then see the new
    // status.
    if (bookedBefore && !bookedAfter) {
        OrdBook(g, services, ordernumbr, "REMOVE");
    }
    header.replace(Hdr::status, after);
    if (!bookedBefore && bookedAfter && isNumbered(header)) {
        header.replace(Hdr::orderdt, g.gvWsDate);
    }
    header.update();
    if (!bookedBefore && bookedAfter) {
        OrdBook(g, services, ordernumbr, "ADD");
    }
    if (decided) {
        g.nochanges = false;
        g.availchange = true;
    }

    // Clearance follows the boxes; the first clearing's date and time are kept.
    if (anyHoldTicked(header)) {
        // Date and time are emptied with the flag, so the next clearing finds no Y and stamps a
        // fresh moment.
        header.replace({{Hdr::cleared, ""},
                        {Hdr::cleardt, engine::Date()},
                        {Hdr::cleartm, engine::DateTime()}});
    } else if (!engine::upper(header.text(Hdr::cleared)).starts_with("Y")) {
        header.replace({{Hdr::cleared, "Y"},
                        {Hdr::cleardt, g.clock().today()},
                        {Hdr::cleartm, g.clock().now()}});
    }
    header.update();
}

void ChkCredit(shell::Globals& g, const LineBookingServices& services) {
    lines::CallerPlace caller(g);
    auto& header = lines::workingHeader(g);
    g.workAreas().select(data::TmpOrder::kTable);
    redrawHeader(g, services);

    const auto* customer = g.workAreas().find(data::AcctInfo::kTable);
    // No customer table, or one at its end, counts as not locked, so no box is forced.
    const bool locked = customer && !customer->eof() &&
                        engine::upper(customer->text(data::AcctInfo::lockedacct)).starts_with("Y");

    for (int n = 1; n <= kHolds; ++n) {
        // A credit hold cannot be cleared while the account is locked.
        if (locked && header.text(Hdr::whyhold(n)).starts_with("CREDIT")) {
            header.replace(Hdr::orderhold(n), true);
            header.update();
            g.dialogs().wait({"Credit not able to be cleared.  Delete lock in Customer Billing "
                              "window to allow clear..",
                              std::chrono::seconds(2), false, true});
            if (services.windows) {
                services.windows->open("FinFrm");
            }
            // Opening the window may select another work area, so the header is selected again
            // before the loop goes on.
            g.workAreas().select(data::TmpOrder::kTable);
        }
        header.replace(Hdr::ordholdtm(n), g.clock().now());
        header.update();
    }
    redrawHeader(g, services);

    // Runs once after the loop, so that it decides over all six boxes with the forced ticks
    // already in place.
    StatUpdt(g, services);
    redrawHeader(g, services);
}

void SetOrderPlaced(shell::Globals& g, const LineBookingServices& services) {
    lines::CallerPlace caller(g);
    auto& header = lines::workingHeader(g);
    // The count is tested first, so an empty header table is left before any field is read.
    if (header.recordCount() == 0 || !isNumbered(header)) {
        return;
    }

    // Once posting has begun, only cancelling changes the order.
    const std::string status = engine::upper(header.text(Hdr::status));
    if (status.starts_with("POSTED") || status.starts_with("IN")) {
        g.dialogs().ok("To change this order it needs to be cancelled.",
                       {"Sorry.  Cannot reset an order after posting process has started."});
        return;
    }
    const std::string ordernumbr = header.text(Hdr::ordernumbr);
    if (g.dialogs().ask("About to set the current order status to PLACED.",
                        {"Order # is: " + ordernumbr + ".  Proceed?"}) != platform::Answer::Yes) {
        return;
    }

    // A quote or cancelled order held no bookings: placing it books its lines.
    const bool books = booksNothing(status);
    // books was worked out above from the old status, which this line overwrites. The hold boxes
    // stay as they are, and StatUpdt goes by them when it next runs.
    header.replace({{Hdr::status, "PLACED"}, {Hdr::batchnum, ""}});
    if (books) {
        header.replace(Hdr::orderdt, g.gvWsDate);
    }
    header.update();
    if (books) {
        OrdBook(g, services, ordernumbr, "ADD");
        g.availchange = true;
    }
    g.nochanges = false;
    redrawHeader(g, services);
    g.dialogs().ok("", {"You will have to place this order to save the status change."});
}

void registerStatusProcedures(shell::ProcedureRegistry& registry, shell::Globals& g,
                              const LineBookingServices& services) {
    registry.add("SetOrderPlaced", [&g, services] { SetOrderPlaced(g, services); });
    registry.add("StatUpdt", [&g, services] { StatUpdt(g, services); });
    registry.add("ChkCredit", [&g, services] { ChkCredit(g, services); });
}

} // namespace zentu::orders
