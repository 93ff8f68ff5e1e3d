#include "orders/unsaved_bookings.h"

#include "availability/availability_tables.h"
#include "data/availability.h"
#include "engine/text.h"

#include <string_view>

namespace zentu::orders {

namespace {

namespace d = data;
using engine::OpenTable;
using engine::Value;

using availability::padded;

// Renames the rows found by `unsaved` (a key prefix of the table's tag) one at a time: each
// renamed row leaves the prefix, so the next seek finds the next one.
void renameRows(OpenTable& table, std::string_view tag, const std::string& unsaved,
                std::string_view field, const std::string& ordernumbr) {
    const std::string keptTag = table.order();
    table.setOrder(tag);
    while (table.seek(Value(unsaved))) {
        table.replace(field, Value(ordernumbr));
        table.update();
        table.unlock();
    }
    table.setOrder(keptTag);
}

} // namespace

void renameUnsavedBookings(shell::Globals& g, const std::string& ordernumbr) {
    engine::SelectionGuard keep(g.workAreas());
    // A blank order number: its first six characters blank.
    const std::string wsid = padded(g.gvWsId, 10); // the width of wsid in both tables
    const std::string blankNumber(6, ' ');
    if (OpenTable* detail = g.workAreas().find(d::AvailDtl::kTable)) {
        renameRows(*detail, "idord", wsid + blankNumber, d::AvailDtl::ordernumbr, ordernumbr);
    }
    if (!g.gvMultiSite) {
        return;
    }
    if (OpenTable* companyWide = g.workAreas().find(d::CmAvlDtl::kTable)) {
        const auto storeWidth =
            static_cast<std::size_t>(companyWide->field(d::CmAvlDtl::storecd).width);
        const std::string store = padded(engine::upper(g.gvStoreCd), storeWidth);
        renameRows(*companyWide, "stidord", store + wsid + blankNumber, d::CmAvlDtl::ordernumbr,
                   ordernumbr);
    }
}

} // namespace zentu::orders
