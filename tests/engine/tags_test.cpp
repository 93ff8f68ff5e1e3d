/*
 * Checks how one work area walks, seeks and filters an order table through its tags. The fixture
 * gives each test the same five records, whose numbers 1 to 5 follow the order of the add calls. A
 * test chooses a tag with setOrder, then moves, seeks or writes, and compares a rendered listing
 * or a record number with text worked out by hand. The expected texts rest on the fixture's data,
 * so a changed order there means working them out again. The chosen tag, filter and position live
 * in the work area and carry over from one call to the next.
 */
#include "engine/open_table.h"
#include "engine_test_support.h"

#include <functional>
#include <optional>

namespace zentu::engine {
namespace {

using testing::tag;

using testing::render;
using testing::show;

Date ymd(int y, int m, int d) {
    return Date::fromYmd(y, m, d);
}

// Five orders with ties in every key, a cancelled pair and an empty date.
class OrderTableTest : public testing::StoreTest {
protected:
    void SetUp() override {
        // After its name and key a tag takes a filter, a unique flag and a descending flag. The
        // dtoutl1 filter compares only as far as "CANCEL" reaches, so "CANCELLED" and "CANCELLED!"
        // are both left out: records 2 and 3 never show in that tag.
        m_store->createTable(
            {"Order",
             {charField("ordernumbr", 7), charField("custnumbr", 6), charField("status", 10),
              dateField("toshipdt"), numField("total", 8, 2)},
             {tag("custord", "custnumbr + ordernumbr"), tag("toshipdt", "toshipdt"),
              tag("total", "total"), tag("totaldesc", "total", "", false, true),
              tag("acctdt", "custnumbr + date8(toshipdt)", "", false, true),
              tag("dtoutl1", "date8(toshipdt) + ordernumbr", "status <> \"CANCEL\"", false,
                  true)}});
        m_table = std::make_unique<OpenTable>(m_store, "order");
        add("0000001", "000002", "PLACED", ymd(2026, 3, 1), 10);
        add("0000002", "000001", "CANCELLED", ymd(2026, 2, 1), 5);
        // An empty date together with a status that fills all ten characters of its field.
        add("0000003", "000002", "CANCELLED!", Date(), 10);
        // The negative total shows that number keys sort by value: -1 comes before 5 and 10.
        add("0000004", "000001", "PLACED", ymd(2026, 3, 1), -1);
        add("0000005", "000003", "QUOTE", ymd(2026, 2, 1), 10);
    }
    void add(const char* number, const char* customer, const char* status, Date ship,
             double total) {
        m_table->appendBlank();
        m_table->replace({{"ordernumbr", number},
                          {"custnumbr", customer},
                          {"status", status},
                          {"toshipdt", ship},
                          {"total", total}});
    }
    // The tag stays chosen after the call, so a test may seek or skip in it right after a listing.
    std::string inOrder(const std::string& tag) {
        m_table->setOrder(tag);
        return render(*m_table, {});
    }
    std::unique_ptr<OpenTable> m_table;
};

TEST_F(OrderTableTest, TagsOrderByTheirKeysWithTiesInRecordOrder) {
    struct Case {
        const char* tag;
        const char* expected;
    };
    // Each expected line is a record number and its key. Text keys keep the full field widths:
    // customer 000001 and order 0000002 make '0000010000002'. In acctdt the empty date becomes
    // eight blanks, which sort below digits, so descending order puts record 3 after record 1 of
    // the same customer. Ties stay in ascending record order even when the tag descends: totaldesc
    // gives 1, 3, 5 for the total 10.
    const Case cases[] = {
        {"", "1\n2\n3\n4\n5\n"},
        {"CUSTORD", // text key, any case of the tag name
         "2 '0000010000002'\n4 '0000010000004'\n1 '0000020000001'\n3 '0000020000003'\n"
         "5 '0000030000005'\n"},
        {"toshipdt", "3 empty\n2 20260201\n5 20260201\n1 20260301\n4 20260301\n"},
        {"total", "4 -1\n2 5\n1 10\n3 10\n5 10\n"},
        {"totaldesc", "1 10\n3 10\n5 10\n2 5\n4 -1\n"},
        {"acctdt",
         "5 '00000320260201'\n1 '00000220260301'\n3 '000002        '\n4 '00000120260301'\n"
         "2 '00000120260201'\n"},
        {"dtoutl1", "4 '202603010000004'\n1 '202603010000001'\n5 '202602010000005'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(inOrder(c.tag), c.expected);
    }
    // An unknown name throws, whereas the empty name above means plain record order.
    EXPECT_THROW(m_table->setOrder("nosuchtag"), IndexMissing);
}

// The filtered tag must lose, gain and move entries: record 5 drops out when it is cancelled,
// record 2 comes in with its new status and date, and record 6 enters with a blank status, which
// passes the filter.
TEST_F(OrderTableTest, KeysFollowEveryWrite) {
    m_table->go(5);
    m_table->replace("status", "CANCEL");
    m_table->go(2);
    m_table->replace({{"status", "PLACED"}, {"toshipdt", ymd(2026, 4, 1)}});
    m_table->appendBlank();
    m_table->replace({{"ordernumbr", "0000006"}, {"toshipdt", ymd(2026, 3, 15)}});
    EXPECT_EQ(inOrder("dtoutl1"), "2 '202604010000002'\n6 '202603150000006'\n4 '202603010000004'\n"
                                  "1 '202603010000001'\n");
}

// The soft flag decides only where a miss leaves the work area, on the next key or at eof; the
// result is false for a miss either way.
TEST_F(OrderTableTest, SeekFindsTheFirstKeyAtOrAfterTheOneSought) {
    struct Case {
        const char* name;
        const char* tag;
        Value key;
        SeekMode mode;
        bool soft;
        bool found;
        const char* position;
    };
    // "0000015" lies between '0000010000004' and '0000020000001', so a soft miss lands on record
    // 1. In a descending tag the next key is the lower one: "0000025" is passed by customer 000003
    // and stops at '00000220260301', again record 1. Among equal keys the first in tag order is
    // taken, as with total 10, where records 1, 3 and 5 tie.
    const Case cases[] = {
        {"prefix hit takes the first tie", "custord", "000001", SeekMode::Prefix, false, true, "2"},
        {"prefix miss goes to eof", "custord", "0000015", SeekMode::Prefix, false, false, "eof"},
        {"soft miss stays on the next key", "custord", "0000015", SeekMode::Prefix, true, false,
         "1"},
        {"soft miss past the last key", "custord", "9", SeekMode::Prefix, true, false, "eof"},
        {"exact ignores trailing blanks", "custord", "0000010000004   ", SeekMode::Exact, false,
         true, "4"},
        {"exact refuses a mere prefix", "custord", "000001", SeekMode::Exact, false, false, "eof"},
        {"empty text matches the first key", "custord", "", SeekMode::Prefix, false, true, "2"},
        {"date key", "toshipdt", ymd(2026, 2, 1), SeekMode::Prefix, false, true, "2"},
        {"date key soft", "toshipdt", ymd(2026, 2, 15), SeekMode::Prefix, true, false, "1"},
        {"empty date", "toshipdt", Date(), SeekMode::Exact, false, true, "3"},
        {"number key", "total", 10, SeekMode::Prefix, false, true, "1"},
        {"number key soft", "total", 7.5, SeekMode::Prefix, true, false, "1"},
        {"descending takes the highest key with the prefix", "acctdt", "000002", SeekMode::Prefix,
         false, true, "1"},
        {"descending soft miss goes to the next lower key", "acctdt", "0000025", SeekMode::Prefix,
         true, false, "1"},
        {"descending number", "totaldesc", 7, SeekMode::Prefix, true, false, "2"},
        {"filtered tag", "dtoutl1", "20260201", SeekMode::Prefix, false, true, "5"},
        {"filtered tag leaves the record out", "dtoutl1", "202602010000002", SeekMode::Exact, false,
         false, "eof"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table->setOrder(c.tag);
        EXPECT_EQ(m_table->seek(c.key, c.mode, c.soft), c.found);
        // Eof is asked first because recno still gives a number there, one past the last record.
        EXPECT_EQ(m_table->eof() ? std::string("eof") : std::to_string(m_table->recno()),
                  c.position);
    }
}

TEST_F(OrderTableTest, SkipWalksTheTagBothWaysAndStopsAtBofAndEof) {
    m_table->setOrder("total"); // 4 2 1 3 5
    std::string trace;
    // Notes the flags in front of the record number, so one string shows each stop of the walk.
    const auto note = [&] {
        trace += (m_table->bof() ? "bof" : "") + std::string(m_table->eof() ? "eof" : "") +
                 std::to_string(m_table->recno()) + " ";
    };
    m_table->goTop();
    note();
    m_table->skip(2);
    note();
    m_table->skip();
    note();
    m_table->skip(-3);
    note();
    m_table->skip(-1);
    note();
    m_table->skip();
    note();
    m_table->goBottom();
    note();
    m_table->skip(5);
    note();
    m_table->skip(-2);
    note();
    // Bof leaves the work area on the first record, so the next skip reaches the second one, 2.
    // Eof is a place of its own after the last record, numbered 6 here, so skipping back two from
    // it passes 5 and lands on 3.
    EXPECT_EQ(trace, "4 1 3 4 bof4 2 5 eof6 3 ");
}

TEST_F(OrderTableTest, UniqueTagHoldsTheFirstRecordOfEachKey) {
    // The tag is added while the work area is open and must take in the records already there.
    // Customer 000001 has records 2 and 4, and only 2 is listed.
    m_store->addTag("order", tag("ucust", "custnumbr", "", true));
    EXPECT_EQ(inOrder("ucust"), "2 '000001'\n1 '000002'\n5 '000003'\n");
    // The first record of a key moves away: the next one of the old key takes its place.
    m_table->go(2);
    m_table->replace("custnumbr", "000009");
    EXPECT_EQ(inOrder("ucust"), "4 '000001'\n1 '000002'\n5 '000003'\n2 '000009'\n");
    EXPECT_TRUE(m_table->seek("000001"));
    EXPECT_EQ(m_table->recno(), 4);
    // Record 4 is now the first entry, so nothing of the old key may remain before it.
    m_table->skip(-1);
    EXPECT_TRUE(m_table->bof());
}

TEST_F(OrderTableTest, DeletedRecordsStayVisibleUnlessHidden) {
    m_table->go(2);
    m_table->deleteRecord();
    m_table->go(4);
    m_table->deleteRecord();
    EXPECT_EQ(inOrder(""), "1\n2*\n3\n4*\n5\n");
    EXPECT_EQ(inOrder("total"), "4* -1\n2* 5\n1 10\n3 10\n5 10\n");
    m_table->setShowDeleted(false);
    EXPECT_EQ(inOrder("total"), "1 10\n3 10\n5 10\n");
    // The key -1 belongs to record 4, which is deleted and hidden, so the seek must miss although
    // the record is still in the table.
    EXPECT_FALSE(m_table->seek(-1));
    EXPECT_TRUE(m_table->eof());
    m_table->setShowDeleted(true);
    m_table->go(4);
    m_table->recall();
    EXPECT_EQ(inOrder(""), "1\n2*\n3\n4\n5\n");
}

TEST_F(OrderTableTest, NavigationHonoursTheWorkAreaFilter) {
    m_table->setFilter([](const OpenTable& t) { return t.number("total") == 10; });
    EXPECT_EQ(inOrder("custord"), "1 '0000020000001'\n3 '0000020000003'\n5 '0000030000005'\n");
    m_table->setOrder("custord");
    // Both records of customer 000001 fail the filter with totals 5 and -1. The soft seek passes
    // over them to record 1, whose key does not match, and so returns false.
    EXPECT_FALSE(m_table->seek("000001", SeekMode::Prefix, true));
    EXPECT_EQ(m_table->recno(), 1);
    m_table->goTop();
    // Records 2 and 4 come earlier in the tag but are filtered out, so this reaches bof and stays
    // on record 1.
    m_table->skip(-1);
    EXPECT_EQ(std::to_string(m_table->recno()) + (m_table->bof() ? " bof" : ""), "1 bof");
    m_table->clearFilter();
    m_table->goTop();
    EXPECT_EQ(m_table->recno(), 2);
}

// A seek reads the record it lands on alone; the skips on from it must still see every write
// made since, outside a step and inside one.
TEST_F(OrderTableTest, SkipsOnFromASeekSeeWhatWasWrittenSince) {
    struct Case {
        const char* name;
        std::function<void(OpenTable& other)> meanwhile;
        const char* visited;
    };
    const Case cases[] = {
        {"nothing", [](OpenTable&) {}, "2 4 1"},
        {"the next record moves away",
         [](OpenTable& other) {
             other.go(4);
             other.replace("custnumbr", "000009");
         },
         "2 1 3"},
        {"a record comes between",
         [](OpenTable& other) {
             other.append({{"ordernumbr", "0000003"}, {"custnumbr", "000001"}});
         },
         "2 6 4"},
    };
    for (const bool inStep : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inStep ? " inside a step" : ""));
            {
                // A second work area on the same table, so that the writes do not pass through
                // m_table.
                OpenTable other(m_store, "order", UseMode::Shared, Buffering::None, "other");
                // Declared after the other work area and never committed: it is rolled back before
                // that one closes.
                std::optional<StoreTransaction> step;
                if (inStep)
                    step.emplace(*m_store);
                m_table->setOrder("custord");
                ASSERT_TRUE(m_table->seek("000001"));
                std::string visited = std::to_string(m_table->recno());
                // The write must fall between the seek and the first skip. Record 4 given customer
                // 000009 goes to the end of the tag, which leaves 2 1 3. The appended record 6 has
                // the key '0000010000003' and fits between records 2 and 4.
                c.meanwhile(other);
                for (int n = 0; n < 2; ++n) {
                    m_table->skip();
                    visited += " " + std::to_string(m_table->recno());
                }
                EXPECT_EQ(visited, c.visited);
            }
            // The five orders afresh for the next case.
            m_table.reset();
            m_store->eraseTable("order");
            SetUp();
        }
    }
}

} // namespace
} // namespace zentu::engine
