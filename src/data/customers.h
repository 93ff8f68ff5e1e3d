// The customers (AcctInfo) and their saved delivery locations (ShipTo). Both follow the account
// record layout that the vendors share: a kind code, a kind name and kind + number beside the
// account number.
#pragma once

#include "data/catalog.h"

#include <string_view>

namespace zentu::data {

// The customer master, one record per bill-to account. Record 1 is the placeholder (blank
// account: no customer), record 2 the cash customer "000001". Card data is held only in its
// protected form (see data/secrets.h).
namespace AcctInfo {
inline constexpr std::string_view kTable = "AcctInfo";
// account number: six digits, zero-padded; blank in the placeholder record
inline constexpr std::string_view acctnum = "acctnum";
inline constexpr std::string_view accttype = "accttype";     // kind name, CUSTOMER
inline constexpr std::string_view typeabbr = "typeabbr";     // kind code, CB
inline constexpr std::string_view accttypnum = "accttypnum"; // typeabbr followed by acctnum
// copy of acctnum written by the contact-manager import; nothing reads it
inline constexpr std::string_view custnumbr = "custnumbr";
// range key written by the customer export
inline constexpr std::string_view oldcustid = "oldcustid";
inline constexpr std::string_view company = "company"; // company name; CASH in the cash customer
inline constexpr std::string_view firstname = "firstname"; // first name
inline constexpr std::string_view middlei = "middlei";     // middle initial, upper case
inline constexpr std::string_view lastname = "lastname";   // last name
inline constexpr std::string_view dear = "dear";           // salutation
inline constexpr std::string_view jobtitle = "jobtitle";   // job title
inline constexpr std::string_view addr1 = "addr1";         // street address, first line
inline constexpr std::string_view addr2 = "addr2";         // street address, second line
inline constexpr std::string_view city = "city";           // city
inline constexpr std::string_view state = "state";         // state, upper case
inline constexpr std::string_view zip = "zip";             // postal code
inline constexpr std::string_view mappage = "mappage";     // map page or map code, upper case
inline constexpr std::string_view phone = "phone";         // phone number
inline constexpr std::string_view ext = "ext";             // its extension
inline constexpr std::string_view phone2 = "phone2";       // second phone number
inline constexpr std::string_view ext2 = "ext2";           // its extension
inline constexpr std::string_view fax = "fax";             // fax number
inline constexpr std::string_view intmemo = "intmemo"; // internal memo, never shown to the customer
inline constexpr std::string_view extmemo = "extmemo"; // memo for the customer, printed on invoices
inline constexpr std::string_view typepaycd = "typepaycd"; // pay-by code (lookup category PAYBY)
inline constexpr std::string_view typepay = "typepay";     // pay-by description
// terms code (lookup category TERMS); blank unless the pay-by is TERMS
inline constexpr std::string_view termscd = "termscd";
// terms description; blank unless the pay-by is TERMS
inline constexpr std::string_view terms = "terms";
inline constexpr std::string_view ccbrand = "ccbrand"; // brand of the card on file
// number of the card on file in its protected form
inline constexpr std::string_view ccnum = "ccnum";
inline constexpr std::string_view ccname = "ccname"; // name on the card in its protected form
// expiry of the card (YYYYMMDD) in its protected form
inline constexpr std::string_view ccexpires = "ccexpires";
// authorization code of the last card payment
inline constexpr std::string_view authorized = "authorized";
inline constexpr std::string_view crlimit = "crlimit"; // credit limit
// Y: the account is locked for payments past due
inline constexpr std::string_view lockedacct = "lockedacct";
// discount percent given to the customer's orders
inline constexpr std::string_view pctdiscnt = "pctdiscnt";
inline constexpr std::string_view nowaiver = "nowaiver"; // no damage waiver
inline constexpr std::string_view taxsw = "taxsw";       // taxable
// Y or N: the older form of taxsw; blank counts as taxable
inline constexpr std::string_view taxblswtch = "taxblswtch";
// account category (lookup category ACCTCAT); TEMP... a one-time customer
inline constexpr std::string_view acctcat = "acctcat";
inline constexpr std::string_view salesman = "salesman"; // sales person's initials, upper case
inline constexpr std::string_view nolkup = "nolkup"; // left out of lookups except by account number
inline constexpr std::string_view caterer = "caterer"; // also a caterer, who can be named on orders
inline constexpr std::string_view caterprcnt = "caterprcnt"; // the caterer's commission percent
inline constexpr std::string_view comonlystk = "comonlystk"; // commission on stock items only
// account balance: invoices added, payments subtracted
inline constexpr std::string_view accntbalnc = "accntbalnc";
inline constexpr std::string_view ptdsales = "ptdsales"; // sales of the period to date
inline constexpr std::string_view ytdsales = "ytdsales"; // sales of the year to date
inline constexpr std::string_view jan = "jan";           // this year's sales in January
inline constexpr std::string_view feb = "feb";           // this year's sales in February
inline constexpr std::string_view mar = "mar";           // this year's sales in March
inline constexpr std::string_view apr = "apr";           // this year's sales in April
inline constexpr std::string_view may = "may";           // this year's sales in May
inline constexpr std::string_view jun = "jun";           // this year's sales in June
inline constexpr std::string_view jul = "jul";           // this year's sales in July
inline constexpr std::string_view aug = "aug";           // this year's sales in August
inline constexpr std::string_view sep = "sep";           // this year's sales in September
inline constexpr std::string_view oct = "oct";           // this year's sales in October
inline constexpr std::string_view nov = "nov";           // this year's sales in November
inline constexpr std::string_view dec = "dec";           // this year's sales in December
inline constexpr std::string_view pyjan = "pyjan";       // last year's sales in January
inline constexpr std::string_view pyfeb = "pyfeb";       // last year's sales in February
inline constexpr std::string_view pymar = "pymar";       // last year's sales in March
inline constexpr std::string_view pyapr = "pyapr";       // last year's sales in April
inline constexpr std::string_view pymay = "pymay";       // last year's sales in May
inline constexpr std::string_view pyjun = "pyjun";       // last year's sales in June
inline constexpr std::string_view pyjul = "pyjul";       // last year's sales in July
inline constexpr std::string_view pyaug = "pyaug";       // last year's sales in August
inline constexpr std::string_view pysep = "pysep";       // last year's sales in September
inline constexpr std::string_view pyoct = "pyoct";       // last year's sales in October
inline constexpr std::string_view pynov = "pynov";       // last year's sales in November
inline constexpr std::string_view pydec = "pydec";       // last year's sales in December
inline constexpr std::string_view lastytd = "lastytd";   // last year's sales to date at the roll
inline constexpr std::string_view yrbfrytd = "yrbfrytd"; // the same figure for the year before last
// workstation date of the last year roll of this record
inline constexpr std::string_view rolldate = "rolldate";
inline constexpr std::string_view period1amt = "period1amt"; // aging: current
inline constexpr std::string_view period2amt = "period2amt"; // aging: over 30 days
inline constexpr std::string_view period3amt = "period3amt"; // aging: over 60 days
inline constexpr std::string_view period4amt = "period4amt"; // aging: over 90 days
inline constexpr std::string_view period5amt = "period5amt"; // aging: over 120 days
inline constexpr std::string_view allperiods = "allperiods"; // aging: total
inline constexpr std::string_view agingdt = "agingdt";       // date of the aging
inline constexpr std::string_view emailaddr = "emailaddr";   // e-mail address
// aging category (a description of lookup category AGECAT)
inline constexpr std::string_view agecat = "agecat";
inline constexpr std::string_view taxcat = "taxcat"; // tax category (lookup category TAXRATES)
// rate of that category, in percent; 0 when the category is blank
inline constexpr std::string_view taxrate = "taxrate";
// left out of the receivables open-invoice batch report
inline constexpr std::string_view noarbatch = "noarbatch";
// store code of the location the customer belongs to
inline constexpr std::string_view storecd = "storecd";
inline constexpr std::string_view crossst = "crossst"; // cross street
// the company's charge 2 is not applied to this customer's orders
inline constexpr std::string_view nochrg2 = "nochrg2";
// store code locked: placing does not replace it from the zip
inline constexpr std::string_view storcdlock = "storcdlock";
inline constexpr std::string_view kCashAccount = "000001";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace AcctInfo

// The saved delivery locations, keyed by account and location number. Common venues stand under
// the account "-00001". A removed location (kind X) stays for good, in the all tags only.
namespace ShipTo {
inline constexpr std::string_view kTable = "ShipTo";
// account of the location: a customer's account number, or -00001 for a common venue
inline constexpr std::string_view acctnum = "acctnum";
// location number within the account: six digits, zero-padded
inline constexpr std::string_view locatnum = "locatnum";
inline constexpr std::string_view accttype = "accttype"; // kind name, SHIPTO
// record kind: CS a listed location, X one removed from the list
inline constexpr std::string_view typeabbr = "typeabbr";
// kind + account: CS + acctnum, or "X " + acctnum when removed
inline constexpr std::string_view accttypnum = "accttypnum";
inline constexpr std::string_view company = "company";     // company or venue name
inline constexpr std::string_view firstname = "firstname"; // contact's first name
inline constexpr std::string_view middlei = "middlei";     // contact's middle initial, upper case
inline constexpr std::string_view lastname = "lastname";   // contact's last name
inline constexpr std::string_view dear = "dear";           // salutation
inline constexpr std::string_view jobtitle = "jobtitle";   // contact's job title
inline constexpr std::string_view addr1 = "addr1";         // first address line
inline constexpr std::string_view addr2 = "addr2";         // second address line
inline constexpr std::string_view city = "city";           // city
inline constexpr std::string_view state = "state";         // state, upper case
inline constexpr std::string_view zip = "zip";             // postal code
inline constexpr std::string_view phone = "phone";         // phone number
inline constexpr std::string_view ext = "ext";             // phone extension
inline constexpr std::string_view phone2 = "phone2";       // second phone number
inline constexpr std::string_view fax = "fax";             // fax number
// notes for employees, never shown to the customer
inline constexpr std::string_view intmemo = "intmemo";
inline constexpr std::string_view extmemo = "extmemo";     // notes printed on the invoice
inline constexpr std::string_view emailaddr = "emailaddr"; // delivery e-mail address
inline constexpr std::string_view taxcat = "taxcat";   // tax category (lookup category TAXRATES)
inline constexpr std::string_view taxrate = "taxrate"; // rate of that category, in percent
inline constexpr std::string_view room = "room";       // room at the venue
inline constexpr std::string_view crossst = "crossst"; // cross street, upper case
inline constexpr std::string_view mappage = "mappage"; // map code, upper case
inline constexpr std::string_view kVenueAccount = "-00001";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ShipTo

} // namespace zentu::data
