/*
 * Checks the lookup, zip, store, staff and alternate pricing tables: which records their tags
 * hold, in what order, and how wide their fields are. Most cases turn on upper and lower case or
 * on blanks, where a small change to a key expression would reorder or drop records without an
 * error. Orders are compared as record numbers with one field's value beside each.
 */
#include "data/settings.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;

class SettingsTables : public TableFixture {};

TEST_F(SettingsTables, TagsOrderAndFilterTheirRecords) {
    // The mixed case of PAYBY matters here. In ucat record 2 (payby) stands for the category, and
    // record 3 (PAYBY) counts as its repeat. In catpayby the keys keep their case and capitals
    // sort first, so records 3 and 4 come before 2.
    const std::vector<tagcheck::Row> lookups = {
        {{"lucategory", Value("TERMS")}, {"lucode", Value("NET30")}},
        {{"lucategory", Value("payby")}, {"lucode", Value("CHECK")}},
        {{"lucategory", Value("PAYBY")}, {"lucode", Value("CASH")}},
        {{"lucategory", Value("PAYBYCARD")}, {"lucode", Value("VISA")}},
        {{"lucategory", Value("SHIPBY")}, {"lucode", Value("TRUCK")}},
    };
    // For zip, "   12344" is trimmed before it is cut, so it keys as 12344 and stands just before
    // 12345. For stcitz, springfield and Springfield count as one city and the zip decides between
    // them. The two typecode cases use the same rows: with case kept, REP sorts before rep and
    // gives 2, 1; with case ignored the types tie, and AB before ZZ gives 1, 2.
    checkTags({
        {"ucat holds the first entry of each category whatever its case", Lookup::definition(),
         lookups, "ucat", "lucode", "2:CHECK 4:VISA 5:TRUCK 1:NET30"},
        {"catonly lists each category's entries in entry order", Lookup::definition(), lookups,
         "catonly", "lucode", "2:CHECK 3:CASH 4:VISA 5:TRUCK 1:NET30"},
        {"catpayby holds the categories that begin with PAYBY, keyed as stored",
         Lookup::definition(), lookups, "catpayby", "lucode", "3:CASH 4:VISA 2:CHECK"},
        {"zip keys on the first five characters once trimmed",
         zip2store::definition(),
         {{{"zip", Value("12345-6789")}, {"storecd", Value("EAST")}},
          {{"zip", Value("02134")}, {"storecd", Value("NORTH")}},
          {{"zip", Value("   12344")}, {"storecd", Value("WEST")}}},
         "zip",
         "storecd",
         "2:NORTH 3:WEST 1:EAST"},
        {"ustore holds one row per store",
         zip2store::definition(),
         {{{"zip", Value("12345")}, {"storecd", Value("EAST")}},
          {{"zip", Value("02134")}, {"storecd", Value("EAST")}},
          {{"zip", Value("30301")}, {"storecd", Value("CENTRAL")}}},
         "ustore",
         "zip",
         "3:30301 1:12345"},
        {"stcitz orders by state, city and zip",
         Zip::definition(),
         {{{"zip", Value("12345")}, {"city", Value("springfield")}, {"state", Value("IL")}},
          {{"zip", Value("62701")}, {"city", Value("Springfield")}, {"state", Value("IL")}},
          {{"zip", Value("01101")}, {"city", Value("Springfield")}, {"state", Value("MA")}}},
         "stcitz",
         "zip",
         "1:12345 2:62701 3:01101"},
        {"the rebuild's typecode keeps the pair as stored",
         AltPricing::definition(),
         {{{"alttype", Value("rep")}, {"altcode", Value("AB")}},
          {{"alttype", Value("REP")}, {"altcode", Value("ZZ")}}},
         "typecode",
         "altcode",
         "2:ZZ 1:AB"},
        {"as made, typecode ignores case",
         AltPricing::definitionAsMade(),
         {{{"alttype", Value("rep")}, {"altcode", Value("AB")}},
          {{"alttype", Value("REP")}, {"altcode", Value("ZZ")}}},
         "typecode",
         "altcode",
         "1:AB 2:ZZ"},
    });
}

// Start-up finds a customer's store by the first five characters of the customer's zip.
TEST_F(SettingsTables, StoreIsFoundByTheFirstFiveDigitsOfAZip) {
    // The stored zip has a leading blank and a four-digit extension, and the five digits still
    // find it, so neither takes part in the key.
    auto table = create(zip2store::definition());
    append(*table, {{{"zip", Value(" 12345-6789")}, {"storecd", Value("EAST")}}});
    table->setOrder("zip");
    ASSERT_TRUE(table->seek(Value("12345")));
    // The value of text() keeps the padding of the five-character field, hence the blank after
    // EAST.
    EXPECT_EQ(table->text("storecd"), "EAST ");
}

TEST_F(SettingsTables, FieldsHaveTheirFixedWidths) {
    struct Case {
        engine::TableDef def;
        std::vector<std::string> fields;
        const char* expected;
    };
    // Just the named fields are compared, so a field added elsewhere in one of these tables does
    // not disturb the test.
    const Case cases[] = {
        {Lookup::definition(), {"lucategory", "lucode"}, "lucategory C10, lucode C10"},
        {Zip::definition(), {"zip", "city", "state"}, "zip C10, city C15, state C2"},
        {Staff::definition(),
         {"empnum", "staffcode", "ssn", "lastname", "addr1", "phone", "ext", "creationdt",
          "intmemo"},
         "empnum C6, staffcode C15, ssn C120, lastname C20, addr1 C33, phone C12, ext C8, "
         "creationdt D, intmemo M"},
        {AltPricing::definition(),
         {"alttype", "altcode", "altfspec", "alttag", "altphone", "altfax", "altwebinfo"},
         "alttype C10, altcode C10, altfspec C100, alttag C12, altphone C14, altfax C14, "
         "altwebinfo C100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def.name);
        // The types are compared as the store reports them once the table exists.
        m_store->createTable(c.def);
        EXPECT_EQ(fieldTypes(m_store->definition(c.def.name), c.fields), c.expected);
    }
}

} // namespace
} // namespace zentu::data
