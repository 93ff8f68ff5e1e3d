/*
 * Checks the order, order line, change log and working table definitions, mainly by which records
 * their tags hold and in what order. The tag tests hand rows, a tag and an expected text of
 * "record number:field value" entries to the fixture, which does the comparing. Where a tag
 * filters, the rows include some that must be left out, so a filter that lets too much through
 * fails as well. The remaining tests read the definitions directly, without making a table.
 */
#include "data/orders.h"

#include "data/customers.h"
#include "tag_check.h"

#include <algorithm>

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;
using tagcheck::ymd;

class OrderTables : public TableFixture {};

// Record numbers match the last digit of the order numbers, which makes the expected texts easy to
// read. The first five out dates are deliberately not in record order: record 1 goes out on 4 May,
// record 2 on 1 May, record 3 on 2 May. A tag ordered by date therefore gives another sequence
// than the records. Record 9 repeats record 1 in small letters to show that the filters ignore
// case.
std::vector<tagcheck::Row> ordersInEveryStatus() {
    auto order = [](const char* number, const char* status, const char* cleared, const char* pick,
                    engine::Date out) {
        // The in date is two days after the out date, so both dates put the orders in the same
        // sequence.
        return tagcheck::Row{{"ordernumbr", Value(number)}, {"status", Value(status)},
                             {"cleared", Value(cleared)},   {"pick", Value(pick)},
                             {"toshipdt", Value(out)},      {"instoredt", Value(out.addDays(2))},
                             {"invoicedt", Value(out)}};
    };
    return {
        order("0000001", "PLACED", "Y", "Y", ymd(2026, 5, 4)),
        order("0000002", "PLACED", "", "Y", ymd(2026, 5, 1)),
        order("0000003", "QUOTE", "Y", "", ymd(2026, 5, 2)),
        order("0000004", "CANCELLED", "Y", "", ymd(2026, 5, 3)),
        order("0000005", "CANCELLED!", "Y", "", ymd(2026, 5, 5)),
        order("0000006", "PICKED", "Y", "Y", ymd(2026, 5, 6)),
        order("0000007", "IN", "Y", "", ymd(2026, 5, 7)),
        order("0000008", "POSTED", "Y", "", ymd(2026, 5, 8)),
        order("0000009", "placed", "y", "y", ymd(2026, 5, 9)),
    };
}

TEST_F(OrderTables, StatusFiltersArePrefixTests) {
    const auto orders = ordersInEveryStatus();
    const auto def = Order::definition();
    // In dtoutl1 CANCELLED! goes the way of CANCELLED because the filter looks at the start of the
    // status. The rest run from 9 May back to 1 May: 9, 8, 7, 6, 1, 3, 2. Record 2 is PLACED but
    // not cleared, so toshipdt leaves it out while fromhold and held contain nothing else. It does
    // appear in topick, which asks for the pick flag and not for clearance, and stands ahead of
    // record 1 because it goes out three days earlier.
    checkTags({
        {"dtoutl1 leaves out CANCELLED and CANCELLED!, newest first", def, orders, "dtoutl1",
         "status", "9:placed 8:POSTED 7:IN 6:PICKED 1:PLACED 3:QUOTE 2:PLACED"},
        {"dtin leaves out quotes, cancelled and finished orders", def, orders, "dtin", "status",
         "2:PLACED 1:PLACED 6:PICKED 9:placed"},
        {"invoicedt holds IN and POSTED", def, orders, "invoicedt", "status", "7:IN 8:POSTED"},
        {"enameo leaves out IN and POSTED", def, orders, "enameo", "ordernumbr",
         "1:0000001 2:0000002 3:0000003 4:0000004 5:0000005 6:0000006 9:0000009"},
        {"toshipdt holds cleared PLACED and PICKED orders, in any case", def, orders, "toshipdt",
         "status", "1:PLACED 6:PICKED 9:placed"},
        {"topick holds PLACED orders picked for picking", def, orders, "topick", "ordernumbr",
         "2:0000002 1:0000001 9:0000009"},
        {"inpick adds the PICKED ones", def, orders, "inpick", "ordernumbr",
         "2:0000002 1:0000001 6:0000006 9:0000009"},
        {"fromhold holds PLACED orders not cleared", def, orders, "fromhold", "ordernumbr",
         "2:0000002"},
        {"held holds PLACED orders not cleared", def, orders, "held", "ordernumbr", "2:0000002"},
    });
}

