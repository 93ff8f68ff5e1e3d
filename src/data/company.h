// The company controls (one record of company-wide settings) and the workstation's own
// settings record.
#pragma once

#include "data/catalog.h"
#include "engine/open_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentu::data {

namespace CoCtrl {
inline constexpr std::string_view kTable = "Co-Ctrl";
inline constexpr std::string_view kAlias = "co_ctrl";

// The company and its address.
inline constexpr std::string_view co_name = "co_name";     // company name; first heading line
inline constexpr std::string_view addrline1 = "addrline1"; // first address line
inline constexpr std::string_view addrline2 = "addrline2"; // second address line
inline constexpr std::string_view city = "city";           // company city
inline constexpr std::string_view state = "state";         // home state, two capitals
inline constexpr std::string_view zip = "zip";             // company zip code
inline constexpr std::string_view phone_1 = "phone_1";     // primary phone, on the heading
inline constexpr std::string_view phone_2 = "phone_2";     // secondary phone, for reference
inline constexpr std::string_view fax = "fax";             // fax number, on the heading
inline constexpr std::string_view emailaddr = "emailaddr"; // e-mail address or web site (urlxemail)
inline constexpr std::string_view oetype = "oetype";       // RENTAL & STORE, STORE or SERVICE
inline constexpr std::string_view storecd = "storecd";     // this location's store code

// Options, page 1.
inline constexpr std::string_view desclock = "desclock"; // order lines keep the item's description
// new orders show the discount as one total
inline constexpr std::string_view dscnttotal = "dscnttotal";
inline constexpr std::string_view itmnumlkup = "itmnumlkup"; // item lookup by item number only
// the customer of a started order may change
inline constexpr std::string_view acctchngok = "acctchngok";
// empty ship-to takes the bill-to at printing
inline constexpr std::string_view fillship = "fillship";
inline constexpr std::string_view mkxsubrent = "mkxsubrent"; // new X items are marked subrented
// customer searches leave out nolkup customers
inline constexpr std::string_view nocustlkup = "nocustlkup";
inline constexpr std::string_view acctcat = "acctcat"; // category given to new customers
// workstation format installs are stopped
inline constexpr std::string_view wsupdtdone = "wsupdtdone";
// first characters that force an item-number search
inline constexpr std::string_view pnstarters = "pnstarters";
// overbooking opens the subrental confirmation
inline constexpr std::string_view subrentfrm = "subrentfrm";
// saving an order keeps no version snapshot
inline constexpr std::string_view noversave = "noversave";

// Options, page 2.
// receiving without a vendor keeps back orders
inline constexpr std::string_view backorders = "backorders";
// leading workstation-id characters that count in cash keys
inline constexpr std::string_view wsidulen = "wsidulen";
inline constexpr std::string_view taxdeliver = "taxdeliver"; // new orders tax the delivery charge
inline constexpr std::string_view taxwaiver = "taxwaiver";   // new orders tax the damage waiver
inline constexpr std::string_view set2change = "set2change"; // overpayments make change by default
inline constexpr std::string_view utypepayok = "utypepayok"; // user-defined payment types allowed
// never tick the card box from the pay-by code
inline constexpr std::string_view clearpayby = "clearpayby";
inline constexpr std::string_view checklc = "checklc"; // posting checks each line's ledger code
// company-wide inventory and availability files
inline constexpr std::string_view multisite = "multisite";
inline constexpr std::string_view taxcats = "taxcats"; // tax categories and rates in use
// sourcing for other locations, several orders
inline constexpr std::string_view subsource = "subsource";
inline constexpr std::string_view user4order = "user4order"; // saving an order asks for a user
// new orders add the discount back to the taxed amount
inline constexpr std::string_view taxondscnt = "taxondscnt";
inline constexpr std::string_view taxrentals = "taxrentals"; // new orders tax rented items
// the item editor locks the on-hand quantity
inline constexpr std::string_view lockonhand = "lockonhand";
// receiving averages the cost of stock items
inline constexpr std::string_view costavreg = "costavreg";
inline constexpr std::string_view altpricing = "altpricing"; // alternate price sources in use
inline constexpr std::string_view usedlocs = "usedlocs";   // destination categories of lines in use
inline constexpr std::string_view dscntsubs = "dscntsubs"; // new orders discount subrented items
inline constexpr std::string_view taxchrg2 = "taxchrg2";   // new orders tax charge 2
// new orders figure the waiver on discounted prices
inline constexpr std::string_view dscntwaive = "dscntwaive";
// new orders include subrented items in the waiver
inline constexpr std::string_view waiversubs = "waiversubs";
// saving prompts for a missing delivery fee
inline constexpr std::string_view delprompt = "delprompt";

// Options, page 3: year roll and mail.
inline constexpr std::string_view lastrolldt = "lastrolldt"; // date of the last year-end roll
inline constexpr std::string_view addpforms = "addpforms"; // workstations get printer slots 4 to 6
inline constexpr std::string_view smtphost = "smtphost";   // mail server
inline constexpr std::string_view smtpuser = "smtpuser"; // mail user name; fallback sender address
// mail password, encrypted (base64 of nonce and box)
inline constexpr std::string_view smtppswd = "smtppswd";
inline constexpr std::string_view smtpssl = "smtpssl";       // mail connection uses SSL
inline constexpr std::string_view smtpport = "smtpport";     // mail server port; 0 the default
inline constexpr std::string_view forceemail = "forceemail"; // printing an invoice also e-mails it
inline constexpr std::string_view emailivcq = "emailivcq"; // printing an invoice asks about e-mail
inline constexpr std::string_view emailquotq = "emailquotq"; // printing a quote asks about e-mail
// e-fax host; not blank offers the fax numbers
inline constexpr std::string_view efaxhost = "efaxhost";
// mail authentication method, normally blank
inline constexpr std::string_view smtpauth = "smtpauth";
inline constexpr std::string_view smtpsttls = "smtpsttls"; // mail connection starts TLS

// Options, page 4.
// changed common venue: 1 ask, 2 save both, 3 order only
inline constexpr std::string_view newshipop1 = "newshipop1";
inline constexpr std::string_view newshipop2 = "newshipop2"; // the same for a customer's own venue
inline constexpr std::string_view prodprom = "prodprom";     // production asks for a printer
inline constexpr std::string_view prodivcs = "prodivcs"; // production asks about printing invoices
// a No to keeping card details sticks for the order
inline constexpr std::string_view noisno = "noisno";
inline constexpr std::string_view xcupdtqa = "xcupdtqa"; // express copy takes current prices
// Enter on a blank item number starts the lookup
inline constexpr std::string_view noitemdolu = "noitemdolu";

// Options, page 5.
inline constexpr std::string_view itemuids = "itemuids"; // unit ids (serial numbers) in use
inline constexpr std::string_view proswap = "proswap"; // unit ids tested by time window, not by day
// customer search by letters goes to last names
inline constexpr std::string_view lnsearch = "lnsearch";
inline constexpr std::string_view urlxemail = "urlxemail";   // emailaddr is a web site
inline constexpr std::string_view coflatrate = "coflatrate"; // every item at a flat rate
inline constexpr std::string_view mkproper = "mkproper";     // typed names are proper-cased
// client edition: the event order windows
inline constexpr std::string_view naltoacct = "naltoacct";
inline constexpr std::string_view ivcx2q = "ivcx2q"; // RENT mode asks for a second invoice copy
// RENT mode always prints a second copy
inline constexpr std::string_view forceivcx2 = "forceivcx2";
inline constexpr std::string_view taxnewacct = "taxnewacct"; // new customers are taxable
inline constexpr std::string_view invtcats = "invtcats";     // inventory categories in use
// STORE mode asks for a second invoice copy
inline constexpr std::string_view saleivcx2q = "saleivcx2q";
inline constexpr std::string_view saleivcx2 = "saleivcx2"; // STORE mode always prints a second copy
// rental credits need MASTER or ADMIN rights
inline constexpr std::string_view restrictcr = "restrictcr";
// new customers left out of the AR batch report
inline constexpr std::string_view noarbatch = "noarbatch";
// Record Payment may reduce a prior payment
inline constexpr std::string_view ok2lowerpp = "ok2lowerpp";

// Hold reasons and their start states, holds 1 to 6: whyhold(n) and holdstart(n).
std::string whyhold(int n);   // hold reason n; Requires: 1 <= n <= 6
std::string holdstart(int n); // hold box n of a new order starts ticked; Requires: 1 <= n <= 6

// Additional charges 1 to 9: name chrgname(n) and amount misc_chrg(n).
// charge 1; a name with TAX makes it the sales tax
inline constexpr std::string_view chrg1name = "chrg1name";
inline constexpr std::string_view misc_chrg1 = "misc_chrg1"; // sales tax percent
inline constexpr std::string_view chrg2name = "chrg2name";   // charge 2's name
// charge 2: percent of the items, or see usechrg2
inline constexpr std::string_view misc_chrg2 = "misc_chrg2";
inline constexpr std::string_view misc_chrg5 = "misc_chrg5"; // delivery charge up to 500
inline constexpr std::string_view misc_chrg6 = "misc_chrg6"; // delivery charge per 100 above 500
std::string chrgname(int n);  // name of charge n; Requires: 1 <= n <= 9
std::string misc_chrg(int n); // amount or percent of charge n; Requires: 1 <= n <= 9
inline constexpr std::string_view waiveprcnt = "waiveprcnt"; // damage waiver percent of new orders
// charge 2 is an amount per order, not a percent
inline constexpr std::string_view usechrg2 = "usechrg2";
// charge 2 can be turned off per customer
inline constexpr std::string_view chrg2bycus = "chrg2bycus";

// Shipping holidays 1 to 20.
std::string holiday(int n); // "holiday01".."holiday20"; Requires: 1 <= n <= 20

// Remittance address and the invoice heading lines.
inline constexpr std::string_view remitaddr1 = "remitaddr1"; // remittance address, first line
inline constexpr std::string_view remitaddr2 = "remitaddr2"; // remittance address, second line
inline constexpr std::string_view remitcity = "remitcity";   // remittance city
inline constexpr std::string_view remitstate = "remitstate"; // remittance state
inline constexpr std::string_view remitzip = "remitzip";     // remittance zip code
std::string ivccoln(int n); // heading line n of invoices and receipts; Requires: 1 <= n <= 6
// A sales rep's own heading values, as the lines print them ("Phone 555...", "Fax 555...", the
// web line); empty: the company's.
struct HeadingRep {
    std::string phone, fax, web;
};
// The heading lines of the company record `co` stands on, packed from the top: the name, the
// two address lines, the city line (when city, state or zip is given), the phone and fax line
// (always), and the internet line ("Web Site: " or "E-mail Address: " by urlxemail, or the
// rep's web line as stored). At most six; the lines not built are not in the list.
std::vector<std::string> headingLines(const engine::OpenTable& co, const HeadingRep& rep = {});
// Writes headingLines() into ivccoln1 .. ivccoln6 (blank past the last) of the current record,
// without storing it. Whether any line changed.
bool writeHeadingLines(engine::OpenTable& co, const HeadingRep& rep = {});

// Aging controls (read by the printed layouts only).
// days late after which an account is locked
inline constexpr std::string_view lockdays = "lockdays";
std::string aginghdr(int n);  // heading of aging column n; Requires: 1 <= n <= 5
std::string agingdays(int n); // days past due at which column n begins; Requires: 1 <= n <= 5

// Ledger codes of posting.
inline constexpr std::string_view lc_sale = "lc_sale"; // sale lines without a code of their own
inline constexpr std::string_view lc_rent = "lc_rent"; // rental lines without a code of their own
inline constexpr std::string_view lc_tax = "lc_tax";   // sales tax
inline constexpr std::string_view lc_advance = "lc_advance"; // advance payments
inline constexpr std::string_view lc_freight = "lc_freight"; // delivery charge
inline constexpr std::string_view lc_waiver = "lc_waiver";   // damage waiver
inline constexpr std::string_view lc_cash = "lc_cash";       // payments
inline constexpr std::string_view lc_ar = "lc_ar";           // invoice balance
inline constexpr std::string_view lc_chrg2 = "lc_chrg2";     // charge 2
std::string lc_chrg(int n); // ledger code of charge n; Requires: 2 <= n <= 9

// Messages and pick batches.
inline constexpr std::string_view batchnum = "batchnum"; // last pick batch number, three digits
// pick batch in process; blank when none
inline constexpr std::string_view nwbatchnum = "nwbatchnum";
inline constexpr std::string_view showmsg4op = "showmsg4op"; // start-up shows the broadcast message
inline constexpr std::string_view msg4op = "msg4op";         // the broadcast message (memo)
inline constexpr std::string_view ivcmsg = "ivcmsg";         // message on rental invoices (memo)
inline constexpr std::string_view saleivcmsg = "saleivcmsg"; // message on sales receipts (memo)
inline constexpr std::string_view polemsgtop = "polemsgtop"; // pole display greeting, top line
inline constexpr std::string_view polemsgbot = "polemsgbot"; // pole display greeting, bottom line

// Miscellaneous: filtered reports, passwords, sales reps, zips.
// printing an invoice reports the filtered lines
inline constexpr std::string_view rpfiltered = "rpfiltered";
// ask whether to report the filtered lines
inline constexpr std::string_view rpfilterq = "rpfilterq";
// condition over order lines for that report
inline constexpr std::string_view itemfilter = "itemfilter";
inline constexpr std::string_view prevufiltr = "prevufiltr"; // the filtered report shows a preview
inline constexpr std::string_view filtername = "filtername"; // name of that filter, for the user
inline constexpr std::string_view oqnodec = "oqnodec";       // order quantities without decimals
// advancing an order reports the filtered lines
inline constexpr std::string_view advncfltrr = "advncfltrr";
inline constexpr std::string_view pdftype = "pdftype"; // PDF file type, for reference
// company password 1: salted verifier, blank when unset
inline constexpr std::string_view pswd1 = "pswd1";
inline constexpr std::string_view ask4zip = "ask4zip"; // STORE mode asks the zip before an order
inline constexpr std::string_view initemfltr = "initemfltr"; // condition selecting returning items
inline constexpr std::string_view infltrname = "infltrname"; // name of that selection
// pick-list addenda and excluded items in use
inline constexpr std::string_view picktools1 = "picktools1";
inline constexpr std::string_view repneeded = "repneeded"; // saving an order needs a salesperson
// a sales rep is required at the start of an order
inline constexpr std::string_view reprqrd = "reprqrd";
// the store code follows the customer's zip
inline constexpr std::string_view usezip2sto = "usezip2sto";
inline constexpr std::string_view noziplkup = "noziplkup"; // no zip code lookup
// company password 2: salted verifier, blank when unset
inline constexpr std::string_view pswd2 = "pswd2";

// Not on the form.
// window layout: 2 enhanced, 1 standard, 0 never chosen
inline constexpr std::string_view layout = "layout";
inline constexpr std::string_view layoutq = "layoutq";     // every start asks for the layout
inline constexpr std::string_view indexdate = "indexdate"; // date of the last index rebuild
// inventory tables kept in the shared folder
inline constexpr std::string_view shareinvt = "shareinvt";
// no reader; its width marks the widening of the charges
inline constexpr std::string_view salestax = "salestax";

// Value of wsidulen in a new company, and of gvWsIdULen until the record is read.
inline constexpr int kDefaultWsIdULen = 10;

engine::TableDef definition(const CatalogContext& context = {});
// Appends the record a new company starts with: every option off and every text blank, but
// wsidulen at kDefaultWsIdULen. Start-up seeds the rest (oetype, lastrolldt, indexdate).
// Requires: `table` is the company controls table, opened for writing. The pointer ends on the
// new record.
void writeDefaults(engine::OpenTable& table);
} // namespace CoCtrl

