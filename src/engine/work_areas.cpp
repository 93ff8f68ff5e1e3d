/*
 * Keeps open tables in a map from area number to table and finds them by number or, through
 * areaOf, by alias in any letter case. The map owns the tables, so a pointer or reference handed
 * out lasts until its area is closed or used again. Closing leaves the selected number as it is,
 * and selected() then gives nullptr until that area is filled or another is selected.
 */
#include "engine/work_areas.h"

#include "engine/text.h"

#include <vector>

namespace zentu::engine {

OpenTable& WorkAreas::use(std::shared_ptr<Store> store, std::string_view table, UseMode mode,
                          Buffering buffering, std::string alias, int area) {
    int target = area;
    if (target <= 0) {
        target = 1;
        while (m_areas.count(target))
            ++target;
    }
    const std::string wanted = alias.empty() ? lower(table) : alias;
    // Checked before anything is closed, so a clash leaves the areas as they were. The same alias
    // in the target area is no clash, because that table is about to be closed.
    if (const int other = areaOf(wanted); other != 0 && other != target)
        throw GeneralFailure("Alias " + wanted + " is already in use", std::string(table), 0, {},
                             "use");
    // What was open in the area is closed first, so that the same table can be opened again
    // there in another mode.
    m_areas.erase(target);
    auto opened =
        std::make_unique<OpenTable>(std::move(store), table, mode, buffering, std::move(alias));
    OpenTable& result = *opened;
    m_areas[target] = std::move(opened);
    m_selected = target;
    return result;
}

OpenTable* WorkAreas::find(std::string_view alias) const {
    const int area = areaOf(alias);
    return area == 0 ? nullptr : at(area);
}

OpenTable* WorkAreas::at(int area) const {
    const auto it = m_areas.find(area);
    return it == m_areas.end() ? nullptr : it->second.get();
}

// Steps look their tables up by alias thousands of times: compared as they stand, without a
// lower-case copy of each.
int WorkAreas::areaOf(std::string_view alias) const {
    for (const auto& [area, table] : m_areas)
        if (sameInAnyCase(table->alias(), alias))
            return area;
    return 0;
}

bool WorkAreas::select(std::string_view alias) {
    const int area = areaOf(alias);
    if (area == 0)
        return false;
    m_selected = area;
    return true;
}

// Takes the number unchecked, so SelectionGuard can go back to an area that has been closed in the
// meantime.
void WorkAreas::select(int area) {
    m_selected = area;
}

void WorkAreas::close(std::string_view alias) {
    if (const int area = areaOf(alias))
        m_areas.erase(area);
}

void WorkAreas::closeArea(int area) {
    m_areas.erase(area);
}

void WorkAreas::closeAll() {
    m_areas.clear();
}

OpenTable& WorkAreas::required(std::string_view alias, std::string_view operation) const {
    OpenTable* table = find(alias);
    if (!table) {
        throw TableMissing("Alias '" + std::string(alias) + "' is not found", std::string(alias), 0,
                           {}, std::string(operation));
    }
    return *table;
}

void WorkAreas::closeTable(const Store& store, std::string_view table) {
    // The numbers are gathered first because erasing from the map inside the loop would invalidate
    // the iterator it stands on.
    std::vector<int> areas;
    for (const auto& [area, open] : m_areas) {
        if (open && &open->store() == &store && sameInAnyCase(open->tableName(), table)) {
            areas.push_back(area);
        }
    }
    for (int area : areas) {
        closeArea(area);
    }
}

} // namespace zentu::engine
