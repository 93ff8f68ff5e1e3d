// The workbooks of Reports > External Operations, written into the workstation's temp folder
// for mail merge and for work outside the program.
//
// The exports read the shared tables without locks (they only read) and write nothing to them
// here; each workbook is built whole in memory and written beside its final name, then renamed
// over it (platform/workbook.h), so a failed or refused write keeps the old workbook and never
// shows a success.
#pragma once

#include "engine/value.h"
#include "platform/workbook.h"

#include <functional>
#include <string>
#include <string_view>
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
// answers Yes to "<file> already exists in the temp folder.  Replace it?" (No the default),
// or unasked when `askBeforeReplacing` is false. A failed write tells the user the file was
// not written. True when the workbook was written.
bool writeTempWorkbook(shell::Globals& g, const std::string& fileName,
                       const platform::WorkbookSheet& sheet, platform::WorkbookFormat format,
                       bool askBeforeReplacing = true);

// "Export Order History to Excel": the orders of a delivery-date or event-date range, not
// cancelled, into OrdHist.xls. `getDates` runs GetDates over MiscData's range.
// Requires: Order and MiscData open.
void ExportOr(shell::Globals& g, const std::function<void()>& getDates);

// The fields OrdHist.xls holds, in their order.
const std::vector<std::string>& orderHistoryFields();

// "Export Inventory to Excel", the form Invt2Xl: every item, or those whose key lies within
// the bounds, into Invt.xls in item-number order. The key is the whole category field, or the
// first n characters of the description or item number (n the longer trimmed bound), taken in
// capitals and compared with each bound over the bound's own length. It is computed here, not
// stored in the shared item table, so another workstation's run cannot change it midway.
class Invt2Xl {
public:
    static constexpr const char* kCaption = "Export Inventory to MS Excel";
    enum class KeyField {
        SortCategory,
        SalesCategory,
        SizeCategory,
        PriceCategory,
        MiscCategory,
        Description,
        ItemNumber,
    };
    // The captions of "Select Field", in KeyField order.
    static const std::vector<std::string>& fieldCaptions();

    explicit Invt2Xl(shell::Globals& g) : m_g(g) {}

    KeyField field = KeyField::ItemNumber;
    std::string from; // "Greater than or equal to"
    std::string to;   // "and Less than or equal to"

    // Writes Invt.xls; the form closes after it whatever came of it. Requires: Invt open.
    void exportItems();

private:
    shell::Globals& m_g;
};

// Opens the form Invt2Xl modally.
using Invt2XlOpener = std::function<void(Invt2Xl&)>;

// ExportIn: the form over the caller's work area, which is put back when it closes.
void ExportIn(shell::Globals& g, const Invt2XlOpener& open);

// "Export Customer Data to Excel", the form AcctLs: customers with sales on or after
// gvLastSaleDt, every customer or those whose key lies within the bounds, into custlist.xls in
// the chosen sort order, each with the dates of its first and last invoice (saledt1,
// saledtlast). No card field is written. The key is the first n characters of the chosen field
// (in capitals but for the phone and account numbers), computed here and not stored.
class AcctLs {
public:
    static constexpr const char* kCaption = "Export Customer  Data (for mail merge)";
    enum class Sort { AccountNumber, CompanyName, LastName };
    enum class KeyField { CompanyName, LastName, Category, PhoneNumber, City, MapPage, AccountNumber };
    static const std::vector<std::string>& sortCaptions();
    static const std::vector<std::string>& fieldCaptions();

    AcctLs(shell::Globals& g, std::function<void()> calendar)
        : m_g(g), m_calendar(std::move(calendar)) {}

    Sort sort = Sort::AccountNumber;
    KeyField field = KeyField::AccountNumber;
    std::string from;
    std::string to;

    // "Only Customers with sales after ": gvLastSaleDt, kept for the rest of the run.
    engine::Date lastSale() const;
    void setLastSale(engine::Date date);
    // The Calendar on the date: a picked day goes into it, none changes nothing.
    void calendar();

    // "Export and Exit"; the form closes after it whatever came of it.
    // Requires: AcctInfo and IvcMas open.
    void exportAndExit();

private:
    shell::Globals& m_g;
    std::function<void()> m_calendar;
};

using AcctLsOpener = std::function<void(AcctLs&)>;

// ExportAc: the form over the caller's work area, which is put back when it closes.
void ExportAc(shell::Globals& g, const std::function<void()>& calendar, const AcctLsOpener& open);

struct ExportOpeners {
    std::function<void()> calendar; // the Calendar dialog, its answer in caldate
    AcctLsOpener acctLs;
    std::function<void()> getDates;
    Invt2XlOpener invt2Xl;
};

// Registers ExportAc, ExportOr and ExportIn. `g` must outlive the registry.
void addExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                         const ExportOpeners& openers);

} // namespace zentu::reports