TEST_F(OrderTables, OneCompanyKeepsClearedOrdersInHeld) {
    struct Case {
        const char* company;
        const char* city;
        const char* expected;
    };
    // Company and city must both fit for the cleared order to stay in held. The second row has the
    // right company in another city, the third the right city with another company, and both get
    // the usual filter.
    const Case cases[] = {
        {"Kyt Party Rentals", "Dunmere Heights", "1:0000001 2:0000002"},
        {"KYT PARTY", "Elsewhere", "2:0000002"},
        {"Other Party", "DUNMERE", "2:0000002"},
    };
    // Record 3 is not cleared either, but its status is IN. It is missing from every expected
    // text, which shows that the wider filter still asks for PLACED.
    const std::vector<tagcheck::Row> orders = {
        {{"ordernumbr", Value("0000001")}, {"status", Value("PLACED")}, {"cleared", Value("Y")}},
        {{"ordernumbr", Value("0000002")}, {"status", Value("PLACED")}, {"cleared", Value("")}},
        {{"ordernumbr", Value("0000003")}, {"status", Value("IN")}, {"cleared", Value("")}},
    };
    std::vector<tagcheck::TagCase> tagCases;
    for (const auto& c : cases) {
        CatalogContext context;
        // The definition depends on the context, so the company and city must be filled in before
        // it is asked for.
        context.company = c.company;
        context.city = c.city;
        tagCases.push_back(
            {c.company, Order::definition(context), orders, "held", "ordernumbr", c.expected});
    }
    // The cleared order sorts first: "Y" + status against a blank + status.
    tagCases[0].expected = "2:0000002 1:0000001";
    // A blank comes before Y in character order, so the first case lists record 2, not cleared,
    // ahead of record 1. The other two cases list record 2 alone.
    checkTags(tagCases);
}

TEST_F(OrderTables, DateKeysPutTheEmptyDateFirstAndDescendingTagsRunBackwards) {
    // No row sets a status, and record 2 has an empty out date and no in date. Record 4 is the
    // only one with a batch number.
    const std::vector<tagcheck::Row> orders = {
        {{"ordernumbr", Value("0000001")},
         {"custnumbr", Value("000010")},
         {"toshipdt", Value(ymd(2026, 3, 1))},
         {"instoredt", Value(ymd(2026, 3, 1))},
         {"followupdt", Value(ymd(2026, 4, 1))}},
        {{"ordernumbr", Value("0000002")},
         {"custnumbr", Value("000010")},
         {"toshipdt", Value(engine::Date())}},
        {{"ordernumbr", Value("0000003")},
         {"custnumbr", Value("000009")},
         {"toshipdt", Value(ymd(2025, 12, 31))},
         {"instoredt", Value(ymd(2025, 12, 31))},
         {"followupdt", Value(ymd(2026, 1, 1))}},
        {{"ordernumbr", Value("0000004")},
         {"custnumbr", Value("000010")},
         {"toshipdt", Value(ymd(2026, 3, 2))},
         {"instoredt", Value(ymd(2026, 3, 2))},
         {"batchnum", Value("007")}},
    };
    const auto def = Order::definition();
    // A descending tag reverses its whole key, customer number included. In acctdt customer 000010
    // therefore comes before 000009, and within 000010 the dates run 2 March, 1 March, empty,
    // which is records 4, 1, 2. Followup drops records 2 and 4, which have no follow-up date. In
    // batchnum the three blank keys are equal and stay in record order, ahead of 007.
    checkTags({
        {"outaccor: the blank date text sorts before every date", def, orders, "outaccor",
         "ordernumbr", "2:0000002 3:0000003 1:0000001 4:0000004"},
        {"acctdt: a customer's orders, latest out date first", def, orders, "acctdt", "ordernumbr",
         "4:0000004 1:0000001 2:0000002 3:0000003"},
        {"dtin: a date key, the empty date first; a blank status passes", def, orders, "dtin",
         "ordernumbr", "2:0000002 3:0000003 1:0000001 4:0000004"},
        {"followup leaves out orders without a follow-up date", def, orders, "followup",
         "ordernumbr", "3:0000003 1:0000001"},
        {"batchnum finds the orders of a batch", def, orders, "batchnum", "ordernumbr",
         "1:0000001 2:0000002 3:0000003 4:0000004"},
    });
    auto table = create(def);
    append(*table, orders);
    // The seek looks in the tag that is set at that moment, so the order has to be chosen first.
    table->setOrder("batchnum");
    EXPECT_TRUE(table->seek(Value("007")));
    // Record 4 alone has batch 007, so its number proves that the seek also moved to the right
    // record and did not just report a hit.
    EXPECT_EQ(table->recno(), 4);
}

TEST_F(OrderTables, LinesAreKeyedByOrderAndRightAlignedLineNumber) {
    const std::vector<tagcheck::Row> lines = {
        {{"ordernumbr", Value("0000002")}, {"linenumbr", Value(10.0)}},
        {{"ordernumbr", Value("0000002")}, {"linenumbr", Value(9.0)}},
        {{"ordernumbr", Value("0000001")}, {"linenumbr", Value(9999.0)}},
        {{"ordernumbr", Value("0000001")}, {"linenumbr", Value(2.0)}},
    };
    checkTags({
        {"ordln", OrdItem::definition(), lines, "ordln", "linenumbr", "4:2 3:9999 2:9 1:10"},
        {"the working lines' linenumbr is a number key", TmpItems::definition(), lines, "linenumbr",
         "linenumbr", "4:2 2:9 1:10 3:9999"},
    });
}

