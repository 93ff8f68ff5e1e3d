/*
 * Builds the working order from a saved one in a fixed sequence: check the order, find the
 * customer, copy delivery and header, check and copy the lines, then refresh windows and
 * recalculate charges. The working tables are the shared state: later steps read the header back
 * from tmporder, so it must be written before the lines and charges are worked on. Customer and
 * line lookups go through an index first and fall back to reading the table record by record when
 * the index lands on a wrong record. Logging uses its own table handle, so it can happen in the
 * middle of these steps.
 */
#include "orders/ordrload.h"

#include "availability/alt_prices.h"
#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/calc_chrg.h"
#include "orders/ord_book.h"
#include "shell/error_handler.h"
#include "ui/window_registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentu::orders {

namespace {

namespace Hdr = data::Order;
namespace Line = data::OrdItem;
namespace Acct = data::AcctInfo;
namespace Ship = data::ShipTo;

using engine::isBlank;
using engine::trim;
using engine::upper;
using shell::startsWith;

// Shared by the customer and the line lookup, shown when the walk through the whole table also
// found nothing.
const std::vector<std::string> kIndexProblem = {
    "Try getting order another way.", "If problem persists run the Daily File Refresher."};

// Finds the customer of `number`, searching record by record when the index finds another
// one. False when it is not on file (the user has been told).
bool findCustomer(shell::Globals& g, engine::OpenTable& acct, const std::string& number) {
    acct.setOrder("cbacctnum");
    // A seek that finds nothing ends the lookup at once. The slower walk below is for a seek that
    // reports success but stands on another customer's record.
    if (!acct.seek(engine::Value(number), engine::SeekMode::Exact)) {
        g.dialogs().ok("Notify Programmer", {"Customer not found in AcctInfo file."});
        return false;
    }
    // The number is read back from the record itself, because a damaged index can report a hit and
    // still point to the wrong customer.
    if (acct.text(Acct::acctnum) == number) {
        return true;
    }
    logZentuErr(g, "Customer " + number +
                       " found with SEEK, but a record with a different customer number got "
                       "focus.");
    // With no tag set, the walk follows the table's records and does not depend on the index that
    // has just failed.
    acct.setOrder({});
    bool found = false;
    for (acct.goTop(); !acct.eof(); acct.skip()) {
        if (acct.text(Acct::acctnum) == number) {
            found = true;
            break;
        }
    }
    // The position is noted before the tag is set again and used by go() below once a match is
    // known. After a failed walk it is not used.
    const std::int64_t at = acct.recno();
    // The tag goes back before the result is tested, so both outcomes leave the customer table in
    // account order.
    acct.setOrder("cbacctnum");
    if (!found) {
        g.dialogs().ok("Customer index has a problem.", kIndexProblem);
        logZentuErr(g, "Customer " + number + " with SEEK problem, NOT found with LOCATE.");
        return false;
    }
    acct.go(at);
    logZentuErr(g, "Customer " + number + " with SEEK problem, found with LOCATE.");
    return true;
}

// The delivery record of the order: its saved location, or the copy the order keeps of an
// address that lives only in the order.
void loadDelivery(shell::Globals& g, const engine::OpenTable& order, const std::string& customer,
                  engine::OpenTable& tmpShip) {
    // The delivery table is used as a single record: it is made on first use and overwritten on
    // later loads, so that orders do not pile up in it.
    if (tmpShip.recordCount() == 0) {
        tmpShip.appendBlank();
    } else {
        tmpShip.go(1);
    }
    const std::string location = order.text(Hdr::shiptonum);
    // A location number of zero means that the address is held in the order itself, and the copy
    // below then marks it with location "000000".
    if (engine::Value(location).number() != 0) {
        auto& shipTo = g.workAreas().required(Ship::kTable, "Ordrload");
        const bool venue = order.logical(Hdr::comvenue);
        if (venue) {
            g.gvCommonVenue = "C";
        } else {
            g.gvCommonVenue.clear();
        }
        // Common venues are filed under one shared account, so for them the key is built from that
        // account and not from the customer's. The venue flag therefore has to be read before the
        // seek.
        const std::string account = venue ? std::string(Ship::kVenueAccount) : customer;
        shipTo.setOrder("csloc");
        if (shipTo.seek(engine::Value(account + location))) {
            tmpShip.gather(shipTo.scatter());
            tmpShip.update();
        } else {
            // The user is told, but the load goes on: loadDelivery returns nothing, so Ordrload
            // does not learn that the location was not found.
            g.dialogs().ok("Notify Programmer", {"ship to not found in ship to file."});
        }
        return;
    }
    tmpShip.replace({{Ship::locatnum, "000000"},
                     {Ship::company, order.value(Hdr::shipco)},
                     {Ship::addr1, order.value(Hdr::shipaddr1)},
                     {Ship::addr2, order.value(Hdr::shipaddr2)},
                     {Ship::city, order.value(Hdr::shipcity)},
                     {Ship::state, order.value(Hdr::shipstate)},
                     {Ship::zip, order.value(Hdr::shipzip)},
                     {Ship::phone, order.value(Hdr::shipphone)},
                     {Ship::phone2, order.value(Hdr::shipphone2)},
                     {Ship::firstname, order.value(Hdr::shipfn)},
                     {Ship::middlei, order.value(Hdr::shipmi)},
                     {Ship::lastname, order.value(Hdr::shipln)},
                     {Ship::fax, order.value(Hdr::shipfax)},
                     {Ship::emailaddr, order.value(Hdr::shipemail)},
                     {Ship::room, order.value(Hdr::shiproom)},
                     {Ship::mappage, order.value(Hdr::shipmapcd)},
                     {Ship::crossst, order.value(Hdr::shipcross)},
                     {Ship::intmemo, order.value(Hdr::shipintmem)},
                     {Ship::extmemo, order.value(Hdr::shipextmem)}});
    tmpShip.update();
}

// The record numbers of the order's lines, in tag order. When the index does not lead to them
// the whole table is searched; with a damaged index nothing says the lines lie together in any
// order, so every record of the order is taken. Empty when there are none (the user has been
// told, and the fault logged).
std::vector<std::int64_t> findLines(shell::Globals& g, engine::OpenTable& orditem,
                                    const std::string& number) {
    std::vector<std::int64_t> lines;
    orditem.setOrder("ordln");
    // Unlike the customer lookup, a seek that finds nothing also leads to the full search, so one
    // failed index lookup is not enough to call the order empty.
    if (orditem.seek(engine::Value(number)) && orditem.text(Line::ordernumbr) == number) {
        // Under this tag the lines of one order follow each other, so the walk can end at the
        // first other number. Record numbers are kept rather than values, so the caller can visit
        // the lines again.
        for (; !orditem.eof() && orditem.text(Line::ordernumbr) == number; orditem.skip()) {
            lines.push_back(orditem.recno());
        }
        return lines;
    }
    logZentuErr(g, "Order " + number +
                       " found with SEEK, but a record with a different order number got focus.");
    orditem.setOrder({});
    for (orditem.goTop(); !orditem.eof(); orditem.skip()) {
        if (orditem.text(Line::ordernumbr) == number) {
            lines.push_back(orditem.recno());
        }
    }
    // The tag is restored before the result is examined, so a search without a hit leaves the
    // table in line order too.
    orditem.setOrder("ordln");
    if (lines.empty()) {
        g.dialogs().ok("Order index has a problem.", kIndexProblem);
        logZentuErr(g, "Order " + number + " not found with LOCATE in Order Items file.");
    } else {
        logZentuErr(g, "Order " + number + "items with SEEK problem, found with LOCATE.");
    }
    return lines;
}

// A saved line that the working lines have no place for goes to the global error handler, as
// a failure of the engine would; without a handler its entry goes to the error file.
void reportLineOutOfRange(shell::Globals& g, const engine::OpenTable& orditem,
                          const std::string& number, std::int64_t line) {
    // The failure is built as an object and handed over, not thrown from here. It carries the
    // table name and record number, so orditem must still stand on the offending line when this is
    // called.
    const engine::GeneralFailure error("Order#: " + number + "  Line #: " + std::to_string(line) +
                                           " for item not in tmpitems file.",
                                       orditem.tableName(), orditem.recno());
    const shell::Failure failure =
        shell::failureFrom(g, error, "Ordrload", {}, std::source_location::current());
    if (g.errorHandler) {
        g.errorHandler(g, failure);
    } else {
        shell::appendErrorEntry(g, failure, false);
    }
}

// Copies saved line `recno` onto its working line, whose saved and booked sides become the
// loaded values. The line's own lastoutdt and lastindt stay as saved.
void copyLine(engine::OpenTable& orditem, std::int64_t recno, engine::OpenTable& tmpItems,
              const engine::OpenTable& header) {
    orditem.go(recno);
    tmpItems.go(orditem.integer(Line::linenumbr));
    // The whole record is copied first and the saved and booked sides are set afterwards, so the
    // values below win over whatever the saved line held in those fields.
    tmpItems.gather(orditem.scatter());
    const engine::Value item = orditem.value(Line::partnumbr);
    const engine::Value quantity = orditem.value(Line::orderqnty);
    const engine::Value subcount = orditem.value(Line::subcount);
    const engine::Value vendor = orditem.value(Line::subvendnum);
    // The shipped quantity starts from the ordered one as well. A line ordered as 10 and saved
    // with 8 shipped is loaded with 10 in shipqnty, origoq, lastoq, origsq and lastsq. The
    // original dates come from the header, not from the line.
    tmpItems.replace({{Line::origpartno, item},
                      {Line::lastpartno, item},
                      {Line::origstyle, orditem.value(Line::style)},
                      {Line::origsize, orditem.value(Line::size)},
                      {Line::origapp, orditem.value(Line::applique)},
                      {Line::origdedi, orditem.value(Line::dedicated)},
                      {Line::origoq, quantity},
                      {Line::lastoq, quantity},
                      {Line::shipqnty, quantity},
                      {Line::origsq, quantity},
                      {Line::lastsq, quantity},
                      {Line::origoutdt, engine::DateTime(header.date(Hdr::toshipdt), 0)},
                      {Line::origindt, engine::DateTime(header.date(Hdr::instoredt), 0)},
                      {Line::lastsubc, subcount},
                      {Line::origsubc, subcount},
                      {Line::lastsubv, vendor},
                      {Line::origsubv, vendor}});
    tmpItems.update();
}

// A subrented rental line carrying exactly the order's discount was probably discounted by it,
// though the order does not discount subrented lines.
bool subrentDiscountSuspect(const engine::OpenTable& line, const engine::OpenTable& header) {
    // A zero percent is excluded, since otherwise each undiscounted subrented line would match.
    // With 10 percent on the order, a subrented line at 10 is suspect and one at 5 is not, having
    // a discount of its own.
    const double percent = header.number(Hdr::prcntdscnt);
    return startsWith(upper(line.text(Line::salescat)), "RENT") && percent != 0 &&
           !header.logical(Hdr::dscntsubs) &&
           (startsWith(line.text(Line::source), "SUB") || line.number(Line::subcount) != 0) &&
           line.number(Line::discount) == percent;
}

// The customer's TERMS pay-by wins over the order's, and a TERMS order without terms takes the
// customer's.
void applyTerms(engine::OpenTable& header, const engine::OpenTable& acct) {
    // Codes are compared trimmed and in capitals, so padding or letter case in either table does
    // not make the same code look different.
    const auto code = [](const engine::OpenTable& t, std::string_view field) {
        return upper(trim(t.text(field)));
    };
    // This step must come before the next one. A CASH order of a TERMS customer becomes TERMS
    // here, and the test below reads the header again and fills its blank terms in the same pass.
    // Terms already on the order are kept.
    if (code(acct, Acct::typepaycd) == "TERMS" && code(header, Hdr::typepaycd) != "TERMS") {
        header.replace({{Hdr::typepaycd, acct.value(Acct::typepaycd)},
                        {Hdr::typepay, acct.value(Acct::typepay)}});
    }
    if (code(header, Hdr::typepaycd) == "TERMS" && isBlank(header.text(Hdr::terms))) {
        header.replace(
            {{Hdr::termscd, acct.value(Acct::termscd)}, {Hdr::terms, acct.value(Acct::terms)}});
    }
    header.update();
}

} // namespace

