// What the one-row-at-a-time maintenance windows of unit ids, kits and the tracking journal
// share: the erase and pack questions, the pack under exclusive use, the Find lists' one entry
// per key and the item's description.
#pragma once

#include "shell/globals.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::engine {
class OpenTable;
}

namespace zentu::records {

// "Are you sure you want to erase this item now?" under "You are about to eliminate this
// item.", No the default; true on Yes.
bool confirmErase(shell::Globals& g);
// The four-line pack question under `title`, No the default; true on Yes.
bool confirmPack(shell::Globals& g, const std::string& title);

// Packs `table` (the work area of `tableName` in the inventory folder) with every other
// workstation out of it, then shows "All empty/deleted records have been removed." and leaves
// it shared with row buffering, in record order at its first row. Another workstation holding
// the table throws engine::TableInUse (for the error handler) with nothing removed and the
// table shared as before.
void packExclusively(shell::Globals& g, engine::OpenTable& table, std::string_view tableName);

// The trimmed value of `field` of the first stored row (deleted or not) of each distinct
// upper-cased value, in the order of those values. `skipDeleted` leaves out a value whose first
// stored row is marked deleted. The table's pointer is put back.
std::vector<std::string> firstOfEachKey(engine::OpenTable& table, std::string_view field,
                                        bool skipDeleted = false);

// The description of the item of this exact number, read without moving invt; "" when none.
std::string itemDescription(shell::Globals& g, const std::string& number);

} // namespace zentu::records