namespace WS {
inline constexpr std::string_view kTable = "WS";

inline constexpr std::string_view wsid = "wsid"; // workstation id, upper case; "WS1" on a first run
// RENT, STORE or SERVICE (SALE reads as STORE)
inline constexpr std::string_view startmode = "startmode";
inline constexpr std::string_view date = "date";           // business date of the last daily setup
inline constexpr std::string_view stbal = "stbal";         // opening cash of the last daily setup
inline constexpr std::string_view wsivcprtr = "wsivcprtr"; // invoice and receipt printer
// invoice layout; blank the installation's default
inline constexpr std::string_view wsivcfrm = "wsivcfrm";
inline constexpr std::string_view wsdrawer = "wsdrawer"; // cash drawer's printer name; blank none
inline constexpr std::string_view wsstmtprtr = "wsstmtprtr"; // statement printer
inline constexpr std::string_view wsstmtfrm = "wsstmtfrm";   // statement layout
// default printer; blank the system's default
inline constexpr std::string_view wsrptprtr = "wsrptprtr";
// start-up shows the workstation message
inline constexpr std::string_view showmsg4op = "showmsg4op";
inline constexpr std::string_view msg4op = "msg4op"; // the workstation message (memo)
// a scanned item number sets the quantity to 1
inline constexpr std::string_view scangun = "scangun";
inline constexpr std::string_view skipprevu = "skipprevu"; // invoices print without preview
// printer that makes PDF files; "*" the usual one
inline constexpr std::string_view pdfprinter = "pdfprinter";
// layout printed into PDFs; blank "InvoiceP"
inline constexpr std::string_view pdffrmnam = "pdffrmnam";
// folder of the PDFs; blank the temp folder
inline constexpr std::string_view pdffolder = "pdffolder";
// PDF file name; blank the layout, "*" the order number
inline constexpr std::string_view pdffname = "pdffname";
inline constexpr std::string_view poleptrnam = "poleptrnam"; // pole display as a printer name
// pole display port; before the printer name
inline constexpr std::string_view poleptrpor = "poleptrpor";
// this workstation's pole greeting, top line
inline constexpr std::string_view polemsgtop = "polemsgtop";
// this workstation's pole greeting, bottom line
inline constexpr std::string_view polemsgbot = "polemsgbot";
// sender name of e-mails; blank the store code
inline constexpr std::string_view emailname = "emailname";
// sender address; blank the SMTP user name
inline constexpr std::string_view emailaddr = "emailaddr";
// layout of production's internal invoices
inline constexpr std::string_view proivcfrm = "proivcfrm";
// layout of the A/R balance invoice; blank "invoiceA"
inline constexpr std::string_view arbivcfrm = "arbivcfrm";
// window shown first: 1 customer .. 5 items
inline constexpr std::string_view startform = "startform";
inline constexpr std::string_view xprescopy = "xprescopy"; // copying an order asks nothing
inline constexpr std::string_view poladj1 = "poladj1"; // no reader; marks the widened pole fields

// Printer slots: 1 to 3 always, 4 to 6 only when start-up added them for the company's addpforms.
std::string knownas(int n);  // "p<n>knownas": name the slot is offered under; blank leaves it empty
std::string sysname(int n);  // "p<n>sysname": the slot's printer
std::string formname(int n); // "p<n>formname": the layout the slot prints
std::string logorn(int n);   // "p<n>logorn": pictures record of the slot's logo; slots 1 to 3 only

engine::TableDef definition(const CatalogContext& context = {});
// The columns of printer slots 4 to 6, which start-up adds to a workstation record only while the
// company's addpforms is set; definition() leaves them out.
std::vector<engine::FieldDef> addedPrintSlots();
} // namespace WS

} // namespace zentu::data
