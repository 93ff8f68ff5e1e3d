// The tables start-up makes when it does not find them: each with exactly the columns and
// first tags of its first format (later columns come from its upgrade steps), and the records
// it starts with. Each function takes the store of the folder the table belongs in and returns
// whether it made the table; a table already there is left as it is, except TmpAvail and
// WkAvail, which are made anew at every start.
//
// A table that cannot be made (a folder that cannot be written) is an engine failure: it goes
// to the error handler (Globals::errorHandler) and the function returns false.
#pragma once

#include "engine/schema.h"
#include "engine/store.h"
#include "shell/globals.h"

#include <string_view>

namespace zentu::shell {

// DebugSws (data folder): 29 switches, one record with every switch off.
bool makeDebugSwsWhenMissing(Globals& g, engine::Store& data);
// ChngLog (data folder), with the tags ordnumdt and dtordnum.
bool makeChngLogWhenMissing(Globals& g, engine::Store& data);
// InvtTrac (inventory folder) with its nine first columns and the tag itemnumdt.
bool makeInvtTracWhenMissing(Globals& g, engine::Store& inventory);
// InvtCat (inventory folder), only while the company uses inventory categories; its first
// tags are on the fields as stored.
bool makeInvtCatWhenMissing(Globals& g, engine::Store& inventory, bool invtcats);
// EmailHist (data folder), with the tags ordvertm and tm that its viewer orders by.
bool makeEmailHistWhenMissing(Globals& g, engine::Store& data);
// TmpAvail (temp folder), empty, made anew.
bool makeTmpAvail(Globals& g, engine::Store& temp);
// WkAvail (temp folder), made anew with two blank records.
bool makeWkAvail(Globals& g, engine::Store& temp);
// XSubRent, in `target`: the structure of the day table `dayTable` of `days` (CmAvail in
// multi-site operation, else Avail) with xsubdate, and the log's three tags.
bool makeXSubRentWhenMissing(Globals& g, engine::Store& target, engine::Store& days,
                             std::string_view dayTable);
// SeqNums (local shared folder, multi-site): one blank record.
bool makeSeqNumsWhenMissing(Globals& g, engine::Store& localShared);
// StkOrder (inventory folder), with the tags codeitem and ucode.
bool makeStkOrderWhenMissing(Globals& g, engine::Store& inventory);
// IntSales (data folder, multi-site): one blank record.
bool makeIntSalesWhenMissing(Globals& g, engine::Store& data);

} // namespace zentu::shell
