/*
 * Builds the engine's exceptions: handlers read the separate parts, while what() gives one joined
 * line.
 */
#include "engine/errors.h"

namespace zentu::engine {

namespace {

// The text of what(): the message and the context the error file needs, for logs and tests.
std::string describe(const std::string& message, const std::string& table, std::int64_t recno,
                     const std::string& field, const std::string& operation) {
    // For example "Busy" with table Staff, record 12 and operation "open" gives "Busy (table
    // Staff, record 12, open)". Empty parts and a record number of 0 or less are left out.
    std::string text = message;
    std::string context;
    const auto add = [&context](const std::string& part) {
        context += context.empty() ? part : ", " + part;
    };
    if (!table.empty())
        add("table " + table);
    if (recno > 0)
        add("record " + std::to_string(recno));
    if (!field.empty())
        add("field " + field);
    if (!operation.empty())
        add(operation);
    if (!context.empty())
        text += " (" + context + ")";
    return text;
}

} // namespace

// The base class is initialized first, so describe() reads the strings before the members move
// them away.
EngineError::EngineError(int number, std::string message, std::string table, std::int64_t recno,
                         std::string field, std::string operation, std::source_location where)
    : std::runtime_error(describe(message, table, recno, field, operation)), m_number(number),
      m_message(std::move(message)), m_table(std::move(table)), m_recno(recno),
      m_field(std::move(field)), m_operation(std::move(operation)), m_where(where) {}

} // namespace zentu::engine
