// A record written inside a step stays locked against another workstation until the step
// ends, however this program's work areas took and let go of the lock meanwhile. The other
// workstation is a forked child (see child_process.h); the test opens its stores only after
// the fork.
#include "child_process.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::ParentChannel;
using testing::TempFolder;

class StepLocksTest : public ::testing::Test {
protected:
    // The data folder and the inventory folder each hold one item with nothing committed;
    // both stores are closed again before any child is forked.
    void SetUp() override {
        for (const TempFolder* folder : {&m_data, &m_inventory}) {
            auto store = Store::open(folder->path());
            store->createTable(
                {"Item", {charField("part_numbr", 10), numField("committed", 6)}, {}});
            OpenTable item(store, "Item");
            item.append({{"part_numbr", "TENT"}});
        }
    }

    // The other workstation, on the item of each folder. 'l' answers, for the data folder and
    // then the inventory folder, '1' when it could lock the item at once (letting it go
    // again) and '0' when not. 'a' adds 1 to the data folder's committed quantity under the
    // item's lock, saying 'r' once it has read the figure under the lock and '1' when written;
    // refused with RecordInUse it says 'U' and tries again at the next byte. 'x' ends it.
    ChildProcess otherWorkstation() const {
        const std::filesystem::path data = m_data.path();
        const std::filesystem::path inventory = m_inventory.path();
        return ChildProcess([data, inventory](ParentChannel& parent) {
            OpenTable here(Store::open(data), "item");
            OpenTable there(Store::open(inventory), "item");
            for (char c = parent.receive(); c != 'x'; c = parent.receive()) {
                if (c == 'l') {
                    for (OpenTable* item : {&here, &there}) {
                        const bool locked = item->lock();
                        item->unlockAll();
                        parent.send(locked);
                    }
                } else if (c == 'a') {
                    while (true) {
                        try {
                            here.replaceLocked([&](const OpenTable& t) {
                                parent.send('r');
                                return RecordValues{{"committed", t.number("committed") + 1}};
                            });
                            parent.send('1');
                            break;
                        } catch (const RecordInUse&) {
                            parent.send('U');
                            parent.receive();
                        }
                    }
                }
            }
        });
    }

    static std::string answer(ChildProcess& child, char command, std::size_t length) {
        child.send(command);
        std::string out;
        while (out.size() < length)
            out += child.receive();
        return out;
    }

    static std::int64_t committed(const std::shared_ptr<Store>& store) {
        OpenTable item(store, "item");
        return item.integer("committed");
    }

    TempFolder m_data;
    TempFolder m_inventory;
};

