/*
 * Implements the record cursor for two kinds of source. MemoryRecordSource moves a row index over
 * rows it owns, and the index equal to the row count means the end; OpenTableSource passes each
 * call to an engine table and keeps no position of its own. Reading a value by name goes through
 * fieldIndex in both.
 */
#include "report/record_source.h"

#include "engine/errors.h"
#include "engine/open_table.h"
#include "engine/text.h"

#include <algorithm>
#include <cassert>

namespace zentu::report {

// A linear search in which the first of two equally named fields wins. Loops over many records do
// better to look the index up once.
std::size_t RecordSource::fieldIndex(std::string_view name) const {
    const auto& all = fields();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (engine::sameInAnyCase(all[i].name, name)) {
            return i;
        }
    }
    throw engine::FieldMissing("field " + std::string(name) + " not found", {}, 0,
                               std::string(name), "report");
}

MemoryRecordSource::MemoryRecordSource(std::vector<engine::FieldDef> fields)
    : m_fields(std::move(fields)) {}

void MemoryRecordSource::append(std::vector<engine::Value> row) {
    assert(row.size() == m_fields.size());
    // Where assert is compiled out, this still gives each row one value per field, which value()
    // and seek() rely on when they index it.
    row.resize(m_fields.size());
    m_rows.push_back(std::move(row));
}

void MemoryRecordSource::setKeyField(std::string_view name) {
    // Stored only after the lookup succeeds, so an unknown name throws and leaves the earlier key
    // field in force. Until the first call the key is field 0.
    m_keyField = fieldIndex(name);
}

void MemoryRecordSource::next() {
    // Stops at the row count, so further calls at the end change nothing and recno() stays one
    // past the last row.
    if (m_row < m_rows.size()) {
        ++m_row;
    }
}

engine::Value MemoryRecordSource::value(std::size_t index) const {
    if (atEnd()) {
        // Past the end a field reads as its empty form.
        switch (m_fields.at(index).type) {
        case engine::FieldType::Numeric:
        case engine::FieldType::Currency:
            return engine::Value(0.0);
        case engine::FieldType::Integer:
            return engine::Value(0);
        case engine::FieldType::Date:
            return engine::Value(engine::Date());
        case engine::FieldType::DateTime:
            return engine::Value(engine::DateTime());
        case engine::FieldType::Logical:
            return engine::Value(false);
        case engine::FieldType::Binary:
            return engine::Value(engine::Value::Bytes{});
        case engine::FieldType::Character:
            return engine::Value(std::string(m_fields[index].width, ' '));
        // There is no default label: a FieldType without a case of its own also reads as the empty
        // string below.
        case engine::FieldType::Memo:
            break;
        }
        return engine::Value(std::string());
    }
    return m_rows[m_row].at(index);
}

std::int64_t MemoryRecordSource::recno() const {
    return static_cast<std::int64_t>(m_row) + 1;
}

// Scans from the first row whatever the current position, so the earliest match in append order
// wins: "A1" stops at "A10" if that row comes before "A1". An empty key text matches the first
// row. A failed search leaves m_row at the row count, which is what atEnd() tests.
bool MemoryRecordSource::seek(const engine::Value& key) {
    const std::string sought = key.text();
    for (m_row = 0; m_row < m_rows.size(); ++m_row) {
        if (m_rows[m_row][m_keyField].text().starts_with(sought)) {
            return true;
        }
    }
    return false;
}

// Holds a reference, so the table must outlive this source.
OpenTableSource::OpenTableSource(engine::OpenTable& table) : m_table(table) {}

const std::vector<engine::FieldDef>& OpenTableSource::fields() const {
    return m_table.fields();
}
void OpenTableSource::first() {
    m_table.goTop();
}
void OpenTableSource::next() {
    m_table.skip(1);
}
bool OpenTableSource::atEnd() const {
    return m_table.eof();
}
engine::Value OpenTableSource::value(std::size_t index) const {
    return m_table.value(index);
}
std::int64_t OpenTableSource::recno() const {
    return m_table.recno();
}

bool OpenTableSource::seek(const engine::Value& key) {
    assert(!m_table.order().empty());
    return m_table.seek(key);
}

} // namespace zentu::report
