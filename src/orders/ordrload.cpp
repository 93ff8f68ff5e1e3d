#include "orders/ordrload.h"

#include "data/orders.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <string>

namespace zentu::orders {

void logZentuErr(shell::Globals& g, std::string_view message) {
    auto store = engine::Store::open(g.paths().resolve(g.datadir), false);
    if (!store->hasTable(data::ZentuErr::kTable)) {
        store->createTable(data::ZentuErr::definition());
    }
    // A table of its own rather than a work area: logging must not move the caller's selection.
    engine::OpenTable log(store, data::ZentuErr::kTable, engine::UseMode::Shared);
    log.append({{std::string(data::ZentuErr::errtime), g.clock().now().stamp19()},
                {std::string(data::ZentuErr::errmsg), std::string(message)}});
}

} // namespace zentu::orders
