// The lookup pick cursors: one small table per lookup category in the workstation's temp
// folder, which the order, customer and vendor windows show in their pick lists, and the
// defaults of new orders, customers and vendors taken from them.
//
// The cursors are a snapshot of Lookup: a change made on another workstation reaches this
// one's pick lists only at its next MkLkVars.
#pragma once

#include "shell/globals.h"

#include <array>
#include <string_view>

namespace zentu::settings {

struct LookupCursor {
    std::string_view category; // an entry belongs when its upper-cased category begins so
    std::string_view cursor;   // the table and alias in the temp folder
    bool noneRowWhenEmpty = true;
};

// In the order they are built.
inline constexpr std::array<LookupCursor, 13> kLookupCursors = {{
    {"SHIPBY", "SHIPBY"},
    {"PAYBY", "PAYBY"},
    {"TERMS", "TERMS"},
    {"AD/SOURCE", "SOURCE"},
    {"EVENTTYPE", "ETYPE"},
    {"AGECAT", "AgeCat"},
    {"LETTER", "LETTER"},
    {"ACCTCAT", "ACCTCAT"},
    {"MULTIPAYOP", "PAYOP"},
    {"UTYPEPAY", "UTypePay"},
    {"TIMEUNIT", "TIMEUNIT"},
    {"TAXRATES", "TaxRates"},
    {"DLOCS", "DLocs", false},
}};

// The alias under which start-up opens Lookup.
inline constexpr std::string_view kLookupAlias = "lookup";

// The field every cursor adds: trimmed code, a comma, trimmed description, cut at 100.
inline constexpr std::string_view kCddat = "cddat";
inline constexpr int kCddatWidth = 100;
// The row of a category without entries.
inline constexpr std::string_view kNoneCode = "NONE";
inline constexpr std::string_view kNoneData = "NONE ON FILE";

// Rebuilds every pick cursor from Lookup (open under its alias "lookup"), each made anew,
// open for exclusive use under its name in the work area it had (a new one the first time),
// its rows in Lookup's record order; a category without entries gets the NONE row (DLocs stays
// empty). Sets gvShipByCd1/gvShipByDat1, gvPayByCd1/gvPayByDat1 and gvTermsCd1/gvTermsDat1
// from the first row of their cursor, as stored, and gvXferDow from the first XFERDAY entry
// when its code is a positive number (else it keeps its value). When Lookup is not open every
// cursor is built as for an empty table, so the windows still find their pick lists. Leaves
// the selected work area, the orders of the open tables, and Lookup's record as they were.
// The cursors are made in one transaction of the temp folder. Throws the engine's errors (temp
// folder unavailable, a write failing); every cursor is then as the previous run left it, and
// closed.
void MkLkVars(shell::Globals& g);

} // namespace zentu::settings
