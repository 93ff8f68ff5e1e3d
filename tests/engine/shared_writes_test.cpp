/*
 * Runs two programs on one folder and checks that each works from what the other has written, both
 * in records and in table definitions. Single bytes sent between parent and child fix the order of
 * the steps, so each receive must be matched by a send on the other side.
 */
#include "child_process.h"
#include "engine/open_table.h"
#include "engine_test_support.h"

namespace zentu::engine {
namespace {

using testing::ChildProcess;
using testing::ParentChannel;
using testing::render;
using testing::tag;
using testing::TempFolder;

// Another workstation changes the record after this one moved onto it: the write made here
// must keep that change and compute its keys from it.
TEST(SharedWritesTest, KeysAreComputedFromTheRecordAsItIsWhenLocked) {
    for (const Buffering buffering : {Buffering::None, Buffering::Row}) {
        SCOPED_TRACE(buffering == Buffering::Row ? "row buffering" : "no buffering");
        TempFolder folder;
        ChildProcess child([&](ParentChannel& parent) {
            auto store = Store::open(folder.path());
            store->createTable({"Order",
                                {charField("custnumbr", 6), charField("ordernumbr", 7)},
                                {tag("custord", "custnumbr + ordernumbr")}});
            OpenTable order(store, "order");
            order.append({{"custnumbr", "000001"}, {"ordernumbr", "0000001"}});
            parent.send('r');
            parent.receive();
            order.replace("ordernumbr", "0000009");
            parent.send('d');
            parent.receive(); // until the test ends
        });
        ASSERT_EQ(child.receive(), 'r');
        // Opened only after the fork, so the child inherits no open store. The work area then
        // stands on record 1 with order number 0000001, which the child is about to change.
        auto store = Store::open(folder.path());
        OpenTable order(store, "order", UseMode::Shared, buffering);
        child.send('w');
        ASSERT_EQ(child.receive(), 'd');

        order.replace("custnumbr", "000002");
        // With row buffering the replace is only pending until this call writes it.
        order.update();
        order.setOrder("custord");
        // The key joins the new customer 000002 with the child's 0000009; a key made from the
        // values read at opening would end in 0000001.
        EXPECT_EQ(render(order, {"ordernumbr"}), "1 '0000020000009' '0000009'\n");
    }
}

TEST(SharedWritesTest, TablesMadeAndChangedByAnotherProgramAreSeen) {
    TempFolder folder;
    ChildProcess child([&](ParentChannel& parent) {
        auto store = Store::open(folder.path());
        parent.send('r');
        parent.receive();
        store->createTable({"WS", {charField("wsid", 3)}, {tag("wsid", "wsid")}});
        OpenTable(store, "ws").append({{"wsid", "W01"}});
        parent.send('d');
        parent.receive();
        store->addTag("ws", tag("wsdesc", "wsid", "", false, true));
        parent.send('e');
        parent.receive(); // until the test ends
    });
    ASSERT_EQ(child.receive(), 'r');
    auto store = Store::open(folder.path());
    // The store is already open and has looked for the table before the child makes it.
    EXPECT_FALSE(store->hasTable("ws"));
    child.send('c');
    ASSERT_EQ(child.receive(), 'd');
    {
        OpenTable ws(store, "WS");
        ws.setOrder("wsid");
        EXPECT_EQ(render(ws, {}), "1 'W01'\n");
        ws.append({{"wsid", "W02"}});
    }
    child.send('t');
    ASSERT_EQ(child.receive(), 'e');
    // The earlier work area was closed before the child added the tag; this one is opened
    // afterwards to use it.
    OpenTable ws(store, "ws");
    ws.setOrder("wsdesc");
    // The new descending tag must hold both records, the child's W01 and the W02 appended here.
    EXPECT_EQ(render(ws, {}), "2 'W02'\n1 'W01'\n");
}

} // namespace
} // namespace zentu::engine
