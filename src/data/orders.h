// The saved orders and their lines, the change log, the index-fault log, the workstation's
// working order (TmpOrder, TmpItems, TmpShip), the help text and the customer discounts.
#pragma once

#include "data/catalog.h"
#include "engine/value.h"

#include <string_view>

namespace zentu::data {

// The saved order headers, one record per order, never deleted. Status tests are prefix tests:
// "CANCELLED!" passes a test for "CANCELLED", and "CANCEL" matches both.
namespace Order {
inline constexpr std::string_view kTable = "Order";
// order number: seven digits, zero-padded; blank in an unsaved working order
inline constexpr std::string_view ordernumbr = "ordernumbr";
// the customer's account number (AcctInfo acctnum)
inline constexpr std::string_view custnumbr = "custnumbr";
// PLACED, QUOTE, CANCELLED, PICKED, IN, POSTED, CANCELLED! or blank
inline constexpr std::string_view status = "status";
// version number, raised by each save that carries changes
inline constexpr std::string_view ordversion = "ordversion";
// date first placed; reset when the order goes back to PLACED
inline constexpr std::string_view orderdt = "orderdt";
inline constexpr std::string_view origplacer = "origplacer"; // user who first placed the order
inline constexpr std::string_view origentry = "origentry";   // when it was first placed
inline constexpr std::string_view placer1 = "placer1"; // user of recent save 1 (1: the latest)
inline constexpr std::string_view placer2 = "placer2"; // user of recent save 2 (1: the latest)
inline constexpr std::string_view placer3 = "placer3"; // user of recent save 3 (1: the latest)
inline constexpr std::string_view placer4 = "placer4"; // user of recent save 4 (1: the latest)
inline constexpr std::string_view placer5 = "placer5"; // user of recent save 5 (1: the latest)
// time of recent save 1 (1: the latest)
inline constexpr std::string_view lastentry1 = "lastentry1";
// time of recent save 2 (1: the latest)
inline constexpr std::string_view lastentry2 = "lastentry2";
// time of recent save 3 (1: the latest)
inline constexpr std::string_view lastentry3 = "lastentry3";
// time of recent save 4 (1: the latest)
inline constexpr std::string_view lastentry4 = "lastentry4";
// time of recent save 5 (1: the latest)
inline constexpr std::string_view lastentry5 = "lastentry5";
inline constexpr std::string_view logdate = "logdate"; // date of the last save
inline constexpr std::string_view storecd = "storecd"; // store code of the order
// internal transfer order: its lines book the transfer files
inline constexpr std::string_view transfer = "transfer";
// the transfer was made; cleared by a line change of item or quantity
inline constexpr std::string_view xfrmade = "xfrmade";
inline constexpr std::string_view salesman = "salesman"; // sales person's initials
inline constexpr std::string_view source = "source"; // advertising source (lookup category SOURCE)
// the customer's purchase order number; RMA in it marks a return
inline constexpr std::string_view ponumbr = "ponumbr";
// the customer's employee who placed the order
inline constexpr std::string_view orderedby = "orderedby";
// who confirmed the order: the customer's employee, or the confirming user's code
inline constexpr std::string_view confirmer = "confirmer";
inline constexpr std::string_view confirmed = "confirmed"; // order confirmed
// long-term order: bookings longer than 31 days are not warned about
inline constexpr std::string_view longterm = "longterm";
// the customer's account category, copied by the header window
inline constexpr std::string_view acctcat = "acctcat";
inline constexpr std::string_view intmemo = "intmemo"; // internal memo, never shown to the customer
inline constexpr std::string_view extmemo = "extmemo"; // memo to the customer
// out date; 1/1/1990 marks a copied order whose dates are still to be set
inline constexpr std::string_view toshipdt = "toshipdt";
inline constexpr std::string_view instoredt = "instoredt"; // in date (return)
inline constexpr std::string_view sttm = "sttm";           // start time text of the out date
inline constexpr std::string_view entm = "entm";           // end time text of the in date
inline constexpr std::string_view estdt = "estdt";         // event start date
inline constexpr std::string_view eendt = "eendt";         // event end date
inline constexpr std::string_view eventst = "eventst";     // event start
inline constexpr std::string_view eventen = "eventen";     // event end
inline constexpr std::string_view dlvrytm = "dlvrytm";     // delivery time text
inline constexpr std::string_view pickuptm = "pickuptm";   // pick-up time text
inline constexpr std::string_view eventname = "eventname"; // event name
inline constexpr std::string_view eventtype = "eventtype"; // event type (lookup category EVENTTYPE)
inline constexpr std::string_view eventdesc = "eventdesc"; // description of the event
inline constexpr std::string_view honoree = "honoree";     // the event's honoree
inline constexpr std::string_view area = "area";           // area of the event
inline constexpr std::string_view age = "age";             // the honoree's age
inline constexpr std::string_view followupdt = "followupdt"; // follow-up date
inline constexpr std::string_view pickdt = "pickdt";         // date the order was picked
inline constexpr std::string_view weardt = "weardt"; // date worn: the out date, set when picked
// date shipped, set by the final invoice and posting
inline constexpr std::string_view shippeddt = "shippeddt";
// invoice date, set by the final invoice and posting
inline constexpr std::string_view invoicedt = "invoicedt";
// payment due date; read by payment and event reports
inline constexpr std::string_view duedate = "duedate";
inline constexpr std::string_view jobnbr = "jobnbr";     // job number; read by reports only
inline constexpr std::string_view refno = "refno";       // reference number; read by reports only
inline constexpr std::string_view ticktype = "ticktype"; // ticket type; read by reports only
// driver of the delivery; read by reports only
inline constexpr std::string_view driverout = "driverout";
// driver of the pick-up; read by reports only
inline constexpr std::string_view driverin = "driverin";
inline constexpr std::string_view invoicenbr = "invoicenbr"; // invoice number; read by reports only
inline constexpr std::string_view batchnum = "batchnum";     // pick batch number, zero-padded
inline constexpr std::string_view pick = "pick";             // "Y": selected for picking
// "Y": the order has been cleared of its holds
inline constexpr std::string_view cleared = "cleared";
inline constexpr std::string_view cleardt = "cleardt";   // date cleared
inline constexpr std::string_view cleartm = "cleartm";   // time cleared
inline constexpr std::string_view whyhold1 = "whyhold1"; // reason of hold box 1
inline constexpr std::string_view whyhold2 = "whyhold2"; // reason of hold box 2
inline constexpr std::string_view whyhold3 = "whyhold3"; // reason of hold box 3
inline constexpr std::string_view whyhold4 = "whyhold4"; // reason of hold box 4
inline constexpr std::string_view whyhold5 = "whyhold5"; // reason of hold box 5
inline constexpr std::string_view whyhold6 = "whyhold6"; // reason of hold box 6
// hold box 1 ticked: the order is held for that reason
inline constexpr std::string_view orderhold1 = "orderhold1";
// hold box 2 ticked: the order is held for that reason
inline constexpr std::string_view orderhold2 = "orderhold2";
// hold box 3 ticked: the order is held for that reason
inline constexpr std::string_view orderhold3 = "orderhold3";
// hold box 4 ticked: the order is held for that reason
inline constexpr std::string_view orderhold4 = "orderhold4";
// hold box 5 ticked: the order is held for that reason
inline constexpr std::string_view orderhold5 = "orderhold5";
// hold box 6 ticked: the order is held for that reason
inline constexpr std::string_view orderhold6 = "orderhold6";
inline constexpr std::string_view ordhold1tm = "ordhold1tm"; // when hold box 1 was last changed
inline constexpr std::string_view ordhold2tm = "ordhold2tm"; // when hold box 2 was last changed
inline constexpr std::string_view ordhold3tm = "ordhold3tm"; // when hold box 3 was last changed
inline constexpr std::string_view ordhold4tm = "ordhold4tm"; // when hold box 4 was last changed
inline constexpr std::string_view ordhold5tm = "ordhold5tm"; // when hold box 5 was last changed
inline constexpr std::string_view ordhold6tm = "ordhold6tm"; // when hold box 6 was last changed
// code of the user who last changed hold box 1
inline constexpr std::string_view statsetby1 = "statsetby1";
// code of the user who last changed hold box 2
inline constexpr std::string_view statsetby2 = "statsetby2";
// code of the user who last changed hold box 3
inline constexpr std::string_view statsetby3 = "statsetby3";
// code of the user who last changed hold box 4
inline constexpr std::string_view statsetby4 = "statsetby4";
// code of the user who last changed hold box 5
inline constexpr std::string_view statsetby5 = "statsetby5";
// code of the user who last changed hold box 6
inline constexpr std::string_view statsetby6 = "statsetby6";
// hold box 1 as loaded, or its start state in a new order
inline constexpr std::string_view orighold1 = "orighold1";
// hold box 2 as loaded, or its start state in a new order
inline constexpr std::string_view orighold2 = "orighold2";
// hold box 3 as loaded, or its start state in a new order
inline constexpr std::string_view orighold3 = "orighold3";
// hold box 4 as loaded, or its start state in a new order
inline constexpr std::string_view orighold4 = "orighold4";
// hold box 5 as loaded, or its start state in a new order
inline constexpr std::string_view orighold5 = "orighold5";
// hold box 6 as loaded, or its start state in a new order
inline constexpr std::string_view orighold6 = "orighold6";
inline constexpr std::string_view origstby1 = "origstby1"; // statsetby1 as loaded
inline constexpr std::string_view origstby2 = "origstby2"; // statsetby2 as loaded
inline constexpr std::string_view origstby3 = "origstby3"; // statsetby3 as loaded
inline constexpr std::string_view origstby4 = "origstby4"; // statsetby4 as loaded
inline constexpr std::string_view origstby5 = "origstby5"; // statsetby5 as loaded
inline constexpr std::string_view origstby6 = "origstby6"; // statsetby6 as loaded
// bill-to company, copied from the customer at each save
inline constexpr std::string_view billco = "billco";
inline constexpr std::string_view billaddr1 = "billaddr1";   // bill-to address, first line
inline constexpr std::string_view billaddr2 = "billaddr2";   // bill-to address, second line
inline constexpr std::string_view billcity = "billcity";     // bill-to city
inline constexpr std::string_view billstate = "billstate";   // bill-to state
inline constexpr std::string_view billzip = "billzip";       // bill-to zip code
inline constexpr std::string_view billphone = "billphone";   // bill-to phone
inline constexpr std::string_view billext = "billext";       // its extension
inline constexpr std::string_view billphone2 = "billphone2"; // bill-to second phone
inline constexpr std::string_view billext2 = "billext2";     // its extension
inline constexpr std::string_view billfax = "billfax";       // bill-to fax
inline constexpr std::string_view billdear = "billdear";     // bill-to salutation
inline constexpr std::string_view billfn = "billfn";         // bill-to first name
inline constexpr std::string_view billmi = "billmi";         // bill-to middle initial
inline constexpr std::string_view billln = "billln";         // bill-to last name
inline constexpr std::string_view billemail = "billemail";   // bill-to e-mail address
inline constexpr std::string_view mappage = "mappage";       // the customer's map code
inline constexpr std::string_view crossroad = "crossroad";   // the customer's cross street
inline constexpr std::string_view billintmem = "billintmem"; // the customer's internal memo
inline constexpr std::string_view billextmem = "billextmem"; // the customer's memo to the customer
// delivery location number; zeros: the address lives only in the order
inline constexpr std::string_view shiptonum = "shiptonum";
// the location is a common venue (account -00001)
inline constexpr std::string_view comvenue = "comvenue";
// ship-to company or venue, copied from the working delivery record
inline constexpr std::string_view shipco = "shipco";
inline constexpr std::string_view shipaddr1 = "shipaddr1";   // ship-to address, first line
inline constexpr std::string_view shipaddr2 = "shipaddr2";   // ship-to address, second line
inline constexpr std::string_view shipcity = "shipcity";     // ship-to city
inline constexpr std::string_view shipstate = "shipstate";   // ship-to state
inline constexpr std::string_view shipzip = "shipzip";       // ship-to zip code
inline constexpr std::string_view shipphone = "shipphone";   // ship-to phone
inline constexpr std::string_view shipext = "shipext";       // its extension
inline constexpr std::string_view shipphone2 = "shipphone2"; // ship-to second phone
inline constexpr std::string_view shipfax = "shipfax";       // ship-to fax
inline constexpr std::string_view shipfn = "shipfn";         // ship-to contact's first name
inline constexpr std::string_view shipmi = "shipmi";         // ship-to contact's middle initial
inline constexpr std::string_view shipln = "shipln";         // ship-to contact's last name
inline constexpr std::string_view shipemail = "shipemail";   // ship-to e-mail address
inline constexpr std::string_view shiproom = "shiproom";     // room at the venue
inline constexpr std::string_view shipcross = "shipcross";   // ship-to cross street
inline constexpr std::string_view shipmapcd = "shipmapcd";   // ship-to map code
inline constexpr std::string_view shipintmem = "shipintmem"; // the location's internal memo
inline constexpr std::string_view shipextmem = "shipextmem"; // the location's memo to the customer
inline constexpr std::string_view typepaycd = "typepaycd";   // pay-by code (lookup category PAYBY)
inline constexpr std::string_view typepay = "typepay";       // pay-by description
inline constexpr std::string_view termscd = "termscd";       // terms code (lookup category TERMS)
inline constexpr std::string_view terms = "terms";           // terms description
// card number in its protected form, never in the clear
inline constexpr std::string_view ccnum = "ccnum";
inline constexpr std::string_view ccname = "ccname";   // name on the card in its protected form
inline constexpr std::string_view ccbrand = "ccbrand"; // card brand
// card expiry date (YYYYMMDD) in its protected form
inline constexpr std::string_view ccexpires = "ccexpires";
inline constexpr std::string_view approved = "approved";     // card approval code
inline constexpr std::string_view authorized = "authorized"; // card authorization code
inline constexpr std::string_view cnum = "cnum";             // check number
// the order's card data is not to be saved with the customer
inline constexpr std::string_view noentered = "noentered";
inline constexpr std::string_view payment = "payment";       // payment not yet posted
inline constexpr std::string_view priorpmt = "priorpmt";     // payments already posted
inline constexpr std::string_view change = "change";         // change given
inline constexpr std::string_view balance = "balance";       // balance due
inline constexpr std::string_view deposit = "deposit";       // deposit asked
inline constexpr std::string_view prcntdscnt = "prcntdscnt"; // discount percent
inline constexpr std::string_view pricefactr = "pricefactr"; // price factor; 0: none
inline constexpr std::string_view timeunit = "timeunit";     // default time unit of the lines
inline constexpr std::string_view timeqty = "timeqty";       // default time quantity of the lines
// one total discount; line extensions at full price
inline constexpr std::string_view dscnttotal = "dscnttotal";
inline constexpr std::string_view dscntsubs = "dscntsubs";   // discount subrented lines too
inline constexpr std::string_view dscntwaive = "dscntwaive"; // discount the damage waiver
inline constexpr std::string_view waiversubs = "waiversubs"; // damage waiver on subrented lines too
inline constexpr std::string_view waiveprcnt = "waiveprcnt"; // damage waiver percent
// the damage waiver is rounded the new way
inline constexpr std::string_view newwaivrnd = "newwaivrnd";
inline constexpr std::string_view taxrentals = "taxrentals"; // rented items are taxed
// the discount is added back to the taxed amount
inline constexpr std::string_view taxondscnt = "taxondscnt";
inline constexpr std::string_view taxcats = "taxcats";       // tax categories in use
inline constexpr std::string_view taxdeliver = "taxdeliver"; // the delivery charge is taxed
inline constexpr std::string_view taxwaiver = "taxwaiver";   // the damage waiver is taxed
inline constexpr std::string_view taxchrg2 = "taxchrg2";     // charge 2 is taxed
inline constexpr std::string_view taxcat = "taxcat";   // tax category (lookup category TAXRATES)
inline constexpr std::string_view taxrate = "taxrate"; // rate of that category, in percent
inline constexpr std::string_view chrg1name = "chrg1name"; // name of charge 1
inline constexpr std::string_view chrg2name = "chrg2name"; // name of charge 2
inline constexpr std::string_view nochrg2 = "nochrg2";     // charge 2 is not applied to this order
inline constexpr std::string_view zerodelok = "zerodelok"; // a zero delivery fee was confirmed
inline constexpr std::string_view usetdscnt = "usetdscnt"; // discount amount set by the user
inline constexpr std::string_view usetcomamt = "usetcomamt"; // commission amount set by the user
inline constexpr std::string_view shipfrght = "shipfrght";   // delivery charge set by hand
inline constexpr std::string_view caterco = "caterco";       // the caterer's company
inline constexpr std::string_view cateraccno = "cateraccno"; // the caterer's account number
inline constexpr std::string_view caterprcnt = "caterprcnt"; // the caterer's commission percent
inline constexpr std::string_view comonlystk = "comonlystk"; // commission on stock items only
inline constexpr std::string_view itemtotal = "itemtotal";   // total of the line extensions
inline constexpr std::string_view itemdscnts = "itemdscnts"; // total of the line discounts
inline constexpr std::string_view orderdscnt = "orderdscnt"; // order discount
inline constexpr std::string_view rentdscnt = "rentdscnt";   // discount on rented items
inline constexpr std::string_view saledscnt = "saledscnt";   // discount on sold items
inline constexpr std::string_view shipdscnt = "shipdscnt";   // discount on delivery
inline constexpr std::string_view dwdscnt = "dwdscnt";       // discount on the damage waiver
inline constexpr std::string_view taxdscnt = "taxdscnt";     // discount on tax
inline constexpr std::string_view chrg2dscnt = "chrg2dscnt"; // discount on charge 2
inline constexpr std::string_view waiverchrg = "waiverchrg"; // damage waiver charge
inline constexpr std::string_view freight = "freight";       // freight
inline constexpr std::string_view misc_chrg1 = "misc_chrg1"; // charge 1
inline constexpr std::string_view misc_chrg2 = "misc_chrg2"; // charge 2
inline constexpr std::string_view misc_chrg3 = "misc_chrg3"; // charge 3
inline constexpr std::string_view misc_chrg4 = "misc_chrg4"; // charge 4
inline constexpr std::string_view misc_chrg5 = "misc_chrg5"; // charge 5
inline constexpr std::string_view subtotal = "subtotal";     // subtotal
inline constexpr std::string_view taxedamt = "taxedamt";     // amount taxed
inline constexpr std::string_view ordtot = "ordtot";         // order total
inline constexpr std::string_view margin = "margin";         // margin over item cost
inline constexpr std::string_view weight = "weight";         // total weight
inline constexpr std::string_view rentamt = "rentamt";       // total of rented items
inline constexpr std::string_view saleamt = "saleamt";       // total of sold items
inline constexpr std::string_view subrentamt = "subrentamt"; // total of subrented items
inline constexpr std::string_view commamt = "commamt";       // caterer commission
inline constexpr std::string_view feeonamt = "feeonamt";   // amount the caterer's fee is charged on
inline constexpr std::string_view nofeeamt = "nofeeamt";   // amount without the caterer's fee
inline constexpr std::string_view shipmisc1 = "shipmisc1"; // charge 1 of what is shipped
inline constexpr std::string_view shipmisc2 = "shipmisc2"; // charge 2 of what is shipped
inline constexpr std::string_view shipmisc3 = "shipmisc3"; // charge 3 of what is shipped
inline constexpr std::string_view shipmisc4 = "shipmisc4"; // charge 4 of what is shipped
inline constexpr std::string_view shipmisc5 = "shipmisc5"; // charge 5 of what is shipped
inline constexpr std::string_view shipitmtot = "shipitmtot"; // item total of what is shipped
inline constexpr std::string_view shipivctot = "shipivctot"; // invoice total of what is shipped
inline constexpr std::string_view ivctot = "ivctot";         // invoice total
inline constexpr std::string_view shipviacd = "shipviacd"; // ship-by code (lookup category SHIPBY)
// ship-by description; WILL CALL: picked up by the customer
inline constexpr std::string_view shipvia = "shipvia";
inline constexpr std::string_view deptype = "deptype";       // kind of the deposit
inline constexpr std::string_view depccbrand = "depccbrand"; // card brand of the deposit
// card or check number of the deposit, a card number in its protected form
inline constexpr std::string_view depccnum = "depccnum";
// card expiry of the deposit in its protected form
inline constexpr std::string_view depccexpdt = "depccexpdt";
// name on the deposit's card in its protected form
inline constexpr std::string_view depccname = "depccname";
inline constexpr std::string_view depdispo = "depdispo"; // what became of the deposit
inline constexpr int kHolds = 6;                         // hold boxes 1 to 6
// The numbered fields by number, for the steps that walk them. Requires: n in range (asserted).
std::string placer(int n);    // placer1..placer5
std::string lastentry(int n); // lastentry1..lastentry5
std::string whyhold(int n);   // whyhold1..whyhold6
std::string orderhold(int n); // orderhold1..orderhold6
std::string ordholdtm(int n); // ordhold1tm..ordhold6tm
std::string statsetby(int n); // statsetby1..statsetby6
std::string orighold(int n);  // orighold1..orighold6
std::string origstby(int n);  // origstby1..origstby6
std::string misc_chrg(int n); // misc_chrg1..misc_chrg5
std::string shipmisc(int n);  // shipmisc1..shipmisc5
// When an invoice dated `from` is due: when the pay-by (typepay) begins with TERMS, leading
// blanks and letter case aside, `from` plus the number that starts at the first digit of the
// terms text ("NET 30": 30; no digit: 0); otherwise `from` itself.
engine::Date dueDate(std::string_view typepay, std::string_view terms, engine::Date from);
// One company keeps its cleared orders in the held tag: the one named KYT PARTY... in the city
// DUNMERE... (both in capitals). Its held tag then tests the status alone.
bool heldIgnoresCleared(const CatalogContext& context);
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Order

// The saved order lines, keyed by order number and line number.
namespace OrdItem {
inline constexpr std::string_view kTable = "OrdItem";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // order number
// line number 1 to 500; 9999 marks a spare record set aside at saving
inline constexpr std::string_view linenumbr = "linenumbr";
// the customer's account number at the last save
inline constexpr std::string_view custnumbr = "custnumbr";
// item number, upper case; blank: empty line; X: non-inventory (X) item
inline constexpr std::string_view partnumbr = "partnumbr";
inline constexpr std::string_view partdesc = "partdesc";   // item description
inline constexpr std::string_view style = "style";         // the item's style
inline constexpr std::string_view size = "size";           // the item's size
inline constexpr std::string_view applique = "applique";   // the item's unit name (lotsizname)
inline constexpr std::string_view dedicated = "dedicated"; // dedicated quantity
// serial number or unit id (order quantity 1 only)
inline constexpr std::string_view unitid = "unitid";
inline constexpr std::string_view kit = "kit";             // kit line
inline constexpr std::string_view component = "component"; // component line of a kit
inline constexpr std::string_view kitcode = "kitcode";     // kit code of a component line
inline constexpr std::string_view orderqnty = "orderqnty"; // ordered quantity; negative for returns
inline constexpr std::string_view shipqnty = "shipqnty";   // quantity to ship
inline constexpr std::string_view subcount = "subcount";   // quantity covered by a subrental
// vendor of the subrental; blank: not yet booked with a vendor
inline constexpr std::string_view subvendnum = "subvendnum";
inline constexpr std::string_view subemp = "subemp";       // employee who authorised the subrental
inline constexpr std::string_view ovbokemp = "ovbokemp";   // employee who accepted an overbooking
inline constexpr std::string_view addavlemp = "addavlemp"; // employee who added availability
inline constexpr std::string_view addedavail = "addedavail"; // quantity of availability added
// unit price charged, after the order's price factor
inline constexpr std::string_view price1 = "price1";
// unit price before the price factor; 0: unpriced
inline constexpr std::string_view price2 = "price2";
inline constexpr std::string_view priceext = "priceext";   // extension
inline constexpr std::string_view discount = "discount";   // line discount percent
inline constexpr std::string_view itemcost = "itemcost";   // item cost
inline constexpr std::string_view zeroprice = "zeroprice"; // price forced to zero
// time unit of the price; FLAT RATE for flat pricing
inline constexpr std::string_view timeunit = "timeunit";
inline constexpr std::string_view timeqty = "timeqty"; // number of time units
// price per time unit; read by item reports only
inline constexpr std::string_view tmuprice = "tmuprice";
inline constexpr std::string_view salescat = "salescat";     // RENT or SALE
inline constexpr std::string_view pricecat = "pricecat";     // the item's price category
inline constexpr std::string_view abbrcat = "abbrcat";       // the item's abbreviated category
inline constexpr std::string_view catcode = "catcode";       // the item's category code
inline constexpr std::string_view shortcat = "shortcat";     // the item's short category
inline constexpr std::string_view misccat = "misccat";       // the item's miscellaneous category
inline constexpr std::string_view ledgercode = "ledgercode"; // ledger code
inline constexpr std::string_view source = "source";         // item source; SUB: subrented item
inline constexpr std::string_view taxstatus = "taxstatus";   // Y or N
inline constexpr std::string_view taxsw = "taxsw";           // taxable
inline constexpr std::string_view weight = "weight";         // unit weight
inline constexpr std::string_view setuphrs = "setuphrs";     // set-up hours of the item
inline constexpr std::string_view cleanuphrs = "cleanuphrs"; // clean-up hours of the item
inline constexpr std::string_view nosns = "nosns";           // item without serial numbers
inline constexpr std::string_view snrequired = "snrequired"; // serial number required
inline constexpr std::string_view nodeplete = "nodeplete";   // the line books and commits nothing
inline constexpr std::string_view notoninvc = "notoninvc";   // not printed on the invoice
inline constexpr std::string_view notonpick = "notonpick";   // not printed on the pick list
inline constexpr std::string_view desclock = "desclock";     // the description may not be changed
inline constexpr std::string_view skipwaiver = "skipwaiver"; // no damage waiver on this line
inline constexpr std::string_view addendum = "addendum";     // addendum number
inline constexpr std::string_view outdt = "outdt";           // out date and time of the line
inline constexpr std::string_view indt = "indt";             // in date and time of the line
// line text: the text of an X line, or the item's message
inline constexpr std::string_view xitmtxt = "xitmtxt";
inline constexpr std::string_view pickmsg = "pickmsg";     // pick-list message of the item
inline constexpr std::string_view lastuser = "lastuser";   // code of the user of the last save
inline constexpr std::string_view lastentry = "lastentry"; // time of the last save
// item as loaded or last saved; X marks a deleted X line
inline constexpr std::string_view origpartno = "origpartno";
inline constexpr std::string_view origstyle = "origstyle"; // style as loaded or last saved
inline constexpr std::string_view origsize = "origsize";   // size as loaded or last saved
inline constexpr std::string_view origapp = "origapp";     // unit name as loaded or last saved
// dedicated quantity as loaded or last saved
inline constexpr std::string_view origdedi = "origdedi";
inline constexpr std::string_view origoq = "origoq"; // ordered quantity as loaded or last saved
inline constexpr std::string_view origsq = "origsq"; // quantity to ship as loaded or last saved
// out date and time as loaded or last saved
inline constexpr std::string_view origoutdt = "origoutdt";
inline constexpr std::string_view origindt = "origindt"; // in date and time as loaded or last saved
// subrented quantity as loaded or last saved
inline constexpr std::string_view origsubc = "origsubc";
inline constexpr std::string_view origsubv = "origsubv"; // subrental vendor as loaded or last saved
inline constexpr std::string_view lastpartno = "lastpartno"; // item as booked now
inline constexpr std::string_view laststyle = "laststyle";   // style as booked now
inline constexpr std::string_view lastsize = "lastsize";     // size as booked now
inline constexpr std::string_view lastdedi = "lastdedi";     // dedicated quantity as booked now
inline constexpr std::string_view lastoq = "lastoq";         // ordered quantity as booked now
inline constexpr std::string_view lastsq = "lastsq";         // quantity to ship as booked now
inline constexpr std::string_view lastoutdt = "lastoutdt";   // out date and time as booked now
inline constexpr std::string_view lastindt = "lastindt";     // in date and time as booked now
inline constexpr std::string_view lastsubc = "lastsubc";     // subrented quantity as booked now
inline constexpr std::string_view lastsubv = "lastsubv";     // subrental vendor as booked now
// Y: the booked item was found in the inventory
inline constexpr std::string_view lastitmfnd = "lastitmfnd";
inline constexpr int kSpareLine = 9999; // spare records set aside while lines are compressed
engine::TableDef definition(const CatalogContext& context = {});
} // namespace OrdItem

// One row per save of an order (and per unposting).
namespace ChngLog {
inline constexpr std::string_view kTable = "ChngLog";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // order number
inline constexpr std::string_view datetime = "datetime";     // when the order was saved
inline constexpr std::string_view status = "status";         // the order's status at that save
inline constexpr std::string_view outdate = "outdate";       // its out date
inline constexpr std::string_view indate = "indate";         // its in date
inline constexpr std::string_view firstname = "firstname";   // the bill-to first name
inline constexpr std::string_view lastname = "lastname";     // the bill-to last name
inline constexpr std::string_view phone = "phone";           // the bill-to phone
inline constexpr std::string_view feeonamt = "feeonamt";   // amount the caterer's fee is charged on
inline constexpr std::string_view nofeeamt = "nofeeamt";   // amount without the caterer's fee
inline constexpr std::string_view ordtot = "ordtot";       // order total
inline constexpr std::string_view showonrpt = "showonrpt"; // shown on the change report
inline constexpr std::string_view payamt = "payamt";       // payment of that save
inline constexpr std::string_view company = "company";     // the bill-to company
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ChngLog

// Index faults met while finding orders and customers, one record per entry; made by its
// first writer when missing.
namespace ZentuErr {
inline constexpr std::string_view kTable = "ZentuErr";
inline constexpr std::string_view errtime = "errtime"; // date and time of the entry, as text
inline constexpr std::string_view errmsg = "errmsg";   // the message
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ZentuErr

// The working header: one record with the fields of Order, in the temp folder.
namespace TmpOrder {
inline constexpr std::string_view kTable = "TmpOrder";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace TmpOrder

// The working lines: the fields of OrdItem plus nonewprice, 500 records, record n line n.
namespace TmpItems {
inline constexpr std::string_view kTable = "TmpItems";
inline constexpr std::string_view nonewprice = "nonewprice"; // a copied line keeps its old price
inline constexpr int kLines = 500;                           // maxivclns
engine::TableDef definition(const CatalogContext& context = {});
} // namespace TmpItems

// The lines of the order being viewed: the fields of OrdItem plus nonewprice, no tag.
namespace VuItems {
inline constexpr std::string_view kTable = "VuItems";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace VuItems

// The working delivery record: one record with the fields of ShipTo, in the temp folder.
namespace TmpShip {
inline constexpr std::string_view kTable = "TmpShip";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace TmpShip

// The help text of the items window: the memo of its first record.
namespace Help {
inline constexpr std::string_view kTable = "Help";
// key help of the items window, rewritten at every start
inline constexpr std::string_view lnitem = "lnitem";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Help

// Customer discounts by style. Opened at start-up, read by nothing, but it must exist.
namespace CusDscnt {
inline constexpr std::string_view kTable = "CusDscnt";
inline constexpr std::string_view custnumbr = "custnumbr"; // the customer's account number
inline constexpr std::string_view style = "style";         // item style the discount applies to
inline constexpr std::string_view discount = "discount";   // discount percent
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CusDscnt

// Two logs of the workstation's temp folder that start-up and the location switch open; nothing
// writes them yet, but they must exist.
namespace OrderLog {
inline constexpr std::string_view kTable = "OrderLog";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // order number
inline constexpr std::string_view logtime = "logtime";       // when the entry was made
inline constexpr std::string_view logtext = "logtext";       // what was noted
engine::TableDef definition(const CatalogContext& context = {});
} // namespace OrderLog

namespace ItemLog {
inline constexpr std::string_view kTable = "ItemLog";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // order number
inline constexpr std::string_view linenumbr = "linenumbr";   // line number
inline constexpr std::string_view partnumbr = "partnumbr";   // item number
inline constexpr std::string_view logtime = "logtime";       // when the entry was made
inline constexpr std::string_view logtext = "logtext";       // what was noted
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ItemLog

} // namespace zentu::data
