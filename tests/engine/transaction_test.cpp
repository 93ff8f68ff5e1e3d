/*
 * Checks that a StoreTransaction makes writes to two tables stand or fall together. The tests
 * place an order through work areas that stay open, let a chosen write or the commit fail, and
 * compare what fresh work areas read with the text expected before or after the step. Further
 * tests cover pending changes, record locks, nested steps, actions held until commit and the
 * sharing of one store per folder. A step destroyed without commit is rolled back, so the braces
 * around the steps are part of what is tested.
 */
#include "engine/locks.h"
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
        // Written outside a step, so order 1 is there whatever a later rollback undoes.
        m_order->appendBlank();
        m_order->replace({{"ordernumbr", "0000001"}, {"status", "QUOTE"}});
    }
    // Places order 2 with two lines and marks order 1 placed: seven writes.
    void placeOrder() {
        m_order->appendBlank();
        m_order->replace("ordernumbr", "0000002");
        // The header took writes 1 and 2, so the lines are writes 3 to 6 and the change to order 1
        // is write 7. The failing write numbers in the tests depend on this sequence.
        for (int qty : {3, 4}) {
            m_items->appendBlank();
            m_items->replace({{"ordernumbr", "0000002"}, {"qty", qty}});
        }
        m_order->go(1);
        m_order->replace("status", "PLACED");
    }
    // Reads through work areas of its own, so the positions of m_order and m_items do not move. A
    // newly opened work area stands on its first record, so the loops need no goTop.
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

// Blanks count: the status is six wide, so QUOTE carries one blank, and order 2, which gets no
// status, shows six.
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
        // Counting starts at this call, so write 5 is the blank append of the second line.
        if (c.failingWrite > 0)
            m_store->failNthWrite(c.failingWrite);
        else
            m_store->failNextCommit();
        // The step lives inside the block, so the exception destroys it and the rollback is over
        // before the checks below.
        EXPECT_THROW(
            {
                StoreTransaction step(*m_store);
                placeOrder();
                step.commit();
            },
            GeneralFailure);
        // Disarms the counter so that no later write of the next round fails.
        m_store->failNthWrite(0);
        EXPECT_EQ(contents(), kBefore);
        // The work areas read their records again: nothing of the step shows.
        EXPECT_EQ(m_order->recordCount(), 1);
        m_order->go(1);
        EXPECT_EQ(m_order->text("status"), "QUOTE ");
        // The seek goes through the tag, which shows that the key of order 2 was undone along with
        // its record.
        m_order->setOrder("ordernumbr");
        EXPECT_FALSE(m_order->seek("0000002"));
        // Back to record order, as the next round expects.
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
    // The failed value must not linger in the work area. The failure was for one write only, so
    // the same replace then succeeds.
    EXPECT_EQ(m_order->text("status"), "QUOTE ");
    m_order->replace("status", "PLACED");
    EXPECT_EQ(contents(), "0000001 PLACED; ");
}

TEST_F(TransactionTest, ACaughtWriteFailureCannotBeCommitted) {
    StoreTransaction step(*m_store);
    // Write 3 is the blank append of the first line, so the header of order 2 is already written
    // when the failure comes.
    m_store->failNthWrite(3);
    try {
        placeOrder();
    } catch (const GeneralFailure&) {
        // carrying on after a failed write, as no step may
    }
    // This write itself does not throw; it is the commit that must refuse because of the earlier
    // failure. The contents are then read with the step still in scope, so the refused commit must
    // already have undone everything.
    m_items->appendBlank();
    EXPECT_THROW(step.commit(), GeneralFailure);
    EXPECT_EQ(contents(), kBefore);
}