bool Ordrload(shell::Globals& g, const WorkingOrderServices& services) {
    return Ordrload(g, services, {});
}

bool Ordrload(shell::Globals& g, const WorkingOrderServices& services, const std::string& account) {
    auto& areas = g.workAreas();
    auto& order = areas.required(Hdr::kTable, "Ordrload");
    auto& orditem = areas.required(Line::kTable, "Ordrload");
    auto& acct = areas.required(Acct::kTable, "Ordrload");
    auto& tmpOrder = areas.required(data::TmpOrder::kTable, "Ordrload");
    auto& tmpItems = areas.required(data::TmpItems::kTable, "Ordrload");
    auto& tmpShip = areas.required(data::TmpShip::kTable, "Ordrload");
    // Looked up with find and so possibly null, unlike the tables above. It is tested before use
    // near the end.
    auto* co = areas.find("co_ctrl");
    // A null pointer here switches off the window calls in this function and is also what CalcChrg
    // receives, so a silent load needs no separate path.
    ui::WindowRegistry* windows = g.notupdatingforms ? nullptr : services.windows;

    // Area and tag are noted before anything moves. The lookups change tags, and the caller may be
    // standing on one of those very tables, so stop() puts back both.
    const int callerArea = areas.selectedArea();
    const std::string callerOrder = areas.selected() ? areas.selected()->order() : std::string();
    auto stop = [&] {
        areas.select(callerArea);
        if (auto* table = areas.selected()) {
            table->setOrder(callerOrder);
        }
        return false;
    };

    // Identity: the caller's order, or the program is in a state it cannot go on from.
    if (!startsWith(order.text(Hdr::ordernumbr), g.gvTestOrdNum)) {
        g.dialogs().ok("Potential problem detected!!",
                       {"You need to RESTART PROGRAM at your earliest conveniance."});
        // The tag is noted because the search has to run without one, and it is set again whether
        // or not the order turns up. If it does, the load continues after the warning.
        const std::string tag = order.order();
        order.setOrder({});
        bool found = false;
        for (order.goTop(); !order.eof(); order.skip()) {
            if (startsWith(order.text(Hdr::ordernumbr), g.gvTestOrdNum)) {
                found = true;
                break;
            }
        }
        order.setOrder(tag);
        if (!found) {
            g.dialogs().ok("ERROR detected",
                           {"Problem is preventing order " + g.gvTestOrdNum + " from being loaded.",
                            "You must restart program now!  Please call to report issue."});
            throw shell::ProgramEnd{1};
        }
    }
    // Cleared once it has been checked, so that a later load is not compared with this order's
    // number.
    g.gvTestOrdNum.clear();
    const std::string number = order.text(Hdr::ordernumbr);
    // From here on this value stands for the customer in the lookup, the delivery key and the
    // working header, so the three cannot disagree when another account is given.
    const std::string customer = account.empty() ? order.text(Hdr::custnumbr) : account;

    // Customer.
    if (!findCustomer(g, acct, customer)) {
        return stop();
    }
    if (windows) {
        windows->refresh("AcctFrm");
    }

    // Delivery address.
    if (!g.gvNaltoAcct) {
        loadDelivery(g, order, customer, tmpShip);
        if (windows) {
            windows->refresh("ShipFrm");
        }
    }

    // Header, with the holds as loaded.
    if (tmpOrder.recordCount() == 0) {
        tmpOrder.appendBlank();
    } else {
        tmpOrder.go(1);
    }
    // The snapshot is taken before the customer, hold and date changes below, so loadedOrder keeps
    // the header as it was saved while tmporder moves on.
    g.loadedOrder = order.scatter();
    tmpOrder.gather(g.loadedOrder);
    tmpOrder.replace(Hdr::custnumbr, engine::Value(customer));
    for (int n = 1; n <= Hdr::kHolds; ++n) {
        // Each hold and the name of who set it are copied to their original side, so that later
        // edits of the current side leave the loaded values to compare with.
        tmpOrder.replace(Hdr::orighold(n), tmpOrder.value(Hdr::orderhold(n)));
        tmpOrder.replace(Hdr::origstby(n), tmpOrder.value(Hdr::statsetby(n)));
    }

    // Event dates.
    const auto fillDate = [&](std::string_view field, engine::Date from) {
        // A date already on the order is kept, and an empty source is not copied. With no event
        // start date and an event start of June 5 at 14:00, the field becomes June 5.
        if (tmpOrder.date(field).isEmpty() && !from.isEmpty()) {
            tmpOrder.replace(field, from);
        }
    };
    if (g.gvNaltoAcct) {
        // In this mode the ship and return dates stand in for the event dates, while the other
        // branch takes the day part of the event's start and end times.
        fillDate(Hdr::estdt, tmpOrder.date(Hdr::toshipdt));
        fillDate(Hdr::eendt, tmpOrder.date(Hdr::instoredt));
    } else {
        fillDate(Hdr::estdt, tmpOrder.dateTime(Hdr::eventst).date());
        fillDate(Hdr::eendt, tmpOrder.dateTime(Hdr::eventen).date());
    }
    tmpOrder.update();

    // Lines. Every place is checked before any line is copied: a line without a place empties
    // the working order all the same.
    if (engine::Value(number).number() > 0) {
        // Reached for order numbers above zero. Other orders keep the header just loaded and skip
        // the line lookup, so they are not reported as having lost their lines.
        const std::vector<std::int64_t> saved = findLines(g, orditem, number);
        if (saved.empty()) {
            g.orderLinesMissing = true;
            return stop();
        }
        std::vector<std::int64_t> loaded;
        for (const std::int64_t recno : saved) {
            orditem.go(recno);
            const std::int64_t line = orditem.integer(Line::linenumbr);
            // The spare number lies outside the ordinary places, so it has to be skipped before
            // the range test, which would otherwise treat it as a fault and empty the working
            // order.
            if (line == Line::kSpareLine) {
                continue;
            }
            if (line < 1 || line > tmpItems.recordCount()) {
                reportLineOutOfRange(g, orditem, number, line);
                OrdInit(g, services);
                return false;
            }
            loaded.push_back(recno);
        }
        {
            // The lines are written as one unit, so a failure partway does not leave the working
            // order with some of its lines copied.
            engine::StoreTransaction writes(tmpItems.store());
            for (const std::int64_t recno : loaded) {
                copyLine(orditem, recno, tmpItems, tmpOrder);
            }
            writes.commit();
        }
        if (startsWith(g.gvStartMode, "RENT")) {
            // The saved lines are read again, since copying has moved orditem. One suspect line is
            // enough, so the user gets a single warning however many there are, and no discount is
            // changed.
            bool suspect = false;
            for (const std::int64_t recno : loaded) {
                orditem.go(recno);
                suspect = suspect || subrentDiscountSuspect(orditem, tmpOrder);
            }
            if (suspect) {
                g.dialogs().ok("Warning - subrent discount % may be wrong.",
                               {"Make sure discount is correct."});
            }
        }
    }

    // Windows.
    if (windows) {
        if (g.gvNaltoAcct) {
            windows->focusControl("NaltoFrm", "EStDt");
        } else if (!startsWith(g.gvStartMode, "STORE")) {
            windows->refresh("KytOrdFm");
            windows->focusControl("KytOrdFm", "datetoship");
        }
        // Shown after the lines are in place, so the items window opens on the loaded order in
        // each start mode.
        windows->show("KytItmFm");
        windows->refresh("KytItmFm");
    }

    // Pay-by and the charges of an order that is still open.
    g.showcalc = false;
    areas.select(data::TmpOrder::kTable);
    // The status is read from the working header and tested by its beginning, so "CANCELLED!" is
    // left alone like "CANCELLED". A quote passes as open and is recalculated, while a closed
    // order keeps the charges it was saved with.
    const std::string status = upper(tmpOrder.text(Hdr::status));
    if (!startsWith(status, "POSTED") && !startsWith(status, "IN") &&
        !startsWith(status, "CANCELLED")) {
        // Terms are settled first, so that CalcChrg runs on a header whose pay-by is final.
        applyTerms(tmpOrder, acct);
        CalcChrg(g, windows);
    }

    // The sales person's prices.
    const std::string salesman = tmpOrder.text(Hdr::salesman);
    // The tests run from left to right: the table must be open and stand on a record before its
    // flag is read. When one fails, the load still completes, without an alternate price file.
    if (co && !co->eof() && co->logical(data::CoCtrl::altpricing) && !isBlank(salesman)) {
        availability::OpenAltPrice(g, "REP", salesman);
    }

    // Set after the date, terms and charge steps, so what loading itself altered does not count as
    // a change by the user.
    g.nochanges = true;
    g.orderLinesMissing = false;
    tmpItems.goTop();
    areas.select(data::TmpOrder::kTable);
    return true;
}

