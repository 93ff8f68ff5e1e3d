// Use and record locks: this program's work areas never block each other, another program is
// blocked by either, and a program that dies leaves no lock. A second LockFile on the same
// file stands for another program in-process (it is another open file description); the
// two-process cases fork a real one.
#include "child_process.h"
#include "engine/locks.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::ParentChannel;
using testing::TempFolder;
using Use = LockFile::Use;

constexpr std::int64_t kTable = 3;
// A holder is told apart by its address, not by the character stored there. Two objects therefore
// stand for two work areas of one program.
const char kAreaA = 'a';
const char kAreaB = 'b';
const LockFile::Holder kA = &kAreaA;
const LockFile::Holder kB = &kAreaB;

// Reads in binary mode so that the comparison covers the exact bytes. A file that cannot be opened
// gives an empty text, which the header check then rejects.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LockFileTest : public ::testing::Test {
protected:
    // The folder belongs to the fixture, so each test starts with no lock file, and LockFile
    // objects with the same path meet on the same file.
    std::filesystem::path lockPath() const { return m_folder.path() / "zentu.lck"; }
    TempFolder m_folder;
};

TEST_F(LockFileTest, NewFileStartsWithItsHeaderCommentWrittenOnce) {
    { LockFile first(lockPath()); }
    // The first LockFile is already closed here. Opening the file again must leave these bytes as
    // they are, neither adding a second header nor rewriting it differently.
    const std::string header = fileText(lockPath());
    EXPECT_EQ(0u, header.find("zentu lock file. It holds no data"));
    { LockFile again(lockPath()); }
    EXPECT_EQ(header, fileText(lockPath()));
}

TEST_F(LockFileTest, MissingFolderIsStoreUnavailable) {
    // The lock file is created when absent, but its folder is not.
    EXPECT_THROW(LockFile(m_folder.path() / "gone" / "zentu.lck"), StoreUnavailable);
}

struct UseCase {
    const char* name;
    // The order counts: the last case takes a shared use first and an exclusive one after it,
    // within one program.
    std::vector<Use> ours; // one holder per entry
    Use theirs;
    bool granted;
};

TEST_F(LockFileTest, AnotherProgramsUseIsRefusedOnlyAgainstExclusive) {
    const UseCase cases[] = {
        {"nothing open here, shared", {}, Use::Shared, true},
        {"nothing open here, exclusive", {}, Use::Exclusive, true},
        {"two shared here, shared", {Use::Shared, Use::Shared}, Use::Shared, true},
        {"two shared here, exclusive", {Use::Shared, Use::Shared}, Use::Exclusive, false},
        {"exclusive here, shared", {Use::Exclusive}, Use::Shared, false},
        {"shared and exclusive here, shared", {Use::Shared, Use::Exclusive}, Use::Shared, false},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects end with each pass and their locks go with them, so no case inherits a use
        // from the one before.
        LockFile ours(lockPath());
        LockFile theirs(lockPath());
        // The address of each element serves as a holder. The vector gets its full size at once,
        // because growing it later could move the elements and change who the holders are.
        std::vector<int> holders(c.ours.size());
        for (std::size_t i = 0; i < c.ours.size(); ++i)
            EXPECT_TRUE(ours.acquireUse(kTable, c.ours[i], &holders[i]));
        // Asked before the other side takes a use of its own; the answer must follow from our
        // holders alone.
        EXPECT_EQ(!c.ours.empty(), theirs.openElsewhere(kTable));
        EXPECT_EQ(c.granted, theirs.acquireUse(kTable, c.theirs, kA));
        // Another table is never affected.
        EXPECT_TRUE(theirs.acquireUse(kTable + 1, Use::Exclusive, kA));
    }
}

