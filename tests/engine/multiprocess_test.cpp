// Two programs on one store, through the real engine: use conflicts, record locks, a program
// killed while it holds locks or is half way through a transaction, and appends at the same
// time. The other program is a forked child (see child_process.h); the test opens its own store
// only after the fork.
#include "child_process.h"
#include "engine/locks.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::ParentChannel;
using testing::TempFolder;

class MultiProcessTest : public ::testing::Test {
protected:
    // The store starts with two orders; it is closed again before any child is forked.
    void SetUp() override {
        auto store = Store::open(m_folder.path());
        store->createTable({"Order",
                            {charField("ordernumbr", 7), charField("status", 8),
                             charField("who", 1), numField("n", 6)},
                            {TagDef{"ordernumbr", "ordernumbr", "", false, false}}});
        OpenTable order(store, "Order");
        for (const char* number : {"0000001", "0000002"}) {
            order.appendBlank();
            order.replace({{"ordernumbr", number}, {"status", "QUOTE"}});
        }
    }

    std::shared_ptr<Store> openStore() const { return Store::open(m_folder.path()); }

    // Each record in record order as "recno ordernumbr status".
    static std::string contents(const std::shared_ptr<Store>& store) {
        OpenTable order(store, "Order");
        std::string out;
        for (; !order.eof(); order.skip())
            out += std::to_string(order.recno()) + " " + order.text("ordernumbr") + " " +
                   order.text("status") + "; ";
        return out;
    }

    TempFolder m_folder;
};

const char* const kBefore = "1 0000001 QUOTE   ; 2 0000002 QUOTE   ; ";

std::string tryOpen(const std::shared_ptr<Store>& store, UseMode mode) {
    try {
        OpenTable order(store, "order", mode);
        return "open";
    } catch (const TableInUse&) {
        return "in use";
    }
}

struct UseCase {
    const char* name;
    UseMode there;
    UseMode here;
    const char* expected;
};

TEST_F(MultiProcessTest, UseOfAnotherProgramRefusesAConflictingOpenUntilItDies) {
    const UseCase cases[] = {
        {"shared there, exclusive here", UseMode::Shared, UseMode::Exclusive, "in use"},
        {"read-only there, exclusive here", UseMode::ReadOnly, UseMode::Exclusive, "in use"},
        {"exclusive there, shared here", UseMode::Exclusive, UseMode::Shared, "in use"},
        {"exclusive there, read-only here", UseMode::Exclusive, UseMode::ReadOnly, "in use"},
        {"exclusive there, exclusive here", UseMode::Exclusive, UseMode::Exclusive, "in use"},
        {"shared there, shared here", UseMode::Shared, UseMode::Shared, "open"},
    };
    const std::filesystem::path folder = m_folder.path();
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child([&](ParentChannel& parent) {
            OpenTable order(Store::open(folder), "order", c.there);
            parent.send('1');
            parent.receive();
        });
        ASSERT_EQ('1', child.receive());
        auto store = openStore();
        EXPECT_EQ(c.expected, tryOpen(store, c.here));
        child.kill();
        EXPECT_EQ("open", tryOpen(store, c.here));
    }
}

TEST_F(MultiProcessTest, BufferedChangeInAnotherProgramIsRecordInUseUntilItIsKilled) {
    const std::filesystem::path folder = m_folder.path();
    ChildProcess child([&](ParentChannel& parent) {
        OpenTable order(Store::open(folder), "order", UseMode::Shared, Buffering::Row);
        order.go(2);
        order.replace("status", "HELD");
        parent.send('1');
        parent.receive();
    });
    ASSERT_EQ('1', child.receive());

    auto store = openStore();
    OpenTable order(store, "order");
    order.go(2);
    EXPECT_THROW(order.replace("status", "PLACED"), RecordInUse);
    EXPECT_FALSE(order.lock());
    order.go(1);
    order.replace("status", "PLACED");

    child.kill();
    order.go(2);
    order.replace("status", "OUT");
    EXPECT_EQ("1 0000001 PLACED  ; 2 0000002 OUT     ; ", contents(store));
}

// An add that waits for the file while another program's step holds it must not hold the
// record meanwhile: the step, wanting the record, would wait for it past its bounded wait and
// fail, though it is the add that waits for the step.
TEST_F(MultiProcessTest, AddWaitingForAnotherProgramsStepLeavesTheStepItsRecord) {
    const std::filesystem::path folder = m_folder.path();
    ChildProcess child([&](ParentChannel& parent) {
        OpenTable order(Store::open(folder), "order");
        parent.receive();
        parent.send('a');
        order.add("n", 1); // record 1, the first
        parent.send('d');
    });
    auto store = openStore();
    const LockFile otherPrograms(folder / "zentu.lck");
    const std::int64_t table = store->tableId("order");
    OpenTable order(store, "order");
    {
        StepTransaction step({store.get()});
        child.send('g');
        ASSERT_EQ('a', child.receive());
        // The child's add is under way; it waits for this step. It is given the time it would
        // take to lock the record, were it to lock it before the file.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!otherPrograms.recordLockedElsewhere(table, 1) &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        order.go(1);
        EXPECT_NO_THROW(order.add("n", 10));
        step.commit();
    }
    EXPECT_EQ('d', child.receive());
    EXPECT_EQ(0, child.wait());
    order.go(1);
    EXPECT_EQ(11, order.integer("n"));
}

