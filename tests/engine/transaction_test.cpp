#include "engine/open_table.h"
#include "engine_test_support.h"

namespace zentu::engine {
namespace {

using testing::tag;

using testing::show;

// An order header and its lines: a business step writes both or neither.
class TransactionTest : public testing::StoreTest {
protected:
    void SetUp() override {
        m_store->createTable({"Order",
                              {charField("ordernumbr", 7), charField("status", 6)},
                              {tag("ordernumbr", "ordernumbr")}});
        m_store->createTable({"OrdItem", {charField("ordernumbr", 7), numField("qty", 4)}, {}});
        m_order = std::make_unique<OpenTable>(m_store, "order");
        m_items = std::make_unique<OpenTable>(m_store, "orditem");
        m_order->appendBlank();
        m_order->replace({{"ordernumbr", "0000001"}, {"status", "QUOTE"}});
    }
    // Places order 2 with two lines and marks order 1 placed: seven writes.
    void placeOrder() {
        m_order->appendBlank();
        m_order->replace("ordernumbr", "0000002");
        for (int qty : {3, 4}) {
            m_items->appendBlank();
            m_items->replace({{"ordernumbr", "0000002"}, {"qty", qty}});
        }
        m_order->go(1);
        m_order->replace("status", "PLACED");
    }
    std::string contents() {
        std::string out;
        OpenTable order(m_store, "order");
        for (; !order.eof(); order.skip())
            out += order.text("ordernumbr") + " " + order.text("status") + "; ";
        OpenTable items(m_store, "orditem");
        for (; !items.eof(); items.skip())
            out += items.text("ordernumbr") + " " + show(items.value("qty")) + "; ";
        return out;
    }
    std::unique_ptr<OpenTable> m_order;
    std::unique_ptr<OpenTable> m_items;
};

const char* const kBefore = "0000001 QUOTE ; ";
const char* const kAfter = "0000001 PLACED; 0000002       ; 0000002 3; 0000002 4; ";

TEST_F(TransactionTest, ACommittedStepKeepsEveryWrite) {
    StoreTransaction step(*m_store);
    placeOrder();
    step.commit();
    EXPECT_TRUE(step.committed());
    EXPECT_EQ(contents(), kAfter);
}

TEST_F(TransactionTest, AFailureAnywhereLeavesNothingHalfWritten) {
    struct Case {
        const char* name;
        int failingWrite; // 0: the commit fails
    };
    const Case cases[] = {{"first write", 1}, {"a line", 5}, {"last write", 7}, {"commit", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failingWrite > 0)
            m_store->failNthWrite(c.failingWrite);
        else
            m_store->failNextCommit();
        EXPECT_THROW(
            {
                StoreTransaction step(*m_store);
                placeOrder();
                step.commit();
            },
            GeneralFailure);
        m_store->failNthWrite(0);
        EXPECT_EQ(contents(), kBefore);
        // The work areas read their records again: nothing of the step shows.
        EXPECT_EQ(m_order->recordCount(), 1);
        m_order->go(1);
        EXPECT_EQ(m_order->text("status"), "QUOTE ");
        m_order->setOrder("ordernumbr");
        EXPECT_FALSE(m_order->seek("0000002"));
        m_order->setOrder("");
    }
    // And the store still works.
    StoreTransaction step(*m_store);
    placeOrder();
    step.commit();
    EXPECT_EQ(contents(), kAfter);
}

TEST_F(TransactionTest, AWriteOutsideATransactionFailsAlone) {
    m_store->failNthWrite(1);
    EXPECT_THROW(m_order->replace("status", "PLACED"), GeneralFailure);
    EXPECT_EQ(m_order->text("status"), "QUOTE ");
    m_order->replace("status", "PLACED");
    EXPECT_EQ(contents(), "0000001 PLACED; ");
}

TEST_F(TransactionTest, ACaughtWriteFailureCannotBeCommitted) {
    StoreTransaction step(*m_store);
    m_store->failNthWrite(3);
    try {
        placeOrder();
    } catch (const GeneralFailure&) {
        // carrying on after a failed write, as no step may
    }
    m_items->appendBlank();
    EXPECT_THROW(step.commit(), GeneralFailure);
    EXPECT_EQ(contents(), kBefore);
}

TEST_F(TransactionTest, InnerTransactionsJoinTheOuterOne) {
    {
        StoreTransaction outer(*m_store);
        {
            StoreTransaction inner(*m_store);
            placeOrder();
            inner.commit(); // does nothing yet
        }
        EXPECT_EQ(contents(), kAfter); // this program sees its own writes
    }                                  // the outer one rolls back, the inner commit with it
    EXPECT_EQ(contents(), kBefore);

    StoreTransaction outer(*m_store);
    {
        StoreTransaction inner(*m_store);
        placeOrder();
    } // left without commit: the whole step must fail
    EXPECT_THROW(outer.commit(), GeneralFailure);
    EXPECT_FALSE(outer.committed());
    EXPECT_EQ(contents(), kBefore);
}

TEST_F(TransactionTest, ActionsAfterCommitRunOnlyWhenTheOutermostCommits) {
    std::string ran;
    StoreTransaction::afterCommit(*m_store, [&] { ran += "now "; });
    {
        StoreTransaction step(*m_store);
        StoreTransaction::afterCommit(*m_store, [&] { ran += "dropped "; });
    }
    {
        StoreTransaction step(*m_store);
        {
            StoreTransaction inner(*m_store);
            StoreTransaction::afterCommit(*m_store, [&] { ran += "refresh "; });
            inner.commit();
        }
        EXPECT_EQ(ran, "now ");
        step.commit();
    }
    m_store->failNextCommit();
    {
        StoreTransaction step(*m_store);
        StoreTransaction::afterCommit(*m_store, [&] { ran += "failed "; });
        EXPECT_THROW(step.commit(), GeneralFailure);
    }
    EXPECT_EQ(ran, "now refresh ");
}

TEST(StoreOpenTest, OneStorePerFolderWhileInUse) {
    testing::TempFolder folder;
    auto first = Store::open(folder.path());
    auto second = Store::open(folder.path() / ".");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->databaseFile(), folder.path() / "zentu.db");
    first->createTable({"WS", {charField("wsid", 3)}, {}});
    // A store on a local disk keeps a write-ahead journal beside its file.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "zentu.db-wal"));
    EXPECT_THROW(Store::open(folder.path() / "missing"), StoreUnavailable);
    testing::TempFolder empty;
    EXPECT_THROW(Store::open(empty.path(), false), StoreUnavailable);
}

} // namespace
} // namespace zentu::engine
