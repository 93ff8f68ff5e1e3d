/*
 * Checks how a one-time posting date and workstation ID are put in force. PostOnDt checks the
 * user's rights, opens a date dialog on the stdt field of the MiscData record and compares what
 * comes back with the workstation date; a different date goes to gvOneTimePostDt and leads to the
 * question about a workstation ID. GetWsID holds a typed ID apart from gvOneTimeWsID until it is
 * used or dropped. The dialogs are callbacks and scripted answers, so an answer has to be queued
 * before the call that asks.
 */
#include "posting/post_on_dt.h"

#include "data/control.h"
#include "platform/scripted_dialogs.h"
#include "posting_fixture.h"

namespace zentu::posting::test {
namespace {

class PostOnDtTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        g->KytOEGV();
        g->gvWsDate = day(2026, 12, 20);
        g->gvOneTimePostDt = g->gvWsDate;
        g->gvUserRights = "ADMIN";
        temp = engine::Store::open(m_root.path());
        temp->createTable(data::MiscData::definition());
        g->workAreas().use(temp, data::MiscData::kTable).appendBlank();
    }
    // The globals hold a work area open on the store, so they go first.
    void TearDown() override {
        g.reset();
        temp.reset();
    }

    // Runs PostOnDt with the date dialog giving `chosen` (empty: as it opened) and the
    // workstation id dialog recorded.
    void run(engine::Date chosen) {
        // Emptied so that a dialog that was not opened leaves "", which the rights test relies on.
        opened.clear();
        PostOnDt(*g, {[&] {
                          auto& misc = *g->workAreas().find(data::MiscData::kTable);
                          opened = cell(misc, data::MiscData::stdt);
                          if (!chosen.isEmpty()) {
                              misc.replace(data::MiscData::stdt, engine::Value(chosen));
                              misc.update();
                          }
                      },
                      [&] { ++wsIdOpened; }});
    }

    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> temp;
    std::string opened;
    int wsIdOpened = 0;
};

TEST_F(PostOnDtTest, AnotherDateIsTheNextPostingsAndTheDrawerIsOffered) {
    g->gvOneTimeWsID = "BACK";
    dialogs.answer(platform::Answer::No);
    run(day(2026, 12, 18));
    EXPECT_EQ(opened, "2026-12-20");
    EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 18));
    EXPECT_EQ(g->gvOneTimeWsID, "BACK");
    EXPECT_EQ(wsIdOpened, 0);
    EXPECT_EQ(dialogs.transcript(), "message \"An option.\" [YesNo] Do you want to specify a "
                                    "workstation ID for the cash transaction. -> No\n");

    // Opened again it starts from the date in force; Yes opens the drawer dialog.
    dialogs.answer(platform::Answer::Yes);
    run(day(2027, 1, 5));
    EXPECT_EQ(opened, "2026-12-18");
    EXPECT_EQ(g->gvOneTimePostDt, day(2027, 1, 5));
    EXPECT_EQ(wsIdOpened, 1);
}

TEST_F(PostOnDtTest, TheWorkstationDateOrQuitKeepsWhatIsInForce) {
    g->gvOneTimePostDt = day(2026, 12, 18);
    // The chosen date equals the workstation date, so the 18th stays in force and no question
    // about a workstation ID follows.
    run(day(2026, 12, 20));
    EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 18));
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(wsIdOpened, 0);
}

TEST_F(PostOnDtTest, NeedsMasterOrAdminRights) {
    for (const char* rights : {"CLERK", ""}) {
        SCOPED_TRACE(rights);
        dialogs.clearTranscript();
        g->gvUserRights = rights;
        run(day(2026, 12, 18));
        EXPECT_EQ(opened, "");
        EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 20));
        EXPECT_EQ(dialogs.transcript(),
                  "message \"Access to this procedure has been restrictied.\" [Ok] you must have "
                  "Master or Administrative rights to edit this data. -> Ok\n");
    }
    // Rights are compared without regard to case: "master" is let in just as ADMIN is in the other
    // tests.
    g->gvUserRights = "master";
    dialogs.answer(platform::Answer::No);
    run(day(2026, 12, 18));
    EXPECT_EQ(g->gvOneTimePostDt, day(2026, 12, 18));
}

TEST(GetWsID, TakesCapitalsUpToTenAndUsesOrDropsThem) {
    platform::ScriptedDialogs dialogs;
    zentu::testing::TempFolder root;
    shell::Globals g(dialogs, platform::Environment(), root.path());
    g.gvOneTimeWsID = "OLD";
    GetWsID window(g);
    EXPECT_EQ(window.id(), "OLD");
    window.setId("back office 12");
    // The 14 characters typed are put in capitals and cut to 10. The global still holds OLD,
    // because setId changes the window's own copy and useId is what writes it through.
    EXPECT_EQ(window.id(), "BACK OFFIC");
    EXPECT_EQ(g.gvOneTimeWsID, "OLD");
    window.useId();
    EXPECT_EQ(g.gvOneTimeWsID, "BACK OFFIC");
    window.setId("front2");
    window.doNotUseId();
    EXPECT_EQ(window.id(), "");
    EXPECT_EQ(g.gvOneTimeWsID, "");
}

} // namespace
} // namespace zentu::posting::test