TEST_F(LockFileTest, ReleasingOneHolderKeepsTheUseOfTheOthers) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Exclusive, kA));
    // Uses conflict between programs only: within one program a shared use is granted beside an
    // exclusive one.
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Shared, kB));

    // What remains is the shared use of the second holder, so the program's claim must weaken from
    // exclusive to shared. The other program is still refused an exclusive use but now gets a
    // shared one.
    ours.releaseUse(kTable, kA);
    EXPECT_FALSE(theirs.acquireUse(kTable, Use::Exclusive, kA));
    EXPECT_TRUE(theirs.acquireUse(kTable, Use::Shared, kA));
    theirs.releaseUse(kTable, kA);

    ours.releaseUse(kTable, kB);
    EXPECT_FALSE(theirs.openElsewhere(kTable));
    EXPECT_TRUE(theirs.acquireUse(kTable, Use::Exclusive, kA));
    EXPECT_FALSE(ours.acquireUse(kTable, Use::Shared, kA));
}

TEST_F(LockFileTest, HolderChangingItsUseIsRefusedWithoutLosingWhatItHad) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Shared, kA));
    ASSERT_TRUE(theirs.acquireUse(kTable, Use::Shared, kA));
    // The shared use of the other program stands in the way. The refusal must leave our earlier
    // shared use in place.
    EXPECT_FALSE(ours.acquireUse(kTable, Use::Exclusive, kA));
    EXPECT_TRUE(theirs.openElsewhere(kTable));
    // This shows that our shared use survived: the other program's own shared use would not refuse
    // its second holder, so only ours can.
    EXPECT_FALSE(theirs.acquireUse(kTable, Use::Exclusive, kB));
}

TEST_F(LockFileTest, RecordLockIsTheProgramsUntilItsLastHolderLetsGo) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    EXPECT_TRUE(ours.lockRecord(kTable, 5, kA));
    EXPECT_TRUE(ours.lockRecord(kTable, 5, kB));
    EXPECT_TRUE(ours.holdsRecord(kTable, 5, kB));
    // Locks of the asking program never count as held elsewhere, even with two holders on the
    // record.
    EXPECT_FALSE(ours.recordLockedElsewhere(kTable, 5));
    EXPECT_TRUE(theirs.recordLockedElsewhere(kTable, 5));
    // When the wait runs out the answer is false, not an exception.
    EXPECT_FALSE(theirs.lockRecord(kTable, 5, kA, std::chrono::milliseconds(20)));

    ours.unlockRecord(kTable, 5, kA);
    EXPECT_FALSE(ours.holdsRecord(kTable, 5, kA));
    // One of two holders has let go, and the lock towards the other program must still stand.
    EXPECT_FALSE(theirs.lockRecord(kTable, 5, kA));

    ours.unlockRecord(kTable, 5, kB);
    EXPECT_FALSE(theirs.recordLockedElsewhere(kTable, 5));
    EXPECT_TRUE(theirs.lockRecord(kTable, 5, kA));
    EXPECT_FALSE(ours.lockRecord(kTable, 5, kA));
}

TEST_F(LockFileTest, ManyHoldersOfOneRecordLetGoInAnyOrder) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    const char areas[4] = {'w', 'x', 'y', 'z'};
    // The numbers are indexes into areas. The orders let go first to last, last to first and
    // mixed, so the first, a middle or the last holder added can leave first.
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        for (const char& area : areas) {
            EXPECT_EQ(LockFile::Taken::Added, ours.addRecordHolder(kTable, 7, &area));
            // Adding the same holder again reports Held and is not counted twice: a single unlock
            // below is enough to remove it.
            EXPECT_EQ(LockFile::Taken::Held, ours.addRecordHolder(kTable, 7, &area));
        }
        std::vector<bool> gone(4, false);
        for (const int let : order) {
            // Checked before each unlock, so the last check of an order is made with just one
            // holder left.
            EXPECT_TRUE(theirs.recordLockedElsewhere(kTable, 7));
            ours.unlockRecord(kTable, 7, &areas[let]);
            gone[static_cast<std::size_t>(let)] = true;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(!gone[static_cast<std::size_t>(i)],
                          ours.holdsRecord(kTable, 7, &areas[i]));
        }
        EXPECT_FALSE(theirs.recordLockedElsewhere(kTable, 7));
    }
}

