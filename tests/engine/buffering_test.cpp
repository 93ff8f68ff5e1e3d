/*
 * Tests how work areas on one table share records, locks and pending changes, within one program
 * and against another. With row buffering, the first change locks the record and stays private
 * until a move, an update or a close writes it; a revert or a failed write drops both change and
 * lock. The tests look at this from two sides: a second work area shows what has been written, and
 * a second description of the lock file shows what another program would find held. Expected texts
 * are padded to the field's ten characters.
 */
#include "engine/locks.h"
#include "engine/open_table.h"
#include "engine_test_support.h"

#include <functional>
#include <memory>
#include <string>

namespace zentu::engine {
namespace {

using testing::tag;

// Two customers, and a second description of the store's lock file: what another program
// holding locks on the store looks like from here.
class BufferingTest : public testing::StoreTest {
protected:
    void SetUp() override {
        m_store->createTable(
            {"AcctInfo",
             {charField("acctnum", 6), charField("lastname", 10), numField("balance", 8, 2)},
             {tag("cbacctnum", "acctnum")}});
        // This work area closes when SetUp ends, so it leaves no lock and no use of the table
        // behind for the tests.
        OpenTable setup(m_store, "acctinfo");
        for (const char* acct : {"000001", "000002"}) {
            setup.appendBlank();
            setup.replace({{"acctnum", acct}, {"lastname", "Old"}});
        }
        // The lock file knows tables by this id, not by name, so the tests pass it along when they
        // act as the other program.
        m_id = m_store->tableId("AcctInfo");
    }
    // Walks the whole table and leaves the pointer past the last record, so a caller has to go to
    // a record again before reading fields. Called on a buffered work area, the walk would also
    // write its pending change.
    std::string names(OpenTable& t) {
        std::string out;
        for (t.goTop(); !t.eof(); t.skip())
            out += testing::show(t.value("lastname")) + " ";
        return out;
    }
    std::int64_t m_id = 0;
    // Both descriptions must name the same file, or the locks of one side would not be seen by the
    // other.
    LockFile m_otherProgram{m_folder.path() / "zentu.lck"};
    // Its address tells the lock file who holds a lock; the value is not used. Taking and
    // releasing must pass the same address.
    const char m_otherHolder = 0;
};

TEST_F(BufferingTest, BufferedChangeLocksAtFirstChangeAndIsWrittenWhenThePointerMoves) {
    OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
    OpenTable reader(m_store, "acctinfo");
    // Opening takes no record lock; the first change does.
    EXPECT_FALSE(buffered.holdsLock(1));
    buffered.replace("lastname", "New");
    EXPECT_TRUE(buffered.isModified());
    EXPECT_TRUE(buffered.holdsLock(1));
    EXPECT_TRUE(m_otherProgram.recordLockedElsewhere(m_id, 1));
    EXPECT_EQ(testing::show(buffered.value("lastname")), "'New       '"); // reads the pending value
    EXPECT_EQ(names(reader), "'Old       ' 'Old       ' ");
    // Another work area of this program may write the record meanwhile; the buffered change
    // writes only the fields it changed.
    reader.go(1);
    // The record is locked by this program, so its other work area may still write to it.
    reader.replace("balance", 12.5);

    // The move writes lastname alone. Had it written the whole record as first read, the 12.5
    // stored meanwhile would be lost.
    buffered.skip();
    EXPECT_FALSE(buffered.isModified());
    EXPECT_FALSE(buffered.holdsLock(1));
    EXPECT_FALSE(m_otherProgram.recordLockedElsewhere(m_id, 1));
    reader.go(1);
    EXPECT_EQ(testing::show(reader.value("lastname")) + " " +
                  testing::show(reader.value("balance")),
              "'New       ' 12.5");
}

TEST_F(BufferingTest, ClosingAWorkAreaTellsOfALostChangeOnlyWhenOneWasPending) {
    const struct {
        const char* name;
        bool pending;
        // Runs between the change and the close, to bring about the trouble that the close then
        // meets.
        std::function<void(Store&)> meanwhile;
        bool told;
    } cases[] = {
        {"nothing pending, the table erased", false, [](Store& s) { s.eraseTable("Notes"); },
         false},
        {"a change pending, its write failing", true, [](Store& s) { s.failNthWrite(1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->createTable({"Notes", {charField("text", 10)}, {}});
        // The temporary work area adds one blank record and closes at the end of the statement, so
        // the work area opened next has a record to change.
        OpenTable(m_store, "notes").appendBlank();
        auto area = std::make_unique<OpenTable>(m_store, "notes", UseMode::Shared, Buffering::Row);
        if (c.pending)
            area->replace("text", "kept");
        c.meanwhile(*m_store);
        ::testing::internal::CaptureStderr();
        // The close happens here, and a write that fails in it is reported on the error stream.
        // The capture is wrapped tightly around it, so nothing else is taken for the report.
        area.reset();
        const std::string told = ::testing::internal::GetCapturedStderr();
        // Set back to zero so that no failure is left waiting for the clean-up or the next case.
        m_store->failNthWrite(0);
        EXPECT_EQ(told.find("could not be written when its work area closed") != std::string::npos,
                  c.told)
            << told;
        // The first case has already erased the table itself, so the clean-up has to ask before
        // erasing.
        if (m_store->hasTable("Notes"))
            m_store->eraseTable("Notes");
    }
}

TEST_F(BufferingTest, EveryMoveWritesThePendingChange) {
    struct Case {
        const char* name;
        std::function<void(OpenTable&)> move;
    };
    const Case cases[] = {
        {"update", [](OpenTable& t) { t.update(); }},
        {"skip", [](OpenTable& t) { t.skip(); }},
        {"go", [](OpenTable& t) { t.go(2); }},
        {"go top", [](OpenTable& t) { t.goTop(); }},
        {"seek",
         [](OpenTable& t) {
             t.setOrder("cbacctnum");
             t.seek("000002");
         }},
        {"append", [](OpenTable& t) { t.appendBlank(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
            // The case's own name is the new value, so what an earlier case wrote cannot pass for
            // this one's result.
            buffered.replace("lastname", c.name);
            c.move(buffered);
            // The reader looks while the buffered work area is still open, which proves that the
            // move wrote the change and not the close.
            OpenTable reader(m_store, "acctinfo");
            // The stored text fills the field: "skip" with ten spaces added and cut to ten
            // characters is "skip" and six spaces.
            EXPECT_EQ(reader.text("lastname"), (c.name + std::string(10, ' ')).substr(0, 10));
        }
    }
    {
        OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
        buffered.replace("lastname", "closed");
    } // closing writes it too
    OpenTable reader(m_store, "acctinfo");
    EXPECT_EQ(reader.text("lastname"), "closed    ");
}

TEST_F(BufferingTest, AWriteOfAnotherWorkAreaIsSeenAtOnce) {
    OpenTable first(m_store, "acctinfo");
    OpenTable second(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
    second.replace("lastname", "Second");
    second.update();
    // The first work area has not moved since it was opened, so it must not answer from a copy it
    // read earlier.
    EXPECT_EQ(first.text("lastname"), "Second    ");
    // A pending change is its own work area's until written.
    second.replace("lastname", "Pending");
    EXPECT_EQ(first.text("lastname"), "Second    ");
}

TEST_F(BufferingTest, RevertDropsThePendingChangeAndItsLock) {
    OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
    buffered.replace("lastname", "New");
    buffered.deleteRecord();
    // Both the new name and the deletion mark are pending at this point, and a single revert has
    // to drop the two together.
    buffered.revert();
    EXPECT_FALSE(buffered.isModified());
    EXPECT_FALSE(buffered.holdsLock(1));
    EXPECT_FALSE(buffered.isDeleted());
    // A move writes whatever is pending, so moving on and then reading the old names shows that
    // nothing was left over.
    buffered.skip();
    OpenTable reader(m_store, "acctinfo");
    EXPECT_EQ(names(reader), "'Old       ' 'Old       ' ");
    EXPECT_FALSE(reader.isDeleted());
}

TEST_F(BufferingTest, AChangeThatCannotBeWrittenIsDroppedWithItsLock) {
    struct Case {
        const char* name;
        std::function<void(OpenTable&)> write;
    };
    const Case cases[] = {
        {"update", [](OpenTable& t) { t.update(); }},
        {"skip", [](OpenTable& t) { t.skip(); }},
        {"go top", [](OpenTable& t) { t.goTop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
            buffered.replace("lastname", "Lost");
            // Arms the next write to fail, after the change has been taken up, so the failure
            // strikes the write and not the replace.
            m_store->failNthWrite(1);
            EXPECT_THROW(c.write(buffered), GeneralFailure);
            EXPECT_FALSE(buffered.isModified());
            EXPECT_FALSE(buffered.holdsLock(1));
            EXPECT_FALSE(m_otherProgram.recordLockedElsewhere(m_id, 1));
            // The work area shows the stored value again after the failure, not the name that was
            // lost.
            EXPECT_EQ(testing::show(buffered.value("lastname")), "'Old       '");
            // Writes work again here, so a change wrongly kept would reach the table with this
            // move.
            buffered.skip();
        } // nor does closing write it
        OpenTable reader(m_store, "acctinfo");
        EXPECT_EQ(names(reader), "'Old       ' 'Old       ' ");
    }
}

TEST_F(BufferingTest, ARecordLockHoldsTheRecordFromTheReadsToTheWrites) {
    OpenTable buffered(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
    {
        // The lock is taken before the balance is read, so no other program can change it between
        // the reading and the writing of the sum.
        const RecordLock lock(buffered);
        EXPECT_TRUE(m_otherProgram.recordLockedElsewhere(m_id, 1));
        buffered.replace("balance", buffered.number("balance") + 5);
    } // the pending change keeps the record until it is written
    EXPECT_TRUE(m_otherProgram.recordLockedElsewhere(m_id, 1));
    // The guard has ended by now, and the pending change alone holds the lock; writing it lets the
    // record go.
    buffered.update();
    EXPECT_FALSE(m_otherProgram.recordLockedElsewhere(m_id, 1));

    ASSERT_TRUE(buffered.lock());
    { const RecordLock lock(buffered); } // a lock held before stays held
    // The guard gives back only a lock that it took itself, so an explicit lock outlives it and
    // needs its own unlock.
    EXPECT_TRUE(buffered.holdsLock(1));
    buffered.unlock();

    ASSERT_TRUE(m_otherProgram.lockRecord(m_id, 2, &m_otherHolder));
    buffered.go(2);
    // The guard cannot be built while another program holds the record, so code that follows it
    // never runs without the lock.
    EXPECT_THROW(RecordLock{buffered}, RecordInUse);
    EXPECT_FALSE(buffered.holdsLock(2));
    buffered.go(1);
    // Going back to record 1 finds the sum written earlier: an unset balance counts as 0, and 0 +
    // 5 is 5.
    EXPECT_EQ(testing::show(buffered.value("balance")), "5");
}

TEST_F(BufferingTest, AReadOnlyTableRefusesWrites) {
    OpenTable table(m_store, "acctinfo", UseMode::ReadOnly);
    EXPECT_THROW(table.replace("lastname", "New"), GeneralFailure);
    EXPECT_THROW(table.appendBlank(), GeneralFailure);
    EXPECT_THROW(table.deleteRecord(), GeneralFailure);
    // Reading still works in this mode, and the refused calls have changed neither the names nor
    // the number of records.
    EXPECT_EQ(names(table), "'Old       ' 'Old       ' ");
}

TEST_F(BufferingTest, ARecordLockedByAnotherProgramIsInUse) {
    ASSERT_TRUE(m_otherProgram.lockRecord(m_id, 2, &m_otherHolder));
    // The refusal comes at the change itself in both modes; buffering does not put it off until
    // the write.
    for (const Buffering buffering : {Buffering::None, Buffering::Row}) {
        OpenTable table(m_store, "acctinfo", UseMode::Shared, buffering);
        table.go(2);
        EXPECT_FALSE(table.lock());
        EXPECT_THROW(
            {
                try {
                    table.replace("lastname", "New");
                } catch (const RecordInUse& e) {
                    EXPECT_EQ(e.number(), kErrRecordInUse);
                    // The error carries the table's name as it was created, "AcctInfo", although
                    // it was opened as "acctinfo", and the record asked for.
                    EXPECT_EQ(e.table() + " " + std::to_string(e.recno()), "AcctInfo 2");
                    // Thrown again because EXPECT_THROW has to see the exception leave the block;
                    // caught for good here, it would fail the test.
                    throw;
                }
            },
            RecordInUse);
        EXPECT_FALSE(table.isModified());
        EXPECT_EQ(table.text("lastname"), "Old       ");
        table.go(1);
        table.replace("lastname", "Free"); // other records are not held
        table.update();
    }
    // The holder is the one that took the lock. After this, the same change to record 2 goes
    // through.
    m_otherProgram.unlockRecord(m_id, 2, &m_otherHolder);
    OpenTable table(m_store, "acctinfo");
    table.go(2);
    table.replace("lastname", "New");
    EXPECT_EQ(names(table), "'Free      ' 'New       ' ");
}

TEST_F(BufferingTest, UseConflictsWithAnotherProgramAreRefused) {
    ASSERT_TRUE(m_otherProgram.acquireUse(m_id, LockFile::Use::Shared, &m_otherHolder));
    // Shared use by the other program is enough to refuse exclusive use, and reindexing is refused
    // for the same reason.
    EXPECT_THROW(OpenTable(m_store, "acctinfo", UseMode::Exclusive), TableInUse);
    EXPECT_THROW(m_store->reindex("acctinfo"), TableInUse);
    OpenTable shared(m_store, "acctinfo", UseMode::Shared, Buffering::None, "customers");
    shared.setOrder("cbacctnum");
    shared.go(2);
    // A reopen that fails must leave the work area usable as it was, still shared, instead of
    // closed halfway.
    EXPECT_THROW(shared.reopen(UseMode::Exclusive, Buffering::None), TableInUse);
    EXPECT_EQ(shared.mode(), UseMode::Shared);
    m_otherProgram.releaseUse(m_id, &m_otherHolder);

    // With the other program gone the reopen succeeds, and alias, order and record number are
    // carried over.
    shared.reopen(UseMode::Exclusive, Buffering::Row);
    EXPECT_EQ(shared.alias() + " " + shared.order() + " " + std::to_string(shared.recno()),
              "customers cbacctnum 2");
    // The conflict works the other way round as well: exclusive use here keeps the other program
    // from shared use.
    EXPECT_FALSE(m_otherProgram.acquireUse(m_id, LockFile::Use::Shared, &m_otherHolder));
    // This program's own work areas do not conflict with its exclusive use.
    OpenTable second(m_store, "acctinfo");
    EXPECT_EQ(second.recordCount(), 2);
}

TEST_F(BufferingTest, WorkAreasOfOneProgramShareLocksAndClosingOneKeepsTheOthers) {
    auto first = std::make_unique<OpenTable>(m_store, "acctinfo");
    auto second = std::make_unique<OpenTable>(m_store, "acctinfo", UseMode::Shared, Buffering::Row);
    ASSERT_TRUE(first->lock());
    ASSERT_TRUE(second->lock()); // never blocked by its own program
    second->replace("lastname", "Second");
    first->replace("balance", 3); // nor is a write
    // Closing writes the pending name and gives up this work area's hold on the record, while the
    // other work area's hold keeps it locked for other programs.
    second.reset();
    EXPECT_TRUE(first->holdsLock(1));
    EXPECT_TRUE(m_otherProgram.recordLockedElsewhere(m_id, 1));
    EXPECT_TRUE(m_otherProgram.openElsewhere(m_id));
    // The last hold inside the program goes here, and only then does the lock file show the record
    // as free.
    first->unlock();
    EXPECT_FALSE(m_otherProgram.recordLockedElsewhere(m_id, 1));
    first->go(1);
    // Both changes to record 1 have survived, the name from the closed work area and the balance
    // from this one, as they touched different fields.
    EXPECT_EQ(first->text("lastname") + testing::show(first->value("balance")), "Second    3");
}

} // namespace
} // namespace zentu::engine
