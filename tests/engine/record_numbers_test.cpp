/*
 * Checks two ways of going through a whole table against plain navigation and a plain count.
 * recordNumbersInOrder must return what goTop and skip visit under the current tag, filter and
 * deleted setting, and leave the current record and its buffered change alone. visitEveryRecord
 * must pass over those settings and put them back. The fixture fills a new table for each test
 * with values worked out from the record number, so expected results can be checked by hand.
 */
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine_test_support.h"

namespace zentu::engine {
namespace {

using testing::tag;

// More items than one read of the table holds, with ties, a tag filter and deleted records.
class RecordNumbersTest : public testing::StoreTest {
protected:
    static constexpr int kItems = 1100;

    void SetUp() override {
        m_store->createTable({"Invt",
                              {charField("part_numbr", 15), charField("desc", 30),
                               numField("price", 8, 2)},
                              {tag("itemnum", "part_numbr"), tag("desc", "upper(desc)"),
                               tag("cheap", "part_numbr", "price < 5"),
                               tag("pricedown", "price", "", false, true)}});
        m_table = std::make_unique<OpenTable>(m_store, "invt");
        StoreTransaction writes(*m_store);
        // 7919 and 10007 are different primes, so no item number repeats, yet they run out of
        // record order: record 1 gets P07919 and record 2 P05831. Two descriptions give long ties,
        // each price from 0 to 9 falls on 110 records, and 100 records end up deleted.
        for (int n = 1; n <= kItems; ++n) {
            char number[16];
            std::snprintf(number, sizeof number, "P%05d", (n * 7919) % 10007);
            m_table->append({{"part_numbr", std::string(number)},
                             {"desc", n % 3 == 0 ? std::string("chair") : std::string("Tent")},
                             {"price", static_cast<double>(n % 10)}});
            if (n % 11 == 0)
                m_table->deleteRecord();
        }
        writes.commit();
    }

    // What navigation visits, record by record.
    std::vector<std::int64_t> walked() {
        std::vector<std::int64_t> out;
        for (m_table->goTop(); !m_table->eof(); m_table->skip())
            out.push_back(m_table->recno());
        return out;
    }

    std::unique_ptr<OpenTable> m_table;
};

TEST_F(RecordNumbersTest, ListTheRecordsNavigationVisitsInTheCurrentOrder) {
    const struct Case {
        const char* name;
        const char* order;
        bool hideDeleted;
        bool filtered;
    } cases[] = {
        {"record order", "", false, false},
        {"item numbers", "itemnum", false, false},
        {"descriptions with ties", "desc", false, false},
        {"a tag's own filter", "cheap", false, false},
        {"a descending tag", "pricedown", false, false},
        {"deleted records hidden", "desc", true, false},
        {"the work area's filter", "itemnum", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one work area, so each sets order, deleted setting and filter anew and
        // nothing carries over from the case before.
        m_table->setOrder(c.order);
        m_table->setShowDeleted(!c.hideDeleted);
        if (c.filtered)
            m_table->setFilter([](const OpenTable& t) { return t.number("price") >= 7; });
        else
            m_table->clearFilter();
        const std::vector<std::int64_t> expected = walked();
        // Two empty lists would also be equal. The shortest case, prices 7 to 9, still has 330
        // records.
        ASSERT_GT(expected.size(), 100u);
        EXPECT_EQ(m_table->recordNumbersInOrder(), expected);
    }
}

TEST_F(RecordNumbersTest, LeaveTheRecordAndItsPendingChangeWhereTheyWere) {
    m_table->reopen(UseMode::Shared, Buffering::Row);
    m_table->setOrder("desc");
    m_table->setFilter([](const OpenTable& t) { return t.number("price") > 0; });
    m_table->go(42);
    // Row buffering holds this change back until an update, and it alters the key of the current
    // tag. Record 42 has price 2, so the filter lets it through.
    m_table->replace("desc", std::string("changed"));
    EXPECT_FALSE(m_table->recordNumbersInOrder().empty());
    EXPECT_EQ(m_table->recno(), 42);
    EXPECT_TRUE(m_table->isModified());
    EXPECT_EQ(m_table->text("desc"), "changed" + std::string(23, ' '));
}

// Every record by its number, whatever the work area's tag (one with a filter of its own),
// filter and deleted setting; those come back after the walk, also after a visit that throws.
TEST_F(RecordNumbersTest, EveryRecordIsVisitedByItsNumberAndTheWorkAreaComesBack) {
    std::vector<std::int64_t> every(kItems);
    for (int n = 1; n <= kItems; ++n)
        every[static_cast<std::size_t>(n - 1)] = n;
    m_table->setOrder("cheap");
    m_table->setShowDeleted(false);
    m_table->setFilter([](const OpenTable& t) { return t.number("price") >= 2; });
    // Prices 2 to 4 pass both the tag and the filter: 330 records, less the 30 deleted ones.
    const std::vector<std::int64_t> shown = walked();

    std::vector<std::int64_t> visited;
    visitEveryRecord(*m_table, [&](OpenTable& t) { visited.push_back(t.recno()); });
    EXPECT_EQ(visited, every);
    EXPECT_THROW(visitEveryRecord(*m_table,
                                  [](OpenTable& t) {
                                      // Record 500 has price 0, which the filter shuts out, so the
                                      // throw comes while the filter is lifted.
                                      if (t.recno() == 500)
                                          throw GeneralFailure("stop", "invt", 500, {}, "visit");
                                  }),
                 GeneralFailure);

    EXPECT_EQ(m_table->order(), "cheap");
    EXPECT_FALSE(m_table->showsDeleted());
    EXPECT_EQ(walked(), shown);
}

} // namespace
} // namespace zentu::engine
