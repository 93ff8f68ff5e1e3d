// Three small procedures the line cells share, and the order header's time unit, the whole
// order's time-unit change, the inventory editor and the kit addition with them:
// - InsertI opens a free working line where the cursor stands;
// - LkupTmU picks a time unit from the company's list;
// - LkupId picks a unit id of a serial item that is free during the order's event.
// The two pickers leave their answer in gvLkupVal: the chosen text, or the empty text when the
// user abandoned (callers then keep their old value).
#pragma once

#include "engine/value.h"
#include "items/invt_pk.h"
#include "shell/globals.h"

#include <string_view>

namespace zentu::items {

// Opens a free line before the current tmpitems record L (by record number, whatever filter
// the grid has set): lines L to F-1 move down one line each, F being the first free line
// (blank partnumbr) from L on, with every field, memos included, and their new line numbers;
// line L becomes an empty text line ("X" as partnumbr and origpartno) that was never booked;
// nochanges becomes false. Lines above L are never looked at. True when it inserted, with
// tmpitems on line L.
//
// The lines move in one transaction of the temp folder: a write that fails leaves every line as
// it was (never a line twice, never one lost), the pointer on L, and the failure goes to the
// caller. Refusals change nothing and return false:
// - "Focus on line before which to insert." / "Insert Line Aborted.": the current record is no
//   line (before line 1, past maxivclns, at the end of the table);
// - "All slots are used." / "Cannot insert line.": no free line from L on.
// Requires: tmpitems open with record n holding line n.
bool InsertI(shell::Globals& g);

// The "Select One" list of the time-unit codes of the timeunit cursor, in its row order. A
// cursor that is not open, or empty, lists the single code "NONE", as an empty lookup category
// does.
void LkupTmU(shell::Globals& g, const PickListRunner& runPickList);

// The unit ids of `item` in ItemUId (alias itemuid, opened from the inventory folder when
// needed; tag item) that are free from `start` to `end` for the working order `order` (blank
// while unsaved), listed the id entered last first. Each id is tested with IdTimeBooked when
// gvProSwap is set, else IdDayBooked, with the current working line as the line asked about,
// so the id that line already holds is offered again; ids on other lines of the working order
// stay out unless it is a quote or cancelled. Messages, with gvLkupVal empty and no list:
// - "Line item is marked to allow serial numbers, but there are NONE" / "Please modify
//   inventory or serial number data.": the item has no id on file;
// - "The item is NOT AVAILABLE for the time period requested." / "All Ids are already
//   booked.": none is free.
// The caller's work area comes back before the list shows.
void LkupId(shell::Globals& g, std::string_view item, engine::DateTime start,
            engine::DateTime end, std::string_view order, const PickListRunner& runPickList);

} // namespace zentu::items
