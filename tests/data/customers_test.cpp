/*
 * Checks which customer and location records each tag holds and in what order, since look-up lists
 * and the numbering of new locations depend on both. Sample rows are appended in a fixed order, so
 * a row's place in the list is its record number, and expected results read "record number:field"
 * in tag order. Further tests cover tables that lack the caterer field, and the field widths.
 */
#include "data/customers.h"

#include "data/field_tests.h"
#include "tag_check.h"

#include <algorithm>

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;

class CustomerTables : public TableFixture {};

// Five records that differ just where the tag filters look: kind in either case, a category equal
// to TEMP or merely beginning with it, the nolkup flag and the caterer flag. Their order matters,
// because the expected strings below name them as records 1 to 5.
std::vector<tagcheck::Row> someCustomers() {
    auto customer = [](const char* account, const char* kind, const char* name,
                       const char* category, bool nolkup, bool caterer) {
        return tagcheck::Row{{"acctnum", Value(account)}, {"typeabbr", Value(kind)},
                             {"lastname", Value(name)},   {"acctcat", Value(category)},
                             {"nolkup", Value(nolkup)},   {"caterer", Value(caterer)}};
    };
    return {
        customer("000002", "CB", "Mills", "RESIDENT", false, false),
        customer("000003", "cb", "adams", "TEMP", false, true),
        customer("000004", "CB", "Zorn", "TEMPORARY", false, false),
        customer("000005", "CB", "Baker", "", true, false),
        customer("000006", "VN", "Carter", "", false, true),
    };
}

TEST_F(CustomerTables, CustomerTagsChooseTheirRecords) {
    const auto customers = someCustomers();
    CatalogContext excluding;
    // The context changes the definition itself: with this set, record 4 (Baker, nolkup true)
    // drops out of cbln and ntln but stays in cbacctnum, so its account can still be found by
    // number.
    excluding.nocustlkup = true;
    checkTags({
        {"cbln holds kind CB in any case, by name in capitals", AcctInfo::definition(), customers,
         "cbln", "acctnum", "2:000003 4:000005 1:000002 3:000004"},
        {"ntln leaves out every category beginning with TEMP", AcctInfo::definition(), customers,
         "ntln", "acctnum", "4:000005 5:000006 1:000002"},
        {"caterln holds the caterers of any kind", AcctInfo::definition(), customers, "caterln",
         "acctnum", "2:000003 5:000006"},
        {"with nocustlkup, cbacctnum still finds an excluded customer",
         AcctInfo::definition(excluding), customers, "cbacctnum", "acctnum",
         "1:000002 2:000003 3:000004 4:000005"},
        {"with nocustlkup, cbln leaves it out", AcctInfo::definition(excluding), customers, "cbln",
         "acctnum", "2:000003 1:000002 3:000004"},
        {"with nocustlkup, ntln leaves it out", AcctInfo::definition(excluding), customers, "ntln",
         "acctnum", "5:000006 1:000002"},
    });
}

TEST_F(CustomerTables, CatererTagsOnlyForATableWithTheCatererField) {
    auto names = [](const std::vector<engine::TagDef>& tags) {
        std::string out;
        for (const auto& tag : tags)
            out += (out.empty() ? "" : " ") + tag.name;
        return out;
    };
    const auto current = AcctInfo::definition();
    auto older = current.fields;
    // An older table is imitated by taking the caterer field out of a copy of the current list.
    // The five cater tags must then go, while the other nine keep their order.
    older.erase(std::remove_if(older.begin(), older.end(),
                               [](const auto& f) { return f.name == "caterer"; }),
                older.end());
    EXPECT_EQ(names(tagsForFields(current, current.fields)),
              "cbacctnum cbzip cbln cbco cbphone ntzip ntln ntco ntphone cateraccno caterzip "
              "caterln caterco caterphone");
    EXPECT_EQ(names(tagsForFields(current, older)),
              "cbacctnum cbzip cbln cbco cbphone ntzip ntln ntco ntphone");
}

TEST_F(CustomerTables, RemovedLocationsLeaveTheCsTagsOnly) {
    auto location = [](const char* account, const char* number, const char* kind,
                       const char* company) {
        return tagcheck::Row{{"acctnum", Value(account)},
                             {"locatnum", Value(number)},
                             {"typeabbr", Value(kind)},
                             {"company", Value(company)}};
    };
    const std::vector<tagcheck::Row> locations = {
        location("000010", "000001", "CS", "Hall"),
        location("000010", "000002", "X", "Barn"),
        location("000010", "000003", "cs", "Garden"),
        location("-00001", "000001", "CS", "Park"),
    };
    const auto def = ShipTo::definition();
    // Record 2, of kind X, is missing from both cs tags but present in allco; lower-case "cs"
    // counts as listed. csloc runs downwards throughout, so account 000010 comes before -00001 and
    // its location 000003 before 000001. csco runs upwards by account first, which puts Park ahead
    // of Garden.
    checkTags({
        {"csloc: listed locations, highest number first", def, locations, "csloc", "company",
         "3:Garden 1:Hall 4:Park"},
        {"csco: listed locations by account and company", def, locations, "csco", "company",
         "4:Park 3:Garden 1:Hall"},
        {"allco: every location, removed ones too", def, locations, "allco", "company",
         "2:Barn 3:Garden 1:Hall 4:Park"},
    });
    // A location is numbered one past the first entry of its account in csloc.
    auto table = create(def);
    append(*table, locations);
    table->setOrder("csloc");
    // The seek gives the account alone, without a location number, and lands on the account's
    // first entry. Because csloc is descending, that is the highest listed number, 000003, so the
    // next location would be 000004.
    ASSERT_TRUE(table->seek(Value("000010")));
    EXPECT_EQ(table->text("locatnum"), "000003");
}

TEST_F(CustomerTables, FieldsHaveTheirFixedWidths) {
    EXPECT_EQ(fieldTypes(AcctInfo::definition(),
                         {"acctnum", "emailaddr", "agecat", "taxcat", "taxrate", "storecd",
                          "crossst", "ccnum", "nolkup", "caterer", "storcdlock"}),
              "acctnum C6, emailaddr C200, agecat C12, taxcat C10, taxrate N5.2, storecd C5, "
              "crossst C25, ccnum C120, nolkup L, caterer L, storcdlock L");
    EXPECT_EQ(fieldTypes(ShipTo::definition(), {"acctnum", "locatnum", "emailaddr", "room",
                                                "crossst", "mappage", "taxrate"}),
              "acctnum C6, locatnum C6, emailaddr C200, room C15, crossst C25, mappage C10, "
              "taxrate N5.2");
}

} // namespace
} // namespace zentu::data