// Workstation A books one more tent inside its step while workstation B books one too: B must
// not read the figure before A's step is committed, or A's booking is lost.
TEST_F(StepLocksTest, AnotherWorkstationsAddWaitsForTheStepThatChangedTheRecord) {
    ChildProcess child = otherWorkstation();
    auto store = Store::open(m_data.path());
    OpenTable item(store, "item");

    StoreTransaction step(*store);
    item.add("committed", 1);
    std::string said = answer(child, 'a', 1);
    step.commit();
    child.send('g');
    while (said.back() != '1' && said.size() < 4)
        said += child.receive();

    EXPECT_EQ("Ur1", said);
    EXPECT_EQ(2, committed(store));
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

TEST_F(StepLocksTest, RecordWrittenInAStepIsLockedUntilTheStepEnds) {
    ChildProcess child = otherWorkstation();
    auto data = Store::open(m_data.path());
    auto inventory = Store::open(m_inventory.path());
    struct Work {
        OpenTable& item;
        OpenTable& buffered;
        OpenTable& stock; // the inventory folder's item
    };
    struct Case {
        const char* name;
        std::function<void(Work&)> write;
        const char* inStep;    // what 'l' answers while the step is open
        const char* committed; // what 'l' answers after the commit, and the quantity kept
    };
    const Case cases[] = {
        {"added", [](Work& w) { w.item.add("committed", 1); }, "01", "11 1"},
        {"replaced", [](Work& w) { w.item.replace("committed", 1); }, "01", "11 1"},
        {"changed buffered and updated",
         [](Work& w) {
             w.buffered.replace("committed", 1);
             w.buffered.update();
         },
         "01", "11 1"},
        {"added twice",
         [](Work& w) {
             w.item.add("committed", 1);
             w.item.add("committed", 1);
         },
         "01", "11 2"},
        {"written by a work area closed in the step",
         [](Work& w) {
             OpenTable closed(w.item.storePtr(), "item");
             closed.add("committed", 1);
         },
         "01", "11 1"},
        {"locked, written and unlocked by the caller",
         [](Work& w) {
             w.item.lock();
             w.item.replace("committed", 1);
             w.item.unlock();
         },
         "01", "11 1"},
        {"locked by the caller and kept", [](Work& w) { w.item.lock(); }, "01", "01 0"},
        {"written in both folders",
         [](Work& w) {
             w.item.add("committed", 1);
             w.stock.add("committed", 1);
         },
         "00", "11 1"},
    };
    enum class End { Commit, Rollback, FailedCommit };
    for (const Case& c : cases) {
        for (const End end : {End::Commit, End::Rollback, End::FailedCommit}) {
            SCOPED_TRACE(std::string(c.name) + (end == End::Commit     ? ", committed"
                                                : end == End::Rollback ? ", rolled back"
                                                                       : ", commit failing"));
            OpenTable item(data, "item");
            OpenTable buffered(data, "item", UseMode::Shared, Buffering::Row);
            OpenTable stock(inventory, "item");
            Work work{item, buffered, stock};
            std::string inStep;
            {
                StepTransaction step({data.get(), inventory.get()});
                c.write(work);
                inStep = answer(child, 'l', 2);
                if (end == End::FailedCommit) {
                    data->failNextCommit();
                    EXPECT_THROW(step.commit(), GeneralFailure);
                } else if (end == End::Commit) {
                    step.commit();
                }
            }
            EXPECT_EQ(c.inStep, inStep);
            EXPECT_EQ(end == End::Commit ? c.committed : "11 0",
                      answer(child, 'l', 2) + " " + std::to_string(committed(data)));
            item.unlockAll();
            item.replace("committed", 0);
            stock.replace("committed", 0);
        }
    }
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

// A table used exclusively needs no record locks against other workstations while none can
// open it; once this program closes or shares it inside the step, they can, and the record
// the step wrote must be locked against them until the step ends.
TEST_F(StepLocksTest, RecordWrittenInAStepWhileTheTableWasExclusiveStaysLockedUntilTheStepEnds) {
    // The other workstation keeps nothing open: 'o' answers '1' when it could open the data
    // folder's item table and lock its item (letting both go again), '0' when the table is in
    // use; 'x' ends it.
    const std::filesystem::path folder = m_data.path();
    ChildProcess child([folder](ParentChannel& parent) {
        const auto store = Store::open(folder);
        for (char c = parent.receive(); c != 'x'; c = parent.receive()) {
            try {
                OpenTable item(store, "item");
                parent.send(item.lock());
            } catch (const TableInUse&) {
                parent.send('0');
            }
        }
    });
    auto data = Store::open(m_data.path());
    struct Case {
        const char* name;
        std::function<void(std::optional<OpenTable>&)> afterWrite;
    };
    const Case cases[] = {
        {"kept exclusive", [](std::optional<OpenTable>&) {}},
        {"closed", [](std::optional<OpenTable>& item) { item.reset(); }},
        {"shared again",
         [](std::optional<OpenTable>& item) { item->reopen(UseMode::Shared, Buffering::None); }},
    };
    for (const Case& c : cases) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (commit ? ", committed" : ", rolled back"));
            std::string inStep;
            {
                std::optional<OpenTable> item(std::in_place, data, "item", UseMode::Exclusive);
                StoreTransaction step(*data);
                item->add("committed", 1);
                c.afterWrite(item);
                inStep = answer(child, 'o', 1);
                if (commit)
                    step.commit();
            }
            EXPECT_EQ("0", inStep);
            EXPECT_EQ("1", answer(child, 'o', 1));
            EXPECT_EQ(commit ? 1 : 0, committed(data));
            OpenTable(data, "item").replace("committed", 0);
        }
    }
    child.send('x');
    EXPECT_EQ(0, child.wait());
}

} // namespace
} // namespace zentu::engine
