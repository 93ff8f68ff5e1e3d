/*
 * Counts the working lines and rewrites their time quantities, units and dates. The entry points
 * walk tmpitems through visitLines, the reading ones by way of the narrow-read helpers and the
 * changing ones by way of forEachLine, so the record pointer ends where it began if that record
 * exists.
 */
#include "orders/time_quantities.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/order_rules.h"

#include <functional>
#include <string>

namespace zentu::orders {

namespace {

namespace Line = data::OrdItem;

// Visits the working lines in record order, until a visit returns false, and puts the pointer
// back where it was.
void visitLines(engine::OpenTable& lines, const std::function<bool(engine::OpenTable&)>& visit) {
    const auto saved = lines.recno();
    // Taken once, so a line added by a visit would not itself be visited.
    const auto count = lines.recordCount();
    for (std::int64_t n = 1; n <= count; ++n) {
        lines.go(n);
        if (!visit(lines)) {
            break;
        }
    }
    lines.update();
    if (count > 0) {
        lines.go(saved >= 1 && saved <= count ? saved : 1);
    }
}

// Visits every working line in record order and puts the pointer back where it was.
void forEachLine(engine::OpenTable& lines, const std::function<void(engine::OpenTable&)>& visit) {
    visitLines(lines, [&](engine::OpenTable& t) {
        visit(t);
        return true;
    });
}

// visitLines for a visit that only reads: each line is read for the fields the visit reads.
void readLinesWhile(engine::OpenTable& lines,
                    const std::function<bool(engine::OpenTable&)>& visit) {
    // Has to be a named local, so that it lives until the whole walk is over.
    engine::NarrowReads narrow{&lines};
    visitLines(lines, visit);
}

void readEachLine(engine::OpenTable& lines, const std::function<void(engine::OpenTable&)>& visit) {
    readLinesWhile(lines, [&](engine::OpenTable& t) {
        visit(t);
        return true;
    });
}

} // namespace

bool InvtItem(shell::Globals& g) {
    // The first line with something to book answers; the lines after it are not read.
    bool found = false;
    readLinesWhile(
        g.workAreas().required(data::TmpItems::kTable, "working lines"), [&](engine::OpenTable& t) {
            auto item = t.text(Line::partnumbr);
            // Any quantity but 0 counts, a negative one too.
            found = !isEmptyLine(item) && !isUnbookedXLine(item) && t.number(Line::orderqnty) != 0;
            return !found;
        });
    return found;
}

int ItemCnt(shell::Globals& g) {
    int count = 0;
    readEachLine(g.workAreas().required(data::TmpItems::kTable, "working lines"),
                 [&](engine::OpenTable& t) {
                     if (!isEmptyLine(t.text(Line::partnumbr))) {
                         ++count;
                     }
                 });
    return count;
}

int TimeItms(shell::Globals& g, double quantity, std::string_view unit) {
    const std::string wanted = engine::upper(engine::trim(unit));
    // The star means all lines only with quantity 0; with 2 and "*" the star is matched as the
    // start of a unit.
    const bool everyLine = quantity == 0 && wanted.starts_with("*");
    int count = 0;
    readEachLine(
        g.workAreas().required(data::TmpItems::kTable, "working lines"), [&](engine::OpenTable& t) {
            if (isEmptyLine(t.text(Line::partnumbr))) {
                return;
            }
            // The unit is matched by its beginning in any case: "d" finds DAY and DAYS, and a
            // blank unit matches every unit of that quantity.
            if (everyLine ||
                (t.number(Line::timeqty) == quantity &&
                 engine::upper(engine::trim(t.text(Line::timeunit))).starts_with(wanted))) {
                ++count;
            }
        });
    return count;
}

void ChngTmQs(shell::Globals& g, double oldQuantity, double newQuantity, std::string_view oldUnit,
              std::string_view newUnit) {
    auto* header = g.workAreas().find(data::TmpOrder::kTable);
    const bool totalMode = header && !header->eof() && header->logical(data::Order::dscnttotal);
    forEachLine(
        g.workAreas().required(data::TmpItems::kTable, "working lines"), [&](engine::OpenTable& t) {
            // Unlike in TimeItms, the unit is compared as given, so capitals and leading blanks
            // count.
            if (isEmptyLine(t.text(Line::partnumbr)) || t.number(Line::timeqty) != oldQuantity ||
                !t.text(Line::timeunit).starts_with(oldUnit)) {
                return;
            }
            const double price = t.number(Line::price1);
            const double qty = t.number(Line::shipqnty);
            // In total mode the line discount is left out of the extension. Price 10, 2 shipped
            // and a new time quantity of 3 at 10 percent discount give 60 in total mode, else 54.
            const double extension =
                totalMode ? price * qty * newQuantity
                          : price * newQuantity * qty * (1 - t.number(Line::discount) / 100);
            t.replace({{Line::timeqty, newQuantity},
                       {Line::timeunit, std::string(newUnit)},
                       {Line::priceext, extension}});
        });
}

// Any text not beginning with START in capitals sets indt. Empty lines are stamped too, unlike in
// ChngTmQs.
void ReTmItms(shell::Globals& g, std::string_view which, engine::DateTime moment) {
    const bool start = which.starts_with("START");
    forEachLine(g.workAreas().required(data::TmpItems::kTable, "working lines"),
                [&](engine::OpenTable& t) { t.replace(start ? Line::outdt : Line::indt, moment); });
}

} // namespace zentu::orders
