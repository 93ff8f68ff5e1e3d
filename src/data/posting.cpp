#include "data/posting.h"

#include <array>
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

std::string s(std::string_view name) {
    return std::string(name);
}

// Amounts of the posting tables: two decimals, room for any order total.
FieldDef money(std::string_view name) {
    return numField(s(name), 12, 2);
}

} // namespace

namespace IvcMas {

std::string monthpmt(int month) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    assert(month >= 1 && month <= 12);
    return std::string(kMonths[month - 1]) + "pmt";
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(s(invoicenbr), 7),
        charField(s(custnumbr), 6),
        dateField(s(invoicedt)),
        dateField(s(duedt)),
        charField(s(terms), 30),
        charField(s(ponumbr), 20),
        charField(s(billaddr1), 35),
        charField(s(salesman), 3),
        numField(s(commission), 10, 2),
        numField(s(commispaid), 10, 2),
        numField(s(margin), 12, 2),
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
    for (int month = 1; month <= 12; ++month)
        f.push_back(money(monthpmt(month)));
    f.insert(f.end(), {money(balance), money(newbalance), money(newpayment), money(newdscnt),
                       charField(s(agecat), 12), dateField(s(agingdt))});
    return {s(kTable),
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

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(invoicenbr), 7),
                charField(s(custnumbr), 6),
                dateField(s(invoicedt)),
                charField(s(salesman), 3),
                numField(s(comission), 10, 2),
                money(netsaleamt),
                money(tax),
                money(shipping),
                money(total),
                money(payment),
                money(balance),
                money(cumbalance),
                numField(s(margin), 12, 2),
                charField(s(billaddr1), 35),
                charField(s(ivctype), 1),
                charField(s(shipto), 35),
                charField(s(cateraccno), 6),
                charField(s(caterco), 35),
                numField(s(caterprcnt), 6, 2),
                money(rentamt),
                money(saleamt),
                money(subrentamt),
                money(catercomm),
                charField(s(orderedby), 30),
                money(waiveramt),
                money(dscntamt),
                numField(s(rentdscnt), 11, 2),
                numField(s(saledscnt), 11, 2),
                numField(s(miscchrg2), 11, 2),
                charField(s(taxcat), 10),
                numField(s(taxrate), 5, 2),
                charField(s(storecd), 5),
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

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(invoicenbr), 7),
                charField(s(custnumbr), 6),
                dateField(s(transdate)),
                charField(s(referncnbr), 20),
                dateField(s(duedate)),
                money(transamnt),
                charField(s(trancode), 2),
                charField(s(note), 50),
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

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(invoicenbr), 7),
                charField(s(custnumbr), 6),
                charField(s(trancode), 2),
                dateField(s(trandt)),
                charField(s(custname), 35),
                charField(s(chknum), 10),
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

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable), {charField(s(lc), 5), charField(s(acctname), 35)}, {{"lc", "lc", ""}}};
}

} // namespace LdgrMstr

namespace Ledger {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(lc), 5),
                numField(s(quantity), 10, 2),
                // Four decimals: item rows keep the rounding of a four-decimal posting.
                numField(s(amount), 14, 4),
                dateField(s(trandt)),
                charField(s(ivcnum), 7),
                charField(s(acctnum), 6),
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

std::string cashrptKey(const CatalogContext& context) {
    if (!context.wsidulen)
        return "date8(timestamp) + upper(wsid + typepay) + acctnum + invoicenbr";
    return "date8(timestamp) + upper(left(wsid, " + std::to_string(*context.wsidulen) +
           ") + typepay) + acctnum + invoicenbr";
}

engine::TableDef definition(const CatalogContext& context) {
    return {s(kTable),
            {
                charField(s(userid), 10),
                charField(s(wsid), 10),
                charField(s(invoicenbr), 7),
                charField(s(acctnum), 6),
                money(payment),
                charField(s(typepay), 10),
                money(change),
                dateTimeField(s(timestamp)),
            },
            {
                {"cashrpt", cashrptKey(context), ""},
                {"ivcnum", "invoicenbr", ""},
                {"dttype", "date8(timestamp) + upper(typepay)", ""},
                {"typeivc", "upper(typepay) + invoicenbr", ""},
            }};
}

} // namespace CashTrns

namespace Repeats {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(order2copy), 7),
                charField(s(acctnum), 6),
                charField(s(acctnam), 35),
                numField(s(frequency), 4),
                charField(s(periodname), 10),
                memoField(s(perioddesc)),
                numField(s(bkoffset), 4),
                numField(s(ivcoffset), 4),
                dateField(s(nextbkdt)),
                dateField(s(nextivcdt)),
                dateField(s(nextstdt)),
                dateField(s(nextendt)),
                charField(s(ordernumbr), 7),
                dateField(s(bkdt)),
                dateField(s(ivcdt)),
                dateField(s(stdt)),
                dateField(s(endt)),
            },
            {
                {"nextbkdt", "nextbkdt", "not empty(nextbkdt)"},
                {"nextivcdt", "nextivcdt", "not empty(nextivcdt)"},
            }};
}

} // namespace Repeats

namespace ToPost {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(ordernumbr), 7),
                charField(s(force), 1),
                charField(s(posted), 1),
                charField(s(batchnum), 3),
                money(shipivctot),
            },
            {
                {"topost01", "posted", ""},
                {"topost02", "ordernumbr", ""},
            }};
}

} // namespace ToPost

namespace carton {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(shipper), 20),    charField(s(pickupnum), 20),
                charField(s(tracknum), 30),   charField(s(ordernum), 7),
                numField(s(cartonnum), 4),    dateField(s(date)),
                numField(s(itemcnt), 5),      numField(s(weight), 8, 2),
                charField(s(service), 20),    numField(s(srvcchrg), 10, 2),
                numField(s(codchrg), 10, 2),  numField(s(ctchrg), 10, 2),
                charField(s(longtrknum), 40), money(codamount),
                charField(s(company), 35),    charField(s(addr1), 35),
                charField(s(addr2), 35),      charField(s(city), 25),
                charField(s(state), 2),       charField(s(zip), 10),
            },
            {{"carton02", "ordernum", ""}}};
}

} // namespace carton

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
        // Made by the shipping program, in the batches subfolder of the start-in folder.
        {carton::kTable, Folder::StartIn, &carton::definition, 0, false},
    };
}

} // namespace zentu::data