TEST_F(LockFileTest, RefusedRecordLockLeavesNothingHeld) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    ASSERT_TRUE(theirs.lockRecord(kTable, 5, kA));
    // Both ways of taking a record are tried, each with its own holder, and neither may be
    // remembered as a holder after the refusal.
    EXPECT_EQ(LockFile::Taken::Refused, ours.addRecordHolder(kTable, 5, kA));
    EXPECT_FALSE(ours.lockRecord(kTable, 5, kB));
    EXPECT_FALSE(ours.holdsRecord(kTable, 5, kA));
    EXPECT_FALSE(ours.holdsRecord(kTable, 5, kB));

    // Once the other program lets go, the record is locked for real, not taken as held.
    theirs.unlockRecord(kTable, 5, kA);
    EXPECT_EQ(LockFile::Taken::Added, ours.addRecordHolder(kTable, 5, kB));
    EXPECT_TRUE(theirs.recordLockedElsewhere(kTable, 5));
    EXPECT_FALSE(theirs.lockRecord(kTable, 5, kA));
}

TEST_F(LockFileTest, UnlockingAllOfOneHolderKeepsRecordsAnotherHolderShares) {
    LockFile ours(lockPath());
    LockFile theirs(lockPath());
    for (const std::int64_t recno : {1, 2, 3})
        ASSERT_TRUE(ours.lockRecord(kTable, recno, kA));
    ASSERT_TRUE(ours.lockRecord(kTable, 2, kB));
    ASSERT_TRUE(ours.lockRecord(kTable + 1, 1, kA));
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Shared, kA));

    // Only this holder's records in this table are let go. Records 1 and 3 become free, record 2
    // stays with the second holder, and the lock in the next table is untouched: "-L-".
    ours.unlockAllRecords(kTable, kA);
    std::string lockedElsewhere;
    for (const std::int64_t recno : {1, 2, 3})
        lockedElsewhere += theirs.recordLockedElsewhere(kTable, recno) ? "L" : "-";
    EXPECT_EQ("-L-", lockedElsewhere);
    EXPECT_TRUE(theirs.recordLockedElsewhere(kTable + 1, 1));
    // Record locks and the use byte are separate bytes.
    EXPECT_TRUE(theirs.openElsewhere(kTable));
    // The table is still in use here, yet a record nobody locked must not appear locked because of
    // it.
    EXPECT_FALSE(theirs.recordLockedElsewhere(kTable, 4));
}

TEST_F(LockFileTest, ClosingTheLockFileDropsEveryLockOfTheProgram) {
    // Opened first and outside the block, so it outlives the other LockFile and can look at the
    // locks after that one is destroyed without any release call.
    LockFile theirs(lockPath());
    {
        LockFile ours(lockPath());
        ASSERT_TRUE(ours.acquireUse(kTable, Use::Exclusive, kA));
        ASSERT_TRUE(ours.lockRecord(kTable, 8, kA));
    }
    EXPECT_FALSE(theirs.openElsewhere(kTable));
    EXPECT_TRUE(theirs.lockRecord(kTable, 8, kA));
}

// ---- another program, forked ------------------------------------------------------------------

