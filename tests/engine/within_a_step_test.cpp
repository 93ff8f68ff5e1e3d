// What a work area keeps of the table between its calls inside a step: a procedure that looks up
// another record and goes back to the one it was on (as a booking looks up its item) must find
// that record as the table holds it, whoever changed it meanwhile, and appends take the next
// record number whoever appended last.
#include "child_process.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "engine_test_support.h"

#include <functional>
#include <optional>

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::ParentChannel;
using testing::tag;
using testing::TempFolder;

TableDef itemTable() {
    return {"Invt",
            {charField("partnumbr", 4), numField("onhand", 5, 0)},
            {tag("itemnum", "partnumbr")}};
}

void addItems(const std::shared_ptr<Store>& store) {
    OpenTable items(store, "invt");
    items.append({{"partnumbr", "A"}, {"onhand", 1.0}});
    items.append({{"partnumbr", "B"}, {"onhand", 2.0}});
}

// Items A and B with two work areas on them, `items` in item order.
struct TwoItems {
    TwoItems() : store(Store::open(folder.path())) {
        store->createTable(itemTable());
        addItems(store);
        items.emplace(store, "invt", UseMode::Exclusive);
        other.emplace(store, "invt", UseMode::Shared, Buffering::None, "other");
        items->setOrder("itemnum");
    }
    TempFolder folder;
    std::shared_ptr<Store> store;
    std::optional<OpenTable> items;
    std::optional<OpenTable> other;

    // Every record as its number and item.
    std::string rows() {
        std::string out;
        for (items->goTop(); !items->eof(); items->skip())
            out += std::to_string(items->recno()) + " " +
                   std::string(trimRight(items->text("partnumbr"))) + "\n";
        return out;
    }
};

// Inside a step: sits on item A, has `meanwhile` happen while it looks up item B, and goes back
// to A.
TEST(GoingBackTest, SeesWhatThisProgramChangedMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(OpenTable& items, OpenTable& other)> meanwhile;
        double onHand;
    };
    const Case cases[] = {
        {"nothing", [](OpenTable&, OpenTable&) {}, 1},
        {"another work area writes it",
         [](OpenTable&, OpenTable& other) {
             other.go(1);
             other.replace("onhand", 7.0);
         },
         7},
        {"another work area writes the item looked up",
         [](OpenTable&, OpenTable& other) {
             other.go(2);
             other.replace("onhand", 8.0);
         },
         1},
        {"it wrote it before it looked up",
         [](OpenTable& items, OpenTable&) {
             items.go(1);
             items.replace("onhand", 5.0);
             items.seek(Value("B"));
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoItems t;
        StoreTransaction step(*t.store);
        t.items->go(1);
        t.items->seek(Value("B"));
        c.meanwhile(*t.items, *t.other);
        t.items->go(1);
        EXPECT_EQ(t.items->number("onhand"), c.onHand);
        step.commit();
    }
}

TEST(GoingBackTest, ReadsTheRecordAgainAfterTheStepItWasReadInRolledBack) {
    TwoItems t;
    {
        StoreTransaction failed(*t.store);
        t.items->go(1);
        t.other->go(1);
        t.other->replace("onhand", 7.0);
        t.items->seek(Value("B"));
    }
    StoreTransaction step(*t.store);
    t.items->go(1);
    EXPECT_EQ(t.items->number("onhand"), 1);
}

// Another workstation changes item A after this one left it, before this one's step began:
// inside the step the record is read again.
TEST(GoingBackTest, SeesWhatAnotherProgramWroteBeforeTheStepBegan) {
    TempFolder folder;
    {
        auto store = Store::open(folder.path());
        store->createTable(itemTable());
        addItems(store);
    }
    ChildProcess child([&](ParentChannel& parent) {
        auto store = Store::open(folder.path());
        OpenTable items(store, "invt");
        parent.receive();
        items.go(1);
        items.replace("onhand", 9.0);
        parent.send('d');
        parent.receive(); // until the test ends
    });
    auto store = Store::open(folder.path());
    OpenTable items(store, "invt");
    items.setOrder("itemnum");
    items.go(1);
    items.seek(Value("B"));
    child.send('w');
    ASSERT_EQ(child.receive(), 'd');
    StoreTransaction step(*store);
    items.go(1);
    EXPECT_EQ(items.number("onhand"), 9);
}

TEST(AppendsInAStepTest, TakeTheNextNumberWhateverHappenedBetween) {
    struct Case {
        const char* name;
        std::function<void(OpenTable& items, OpenTable& other)> between;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing", [](OpenTable&, OpenTable&) {}, "1 C\n2 E\n"},
        {"another work area appends",
         [](OpenTable&, OpenTable& other) {
             other.append({{"partnumbr", "D"}});
         },
         "1 C\n2 D\n3 E\n"},
        {"the table is emptied", [](OpenTable& items, OpenTable&) { items.zap(); }, "1 E\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoItems t;
        t.items->zap();
        StoreTransaction step(*t.store);
        t.items->append({{"partnumbr", "C"}});
        c.between(*t.items, *t.other);
        t.items->append({{"partnumbr", "E"}});
        step.commit();
        t.items->setOrder("");
        EXPECT_EQ(t.rows(), c.expected);
    }
}

TEST(AppendsInAStepTest, ARolledBackStepGivesItsNumbersBack) {
    TwoItems t;
    {
        StoreTransaction failed(*t.store);
        t.items->append({{"partnumbr", "X"}});
        t.items->append({{"partnumbr", "Y"}});
    }
    t.items->append({{"partnumbr", "C"}});
    t.items->setOrder("");
    EXPECT_EQ(t.rows(), "1 A\n2 B\n3 C\n");
}

} // namespace
} // namespace zentu::engine
