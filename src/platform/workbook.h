// Workbook files that spreadsheet programs and mail-merge documents open: a sheet of one row of
// field names and then one row per record, written by our own record writer in two formats.
// - Excel2Worksheet: the Excel 2 worksheet, BIFF2 records in a plain file.
// - Excel5Workbook: the Excel 5 workbook, BIFF5 records in the "Book" stream of an OLE2
//   compound file with one sheet.
//
// Cells are typed: text (trailing blanks dropped, code page 1252, a character outside it
// written as "?"), numbers, dates (a date cell, or a blank cell for the empty date), logicals
// (booleans) and blanks. A sheet the format cannot hold whole (too many rows or columns, a text
// longer than a cell takes) is refused before anything is written: a workbook is never cut.
//
// The file is written to a temporary name beside the target, flushed to disk and renamed over
// the target, so a failed write keeps the old workbook and a reader never sees half a file.
#pragma once

#include "engine/value.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace zentu::platform {

enum class WorkbookFormat { Excel2Worksheet, Excel5Workbook };

struct WorkbookBlank {
    auto operator<=>(const WorkbookBlank&) const = default;
};

// One cell: blank, text (UTF-8), number, date, date and time (a date cell holding the time as
// the fraction of its day) or logical.
using WorkbookCell =
    std::variant<WorkbookBlank, std::string, double, engine::Date, engine::DateTime, bool>;

struct WorkbookSheet {
    std::string name = "Sheet1"; // the sheet's tab in the Excel 5 workbook
    std::vector<std::string> fieldNames;
    std::vector<std::vector<WorkbookCell>> rows; // each at most as long as fieldNames
};

// What the formats hold: rows counted with the row of field names.
inline constexpr std::size_t kWorkbookMaxRows = 16384;
inline constexpr std::size_t kWorkbookMaxColumns = 256;
inline constexpr std::size_t kWorkbookMaxText = 255; // bytes in code page 1252

enum class WorkbookFailure {
    None,
    TooManyRows,
    TooManyColumns,
    TextTooLong,
    TooLarge,     // the Excel 5 container's one-level allocation table is full (about 7 MB)
    CannotWrite,  // the folder or the file refused the write; the old file is kept
};

struct WorkbookResult {
    WorkbookFailure failure = WorkbookFailure::None;
    std::string detail; // for the error file: the path, the row, or the system's message
    bool ok() const { return failure == WorkbookFailure::None; }
};

// The workbook's bytes, or a failure with no bytes.
WorkbookResult encodeWorkbook(const WorkbookSheet& sheet, WorkbookFormat format,
                              std::string& bytes);

// Encodes and writes `path` in one step: on any failure the file at `path` is as it was.
WorkbookResult writeWorkbook(const std::string& path, const WorkbookSheet& sheet,
                             WorkbookFormat format);

// UTF-8 text in code page 1252, "?" for a character outside it (and for broken UTF-8).
std::string toCodePage1252(const std::string& utf8);

// The day serial the formats store for a date (1 January 1900 system; 1 is 31 December 1899).
double workbookDaySerial(engine::Date date);

} // namespace zentu::platform
