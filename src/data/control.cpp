/*
 * Builds the definitions of five small control tables and lists them for the catalog. Each
 * definition starts from its table name with empty field and tag lists, fills in what the table
 * needs and returns the result by value. None of the five reads the catalog context; they accept
 * it because the table list holds them all through one function signature. EUIS alone declares
 * index tags.
 */
#include "data/control.h"

#include "data/definition_helpers.h"

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::FieldDef;
using engine::logicalField;
using engine::numField;
using engine::TableDef;
using engine::TagDef;

namespace DirList {
TableDef definition(const CatalogContext&) {
    // Every folder field takes kFolderWidth, 100, except lshareddir, which is 50 wide, so a path
    // that fits the other folders can be too long for that one.
    TableDef def{str(kTable), {}, {}};
    def.fields = {
        charField(str(pgmdrv), 1),     charField(str(pgmdir), kFolderWidth),
        charField(str(ctrldrv), 1),    charField(str(ctrldir), kFolderWidth),
        charField(str(datadrv), 1),    charField(str(datadir), kFolderWidth),
        charField(str(shareddrv), 1),  charField(str(shareddir), kFolderWidth),
        charField(str(tempdrv), 1),    charField(str(tempdir), kFolderWidth),
        charField(str(lshareddrv), 1), charField(str(lshareddir), 50),
        charField(str(locname), 35),   charField(str(loccode), 4),
        charField(str(usercode), 10),  charField(str(mode), 10),
    };
    return def;
}
} // namespace DirList

namespace MiscData {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {
        dateField(str(stdt)),
        dateField(str(endt)),
        charField(str(searchval), 15),
        charField(str(search3c), 3),
        charField(str(search4c), 4),
        charField(str(search5c), 5),
        charField(str(search7c), 7),
        charField(str(search15c), 15),
        charField(str(heldordnum), 7),
        charField(str(heldop), 1),
        numField(str(paytot), 12, 2),
        numField(str(dscnttot), 12, 2),
        numField(str(chkbalance), 12, 2),
    };
    // The ten window fields share one width, 5, and are appended in this order, so they follow
    // chkbalance in the table.
    for (auto name : {winheight, winwidth, accttop, acctleft, shiptop, shipleft, ordertop,
                      orderleft, itemtop, itemleft})
        def.fields.push_back(numField(str(name), 5));
    return def;
}
} // namespace MiscData

namespace DebugSws {
// The number is joined without padding: 1 gives "switch1", the same text as the constant switch1,
// and 29 gives "switch29".
std::string switchName(int number) {
    return "switch" + std::to_string(number);
}

TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    // The count starts at 1 and includes kSwitchCount, so that constant alone sets how many
    // switches the table has.
    for (int n = 1; n <= kSwitchCount; ++n)
        def.fields.push_back(logicalField(switchName(n)));
    return def;
}
} // namespace DebugSws

namespace EUIS {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {
        charField(str(userpswd), kVerifierWidth),
        charField(str(usercode), 20),
        charField(str(username), 30),
        charField(str(userrights), 10),
        charField(str(pswdtag), kTagWidth),
    };
    // The name key is upper-cased, so users sort by name regardless of case.
    def.tags = {
        tag("userpswd", "upper(userpswd)"),
        tag("name", "upper(username)"),
    };
    return def;
}
} // namespace EUIS

namespace LtrCtrl {
TableDef definition(const CatalogContext&) {
    TableDef def{str(kTable), {}, {}};
    def.fields = {
        numField(str(copies), 2),       dateField(str(stdt)),
        dateField(str(endt)),           charField(str(eventtype), 10),
        charField(str(accttype), 10),   charField(str(zip), 10),
        numField(str(rentcount), 4),    numField(str(relationop), 1),
        logicalField(str(inccancel)),   logicalField(str(incwait)),
        logicalField(str(incnormal)),
    };
    return def;
}
} // namespace LtrCtrl

// Each entry stores the address of a definition, not its result. A default argument does not apply
// through a function pointer, so whoever calls one must pass a context. DirList stands apart in
// StartIn because its own record names the data and temp folders.
std::vector<TableEntry> controlTables() {
    return {
        {DirList::kTable, Folder::StartIn, &DirList::definition, 0, true},
        {MiscData::kTable, Folder::Temp, &MiscData::definition, 0, true},
        {DebugSws::kTable, Folder::Data, &DebugSws::definition, 0, true},
        {EUIS::kTable, Folder::Data, &EUIS::definition, 16, true},
        {LtrCtrl::kTable, Folder::Temp, &LtrCtrl::definition, 0, false},
    };
}

} // namespace zentu::data
