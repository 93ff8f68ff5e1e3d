// Typed failures of the table engine. Each carries what the error file records: the table, the
// record number, the engine's error number, the message, the field and the operation, and where
// in our source it was raised. The text a user sees is the program's own, not this message.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

namespace zentu::engine {

// The engine's error numbers, as the error handler tests them.
enum ErrorNumber : int {
    kErrTableMissing = 1,      // "File does not exist"
    kErrFieldMissing = 12,     // "Variable/field not found"
    kErrNumericOverflow = 39,  // "Numeric overflow"
    kErrTableInUse = 108,      // "File is in use by another"
    kErrRecordInUse = 109,     // "Record is in use by another"
    kErrNotAvailable = 1001,   // "Feature is not available"
    kErrStoreUnavailable = 1705, // "File access denied" / store cannot be opened
    kErrIndexMissing = 1707,   // "Structural index file is missing"
    kErrPrinterSpooler = 1957, // "Printer spooler error"
    kErrGeneral = 1000,
};

class EngineError : public std::runtime_error {
public:
    EngineError(int number, std::string message, std::string table = {}, std::int64_t recno = 0,
                std::string field = {}, std::string operation = {},
                std::source_location where = std::source_location::current());

    int number() const { return m_number; }
    const std::string& message() const { return m_message; }
    const std::string& table() const { return m_table; }
    std::int64_t recno() const { return m_recno; }
    const std::string& field() const { return m_field; }
    const std::string& operation() const { return m_operation; }
    const std::source_location& where() const { return m_where; }

private:
    int m_number;
    std::string m_message;
    std::string m_table;
    std::int64_t m_recno;
    std::string m_field;
    std::string m_operation;
    std::source_location m_where;
};

#define ZENTU_ENGINE_ERROR_CLASS(Name, Number)                                                     \
    class Name : public EngineError {                                                              \
    public:                                                                                        \
        Name(std::string message, std::string table = {}, std::int64_t recno = 0,                  \
             std::string field = {}, std::string operation = {},                                   \
             std::source_location where = std::source_location::current())                         \
            : EngineError(Number, std::move(message), std::move(table), recno, std::move(field),   \
                          std::move(operation), where) {}                                          \
    };

ZENTU_ENGINE_ERROR_CLASS(RecordInUse, kErrRecordInUse)
ZENTU_ENGINE_ERROR_CLASS(TableInUse, kErrTableInUse)
ZENTU_ENGINE_ERROR_CLASS(TableMissing, kErrTableMissing)
ZENTU_ENGINE_ERROR_CLASS(FieldMissing, kErrFieldMissing)
ZENTU_ENGINE_ERROR_CLASS(NumericOverflow, kErrNumericOverflow)
ZENTU_ENGINE_ERROR_CLASS(StoreUnavailable, kErrStoreUnavailable)
ZENTU_ENGINE_ERROR_CLASS(IndexMissing, kErrIndexMissing)
ZENTU_ENGINE_ERROR_CLASS(GeneralFailure, kErrGeneral)

#undef ZENTU_ENGINE_ERROR_CLASS

} // namespace zentu::engine
