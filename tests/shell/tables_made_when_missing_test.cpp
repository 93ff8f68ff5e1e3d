/*
 * Checks the routines that make a table when a store lacks it, and those that make a work table
 * anew. One parameterised test runs a routine on the "data" store, opens the result by name and
 * renders its columns, tags and record count as a single line of text to compare. The other tests
 * cover second calls, where an existing table must keep its records or lose them, and a log whose
 * columns come from another table.
 */
#include "shell/tables_made_when_missing.h"

#include "data/availability.h"
#include "upgrade_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentu::shell {
namespace {

using engine::OpenTable;
using engine::Store;

// The columns in their order, the tags, and the number of records.
std::string madeTable(const std::shared_ptr<Store>& store, const std::string& name) {
    OpenTable table(store, name, engine::UseMode::ReadOnly);
    std::string text;
    // A separator follows each column, so the comma before "tags:" belongs to the last column and
    // needs no special case.
    for (const auto& field : table.fields())
        text += field.name + " " + fixture::typeName(field) + ", ";
    text += "tags:";
    // The optional parts appear only when set, in the fixed order filter, unique, descending. A
    // plain tag reads prefix[prefix], while a filtered unique one reads ucode[stkordcd | not
    // received | unique].
    for (const auto& tag : table.tags())
        text += " " + tag.name + "[" + tag.key + (tag.filter.empty() ? "" : " | " + tag.filter) +
                (tag.unique ? " | unique" : "") + (tag.descending ? " | descending" : "") + "]";
    return text + ", records: " + std::to_string(table.recordCount());
}

// One routine and the table it must leave behind. The name becomes part of the GoogleTest test
// name, so it must be unique and hold only letters and digits.
struct MadeCase {
    const char* name;
    const char* table;
    // A std::function rather than a plain pointer, so that a lambda can supply the extra flag
    // makeInvtCatWhenMissing takes.
    std::function<bool(Globals&, Store&)> make;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MadeCase.
void PrintTo(const MadeCase& c, std::ostream* out) {
    *out << c.name;
}

class MadeWhenMissingTest : public fixture::UpgradeTest,
                            public ::testing::WithParamInterface<MadeCase> {};

TEST_P(MadeWhenMissingTest, MadeWithItsFirstColumnsTagsAndRecordsAndOnlyOnce) {
    const MadeCase& c = GetParam();
    auto store = storeIn("data");
    // A true result means the routine made the table on this call.
    EXPECT_TRUE(c.make(*g, *store));
    EXPECT_EQ(c.expected, madeTable(store, c.table));
}

// The record counts matter as much as the columns: WkAvail must come with two records and SeqNums
// with one.
INSTANTIATE_TEST_SUITE_P(
    Tables, MadeWhenMissingTest,
    ::testing::Values(
        MadeCase{"ChngLog", "ChngLog", makeChngLogWhenMissing,
                 "ordernumbr C7, datetime T, status C10, outdate D, indate D, firstname C15, "
                 "lastname C15, phone C14, feeonamt N11.2, nofeeamt N11.2, ordtot N11.2, "
                 "showonrpt L, payamt N11.2, company C33, tags: "
                 "ordnumdt[ordernumbr + stamp14(datetime)] "
                 "dtordnum[stamp14(datetime) + ordernumbr], records: 0"},
        MadeCase{"InvtTrac", "InvtTrac", makeInvtTracWhenMissing,
                 "itemnum C15, acctname C35, vendorcust C1, trancode C1, trandate D, tranamt "
                 "N7.0, newbalance N7.0, reason C25, price N11.5, tags: "
                 "itemnumdt[itemnum + date8(trandate)], records: 0"},
        MadeCase{"InvtCat", "InvtCat",
                 [](Globals& g, Store& s) { return makeInvtCatWhenMissing(g, s, true); },
                 "prefix C4, shortdesc C15, longdesc C50, sdprefix C20, loval N4.0, hival N4.0, "
                 "separator C1, tags: shortdesc[shortdesc] longdesc[longdesc] prefix[prefix], "
                 "records: 0"},
        MadeCase{"EmailHist", "EmailHist", makeEmailHistWhenMissing,
                 "timestamp T, ordernumbr C7, ordversion N3.0, onws C10, onfileat C75, type C5, "
                 "fromname C35, fromaddr C75, toname M, toaddr M, subject C50, body M, "
                 "sendstatus C10, attached M, tags: "
                 "ordvertm[ordernumbr + num(ordversion, 3) + stamp19(timestamp) | descending] "
                 "tm[stamp19(timestamp) | descending], records: 0"},
        MadeCase{"TmpAvail", "TmpAvail", makeTmpAvail,
                 "partnumbr C15, ordernumbr C7, date D, orderqty N11.2, billco C35, billcity "
                 "C15, shipco C35, shipcity C15, billphone C14, shipphone C14, outdt D, eventst "
                 "T, eventen T, indt D, storecd C15, wasovrbkd L, subrent N7.0, tags:, records: 0"},
        MadeCase{"WkAvail", "WkAvail", makeWkAvail,
                 "mon C10, tue C10, wed C10, thu C10, fri C10, sat C10, sun C10, tags:, "
                 "records: 2"},
        MadeCase{"SeqNums", "SeqNums", makeSeqNumsWhenMissing,
                 "inuse L, acctnum C6, ordernum C7, tags:, records: 1"},
        MadeCase{"StkOrder", "StkOrder", makeStkOrderWhenMissing,
                 "stkordcd C12, timestamp T, part_numbr C15, desc C45, on_hand N7.0, on_order "
                 "N7.0, reord_levl N7.0, reord_qty N7.0, caseqty N7.0, cost N10.5, price N10.2, "
                 "last_order D, last_rcpt D, applied L, received L, kit L, vendor_cd1 C6, "
                 "vndr1pnum C20, tags: codeitem[stkordcd + part_numbr] "
                 "ucode[stkordcd | not received | unique], records: 0"}),
    [](const auto& info) { return std::string(info.param.name); });

class MadeTablesTest : public fixture::UpgradeTest {};

// A second call tells the two kinds apart: DebugSws is kept and reported as false, TmpAvail is
// made again and reported as true.
TEST_F(MadeTablesTest, TablesThatExistAreLeftAndTheWorkTablesAreMadeAnew) {
    auto data = storeIn("data");
    auto temp = storeIn("temp");
    ASSERT_TRUE(makeDebugSwsWhenMissing(*g, *data));
    ASSERT_TRUE(makeTmpAvail(*g, *temp));
    {
        // The block ends the life of both OpenTable objects before the routines run again on the
        // same tables.
        OpenTable switches(data, "DebugSws");
        switches.replace("switch1", engine::Value(true));
        OpenTable work(temp, "TmpAvail");
        // This record is the marker: a count of 0 later shows that the table was replaced.
        work.append({{"partnumbr", engine::Value("TENT20")}});
    }
    EXPECT_FALSE(makeDebugSwsWhenMissing(*g, *data));
    EXPECT_TRUE(makeTmpAvail(*g, *temp));
    // With false as its last argument the routine makes nothing, even though InvtCat is absent.
    EXPECT_FALSE(makeInvtCatWhenMissing(*g, *data, false));

    // recordsOf takes a non-const reference, so the lambda gives it a named table that goes away
    // on return.
    EXPECT_EQ("1: switch1=T switch29=F\n", [&] {
        OpenTable switches(data, "DebugSws");
        return fixture::recordsOf(switches, {"switch1", "switch29"});
    }());
    EXPECT_EQ(0, OpenTable(temp, "TmpAvail").recordCount());
    EXPECT_FALSE(data->hasTable("InvtCat"));
}

// The same store is passed for both store arguments, and the source table is given by name.
TEST_F(MadeTablesTest, SubrentalLogTakesTheDayTableItIsMadeFrom) {
    auto inventory = storeIn("data");
    inventory->createTable(data::Avail::definition());
    EXPECT_TRUE(makeXSubRentWhenMissing(*g, *inventory, *inventory, "Avail"));
    OpenTable log(inventory, "XSubRent");
    std::vector<engine::FieldDef> expected = data::Avail::definition().fields;
    expected.push_back(engine::dateField("xsubdate"));
    // structureOf sorts by column name, so this checks which columns exist and their types, not
    // where xsubdate stands.
    EXPECT_EQ(fixture::structureOf(expected), fixture::structureOf(log.fields()));
    std::string tags;
    for (const auto& tag : log.tags())
        tags += tag.name + " ";
    EXPECT_EQ("itemnum rentdate xsubdate ", tags);
}

} // namespace
} // namespace zentu::shell
