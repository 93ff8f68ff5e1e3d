// The folders of a workstation, from its folder record DirList: setdirs turns the current
// DirList record into the folder globals (pgmdir, ctrldir, datadir, tempdir, shareddir,
// LSharedDir), and the inventory folder rule gives IDataDir.
//
// The globals keep the folder texts as the program writes them (a backslash at the end, a
// drive letter and colon in front when the record gives a drive), so "datadir + file name"
// reads as it always has; Globals::paths() turns such a text into a host path when a file is
// opened. Only the shared and local shared folders are tested for existence, and only when
// the record names their drive: a missing program, data or temp folder shows itself when the
// first table of it is opened.
#pragma once

#include "data/catalog.h"
#include "shell/globals.h"

#include <filesystem>

namespace zentu::shell {

// Sets the folder globals from the DirList record the selected work area stands on, makes
// the control drive current, and closes the selected work area.
// Requires: DirList open and selected, positioned on the record to use (asserted; in release
// a missing table throws engine::GeneralFailure). A shared or local shared folder that is
// named with a drive but missing is announced in two notes of half a second each and
// replaced by the data folder. Throws platform::PathRefused for a folder that climbs out
// of its root ("..").
void setdirs(Globals& g);

// The inventory folder rule: IDataDir is the shared folder (with a backslash appended when
// it lacks one) when the company shares its inventory, else the data folder. Sharing the
// inventory in a multi-site installation is a conflict: the program says so and ends at once
// (throws ProgramEnd).
void applyInventoryFolderRule(Globals& g, bool shareInventory, bool multiSite);

// The folder text of the folder a table lives in, as the folder globals hold it: the
// inventory folder is the data folder until the inventory rule has set IDataDir, and the
// start-in folder is the empty text (HostPath reads it as the start-in folder).
std::string folderOf(const Globals& g, data::Folder folder);

// The company folder: the data folder's text cut before its first folder named Quillar (any
// case); with none, the folder holding the data folder. Its History folder holds the order
// version snapshots.
std::filesystem::path companyFolder(const Globals& g);
std::filesystem::path historyFolder(const Globals& g);

} // namespace zentu::shell
