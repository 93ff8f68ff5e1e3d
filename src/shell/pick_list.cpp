/*
 * Holds the rows of a selection list and turns a choice into the global gvLkupVal. For rows read
 * from a table, a parallel list of record numbers lets choose put that table on the chosen record;
 * rows from other sources carry no record numbers and move no table. The table is borrowed, so it
 * must stay open until the list is closed.
 */
#include "shell/pick_list.h"

#include "engine/open_table.h"
#include "engine/text.h"
#include "shell/globals.h"

#include <cassert>
#include <cstdio>

namespace zentu::shell {

PickList::PickList(Globals& globals) : m_globals(globals) {}

void PickList::setRows(engine::OpenTable& table, std::string_view field) {
    // The field name is copied into the lambda, so the callback does not depend on the caller's
    // string view.
    std::string name(field);
    setRows(table, [name](const engine::OpenTable& source) { return source.text(name); });
}

void PickList::setRows(engine::OpenTable& table,
                       const std::function<std::string(const engine::OpenTable&)>& show) {
    m_rows.clear();
    m_recnos.clear();
    m_table = &table;
    std::int64_t before = table.recno();
    bool wasEof = table.eof();
    for (table.goTop(); !table.eof(); table.skip()) {
        m_rows.push_back(show(table));
        m_recnos.push_back(table.recno());
    }
    // The walk ends past the last record, so the old position is put back by hand. The end is no
    // record number to go to; it is reached by stepping once beyond the bottom record, and an
    // empty table is there already.
    if (wasEof) {
        table.goBottom();
        if (!table.eof()) {
            table.skip();
        }
    } else if (before >= 1 && before <= table.recordCount()) {
        table.go(before);
    }
    m_highlighted = m_rows.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

void PickList::setRows(std::vector<std::string> rows) {
    m_rows = std::move(rows);
    m_recnos.clear();
    m_table = nullptr;
    m_highlighted = m_rows.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

void PickList::addRow(std::string text, std::optional<std::size_t> position) {
    // Rows added by hand carry no record.
    m_recnos.clear();
    m_table = nullptr;
    // Positions count from 1 and the vector from 0: with three rows, position 2 inserts at index
    // 1, position 9 is cut to index 3, and position 0 is treated like none and appends.
    std::size_t at =
        position && *position >= 1 ? std::min(*position - 1, m_rows.size()) : m_rows.size();
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    if (!m_highlighted) {
        m_highlighted = 0;
    }
}

void PickList::highlight(std::size_t row) {
    assert(row < m_rows.size());
    if (row < m_rows.size()) {
        m_highlighted = row;
    }
}

void PickList::highlightFirstBeginning(std::string_view typed) {
    if (typed.empty()) {
        return;
    }
    const std::string wanted = engine::upper(typed);
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (engine::startsWith(engine::upper(m_rows[row]), wanted)) {
            m_highlighted = row;
            return;
        }
    }
}

bool PickList::showsInfoButton() const {
    return m_globals.devmode;
}

std::vector<std::string> PickList::infoLines() const {
    auto line = [](const char* label, int value, const char* tail) {
        char number[32];
        std::snprintf(number, sizeof number, "%10d", value);
        return std::string(label) + number + tail;
    };
    return {line("T=", geometry.top, ", "), line("L=", geometry.left, ", "),
            line("H=", geometry.height, ", "), line("W=", geometry.width, "")};
}

void PickList::info() const {
    m_globals.dialogs().ok(m_globals.gvAppName, infoLines());
}

void PickList::choose() {
    if (!m_highlighted) {
        m_globals.gvLkupVal.clear();
    } else {
        m_globals.gvLkupVal = m_rows[*m_highlighted];
        // The record is reached by its saved number, not by searching for the text, so two rows
        // with equal text still lead to their own records.
        if (m_table && *m_highlighted < m_recnos.size()) {
            m_table->go(m_recnos[*m_highlighted]);
        }
    }
    m_closed = true;
}

void PickList::abandon() {
    m_globals.gvLkupVal.clear();
    m_closed = true;
}

std::optional<std::string> getListItem(std::string_view list, int n) {
    if (n <= 0) {
        return std::string();
    }
    std::size_t start = 0;
    std::string item;
    for (int counter = 1; counter <= n; ++counter) {
        if (start >= list.size()) {
            return std::nullopt;
        }
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) {
            item = std::string(list.substr(start));
            // One past the size marks the list as used up, so a further item gives none. "a,,b"
            // has an empty second item, while "a," has no second item because start then equals
            // the size.
            start = list.size() + 1;
        } else {
            item = std::string(list.substr(start, comma - start));
            start = comma + 1;
        }
    }
    return item;
}

} // namespace zentu::shell
