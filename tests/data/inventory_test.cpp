/*
 * Makes tables from the inventory definitions in a test store and checks what comes out: field
 * types and widths, which tags exist, and which records a tag lists in which order. A tag test
 * fills a table through the fixture, then compares one text of "record number:field value" entries
 * in tag order. Records count from 1 in the order they were appended, so the number tells apart
 * rows that show the same value. The last tests compare definitions that must stay in step with
 * each other and try out the catalogue entries that do not ship.
 */
#include "data/inventory.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::DateTime;
using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;
using tagcheck::ymd;

class InventoryTables : public TableFixture {};

// The definition is read back from the store after the table is made, so the widths are those the
// store kept. The expected text follows the order of the name list. N8.3 means a number 8 wide
// with 3 decimals, while M, L, D and T carry no width. A changed width changes the record layout,
// so a failure here concerns stored data as well.
TEST_F(InventoryTables, ItemFieldsHaveTheirFixedWidths) {
    m_store->createTable(Invt::definition());
    EXPECT_EQ(
        fieldTypes(m_store->definition(Invt::kTable),
                   {"part_numbr", "desc",      "salescat",  "abbrcat", "ledgercode", "weight",
                    "on_hand",    "price",     "saleprice", "cost",    "timeunit5",  "tmuprice5",
                    "vendor_cd3", "vndr6pnum", "pydec",     "pickmsg", "alllocitm",  "nodamwav",
                    "invtovback", "taxsw",     "storecd"}),
        "part_numbr C15, desc C45, salescat C4, abbrcat C4, ledgercode C5, weight N8.3, "
        "on_hand N7.0, price N10.2, saleprice N10.2, cost N10.5, timeunit5 C10, "
        "tmuprice5 N8.2, vendor_cd3 C6, vndr6pnum C20, pydec N7.0, "
        "pickmsg M, alllocitm L, nodamwav L, invtovback L, taxsw L, storecd C5");
}

// The company-wide inventory copies item records field by field in field order, so the two
// must agree exactly.
TEST_F(InventoryTables, CompanyWideInventoryHasTheItemFieldsInOrder) {
    CatalogContext cats;
    cats.invtcats = true;
    // Both sides get the same context, so a part that depends on the category flag is compared
    // too. The field lists are compared as a whole: two fields that swap places fail the test even
    // with equal names and widths.
    EXPECT_EQ(CmInvt::definition(cats).fields, Invt::definition(cats).fields);
    EXPECT_EQ(CmInvt::definition(cats).tags, Invt::definition(cats).tags);
}

TEST_F(InventoryTables, CategoryTagOnlyWhileTheCompanyUsesCategories) {
    CatalogContext cats;
    cats.invtcats = true;
    {
        // The inner block ends the life of this table handle before the table is erased. The
        // second table, with the category tag, is then made under the same name.
        auto without = create(Invt::definition());
        EXPECT_FALSE(without->hasTag("category"));
    }
    m_store->eraseTable(Invt::kTable);
    auto with = create(Invt::definition(cats));
    append(*with, {{{"part_numbr", Value("A1")}, {"category", Value("tents")}},
                   {{"part_numbr", Value("A2")}, {"category", Value("Chairs")}},
                   {{"part_numbr", Value("A3")}, {"category", Value("LINENS")}}});
    // Chairs was appended second and sorts first, so the text starts with 2:Chairs. The tents row,
    // record 1, comes last.
    EXPECT_EQ(inTagOrder(*with, "category", "category"), "2:Chairs 3:LINENS 1:tents");
}

// A case gives its title, the definition, the rows, the tag, the field to show and the expected
// text. A record that is absent from the expected text was left out by the tag. In the uitem case
// record 3, TENT20, has the same key as record 1, tent20, once case is ignored, so the tag keeps
// record 1 and drops record 3. In the ukit case party1 is dropped after PARTY1 in the same way.
TEST_F(InventoryTables, TagsOrderAndFilterTheirRecords) {
    // The two journal cases use the same rows, chosen so that the dates disagree. Record 1 has
    // business date 5 January but was recorded on the 9th; record 2 has the 7th and the 8th. By
    // time the order is 2, 1, by business date 1, 2. In the as-made shortdesc case TENTS comes
    // before chairs because capitals have lower character codes; an order that ignores case would
    // turn the two round.
    checkTags({
        {"uitem holds the first unit of each item in record order, case-blind",
         ItemUId::definition(),
         {{{"part_numbr", Value("tent20")}, {"unitid", Value("#2")}},
          {{"part_numbr", Value("CHAIR")}, {"unitid", Value("#1")}},
          {{"part_numbr", Value("TENT20")}, {"unitid", Value("#1")}}},
         "uitem",
         "unitid",
         "2:#1 1:#2"},
        {"itemuid orders the units of an item",
         ItemUId::definition(),
         {{{"part_numbr", Value("TENT20")}, {"unitid", Value("b7")}},
          {{"part_numbr", Value("TENT20")}, {"unitid", Value("A9")}}},
         "itemuid",
         "unitid",
         "2:A9 1:b7"},
        {"ukit holds one row per kit",
         Kit::definition(),
         {{{"kit", Value("PARTY1")}, {"item", Value("CHAIR")}},
          {{"kit", Value("party1")}, {"item", Value("TABLE")}},
          {{"kit", Value("BAR")}, {"item", Value("GLASS")}}},
         "ukit",
         "item",
         "3:GLASS 1:CHAIR"},
        {"kititem lists a kit's components by sequence code",
         Kit::definition(),
         {{{"kit", Value("PARTY1")}, {"seqcode", Value("20")}, {"item", Value("CHAIR")}},
          {{"kit", Value("PARTY1")}, {"seqcode", Value("10")}, {"item", Value("table")}},
          {{"kit", Value("BAR")}, {"seqcode", Value("90")}, {"item", Value("GLASS")}}},
         "kititem",
         "item",
         "3:GLASS 2:table 1:CHAIR"},
        {"the rebuild's shortdesc ignores case",
         InvtCat::definition(),
         {{{"shortdesc", Value("tents")}}, {{"shortdesc", Value("CHAIRS")}}},
         "shortdesc",
         "shortdesc",
         "2:CHAIRS 1:tents"},
        {"as made, shortdesc orders capitals before small letters",
         InvtCat::definitionAsMade(),
         {{{"shortdesc", Value("chairs")}}, {{"shortdesc", Value("TENTS")}}},
         "shortdesc",
         "shortdesc",
         "2:TENTS 1:chairs"},
        {"itemnumtm orders an item's rows by recording time",
         InvtTrac::definition(),
         {{{"itemnum", Value("TENT20")},
           {"trandate", Value(ymd(2026, 1, 5))},
           {"timestamp", Value(DateTime(ymd(2026, 1, 9), 100))},
           {"reason", Value("late")}},
          {{"itemnum", Value("TENT20")},
           {"trandate", Value(ymd(2026, 1, 7))},
           {"timestamp", Value(DateTime(ymd(2026, 1, 8), 100))},
           {"reason", Value("early")}}},
         "itemnumtm",
         "reason",
         "2:early 1:late"},
        {"itemnumdt orders them by business date",
         InvtTrac::definition(),
         {{{"itemnum", Value("TENT20")},
           {"trandate", Value(ymd(2026, 1, 5))},
           {"timestamp", Value(DateTime(ymd(2026, 1, 9), 100))},
           {"reason", Value("late")}},
          {{"itemnum", Value("TENT20")},
           {"trandate", Value(ymd(2026, 1, 7))},
           {"timestamp", Value(DateTime(ymd(2026, 1, 8), 100))},
           {"reason", Value("early")}}},
         "itemnumdt",
         "reason",
         "1:late 2:early"},
    });
}

