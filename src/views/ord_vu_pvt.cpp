#include "views/ord_vu_pvt.h"

#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "shell/open_dbfs.h"

namespace zentu::views {

namespace Ord = data::Order;

OrdVuPvtTables::OrdVuPvtTables(shell::Globals& g, std::string_view ordernumbr) {
    const auto data = shell::folderStore(g, g.datadir);
    const auto temp = shell::folderStore(g, g.tempdir, true);
    using engine::Buffering;
    using engine::UseMode;
    try {
        engine::OpenTable& order =
            m_areas.use(data, Ord::kTable, UseMode::Shared, Buffering::None, "order");
        m_areas.use(data, data::OrdItem::kTable, UseMode::Shared, Buffering::None, "orditem")
            .setOrder("ordln");
        // Exactly OrdItem's fields as they are now, and no tags: the lines are read in the
        // order they are copied, and a tag would cost every copied line its keys. One left in
        // that shape by an earlier opening is kept; the fill empties it.
        engine::TableDef lines = data->definition(data::OrdItem::kTable);
        lines.name = std::string(kVuItemsP);
        lines.tags.clear();
        temp->keepOrCreateTable(lines);
        m_areas.use(temp, kVuItemsP, UseMode::Exclusive, Buffering::None, "vuitemsp");
        if (data->hasTable(data::IvcMas::kTable)) {
            m_areas.use(data, data::IvcMas::kTable, UseMode::Shared, Buffering::None, "ivcmas");
        }

        // The order of that number exactly: a blank or shorter number is no prefix of another.
        order.setOrder("ordernumbr");
        const std::string number(engine::trim(ordernumbr));
        const bool found = !number.empty() && order.seek(engine::Value(number)) &&
                           engine::trim(order.text(Ord::ordernumbr)) == number;
        if (!found && !order.eof()) {
            order.goBottom();
            order.skip();
        }
    } catch (...) {
        m_areas.closeAll();
        throw;
    }
}

OrdVuPvtTables::~OrdVuPvtTables() {
    m_areas.closeAll();
}

void OrdVuPvt(shell::Globals& g, std::string_view ordernumbr, const OrderViewServices& services,
              const std::function<void(OrdVuFrmController&)>& show) {
    OrdVuPvtTables tables(g, ordernumbr);
    OrderViewServices lineWindows;
    lineWindows.itemDetail = services.itemDetail;
    lineWindows.xItem = services.xItem;
    OrdVuFrmController view(g, lineWindows, tables.source());
    if (show) {
        show(view);
    }
    view.close();
}

} // namespace zentu::views