// A step that does not commit takes back what it left in the work areas, however it ends: a
// change still pending and the record locks taken inside it. What was pending or locked before
// it began stays so.
TEST_F(TransactionTest, ARollbackTakesBackTheStepsPendingChangesAndLocks) {
    struct Case {
        const char* name;
        std::function<void(StoreTransaction&)> end;
    };
    const Case cases[] = {
        {"left without commit", [](StoreTransaction&) {}},
        {"a failed write elsewhere",
         [this](StoreTransaction& step) {
             // The failure hits the line table, while the pending changes belong to work areas on
             // the order table.
             m_store->failNthWrite(1);
             EXPECT_THROW(m_items->appendBlank(), GeneralFailure);
             EXPECT_THROW(step.commit(), GeneralFailure);
         }},
        {"a failed commit",
         [this](StoreTransaction& step) {
             m_store->failNextCommit();
             EXPECT_THROW(step.commit(), GeneralFailure);
         }},
    };
    for (int n = 2; n <= 4; ++n)
        m_order->append({{"ordernumbr", "000000" + std::to_string(n)}, {"status", "QUOTE"}});
    const std::int64_t id = m_store->tableId("order");
    // A separate lock file object on the same file plays a second program and sees the locks this
    // store holds.
    LockFile otherProgram(m_folder.path() / "zentu.lck");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            OpenTable first(m_store, "order", UseMode::Shared, Buffering::Row);
            OpenTable second(m_store, "order", UseMode::Shared, Buffering::Row);
            // Before the step, first has a change pending on record 1 and second holds a lock on
            // record 3.
            first.replace("status", "HELD");
            ASSERT_TRUE(second.lockRecord(3));
            {
                StoreTransaction step(*m_store);
                first.replace("status", "PLACED");
                second.go(2);
                second.replace("status", "PICKED");
                // Record 3 is locked a second time inside the step; the rollback must not release
                // the earlier lock with it.
                ASSERT_TRUE(second.lockRecord(3));
                ASSERT_TRUE(second.lockRecord(4));
                c.end(step);
            }
            std::string locked;
            for (std::int64_t r = 1; r <= 4; ++r)
                if (otherProgram.recordLockedElsewhere(id, r))
                    locked += std::to_string(r) + " ";
            // The locks on records 2 and 4 came with the step and are gone; those on 1 and 3 were
            // there before. Likewise first returns to HELD, its pending value from before the
            // step, not to the stored QUOTE.
            EXPECT_EQ(locked, "1 3 ");
            EXPECT_TRUE(first.isModified());
            EXPECT_EQ(first.text("status"), "HELD  ");
            EXPECT_FALSE(second.isModified());
            EXPECT_EQ(second.text("status"), "QUOTE ");
            second.goTop();
        } // closing writes what was pending before the step, and only that
        EXPECT_EQ(contents(), "0000001 HELD  ; 0000002 QUOTE ; 0000003 QUOTE ; 0000004 QUOTE ; ");
        // Puts order 1 back to QUOTE for the next case.
        m_order->go(1);
        m_order->replace("status", "QUOTE");
    }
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
    // The outer step is still in scope here, so the failing commit itself has undone the inner
    // writes.
    EXPECT_EQ(contents(), kBefore);
}

TEST_F(TransactionTest, ActionsAfterCommitRunOnlyWhenTheOutermostCommits) {
    std::string ran;
    // With no step open the action runs at once.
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
        // The inner commit has not run the queued action; it waits for the outer one.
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
    // The same folder under another spelling must give the same store object.
    auto second = Store::open(folder.path() / ".");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->databaseFile(), folder.path() / "zentu.db");
    first->createTable({"WS", {charField("wsid", 3)}, {}});
    // A store keeps a rollback journal, on a local disk too: no write-ahead file beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "zentu.db-wal"));
    EXPECT_THROW(Store::open(folder.path() / "missing"), StoreUnavailable);
    testing::TempFolder empty;
    // With false, a folder that holds no database is refused, where the call above made one.
    EXPECT_THROW(Store::open(empty.path(), false), StoreUnavailable);
}

} // namespace
} // namespace zentu::engine
