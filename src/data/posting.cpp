/*
 * Builds, in code, the layouts of the posting tables: a name, a list of fields and a list of index
 * tags, each tag being a name, a key expression and an optional filter. The definition functions
 * share one signature, so postingTables can hold pointers to them and leave the building to
 * whoever calls them with a context. Most layouts are fixed lists; CashTrns takes a key from the
 * context, NoPost starts from ToPost, and MstrPay copies its field types from Order. Inside each
 * namespace an unqualified name such as balance or tax means that table's own constant, so a line
 * moved between namespaces may name another field.
 */
#include "data/posting.h"

#include "data/definition_helpers.h"
#include "data/orders.h"

#include <algorithm>
#include <cassert>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::FieldDef;
using engine::memoField;
using engine::numField;
using engine::TagDef;

namespace {

// Amounts of the posting tables: two decimals, room for any order total.
FieldDef money(std::string_view name) {
    return numField(str(name), 12, 2);
}

} // namespace

namespace IvcMas {

// Month 1 picks entry 0 of kMonths and month 12 entry 11, so 1 gives "janpmt". The assert vanishes
// in builds with NDEBUG, which leaves the range to the caller.
std::string monthpmt(int month) {
    assert(month >= 1 && month <= 12);
    return std::string(kMonths[month - 1]) + "pmt";
}

// The fields are gathered in three steps because the twelve month names are computed: 20 fixed
// fields, then 12 months, then 6 more, 38 in all. The months therefore stand between cumpaymnts
// and balance.
engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(str(invoicenbr), 7),
        charField(str(custnumbr), 6),
        dateField(str(invoicedt)),
        dateField(str(duedt)),
        charField(str(terms), 30),
        charField(str(ponumbr), 20),
        charField(str(billaddr1), 35),
        charField(str(salesman), 3),
        numField(str(commission), 10, 2),
        numField(str(commispaid), 10, 2),
        numField(str(margin), 12, 2),
        money(cumnontax),
        money(cumtaxable),
        money(cumtax),
        money(cumship),
        money(cummiscdeb),
        money(cummisccrd),
        money(tax),
        money(invoicetot),
        money(cumpaymnts),
    };
    // Uses monthpmt for the names, so code that reaches a month's field through the same function
    // cannot drift from the layout.
    for (int month = 1; month <= 12; ++month)
        f.push_back(money(monthpmt(month)));
    f.insert(f.end(), {money(balance), money(newbalance), money(newpayment), money(newdscnt),
                       charField(str(agecat), 12), dateField(str(agingdt))});
    // Keys join fixed-width fields: custnumbr (6) and invoicenbr (7) make 13 characters, so a
    // search on the first six finds a customer's invoices together. The openonly tag has the same
    // key as acctinvc but drops rows whose balance is 0; a negative balance, which is a credit,
    // stays in.
    return {str(kTable),
            std::move(f),
            {
                {"acctinvc", "custnumbr + invoicenbr", ""},
                {"cnaminvc", "billaddr1 + invoicenbr", ""},
                {"datecnum", "date8(invoicedt) + billaddr1", ""},
                {"invcacct", "invoicenbr + custnumbr", ""},
                {"openonly", "custnumbr + invoicenbr", "balance <> 0"},
            }};
}

} // namespace IvcMas

namespace IvcRecap {

// Three tags group the rows for listing by sales person, tax category or store. The salesrep tag
// leaves out rows without a salesman and caterer leaves out accounts whose number is 0, such as
// "000000", while storerpt has no filter and so also holds rows with a blank store code.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(invoicenbr), 7),
                charField(str(custnumbr), 6),
                dateField(str(invoicedt)),
                charField(str(salesman), 3),
                numField(str(comission), 10, 2),
                money(netsaleamt),
                money(tax),
                money(shipping),
                money(total),
                money(payment),
                money(balance),
                money(cumbalance),
                numField(str(margin), 12, 2),
                charField(str(billaddr1), 35),
                charField(str(ivctype), 1),
                charField(str(shipto), 35),
                charField(str(cateraccno), 6),
                charField(str(caterco), 35),
                numField(str(caterprcnt), 6, 2),
                money(rentamt),
                money(saleamt),
                money(subrentamt),
                money(catercomm),
                charField(str(orderedby), 30),
                money(waiveramt),
                money(dscntamt),
                numField(str(rentdscnt), 11, 2),
                numField(str(saledscnt), 11, 2),
                numField(str(miscchrg2), 11, 2),
                charField(str(taxcat), 10),
                numField(str(taxrate), 5, 2),
                charField(str(storecd), 5),
            },
            {
                {"histrpt", "date8(invoicedt) + custnumbr + invoicenbr", ""},
                {"ivcnum", "invoicenbr", ""},
                {"salesrep", "salesman + invoicenbr", "not empty(salesman)"},
                {"taxcats", "taxcat + date8(invoicedt)", ""},
                {"caterer", "cateraccno + invoicenbr", "val(cateraccno) <> 0"},
                {"storerpt", "storecd + invoicenbr", ""},
            }};
}

} // namespace IvcRecap

