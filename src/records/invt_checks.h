// Two checks of the item table any user may run: InvtDupChk, the report of item numbers that
// more than one live item record carries, and ILCFix, the browse of the sale items without a
// ledger code in which the codes are filled in.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"

#include <functional>
#include <memory>
#include <string>

namespace zentu::report {
class ReportWriter;
}

namespace zentu::records {

// DUPS, the duplicate report's work table in the workstation's temp folder, made anew by each
// run: one row for each item record whose number, trimmed, equals the one walked before it.
namespace Dups {
inline constexpr const char* kTable = "DUPS";
inline constexpr const char* kLayout = "invtdups";
inline constexpr std::string_view item = "item"; // the repeated item number
inline constexpr std::string_view rn1 = "rn1";   // record number of the earlier record
inline constexpr std::string_view rn2 = "rn2";   // record number of the next record
engine::TableDef definition();
} // namespace Dups

struct DupChkServices {
    // Shows the rows of DUPS modally, read-only, until the user closes the browse.
    std::function<void(engine::OpenTable& dups)> browse;
    // Prints "Print info?"'s listing; null: Yes prints nothing.
    report::ReportWriter* writer = nullptr;
};

// The duplicate report. DUPS is erased (closed first when still open) and made again, then
// filled from invt in item-number order, deleted records skipped; a blank number never counts
// as a repeat. No row: "No Dups found."; else the browse, then "Print info?" (Yes prints the
// layout invtdups). DUPS stays open, with its rows, until the next run; invt is opened shared
// when it is not open and is left where it stood, as is the caller's work area and order.
// DUPS is made and filled in one transaction of the temp folder: an engine failure there is
// thrown on, and DUPS is then as the previous run left it, closed.
void InvtDupChk(shell::Globals& g, const DupChkServices& services);

inline constexpr const char* kLedgerFixCaption = "Ledger Code Fix Form";

// The browse of ILCFix: the sale items (sales category beginning "SALE") whose ledger code is
// blank, in invt's order when the browse opened. Read through a work area of its own, so the
// list stays as it opened while codes are typed; each code typed is written at once.
class LedgerCodeFix {
public:
    explicit LedgerCodeFix(shell::Globals& g);

    // What the browse shows: its rows are the records this work area visits.
    engine::OpenTable& items() { return *m_items; }
    // The two columns: description and ledger code; only the code can be typed over.
    static const std::vector<std::pair<std::string, std::string>>& columns();
    // Typing the code of the item of `recno`: cut to the field's 5 characters, written at once.
    void setCode(std::int64_t recno, std::string_view code);

private:
    std::unique_ptr<engine::OpenTable> m_items;
};

// The menu procedure: the note on Ctrl+W, then `browse` (which returns when the user closed it
// with Ctrl+W), then the caller's work area and order again.
void ILCFix(shell::Globals& g, const std::function<void(LedgerCodeFix&)>& browse);

} // namespace zentu::records
