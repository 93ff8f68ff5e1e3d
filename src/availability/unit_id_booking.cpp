/*
 * Looks for a conflicting use of one serial unit in two passes: first the working order's lines,
 * then the saved lines of other orders. In the second pass the availdtl rows only lead from item
 * and day to order numbers; the unit id is compared on the order lines themselves. Both public
 * tests run the same search and differ in how they compare dates, in what they do with a booking
 * that has no order record, and in the final check on event hours. The first conflict ends the
 * search.
 */
#include "availability/unit_id_booking.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/work_areas.h"

#include <string>

namespace zentu::availability {

namespace {

using engine::DateTime;
using engine::OpenTable;

// Puts a work area back on the tag and record it stood on.
class PositionGuard {
public:
    explicit PositionGuard(OpenTable& table)
        : m_table(table), m_order(table.order()), m_recno(table.recno()), m_eof(table.eof()) {}
    ~PositionGuard() {
        // The tag goes back before the record, so the last move places the table under its former
        // order.
        m_table.setOrder(m_order);
        // End of file is not a record number that can be gone to, so it is reached by stepping
        // past the last record. A number outside the table is treated the same way.
        if (m_eof || m_recno < 1 || m_recno > m_table.recordCount()) {
            m_table.goBottom();
            if (!m_table.eof())
                m_table.skip();
        } else {
            m_table.go(m_recno);
        }
    }
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

private:
    OpenTable& m_table;
    std::string m_order;
    std::int64_t m_recno;
    bool m_eof;
};

std::string unitKey(std::string_view item, std::string_view unitId) {
    return upper(trimmed(item)) + upper(trimmed(unitId));
}

// Only the beginning of the status counts, so a text such as "Quote 2" is a quote as well.
bool isQuoteOrCancelled(std::string_view status) {
    const std::string s = upper(trimmed(status));
    return s.starts_with("CANCELLED") || s.starts_with("QUOTE");
}

// Puts date and time on one whole-number scale so that set-up and clean-up hours can be added or
// taken off: day number 10 at 01:00 becomes 867600.
std::int64_t seconds(const DateTime& moment) {
    return moment.date().dayNumber() * 86400 + moment.secondsOfDay();
}

enum class Test { Days, Times };

bool unitBooked(shell::Globals& g, const UnitRequest& request, Test test) {
    engine::WorkAreas& areas = g.workAreas();
    engine::SelectionGuard selection(areas);
    const std::string key = unitKey(request.item, request.unitId);

    // The working order's own lines, unless it is a quote or cancelled.
    OpenTable& header = useArea(g, data::TmpOrder::kTable, g.tempdir, data::TmpOrder::kTable, "");
    if (!header.eof() && !isQuoteOrCancelled(header.text(data::Order::status))) {
        OpenTable& lines =
            useArea(g, data::TmpItems::kTable, g.tempdir, data::TmpItems::kTable, "");
        const std::int64_t was = lines.recno();
        const bool inside = !lines.eof() && was >= 1 && was <= lines.recordCount();
        bool taken = false;
        for (std::int64_t n = 1; n <= lines.recordCount() && !taken; ++n) {
            lines.go(n);
            // The loop runs over record numbers because ownLine is one. With ownLine 0 no record
            // is left out.
            taken = n != request.ownLine && unitKey(lines.text(data::OrdItem::partnumbr),
                                                    lines.text(data::OrdItem::unitid)) == key;
        }
        if (lines.recordCount() > 0)
            lines.go(inside ? was : 1);
        if (taken)
            return true;
    }

    // The other orders that book the item on the days asked.
    OpenTable& detail =
        useArea(g, data::AvailDtl::kTable, inventoryFolder(g), data::AvailDtl::kTable, "");
    OpenTable& orders = useArea(g, data::Order::kTable, g.datadir, data::Order::kTable, "");
    OpenTable& orderLines = useArea(g, data::OrdItem::kTable, g.datadir, data::OrdItem::kTable, "");
    // The guards must be built before the setOrder calls below, or they would remember the search
    // tags instead of the caller's. From here on each return restores the three tables.
    PositionGuard detailBack(detail);
    PositionGuard ordersBack(orders);
    PositionGuard linesBack(orderLines);
    detail.setOrder("partdtord");
    orders.setOrder("ordernumbr");
    orderLines.setOrder("partord");

    // The comparisons and joined keys below are exact, so item and order are padded to 15 and 7
    // characters first.
    const std::string item = padded(request.item, 15);
    const std::string ownOrder = padded(request.order, 7);
    const bool unsaved = trimmed(request.order).empty();
    const std::string wsid = upper(trimmed(g.gvWsId));
    const std::int64_t start = seconds(request.start);
    const std::int64_t end = seconds(request.end);
    const DateTime startDay(request.start.date(), 0);
    const DateTime endDay(request.end.date(), 0);

    detail.seek(engine::Value(item + request.start.date().ymd8()), engine::SeekMode::Prefix, true);
    for (; !detail.eof(); detail.skip()) {
        // Rows are read by item and then date, so the first row of another item or of a later day
        // ends the search.
        if (detail.text(data::AvailDtl::partnumbr) != item ||
            detail.date(data::AvailDtl::date) > request.end.date())
            break;
        const std::string order = detail.text(data::AvailDtl::ordernumbr);
        if (order == ownOrder)
            continue;
        // A row with a blank order number cannot be matched by number, so for a numbered request
        // the workstation id tells whether the row is its own.
        if (trimmed(order).empty() &&
            (unsaved || upper(trimmed(detail.text(data::AvailDtl::wsid))) == wsid))
            continue;
        if (detail.number(data::AvailDtl::orderqty) <= 0)
            continue;

        // These zeros never reach the overlap test: without an order record a Times search skips
        // the row, and a Days search returns before using them.
        std::int64_t eventStart = 0;
        std::int64_t eventEnd = 0;
        if (orders.seek(engine::Value(order), engine::SeekMode::Exact)) {
            if (isQuoteOrCancelled(orders.text(data::Order::status)))
                continue;
            const DateTime out(orders.date(data::Order::toshipdt), 0);
            const DateTime in(orders.date(data::Order::instoredt), 0);
            // Days compares with the exact moments asked, Times with whole days. An order due in
            // on the 5th does not meet a Days request starting on the 5th at 10:00, but it passes
            // this step for Times, where the event hours then decide.
            const bool meets = test == Test::Days ? !(seconds(out) > end || seconds(in) < start)
                                                  : !(out > endDay || in < startDay);
            if (!meets)
                continue;
            eventStart = seconds(orders.dateTime(data::Order::eventst));
            eventEnd = seconds(orders.dateTime(data::Order::eventen));
        } else if (test == Test::Times) {
            continue;
        }

        const std::string lineKey = item + order;
        // An order can hold several lines of one item with different units, so the whole run of
        // equal keys is read, up to the first line with another key.
        for (bool found = orderLines.seek(engine::Value(lineKey)); found && !orderLines.eof();
             orderLines.skip()) {
            if (orderLines.text(data::OrdItem::partnumbr) +
                    orderLines.text(data::OrdItem::ordernumbr) !=
                lineKey)
                break;
            if (unitKey(orderLines.text(data::OrdItem::partnumbr),
                        orderLines.text(data::OrdItem::unitid)) != key)
                continue;
            if (test == Test::Days)
                return true;
            const auto setup =
                static_cast<std::int64_t>(orderLines.number(data::OrdItem::setuphrs) * 3600);
            const auto cleanUp =
                static_cast<std::int64_t>(orderLines.number(data::OrdItem::cleanuphrs) * 3600);
            // One comparison per case is enough as long as an event does not end before it starts
            // and the hours are not negative. Asked for 10:00 to 12:00, an event starting at 13:00
            // with one set-up hour reaches back to 12:00 and takes the unit; with half an hour it
            // reaches 12:30 and does not.
            const bool overlaps =
                eventStart >= start ? eventStart - setup <= end : eventEnd + cleanUp >= start;
            if (overlaps)
                return true;
        }
    }
    return false;
}

} // namespace

bool IdDayBooked(shell::Globals& g, const UnitRequest& request) {
    return unitBooked(g, request, Test::Days);
}

bool IdTimeBooked(shell::Globals& g, const UnitRequest& request) {
    return unitBooked(g, request, Test::Times);
}

} // namespace zentu::availability