namespace ARTrns {

// The td tag orders by the date itself; the other date keys pass it through date8 because they
// join it to character fields. In ivctc the code follows the invoice number, so one search can
// find, for example, the "PY" rows of a single invoice.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(invoicenbr), 7),
                charField(str(custnumbr), 6),
                dateField(str(transdate)),
                charField(str(referncnbr), 20),
                dateField(str(duedate)),
                money(transamnt),
                charField(str(trancode), 2),
                charField(str(note), 50),
            },
            {
                {"td", "transdate", ""},
                {"ivctc", "invoicenbr + trancode", ""},
                {"accivct2", "custnumbr + invoicenbr + date8(transdate) + trancode", ""},
                {"tdivc", "date8(transdate) + invoicenbr", ""},
                {"custchk", "custnumbr + referncnbr", ""},
            }};
}

} // namespace ARTrns

namespace ARRecap {

// The pmtrpt1 tag holds payments and discounts only, ordered by day, check, customer and invoice,
// so that what one check settled on a day stands together. A row with another code, such as "IN",
// is not reachable through it.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(invoicenbr), 7),
                charField(str(custnumbr), 6),
                charField(str(trancode), 2),
                dateField(str(trandt)),
                charField(str(custname), 35),
                charField(str(chknum), 10),
                money(payamt),
                money(discount),
                money(credit),
                money(debit),
                money(tax),
                money(invoiceamt),
            },
            {
                {"tdivc", "date8(trandt) + invoicenbr", ""},
                {"ivcacctc", "invoicenbr + custnumbr + trancode", ""},
                {"tdaccchk", "date8(trandt) + custnumbr + chknum", ""},
                {"pmtrpt1", "date8(trandt) + chknum + custnumbr + invoicenbr",
                 "trancode = \"PY\" or trancode = \"DS\""},
            }};
}

} // namespace ARRecap

namespace LdgrMstr {

// The code is five characters wide here and in Ledger, so a Ledger row's lc can be looked up
// through this tag as it stands. Change both widths together.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable), {charField(str(lc), 5), charField(str(acctname), 35)}, {{"lc", "lc", ""}}};
}

} // namespace LdgrMstr

namespace Ledger {

// The first two tags hold the same three parts in a different order: dtlcivc keeps a day's rows of
// one ledger code together, dtivclc a day's rows of one invoice. The lcivc and ivclc tags are the
// same pair without the date.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(lc), 5),
                numField(str(quantity), 10, 2),
                // Four decimals: item rows keep the rounding of a four-decimal posting.
                numField(str(amount), 14, 4),
                dateField(str(trandt)),
                charField(str(ivcnum), 7),
                charField(str(acctnum), 6),
            },
            {
                {"dtlcivc", "date8(trandt) + lc + ivcnum", ""},
                {"dtivclc", "date8(trandt) + ivcnum + lc", ""},
                {"lcivc", "lc + ivcnum", ""},
                {"ivclc", "ivcnum + lc", ""},
            }};
}

} // namespace Ledger

namespace CashTrns {

// Returns the text of a key expression, not a key value. With wsidulen 3 it is "date8(timestamp) +
// upper(left(wsid, 3) + typepay) + acctnum + invoicenbr", so workstations that share their first
// three characters fall into one group. The part taken from wsid is then 3 characters instead of
// 10 and what follows moves forward, so a search value for cashrpt must be built with the same
// length.
std::string cashrptKey(const CatalogContext& context) {
    // Tests whether the setting is present, not whether its value is nonzero.
    if (!context.wsidulen)
        return "date8(timestamp) + upper(wsid + typepay) + acctnum + invoicenbr";
    return "date8(timestamp) + upper(left(wsid, " + std::to_string(*context.wsidulen) +
           ") + typepay) + acctnum + invoicenbr";
}

// The context matters for the cashrpt key alone; the fields and the other tags are the same for
// every company. Pay types are upper-cased in the keys, so a search value must be upper-cased too.
engine::TableDef definition(const CatalogContext& context) {
    return {str(kTable),
            {
                charField(str(userid), 10),
                charField(str(wsid), 10),
                charField(str(invoicenbr), 7),
                charField(str(acctnum), 6),
                money(payment),
                charField(str(typepay), 10),
                money(change),
                dateTimeField(str(timestamp)),
            },
            {
                {"cashrpt", cashrptKey(context), ""},
                {"ivcnum", "invoicenbr", ""},
                {"dttype", "date8(timestamp) + upper(typepay)", ""},
                {"typeivc", "upper(typepay) + invoicenbr", ""},
            }};
}

} // namespace CashTrns

