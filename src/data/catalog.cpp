/*
 * Joins the table families into one list, built at the first call, and searches it by name.
 */
#include "data/catalog.h"

#include "engine/text.h"

#include <algorithm>

namespace zentu::data {

const std::vector<TableEntry>& allTables() {
    static const std::vector<TableEntry> tables = [] {
        std::vector<TableEntry> all;
        // A family left out here is unknown to findTable() as well.
        for (auto family :
             {controlTables, companyTables, orderTables, customerTables, availabilityTables,
              postingTables, printingTables, inventoryTables, purchasingTables, settingsTables}) {
            auto entries = family();
            all.insert(all.end(), entries.begin(), entries.end());
        }
        return all;
    }();
    return tables;
}

const TableEntry* findTable(std::string_view name) {
    auto sameName = [name](const TableEntry& entry) {
        return engine::sameInAnyCase(entry.name, name);
    };
    const auto& all = allTables();
    auto it = std::find_if(all.begin(), all.end(), sameName);
    // Points into the static list, which never changes once built, so the entry outlives the call.
    return it == all.end() ? nullptr : &*it;
}

} // namespace zentu::data
