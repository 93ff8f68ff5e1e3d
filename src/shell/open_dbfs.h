// Opening the tables of the working set: the primitives start-up and OpenDBFs share, and
// OpenDBFs itself, which re-opens the working set after a procedure closed every table.
//
// Folders are given as the program writes them (datadir, IDataDir, tempdir, ...); a folder
// whose store does not exist yet holds no table. Every opening runs through the installed
// error handler (guarded): when the user goes on after a failure, the table stays closed and
// the opening returns null.
#pragma once

#include "data/catalog.h"

#include "engine/open_table.h"
#include "shell/globals.h"

#include <memory>
#include <string>
#include <string_view>

namespace zentu::shell {

// The store of a folder; with `create` a missing store is made (the folder must exist).
// Throws engine::StoreUnavailable when it cannot be opened, platform::PathRefused for a
// folder that climbs out of its root.
std::shared_ptr<engine::Store> folderStore(const Globals& g, const std::string& folder,
                                           bool create = false);

// The store of the folder a table lives in (shell/folders.h folderOf); null when that folder
// holds no tables.
std::shared_ptr<engine::Store> existingStore(const Globals& g, data::Folder folder);

// Whether the folder holds the table; false for a folder without a store.
bool folderHolds(const Globals& g, const std::string& folder, std::string_view table);

// Opens the table of the folder in a new work area (alias: the table name lower-cased unless
// given) and puts it in `tag` order (empty: record order). The work area opened is selected.
// Null when the handler chose to go on without it.
engine::OpenTable* openTable(Globals& g, const std::string& folder, std::string_view table,
                             engine::UseMode mode, engine::Buffering buffering,
                             std::string_view tag = {}, std::string alias = {});

// Appends the customer of `account` (a placeholder or the cash customer) to `customers`, which
// stand in tag cbacctnum, when they lack it; an existing record is never written over.
void appendCustomerWhenMissing(engine::OpenTable& customers, const std::string& account,
                               const std::string& kindAndNumber, const std::string& name);

// Makes an empty table of the catalogue in the folder (its store made when missing), with the
// catalogue's fields and tags for the company settings of co_ctrl when that is open.
void makeCatalogTable(Globals& g, const std::string& folder, std::string_view table);

// The workstation's own scratch table made anew: erased when present, made from the catalogue,
// opened for exclusive use and given `blankRecords` blank records.
engine::OpenTable* remakeScratchTable(Globals& g, std::string_view table, int blankRecords);

// Re-opens the standard working set of the current location after every table was closed, in
// its fixed order, with start-up's sharing, buffering and tags, keeping the records of the
// working order (TmpOrder, TmpItems, TmpShip) and of MiscData. Sets IDataDir and gvMultiSite;
// AcctInfo is left on the blank account; the last table opened stays selected. Requires:
// the folder globals and gvStartMode set. Shared inventory together with multi-site operation
// ends the program (ProgramEnd). Missing company-wide files are announced and the program goes
// on in single-site operation.
void OpenDBFs(Globals& g);

} // namespace zentu::shell