// Start-up makes the journal with its first nine columns and one tag; its upgrade steps add
// the rest, so the made table must be the current one minus exactly those.
TEST_F(InventoryTables, TrackingJournalAsMadeIsTheStartOfTheCurrentFormat) {
    const auto made = InvtTrac::definitionAsMade();
    const auto current = InvtTrac::definition();
    // A wrong count ends the test here, before the comparison below walks over that many fields.
    ASSERT_EQ(made.fields.size(), 9u);
    // The length comes from the made table, so further fields in the current definition do not
    // fail this line. The fields expected beyond the ninth are checked by name and width next.
    EXPECT_TRUE(std::equal(made.fields.begin(), made.fields.end(), current.fields.begin()));
    EXPECT_EQ(fieldTypes(current, {"ordernumbr", "usercd", "timestamp", "trackstart", "storestart",
                                   "costart"}),
              "ordernumbr C7, usercd C10, timestamp T, trackstart N7.0, storestart N7.0, "
              "costart N7.0");
}

TEST_F(InventoryTables, SubrentalLogIsTheDayTableWithItsLoggingDate) {
    // A small stand-alone day table is enough, because definitionFrom builds the log from whatever
    // definition it is handed.
    const engine::TableDef day{"CmAvail",
                               {engine::charField("partnumbr", 15), engine::dateField("date"),
                                engine::numField("available", 10)},
                               {{"partdt", "partnumbr + date8(date)", ""}}};
    auto table = create(XSubRent::definitionFrom(day));
    EXPECT_EQ(fieldTypes(m_store->definition(XSubRent::kTable),
                         {"partnumbr", "date", "available", "xsubdate"}),
              "partnumbr C15, date D, available N10.0, xsubdate D");
    // The fields of the day table are carried over but its tag is not; the log has tags of its
    // own, tested below.
    EXPECT_FALSE(table->hasTag("partdt"));
    append(*table, {{{"partnumbr", Value("tent")},
                     {"date", Value(ymd(2026, 6, 2))},
                     {"xsubdate", Value(ymd(2026, 6, 1))}},
                    {{"partnumbr", Value("CHAIR")},
                     {"date", Value(ymd(2026, 6, 2))},
                     {"xsubdate", Value(ymd(2026, 5, 1))}},
                    {{"partnumbr", Value("CHAIR")},
                     {"date", Value(ymd(2026, 6, 1))},
                     {"xsubdate", Value(ymd(2026, 7, 1))}}});
    // Records 2 and 3 are both CHAIR for 2 June and 1 June, so record 3 goes first, and tent comes
    // last.
    EXPECT_EQ(inTagOrder(*table, "rentdate", "partnumbr"), "3:CHAIR 2:CHAIR 1:tent");
    // By logging date the order is 1 May, 1 June, 1 July, which is records 2, 1, 3.
    EXPECT_EQ(inTagOrder(*table, "xsubdate", "partnumbr"), "2:CHAIR 1:tent 3:CHAIR");
}

// The tables that start-up or another program makes are not in a new installation; their
// definitions must still make a table whose tags bind.
TEST_F(InventoryTables, TablesMadeOutsideTheInstallationCanBeMade) {
    CatalogContext cats;
    cats.invtcats = true;
    for (const auto& entry : inventoryTables()) {
        if (entry.ships)
            continue;
        // The loop goes on after a failed entry, so the trace has to say which one failed. The
        // rebuild number is added to the name for that.
        SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(entry.rebuildNumber));
        EXPECT_NO_THROW(m_store->createTable(entry.definition(cats)));
        // Erasing the table at the end of the pass keeps the entries from meeting each other's
        // tables in the store.
        m_store->eraseTable(entry.name);
    }
}

} // namespace
} // namespace zentu::data
