// Purchase orders of stock from vendors, and the vendors.
#pragma once

#include "data/catalog.h"
#include "engine/open_table.h"

#include <string>
#include <string_view>

namespace zentu::data {

// Purchase-order lines: one row per item of a stock order.
namespace StkOrder {
inline constexpr std::string_view kTable = "StkOrder";
inline constexpr std::string_view stkordcd = "stkordcd";   // PO name, upper case
inline constexpr std::string_view timestamp = "timestamp"; // when the line was saved; one per save
inline constexpr std::string_view part_numbr = "part_numbr"; // item number
inline constexpr std::string_view desc = "desc";             // item description
inline constexpr std::string_view on_hand = "on_hand"; // the item's on hand when the line was made
inline constexpr std::string_view on_order = "on_order"; // the item's on order before this order
inline constexpr std::string_view reord_levl = "reord_levl"; // the item's reorder level
inline constexpr std::string_view reord_qty = "reord_qty";   // quantity ordered on this line
inline constexpr std::string_view caseqty = "caseqty";       // case quantity, carried only
inline constexpr std::string_view cost = "cost";             // unit cost of the order
inline constexpr std::string_view price = "price";           // selling price set with the order
// the item's last order date before this one
inline constexpr std::string_view last_order = "last_order";
inline constexpr std::string_view last_rcpt = "last_rcpt"; // the item's last receipt date
inline constexpr std::string_view applied = "applied";     // true on every saved line
// the line was received or its order deleted
inline constexpr std::string_view received = "received";
inline constexpr std::string_view kit = "kit"; // the item's kit flag; receiving's cancel mark
inline constexpr std::string_view vendor_cd1 = "vendor_cd1"; // vendor account number
inline constexpr std::string_view vndr1pnum = "vndr1pnum";   // the vendor's part number
engine::TableDef definition(const CatalogContext& context = {});
} // namespace StkOrder

namespace Vendor {
inline constexpr std::string_view kTable = "Vendor";
// account number, six digits; blank on the placeholder
inline constexpr std::string_view acctnum = "acctnum";
inline constexpr std::string_view accttype = "accttype";     // "VENDOR"
inline constexpr std::string_view typeabbr = "typeabbr";     // "VN"
inline constexpr std::string_view accttypnum = "accttypnum"; // "VN" followed by acctnum
inline constexpr std::string_view company = "company";       // company name
inline constexpr std::string_view dear = "dear";             // salutation
inline constexpr std::string_view firstname = "firstname";   // first name
inline constexpr std::string_view middlei = "middlei";       // middle initial
inline constexpr std::string_view lastname = "lastname";     // last name
inline constexpr std::string_view jobtitle = "jobtitle";     // job title
inline constexpr std::string_view addr1 = "addr1";           // address, first line
inline constexpr std::string_view addr2 = "addr2";           // address, second line
inline constexpr std::string_view city = "city";             // city
inline constexpr std::string_view state = "state";           // state, upper case
inline constexpr std::string_view zip = "zip";               // zip code
inline constexpr std::string_view phone = "phone";           // main phone
inline constexpr std::string_view ext = "ext";               // its extension
inline constexpr std::string_view phone2 = "phone2";         // second phone
inline constexpr std::string_view ext2 = "ext2";             // its extension
inline constexpr std::string_view fax = "fax";               // fax number
inline constexpr std::string_view emailaddr = "emailaddr";   // e-mail address
inline constexpr std::string_view lockedacct = "lockedacct"; // "Y": a locked vendor
inline constexpr std::string_view typepaycd = "typepaycd";   // pay-by code (PAYBY)
inline constexpr std::string_view typepay = "typepay";       // its description
inline constexpr std::string_view termscd = "termscd";       // terms code (TERMS)
inline constexpr std::string_view terms = "terms";           // its description
inline constexpr std::string_view pctdiscnt = "pctdiscnt";   // discount percent
inline constexpr std::string_view crlimit = "crlimit";       // credit limit
std::string month(int n);   // "jan".."dec": amount of month n of this year; Requires: 1 <= n <= 12
std::string pymonth(int n); // "pyjan".."pydec": the same for last year
// the company's own account number with the vendor
inline constexpr std::string_view acctnum4us = "acctnum4us";
inline constexpr std::string_view backorders = "backorders"; // the vendor accepts back orders
engine::TableDef definition(const CatalogContext& context = {});
// Appends the placeholder record that always exists: blank account number, kind VENDOR/VN.
// Requires: `table` is the vendor table, opened for writing. The pointer ends on the new record.
void writePlaceholder(engine::OpenTable& table);
// The account number after `highest` (read as a number; blank reads as 0), six digits.
std::string nextNumber(std::string_view highest);
// Numbers and appends a new vendor: the highest account number plus one, kind VENDOR/VN. The
// highest number is read inside the store's write transaction and the record written in it, so
// two workstations adding at once get two numbers. Requires: `vendors` is the vendor table,
// opened for writing, with its tag acctnum. The table keeps its order; the pointer ends on the
// new vendor. Returns its number.
std::string claimNextVendor(engine::OpenTable& vendors);
} // namespace Vendor

} // namespace zentu::data
