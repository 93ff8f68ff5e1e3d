/*
 * Provides what the line booking procedures share: order times as moments, the open working
 * tables, and the changes to reservations and committed quantities. Rental quantities go through
 * moveReservation to SetAvail; stock quantities go through addCommitted or releaseCommitted to
 * changeFigure, which acts on the record the table stands on, so the caller seeks the item first.
 * TablePlace and CallerPlace put records, tags and the selected area back on leaving scope, also
 * when an exception passes through.
 */
#include "orders/line_booking.h"

#include "availability/availability_tables.h"
#include "availability/clean_up.h"
#include "availability/overbooking.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/error_handler.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace zentu::orders {

namespace Line = data::OrdItem;
namespace Hdr = data::Order;

engine::DateTime orderMoment(engine::Date date, std::string_view timeText) {
    if (date.isEmpty()) {
        return {};
    }
    const std::string text = engine::upper(engine::trim(timeText));
    auto at = [&](int seconds) { return engine::DateTime(date, seconds); };
    if (text == "NOON") {
        return at(12 * 3600);
    }
    if (text.empty() || text == "MIDNIGHT") {
        return at(0);
    }
    // hours[:minutes][ ]AM|PM, or a 24-hour time without the suffix.
    std::size_t pos = 0;
    // Succeeds for a run of one or two digits. pos moves past the whole run even on failure, and
    // the time then becomes midnight: "930" fails for its three digits.
    auto number = [&](int& out) {
        const std::size_t start = pos;
        out = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            out = out * 10 + (text[pos++] - '0');
        }
        return pos > start && pos - start <= 2;
    };
    int hour = 0;
    int minute = 0;
    if (!number(hour)) {
        return at(0);
    }
    // The comma steps over the colon before the minutes are read, so "9:" ends as midnight, while
    // "9" alone skips the test and keeps minute 0.
    if (pos < text.size() && text[pos] == ':' && (++pos, !number(minute))) {
        return at(0);
    }
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    const std::string suffix = text.substr(pos);
    if (suffix == "AM" || suffix == "PM") {
        if (hour < 1 || hour > 12) {
            return at(0);
        }
        // 12 wraps to 0 before the PM half is added: 12AM gives 0, 12PM gives 12 and 5PM gives 17.
        hour = hour % 12 + (suffix == "PM" ? 12 : 0);
    } else if (!suffix.empty()) {
        return at(0);
    }
    // Both forms pass here: "24:00" and "9:75PM" fall back to midnight of the given date, while
    // "14:30" becomes 52200 seconds.
    if (hour > 23 || minute > 59) {
        return at(0);
    }
    return at(hour * 3600 + minute * 60);
}

OrderIdentity workingIdentity(shell::Globals& g) {
    auto& header = lines::workingHeader(g);
    if (header.recordCount() == 0) {
        return {};
    }
    if (header.eof()) {
        header.go(1);
    }
    return {header.text(Hdr::ordernumbr), header.text(Hdr::status), header.logical(Hdr::transfer),
            header.logical(Hdr::longterm)};
}

