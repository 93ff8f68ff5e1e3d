// The availability tables as the booking procedures find them: the work areas of the
// location's, the company's and the transfer account's tables, the item's owned quantity, the
// transaction that spans their stores, and the error list of booking without messages.
#pragma once

#include "engine/open_table.h"
#include "engine/store.h"
#include "shell/globals.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentu::availability {

std::string trimmed(std::string_view text);
std::string rtrimmed(std::string_view text);
std::string upper(std::string_view text);
// Blank-padded, or cut, to `width` characters, as text keys hold their fields: fitted the way
// the engine fits a written field, so an item number with a letter beyond ASCII finds its rows.
std::string padded(std::string_view text, std::size_t width);

// Runs `visit` for every day from `out` to `in`, both included. The calendar ends on
// 12/31/9999: a window reaching it stops there.
void forEachDay(engine::Date out, engine::Date in, const std::function<void(engine::Date)>& visit);

// A transfer account names transfer files only when it is exactly six digits and not all
// zeros: anything else never becomes part of a file name.
bool isTransferAccount(std::string_view account);

// The inventory folder as the program writes it: IDataDir, or the data folder when blank.
std::string inventoryFolder(const shell::Globals& g);

// The work area `alias`, opened from `table` of the store in `folderText` (shared, row
// buffering) when it is not open, and put on `tag` (empty: left as it is). The selected work
// area is left as it was. Throws what opening throws (TableMissing when the store lacks it).
engine::OpenTable& useArea(shell::Globals& g, std::string_view alias, std::string_view folderText,
                           std::string_view table, std::string_view tag);

// The item's owned quantity and what the messages show of it.
struct ItemOnHand {
    bool found = false;
    double onHand = 0;
    std::string desc;
    bool ovbAck = false;   // a store overbooking asks the employee to acknowledge it
    std::string tablePath; // lookUpItem: the inventory table searched, for the messages
};

// The path of an item table as the messages name it (empty for none).
std::string itemTablePath(const engine::OpenTable* items);

// Looks the item up in `items` (tag itemnum) and puts its tag and record back. A null table
// or a missing item gives found false.
ItemOnHand lookUpItem(engine::OpenTable* items, std::string_view item);

// The location's items that one step has looked up, each read once, for a step that holds the
// location's item table for exclusive use and writes none of it (the rebuild): no program can
// change an item while the step lasts. Keyed by the item number as looked up.
struct KnownItems {
    std::unordered_map<std::string, ItemOnHand> byNumber;
};

// One level of the booking: a detail table and its day table (the location's, the transfer
// account's or the company's).
struct Level {
    enum class Kind { Local, Transfer, Company };
    Kind kind = Kind::Local;
    engine::OpenTable* detail = nullptr;
    engine::OpenTable* days = nullptr;
    std::string detailPrefix;   // in front of the detail key: the store code of company rows
    bool carriesSubrent = true; // the transfer files keep no subrent
    bool capped = true;         // day rows never show more free units than the item owns
    // For tables kept by a step that releases many lines of one order (a posting): the order
    // looked for in the detail table, and whether it holds none of its rows there. Good while
    // the step lasts and nothing is booked with the tables (a booking forgets it).
    std::string orderLookedFor;
    bool orderWithoutRows = false;
    // The places of the quantities a booking reads in the two tables, each found at its first
    // read with the level (set to none: read by name, which fails as a read by name does).
    std::array<std::optional<std::optional<std::size_t>>, 8> quantityPlaces;
};

// The order header as new company-wide detail rows remember it.
struct OrderHeader {
    engine::Date out;
    engine::Date in;
    std::string acctnum;
    std::string acctname;
};

struct BookingTables {
    std::vector<Level> levels; // the location's first
    ItemOnHand localItem;
    ItemOnHand companyItem;
    std::string storeCd; // this location's store code, written into new detail rows
    OrderHeader header;
    // Where the items are looked up (null: the folder has no item table).
    engine::OpenTable* localItems = nullptr;
    engine::OpenTable* companyItems = nullptr;
};

// Opens (and, for transfer files, makes) every table a booking needs, by the program's globals,
// without looking any item up: a step that moves many lines' reservations under the same
// settings opens them once. Throws what opening throws.
BookingTables openBookingLevels(shell::Globals& g);

// Looks `item` up in the tables' item tables, taking the location's item from `knownItems`
// when given (and keeping it there).
void lookUpItems(BookingTables& tables, std::string_view item, KnownItems* knownItems = nullptr);

// openBookingLevels, then lookUpItems for `item`.
BookingTables openBookingTables(shell::Globals& g, std::string_view item,
                                KnownItems* knownItems = nullptr);

// One transaction over every store the tables live in, committed as one (a StepTransaction):
// every store keeps the booking or none does. Leaving without commit rolls it back.
class BookingTransaction {
public:
    explicit BookingTransaction(const BookingTables& tables);
    void commit();

private:
    engine::StepTransaction m_step;
};

// The stores that a booking by the program's settings may write: the inventory folder's and, in
// multi-site operation, the shared folder's and the transfer folder's (the data folder's when
// blank; left out when the folder does not exist, where a transfer booking fails on its own).
// A step that books takes them all in before its first write. Throws what opening throws.
std::vector<std::shared_ptr<engine::Store>> bookingStores(shell::Globals& g);

// mkav and mkad: make a location's day table (fields and tags of Avail) or detail table (of
// AvailDtl) anew as `table` in the store of `folderText`: the work area `alias` is closed when
// open, a table of that name is erased with its rows, and the new empty table is left open
// for exclusive use under the alias of its own name (lower-cased), in record order. Throws
// TableInUse when another program has the table open, changing nothing.
engine::OpenTable& mkav(shell::Globals& g, std::string_view folderText, std::string_view table,
                        std::string_view alias);
engine::OpenTable& mkad(shell::Globals& g, std::string_view folderText, std::string_view table,
                        std::string_view alias);

// Makes the company-wide availability tables of a multi-site installation (CmAvail, CmAvlDtl
// and the company-wide inventory CmInvt) in the shared folder's store where they are missing;
// tables that exist are left as they are.
void makeCompanyWideTables(engine::Store& shared);

// Makes the site list SiteInfo of a multi-site installation (record 1 this location, then the
// others) in a location's data folder when it is missing; one that exists is left as it is.
void makeSiteInfo(engine::Store& data);

// Adds a line to the error list in the temp folder: to the open errorlog work area, or to a
// list made afresh (erasing an earlier run's) when none is open.
void writeErrorLog(shell::Globals& g, const std::string& line);

} // namespace zentu::availability