WorkingOrderServices withLoading(WorkingOrderServices base, const LineBookingServices& booking) {
    // The copy is made before loadOrder and rebookSaved are set below, so the services handed to
    // Ordrload do not refer back to this loader. Both functions share it, and it lives as long as
    // either of them does.
    auto plain = std::make_shared<const WorkingOrderServices>(base);
    base.loadOrder = [plain](shell::Globals& g) { return Ordrload(g, *plain); };
    // The booking services are captured by value, so the caller's object may go away before this
    // function is called.
    base.rebookSaved = [plain, booking](shell::Globals& g, const std::string& number) {
        rebookSaved(g, booking, number,
                    [plain](shell::Globals& globals) { Ordrload(globals, *plain); });
    };
    return base;
}

void logZentuErr(shell::Globals& g, std::string_view message) {
    auto store = engine::Store::open(g.paths().resolve(g.datadir), false);
    // Checked on each call, so the first entry in a new data folder creates the table and nothing
    // has to prepare it beforehand.
    if (!store->hasTable(data::ZentuErr::kTable)) {
        store->createTable(data::ZentuErr::definition());
    }
    // A table of its own rather than a work area: logging must not move the caller's selection.
    engine::OpenTable log(store, data::ZentuErr::kTable, engine::UseMode::Shared);
    // The stamp has a fixed width and runs from year to second, so sorting the entries by this
    // text also sorts them by time.
    log.append({{std::string(data::ZentuErr::errtime), g.clock().now().stamp19()},
                {std::string(data::ZentuErr::errmsg), std::string(message)}});
}

} // namespace zentu::orders