TEST_F(MultiProcessTest, WorkAreasOfOneProgramShareTheirLocksAgainstAnother) {
    const std::filesystem::path folder = m_folder.path();
    // On each 'q' the child answers whether it could lock record 1.
    ChildProcess child([&](ParentChannel& parent) {
        OpenTable order(Store::open(folder), "order");
        while (parent.receive() == 'q') {
            const bool locked = order.lockRecord(1);
            order.unlockAll();
            parent.send(locked);
        }
    });
    const auto canLockThere = [&] {
        child.send('q');
        return child.receive();
    };

    auto store = openStore();
    auto first = std::make_unique<OpenTable>(store, "order", UseMode::Shared, Buffering::Row);
    OpenTable second(store, "order");
    first->replace("status", "HELD");
    ASSERT_TRUE(first->holdsLock(1));
    EXPECT_TRUE(second.lock());
    second.replace("who", "B");
    EXPECT_EQ('0', canLockThere());

    first->update();
    first.reset();
    EXPECT_TRUE(second.holdsLock(1));
    EXPECT_EQ('0', canLockThere());

    second.unlockAll();
    EXPECT_EQ('1', canLockThere());
    EXPECT_EQ("1 0000001 HELD    ; 2 0000002 QUOTE   ; ", contents(store));
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

TEST_F(MultiProcessTest, ProgramKilledInsideATransactionLeavesNothingOfIt) {
    const std::filesystem::path folder = m_folder.path();
    ChildProcess child([&](ParentChannel& parent) {
        auto store = Store::open(folder);
        OpenTable order(store, "order");
        parent.send('o');
        parent.receive();
        StoreTransaction step(*store);
        for (const char* number : {"0000003", "0000004"}) {
            order.appendBlank();
            order.replace({{"ordernumbr", number}, {"status", "PLACED"}});
        }
        order.go(1);
        order.replace("status", "PLACED");
        parent.send('1');
        parent.receive();
        step.commit();
    });
    // Both programs have the store open before the transaction begins.
    ASSERT_EQ('o', child.receive());
    auto store = openStore();
    child.send('b');
    ASSERT_EQ('1', child.receive());
    EXPECT_EQ(kBefore, contents(store));

    child.kill();
    EXPECT_EQ(kBefore, contents(store));
    OpenTable order(store, "order");
    order.setOrder("ordernumbr");
    EXPECT_FALSE(order.seek("0000003"));
    // The store takes writes again at once.
    order.appendBlank();
    order.replace("ordernumbr", "0000003");
    EXPECT_EQ(3, order.recno());
    EXPECT_TRUE(order.seek("0000003"));
}

TEST_F(MultiProcessTest, OpeningTheStoreDoesNotWaitForAnotherProgramsTransaction) {
    const std::filesystem::path folder = m_folder.path();
    ChildProcess child([&](ParentChannel& parent) {
        auto store = Store::open(folder);
        OpenTable order(store, "order");
        StoreTransaction step(*store);
        order.replace("status", "PLACED");
        parent.send('1');
        parent.receive();
    });
    ASSERT_EQ('1', child.receive());
    EXPECT_EQ(kBefore, contents(openStore()));
}

// A figure changed from its current value: another workstation changes, deletes or locks the
// record after this one read it, and the change here is made from what the record holds then.
TEST_F(MultiProcessTest, AFigureIsChangedFromWhatTheRecordHoldsUnderItsLock) {
    const std::filesystem::path folder = m_folder.path();
    // The other workstation, on record 1: 'a' adds 3 to n, 'd' deletes it, 'l' locks it and
    // 'u' lets it go; it answers '1' when done.
    ChildProcess child([&](ParentChannel& parent) {
        OpenTable order(Store::open(folder), "order");
        for (char c = parent.receive(); c != 'x'; c = parent.receive()) {
            if (c == 'a')
                order.add("n", 3);
            else if (c == 'd')
                order.deleteRecord();
            else if (c == 'l')
                order.lock();
            else
                order.unlockAll();
            parent.send('1');
        }
    });
    auto store = openStore();
    struct Case {
        const char* name;
        char there; // what the other workstation does once this one has read the record
        std::function<void(OpenTable&)> here;
        const char* expected;
    };
    const Case cases[] = {
        {"added under its lock", 'a', [](OpenTable& t) { t.add("n", 2); }, "n 5"},
        {"taken from with a floor", 'a',
         [](OpenTable& t) {
             t.replaceLocked([](const OpenTable& r) {
                 return RecordValues{{"n", std::max(0.0, r.number("n") - 1)}};
             });
         },
         "n 2"},
        {"added inside a transaction", 'a',
         [&](OpenTable& t) {
             StoreTransaction step(*store);
             t.add("n", 2);
             step.commit();
         },
         "n 5"},
        {"read before a transaction, written in it", 'a',
         [&](OpenTable& t) {
             StoreTransaction step(*store);
             t.replace("n", t.number("n") + 2);
             t.update();
             step.commit();
         },
         "n 5"},
        {"locked by the other workstation", 'l', [](OpenTable& t) { t.add("n", 2); },
         "in use: Order 1; n 0"},
        {"deleted by the other workstation", 'd', [](OpenTable& t) { t.add("n", 2); },
         "n 2 deleted"},
    };
    OpenTable reader(store, "order");
    for (const Buffering buffering : {Buffering::None, Buffering::Row}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (buffering == Buffering::Row ? ", buffered" : ""));
            OpenTable here(store, "order", UseMode::Shared, buffering);
            EXPECT_EQ(here.number("n"), 0);
            child.send(c.there);
            ASSERT_EQ('1', child.receive());
            std::string outcome;
            try {
                c.here(here);
            } catch (const RecordInUse& e) {
                outcome = "in use: " + e.table() + " " + std::to_string(e.recno()) + "; ";
            }
            child.send('u');
            ASSERT_EQ('1', child.receive());
            reader.go(1);
            EXPECT_EQ(outcome + "n " + std::to_string(reader.integer("n")) +
                          (reader.isDeleted() ? " deleted" : "") +
                          (here.holdsLock(1) ? " locked here" : ""),
                      c.expected);
            reader.replace("n", 0);
            reader.recall();
        }
    }
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

