// The program's numbered work areas: where tables are open under their aliases, and which one
// is selected. Procedures that change the selection save it and select it again before they
// return (see SelectionGuard).
#pragma once

#include "engine/open_table.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zentu::engine {

class WorkAreas {
public:
    // Opens a table in work area `area` (0: the lowest free area), closing what was open
    // there, and selects it. Throws what OpenTable throws, or GeneralFailure when the alias
    // is already open in another area. Returns the open table.
    OpenTable& use(std::shared_ptr<Store> store, std::string_view table,
                   UseMode mode = UseMode::Shared, Buffering buffering = Buffering::None,
                   std::string alias = {}, int area = 0);

    OpenTable* find(std::string_view alias) const; // any case; nullptr when not open
    // The open table of `alias`, for a step that cannot go on without it: throws TableMissing
    // ("Alias 'x' is not found", naming `operation`) when none is open.
    OpenTable& required(std::string_view alias, std::string_view operation = {}) const;
    OpenTable* at(int area) const;            // nullptr when empty
    int areaOf(std::string_view alias) const; // 0 when not open

    // Selecting. An alias that is not open selects nothing and returns false.
    bool select(std::string_view alias);
    void select(int area);
    int selectedArea() const { return m_selected; }
    OpenTable* selected() const { return at(m_selected); }

    // Calls `visit` for every open work area, in area order.
    template <class Visit> void forEach(Visit visit) const {
        for (const auto& [area, table] : m_areas) {
            if (table) {
                visit(*table);
            }
        }
    }

    void close(std::string_view alias);
    // Closes every work area on `table` (any letter case) of `store`.
    void closeTable(const Store& store, std::string_view table);
    void closeArea(int area);
    void closeAll();

private:
    std::map<int, std::unique_ptr<OpenTable>> m_areas;
    int m_selected = 1;
};

// Restores the selected work area when it goes out of scope.
class SelectionGuard {
public:
    explicit SelectionGuard(WorkAreas& areas) : m_areas(areas), m_area(areas.selectedArea()) {}
    ~SelectionGuard() { m_areas.select(m_area); }
    SelectionGuard(const SelectionGuard&) = delete;
    SelectionGuard& operator=(const SelectionGuard&) = delete;

private:
    WorkAreas& m_areas;
    int m_area;
};

} // namespace zentu::engine
