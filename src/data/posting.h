// The financial record that posting writes (invoices, receivables, ledger, cash), the schedule
// of recurring orders, the posting list of orders that did not post, and the carton file.
//
// Two keys run through every posting table: the invoice number, which is the order's
// seven-digit ordernumbr, and the customer number, the six-digit acctnum of the customer.
#pragma once

#include "data/catalog.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::data {

namespace IvcMas {
inline constexpr std::string_view kTable = "IvcMas";
inline constexpr std::string_view invoicenbr = "invoicenbr"; // invoice number: the order number
inline constexpr std::string_view custnumbr = "custnumbr";   // customer account number
// posting date of the invoice (first the advance's)
inline constexpr std::string_view invoicedt = "invoicedt";
inline constexpr std::string_view duedt = "duedt"; // due date; empty on an advance-payment row
inline constexpr std::string_view terms = "terms"; // the order's terms at the first posting
// the customer's PO number at the first posting
inline constexpr std::string_view ponumbr = "ponumbr";
inline constexpr std::string_view billaddr1 = "billaddr1";   // bill-to company name of the order
inline constexpr std::string_view salesman = "salesman";     // sales person's initials
inline constexpr std::string_view commission = "commission"; // commission; posting writes 0
inline constexpr std::string_view commispaid = "commispaid"; // commission paid
inline constexpr std::string_view margin = "margin"; // the order's margin at the first posting
inline constexpr std::string_view cumnontax = "cumnontax";   // running sum of untaxed item amounts
inline constexpr std::string_view cumtaxable = "cumtaxable"; // running sum of taxed item amounts
inline constexpr std::string_view cumtax = "cumtax";   // running sum of tax posted with invoices
inline constexpr std::string_view cumship = "cumship"; // running sum of delivery charges
// running sum of miscellaneous debits (AR program)
inline constexpr std::string_view cummiscdeb = "cummiscdeb";
// running sum of miscellaneous credits (AR program)
inline constexpr std::string_view cummisccrd = "cummisccrd";
inline constexpr std::string_view tax = "tax"; // tax adjustments apart from invoices (AR program)
inline constexpr std::string_view invoicetot = "invoicetot"; // running invoice total
inline constexpr std::string_view cumpaymnts = "cumpaymnts"; // running sum of payments, negative
// Payments received in calendar month 1..12 of their posting date, positive: "janpmt".."decpmt".
std::string monthpmt(int month);                       // Requires: 1 <= month <= 12
inline constexpr std::string_view balance = "balance"; // open balance of the invoice
// balance after the payment just applied
inline constexpr std::string_view newbalance = "newbalance";
inline constexpr std::string_view newpayment = "newpayment"; // payment being applied (AR program)
inline constexpr std::string_view newdscnt = "newdscnt";     // discount being applied (AR program)
inline constexpr std::string_view agecat = "agecat";         // aging category (AR program)
inline constexpr std::string_view agingdt = "agingdt";       // date of the last aging (AR program)
engine::TableDef definition(const CatalogContext& context = {});
} // namespace IvcMas

