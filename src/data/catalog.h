// The catalogue of every table of the system: its name, the folder it lives in, its fields and
// tags, and whether an installation ships with it. Each table family has its own header
// (control.h, orders.h, ...) with the field-name constants and the definition of its tables;
// this file lists them all, for the installation maker and the index rebuild.
#pragma once

#include "engine/schema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentu::data {

// Where a table lives, as the folder record names the folders.
enum class Folder {
    StartIn,     // the folder the program starts in (DirList)
    Program,     // the program folder
    Control,     // the workstation's control folder (WS)
    Data,        // the company's data folder
    Inventory,   // the inventory folder: the shared folder when inventory is shared, else data
    Shared,      // the shared folder of a multi-site installation
    LocalShared, // the location's own shared folder
    Temp,        // the workstation's temp folder (working cursors, MiscData)
};

// What some tags depend on: company switches read from Co-Ctrl, and the company name and city.
struct CatalogContext {
    bool nocustlkup = false;     // Co-Ctrl nocustlkup exists and is true
    bool invtcats = false;       // Co-Ctrl invtcats exists and is true
    std::optional<int> wsidulen; // Co-Ctrl wsidulen when the field exists
    std::string company;         // Co-Ctrl co_name
    std::string city;            // Co-Ctrl city
};

struct TableEntry {
    std::string_view name;
    Folder folder = Folder::Data;
    engine::TableDef (*definition)(const CatalogContext&) = nullptr;
    int rebuildNumber = 0; // its number in the index rebuild list; 0 when the rebuild skips it
    bool ships = true;     // an installation ships with it; false: made by start-up or a procedure
};

// Every table, each family in turn.
const std::vector<TableEntry>& allTables();
// The entry of a table by name in any letter case; nullptr when there is none.
const TableEntry* findTable(std::string_view name);

// The families.
std::vector<TableEntry> controlTables();      // control.h
std::vector<TableEntry> orderTables();        // orders.h
std::vector<TableEntry> availabilityTables(); // availability.h
std::vector<TableEntry> customerTables();     // customers.h
std::vector<TableEntry> companyTables();      // company.h
std::vector<TableEntry> postingTables();      // posting.h
std::vector<TableEntry> printingTables();     // printing.h
std::vector<TableEntry> inventoryTables();    // inventory.h
std::vector<TableEntry> purchasingTables();   // purchasing.h
std::vector<TableEntry> settingsTables();     // settings.h

} // namespace zentu::data
