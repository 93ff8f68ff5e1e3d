// The window registry: entries by public name, safe while a window is not open, and
// refreshes held back until the running transaction commits.
#include "../platform/temp_folder.h"

#include "engine/store.h"
#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentu::ui {
namespace {

// Writes the main window calls to a log shared by a test's windows, as "verb name", so order and
// recipient can be compared as one text. isShown is false whatever was called, and focusControl
// and setIcon leave no trace.
class StandIn : public ProgramWindow {
public:
    StandIn(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void show() override { m_log.push_back("show " + m_name); }
    void hide() override { m_log.push_back("hide " + m_name); }
    void activate() override { m_log.push_back("activate " + m_name); }
    void refresh() override { m_log.push_back("refresh " + m_name); }
    void move(WindowPosition at) override { m_at = at; }
    WindowPosition position() const override { return m_at; }
    bool isShown() const override { return false; }
    void focusControl(std::string_view) override {}
    void setIcon(const std::string&) override {}
    void release() override { m_log.push_back("release " + m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    WindowPosition m_at;
};

// Ends the last line with a newline too: two entries give "a\nb\n", and an empty log gives an
// empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The registry is empty throughout, so the calls must report false instead of reaching for a
// window that is not there.
TEST(WindowRegistryTest, EveryOperationOnAWindowNotOpenDoesNothing) {
    WindowRegistry registry;
    struct Case {
        const char* name;
        std::function<bool(WindowRegistry&)> call;
    };
    // The operations share one signature here, so a single loop can check them; SCOPED_TRACE names
    // the row that failed. The last row calls open with no opener set, which leaves nothing to
    // run.
    const Case cases[] = {
        {"show", [](WindowRegistry& r) { return r.show("KytItmFm"); }},
        {"hide", [](WindowRegistry& r) { return r.hide("KytItmFm"); }},
        {"activate", [](WindowRegistry& r) { return r.activate("KytItmFm"); }},
        {"refresh", [](WindowRegistry& r) { return r.refresh("KytItmFm"); }},
        {"move",
         [](WindowRegistry& r) {
             return r.move("KytItmFm", {1, 2});
         }},
        {"focus", [](WindowRegistry& r) { return r.focusControl("KytItmFm", "itemnum"); }},
        {"icon", [](WindowRegistry& r) { return r.setIcon("KytItmFm", "x.ico"); }},
        {"release", [](WindowRegistry& r) { return r.release("KytItmFm"); }},
        {"open without opener", [](WindowRegistry& r) { return r.open("KytItmFm"); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.call(registry));
    }
    // These two do not answer with a bool, so they stay outside the table: no window means an
    // empty optional and an empty name.
    EXPECT_FALSE(registry.position("KytItmFm").has_value());
    EXPECT_EQ(registry.topmostName(), "");
}

// The entry is made as KytItmFm and reached in upper and in lower case. openNames must still give
// the spelling used in add, not the one last asked for.
TEST(WindowRegistryTest, NamesMatchInAnyCase) {
    std::vector<std::string> log;
    StandIn items("KytItmFm", log);
    WindowRegistry registry;
    registry.add("KytItmFm", items);
    EXPECT_TRUE(registry.refresh("KYTITMFM"));
    EXPECT_TRUE(registry.show("kytitmfm"));
    EXPECT_EQ(joined(log), "refresh KytItmFm\nshow KytItmFm\n");
    EXPECT_EQ(registry.openNames(), std::vector<std::string>{"KytItmFm"});
}

// remove takes the window as well as the name, because a second add under the same name replaces
// the first. When the first window then leaves, the entry already belongs to the second and must
// stay; only removing the second empties it.
TEST(WindowRegistryTest, AReplacedWindowLeavingLateKeepsItsSuccessor) {
    std::vector<std::string> log;
    StandIn first("AcctFrm", log);
    StandIn second("AcctFrm", log);
    WindowRegistry registry;
    registry.add("AcctFrm", first);
    registry.add("AcctFrm", second);
    registry.remove("AcctFrm", first);
    EXPECT_EQ(registry.find("AcctFrm"), &second);
    registry.remove("AcctFrm", second);
    EXPECT_FALSE(registry.isOpen("AcctFrm"));
}

TEST(WindowRegistryTest, ReleaseLeavesNoEntryBehind) {
    std::vector<std::string> log;
    StandIn customer("AcctFrm", log);
    WindowRegistry registry;
    registry.add("AcctFrm", customer);
    EXPECT_TRUE(registry.release("AcctFrm"));
    EXPECT_FALSE(registry.isOpen("AcctFrm"));
    EXPECT_FALSE(registry.refresh("AcctFrm"));
    EXPECT_EQ(joined(log), "release AcctFrm\n");
}

// The opener has to add the window itself, which is how open can find it afterwards. The first
// call, in lower case, runs it; the second finds the window open, so the count stays at 1.
TEST(WindowRegistryTest, OpenRunsTheOpenerOnlyWhileTheWindowIsNotOpen) {
    std::vector<std::string> log;
    std::unique_ptr<StandIn> opened;
    WindowRegistry registry;
    int runs = 0;
    registry.setOpener("ShipFrm", [&] {
        ++runs;
        opened = std::make_unique<StandIn>("ShipFrm", log);
        registry.add("ShipFrm", *opened);
    });
    EXPECT_TRUE(registry.open("shipfrm"));
    EXPECT_TRUE(registry.open("ShipFrm"));
    EXPECT_EQ(runs, 1);
}

class DeferredRefreshTest : public ::testing::Test {
protected:
    DeferredRefreshTest() : store(engine::Store::open(folder.path())) {
        registry.add("KytItmFm", items);
    }
    testing::TempFolder folder;
    std::shared_ptr<engine::Store> store;
    std::vector<std::string> log;
    StandIn items{"KytItmFm", log};
    WindowRegistry registry;
};

// Checks the log on both sides of the commit: empty while the transaction runs, one refresh after
// it.
TEST_F(DeferredRefreshTest, RefreshWaitsForTheCommit) {
    engine::StoreTransaction transaction(*store);
    registry.refreshAfterCommit(*store, "KytItmFm");
    EXPECT_EQ(joined(log), "");
    transaction.commit();
    EXPECT_EQ(joined(log), "refresh KytItmFm\n");
}

// The inner block ends the transaction without a commit, so the check after it sees what is left
// once the step was abandoned.
TEST_F(DeferredRefreshTest, RolledBackStepRefreshesNothing) {
    {
        engine::StoreTransaction transaction(*store);
        registry.refreshAfterCommit(*store, "KytItmFm");
    }
    EXPECT_EQ(joined(log), "");
}

// With no transaction running there is no commit to wait for, so the refresh must be in the log as
// soon as the call returns.
TEST_F(DeferredRefreshTest, RefreshOutsideATransactionRunsAtOnce) {
    registry.refreshAfterCommit(*store, "KytItmFm");
    EXPECT_EQ(joined(log), "refresh KytItmFm\n");
}

// The refresh is already waiting when the window goes. The commit must cope with the missing
// entry, so the log holds the release and no refresh after it.
TEST_F(DeferredRefreshTest, WindowReleasedBeforeTheCommitIsNotTouched) {
    engine::StoreTransaction transaction(*store);
    registry.refreshAfterCommit(*store, "KytItmFm");
    registry.release("KytItmFm");
    transaction.commit();
    EXPECT_EQ(joined(log), "release KytItmFm\n");
}

} // namespace
} // namespace zentu::ui
