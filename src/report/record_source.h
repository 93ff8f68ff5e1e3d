// What a layout runs over: the records of one table in its current order, read one at a time.
// An open table of the engine is one (OpenTableSource); MemoryRecordSource holds rows in
// memory for extracts built on the fly.
#pragma once

#include "engine/schema.h"
#include "engine/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::report {

class RecordSource {
public:
    virtual ~RecordSource() = default;

    virtual const std::vector<engine::FieldDef>& fields() const = 0;
    // Navigation in the source's own order. Past the last record atEnd() holds and every
    // field reads empty.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool atEnd() const = 0;
    virtual engine::Value value(std::size_t index) const = 0;
    virtual std::int64_t recno() const = 0;
    // Positions on the first record whose key in the source's order begins with `key`;
    // false (and atEnd()) when there is none. Used for related sources.
    virtual bool seek(const engine::Value& key) = 0;

    // The field's index, any letter case. Throws engine::FieldMissing.
    std::size_t fieldIndex(std::string_view name) const;
    engine::Value value(std::string_view name) const { return value(fieldIndex(name)); }
};

// Rows held in memory, in the order given. Seeking compares the text of the key field given
// by setKeyField() (a prefix test, as the engine's seek is).
class MemoryRecordSource : public RecordSource {
public:
    explicit MemoryRecordSource(std::vector<engine::FieldDef> fields);

    // Requires: one value per field, in field order.
    void append(std::vector<engine::Value> row);
    void setKeyField(std::string_view name);

    const std::vector<engine::FieldDef>& fields() const override { return m_fields; }
    void first() override { m_row = 0; }
    void next() override;
    bool atEnd() const override { return m_row >= m_rows.size(); }
    engine::Value value(std::size_t index) const override;
    std::int64_t recno() const override;
    bool seek(const engine::Value& key) override;
    using RecordSource::value;

private:
    std::vector<engine::FieldDef> m_fields;
    std::vector<std::vector<engine::Value>> m_rows;
    std::size_t m_row = 0;
    std::size_t m_keyField = 0;
};

// An open table in its current tag and filter. first() goes to the top; the table's record
// pointer is the source's, so a run leaves it wherever the run ended (the caller saves and
// restores it, as it does the selected work area).
class OpenTableSource : public RecordSource {
public:
    explicit OpenTableSource(engine::OpenTable& table);

    const std::vector<engine::FieldDef>& fields() const override;
    void first() override;
    void next() override;
    bool atEnd() const override;
    engine::Value value(std::size_t index) const override;
    std::int64_t recno() const override;
    // Requires: the table has an order (a tag) to seek in.
    bool seek(const engine::Value& key) override;
    using RecordSource::value;

private:
    engine::OpenTable& m_table;
};

} // namespace zentu::report
