#include "data/settings.h"

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::logicalField;
using engine::memoField;

namespace {

std::string s(std::string_view name) {
    return std::string(name);
}

} // namespace

namespace Lookup {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {charField(s(lucategory), 10), charField(s(lucode), 10), charField(s(ludata), 100)},
            {
                {"colors", "lucategory + lucode", "upper(lucategory) = \"VALIDCOLOR\""},
                {"colornum", "lucategory + lucode", "upper(lucategory) = \"COLORNUM\""},
                {"colorcodes", "lucategory + lucode", "upper(lucategory) = \"COLORCODES\""},
                {"catterms", "lucategory + lucode", "upper(lucategory) = \"TERMS\""},
                {"catpayby", "lucategory + lucode", "upper(lucategory) = \"PAYBY\""},
                {"catshipby", "lucategory + lucode", "upper(lucategory) = \"SHIPBY\""},
                {"catonly", "upper(lucategory) + num(recno, 5)", ""},
                {"ucat", "upper(lucategory)", "", true},
                {"lucode", "lucode", ""},
            }};
}

} // namespace Lookup

namespace Zip {

engine::TableDef definition(const CatalogContext&) {
    return {s(kTable),
            {charField(s(zip), 10), charField(s(city), 15), charField(s(state), 2)},
            {
                {"zip", "zip", ""},
                {"stcitz", "upper(left(state, 2) + city) + zip", ""},
            }};
}

} // namespace Zip

namespace zip2store {

engine::TableDef definition(const CatalogContext&) {
    // The zip is keyed on its first five characters once trimmed, so " 12345" and
    // "12345-6789" both file under 12345.
    return {s(kTable),
            {charField(s(zip), 10), charField(s(storecd), 5)},
            {
                {"zip", "left(alltrim(zip), 5)", ""},
                {"ustore", "storecd", "", true},
            }};
}

} // namespace zip2store

namespace Staff {

engine::TableDef definition(const CatalogContext&) {
    return {
        s(kTable),
        {
            charField(s(empnum), 6),     charField(s(staffcode), 15), charField(s(ssn), 11),
            charField(s(firstname), 15), charField(s(middlei), 1),    charField(s(lastname), 20),
            charField(s(dear), 10),      charField(s(addr1), 33),     charField(s(addr2), 33),
            charField(s(city), 15),      charField(s(state), 2),      charField(s(zip), 10),
            charField(s(phone), 12),     charField(s(ext), 8),        charField(s(phone2), 12),
            charField(s(ext2), 8),       charField(s(phone3), 12),    charField(s(fax), 14),
            charField(s(emailaddr), 33), charField(s(company), 33),   charField(s(pager), 12),
            charField(s(pagerid), 15),   dateField(s(creationdt)),    logicalField(s(proper)),
            memoField(s(intmemo)),       memoField(s(extmemo)),
        },
        {}};
}

} // namespace Staff

namespace AltPricing {

engine::TableDef definitionAsMade() {
    return {s(kTable),
            {
                charField(s(alttype), 10),
                charField(s(altcode), 10),
                charField(s(altfspec), 100),
                charField(s(alttag), 12),
                charField(s(altphone), 14),
                charField(s(altfax), 14),
                charField(s(altwebinfo), 100),
            },
            {{"typecode", "upper(alttype + altcode)", ""}}};
}

engine::TableDef definition(const CatalogContext&) {
    auto def = definitionAsMade();
    def.tags = {{"typecode", "alttype + altcode", ""}};
    return def;
}

} // namespace AltPricing

std::vector<TableEntry> settingsTables() {
    return {
        {Lookup::kTable, Folder::Data, &Lookup::definition, 9, true},
        // Made by the zip editor on request; without it the zip lookup stays off.
        {Zip::kTable, Folder::Data, &Zip::definition, 22, false},
        // Part of a multi-site installation's shared folder.
        {zip2store::kTable, Folder::Shared, &zip2store::definition, 102, false},
        {Staff::kTable, Folder::Data, &Staff::definition, 0, true},
        // Made by the company form when alternate pricing is switched on.
        {AltPricing::kTable, Folder::Data, &AltPricing::definition, 28, false},
    };
}

} // namespace zentu::data
