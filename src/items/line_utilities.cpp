#include "items/line_utilities.h"

#include "availability/availability_tables.h"
#include "availability/unit_id_booking.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "orders/line_booking.h"

#include <string>
#include <vector>

namespace zentu::items {

namespace {

namespace Line = data::OrdItem;

using engine::OpenTable;

std::size_t fieldPlace(const engine::RecordValues& values, std::string_view field,
                       const std::string& table) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (engine::sameInAnyCase(values[i].first, field))
            return i;
    throw engine::FieldMissing("Variable/field not found", table, 0, std::string(field));
}

} // namespace

bool InsertI(shell::Globals& g) {
    OpenTable& lines = orders::lines::workingLines(g);

    // 1. The line the new one goes before.
    const std::int64_t at = lines.eof() ? 0 : lines.recno();
    const std::int64_t last = std::min<std::int64_t>(g.maxivclns, lines.recordCount());
    if (at < 1 || at > last) {
        g.dialogs().ok("Insert Line Aborted.", {"Focus on line before which to insert."});
        return false;
    }

    // 2-4. The first free line from there on; the lines below move down one each, and line L
    // becomes an empty text line, all in one step: a failed write rolls every line back. The
    // search reads inside the step too, so that its reads share the step's hold on the file.
    // Each line is read once: its values are in hand when the line above is written over it.
    // Each line is written once: its new number goes in with the values it takes over.
    std::int64_t free = 0;
    try {
        engine::StoreTransaction writes(lines.store());
        {
            // The search reads the item number alone.
            engine::NarrowReads narrow{&lines};
            for (std::int64_t n = at; n <= last && free == 0; ++n) {
                lines.go(n);
                if (engine::isBlank(lines.text(Line::partnumbr))) {
                    free = n;
                }
            }
        }
        if (free != 0) {
            lines.go(at);
            engine::RecordValues moved = lines.scatter();
            const std::size_t numberAt = fieldPlace(moved, Line::linenumbr, lines.alias());
            // The next line's values are read into a list of the same field names.
            engine::RecordValues next = moved;
            for (std::int64_t n = at + 1; n <= free; ++n) {
                lines.go(n);
                for (std::size_t i = 0; i < next.size(); ++i)
                    next[i].second = lines.value(i);
                moved[numberAt].second = engine::Value(n);
                lines.gather(moved);
                lines.update();
                std::swap(moved, next);
            }
            // Line L: every field blank but its number and the text-line marks.
            for (auto& field : moved)
                field.second = engine::Value();
            moved[numberAt].second = engine::Value(at);
            moved[fieldPlace(moved, Line::partnumbr, lines.alias())].second = engine::Value("X");
            moved[fieldPlace(moved, Line::origpartno, lines.alias())].second = engine::Value("X");
            lines.go(at);
            lines.gather(moved);
            lines.update();
        }
        writes.commit();
    } catch (...) {
        lines.go(at);
        throw;
    }
    if (free == 0) {
        lines.go(at);
        g.dialogs().ok("Cannot insert line.", {"All slots are used."});
        return false;
    }

    // 5.
    g.nochanges = false;
    return true;
}

void LkupTmU(shell::Globals& g, const PickListRunner& runPickList) {
    shell::PickList pick(g);
    OpenTable* units = g.workAreas().find("timeunit");
    if (units && units->recordCount() > 0) {
        pick.setRows(*units, [](const OpenTable& unit) {
            return std::string(engine::trimRight(unit.text("lucode")));
        });
    }
    if (pick.rows().empty()) {
        pick.setRows({"NONE"});
    }
    runPickList(pick);
}

void LkupId(shell::Globals& g, std::string_view item, engine::DateTime start,
            engine::DateTime end, std::string_view order, const PickListRunner& runPickList) {
    orders::lines::CallerPlace caller(g);
    const std::string wanted = engine::upper(engine::trim(item));
    OpenTable& lines = orders::lines::workingLines(g);
    const std::int64_t ownLine = lines.eof() ? 0 : lines.recno();

    // 1. The item's ids, in the order they were entered.
    std::vector<std::string> ids;
    {
        OpenTable& unitIds = availability::useArea(g, "itemuid", availability::inventoryFolder(g),
                                                   data::ItemUId::kTable, {});
        orders::lines::TablePlace place(&unitIds);
        unitIds.setOrder("item");
        if (!wanted.empty() && unitIds.seek(engine::Value(wanted), engine::SeekMode::Exact)) {
            for (; !unitIds.eof() &&
                   engine::trimRight(unitIds.currentKey().text()) == std::string_view(wanted);
                 unitIds.skip()) {
                ids.emplace_back(engine::trim(unitIds.text(data::ItemUId::unitid)));
            }
        }
    }
    if (ids.empty()) {
        g.gvLkupVal.clear();
        g.dialogs().ok("Please modify inventory or serial number data.",
                       {"Line item is marked to allow serial numbers, but there are NONE"});
        return;
    }

    // 2-4. The free ones, the last entered at the top.
    shell::PickList pick(g);
    for (const std::string& id : ids) {
        const availability::UnitRequest request{wanted, id, start, end, order, ownLine};
        const bool taken = g.gvProSwap ? availability::IdTimeBooked(g, request)
                                       : availability::IdDayBooked(g, request);
        if (!taken) {
            pick.addRow(id, 1);
        }
    }
    if (pick.rows().empty()) {
        g.gvLkupVal.clear();
        g.dialogs().ok("All Ids are already booked.",
                       {"The item is NOT AVAILABLE for the time period requested."});
        return;
    }

    // 5.
    runPickList(pick);
}

} // namespace zentu::items
