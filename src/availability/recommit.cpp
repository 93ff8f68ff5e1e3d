/*
 * Recounts what open orders have committed of items for sale. ReCommit takes three tables for
 * exclusive use, sets the committed field of the items to zero and adds the lines up again through
 * the order passes shared with the availability rebuild. ResetCommit puts a check of the working
 * order in front.
 */
#include "availability/recommit.h"

#include "availability/availability_tables.h"
#include "availability/reset_avail.h"
#include "availability/set_avail.h"
#include "data/inventory.h"
#include "data/orders.h"
#include "engine/store.h"
#include "engine/work_areas.h"

namespace zentu::availability {

using engine::OpenTable;

bool ReCommit(shell::Globals& g) {
    engine::WorkAreas& areas = g.workAreas();
    engine::SelectionGuard selection(areas);

    // Every table the recount reads or writes, held before anything is zeroed.
    ExclusiveTables held(g);
    const std::string refused =
        held.take({{"invt", inventoryFolder(g), std::string(data::Invt::kTable)},
                   {"orditem", g.datadir, std::string(data::OrdItem::kTable)},
                   {"order", g.datadir, std::string(data::Order::kTable)}});
    if (!refused.empty()) {
        tellTableInUse(g, refused);
        return false;
    }
    OpenTable& items = *areas.find("invt");
    OpenTable& orders = *areas.find("order");
    OpenTable& lines = *areas.find("orditem");

    // Zero, then count every open order's sale lines, in one transaction.
    engine::StoreTransaction transaction(items.store());
    // No tag while the field is zeroed, so the loop goes through the items in record order; the
    // itemnum tag then serves the seeks of the count.
    items.setOrder("");
    for (items.goTop(); !items.eof(); items.skip())
        items.replace(data::Invt::committed, 0.0);
    items.setOrder("itemnum");

    long count = 0;
    forEachOpenOrderLine(orders, lines, true, [&](OrderPass) {
        if (++count % 10 == 0)
            showLineCount(g, count, "");
        const std::string item = lines.text(data::OrdItem::partnumbr);
        if (!isBookableItem(item) ||
            upper(lines.text(data::OrdItem::salescat)).starts_with("RENT") ||
            lines.logical(data::OrdItem::nodeplete))
            return;
        // Added line by line: quantities of 4, -1 and 3 leave 6. A line whose item is not in Invt
        // is passed over.
        if (items.seek(engine::Value(item), engine::SeekMode::Exact))
            items.replace(data::Invt::committed, items.number(data::Invt::committed) +
                                                     lines.number(data::OrdItem::orderqnty));
    });
    transaction.commit();

    held.release();
    g.dialogs().wait({"All done.", {}, false, true});
    return true;
}

void ResetCommit(shell::Globals& g, const std::function<bool(shell::Globals&)>& safeExit) {
    // A false result abandons the recount before a table is taken.
    if (safeExit && !safeExit(g))
        return;
    ReCommit(g);
}

} // namespace zentu::availability
