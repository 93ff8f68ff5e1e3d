// Where the caller stood: the printing procedures restore the caller's selected work area and
// its order, and the record pointers of the shared tables they read, as they found them.
#pragma once

#include "engine/open_table.h"
#include "engine/text.h"
#include "engine/work_areas.h"
#include "shell/globals.h"

#include <cstdint>
#include <exception>
#include <string>

namespace zentu::printing {

// A field of the current record without the blanks around it.
inline std::string trimmed(const engine::OpenTable& table, std::string_view field) {
    return std::string(engine::trim(table.text(field)));
}

// A work area's order and record, put back when the step is over (not while a failure is on
// its way out, as CallerSelection).
class PlaceGuard {
public:
    explicit PlaceGuard(engine::OpenTable& table)
        : m_table(table), m_order(table.order()), m_recno(table.eof() ? 0 : table.recno()),
          m_failures(std::uncaught_exceptions()) {}
    ~PlaceGuard() {
        if (std::uncaught_exceptions() != m_failures) {
            return;
        }
        m_table.setOrder(m_order);
        if (m_recno > 0) {
            m_table.go(m_recno);
        }
    }
    PlaceGuard(const PlaceGuard&) = delete;
    PlaceGuard& operator=(const PlaceGuard&) = delete;

private:
    engine::OpenTable& m_table;
    std::string m_order;
    std::int64_t m_recno;
    int m_failures;
};

// The caller's selected work area and its order, restored unless released. The order is put
// back only when the same table is still open there, and not while a failure is on its way
// out (putting it back could fail in turn, and the failure is what the caller must see).
class CallerSelection {
public:
    explicit CallerSelection(shell::Globals& g)
        : m_areas(g.workAreas()), m_area(m_areas.selectedArea()),
          m_failures(std::uncaught_exceptions()) {
        if (const engine::OpenTable* table = m_areas.selected()) {
            m_alias = table->alias();
            m_order = table->order();
        }
    }
    ~CallerSelection() {
        if (!m_restore) {
            return;
        }
        m_areas.select(m_area);
        engine::OpenTable* table = m_areas.selected();
        if (std::uncaught_exceptions() == m_failures && table != nullptr &&
            table->alias() == m_alias && (m_order.empty() || table->hasTag(m_order))) {
            table->setOrder(m_order);
        }
    }
    CallerSelection(const CallerSelection&) = delete;
    CallerSelection& operator=(const CallerSelection&) = delete;
    void release() { m_restore = false; }

private:
    engine::WorkAreas& m_areas;
    int m_area;
    std::string m_alias;
    std::string m_order;
    int m_failures;
    bool m_restore = true;
};

} // namespace zentu::printing
