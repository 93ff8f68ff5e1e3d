// The data folder's tables a placing writes, made empty but for a blank co_ctrl record and
// customer 000101 (type CB), the customer the placing tests' orders are for.
#pragma once

#include "data/company.h"
#include "data/customers.h"
#include "data/orders.h"
#include "data/posting.h"
#include "engine/open_table.h"
#include "engine/store.h"

#include <memory>
#include <string>

namespace zentu::orders::test {

inline void makePlacingTables(const std::shared_ptr<engine::Store>& data) {
    namespace d = zentu::data;
    for (const engine::TableDef& def :
         {d::CoCtrl::definition(), d::AcctInfo::definition(), d::ShipTo::definition(),
          d::IvcMas::definition(), d::Order::definition(), d::OrdItem::definition(),
          d::ChngLog::definition()}) {
        data->createTable(def);
    }
    engine::OpenTable(data, d::CoCtrl::kTable).appendBlank();
    engine::OpenTable(data, d::AcctInfo::kTable)
        .append({{std::string(d::AcctInfo::acctnum), engine::Value("000101")},
                 {std::string(d::AcctInfo::typeabbr), engine::Value("CB")},
                 {std::string(d::AcctInfo::accttypnum), engine::Value("CB000101")}});
}

} // namespace zentu::orders::test
