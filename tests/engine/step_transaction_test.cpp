// One business step over the stores of two folders (an order in the data folder, its bookings in
// the inventory folder): committed as one, rolled back as one, and whole after a program is
// killed at any write of the step or at any file operation of its commit. The other program of
// the two-process tests is a forked child (see child_process.h).
#include "child_process.h"
#include "crash_vfs.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::g_crashCountdown;
using testing::installCrashVfs;
using testing::ParentChannel;
using testing::TempFolder;

// ---- two folders: orders in one, bookings in the other ------------------------------------------

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A placing: the order marked placed, two bookings, then a second order, written through work
// areas of both stores.
void place(OpenTable& order, OpenTable& detail) {
    order.go(1);
    order.replace("status", "PLACED");
    for (double qty : {4.0, 2.0}) {
        detail.appendBlank();
        detail.replace({{"ordernumbr", "0000001"}, {"qty", qty}});
    }
    order.appendBlank();
    order.replace({{"ordernumbr", "0000002"}, {"status", "QUOTE"}});
}

const char* const kBefore = "order: 1 0000001 QUOTE; | bookings:";
const char* const kAfter =
    "order: 1 0000001 PLACED; 2 0000002 QUOTE; | bookings: 1 0000001 4; 2 0000001 2;";

class StepTransactionTest : public ::testing::Test {
protected:
    // The stores are closed again before any child is forked; a copy of both folders is kept
    // to start again from.
    void SetUp() override {
        std::filesystem::create_directories(dataFolder());
        std::filesystem::create_directories(inventoryFolder());
        {
            auto data = Store::open(dataFolder());
            data->createTable({"Order", {charField("ordernumbr", 7), charField("status", 8)}, {}});
            OpenTable order(data, "Order");
            order.appendBlank();
            order.replace({{"ordernumbr", "0000001"}, {"status", "QUOTE"}});
            auto inventory = Store::open(inventoryFolder());
            inventory->createTable(
                {"AvailDtl", {charField("ordernumbr", 7), numField("qty", 6)}, {}});
        }
        std::filesystem::copy(m_root.path() / "data", m_backup.path() / "data",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(m_root.path() / "inventory", m_backup.path() / "inventory",
                              std::filesystem::copy_options::recursive);
    }

    std::filesystem::path dataFolder() const { return m_root.path() / "data"; }
    std::filesystem::path inventoryFolder() const { return m_root.path() / "inventory"; }

    // Both stores as "order: recno number status; ... | bookings: recno number qty; ...".
    std::string contents() const {
        std::string out = "order:";
        {
            OpenTable order(Store::open(dataFolder()), "Order");
            for (; !order.eof(); order.skip())
                out += " " + std::to_string(order.recno()) + " " + order.text("ordernumbr") + " " +
                       trimmed(order.text("status")) + ";";
        }
        out += " | bookings:";
        OpenTable detail(Store::open(inventoryFolder()), "AvailDtl");
        for (; !detail.eof(); detail.skip())
            out += " " + std::to_string(detail.recno()) + " " + detail.text("ordernumbr") + " " +
                   std::to_string(static_cast<int>(detail.number("qty"))) + ";";
        return out;
    }

    // Runs a placing over both stores in a child, which `arm` makes end part way. Returns
    // whether the child was killed (false: it committed).
    bool killedWhilePlacing(const std::function<void(Store& data, Store& inventory)>& arm) {
        const auto data = dataFolder();
        const auto inventory = inventoryFolder();
        ChildProcess child([&](ParentChannel& parent) {
            installCrashVfs();
            auto dataStore = Store::open(data);
            auto inventoryStore = Store::open(inventory);
            OpenTable order(dataStore, "Order");
            OpenTable detail(inventoryStore, "AvailDtl");
            StepTransaction step({dataStore.get(), inventoryStore.get()});
            arm(*dataStore, *inventoryStore);
            place(order, detail);
            step.commit();
            g_crashCountdown = 0;
            parent.send('d');
        });
        const char answer = child.receive();
        const int status = child.wait();
        EXPECT_TRUE((answer == 'd' && status == 0) || (answer == 'X' && status == -1))
            << answer << " " << status;
        return status != 0;
    }

    // Puts the installation back as SetUp left it.
    void startAgain() {
        for (const auto& folder : {dataFolder(), inventoryFolder()}) {
            std::filesystem::remove_all(folder);
            std::filesystem::copy(m_backup.path() / folder.filename(), folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    TempFolder m_root;
    TempFolder m_backup;
};

TEST_F(StepTransactionTest, EveryStoreKeepsTheStepOrNoneDoes) {
    enum class Fault { None, LeftWithoutCommit, WriteFails, CommitFails, InnerRollback };
    const struct {
        const char* name;
        Fault fault;
        bool onInventory; // the fault is set on the inventory store, else on the data store
        const char* expected;
    } cases[] = {
        {"committed", Fault::None, false, kAfter},
        {"left without commit", Fault::LeftWithoutCommit, false, kBefore},
        {"a booking write fails", Fault::WriteFails, true, kBefore},
        {"the last order write fails", Fault::WriteFails, false, kBefore},
        {"the inventory's commit hook fails", Fault::CommitFails, true, kBefore},
        {"the data's commit hook fails", Fault::CommitFails, false, kBefore},
        {"an inner booking transaction rolls back", Fault::InnerRollback, true, kBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        auto data = Store::open(dataFolder());
        auto inventory = Store::open(inventoryFolder());
        Store& hooked = c.onInventory ? *inventory : *data;
        OpenTable order(data, "Order");
        OpenTable detail(inventory, "AvailDtl");
        std::string announced;
        bool failed = false;
        try {
            StepTransaction step({data.get(), inventory.get()});
            StoreTransaction::afterCommit(*data, [&] { announced += "order "; });
            StoreTransaction::afterCommit(*inventory, [&] { announced += "bookings "; });
            if (c.fault == Fault::WriteFails)
                hooked.failNthWrite(c.onInventory ? 2 : 3);
            if (c.fault == Fault::CommitFails)
                hooked.failNextCommit();
            place(order, detail);
            if (c.fault == Fault::InnerRollback) {
                StoreTransaction inner(*inventory);
                detail.appendBlank();
            }
            if (c.fault != Fault::LeftWithoutCommit)
                step.commit();
        } catch (const GeneralFailure&) {
            failed = true;
        }
        hooked.failNthWrite(0);
        EXPECT_EQ(c.fault != Fault::None && c.fault != Fault::LeftWithoutCommit, failed);
        EXPECT_EQ(c.fault == Fault::None ? "order bookings " : "", announced);
        EXPECT_EQ(c.expected, contents());
        // Nothing of a failed step waits in a work area to be written by the next move.
        order.goTop();
        detail.goTop();
        EXPECT_EQ(c.expected, contents());
    }
}

TEST_F(StepTransactionTest, InnerTransactionsOnTheStepsStoresJoinIt) {
    auto data = Store::open(dataFolder());
    auto inventory = Store::open(inventoryFolder());
    OpenTable order(data, "Order");
    OpenTable detail(inventory, "AvailDtl");
    StepTransaction step({data.get(), inventory.get(), data.get()});
    {
        // A booking procedure's own scope inside the placing's.
        StepTransaction booking({inventory.get(), data.get()});
        StoreTransaction orderWrites(*data);
        place(order, detail);
        orderWrites.commit();
        booking.commit();
    }
    step.commit();
    EXPECT_EQ(kAfter, contents());
}

TEST_F(StepTransactionTest, ATableMadeInsideTheStepInAnotherFolderGoesWithIt) {
    // As a transfer account's booking files are made on their first booking inside a placing.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "committed" : "rolled back");
        auto data = Store::open(dataFolder());
        auto inventory = Store::open(inventoryFolder());
        {
            StepTransaction step({data.get(), inventory.get()});
            inventory->createTable({"AD000101", {charField("ordernumbr", 7)}, {}});
            OpenTable transfer(inventory, "AD000101");
            transfer.append({{"ordernumbr", "0000001"}});
            OpenTable order(data, "Order");
            order.replace("status", "PLACED");
            if (kept)
                step.commit();
        }
        EXPECT_EQ(kept, inventory->hasTable("AD000101"));
        EXPECT_EQ(kept ? 1 : 0, kept ? OpenTable(inventory, "AD000101").recordCount() : 0);
        EXPECT_EQ(kept ? "order: 1 0000001 PLACED; | bookings:" : kBefore, contents());
    }
}

TEST_F(StepTransactionTest, ATableReshapedInsideTheStepIsReadAndWrittenInItsNewShapeAfter) {
    // The bookings are read and written before the step, so that their store has its own
    // statements for them when it joins; the step gives them a tag (a key column more), and
    // what follows reads, seeks and writes them in that shape, or in the old one when the step
    // is rolled back.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "committed" : "rolled back");
        startAgain();
        auto data = Store::open(dataFolder());
        auto inventory = Store::open(inventoryFolder());
        {
            OpenTable detail(inventory, "AvailDtl");
            detail.append({{"ordernumbr", "0000009"}, {"qty", 9.0}});
            detail.go(1);
            EXPECT_EQ("0000009", detail.text("ordernumbr"));
        }
        {
            StepTransaction step({data.get(), inventory.get()});
            inventory->addTag("AvailDtl", {"ordernum", "ordernumbr", ""});
            OpenTable order(data, "Order");
            order.replace("status", "PLACED");
            if (kept)
                step.commit();
        }
        OpenTable detail(inventory, "AvailDtl");
        detail.append({{"ordernumbr", "0000001"}, {"qty", 4.0}});
        detail.go(1);
        detail.replace("qty", 8.0);
        detail.update();
        EXPECT_EQ(kept, detail.hasTag("ordernum"));
        if (kept) {
            detail.setOrder("ordernum");
            ASSERT_TRUE(detail.seek(Value("0000001")));
            EXPECT_EQ(2, detail.recno());
            detail.skip();
            EXPECT_EQ(1, detail.recno());
        }
        EXPECT_EQ(std::string(kept ? "order: 1 0000001 PLACED;" : "order: 1 0000001 QUOTE;") +
                      " | bookings: 1 0000009 8; 2 0000001 4;",
                  contents());
    }
}

TEST_F(StepTransactionTest, AStoreThatCannotJoinFailsTheStepBeforeAnyWrite) {
    auto data = Store::open(dataFolder());
    auto inventory = Store::open(inventoryFolder());
    {
        // A step over stores of which one has begun writing on its own.
        StoreTransaction alone(*data);
        OpenTable order(data, "Order");
        order.replace("status", "HELD");
        EXPECT_THROW(StepTransaction({data.get(), inventory.get()}), GeneralFailure);
        EXPECT_THROW(alone.commit(), GeneralFailure);
    }
    EXPECT_EQ(kBefore, contents());

    // The inventory's file gone from under the program: it is not made anew.
    const auto file = inventory->databaseFile();
    const auto kept = file.string() + ".kept";
    std::filesystem::rename(file, kept);
    EXPECT_THROW(StepTransaction({data.get(), inventory.get()}), StoreUnavailable);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::rename(kept, file);
    {
        StepTransaction step({data.get(), inventory.get()});
        OpenTable order(data, "Order");
        OpenTable detail(inventory, "AvailDtl");
        place(order, detail);
        step.commit();
    }
    EXPECT_EQ(kAfter, contents());
}

TEST_F(StepTransactionTest, AFileMadeAnewBetweenStepsIsTheOneTheNextStepWrites) {
    // The data store stays open throughout; the inventory's file is put back from a copy (a
    // new file in the same place) while no one uses it, and the next step books into that one.
    auto data = Store::open(dataFolder());
    const auto book = [&](double qty) {
        auto inventory = Store::open(inventoryFolder());
        StepTransaction step({data.get(), inventory.get()});
        OpenTable order(data, "Order");
        order.replace("status", "PLACED");
        OpenTable detail(inventory, "AvailDtl");
        detail.appendBlank();
        detail.replace({{"ordernumbr", "0000001"}, {"qty", qty}});
        step.commit();
    };
    book(4.0);
    const auto file = inventoryFolder() / "zentu.db";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::copy_file(m_backup.path() / "inventory" / "zentu.db", file.string() + ".new");
    std::filesystem::rename(file.string() + ".new", file);
    book(2.0);
    EXPECT_EQ("order: 1 0000001 PLACED; | bookings: 1 0000001 2;", contents());
}

TEST_F(StepTransactionTest, AStoreLockedByAnotherProgramFailsTheStepAfterTheBoundedWait) {
    const auto folder = inventoryFolder();
    ChildProcess child([&](ParentChannel& parent) {
        auto inventory = Store::open(folder);
        StoreTransaction held(*inventory);
        OpenTable detail(inventory, "AvailDtl");
        detail.appendBlank();
        parent.send('1');
        parent.receive();
    });
    ASSERT_EQ('1', child.receive());
    {
        auto data = Store::open(dataFolder());
        auto inventory = Store::open(inventoryFolder());
        EXPECT_THROW(StepTransaction({data.get(), inventory.get()}), TableInUse);
    }
    child.kill();
    EXPECT_EQ(kBefore, contents());
}

TEST_F(StepTransactionTest, AfterAStepOverBothFilesAStepOfOneLeavesTheOtherToOtherPrograms) {
    // Another workstation books while this program, which placed over both files before, is in
    // a step of the data file alone.
    const auto folder = inventoryFolder();
    ChildProcess child([&](ParentChannel& parent) {
        parent.receive();
        auto inventory = Store::open(folder);
        StoreTransaction booking(*inventory);
        OpenTable detail(inventory, "AvailDtl");
        detail.appendBlank();
        detail.replace({{"ordernumbr", "0000002"}, {"qty", 1.0}});
        booking.commit();
        parent.send('1');
    });
    {
        auto data = Store::open(dataFolder());
        auto inventory = Store::open(inventoryFolder());
        {
            StepTransaction step({data.get(), inventory.get()});
            OpenTable order(data, "Order");
            OpenTable detail(inventory, "AvailDtl");
            place(order, detail);
            step.commit();
        }
        StoreTransaction alone(*data);
        OpenTable order(data, "Order");
        order.replace("status", "HELD");
        child.send('1');
        EXPECT_EQ('1', child.receive());
        alone.commit();
    }
    EXPECT_EQ(0, child.wait());
    EXPECT_EQ("order: 1 0000001 HELD; 2 0000002 QUOTE; | bookings: 1 0000001 4; 2 0000001 2; 3 "
              "0000002 1;",
              contents());
}

// ---- killed part way -------------------------------------------------------------------------

TEST_F(StepTransactionTest, KilledAtAnyWriteOfTheStepLeavesEveryFileAsBefore) {
    for (const bool onInventory : {false, true}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(onInventory ? "inventory" : "data") + " write " +
                         std::to_string(n));
            const bool killed = killedWhilePlacing([&](Store& data, Store& inventory) {
                (onInventory ? inventory : data).atNthWrite(n, [] { ::raise(SIGKILL); });
            });
            if (!killed)
                break;
            EXPECT_EQ(kBefore, contents());
            ASSERT_LT(n, 20);
        }
        EXPECT_EQ(kAfter, contents());
        startAgain();
    }
}

TEST_F(StepTransactionTest, KilledAtAnyFileOperationOfTheCommitLeavesEveryFileBeforeOrAfter) {
    // Each run is killed one operation later (a journal's write or sync, a data file's write,
    // the super-journal's write or delete) until one commits. The next program to open the
    // files recovers them, whichever was the last written.
    const std::string super = (dataFolder() / "zentu.db-mj").string();
    int halfCommitted = 0; // runs that left hot journals in both folders and the super-journal
    int after = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("file operation " + std::to_string(n));
        const bool killed = killedWhilePlacing([&](Store&, Store&) { g_crashCountdown = n; });
        if (!killed)
            break;
        bool superLeft = false;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder()))
            superLeft = superLeft || entry.path().string().rfind(super, 0) == 0;
        if (superLeft && std::filesystem::exists(dataFolder() / "zentu.db-journal") &&
            std::filesystem::exists(inventoryFolder() / "zentu.db-journal"))
            ++halfCommitted;
        const std::string seen = contents();
        if (seen == kAfter) {
            ++after;
            startAgain();
        } else {
            EXPECT_EQ(kBefore, seen);
        }
        ASSERT_LT(n, 500);
    }
    EXPECT_EQ(kAfter, contents());
    EXPECT_GT(halfCommitted, 0);
    EXPECT_GT(after, 0);
}

