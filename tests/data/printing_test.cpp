/*
 * Checks the e-mail history table and the naming and layout of the files that keep order versions.
 * The history tests go through a store: one set of attempts is read back under two tags, and the
 * field types are read from the created table. The version file tests need no store, since they
 * only compare names and definitions computed from an order number, a version and a given table
 * definition.
 */
#include "data/printing.h"

#include "tag_check.h"

namespace zentu::data {
namespace {

using engine::DateTime;
using engine::Value;
using tagcheck::fieldTypes;
using tagcheck::TableFixture;
using tagcheck::ymd;

class PrintingTables : public TableFixture {};

// The history shows the newest attempt first: by order, version and time, or by time alone.
TEST_F(PrintingTables, EmailHistoryTagsRunFromTheNewest) {
    // Versions 2 and 10 show that versions sort as numbers: as text, a descending order would put
    // "2" ahead of "10". Records 1 and 4 share order, version and date, so only the later time
    // puts 4 before 1. Under tm the order number plays no part, and record 3, of April, leads
    // although its order number is the lowest.
    const std::vector<tagcheck::Row> attempts = {
        {{"ordernumbr", Value("0000100")},
         {"ordversion", Value(2)},
         {"timestamp", Value(DateTime(ymd(2026, 3, 1), 0))},
         {"subject", Value("a")}},
        {{"ordernumbr", Value("0000100")},
         {"ordversion", Value(10)},
         {"timestamp", Value(DateTime(ymd(2026, 2, 1), 0))},
         {"subject", Value("b")}},
        {{"ordernumbr", Value("0000099")},
         {"ordversion", Value(1)},
         {"timestamp", Value(DateTime(ymd(2026, 4, 1), 0))},
         {"subject", Value("c")}},
        {{"ordernumbr", Value("0000100")},
         {"ordversion", Value(2)},
         {"timestamp", Value(DateTime(ymd(2026, 3, 1), 60))},
         {"subject", Value("d")}},
    };
    checkTags({
        {"ordvertm", EmailHist::definition(), attempts, "ordvertm", "subject", "2:b 4:d 1:a 3:c"},
        {"tm", EmailHist::definition(), attempts, "tm", "subject", "3:c 4:d 1:a 2:b"},
    });
}

TEST_F(PrintingTables, EmailHistoryKeepsRecipientsInMemos) {
    m_store->createTable(EmailHist::definition());
    // The sender's name and address have fixed widths, while toname and toaddr are memos, so a
    // long list of recipients is not cut at a field width.
    EXPECT_EQ(
        fieldTypes(m_store->definition(EmailHist::kTable),
                   {"timestamp", "ordernumbr", "ordversion", "onws", "onfileat", "type", "fromname",
                    "fromaddr", "toname", "toaddr", "subject", "body", "sendstatus", "attached"}),
        "timestamp T, ordernumbr C7, ordversion N3.0, onws C10, onfileat C75, type C5, "
        "fromname C35, fromaddr C75, toname M, toaddr M, subject C50, body M, "
        "sendstatus C10, attached M");
}

TEST(VersionFiles, NamesFollowOrderNumberAndVersion) {
    struct Case {
        const char* ordernumbr;
        int version;
        const char* expected;
    };
    // The folder covers the hundred numbers that share all but the last two digits: 0012345 and
    // 0012399 both fall in 0012300-0012399. The version is padded to two digits, so 1 gives V01,
    // and from 100 on it takes three.
    const Case cases[] = {
        {"0000042", 1, "0000000-0000099 0000042V01MASTER 0000042V01DETAIL"},
        {"0012345", 9, "0012300-0012399 0012345V09MASTER 0012345V09DETAIL"},
        {"0012399", 10, "0012300-0012399 0012399V10MASTER 0012399V10DETAIL"},
        {"1234567", 100, "1234500-1234599 1234567V100MASTER 1234567V100DETAIL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(VerHist::blockFolder(c.ordernumbr) + " " +
                      VerHist::masterName(c.ordernumbr, c.version) + " " +
                      VerHist::detailName(c.ordernumbr, c.version),
                  c.expected);
    }
}

// Only the header file gets the invoice layout column, and only once.
TEST(VersionFiles, HeaderAddsTheInvoiceLayoutOnce) {
    // The source definition has a tag but no ivcform field, so both the dropped tags and the added
    // column can be seen in the result.
    const engine::TableDef order{
        "TmpOrdPk",
        {engine::charField("ordernumbr", 7), engine::numField("ordversion", 3)},
        {{"ordernumbr", "ordernumbr", ""}}};
    const auto master = VerHist::masterDefinition(order, "0000042V01MASTER");
    EXPECT_EQ(master.name, "0000042V01MASTER");
    EXPECT_TRUE(master.tags.empty());
    EXPECT_EQ(fieldTypes(master, {"ordernumbr", "ordversion", "ivcform"}),
              "ordernumbr C7, ordversion N3.0, ivcform C12");
    // Passing the result in again leaves three fields, the two of the order and one ivcform, so a
    // definition that already has the column does not get a second.
    EXPECT_EQ(VerHist::masterDefinition(master, "again").fields.size(), 3u);
    EXPECT_EQ(fieldTypes(VerHist::detailDefinition(order, "0000042V01DETAIL"), {"ivcform"}),
              "ivcform missing");
}

} // namespace
} // namespace zentu::data