namespace CommitWatch {

// A log that is only added to needs no tag: its rows stand in the order they were written.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable), {dateTimeField(str(timestamp)), charField(str(msg), 150)}, {}};
}

} // namespace CommitWatch

namespace Repeats {

// Both tags skip schedules whose date is empty, so a schedule without a next booking date does not
// turn up in a walk along nextbkdt. Clearing the date is thus enough to take a schedule out of
// that walk, while its row stays in the table.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(order2copy), 7),
                charField(str(acctnum), 6),
                charField(str(acctnam), 35),
                numField(str(frequency), 4),
                charField(str(periodname), 10),
                memoField(str(perioddesc)),
                numField(str(bkoffset), 4),
                numField(str(ivcoffset), 4),
                dateField(str(nextbkdt)),
                dateField(str(nextivcdt)),
                dateField(str(nextstdt)),
                dateField(str(nextendt)),
                charField(str(ordernumbr), 7),
                dateField(str(bkdt)),
                dateField(str(ivcdt)),
                dateField(str(stdt)),
                dateField(str(endt)),
            },
            {
                {"nextbkdt", "nextbkdt", "not empty(nextbkdt)"},
                {"nextivcdt", "nextivcdt", "not empty(nextivcdt)"},
            }};
}

} // namespace Repeats

namespace NewReps {

engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(ordernumbr), 7),
                charField(str(custnumbr), 6),
                charField(str(custname), 35),
                dateField(str(startdate)),
                dateField(str(enddate)),
            },
            {}};
}

} // namespace NewReps

namespace PostList {

// The name is 33 wide, two less than acctnam in Repeats, so a longer name loses its end here.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(ordernumbr), 7),
                charField(str(acctnum), 6),
                charField(str(acctnam), 33),
            },
            {}};
}

} // namespace PostList

namespace ToPost {

// The topost01 key is the one-character mark alone, which gathers the rows still to be posted
// (blank) apart from those marked "N". The topost02 tag finds an order whatever its mark.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(ordernumbr), 7),
                charField(str(force), 1),
                charField(str(posted), 1),
                charField(str(batchnum), 3),
                money(shipivctot),
            },
            {
                {"topost01", "posted", ""},
                {"topost02", "ordernumbr", ""},
            }};
}

} // namespace ToPost

namespace NoPost {

// Starting from ToPost's definition keeps the two field lists equal, so a field added there
// appears here as well and rows can be copied across field by field.
engine::TableDef definition(const CatalogContext& context) {
    engine::TableDef def = ToPost::definition(context);
    def.name = str(kTable);
    // Replaces both inherited tags. A tag on posted would sort nothing here, since the copied rows
    // all carry "N".
    def.tags = {{"nopost", "ordernumbr", ""}};
    return def;
}

} // namespace NoPost

