// The workbooks of Reports > External Operations, written into the workstation's temp folder
// for mail merge and for work outside the program.
//
// The exports read the shared tables without locks (they only read) and write nothing to them
// here; each workbook is built whole in memory and written beside its final name, then renamed
// over it (platform/workbook.h), so a failed or refused write keeps the old workbook and never
// shows a success.
#pragma once

#include "platform/workbook.h"

#include <functional>
#include <string>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::reports {

// The cell of one field of the current record: character text, numbers, dates (blank when
// empty), date-times, logicals as booleans. Requires: not a memo or binary field.
platform::WorkbookCell workbookCell(const engine::OpenTable& table, std::string_view field);

// Writes `fileName` into the temp folder. An existing workbook is replaced only after the user
// answers Yes to "<file> already exists in the temp folder.  Replace it?" (No the default).
// A failed write tells the user the file was not written. True when the workbook was written.
bool writeTempWorkbook(shell::Globals& g, const std::string& fileName,
                       const platform::WorkbookSheet& sheet, platform::WorkbookFormat format);

// "Export Order History to Excel": the orders of a delivery-date or event-date range, not
// cancelled, into OrdHist.xls. `getDates` runs GetDates over MiscData's range.
// Requires: Order and MiscData open.
void ExportOr(shell::Globals& g, const std::function<void()>& getDates);

// The fields OrdHist.xls holds, in their order.
const std::vector<std::string>& orderHistoryFields();

struct ExportOpeners {
    std::function<void()> getDates;
};

// Registers ExportOr. `g` must outlive the registry.
void addExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ExportOpeners& openers);

} // namespace zentu::reports
