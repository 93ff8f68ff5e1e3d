// Two workstations starting production at the same moment, each a process of its own on one
// company record: one claims the next batch number, the other finds the claim and is asked
// about the batch in process, so no two batches go out under one number.
#include "printing/prt_pick.h"

#include "../engine/child_process.h"
#include "platform/temp_folder.h"

#include "data/company.h"
#include "engine/open_table.h"
#include "engine/store.h"
#include "engine/text.h"
#include "platform/scripted_dialogs.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zentu::printing::test {
namespace {

namespace d = zentu::data;
using engine::Value;
using engine::testing::ChildProcess;
using engine::testing::ParentChannel;

TEST(BatchClaimProcesses, OfTwoStartingAtOnceTheSecondGetsTheInProcessQuestion) {
    zentu::testing::TempFolder root;
    root.make("data");
    {
        auto store = engine::Store::open(root.path() / "data");
        store->createTable(d::CoCtrl::definition());
        engine::OpenTable company(store, d::CoCtrl::kTable);
        company.appendBlank();
        company.replace(d::CoCtrl::batchnum, Value("041"));
    }

    // Each workstation, ready, waits for the word and claims: 'C' it has batch 042, 'Q' it was
    // asked about 042 in process and declined, 'x' anything else.
    const auto workstation = [&root](ParentChannel& parent) {
        platform::ScriptedDialogs dialogs;
        dialogs.answer(platform::Answer::No);
        dialogs.pressKey();
        shell::Globals g(dialogs, platform::Environment(), root.path());
        g.workAreas().use(engine::Store::open(root.path() / "data"), d::CoCtrl::kTable,
                          engine::UseMode::Shared, engine::Buffering::Row, "co_ctrl");
        parent.send('r');
        parent.receive();
        const std::string claimed = claimBatchNumber(g);
        const bool asked =
            dialogs.transcript().find("System shows batch 042 is still in porcess.") !=
            std::string::npos;
        parent.send(claimed == "042" && !asked ? 'C' : claimed.empty() && asked ? 'Q' : 'x');
    };
    ChildProcess first(workstation);
    ChildProcess second(workstation);
    ASSERT_EQ(first.receive(), 'r');
    ASSERT_EQ(second.receive(), 'r');
    first.send('g');
    second.send('g');
    std::string outcomes{first.receive(), second.receive()};
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, "CQ");
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);

    auto store = engine::Store::open(root.path() / "data");
    engine::OpenTable company(store, d::CoCtrl::kTable);
    EXPECT_EQ(engine::trim(company.text(d::CoCtrl::batchnum)), "041");
    EXPECT_EQ(engine::trim(company.text(d::CoCtrl::nwbatchnum)), "042");
}

} // namespace
} // namespace zentu::printing::test
