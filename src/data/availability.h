// The availability tables: daily availability and booking detail of the location (Avail,
// AvailDtl) and of the company (CmAvail, CmAvlDtl), the transfer files AV and AD, the error
// list and work tables of availability, the sites, the shared numbers, the internal sales rules
// and the shape of an alternate price file.
//
// All quantities are whole units per calendar day. Dates in keys are YYYYMMDD text, so text
// order is date order; an unsaved order books under seven blanks and its workstation's id.
#pragma once

#include "data/catalog.h"

#include <string>
#include <string_view>

namespace zentu::data {

// The location's daily availability, one row per day and item, in the inventory folder.
namespace Avail {
inline constexpr std::string_view kTable = "Avail";
inline constexpr std::string_view date = "date";           // the day
inline constexpr std::string_view partnumbr = "partnumbr"; // the item
// units owned on the day: the item's on hand when the row was made
inline constexpr std::string_view owned = "owned";
// units booked on the day by all orders, saved or being entered
inline constexpr std::string_view ordered = "ordered";
// owned minus ordered; negative: overbooked by that many
inline constexpr std::string_view available = "available";
// available of an overbooked day just before the last reset; else 0
inline constexpr std::string_view prioravail = "prioravail";
inline constexpr std::string_view subrent = "subrent"; // booked units covered by subrentals
// of those, the units placed with a vendor
inline constexpr std::string_view subbooked = "subbooked";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Avail

// The location's booking detail, one row per day, item and order (unsaved: per workstation).
namespace AvailDtl {
inline constexpr std::string_view kTable = "AvailDtl";
inline constexpr std::string_view date = "date";             // the day
inline constexpr std::string_view partnumbr = "partnumbr";   // the item
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order; blank while it is unsaved
inline constexpr std::string_view wsid = "wsid";             // workstation that made the row
// units of the item the order books on the day
inline constexpr std::string_view orderqty = "orderqty";
// the location's store code when the row was made
inline constexpr std::string_view storecd = "storecd";
// the order's subrented units of the item on the day
inline constexpr std::string_view subrent = "subrent";
// of those, the units placed with a vendor
inline constexpr std::string_view subbooked = "subbooked";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace AvailDtl

// The company-wide daily availability in the shared folder: the fields and tags of Avail, owned
// taken from the company-wide inventory. Made outside the program by the multi-site set-up; its
// presence in the shared folder is what turns multi-site operation on.
namespace CmAvail {
inline constexpr std::string_view kTable = "CmAvail";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CmAvail

// The company-wide booking detail in the shared folder, one row per location, day, item and order.
namespace CmAvlDtl {
inline constexpr std::string_view kTable = "CmAvlDtl";
inline constexpr std::string_view date = "date";             // the day
inline constexpr std::string_view partnumbr = "partnumbr";   // the item
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order; blank while it is unsaved
inline constexpr std::string_view wsid = "wsid";             // workstation that made the row
// units of the item the order books on the day
inline constexpr std::string_view orderqty = "orderqty";
// store code of the location that booked the row (the width of Co-Ctrl storecd)
inline constexpr std::string_view storecd = "storecd";
// the order's subrented units of the item on the day
inline constexpr std::string_view subrent = "subrent";
// the order's out date when the row was made
inline constexpr std::string_view orderout = "orderout";
inline constexpr std::string_view orderin = "orderin"; // the order's in date when the row was made
inline constexpr std::string_view acctnum = "acctnum"; // the order's customer when the row was made
// the order's bill-to company when the row was made
inline constexpr std::string_view acctname = "acctname";
// of the subrented units, those placed with a vendor
inline constexpr std::string_view subbooked = "subbooked";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CmAvlDtl

// The transfer files of internal transfer orders, one pair per transfer customer: "AV" or "AD"
// followed by the six-digit account. AV has the fields of Avail with its tags dtpart and partdt,
// AD those of AvailDtl with its tag dtpartord.
namespace Transfer {
std::string availName(std::string_view account);  // "AV" + account
std::string detailName(std::string_view account); // "AD" + account
engine::TableDef availDefinition(std::string_view account);
engine::TableDef detailDefinition(std::string_view account);
} // namespace Transfer

// The problems met by booking without messages and by the availability reset, in the temp
// folder; made afresh by its first writer in a run.
namespace ErrorLog {
inline constexpr std::string_view kTable = "ErrorLog";
// one problem met by booking without messages or by the availability reset
inline constexpr std::string_view error = "error";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ErrorLog

// The bookings gathered for the availability window's day list, made afresh at every start.
namespace TmpAvail {
inline constexpr std::string_view kTable = "TmpAvail";
inline constexpr std::string_view partnumbr = "partnumbr";   // the item
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order
inline constexpr std::string_view date = "date";             // the day
inline constexpr std::string_view orderqty = "orderqty";     // units the order books on the day
inline constexpr std::string_view billco = "billco";         // the order's bill-to company
inline constexpr std::string_view billcity = "billcity";     // the order's bill-to city
inline constexpr std::string_view shipco = "shipco";         // the order's ship-to company
inline constexpr std::string_view shipcity = "shipcity";     // the order's ship-to city
inline constexpr std::string_view billphone = "billphone";   // the order's bill-to phone
inline constexpr std::string_view shipphone = "shipphone";   // the order's ship-to phone
inline constexpr std::string_view outdt = "outdt";           // the order's out date
inline constexpr std::string_view eventst = "eventst";       // event start
inline constexpr std::string_view eventen = "eventen";       // event end
inline constexpr std::string_view indt = "indt";             // the order's in date
inline constexpr std::string_view storecd = "storecd";       // store code of the booking
inline constexpr std::string_view wasovrbkd = "wasovrbkd";   // the day was overbooked
inline constexpr std::string_view subrent = "subrent";       // subrented units
engine::TableDef definition(const CatalogContext& context = {});
} // namespace TmpAvail

// The overbooked day rows of a report period cut to one row per item, the day of its deepest
// overbooking: the fields of Avail (of CmAvail company-wide), in the temp folder, made afresh
// by each run of the overbooking reports.
namespace AvailMx {
inline constexpr std::string_view kTable = "AvailMx";
// Descending item number + the overbooked quantity (right-aligned, seven digits): an item's
// first row in it is its deepest day. Named partmx, company-wide avlmx1; mxitem (the item
// number) relates a booking to its item's row.
engine::TableDef definition(bool companyWide);
} // namespace AvailMx

// The bookings of a report period of the items in AvailMx: the fields of the detail table read
// and, company-wide, the item's description; in the temp folder, made afresh by each run.
namespace AvailDx {
inline constexpr std::string_view kTable = "AvailDx";
inline constexpr std::string_view desc = "desc"; // company-wide: the item's description
// `detail`: AvailDtl's or CmAvlDtl's definition. Tag avldx1 (unique item + order) and,
// company-wide, avldx2 (unique description + item + order), the report's order.
engine::TableDef definition(const engine::TableDef& detail, bool companyWide);
} // namespace AvailDx

// The future days a stock loss overbooks, with the orders booked on them, in the temp folder,
// made afresh by each check.
namespace LossOverages {
inline constexpr std::string_view kTable = "LossOverages";
inline constexpr std::string_view timestamp = "timestamp"; // when the check ran, as text
inline constexpr std::string_view partnumbr = "partnumbr"; // the item
inline constexpr std::string_view date = "date";           // the overbooked day
// the item's on hand after the loss (company-wide in multi-site operation)
inline constexpr std::string_view owned = "owned";
inline constexpr std::string_view ordrnumbr = "ordrnumbr"; // an order booked on that day
inline constexpr std::string_view orderqty = "orderqty";   // what that order books that day
inline constexpr std::string_view storecd = "storecd";     // store code of the booking
engine::TableDef definition(const CatalogContext& context = {});
} // namespace LossOverages

// The week availability grid, two records, made afresh at every start in RENT modes.
namespace WkAvail {
inline constexpr std::string_view kTable = "WkAvail";
inline constexpr std::string_view mon = "mon"; // Monday's column of the week availability
inline constexpr std::string_view tue = "tue"; // Tuesday's column
inline constexpr std::string_view wed = "wed"; // Wednesday's column
inline constexpr std::string_view thu = "thu"; // Thursday's column
inline constexpr std::string_view fri = "fri"; // Friday's column
inline constexpr std::string_view sat = "sat"; // Saturday's column
inline constexpr std::string_view sun = "sun"; // Sunday's column
engine::TableDef definition(const CatalogContext& context = {});
} // namespace WkAvail

// The locations of a multi-site company: record 1 is this location. Made outside the program.
namespace SiteInfo {
inline constexpr std::string_view kTable = "SiteInfo";
// drive letter of the location's data folder; blank: none
inline constexpr std::string_view drive = "drive";
// the location's data folder on that drive
inline constexpr std::string_view directory = "directory";
inline constexpr std::string_view storecd = "storecd"; // store code of the location
// account number of the customer that stands for this location there
inline constexpr std::string_view ourn4them = "ourn4them";
inline constexpr std::string_view storeabbr = "storeabbr"; // short store code
// kept for the multi-site set-up; nothing here reads it
inline constexpr std::string_view store2copy = "store2copy";
inline constexpr std::string_view masterloc = "masterloc"; // the location is the master location
engine::TableDef definition(const CatalogContext& context = {});
} // namespace SiteInfo

// The last numbers given at a location of a multi-site company: one record, in the local shared
// folder; start-up makes it when missing.
namespace SeqNums {
inline constexpr std::string_view kTable = "SeqNums";
inline constexpr std::string_view inuse = "inuse"; // kept false; nothing here reads it
// last customer number given at this location
inline constexpr std::string_view acctnum = "acctnum";
inline constexpr std::string_view ordernum = "ordernum"; // last order number given at this location
engine::TableDef definition(const CatalogContext& context = {});
} // namespace SeqNums

// The pricing rules of internal sales between locations: one record; start-up makes it when
// missing in multi-site operation.
namespace IntSales {
inline constexpr std::string_view kTable = "IntSales";
// category code of the default rule, given to every line first
inline constexpr std::string_view reg1cd = "reg1cd";
// percent of the list price charged under the default rule (up to 999.99)
inline constexpr std::string_view reg1prcnt = "reg1prcnt";
// category code of special rule 01; blank switches the rule off
inline constexpr std::string_view spc01cd = "spc01cd";
// category code of special rule 02; blank switches the rule off
inline constexpr std::string_view spc02cd = "spc02cd";
// category code of special rule 03; blank switches the rule off
inline constexpr std::string_view spc03cd = "spc03cd";
// category code of special rule 04; blank switches the rule off
inline constexpr std::string_view spc04cd = "spc04cd";
// category code of special rule 05; blank switches the rule off
inline constexpr std::string_view spc05cd = "spc05cd";
// category code of special rule 06; blank switches the rule off
inline constexpr std::string_view spc06cd = "spc06cd";
// category code of special rule 07; blank switches the rule off
inline constexpr std::string_view spc07cd = "spc07cd";
// category code of special rule 08; blank switches the rule off
inline constexpr std::string_view spc08cd = "spc08cd";
// category code of special rule 09; blank switches the rule off
inline constexpr std::string_view spc09cd = "spc09cd";
// category code of special rule 10; blank switches the rule off
inline constexpr std::string_view spc10cd = "spc10cd";
// category code of special rule 11; blank switches the rule off
inline constexpr std::string_view spc11cd = "spc11cd";
// category code of special rule 12; blank switches the rule off
inline constexpr std::string_view spc12cd = "spc12cd";
// category code of special rule 13; blank switches the rule off
inline constexpr std::string_view spc13cd = "spc13cd";
// category code of special rule 14; blank switches the rule off
inline constexpr std::string_view spc14cd = "spc14cd";
// category code of special rule 15; blank switches the rule off
inline constexpr std::string_view spc15cd = "spc15cd";
// test value of rule 01: lines whose description begins with it
inline constexpr std::string_view spc01tval = "spc01tval";
// test value of rule 02: lines whose description begins with it
inline constexpr std::string_view spc02tval = "spc02tval";
// test value of rule 03: lines whose description begins with it
inline constexpr std::string_view spc03tval = "spc03tval";
// test value of rule 04: lines whose description begins with it
inline constexpr std::string_view spc04tval = "spc04tval";
// test value of rule 05: lines whose description begins with it
inline constexpr std::string_view spc05tval = "spc05tval";
// test value of rule 06: lines whose description begins with it
inline constexpr std::string_view spc06tval = "spc06tval";
// test value of rule 07: lines whose description begins with it
inline constexpr std::string_view spc07tval = "spc07tval";
// test value of rule 08: lines whose description begins with it
inline constexpr std::string_view spc08tval = "spc08tval";
// test value of rule 09: lines whose description begins with it
inline constexpr std::string_view spc09tval = "spc09tval";
// test value of rule 10: lines whose description begins with it
inline constexpr std::string_view spc10tval = "spc10tval";
// test value of rule 11: lines whose description begins with it
inline constexpr std::string_view spc11tval = "spc11tval";
// test value of rule 12: lines whose description begins with it
inline constexpr std::string_view spc12tval = "spc12tval";
// test value of rule 13: lines whose description begins with it
inline constexpr std::string_view spc13tval = "spc13tval";
// test value of rule 14: lines whose description begins with it
inline constexpr std::string_view spc14tval = "spc14tval";
// test value of rule 15: lines whose description begins with it
inline constexpr std::string_view spc15tval = "spc15tval";
// percent of the list price charged under rule 01; 0: none
inline constexpr std::string_view spc01pcnt = "spc01pcnt";
// percent of the list price charged under rule 02; 0: none
inline constexpr std::string_view spc02pcnt = "spc02pcnt";
// percent of the list price charged under rule 03; 0: none
inline constexpr std::string_view spc03pcnt = "spc03pcnt";
// percent of the list price charged under rule 04; 0: none
inline constexpr std::string_view spc04pcnt = "spc04pcnt";
// percent of the list price charged under rule 05; 0: none
inline constexpr std::string_view spc05pcnt = "spc05pcnt";
// percent of the list price charged under rule 06; 0: none
inline constexpr std::string_view spc06pcnt = "spc06pcnt";
// percent of the list price charged under rule 07; 0: none
inline constexpr std::string_view spc07pcnt = "spc07pcnt";
// percent of the list price charged under rule 08; 0: none
inline constexpr std::string_view spc08pcnt = "spc08pcnt";
// percent of the list price charged under rule 09; 0: none
inline constexpr std::string_view spc09pcnt = "spc09pcnt";
// percent of the list price charged under rule 10; 0: none
inline constexpr std::string_view spc10pcnt = "spc10pcnt";
// percent of the list price charged under rule 11; 0: none
inline constexpr std::string_view spc11pcnt = "spc11pcnt";
// percent of the list price charged under rule 12; 0: none
inline constexpr std::string_view spc12pcnt = "spc12pcnt";
// percent of the list price charged under rule 13; 0: none
inline constexpr std::string_view spc13pcnt = "spc13pcnt";
// percent of the list price charged under rule 14; 0: none
inline constexpr std::string_view spc14pcnt = "spc14pcnt";
// percent of the list price charged under rule 15; 0: none
inline constexpr std::string_view spc15pcnt = "spc15pcnt";
// fixed unit price charged under rule 01; 0: none
inline constexpr std::string_view spc01price = "spc01price";
// fixed unit price charged under rule 02; 0: none
inline constexpr std::string_view spc02price = "spc02price";
// fixed unit price charged under rule 03; 0: none
inline constexpr std::string_view spc03price = "spc03price";
// fixed unit price charged under rule 04; 0: none
inline constexpr std::string_view spc04price = "spc04price";
// fixed unit price charged under rule 05; 0: none
inline constexpr std::string_view spc05price = "spc05price";
// fixed unit price charged under rule 06; 0: none
inline constexpr std::string_view spc06price = "spc06price";
// fixed unit price charged under rule 07; 0: none
inline constexpr std::string_view spc07price = "spc07price";
// fixed unit price charged under rule 08; 0: none
inline constexpr std::string_view spc08price = "spc08price";
// fixed unit price charged under rule 09; 0: none
inline constexpr std::string_view spc09price = "spc09price";
// fixed unit price charged under rule 10; 0: none
inline constexpr std::string_view spc10price = "spc10price";
// fixed unit price charged under rule 11; 0: none
inline constexpr std::string_view spc11price = "spc11price";
// fixed unit price charged under rule 12; 0: none
inline constexpr std::string_view spc12price = "spc12price";
// fixed unit price charged under rule 13; 0: none
inline constexpr std::string_view spc13price = "spc13price";
// fixed unit price charged under rule 14; 0: none
inline constexpr std::string_view spc14price = "spc14price";
// fixed unit price charged under rule 15; 0: none
inline constexpr std::string_view spc15price = "spc15price";
// account number of customer 1 to report; zeros or blank: none
inline constexpr std::string_view acct1num = "acct1num";
// account number of customer 2 to report; zeros or blank: none
inline constexpr std::string_view acct2num = "acct2num";
// account number of customer 3 to report; zeros or blank: none
inline constexpr std::string_view acct3num = "acct3num";
// account number of customer 4 to report; zeros or blank: none
inline constexpr std::string_view acct4num = "acct4num";
// account number of customer 5 to report; zeros or blank: none
inline constexpr std::string_view acct5num = "acct5num";
// account number of customer 6 to report; zeros or blank: none
inline constexpr std::string_view acct6num = "acct6num";
inline constexpr int kRules = 15;   // special rules spc01 to spc15
inline constexpr int kAccounts = 6; // acct1num to acct6num
// The fields of rule n (1 to kRules) and account n (1 to kAccounts). Requires: n in range.
std::string spccd(int n);    // spc01cd..spc15cd
std::string spctval(int n);  // spc01tval..spc15tval
std::string spcpcnt(int n);  // spc01pcnt..spc15pcnt
std::string spcprice(int n); // spc01price..spc15price
std::string acctnum(int n);  // acct1num..acct6num
engine::TableDef definition(const CatalogContext& context = {});
} // namespace IntSales

// An alternate price file: a table outside the program's own set, named by an AltPricing row,
// read and never written. Its tag named by alttag is keyed by the item number.
namespace PriceFile {
inline constexpr std::string_view partnumbr = "partnumbr"; // the item
inline constexpr std::string_view price = "price";         // unit price of the item
// A price file of that name whose tag `tagName` is keyed by partnumbr.
engine::TableDef definition(std::string_view name, std::string_view tagName);
} // namespace PriceFile

} // namespace zentu::data