TEST_F(StepTransactionTest, AReaderKeepsReadingWhileAStepCommitsAndThenSeesAllOfIt) {
    const auto data = dataFolder();
    const auto inventory = inventoryFolder();
    // On each 'r' the child answers with what it reads of both stores: 'b' before, 'a' after,
    // '?' anything else, 'E' an error. On 'l' it reads until the next byte comes and answers
    // 'k' when every read worked.
    ChildProcess child([&](ParentChannel& parent) {
        auto dataStore = Store::open(data);
        auto inventoryStore = Store::open(inventory);
        const auto read = [&] {
            OpenTable order(dataStore, "Order");
            OpenTable detail(inventoryStore, "AvailDtl");
            const auto orders = order.recordCount();
            const auto bookings = detail.recordCount();
            return orders == 1 && bookings == 0 ? 'b' : orders >= 2 && bookings >= 2 ? 'a' : '?';
        };
        for (char asked = parent.receive(); asked != 'x'; asked = parent.receive()) {
            if (asked == 'r') {
                parent.send(read());
                continue;
            }
            parent.send('s');
            for (int i = 0; i < 200; ++i)
                read();
            parent.send('k');
        }
    });
    auto dataStore = Store::open(data);
    auto inventoryStore = Store::open(inventory);
    OpenTable order(dataStore, "Order");
    OpenTable detail(inventoryStore, "AvailDtl");
    {
        StepTransaction step({dataStore.get(), inventoryStore.get()});
        place(order, detail);
        child.send('r');
        EXPECT_EQ('b', child.receive());
        step.commit();
    }
    child.send('r');
    EXPECT_EQ('a', child.receive());

    // Steps committed one after another while the other program reads.
    child.send('l');
    ASSERT_EQ('s', child.receive());
    for (int i = 0; i < 20; ++i) {
        StepTransaction step({dataStore.get(), inventoryStore.get()});
        order.appendBlank();
        detail.appendBlank();
        step.commit();
    }
    EXPECT_EQ('k', child.receive());
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

} // namespace
} // namespace zentu::engine
