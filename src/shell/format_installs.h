// Format installs: a release that changes a table deeply ships the new, empty format as a table
// newXX beside the real one. The install (after the user's Yes) backs the real table up as
// oldXX, appends its records into the shipped table with fields matched by name (a field the
// new format lacks stays only in the backup; a field only the new format has starts empty),
// puts the shipped table in the real one's place and builds the real table's tags again on it.
// Without a shipped table an install does nothing and asks nothing.
//
// ONE TRANSACTION. The backup, the append, the erase of the old table, the rename of the
// shipped one and the tags are written in one transaction of the table's store: an install
// stopped anywhere (a failure, the program killed, the power gone) leaves the old table whole
// and the shipped format empty, and the next start asks again. An older run of the program
// wrote these steps one by one; what such a run left half done is repaired at the next start
// (see repairInterruptedRun): records it already appended are taken out of the shipped format
// again, and an install stopped after its erase is finished without asking.
//
// EXCLUSIVE USE TRAP. The install holds the real table exclusively from before the backup until
// the shipped table has taken its place, so that no other workstation writes a record into the
// old table after it was copied. When another workstation has the table open, the exclusive
// open fails, the failure goes to the error handler (Globals::errorHandler), and nothing is
// changed: no backup, no append, the shipped table stays for the next start.
//
// Folders: the order, invoice, customer, company and help tables in the data folder; the items
// and the availability tables in the inventory folder IDataDir (a shipped format in the data
// folder is moved there first); the workstation record in the control folder. Four installs
// (orders, order lines, company, items) also take a shipped format from the program folder,
// moving it into the data folder before anything is asked.
#pragma once

#include "data/catalog.h"
#include "shell/globals.h"

#include <optional>
#include <string_view>
#include <vector>

namespace zentu::shell {

struct FormatInstall {
    enum class Kind {
        Append,      // back up, append the old records into the shipped format, rename
        Replace,     // the shipped table replaces the old one whole (the help)
        Workstation, // the workstation record of the control folder, from the data folder's
    };
    std::string_view name; // the install procedure, NewO ... NewWs
    std::string_view table;
    std::string_view shipped;
    std::string_view backup;
    data::Folder folder = data::Folder::Data;
    bool fromProgramFolder = false;
    std::string_view firstLine;
    std::string_view secondLine;
    std::string_view note; // empty: none
    Kind kind = Kind::Append;
    bool rebuildTags = true;
};

// Every install, NewO first.
const std::vector<FormatInstall>& formatInstalls();
// The install of that name in any letter case; nullptr when there is none.
const FormatInstall* findFormatInstall(std::string_view name);

enum class InstallOutcome {
    NotShipped, // no shipped format: nothing asked, nothing done
    Declined,   // the user said No; the shipped format stays for the next start
    Refused,    // exclusive use (or a later step) failed; the failure went to the error handler
    Installed,
    Skipped, // NewWs with gvWsUpdtDone set
};

// Runs one install. The program's own work areas on the table concerned are closed first; the
// table is left closed and the caller opens it afterwards.
InstallOutcome runFormatInstall(Globals& g, const FormatInstall& install);

InstallOutcome NewO(Globals& g);
InstallOutcome NewOI(Globals& g);
InstallOutcome NewIM(Globals& g);
InstallOutcome NewIR(Globals& g);
InstallOutcome NewCo(Globals& g);
InstallOutcome NewI(Globals& g);
InstallOutcome NewA(Globals& g);
InstallOutcome NewAvD(Globals& g);
InstallOutcome NewAvl(Globals& g);
InstallOutcome NewHelp(Globals& g);
InstallOutcome NewWs(Globals& g);

} // namespace zentu::shell
