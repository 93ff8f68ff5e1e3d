/*
 * Describes five tables as data: their fields with type and width, and the index tags with their
 * key and filter expressions. Each definition() builds a fresh TableDef and ignores the context it
 * is given; settingsTables() lists these functions with the folder each table belongs to. Field
 * names come from the constants in the header, but the expressions spell them out as plain text,
 * so renaming a constant means changing the expressions too. A wrong name in one shows only when
 * the expression is bound to the fields.
 */
#include "data/settings.h"

#include "data/definition_helpers.h"

namespace zentu::data {

using engine::charField;
using engine::dateField;
using engine::logicalField;
using engine::memoField;

namespace Lookup {

// The filters rely on "=" comparing only as many characters as its right side has, so a category
// stored as "TERMS" with trailing blanks still passes. In catonly the record number is padded to
// five places, so record 42 adds "   42" and a category's rows stay in record order up to 99999.
engine::TableDef definition(const CatalogContext&) {
    return {
        str(kTable),
        {charField(str(lucategory), 10), charField(str(lucode), 10), charField(str(ludata), 100)},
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

// In stcitz only state and city are upper-cased: "ny", "Albany" and "12207" give "NYALBANY12207"
// when stored without padding.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {charField(str(zip), 10), charField(str(city), 15), charField(str(state), 2)},
            {
                {"zip", "zip", ""},
                {"stcitz", "upper(left(state, 2) + city) + zip", ""},
            }};
}

} // namespace Zip

namespace zip2store {

// The trim must come before the cut: left() on " 12345" alone would keep " 1234".
engine::TableDef definition(const CatalogContext&) {
    // The zip is keyed on its first five characters once trimmed, so " 12345" and
    // "12345-6789" both file under 12345.
    return {str(kTable),
            {charField(str(zip), 10), charField(str(storecd), 5)},
            {
                {"zip", "left(alltrim(zip), 5)", ""},
                {"ustore", "storecd", "", true},
            }};
}

} // namespace zip2store

namespace Staff {

// There are no tags here, so no key order comes with the table. The ssn width leaves room for
// sealed text: protectedWidth() gives 120 for 48 to 50 bytes.
engine::TableDef definition(const CatalogContext&) {
    return {str(kTable),
            {
                charField(str(empnum), 6),     charField(str(staffcode), 15),
                charField(str(ssn), 120),       charField(str(firstname), 15),
                charField(str(middlei), 1),    charField(str(lastname), 20),
                charField(str(dear), 10),      charField(str(addr1), 33),
                charField(str(addr2), 33),     charField(str(city), 15),
                charField(str(state), 2),      charField(str(zip), 10),
                charField(str(phone), 12),     charField(str(ext), 8),
                charField(str(phone2), 12),    charField(str(ext2), 8),
                charField(str(phone3), 12),    charField(str(fax), 14),
                charField(str(emailaddr), 33), charField(str(company), 33),
                charField(str(pager), 12),     charField(str(pagerid), 15),
                dateField(str(creationdt)),    logicalField(str(proper)),
                memoField(str(intmemo)),       memoField(str(extmemo)),
            },
            {}};
}

} // namespace Staff

namespace AltPricing {

engine::TableDef definitionAsMade() {
    return {str(kTable),
            {
                charField(str(alttype), 10),
                charField(str(altcode), 10),
                charField(str(altfspec), 100),
                charField(str(alttag), 12),
                charField(str(altphone), 14),
                charField(str(altfax), 14),
                charField(str(altwebinfo), 100),
            },
            {{"typecode", "upper(alttype + altcode)", ""}}};
}

// Takes the fields from definitionAsMade() so both forms share one layout, then replaces the whole
// tag list. The tag name stays the same while the key differs: "rep" with "jd" files as "repjd"
// here, as "REPJD" there.
engine::TableDef definition(const CatalogContext&) {
    auto def = definitionAsMade();
    def.tags = {{"typecode", "alttype + altcode", ""}};
    return def;
}

} // namespace AltPricing

// The functions are listed, not called; a default argument does not work through a pointer, so
// whoever calls one must pass a context.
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
