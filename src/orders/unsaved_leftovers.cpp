/*
 * Frees the booking rows filed under this workstation's id and a blank order number by handing
 * each one to moveReservation as the old side of a move. releaseLeftUnsavedBookings first asks
 * workingOrderBooks whether the working order holds bookings, and stops with a log entry if it
 * does. Otherwise it finds a detail table, collects its rows as LeftRow values and then releases
 * them, first for the location and then, in multi-site operation, for the company-wide table.
 * OpenedHere closes on return what was opened on the way.
 */
#include "orders/unsaved_leftovers.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "orders/ordrload.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zentu::orders {

namespace {

namespace AD = data::AvailDtl;
namespace CD = data::CmAvlDtl;
namespace Line = data::OrdItem;

using engine::OpenTable;

// One detail row's item, day and three quantities, copied out so that they outlast the table's
// moving pointer.
struct LeftRow {
    std::string item;
    engine::Date day;
    double qty = 0;
    double subrent = 0;
    double subbooked = 0;
};

// The detail table in its folder, or null when the folder holds none.
OpenTable* detailTable(shell::Globals& g, std::string_view alias, const std::string& folder,
                       std::string_view table) {
    if (OpenTable* open = g.workAreas().find(alias)) {
        return open;
    }
    if (engine::isBlank(folder) ||
        !engine::Store::open(g.paths().resolve(folder))->hasTable(table)) {
        return nullptr;
    }
    return &availability::useArea(g, alias, folder, table, {});
}

// The rows under `prefix` of `tag` that still hold something. They are gathered first: the
// releases move the table's pointer and tag.
std::vector<LeftRow> leftRows(OpenTable& detail, std::string_view tag, const std::string& prefix) {
    std::vector<LeftRow> rows;
    detail.setOrder(tag);
    detail.seek(engine::Value(prefix), engine::SeekMode::Prefix, true);
    // The tag keeps keys with the same prefix together, so the first key that differs ends the
    // walk.
    for (; !detail.eof() && detail.currentKey().text().starts_with(prefix); detail.skip()) {
        LeftRow row{detail.text(AD::partnumbr), detail.date(AD::date), detail.number(AD::orderqty),
                    detail.number(AD::subrent), detail.number(AD::subbooked)};
        // One non-zero quantity is enough: a row with orderqty 0 and subrent 2 is kept, a row of
        // three zeros is passed over.
        if (row.qty != 0 || row.subrent != 0 || row.subbooked != 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Blanks to the field's full width. A shorter run would also match numbers with blanks in front:
// four blanks are a prefix of "    12".
std::string blankNumber(const OpenTable& detail, std::string_view field) {
    return std::string(static_cast<std::size_t>(detail.field(field).width), ' ');
}

// Whether a working line of an unsaved order holds a booking.
bool workingOrderBooks(shell::Globals& g) {
    OpenTable* header = g.workAreas().find(data::TmpOrder::kTable);
    OpenTable* items = g.workAreas().find(data::TmpItems::kTable);
    if (!header || !items || header->recordCount() == 0) {
        return false;
    }
    header->go(1);
    if (!engine::isBlank(header->text(data::Order::ordernumbr))) {
        return false;
    }
    lines::TablePlace itemsPlace(items);
    for (std::int64_t n = 1; n <= items->recordCount(); ++n) {
        items->go(n);
        if (!engine::isBlank(items->text(Line::lastpartno)) &&
            (items->number(Line::lastoq) != 0 || items->number(Line::lastsubc) != 0)) {
            return true;
        }
    }
    return false;
}

void release(shell::Globals& g, const std::vector<LeftRow>& rows) {
    for (const LeftRow& row : rows) {
        availability::ReservationMove move;
        move.item = row.item;
        // A detail row carries one day, so out and in are the same: 2 units booked over three days
        // come back as three moves of 2.
        move.oldOut = row.day;
        move.oldIn = row.day;
        move.oldQty = row.qty;
        move.oldSubrent = row.subrent;
        move.oldSubbooked = row.subbooked;
        lines::moveReservation(g, false, move);
    }
}

// Closes, when it goes out of scope, every work area opened after it was made: at start-up the
// availability tables are opened later, under the same names, by their own step.
class OpenedHere {
public:
    explicit OpenedHere(engine::WorkAreas& areas) : m_areas(areas) {
        areas.forEach([this](OpenTable& t) { m_before.push_back(engine::upper(t.alias())); });
    }
    ~OpenedHere() {
        // The names are gathered before any table is closed, since closing inside forEach would
        // change the list being walked.
        std::vector<std::string> opened;
        m_areas.forEach([&](OpenTable& t) {
            if (std::find(m_before.begin(), m_before.end(), engine::upper(t.alias())) ==
                m_before.end()) {
                opened.push_back(t.alias());
            }
        });
        for (const std::string& alias : opened) {
            m_areas.close(alias);
        }
    }
    OpenedHere(const OpenedHere&) = delete;
    OpenedHere& operator=(const OpenedHere&) = delete;

private:
    engine::WorkAreas& m_areas;
    std::vector<std::string> m_before;
};

} // namespace

void releaseLeftUnsavedBookings(shell::Globals& g) {
    lines::CallerPlace caller(g);
    // Made after caller and so destroyed before it: the tables close first, then the caller's
    // place comes back. It must also stand ahead of the first detailTable call, or a table opened
    // there would count as open before.
    OpenedHere opened(g.workAreas());
    if (workingOrderBooks(g)) {
        logZentuErr(g, "Unsaved bookings of workstation " + std::string(engine::trim(g.gvWsId)) +
                           " were kept: the working order holds bookings of its own.");
        return;
    }

    // The location's rows, then what the company-wide file still holds of this location's.
    const std::string wsid = availability::padded(g.gvWsId, 10);
    if (OpenTable* local =
            detailTable(g, "availdtl", availability::inventoryFolder(g), AD::kTable)) {
        release(g, leftRows(*local, "idord", wsid + blankNumber(*local, AD::ordernumbr)));
    }
    if (!g.gvMultiSite) {
        return;
    }
    if (OpenTable* companyWide = detailTable(g, "cmavldtl", g.shareddir, CD::kTable)) {
        const auto storeWidth = static_cast<std::size_t>(companyWide->field(CD::storecd).width);
        const std::string store = engine::upper(availability::padded(g.gvStoreCd, storeWidth));
        // Read after the local release has finished, so that quantities it already took out of
        // this table are not released twice.
        release(g, leftRows(*companyWide, "stidord",
                            store + wsid + blankNumber(*companyWide, CD::ordernumbr)));
    }
}

} // namespace zentu::orders