TEST_F(MultiProcessTest, AppendsOfTwoProgramsAtOnceLoseNothing) {
    constexpr int kEach = 300;
    const std::filesystem::path folder = m_folder.path();
    const auto appendAll = [](const std::shared_ptr<Store>& store, const char* who) {
        OpenTable order(store, "order");
        for (int n = 1; n <= kEach; ++n) {
            order.appendBlank();
            order.replace({{"who", who}, {"n", n}});
        }
    };
    ChildProcess child([&](ParentChannel& parent) {
        auto store = Store::open(folder);
        parent.send('1');
        parent.receive();
        appendAll(store, "C");
        parent.send('d');
    });
    ASSERT_EQ('1', child.receive());
    auto store = openStore();
    child.send('g');
    appendAll(store, "P");
    ASSERT_EQ('d', child.receive());

    // Every number of each program once, and record numbers without gaps.
    std::map<std::string, std::map<int, int>> seen;
    OpenTable order(store, "order");
    std::int64_t expectedRecno = 1;
    std::string gaps;
    for (; !order.eof(); order.skip(), ++expectedRecno) {
        if (order.recno() != expectedRecno)
            gaps += " gap at " + std::to_string(order.recno());
        ++seen[order.text("who")][static_cast<int>(order.integer("n"))];
    }
    const auto once = [&](const std::string& who) {
        int count = 0;
        for (const auto& [n, times] : seen[who])
            count += times == 1 && n >= 1 && n <= kEach ? 1 : 0;
        return std::to_string(count);
    };
    const std::string summary = "records " + std::to_string(order.recordCount()) + gaps + "; C " +
                                once("C") + "; P " + once("P");
    EXPECT_EQ("records 602; C 300; P 300", summary);
}

// Statements this program prepared before another program packed a table, changed a field's
// type and made another table read the table as it is now: renumbered, with its new record,
// the field of its new type, by tag and in record order.
TEST_F(MultiProcessTest, ATableAnotherProgramPackedReadsAsPackedHere) {
    const std::filesystem::path folder = m_folder.path();
    ChildProcess child([&](ParentChannel& parent) {
        parent.receive();
        auto there = Store::open(folder);
        there->createTable({"Note", {charField("text", 10)}, {}});
        {
            OpenTable order(there, "order", UseMode::Exclusive);
            order.deleteRecord();
            order.appendBlank();
            order.replace({{"ordernumbr", "0000003"}, {"status", "PLACED"}});
            order.pack();
        }
        // A figure that becomes a text is read as a text from then on.
        there->alterFields("order", {testing::alterField("n", charField("n", 6))});
        OpenTable order(there, "order");
        order.go(2);
        order.replace("n", "RUSH");
        parent.send('p');
    });
    auto store = openStore();
    {
        OpenTable order(store, "order");
        order.setOrder("ordernumbr");
        ASSERT_TRUE(order.seek("0000002"));
        order.replace("status", "HELD");
        EXPECT_EQ("1 0000001 QUOTE   ; 2 0000002 HELD    ; ", contents(store));
    }
    child.send('g');
    ASSERT_EQ('p', child.receive());

    EXPECT_EQ("1 0000002 HELD    ; 2 0000003 PLACED  ; ", contents(store));
    OpenTable order(store, "order");
    order.setOrder("ordernumbr");
    EXPECT_FALSE(order.seek("0000001"));
    ASSERT_TRUE(order.seek("0000003"));
    EXPECT_EQ(2, order.recno());
    order.replace("status", "OUT");
    order.goBottom();
    EXPECT_EQ("0000003 RUSH   OUT     ",
              order.text("ordernumbr") + " " + order.text("n") + " " + order.text("status"));
    EXPECT_TRUE(store->hasTable("note"));
}

} // namespace
} // namespace zentu::engine