namespace IvcRecap {
inline constexpr std::string_view kTable = "IvcRecap";
inline constexpr std::string_view invoicenbr = "invoicenbr"; // invoice number
inline constexpr std::string_view custnumbr = "custnumbr";   // customer
inline constexpr std::string_view invoicedt = "invoicedt";   // posting date
inline constexpr std::string_view salesman = "salesman";     // sales person's initials
// commission (spelled so); posting writes 0
inline constexpr std::string_view comission = "comission";
inline constexpr std::string_view netsaleamt = "netsaleamt"; // net item sales; 0 on a payment row
inline constexpr std::string_view tax = "tax";               // tax less the discount taken off it
inline constexpr std::string_view shipping = "shipping"; // delivery less the discount taken off it
inline constexpr std::string_view total = "total"; // net sale + tax + delivery + waiver + charge 2
inline constexpr std::string_view payment = "payment"; // the payment, negative; 0 on an invoice row
inline constexpr std::string_view balance = "balance"; // total + payment
// invoice master balance after this event
inline constexpr std::string_view cumbalance = "cumbalance";
inline constexpr std::string_view margin = "margin";         // the order's margin
inline constexpr std::string_view billaddr1 = "billaddr1";   // bill-to company name
inline constexpr std::string_view ivctype = "ivctype";       // one blank
inline constexpr std::string_view shipto = "shipto";         // ship-to company name
inline constexpr std::string_view cateraccno = "cateraccno"; // caterer's account
inline constexpr std::string_view caterco = "caterco";       // caterer's company
inline constexpr std::string_view caterprcnt = "caterprcnt"; // caterer's percent of the order
inline constexpr std::string_view rentamt = "rentamt";       // rental amount of the order
inline constexpr std::string_view saleamt = "saleamt";       // sale amount of the order
inline constexpr std::string_view subrentamt = "subrentamt"; // subrented amount of the order
inline constexpr std::string_view catercomm = "catercomm";   // caterer's commission amount
inline constexpr std::string_view orderedby = "orderedby";   // who ordered
// damage waiver less the discount taken off it
inline constexpr std::string_view waiveramt = "waiveramt";
inline constexpr std::string_view dscntamt = "dscntamt"; // order discount not taken off the charges
inline constexpr std::string_view rentdscnt = "rentdscnt"; // discount taken off rental items
inline constexpr std::string_view saledscnt = "saledscnt"; // discount taken off sale items
// charge 2 less the discount taken off it
inline constexpr std::string_view miscchrg2 = "miscchrg2";
// the order's tax category (with tax categories)
inline constexpr std::string_view taxcat = "taxcat";
inline constexpr std::string_view taxrate = "taxrate"; // the order's tax rate (with tax categories)
inline constexpr std::string_view storecd = "storecd"; // the order's store code
engine::TableDef definition(const CatalogContext& context = {});
} // namespace IvcRecap