namespace MstrPay {

// Yields 84 names: 53 listed first, 6 whyhold and 6 orderhold names, then 19 more. The sequence is
// the field order of the work table, so inserting a name shifts the fields after it.
std::vector<std::string> orderFields() {
    std::vector<std::string> fields = {
        "ordernumbr", "custnumbr",  "billco",     "billln",     "billfn",    "billmi",
        "billaddr1",  "billaddr2",  "billcity",   "billstate",  "billzip",   "billphone",
        "shiptonum",  "shipco",     "shipln",     "shipfn",     "shipmi",    "shipaddr1",
        "shipaddr2",  "shipcity",   "shipstate",  "shipzip",    "shipphone", "orderdt",
        "cleardt",    "cleartm",    "pickdt",     "toshipdt",   "shippeddt", "invoicedt",
        "instoredt",  "weardt",     "duedate",    "jobnbr",     "weight",    "termscd",
        "terms",      "invoicenbr", "typepay",    "status",     "cnum",      "shipviacd",
        "shipvia",    "prcntdscnt", "freight",    "itemtotal",  "taxedamt",  "ordtot",
        "margin",     "priorpmt",   "payment",    "change",     "balance"};
    for (int n = 1; n <= 6; ++n)
        fields.push_back(Order::whyhold(n));
    for (int n = 1; n <= 6; ++n)
        fields.push_back(Order::orderhold(n));
    for (const char* name :
         {"rentamt", "saleamt", "eventst", "eventen", "cateraccno", "caterco", "refno", "area",
          "mappage", "eventtype", "honoree", "age", "source", "confirmed", "ticktype", "sttm",
          "entm", "driverout", "driverin"})
        fields.emplace_back(name);
    return fields;
}

// Looks up each name of orderFields in Order's definition for the same context and copies that
// field whole, so a width changed in Order carries over. Four fields of its own follow, which
// makes 88. The tags need ordernumbr, billco, billln and instoredt, so these names must stay in
// orderFields.
engine::TableDef definition(const CatalogContext& context) {
    const engine::TableDef order = Order::definition(context);
    engine::TableDef def{str(kTable), {}, {}};
    for (const std::string& name : orderFields()) {
        const auto found = std::find_if(order.fields.begin(), order.fields.end(),
                                        [&](const FieldDef& f) { return f.name == name; });
        // A name in orderFields must be a field of Order under every context this is called with;
        // the copy below relies on it.
        assert(found != order.fields.end());
        def.fields.push_back(*found);
    }
    def.fields.push_back(numField(str(stpayment), 10, 2));
    def.fields.push_back(charField(str(sttypepay), 10));
    def.fields.push_back(numField(str(statdigit), 1));
    def.fields.push_back(numField(str(due), 10, 2));
    // Turns the status into one leading character. Open order 0001234 gets the key "10001234" and
    // the same order once posted "80001234", so a change of statdigit moves the row to another
    // group, and a search must begin with the digit.
    const std::string digit = "str(statdigit, 1) + ";
    const std::string dateColn = "date8(instoredt) + upper(billco) + upper(billln)";
    const std::string notHeld = "not orderhold1";
    // Three orderings, each present twice with the same key: once for all rows and once without
    // the orders that have orderhold1 set. Held orders can so be hidden or shown without changing
    // the sequence of the rest. The names are upper-cased in the keys, so search text must be too.
    def.tags = {
        {"ordernumbr", digit + "ordernumbr", ""},
        {"ordernumnw", digit + "ordernumbr", notHeld},
        {"lastname", digit + "upper(billln)", ""},
        {"lastnamenw", digit + "upper(billln)", notHeld},
        {"dtcoln", digit + dateColn, ""},
        {"dtcolnnw", digit + dateColn, notHeld},
    };
    return def;
}

} // namespace MstrPay

namespace carton {

// The names and widths here have to agree with the file the shipping program writes. The one tag,
// on ordernum, brings an order's cartons together; cartonnum is not in the key, so it does not set
// their order within the group.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(shipper), 20),    charField(str(pickupnum), 20),
                charField(str(tracknum), 30),   charField(str(ordernum), 7),
                numField(str(cartonnum), 4),    dateField(str(date)),
                numField(str(itemcnt), 5),      numField(str(weight), 8, 2),
                charField(str(service), 20),    numField(str(srvcchrg), 10, 2),
                numField(str(codchrg), 10, 2),  numField(str(ctchrg), 10, 2),
                charField(str(longtrknum), 40), money(codamount),
                charField(str(company), 35),    charField(str(addr1), 35),
                charField(str(addr2), 35),      charField(str(city), 25),
                charField(str(state), 2),       charField(str(zip), 10),
            },
            {{"carton02", "ordernum", ""}}};
}

} // namespace carton

// Holds the addresses of the definition functions, so no layout is built until an entry is used.
// Default arguments do not apply through a pointer, so the caller must pass a context explicitly.
// CommitWatch, NewReps, PostList and NoPost are not entered here. The carton entry names just the
// control folder; the subfolder is kept apart in carton::kSubfolder.
std::vector<TableEntry> postingTables() {
    return {
        {IvcRecap::kTable, Folder::Data, &IvcRecap::definition, 1, true},
        {ARTrns::kTable, Folder::Data, &ARTrns::definition, 2, true},
        {ARRecap::kTable, Folder::Data, &ARRecap::definition, 3, true},
        {IvcMas::kTable, Folder::Data, &IvcMas::definition, 4, true},
        {CashTrns::kTable, Folder::Data, &CashTrns::definition, 15, true},
        {LdgrMstr::kTable, Folder::Data, &LdgrMstr::definition, 17, true},
        {Ledger::kTable, Folder::Data, &Ledger::definition, 18, true},
        {Repeats::kTable, Folder::Data, &Repeats::definition, 23, true},
        {ToPost::kTable, Folder::Data, &ToPost::definition, 0, true},
        // Made by the shipping program, in the batches subfolder of the control folder.
        {carton::kTable, Folder::Control, &carton::definition, 0, false},
        {MstrPay::kTable, Folder::Temp, &MstrPay::definition, 0, false},
    };
}

} // namespace zentu::data