namespace lines {

namespace {

engine::OpenTable& required(shell::Globals& g, std::string_view alias, const char* what) {
    auto* table = g.workAreas().find(alias);
    if (!table) {
        throw engine::TableMissing(what, std::string(alias));
    }
    return *table;
}

} // namespace

engine::OpenTable& workingLines(shell::Globals& g) {
    return required(g, data::TmpItems::kTable, "The working lines are not open.");
}

engine::OpenTable& workingHeader(shell::Globals& g) {
    auto& header = required(g, data::TmpOrder::kTable, "The working order is not open.");
    if (header.eof() && header.recordCount() > 0) {
        header.go(1);
    }
    return header;
}

engine::OpenTable& inventory(shell::Globals& g) {
    return availability::useArea(g, "invt", availability::inventoryFolder(g), data::Invt::kTable,
                                 "itemnum");
}

bool findItem(engine::OpenTable& invt, std::string_view item) {
    if (engine::isBlank(item)) {
        return false;
    }
    // The key is matched in upper case at its full 15 characters, so "AB1" cannot stop at "AB12".
    return invt.seek(engine::Value(availability::padded(engine::upper(item), 15)),
                     engine::SeekMode::Exact);
}

TablePlace::TablePlace(engine::OpenTable* table) : m_table(table) {
    if (m_table) {
        m_order = m_table->order();
        m_recno = m_table->recno();
        m_eof = m_table->eof();
    }
}

TablePlace::~TablePlace() {
    if (!m_table) {
        return;
    }
    if (m_table->order() != m_order) {
        m_table->setOrder(m_order);
    }
    if (!m_eof && m_recno >= 1 && m_recno <= m_table->recordCount()) {
        m_table->go(m_recno);
    } else {
        // A table that stood at its end, or a record number outside the table, is restored to the
        // end: the last record, then one step on. An empty table is already at its end, so it
        // takes no step.
        m_table->goBottom();
        if (!m_table->eof()) {
            m_table->skip(1);
        }
    }
}

CallerPlace::CallerPlace(shell::Globals& g)
    : m_g(g), m_area(g.workAreas().selectedArea()),
      m_order(g.workAreas().selected() ? g.workAreas().selected()->order() : std::string()) {}

CallerPlace::~CallerPlace() {
    // The area is selected first because the remembered tag belongs to the table in it.
    m_g.workAreas().select(m_area);
    if (auto* table = m_g.workAreas().selected(); table && table->order() != m_order) {
        table->setOrder(m_order);
    }
}

bool inRentMode(const shell::Globals& g) {
    return engine::upper(g.gvStartMode).starts_with("RENT");
}

bool isRentCategory(std::string_view salescat) {
    return engine::upper(engine::trim(salescat)) == "RENT";
}

bool isSaleCategory(std::string_view salescat) {
    return engine::upper(engine::trim(salescat)) == "SALE";
}

bool isNoStockKey(std::string_view item) {
    // The X may have either case and any text after it. An empty key, or one of fewer than four
    // blanks, is not matched here, so putBack tests for blank keys as well.
    return engine::upper(item).starts_with("X") || item.starts_with("    ");
}

void warnNotRentMode(shell::Globals& g) {
    g.dialogs().ok("Warning: availability posting is being skipped.",
                   {"Cannot set availability by date when not in RENT mode."});
}

int lineCleanUpDays(shell::Globals& g) {
    auto& line = workingLines(g);
    // A line without nosns, or whose hours come to no day, returns before SetCleanUp runs. The
    // hours are read again afterwards because SetCleanUp may have changed them.
    if (!line.logical(Line::nosns) ||
        availability::cleanUpDays(line.number(Line::cleanuphrs)) <= 0) {
        return 0;
    }
    availability::SetCleanUp(g);
    return availability::cleanUpDays(line.number(Line::cleanuphrs));
}

int sideCleanUpDays(const shell::Globals& g, bool nosns, double hours, engine::Date inDate) {
    if (!nosns || availability::cleanUpDays(hours) <= 0) {
        return 0;
    }
    if (g.gvXferDow == -1) {
        return availability::cleanUpDays(hours);
    }
    // The hours handed in may already have been through transferDayHours, as takeProfile does, so
    // they go through plainCleanUpHours before being adjusted to this in date.
    const double plain = availability::plainCleanUpHours(hours);
    return availability::cleanUpDays(availability::transferDayHours(plain, inDate, g.gvXferDow));
}

void moveReservation(shell::Globals& g, bool transfer, const availability::ReservationMove& move,
                     const availability::StoreOvbOpener& storeOvb) {
    // The destructor clears gvTransfer also when SetAvail throws, so one order's flag does not
    // carry over into the next move. It sets false, not the value held before the call.
    struct TransferScope {
        shell::Globals& g;
        ~TransferScope() { g.gvTransfer = false; }
    } scope{g};
    g.gvTransfer = transfer;
    availability::SetAvail(g, move, storeOvb);
}

void changeFigure(shell::Globals& g, engine::OpenTable& table, std::string_view procedure,
                  const std::function<engine::RecordValues(const engine::OpenTable&)>& change) {
    const auto write = [&] { table.replaceLocked(change); };
    if (engine::StoreTransaction::isOpen(table.store())) {
        write();
    } else {
        shell::guarded(g, procedure, write);
    }
}

void addCommitted(shell::Globals& g, engine::OpenTable& invt, double qty) {
    // The change carries the amount, not a new total: with 5 read earlier but 7 in the locked
    // record, adding 3 writes 10.
    changeFigure(g, invt, "addCommitted", [qty](const engine::OpenTable& item) {
        const std::string field(data::Invt::committed);
        return engine::RecordValues{{field, item.number(field) + qty}};
    });
}

void releaseCommitted(shell::Globals& g, engine::OpenTable& invt, double qty) {
    changeFigure(g, invt, "releaseCommitted", [qty](const engine::OpenTable& item) {
        const std::string field(data::Invt::committed);
        return engine::RecordValues{{field, std::max(0.0, item.number(field) - qty)}};
    });
}

double subcountWithinQuantity(double subcount, double qty) {
    const double limited = qty >= 0 ? std::min(subcount, qty) : std::max(subcount, qty);
    return std::max(limited, 0.0);
}

void setLineSubcount(shell::Globals& g, double count, int cleanUpDays) {
    auto& line = workingLines(g);
    auto& header = workingHeader(g);
    // Taken before the line is rewritten, when the old count is still there: going from 2 to 5
    // moves the rows by 3, from 5 to 2 by -3. An unchanged count moves no rows, but the vendor is
    // still copied to lastsubv.
    const double change = count - line.number(Line::subcount);
    line.replace({{Line::subcount, count},
                  {Line::lastsubc, count},
                  {Line::lastsubv, line.value(Line::subvendnum)}});
    line.update();
    if (change != 0) {
        availability::adjavlsr(
            g, line.text(Line::partnumbr), header.text(Hdr::ordernumbr), header.date(Hdr::toshipdt),
            header.date(Hdr::instoredt).addDays(cleanUpDays), change, line.text(Line::subvendnum));
    }
}

void notFound(shell::Globals& g, const std::string& what, std::string_view item,
              std::string_view key) {
    g.dialogs().ok("Note for Programmer: " + std::string(key),
                   {what + std::string(engine::trimRight(item)) + " not found"});
}

} // namespace lines
} // namespace zentu::orders