TEST_F(OrderTables, ChangeLogIsOrderedByOrderAndTime) {
    // Builds a time in June 2026 from the day and the seconds into that day.
    auto at = [](int day, int seconds) {
        return Value(engine::DateTime(ymd(2026, 6, day), seconds));
    };
    const std::vector<tagcheck::Row> rows = {
        {{"ordernumbr", Value("0000002")}, {"datetime", at(2, 100)}},
        {{"ordernumbr", Value("0000001")}, {"datetime", at(3, 50)}},
        {{"ordernumbr", Value("0000001")}, {"datetime", at(2, 200)}},
    };
    // Records 1 and 3 share 2 June and differ in seconds, 100 against 200, so the time of day must
    // be part of the key. With the order number first the sequence is 3, 2, 1; with the time first
    // it is 1, 3, 2.
    checkTags({
        {"ordnumdt", ChngLog::definition(), rows, "ordnumdt", "ordernumbr",
         "3:0000001 2:0000001 1:0000002"},
        {"dtordnum", ChngLog::definition(), rows, "dtordnum", "ordernumbr",
         "1:0000002 3:0000001 2:0000001"},
    });
}

TEST_F(OrderTables, WorkingTablesCopyTheSavedStructures) {
    const auto order = Order::definition();
    const auto header = TmpOrder::definition();
    // The comparison takes in the sequence of the fields, not just their names, so a field added
    // to the saved order must turn up at the same place in the working header.
    EXPECT_EQ(header.fields, order.fields);
    EXPECT_TRUE(header.tags.empty());

    // The expected list is built from the saved lines, so a new line field is covered without
    // touching this test. The working lines have one field more, and it must be the last.
    auto lines = OrdItem::definition().fields;
    lines.push_back(engine::logicalField("nonewprice"));
    EXPECT_EQ(TmpItems::definition().fields, lines);

    EXPECT_EQ(TmpShip::definition().fields, ShipTo::definition().fields);
    EXPECT_TRUE(TmpShip::definition().tags.empty());
}

TEST_F(OrderTables, NumberedFieldsAreFoundByNumber) {
    const auto def = Order::definition();
    // The helpers return field names made from a number. Looking the names up in the definition
    // catches a helper and a field list that have drifted apart.
    auto has = [&](const std::string& name) {
        return std::any_of(def.fields.begin(), def.fields.end(),
                           [&](const auto& f) { return f.name == name; });
    };
    for (int n = 1; n <= Order::kHolds; ++n) {
        // The trace names the number, since a failed lookup does not stop the loop.
        SCOPED_TRACE(n);
        for (const auto& name : {Order::whyhold(n), Order::orderhold(n), Order::ordholdtm(n),
                                 Order::statsetby(n), Order::orighold(n), Order::origstby(n)})
            EXPECT_TRUE(has(name)) << name;
    }
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        for (const auto& name :
             {Order::placer(n), Order::lastentry(n), Order::misc_chrg(n), Order::shipmisc(n)})
            EXPECT_TRUE(has(name)) << name;
    }
    // This name has its number in the middle and not at the end, so the exact text is pinned down
    // once.
    EXPECT_EQ(Order::ordholdtm(6), "ordhold6tm");
}

TEST_F(OrderTables, FieldsHaveTheirFixedWidths) {
    // A name that the definition lacks is reported as missing. Asking for orderhold7 uses this to
    // show that there is no seventh hold field.
    EXPECT_EQ(
        fieldTypes(Order::definition(),
                   {"ordernumbr", "custnumbr",  "status",    "ordversion", "batchnum",  "pick",
                    "statsetby6", "billemail",  "shipemail", "billfax",    "shiproom",  "crossroad",
                    "shipmapcd",  "cnum",       "ccnum",     "taxrate",    "rentdscnt", "eventname",
                    "orderhold7", "followupdt", "nochrg2"}),
        "ordernumbr C7, custnumbr C6, status C10, ordversion N3.0, batchnum C3, pick C1, "
        "statsetby6 C3, billemail C200, shipemail C200, billfax C14, shiproom C15, "
        "crossroad C25, shipmapcd C10, cnum C10, ccnum C120, taxrate N5.2, "
        "rentdscnt N11.2, eventname C40, orderhold7 missing, followupdt D, nochrg2 L");
    EXPECT_EQ(fieldTypes(OrdItem::definition(),
                         {"linenumbr", "partnumbr", "unitid", "kitcode", "addedavail", "origsubc",
                          "lastsubv", "ovbokemp", "addendum", "misccat", "pickmsg"}),
              "linenumbr N4.0, partnumbr C15, unitid C15, kitcode C6, addedavail N10.0, "
              "origsubc N11.2, lastsubv C6, ovbokemp C12, addendum N2.0, misccat C4, pickmsg M");
    EXPECT_EQ(fieldTypes(ChngLog::definition(), {"company", "payamt", "datetime"}),
              "company C33, payamt N11.2, datetime T");
}

} // namespace
} // namespace zentu::data
