#include "data/purchasing.h"

#include <array>
#include <cassert>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::FieldDef;
using engine::logicalField;
using engine::numField;

namespace {

std::string s(std::string_view name) {
    return std::string(name);
}

} // namespace

namespace StkOrder {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {
                charField(s(stkordcd), 12),
                dateTimeField(s(timestamp)),
                charField(s(part_numbr), 15),
                charField(s(desc), 45),
                numField(s(on_hand), 7),
                numField(s(on_order), 7),
                numField(s(reord_levl), 7),
                numField(s(reord_qty), 7),
                numField(s(caseqty), 7),
                numField(s(cost), 10, 5),
                numField(s(price), 10, 2),
                dateField(s(last_order)),
                dateField(s(last_rcpt)),
                logicalField(s(applied)),
                logicalField(s(received)),
                logicalField(s(kit)),
                charField(s(vendor_cd1), 6),
                charField(s(vndr1pnum), 20),
            },
            {
                {"codeitem", "stkordcd + part_numbr", ""},
                {"ucode", "stkordcd", "not received", true},
            }};
}

} // namespace StkOrder

namespace Vendor {

std::string month(int n) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    assert(n >= 1 && n <= 12);
    return std::string(kMonths[n - 1]);
}
std::string pymonth(int n) {
    return "py" + month(n);
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(s(acctnum), 6),    charField(s(accttype), 10),  charField(s(typeabbr), 2),
        charField(s(accttypnum), 8), charField(s(company), 35),   charField(s(dear), 10),
        charField(s(firstname), 15), charField(s(middlei), 1),    charField(s(lastname), 29),
        charField(s(jobtitle), 29),  charField(s(addr1), 29),     charField(s(addr2), 29),
        charField(s(city), 20),      charField(s(state), 2),      charField(s(zip), 10),
        charField(s(phone), 14),     charField(s(ext), 6),        charField(s(phone2), 14),
        charField(s(ext2), 6),       charField(s(fax), 14),       charField(s(emailaddr), 50),
        charField(s(lockedacct), 1), charField(s(typepaycd), 10), charField(s(typepay), 30),
        charField(s(termscd), 10),   charField(s(terms), 30),     numField(s(pctdiscnt), 4, 1),
        numField(s(crlimit), 10, 2),
    };
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(month(n), 12, 2));
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(pymonth(n), 12, 2));
    f.push_back(charField(s(acctnum4us), 20));
    f.push_back(logicalField(s(backorders)));
    return {s(kTable),
            std::move(f),
            {
                {"acctnum", "acctnum", ""},
                {"zip", "zip", ""},
                {"ln", "upper(lastname)", ""},
                {"co", "upper(company)", ""},
                {"phone", "phone", ""},
            }};
}

void writePlaceholder(engine::OpenTable& table) {
    table.appendBlank();
    table.replace({{accttype, engine::Value("VENDOR")},
                   {typeabbr, engine::Value("VN")},
                   {accttypnum, engine::Value("VN      ")}});
    if (table.buffering() == engine::Buffering::Row)
        table.update();
}

} // namespace Vendor

std::vector<TableEntry> purchasingTables() {
    return {
        // Made by start-up when missing.
        {StkOrder::kTable, Folder::Inventory, &StkOrder::definition, 26, false},
        {Vendor::kTable, Folder::Inventory, &Vendor::definition, 7, true},
    };
}

} // namespace zentu::data
