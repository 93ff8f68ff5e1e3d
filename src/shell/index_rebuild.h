// The index rebuild: every tag of every data table built again from the tag catalogue of
// data/ (each table's definition, with the company switches of Co-Ctrl), table by table in the
// fixed order of the rebuild list, and the date of the rebuild stamped in the company controls.
//
// EXCLUSIVE USE TRAP. A table's tags are dropped and rebuilt only while this program holds the
// table exclusively, and in one transaction of its store, so that a rebuild stopped half way (a
// failure, the program killed) leaves the table with the tags it had, never without some of
// them; the program first closes its own work areas on the table. When another workstation
// has the table open the exclusive open fails, nothing of that table is touched, and the
// failure goes to the error handler. A run in which any table failed does not stamp
// indexdate and does not say "Indexes refreshed.", so start-up keeps asking for a rebuild.
//
// Folders: data-folder tables in the data folder, the inventory tables (items, kits, unit ids,
// categories, tracking, stock orders, vendors) in the inventory folder IDataDir (the shared
// folder when the company shares its inventory), the company-wide tables in the shared folder.
#pragma once

#include "data/catalog.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/globals.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::shell {

class ProcedureRegistry;

// Which tables of the list a run rebuilds: the numbers from low to high, both included, and
// whether the shared folder's tables (101 and up) are included.
struct RebuildRange {
    int gvDoLow = 1;
    int gvDoHi = 999;
    bool DoCombined = true;
};

struct RebuildEntry {
    enum class Condition {
        Always,           // the table must be there
        FileExists,       // skipped when the table is missing
        FileExistsShared, // skipped when missing or when the shared tables are left out
    };
    int number = 0;
    std::string_view table;
    std::string_view title; // as the notes name it
    data::Folder folder = data::Folder::Data;
    Condition condition = Condition::Always;
};

// The rebuild list in its order.
const std::vector<RebuildEntry>& rebuildList();

// The display name of a table of the list: its title, " range#:" and its number.
std::string dbfnamOf(const RebuildEntry& entry);

// The company switches the tags depend on, read from the company record `coctrl` stands on
// (a switch whose field is missing counts as off; wsidulen is empty when missing).
data::CatalogContext catalogContextFrom(const engine::OpenTable& coctrl);

// Replaces every tag of `table` in `store` by `tags`, in one transaction of the store: a
// failure or a killed program leaves the tags as they were, never a table with some of its
// tags. Inside a transaction of the store it joins that one. Requires: this program holds the
// table exclusively.
void replaceTags(engine::Store& store, std::string_view table,
                 const std::vector<engine::TagDef>& tags);

// Replaces every tag of `table` in `store` by the tags of `wanted` that the table's fields
// allow, as replaceTags does. Requires: this program holds the table exclusively.
void rebuildTags(engine::Store& store, std::string_view table, const engine::TableDef& wanted);

enum class RebuildOutcome { Declined, Completed, Failed };

struct RebuildResult {
    RebuildOutcome outcome = RebuildOutcome::Declined;
    std::vector<std::string> rebuilt; // display names, in order
    std::vector<std::string> failed;  // display names of the tables that could not be rebuilt
};

// ReMkCDXs: asks "Check status of other users." (unless skipQuestion), reads the company
// switches (and sets gvCompany, gvCity and gvWsIdULen from the company record), rebuilds each
// table of the list that lies in `range` and whose condition holds, and stamps indexdate with
// today's date when every table was rebuilt. The program's work areas on rebuilt tables are
// closed; the company controls are left open where they were open.
RebuildResult ReMkCDXs(Globals& g, bool skipQuestion = false, const RebuildRange& range = {});

// MkCdxs: runs the rebuild; after a complete one says "Leaving Program.  You will have to
// restart it." under "Indexes refreshed.", closes every table and window and ends the program
// (throws ProgramEnd). A declined question returns to the caller; a run that failed says which
// tables could not be rebuilt and returns.
void MkCdxs(Globals& g, const RebuildRange& range = {});

// The stand-alone builders of parts of the catalogue. Each keeps the catalogue's keys and
// filters, builds only its own tags, and puts back the selected work area and the records of
// the tables it reopens.
// MkAccIdx: AcctInfo's cbzip, cbacctnum, cbln, cbco, cbphone (on the record kind alone, whatever
// the company's nocustlkup) and ShipTo's csacctnum, cszip, csloc, csln, csco, csphone; each table
// is dropped of its tags, rebuilt under exclusive use and opened shared again.
void MkAccIdx(Globals& g);
// MkLuIdx: Lookup's colors, colornum, colorcodes, catterms, catpayby, catshipby, the same way.
void MkLuIdx(Globals& g);
// mkoicdx: Order's custord, ordernumbr, cleared and OrdItem's ordernumbr, ordln, added to the
// tables as they are open in the program (replacing tags of those names, dropping nothing).
void mkoicdx(Globals& g);
// mkticdx: from the folder record of the start-in folder (setdirs), the working lines TmpItems
// of the temp folder get their one tag linenumbr afresh; the table is left closed.
void mkticdx(Globals& g);

// Registers the File Maintenance bar's procedure "MkCdxs": it first settles an unsaved working
// order with the user as leaving the program does, and does nothing when the user stays with
// the order. `g` must outlive the registry's use.
void registerIndexProcedures(ProcedureRegistry& registry, Globals& g);

} // namespace zentu::shell
