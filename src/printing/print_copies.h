// The print copies of orders: every printed document of an order (invoice, quote, pick list,
// receipt, PDF, version snapshot) is rendered from two tables of the workstation's temp
// folder, never from the shared order tables or the working order.
//
//   TmpOrdPk   the order header rows: the fields of Order as they stand at the copy, with the
//              bill-to and ship-to made print-ready by AddrAdj; tag ordernumbr.
//   TmpItmPk   their lines: the fields of OrdItem (plus note1 C 20 when OrdItem has none), in
//              line order, blank and deleted lines included; tags ordlnnum (order number and
//              line number in four places) and orditm (order number and item number).
//
// Card values are copied in their protected form: a value an older installation left in the
// clear is sealed on the way, so no copy ever holds a card number whole.
#pragma once

#include "engine/open_table.h"
#include "shell/globals.h"

#include <string_view>

namespace zentu::printing {

inline constexpr std::string_view kTmpOrdPk = "TmpOrdPk";
inline constexpr std::string_view kTmpItmPk = "TmpItmPk";
inline constexpr std::string_view note1 = "note1"; // load-list note of a line copy

// Rebuilds both copies with the order whose number stands in MiscData.search7c.
// Success: both hold that order, TmpItmPk is selected in order ordlnnum and the caller's
// selection is not restored. Failure (a blank number, or "Order <n> not found." shown as a
// note until a key is pressed): nothing is copied, the copies of the previous print stay as
// they were, and the caller's selection and order are restored. Callers tell the two apart
// with copiesReady(). The copies are rebuilt in one transaction of the temp store, so a
// failure of the engine part-way also leaves the previous ones; it is thrown on.
void PrintitPrep(shell::Globals& g);

// Whether the last PrintitPrep made the copies: TmpItmPk is the selected table.
bool copiesReady(shell::Globals& g);

// Makes the current row of the selected table (which carries the Order fields) print-ready:
// the rep's heading lines when alternate pricing is on (not with mode "NOCO"), the bill name
// into a blank bill company, the ship-to filled from the bill-to (Co-Ctrl fillship), and both
// addresses closed up, the city line moving into a free address line. The client edition
// keeps the ship fields as stored. The caller writes the row.
void AddrAdj(shell::Globals& g, std::string_view mode = {});

// Totals repeated items on a load list: TmpItmPk (selected, one order) in physical order.
// The first line of an item gets the sum of its quantities and "(TOTAL FOR ORDER)", later
// lines of that item 0 and "(SEE ABOVE TOTAL)"; in express mode the later lines and kit
// lines are blanked instead and renumbered after all kept lines. Text lines (item numbers
// beginning with "X") and empty lines are never matched. Leaves the table in order ordlnnum.
void LoadLsAdj(shell::Globals& g, bool express);

// The structures the copies are made with, from Order and OrdItem of `data` as they stand:
// TmpOrdPk with tag ordernumbr, TmpItmPk (note1 added when OrdItem lacks it) with ordlnnum and
// orditm.
engine::TableDef headerCopyDefinition(const engine::Store& data);
engine::TableDef lineCopyDefinition(const engine::Store& data);

// Seals a card value of the copy's current row that an older installation left in the clear.
void sealCardValues(shell::Globals& g, engine::OpenTable& copy);

} // namespace zentu::printing
