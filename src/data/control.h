// The control tables of a workstation and of the company's users: the folder record DirList,
// the workstation scratch record MiscData, the debug switches DebugSws and the users EUIS.
#pragma once

#include "data/catalog.h"

#include <string>
#include <string_view>

namespace zentu::data {

// The folder record: one record per mode or location the workstation can run in; record 1 is
// the one start-up uses. A drive is one letter without a colon (blank: no drive, and a folder
// beginning with "/" is a host path as it stands); every folder ends with a separator; a
// blank folder means that folder's default.
namespace DirList {
inline constexpr std::string_view kTable = "DirList";
inline constexpr std::string_view pgmdrv = "pgmdrv";   // drive of the program folder
inline constexpr std::string_view pgmdir = "pgmdir";   // program folder: forms, layouts, icons
inline constexpr std::string_view ctrldrv = "ctrldrv"; // control drive, made the current drive
inline constexpr std::string_view ctrldir = "ctrldir"; // control folder: WS and the batches folder
inline constexpr std::string_view datadrv = "datadrv"; // drive of the data folder
inline constexpr std::string_view datadir = "datadir"; // data folder: the company's shared tables
inline constexpr std::string_view shareddrv = "shareddrv"; // drive of the shared folder
// shared folder: company-wide or shared inventory files
inline constexpr std::string_view shareddir = "shareddir";
inline constexpr std::string_view tempdrv = "tempdrv"; // drive of the workstation's temp folder
// temp folder: MiscData, working cursors, error file
inline constexpr std::string_view tempdir = "tempdir";
inline constexpr std::string_view lshareddrv = "lshareddrv"; // drive of the local shared folder
// local shared folder: SeqNums of a multi-site location
inline constexpr std::string_view lshareddir = "lshareddir";
// name of the mode or location, shown in the caption
inline constexpr std::string_view locname = "locname";
inline constexpr std::string_view loccode = "loccode";   // location code; nothing reads it
inline constexpr std::string_view usercode = "usercode"; // nothing reads it
inline constexpr std::string_view mode = "mode";         // nothing reads it
inline constexpr int kFolderWidth = 100; // width of the folder fields but lshareddir
engine::TableDef definition(const CatalogContext& context = {});
} // namespace DirList

// The workstation scratch record: one record in the temp folder, held open for exclusive use
// for the whole run (the single-instance guard). Dialogs hand their answers to their callers
// through it; the window fields keep the saved window layout.
namespace MiscData {
inline constexpr std::string_view kTable = "MiscData";
inline constexpr std::string_view stdt = "stdt"; // start of the report date range
inline constexpr std::string_view endt = "endt"; // end of the range; before stdt: cancelled
// search text of the customer, location, vendor, caterer searches
inline constexpr std::string_view searchval = "searchval";
// batch number of the batch re-print; blank: none
inline constexpr std::string_view search3c = "search3c";
// style searched by the item and event pickers
inline constexpr std::string_view search4c = "search4c";
// "EMAIL" when the print dialog's e-mail option is chosen
inline constexpr std::string_view search5c = "search5c";
// order number handed to the print procedures; blank: none
inline constexpr std::string_view search7c = "search7c";
// item or event search text; kind of document to print (I, P, C, Q)
inline constexpr std::string_view search15c = "search15c";
// order at which the held and not-posted browsers stand
inline constexpr std::string_view heldordnum = "heldordnum";
// held browser filter: I(nclude), E(xclude) or O(nly) RMAs
inline constexpr std::string_view heldop = "heldop";
// running payment total of the multi-order payment grid
inline constexpr std::string_view paytot = "paytot";
inline constexpr std::string_view dscnttot = "dscnttot";     // running discount total of that grid
inline constexpr std::string_view chkbalance = "chkbalance"; // cheque balance left in that grid
// main window height when positions were saved; 0: none saved
inline constexpr std::string_view winheight = "winheight";
// main window width when positions were saved; 0: none saved
inline constexpr std::string_view winwidth = "winwidth";
inline constexpr std::string_view accttop = "accttop";   // saved top of the customer window
inline constexpr std::string_view acctleft = "acctleft"; // saved left of the customer window
inline constexpr std::string_view shiptop = "shiptop";   // saved top of the delivery window
inline constexpr std::string_view shipleft = "shipleft"; // saved left of the delivery window
// saved top of the order header (or event order) window
inline constexpr std::string_view ordertop = "ordertop";
inline constexpr std::string_view orderleft = "orderleft"; // saved left of that window
inline constexpr std::string_view itemtop = "itemtop";     // saved top of the items window
inline constexpr std::string_view itemleft = "itemleft";   // saved left of the items window
engine::TableDef definition(const CatalogContext& context = {});
} // namespace MiscData

// The debug switches: one record of 29 logical fields switch1 to switch29 in the data folder.
// Only switch 1 does anything: it shows a note each time availability is capped at the
// quantity owned.
namespace DebugSws {
inline constexpr std::string_view kTable = "DebugSws";
inline constexpr int kSwitchCount = 29;
inline constexpr std::string_view switch1 = "switch1"; // show the note when availability is capped
std::string switchName(int number);                    // "switch" + number, 1 to kSwitchCount
engine::TableDef definition(const CatalogContext& context = {});
} // namespace DebugSws

// The users, found at login by their password alone, tested in record order.
namespace EUIS {
inline constexpr std::string_view kTable = "EUIS";
// salted verifier of the password (never the password)
inline constexpr std::string_view userpswd = "userpswd";
// lookup tag of the password under the installation's key, by which the login finds the one
// user whose verifier it checks (data/passwords.h); blank until the user's next login
inline constexpr std::string_view pswdtag = "pswdtag";
// the user's code, stamped on the user's work
inline constexpr std::string_view usercode = "usercode";
inline constexpr std::string_view username = "username";     // the user's name
inline constexpr std::string_view userrights = "userrights"; // MASTER, ADMIN or CLERK
inline constexpr int kVerifierWidth = 128; // a salted password verifier fits in full
inline constexpr int kTagWidth = 8;        // a lookup tag fits in full
engine::TableDef definition(const CatalogContext& context = {});
} // namespace EUIS

// The last selection of the mail-merge letters: one record in the workstation's temp folder,
// held open for exclusive use while the program runs once the file is there. The letters
// procedure makes it when it is missing.
namespace LtrCtrl {
inline constexpr std::string_view kTable = "LtrCtrl";
inline constexpr std::string_view copies = "copies"; // number of copies, up to two digits
inline constexpr std::string_view stdt = "stdt";     // first out date of the parties
inline constexpr std::string_view endt = "endt";     // last out date of the parties
// event type code the parties begin with; blank: any
inline constexpr std::string_view eventtype = "eventtype";
// customer category the order's category begins with; blank: any
inline constexpr std::string_view accttype = "accttype";
inline constexpr std::string_view zip = "zip"; // bill-to zip the order must have; blank: any
// times the customer has rented from us, up to 9,999; kept but selects nothing
inline constexpr std::string_view rentcount = "rentcount";
// how rentcount compares: 1 equals, 2 greater than, 3 less than or equal to
inline constexpr std::string_view relationop = "relationop";
inline constexpr std::string_view inccancel = "inccancel"; // include cancelled orders
inline constexpr std::string_view incwait = "incwait";     // include wait-listed orders
inline constexpr std::string_view incnormal = "incnormal"; // include the other orders
engine::TableDef definition(const CatalogContext& context = {});
} // namespace LtrCtrl

} // namespace zentu::data
