/*
 * Runs the posting-side table definitions through a real store in a temporary folder and checks
 * what comes back. Rows go in by append, so their record numbers count up from 1, and a tag's key
 * and filter then show in which numbers return and in what order. The two tests driven by tag
 * definitions build a fresh table for each case and erase it before the next, because several
 * cases create the same table. Expected orders are strings such as "3:AA 1:AB", a record number
 * with one field's value beside it.
 */
#include "data/posting.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::DateTime;
using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;
using tagcheck::ymd;

// Gives the tests their suite name. The test framework builds a new fixture object for each test,
// so no table or record carries over from one test to another.
class PostingTables : public TableFixture {};

TEST_F(PostingTables, KeysAndAddedColumnsHaveTheirFixedWidths) {
    struct Case {
        engine::TableDef def;
        std::vector<std::string> fields;
        const char* expected;
    };
    // Each expected string follows the order of the names in fields, not the order of the fields
    // in the table. A name the table lacks would show as "missing" in its place, so a renamed
    // field fails with a readable difference.
    const Case cases[] = {
        {IvcMas::definition(),
         {"invoicenbr", "custnumbr", "salesman", "agecat", "janpmt", "decpmt", "agingdt"},
         "invoicenbr C7, custnumbr C6, salesman C3, agecat C12, janpmt N12.2, decpmt N12.2, "
         "agingdt D"},
        {IvcRecap::definition(),
         {"invoicenbr", "comission", "rentdscnt", "saledscnt", "miscchrg2", "taxcat", "taxrate",
          "storecd"},
         "invoicenbr C7, comission N10.2, rentdscnt N11.2, saledscnt N11.2, miscchrg2 N11.2, "
         "taxcat C10, taxrate N5.2, storecd C5"},
        {CashTrns::definition(),
         {"wsid", "invoicenbr", "acctnum", "typepay", "timestamp"},
         "wsid C10, invoicenbr C7, acctnum C6, typepay C10, timestamp T"},
        {Ledger::definition(),
         {"ivcnum", "acctnum", "amount"},
         "ivcnum C7, acctnum C6, amount N14.4"},
        {Repeats::definition(),
         {"order2copy", "acctnum", "acctnam", "periodname", "perioddesc"},
         "order2copy C7, acctnum C6, acctnam C35, periodname C10, perioddesc M"},
        {ToPost::definition(),
         {"ordernumbr", "force", "posted", "batchnum"},
         "ordernumbr C7, force C1, posted C1, batchnum C3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def.name);
        // The definition is read back from the store after the table is made, so the comparison
        // covers what the store keeps and not just what definition() returns.
        m_store->createTable(c.def);
        EXPECT_EQ(fieldTypes(m_store->definition(c.def.name), c.fields), c.expected);
    }
}

TEST_F(PostingTables, TagsOrderAndFilterTheirRecords) {
    // A record that the tag's filter drops is simply absent from the expected string. For
    // salesrep, record 2 has an empty salesman and goes, and AA of record 3 comes before AB of
    // record 1. For caterer, "000000" and "" both read as 0 and go, which leaves 000003 before
    // 000012. For openonly only the balance 0.0 goes; -3.0 stays. For topost01 the unset posted
    // value of record 2 sorts before "N", and records 1 and 3, which share "N", stay side by side.
    checkTags({
        {"salesrep leaves out rows without a sales person",
         IvcRecap::definition(),
         {{{"salesman", Value("AB")}, {"invoicenbr", Value("0000002")}},
          {{"salesman", Value("")}, {"invoicenbr", Value("0000001")}},
          {{"salesman", Value("AA")}, {"invoicenbr", Value("0000003")}}},
         "salesrep",
         "salesman",
         "3:AA 1:AB"},
        {"caterer keeps caterer accounts that read as a number other than 0",
         IvcRecap::definition(),
         {{{"cateraccno", Value("000012")}},
          {{"cateraccno", Value("000000")}},
          {{"cateraccno", Value("")}},
          {{"cateraccno", Value("000003")}}},
         "caterer",
         "cateraccno",
         "4:000003 1:000012"},
        {"histrpt puts the empty date first",
         IvcRecap::definition(),
         {{{"invoicedt", Value(ymd(2026, 5, 1))}, {"custnumbr", Value("000002")}},
          {{"custnumbr", Value("000009")}},
          {{"invoicedt", Value(ymd(2026, 1, 15))}, {"custnumbr", Value("000001")}}},
         "histrpt",
         "custnumbr",
         "2:000009 3:000001 1:000002"},
        {"openonly holds the invoices with a balance, credits included",
         IvcMas::definition(),
         {{{"custnumbr", Value("000001")}, {"balance", Value(0.0)}},
          {{"custnumbr", Value("000002")}, {"balance", Value(12.5)}},
          {{"custnumbr", Value("000003")}, {"balance", Value(-3.0)}}},
         "openonly",
         "custnumbr",
         "2:000002 3:000003"},
        {"pmtrpt1 holds payments and discounts only",
         ARRecap::definition(),
         {{{"trancode", Value("IN")}, {"chknum", Value("300")}},
          {{"trancode", Value("PY")}, {"chknum", Value("200")}},
          {{"trancode", Value("DS")}, {"chknum", Value("100")}},
          {{"trancode", Value("CR")}, {"chknum", Value("050")}}},
         "pmtrpt1",
         "trancode",
         "3:DS 2:PY"},
        {"td is a date key with the empty date first",
         ARTrns::definition(),
         {{{"transdate", Value(ymd(2026, 3, 1))}, {"trancode", Value("IN")}},
          {{"trancode", Value("PY")}},
          {{"transdate", Value(ymd(2026, 1, 1))}, {"trancode", Value("BF")}}},
         "td",
         "trancode",
         "2:PY 3:BF 1:IN"},
        {"nextbkdt leaves out schedules without a next booking date",
         Repeats::definition(),
         {{{"nextbkdt", Value(ymd(2026, 7, 1))}, {"acctnum", Value("000001")}},
          {{"acctnum", Value("000002")}},
          {{"nextbkdt", Value(ymd(2026, 2, 1))}, {"acctnum", Value("000003")}}},
         "nextbkdt",
         "acctnum",
         "3:000003 1:000001"},
        {"topost01 keeps the orders that did not post together",
         ToPost::definition(),
         {{{"ordernumbr", Value("0000001")}, {"posted", Value("N")}},
          {{"ordernumbr", Value("0000002")}},
          {{"ordernumbr", Value("0000003")}, {"posted", Value("N")}}},
         "topost01",
         "ordernumbr",
         "2:0000002 1:0000001 3:0000003"},
    });
}

// The cash report keys on the first wsidulen characters of the workstation id, upper-cased,
// so workstations that differ only beyond them share one run of keys; without the setting
// the whole id counts.
TEST_F(PostingTables, CashrptKeyCountsTheLeadingWorkstationIdCharacters) {
    // The context belongs to the case because the key expression is fixed when the definition is
    // made: the same three rows are indexed anew under each setting.
    struct Case {
        const char* name;
        CatalogContext context;
        const char* expected;
    };
    CatalogContext three;
    three.wsidulen = 3;
    CatalogContext ten;
    ten.wsidulen = 10;
    // The row of yesterday leads in each case, since the date comes first in the key. With three
    // characters both rows of today key on WS1, so the fourth character no longer counts and
    // record 1 (WS1B) precedes record 2 (WS1A). With ten, or without a setting, WS1A sorts before
    // WS1B and the two change places.
    const Case cases[] = {
        {"three characters", three, "3:ws1a 1:WS1B 2:WS1A"},
        {"ten characters", ten, "3:ws1a 2:WS1A 1:WS1B"},
        {"no setting", {}, "3:ws1a 2:WS1A 1:WS1B"},
    };
    // Both times have the same second argument, so the two values differ in their date alone.
    const DateTime today(ymd(2026, 12, 21), 36000);
    const DateTime yesterday(ymd(2026, 12, 20), 36000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block ends the life of the open table before eraseTable runs; the store
            // must not erase a table that this test still holds open.
            auto table = create(CashTrns::definition(c.context));
            append(
                *table,
                {{{"wsid", Value("WS1B")}, {"typepay", Value("CASH")}, {"timestamp", Value(today)}},
                 {{"wsid", Value("WS1A")},
                  {"typepay", Value("CHECK")},
                  {"timestamp", Value(today)}},
                 {{"wsid", Value("ws1a")},
                  {"typepay", Value("cc")},
                  {"timestamp", Value(yesterday)}}});
            EXPECT_EQ(inTagOrder(*table, "cashrpt", "wsid"), c.expected);
        }
        // The next case creates a table of the same name with another key, so this one has to go
        // first. After the last case it also clears the way for the table created below the loop.
        m_store->eraseTable(CashTrns::kTable);
    }

    // Start-up finds today's cash rows of this workstation by date and the leading characters.
    auto table = create(CashTrns::definition(three));
    append(*table,
           {{{"wsid", Value("WS1B")}, {"typepay", Value("CASH")}, {"timestamp", Value(today)}}});
    table->setOrder("cashrpt");
    // The sought key is the date as eight digits, year first, followed directly by the leading
    // characters of the id: 20261221 and WS1. The row's WS1B matches because only three characters
    // count, while WS2 has no row on that date.
    EXPECT_TRUE(table->seek(Value("20261221WS1")));
    EXPECT_FALSE(table->seek(Value("20261221WS2")));
}

// The carton file is written by the shipping program; the cartons window reads it by order.
TEST_F(PostingTables, CartonsAreFoundByOrderNumber) {
    auto table = create(carton::definition());
    // The two cartons of order 0000100 are records 2 and 3, appended with carton number 2 before
    // carton number 1, and another order's carton comes first in the file.
    append(*table, {{{"ordernum", Value("0000200")}, {"cartonnum", Value(1)}},
                    {{"ordernum", Value("0000100")}, {"cartonnum", Value(2)}},
                    {{"ordernum", Value("0000100")}, {"cartonnum", Value(1)}}});
    table->setOrder("carton02");
    ASSERT_TRUE(table->seek(Value("0000100")));
    // The seek stops at the first record of the run for that order. Record 2 has carton number 2
    // and record 3 has carton number 1, so within one order the tag does not sort by carton
    // number.
    EXPECT_EQ(table->recno(), 2);
}

} // namespace
} // namespace zentu::data