namespace ARTrns {
inline constexpr std::string_view kTable = "ARTrns";
inline constexpr std::string_view invoicenbr = "invoicenbr"; // invoice number
inline constexpr std::string_view custnumbr = "custnumbr";   // customer
inline constexpr std::string_view transdate = "transdate";   // posting date
// the order's PO number (right-aligned for P codes)
inline constexpr std::string_view referncnbr = "referncnbr";
inline constexpr std::string_view duedate = "duedate"; // due date computed for this posting
// the event's amount: invoice positive, payment negative
inline constexpr std::string_view transamnt = "transamnt";
// transaction code: IN, PY, BF, DS, CR, DB, TX, AD
inline constexpr std::string_view trancode = "trancode";
// "Posted via app OEPost on ..." with date and time
inline constexpr std::string_view note = "note";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ARTrns

namespace ARRecap {
inline constexpr std::string_view kTable = "ARRecap";
inline constexpr std::string_view invoicenbr = "invoicenbr"; // invoice number
inline constexpr std::string_view custnumbr = "custnumbr";   // customer
inline constexpr std::string_view trancode = "trancode";     // transaction code
inline constexpr std::string_view trandt = "trandt";         // posting date
inline constexpr std::string_view custname = "custname";     // bill-to company name
inline constexpr std::string_view chknum = "chknum";         // the order's check number
inline constexpr std::string_view payamt = "payamt";         // payment (PY), positive
inline constexpr std::string_view discount = "discount";     // discount (DS)
inline constexpr std::string_view credit = "credit";         // credit (CR)
inline constexpr std::string_view debit = "debit";           // debit (DB, AD)
inline constexpr std::string_view tax = "tax";               // tax (TX)
inline constexpr std::string_view invoiceamt = "invoiceamt"; // invoice (IN, BF)
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ARRecap

namespace LdgrMstr {
inline constexpr std::string_view kTable = "LdgrMstr";
inline constexpr std::string_view lc = "lc"; // ledger code
// account name; RENT and SALE name the item accounts
inline constexpr std::string_view acctname = "acctname";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace LdgrMstr

namespace Ledger {
inline constexpr std::string_view kTable = "Ledger";
inline constexpr std::string_view lc = "lc";             // ledger code
inline constexpr std::string_view quantity = "quantity"; // items of an item code; 1 on other rows
// debit positive, credit negative; up to 4 decimals
inline constexpr std::string_view amount = "amount";
inline constexpr std::string_view trandt = "trandt";   // posting date
inline constexpr std::string_view ivcnum = "ivcnum";   // invoice number
inline constexpr std::string_view acctnum = "acctnum"; // customer
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Ledger

namespace CashTrns {
inline constexpr std::string_view kTable = "CashTrns";
inline constexpr std::string_view userid = "userid"; // code of the user who posted
inline constexpr std::string_view wsid = "wsid";     // workstation id (or the one-time one)
// invoice number; "0000000" on an opening row
inline constexpr std::string_view invoicenbr = "invoicenbr";
inline constexpr std::string_view acctnum = "acctnum";     // customer; "000000" on an opening row
inline constexpr std::string_view payment = "payment";     // amount tendered, or the opening cash
inline constexpr std::string_view typepay = "typepay";     // pay-by; card spellings stored as "CC"
inline constexpr std::string_view change = "change";       // change given
inline constexpr std::string_view timestamp = "timestamp"; // posting date and time
// The key of the cashrpt tag: the leading wsidulen characters of the workstation id count
// when the company controls have that setting, the whole id otherwise.
std::string cashrptKey(const CatalogContext& context);
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CashTrns

// A log of the stock anomalies posting meets; the first writer makes it, nothing reads it.
namespace CommitWatch {
inline constexpr std::string_view kTable = "CommitWatch";
inline constexpr std::string_view timestamp = "timestamp"; // when the anomaly was met
inline constexpr std::string_view msg = "msg";             // what was met, in words
engine::TableDef definition(const CatalogContext& context = {});
} // namespace CommitWatch

namespace Repeats {
inline constexpr std::string_view kTable = "Repeats";
inline constexpr std::string_view order2copy = "order2copy"; // number of the template order
inline constexpr std::string_view acctnum = "acctnum";       // customer the orders are made for
inline constexpr std::string_view acctnam = "acctnam";     // name shown in the lists of made orders
inline constexpr std::string_view frequency = "frequency"; // periods between two orders
inline constexpr std::string_view periodname = "periodname"; // DAY, WEEK, MONTH or YEAR; else days
inline constexpr std::string_view perioddesc = "perioddesc"; // period line of each order (memo)
inline constexpr std::string_view bkoffset = "bkoffset"; // days added to nextbkdt in the due test
// days added to nextivcdt in the start-up notice
inline constexpr std::string_view ivcoffset = "ivcoffset";
inline constexpr std::string_view nextbkdt = "nextbkdt";     // when the next order falls due
inline constexpr std::string_view nextivcdt = "nextivcdt";   // next invoice date
inline constexpr std::string_view nextstdt = "nextstdt";     // out date of the next order
inline constexpr std::string_view nextendt = "nextendt";     // in date of the next order
inline constexpr std::string_view ordernumbr = "ordernumbr"; // last order made
inline constexpr std::string_view bkdt = "bkdt";             // booking date of the last order made
inline constexpr std::string_view ivcdt = "ivcdt";           // day the last order made was posted
inline constexpr std::string_view stdt = "stdt";             // out date of the last order made
inline constexpr std::string_view endt = "endt";             // in date of the last order made
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Repeats

// The orders made from the schedules, one row per order; the program only adds to it.
namespace NewReps {
inline constexpr std::string_view kTable = "NewReps";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order made
inline constexpr std::string_view custnumbr = "custnumbr";   // the schedule's account
inline constexpr std::string_view custname = "custname";     // the schedule's name
inline constexpr std::string_view startdate = "startdate";   // the order's out date
inline constexpr std::string_view enddate = "enddate";       // the order's in date
engine::TableDef definition(const CatalogContext& context = {});
} // namespace NewReps

// The workstation's list of the orders its last posting of recurring orders posted (temp
// folder), made anew by each run.
namespace PostList {
inline constexpr std::string_view kTable = "PostList";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order posted
inline constexpr std::string_view acctnum = "acctnum";       // the schedule's account
inline constexpr std::string_view acctnam = "acctnam";       // the schedule's name, cut to 33
engine::TableDef definition(const CatalogContext& context = {});
} // namespace PostList

namespace ToPost {
inline constexpr std::string_view kTable = "ToPost";
inline constexpr std::string_view ordernumbr = "ordernumbr"; // order number
inline constexpr std::string_view force = "force";           // "Y": post at the invoice total
inline constexpr std::string_view posted = "posted";     // "N": did not post; blank: to be posted
inline constexpr std::string_view batchnum = "batchnum"; // the order's pick batch number
inline constexpr std::string_view shipivctot = "shipivctot"; // total of the invoice as shipped
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ToPost

// The not-posted view's own copy of the ToPost rows marked "N" (temp folder), with the fields
// of ToPost; made anew each time the view opens.
namespace NoPost {
inline constexpr std::string_view kTable = "NoPost";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace NoPost

// The workstation's payments of a range of finished orders (temp folder), made anew by each
// Refresh Data and kept between runs of the payments window: the saved order's fields as
// gathered, the amount paid now, and what posting or cancelling left. Every tag begins with
// statdigit, so open rows come before posted ones and posted ones before cancelled ones.
namespace MstrPay {
inline constexpr std::string_view kTable = "MstrPay";
// The order's fields, in the order the work table holds them, with Order's names and types.
std::vector<std::string> orderFields();
inline constexpr std::string_view stpayment = "stpayment"; // the order's payment as gathered
inline constexpr std::string_view sttypepay = "sttypepay"; // the order's paid-by as gathered
inline constexpr std::string_view statdigit = "statdigit"; // 1 open, 8 posted, 9 cancelled
inline constexpr std::string_view due = "due"; // order total less earlier posted payments
engine::TableDef definition(const CatalogContext& context = {});
} // namespace MstrPay

// Written by the shipping program in the batches subfolder of the control folder; only read here.
namespace carton {
inline constexpr std::string_view kTable = "carton";
inline constexpr std::string_view kSubfolder = "batches";
inline constexpr std::string_view shipper = "shipper";       // carrier
inline constexpr std::string_view pickupnum = "pickupnum";   // pick-up number
inline constexpr std::string_view tracknum = "tracknum";     // tracking number
inline constexpr std::string_view ordernum = "ordernum";     // order number
inline constexpr std::string_view cartonnum = "cartonnum";   // carton number within the order
inline constexpr std::string_view date = "date";             // shipping date
inline constexpr std::string_view itemcnt = "itemcnt";       // items in the carton
inline constexpr std::string_view weight = "weight";         // weight
inline constexpr std::string_view service = "service";       // carrier's service
inline constexpr std::string_view srvcchrg = "srvcchrg";     // service charge
inline constexpr std::string_view codchrg = "codchrg";       // COD charge
inline constexpr std::string_view ctchrg = "ctchrg";         // carton charge
inline constexpr std::string_view longtrknum = "longtrknum"; // long tracking number
inline constexpr std::string_view codamount = "codamount";   // amount to collect
inline constexpr std::string_view company = "company";       // addressee's company
inline constexpr std::string_view addr1 = "addr1";           // address line 1
inline constexpr std::string_view addr2 = "addr2";           // address line 2
inline constexpr std::string_view city = "city";             // city
inline constexpr std::string_view state = "state";           // state
inline constexpr std::string_view zip = "zip";               // zip code
engine::TableDef definition(const CatalogContext& context = {});
} // namespace carton

} // namespace zentu::data
