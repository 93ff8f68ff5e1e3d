/*
 * Defines the stock order and vendor tables and hands out vendor account numbers. The definitions
 * are plain data that the list at the end passes on as function pointers, together with each
 * table's folder. Adding a vendor works on an open table: the highest number is looked up through
 * the acctnum tag, raised by one and written back as a new record within a single transaction.
 */
#include "data/purchasing.h"

#include "data/definition_helpers.h"

#include "engine/store.h"
#include "engine/text.h"

#include <cassert>
#include <cstdio>

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::dateTimeField;
using engine::FieldDef;
using engine::logicalField;
using engine::numField;

namespace StkOrder {

engine::TableDef definition(const CatalogContext&) {
    // The codeitem key is 12 + 15 = 27 characters: the order code keeps its padding, so the item
    // number starts at the same place in every key.
    return {str(kTable),
            {
                charField(str(stkordcd), 12),
                dateTimeField(str(timestamp)),
                charField(str(part_numbr), 15),
                charField(str(desc), 45),
                numField(str(on_hand), 7),
                numField(str(on_order), 7),
                numField(str(reord_levl), 7),
                numField(str(reord_qty), 7),
                numField(str(caseqty), 7),
                numField(str(cost), 10, 5),
                numField(str(price), 10, 2),
                dateField(str(last_order)),
                dateField(str(last_rcpt)),
                logicalField(str(applied)),
                logicalField(str(received)),
                logicalField(str(kit)),
                charField(str(vendor_cd1), 6),
                charField(str(vndr1pnum), 20),
            },
            {
                {"codeitem", "stkordcd + part_numbr", ""},
                {"ucode", "stkordcd", "not received", true},
            }};
}

} // namespace StkOrder

namespace Vendor {

std::string month(int n) {
    assert(n >= 1 && n <= 12);
    // Months count from 1 and the array from 0, so month 1 reads kMonths[0].
    return std::string(kMonths[n - 1]);
}
std::string pymonth(int n) {
    return "py" + month(n);
}

engine::TableDef definition(const CatalogContext&) {
    std::vector<FieldDef> f = {
        charField(str(acctnum), 6),     charField(str(accttype), 10),
        charField(str(typeabbr), 2),    charField(str(accttypnum), 8),
        charField(str(company), 35),    charField(str(dear), 10),
        charField(str(firstname), 15),  charField(str(middlei), 1),
        charField(str(lastname), 29),   charField(str(jobtitle), 29),
        charField(str(addr1), 29),      charField(str(addr2), 29),
        charField(str(city), 20),       charField(str(state), 2),
        charField(str(zip), 10),        charField(str(phone), 14),
        charField(str(ext), 6),         charField(str(phone2), 14),
        charField(str(ext2), 6),        charField(str(fax), 14),
        charField(str(emailaddr), 50),  charField(str(lockedacct), 1),
        charField(str(typepaycd), 10),  charField(str(typepay), 30),
        charField(str(termscd), 10),    charField(str(terms), 30),
        numField(str(pctdiscnt), 4, 1), numField(str(crlimit), 10, 2),
    };
    // Two separate loops keep this year's twelve amounts together, followed by last year's twelve.
    // With the 28 fields above and the two below, the table has 54 fields.
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(month(n), 12, 2));
    for (int n = 1; n <= 12; ++n)
        f.push_back(numField(pymonth(n), 12, 2));
    f.push_back(charField(str(acctnum4us), 20));
    f.push_back(logicalField(str(backorders)));
    // The name and company tags hold upper-case keys, so a search through them must use upper-case
    // text.
    return {str(kTable),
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
    // The account number is not set here and so stays blank from appendBlank. The combined field
    // is written as VN and six blanks, which fills its eight characters.
    table.replace({{accttype, engine::Value("VENDOR")},
                   {typeabbr, engine::Value("VN")},
                   {accttypnum, engine::Value("VN      ")}});
    if (table.buffering() == engine::Buffering::Row)
        table.update();
}

std::string nextNumber(std::string_view highest) {
    char buffer[32];
    // Zero padding makes text order agree with number order, which the lookup by tag depends on:
    // "000041" gives "000042", and blank gives "000001".
    std::snprintf(buffer, sizeof buffer, "%06lld", engine::numberValue(highest) + 1);
    return buffer;
}

std::string claimNextVendor(engine::OpenTable& vendors) {
    const std::string formerOrder = vendors.order();
    std::string number;
    std::int64_t recno = 0;
    {
        // The transaction must begin before the highest number is read; if it began only at the
        // append, two workstations could read the same number first.
        engine::StoreTransaction claim(vendors.store());
        // In this order the last record carries the highest number. The placeholder's blank number
        // sorts before digits, so it comes last only while there is no real vendor, and the first
        // one then gets 000001.
        vendors.setOrder(acctnum);
        vendors.goBottom();
        number = nextNumber(vendors.eof() ? std::string() : vendors.text(acctnum));
        vendors.append({{str(acctnum), engine::Value(number)},
                        {str(accttype), engine::Value("VENDOR")},
                        {str(typeabbr), engine::Value("VN")},
                        {str(accttypnum), engine::Value("VN" + number)}});
        // The record number is kept because the caller's order is restored afterwards, and go()
        // then returns to the new vendor whatever that order is.
        recno = vendors.recno();
        claim.commit();
    }
    vendors.setOrder(formerOrder);
    vendors.go(recno);
    return number;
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
