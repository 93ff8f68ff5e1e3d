#include "data/catalog.h"

#include <algorithm>
#include <cctype>

namespace zentu::data {

const std::vector<TableEntry>& allTables() {
    static const std::vector<TableEntry> tables = [] {
        std::vector<TableEntry> all;
        for (auto family : {controlTables, companyTables, orderTables, customerTables,
                            availabilityTables, postingTables, printingTables, inventoryTables,
                            purchasingTables, settingsTables}) {
            auto entries = family();
            all.insert(all.end(), entries.begin(), entries.end());
        }
        return all;
    }();
    return tables;
}

const TableEntry* findTable(std::string_view name) {
    auto sameName = [name](const TableEntry& entry) {
        return std::equal(entry.name.begin(), entry.name.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    const auto& all = allTables();
    auto it = std::find_if(all.begin(), all.end(), sameName);
    return it == all.end() ? nullptr : &*it;
}

} // namespace zentu::data
