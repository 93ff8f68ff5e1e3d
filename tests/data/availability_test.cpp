/*
 * Checks the availability tables through their definitions: the order in which each index returns
 * records, the names and layouts of the transfer and price files, and the type and width of chosen
 * fields. Index cases give a set of rows, an index and a field to read, and compare the whole
 * sequence as one string. Field cases work the same way, with one string listing every field asked
 * for.
 */
#include "data/availability.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;
using tagcheck::ymd;

class AvailabilityTables : public TableFixture {};

// Fills just the fields the booking indexes are tested on. The store defaults to MAIN, so the
// cases that do not concern stores can leave it out.
tagcheck::Row booking(engine::Date day, const char* item, const char* order, const char* ws,
                      const char* store = "MAIN") {
    return {{"date", Value(day)}, {"partnumbr", Value(item)}, {"ordernumbr", Value(order)},
            {"wsid", Value(ws)},  {"storecd", Value(store)},  {"orderqty", Value(1.0)}};
}

TEST_F(AvailabilityTables, BookingKeysOrderByDayItemAndOrder) {
    // The rows are deliberately out of order, and one has a blank order number. A record's number
    // is its position here, counted from 1.
    const std::vector<tagcheck::Row> rows = {
        booking(ymd(2026, 7, 2), "TENT", "0000010", "WS1"),
        booking(ymd(2026, 7, 1), "TENT", "       ", "WS2"),
        booking(ymd(2026, 7, 1), "CHAIR", "0000011", "WS1"),
        booking(ymd(2026, 7, 1), "TENT", "0000010", "WS1"),
    };
    // Expected strings read as record number, colon, field value, in index order. For dtpartord, 1
    // July comes before 2 July, CHAIR before TENT, and the blank order before 0000010, which gives
    // records 3, 2, 4, 1. In idord, records 1 and 4 have equal keys and stay in record order. In
    // the company-wide dtord, record 2 repeats the day and order of record 1, so it has no entry,
    // although its item differs.
    checkTags({
        {"dtpartord", AvailDtl::definition(), rows, "dtpartord", "ordernumbr",
         "3:0000011 2: 4:0000010 1:0000010"},
        {"partdtord", AvailDtl::definition(), rows, "partdtord", "wsid", "3:WS1 2:WS2 4:WS1 1:WS1"},
        {"idord finds a workstation's unsaved bookings", AvailDtl::definition(), rows, "idord",
         "ordernumbr", "1:0000010 4:0000010 3:0000011 2:"},
        {"stdtitmord puts the store code in capitals first",
         CmAvlDtl::definition(),
         {booking(ymd(2026, 7, 1), "TENT", "0000010", "WS1", "west"),
          booking(ymd(2026, 7, 2), "TENT", "0000011", "WS1", "EAST")},
         "stdtitmord",
         "ordernumbr",
         "2:0000011 1:0000010"},
        {"the company-wide dtord holds one entry per day and order",
         CmAvlDtl::definition(),
         {booking(ymd(2026, 7, 1), "TENT", "0000010", "WS1"),
          booking(ymd(2026, 7, 1), "CHAIR", "0000010", "WS1"),
          booking(ymd(2026, 7, 1), "CHAIR", "0000009", "WS1")},
         "dtord",
         "partnumbr",
         "3:CHAIR 1:TENT"},
        {"partdt lists an item's days in date order",
         Avail::definition(),
         {{{"date", Value(ymd(2026, 7, 3))}, {"partnumbr", Value("TENT")}},
          {{"date", Value(ymd(2026, 7, 1))}, {"partnumbr", Value("TENT")}},
          {{"date", Value(ymd(2026, 7, 2))}, {"partnumbr", Value("CHAIR")}}},
         "partdt",
         "date",
         "3:20260702 2:20260701 1:20260703"},
    });
}

TEST_F(AvailabilityTables, TransferFilesAndPriceFilesAreNamedByTheirOwner) {
    const auto av = Transfer::availDefinition("000123");
    const auto ad = Transfer::detailDefinition("000123");
    EXPECT_EQ(av.name, "AV000123");
    EXPECT_EQ(ad.name, "AD000123");
    // A transfer file must keep the same fields as the table it carries, so a field added to one
    // definition has to appear in the other.
    EXPECT_EQ(av.fields, Avail::definition().fields);
    EXPECT_EQ(ad.fields, AvailDtl::definition().fields);
    // The detail transfer file carries a single index, not the full set that AvailDtl has.
    ASSERT_EQ(ad.tags.size(), 1u);
    EXPECT_EQ(ad.tags[0].name, "dtpartord");

    const auto prices = PriceFile::definition("RepJd", "itemno");
    auto table = create(prices);
    append(*table, {{{"partnumbr", Value("TENT")}, {"price", Value(99.5)}}});
    table->setOrder("itemno");
    // Seeking works on the current index, so setOrder has to come first.
    ASSERT_TRUE(table->seek(Value("TENT")));
    EXPECT_EQ(table->number("price"), 99.5);
}

TEST_F(AvailabilityTables, FieldsHaveTheirFixedWidths) {
    EXPECT_EQ(fieldTypes(Avail::definition(),
                         {"date", "partnumbr", "owned", "available", "prioravail", "subbooked"}),
              "date D, partnumbr C15, owned N10.0, available N10.0, prioravail N10.0, "
              "subbooked N10.0");
    EXPECT_EQ(fieldTypes(CmAvlDtl::definition(),
                         {"storecd", "orderout", "acctnum", "acctname", "subbooked"}),
              "storecd C5, orderout D, acctnum C6, acctname C35, subbooked N10.0");
    EXPECT_EQ(fieldTypes(IntSales::definition(), {"reg1prcnt", "spc01cd", "spc15tval", "spc07pcnt",
                                                  "spc15price", "acct6num", "spc16cd"}),
              "reg1prcnt N6.2, spc01cd C10, spc15tval C15, spc07pcnt N6.2, spc15price N11.2, "
              "acct6num C6, spc16cd missing");
    // Each of the 15 items has four fields (code, text value, percent and price) and there are six
    // account numbers. With the two remaining fields that makes 68.
    EXPECT_EQ(IntSales::definition().fields.size(), 2u + 4 * 15 + 6);
    // The name helpers pad item numbers to two digits, so 9 gives spc09cd, but leave account
    // numbers unpadded, so 6 gives acct6num.
    EXPECT_EQ(fieldTypes(IntSales::definition(),
                         {IntSales::spccd(9), IntSales::spctval(10), IntSales::spcpcnt(1),
                          IntSales::spcprice(15), IntSales::acctnum(6)}),
              "spc09cd C10, spc10tval C15, spc01pcnt N6.2, spc15price N11.2, acct6num C6");
    EXPECT_EQ(fieldTypes(SeqNums::definition(), {"inuse", "acctnum", "ordernum"}),
              "inuse L, acctnum C6, ordernum C7");
    EXPECT_EQ(fieldTypes(ErrorLog::definition(), {"error"}), "error C200");
}

} // namespace
} // namespace zentu::data
