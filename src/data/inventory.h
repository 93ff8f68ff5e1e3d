// The items the business rents and sells, and what hangs off them: unit ids, kits, categories,
// pictures and notes, the tracking journal, the company-wide inventory of a multi-site
// installation and the log of eliminated overbookings.
#pragma once

#include "data/catalog.h"

#include <string>
#include <string_view>

namespace zentu::data {

namespace Invt {
inline constexpr std::string_view kTable = "Invt";

// Identity.
// item number: upper case, 15 wide; "X " items are text lines
inline constexpr std::string_view part_numbr = "part_numbr";
inline constexpr std::string_view desc = "desc"; // description, copied into order lines
// alternate description for other order-entry types
inline constexpr std::string_view desc27_1 = "desc27_1";
// store code of the location that added the item
inline constexpr std::string_view storecd = "storecd";
// style, searched instead of the number by some types
inline constexpr std::string_view style = "style";
inline constexpr std::string_view size = "size";     // size, shown by the inventory view
inline constexpr std::string_view status = "status"; // status, shown by the item search

// Sales category and codes.
inline constexpr std::string_view salescat = "salescat"; // RENT or SALE
// inventory category code: its category's prefix
inline constexpr std::string_view abbrcat = "abbrcat";
inline constexpr std::string_view category = "category";     // its category's short description
inline constexpr std::string_view sizecat = "sizecat";       // free size category code
inline constexpr std::string_view misccat = "misccat";       // free miscellaneous category code
inline constexpr std::string_view pricecat = "pricecat";     // free price category code
inline constexpr std::string_view ledgercode = "ledgercode"; // ledger code of the item's sales
inline constexpr std::string_view source = "source";         // copied into the order line's source
// unit name, copied into the line's applique
inline constexpr std::string_view lotsizname = "lotsizname";
inline constexpr std::string_view weight = "weight";   // weight of one unit
inline constexpr std::string_view per_qty = "per_qty"; // quantity per unit, shown in the item lists

// Quantities, whole numbers.
// rental: owned; sale: in stock (may go below 0)
inline constexpr std::string_view on_hand = "on_hand";
// sale: on open orders not yet posted; never below 0
inline constexpr std::string_view committed = "committed";
inline constexpr std::string_view dedicated = "dedicated"; // sale: set aside
inline constexpr std::string_view on_order = "on_order";   // ordered from vendors, not yet received
inline constexpr std::string_view reord_levl = "reord_levl"; // reorder level
inline constexpr std::string_view reord_qty = "reord_qty";   // quantity to reorder
inline constexpr std::string_view onhand_l1 = "onhand_l1";   // copy of on_hand written by posting
inline constexpr std::string_view onhand_l2 = "onhand_l2";   // sale: physical count; never below 0

// Prices and cost.
// price of one unit: flat rental or selling price
inline constexpr std::string_view price = "price";
inline constexpr std::string_view saleprice = "saleprice"; // price of a rental item when sold
inline constexpr std::string_view cost = "cost";           // unit cost
inline constexpr std::string_view taxable = "taxable";     // "Y" taxable, "N" not
// the same as a switch, kept in step by the editor
inline constexpr std::string_view taxsw = "taxsw";
inline constexpr std::string_view tmupricing = "tmupricing"; // priced by time unit
std::string timeunit(int n); // "timeunit1".."timeunit5": time-unit code n; Requires: 1 <= n <= 5
std::string
tmuprice(int n); // "tmuprice1".."tmuprice5": price for time unit n; Requires: 1 <= n <= 5

// Booking and order-line options.
inline constexpr std::string_view nodeplete = "nodeplete"; // never reserved, committed or depleted
inline constexpr std::string_view snrequired = "snrequired"; // unit ids required on order lines
inline constexpr std::string_view nosns = "nosns";           // the item has no unit ids
inline constexpr std::string_view setuphrs = "setuphrs";     // setup hours before an event
inline constexpr std::string_view cleanuphrs = "cleanuphrs"; // cleanup hours after an event
inline constexpr std::string_view kit = "kit";               // the item is a kit
// its lines start with the damage waiver off
inline constexpr std::string_view nodamwav = "nodamwav";
// local overbooking asks for the employee
inline constexpr std::string_view invtovback = "invtovback";
// the item stays at this location when publishing
inline constexpr std::string_view alllocitm = "alllocitm";
// its line descriptions may always be changed
inline constexpr std::string_view descmodok = "descmodok";

// Messages.
inline constexpr std::string_view message = "message"; // item message (memo)
// where it shows: blank, I invoice, S screen, B both
inline constexpr std::string_view shoitmmsg = "shoitmmsg";
inline constexpr std::string_view pickmsg = "pickmsg"; // pick-list message (memo)

// Vendors and purchasing.
// first vendor: the one stock orders use
inline constexpr std::string_view vendor_cd1 = "vendor_cd1";
inline constexpr std::string_view vndr1pnum = "vndr1pnum"; // first vendor's part number
std::string vendor_cd(int n); // "vendor_cd1".."vendor_cd6": vendors 1 to 3, then their statuses
std::string vndrpnum(int n);  // "vndr1pnum".."vndr6pnum": the vendors' part numbers
inline constexpr std::string_view last_order = "last_order"; // date of the last stock order
inline constexpr std::string_view last_rcpt = "last_rcpt";   // date of the last receipt

// Sales history.
std::string month(int n);   // "jan".."dec": quantity posted in month n of this year
std::string pymonth(int n); // "pyjan".."pydec": the same for last year
inline constexpr std::string_view ptd_qty = "ptd_qty";   // period-to-date quantity posted
inline constexpr std::string_view ytd_qty = "ytd_qty";   // year-to-date quantity posted
inline constexpr std::string_view priorytd = "priorytd"; // ytd_qty at the last year rollover
// priorytd before the last year rollover
inline constexpr std::string_view b4priorytd = "b4priorytd";
inline constexpr std::string_view rolldate = "rolldate"; // date of the record's last year rollover
inline constexpr std::string_view last_sale = "last_sale";   // date of the last posting of the item
inline constexpr std::string_view contractno = "contractno"; // last invoice posted with the item

// Report scratch.
// selection key written by the last inventory report
inline constexpr std::string_view vndr_part = "vndr_part";

// The item master; the category tag only while the company uses inventory categories.
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Invt

// The company-wide inventory of a multi-site installation: the fields and tags of Invt.
namespace CmInvt {
inline constexpr std::string_view kTable = "CmInvt";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CmInvt

namespace ItemUId {
inline constexpr std::string_view kTable = "ItemUId";
inline constexpr std::string_view part_numbr = "part_numbr"; // the item; blank on an erased row
inline constexpr std::string_view unitid = "unitid"; // the piece's serial number or id, upper case
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ItemUId

namespace Kit {
inline constexpr std::string_view kTable = "Kit";
inline constexpr std::string_view kit = "kit";         // item number of the kit
inline constexpr std::string_view kitdesc = "kitdesc"; // description of the kit
inline constexpr std::string_view item = "item";       // item number of the component, upper case
inline constexpr std::string_view qty = "qty";         // quantity of the component per kit
inline constexpr std::string_view seqcode = "seqcode"; // orders the components within the kit
// the component's lines are left off the invoice
inline constexpr std::string_view notoninvc = "notoninvc";
// the component's lines carry a zero price
inline constexpr std::string_view zeroprice = "zeroprice";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Kit

namespace InvtCat {
inline constexpr std::string_view kTable = "InvtCat";
// category code, digits; the start of its item numbers
inline constexpr std::string_view prefix = "prefix";
inline constexpr std::string_view shortdesc = "shortdesc"; // short name, upper case
inline constexpr std::string_view longdesc = "longdesc";   // long description
// pick-list text: shortdesc, a comma, prefix
inline constexpr std::string_view sdprefix = "sdprefix";
inline constexpr std::string_view loval = "loval"; // lowest sequence number
// highest sequence number; its digits give the width
inline constexpr std::string_view hival = "hival";
inline constexpr std::string_view separator = "separator"; // between prefix and sequence number
// With the tags of the index rebuild, on the upper-cased fields.
engine::TableDef definition(const CatalogContext& context = {});
// As start-up makes it when missing: the same fields, tags on the fields as stored.
engine::TableDef definitionAsMade();
} // namespace InvtCat

// Pictures and notes of items.
namespace InvtInfo {
inline constexpr std::string_view kTable = "InvtInfo";
inline constexpr std::string_view partnumbr = "partnumbr"; // the item
inline constexpr std::string_view pic = "pic";             // the item's picture
inline constexpr std::string_view notes = "notes";         // free notes on the item (memo)
engine::TableDef definition(const CatalogContext& context = {});
} // namespace InvtInfo

namespace InvtTrac {
inline constexpr std::string_view kTable = "InvtTrac";
inline constexpr std::string_view itemnum = "itemnum"; // item number
// vendor or customer, "PHYSICAL COUNT", or a sync note
inline constexpr std::string_view acctname = "acctname";
// V purchase, C reduction, P count, S or blank sync
inline constexpr std::string_view vendorcust = "vendorcust";
inline constexpr std::string_view trancode = "trancode"; // A addition, L loss, S sync of a count
inline constexpr std::string_view trandate = "trandate"; // business date of the movement
inline constexpr std::string_view tranamt = "tranamt";   // quantity moved, never negative
// the location's on hand after the movement
inline constexpr std::string_view newbalance = "newbalance";
inline constexpr std::string_view reason = "reason"; // reason of a reduction, or a comment
inline constexpr std::string_view price = "price";   // unit price paid to the vendor
// order of a reduction that came from one
inline constexpr std::string_view ordernumbr = "ordernumbr";
inline constexpr std::string_view usercd = "usercd";       // user who recorded the row
inline constexpr std::string_view timestamp = "timestamp"; // when the row was recorded
// the journal's balance before the entry
inline constexpr std::string_view trackstart = "trackstart";
// the location's on hand before the entry
inline constexpr std::string_view storestart = "storestart";
inline constexpr std::string_view costart = "costart"; // the company-wide on hand before the entry
engine::TableDef definition(const CatalogContext& context = {});
// As start-up makes it when missing, before its upgrade steps add the rest.
engine::TableDef definitionAsMade();
} // namespace InvtTrac

// The overbookings that a reset of availability found eliminated or reduced: the day rows of
// the availability table they came from, with the date they were logged.
namespace XSubRent {
inline constexpr std::string_view kTable = "XSubRent";
inline constexpr std::string_view xsubdate = "xsubdate"; // date the row was logged
// Made from the structure of `dayTable` (the company-wide or the location's availability),
// with xsubdate added and the log's three tags.
engine::TableDef definitionFrom(const engine::TableDef& dayTable);
// The shared folder's log (multi-site or shared inventory), from the company-wide availability.
engine::TableDef definition(const CatalogContext& context = {});
// The data folder's log of a single-site installation, from the location's availability.
engine::TableDef localDefinition(const CatalogContext& context = {});
} // namespace XSubRent

} // namespace zentu::data