TEST_F(LockFileTest, LocksOfAnotherProcessBlockUntilItIsKilled) {
    const std::filesystem::path path = lockPath();
    ChildProcess child([&](ParentChannel& parent) {
        LockFile locks(path);
        const bool ok =
            locks.acquireUse(kTable, Use::Exclusive, kA) && locks.lockRecord(kTable, 9, kA);
        // Reports '1' only when both the use and the record lock were granted.
        parent.send(ok);
        parent.receive(); // held until killed
    });
    // Waits until the child holds its locks; asking earlier could find the table still free.
    ASSERT_EQ('1', child.receive());

    // Opened after the fork, so the child does not inherit this open file description and the two
    // programs' locks stay apart.
    LockFile ours(path);
    EXPECT_TRUE(ours.openElsewhere(kTable));
    EXPECT_FALSE(ours.acquireUse(kTable, Use::Shared, kA));
    EXPECT_TRUE(ours.recordLockedElsewhere(kTable, 9));
    EXPECT_FALSE(ours.lockRecord(kTable, 9, kA, std::chrono::milliseconds(20)));

    // The child never releases anything itself, so the locks can only disappear along with its
    // process.
    child.kill();
    EXPECT_FALSE(ours.openElsewhere(kTable));
    EXPECT_TRUE(ours.acquireUse(kTable, Use::Exclusive, kA));
    EXPECT_TRUE(ours.lockRecord(kTable, 9, kA));
}

TEST_F(LockFileTest, AnotherProcessSeesThisProgramsLocksHeldByEitherHolder) {
    const std::filesystem::path path = lockPath();
    // The child asks on each 'q' and answers: use refused, record 4 locked here.
    ChildProcess child([&](ParentChannel& parent) {
        LockFile locks(path);
        while (parent.receive() == 'q') {
            const bool refused = !locks.acquireUse(kTable, Use::Exclusive, kA);
            // A use granted for the question is given back at once; otherwise the child would keep
            // the table for itself and change the later answers.
            if (!refused)
                locks.releaseUse(kTable, kA);
            parent.send(refused);
            parent.send(locks.recordLockedElsewhere(kTable, 4));
        }
    });
    LockFile ours(path);
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Shared, kA));
    ASSERT_TRUE(ours.acquireUse(kTable, Use::Shared, kB));
    ASSERT_TRUE(ours.lockRecord(kTable, 4, kA));
    ASSERT_TRUE(ours.lockRecord(kTable, 4, kB));

    const auto ask = [&] {
        child.send('q');
        // Values in braces are read from left to right, so the first character is the answer about
        // the use and the second the one about the record.
        std::string answer{child.receive(), child.receive()};
        return answer;
    };
    EXPECT_EQ("11", ask());
    ours.releaseUse(kTable, kA);
    ours.unlockRecord(kTable, 4, kA);
    // One holder of each lock has gone and one remains, so the child must see no difference.
    EXPECT_EQ("11", ask());
    ours.releaseUse(kTable, kB);
    // Lets go by the call for all records this time, which must free the shared record just as
    // unlocking it by number does.
    ours.unlockAllRecords(kTable, kB);
    EXPECT_EQ("00", ask());
    // Any character but 'q' ends the child's loop, so it finishes normally and wait gives 0.
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

TEST_F(LockFileTest, BoundedWaitGetsARecordAnotherProcessReleases) {
    const std::filesystem::path path = lockPath();
    ChildProcess child([&](ParentChannel& parent) {
        LockFile locks(path);
        parent.send(locks.lockRecord(kTable, 2, kA));
        parent.receive();
        locks.unlockRecord(kTable, 2, kA);
        // Keeps the child alive after the unlock, so the record becomes free through unlockRecord
        // and not through the end of the process.
        parent.receive();
    });
    ASSERT_EQ('1', child.receive());
    LockFile ours(path);
    // Without a wait the refusal comes while the child surely still holds the record, since it has
    // not yet been told to let go.
    EXPECT_FALSE(ours.lockRecord(kTable, 2, kA));
    child.send('u');
    // The child unlocks at some moment after the message, so the first attempt may still be
    // refused; the long limit leaves room for a slow machine.
    EXPECT_TRUE(ours.lockRecord(kTable, 2, kA, std::chrono::seconds(20)));
}

} // namespace
} // namespace zentu::engine
