/*
 * Tests the open order and open item reports, which gather orders up to a cut-off date into a work
 * table, copy their lines into a second one and print from there. Most tests call the report
 * procedures with a scripted cut-off dialog and then compare the listing, the messages and the
 * state left behind: the mode, the item asked for, the work tables and the caller's selection. The
 * later ones call the gathering steps directly, where orders must be gathered before their lines
 * can be fetched. The standard orders are set up afresh for each test.
 */
#include "reports_fixture.h"

#include "printing/print_copies.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;

class OpenOrders : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
    }
    // The cut-off dialog: the date given, or abandoned when empty.
    CutOffDialog cutOffAt(Date cut) {
        // The date is captured by value because the dialog function runs after cutOffAt has
        // returned.
        return [cut](OpnDtFrm& form) {
            if (cut.isEmpty())
                form.abandon();
            else
                form.setDate(cut);
        };
    }
};

TEST_F(OpenOrders, OrdersAndOverdueByCutOffAndHeldAnswer) {
    // At two days on, No to the held question drops 0000103, 0000113 and 0000104 and leaves five
    // of the eight orders. Picked order 0000102 is listed in each ALL OPEN case.
    struct {
        const char* name;
        const char* mode;
        int cut;
        std::optional<Answer> held; // nullopt: the question must not come
        const char* listed;
    } const cases[] = {
        // By out date: placed orders going out by the cut-off, picked ones whatever the date;
        // no held order goes out by today, so nothing is asked.
        {"all open, today", "ALL OPEN", 0, std::nullopt,
         "0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n0000101 PLACED\n0000102 PICKED\n"},
        {"all open, two days on, held in", "ALL OPEN", 2, Answer::Yes,
         "0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n0000101 PLACED\n0000103 PLACED\n"
         "0000113 PLACED\n0000104 PLACED\n0000102 PICKED\n"},
        {"all open, two days on, held out", "ALL OPEN", 2, Answer::No,
         "0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n0000101 PLACED\n0000102 PICKED\n"},
        // Due back yesterday and today are overdue by today; tomorrow is not.
        {"overdue today", "OVERDUE", 0, std::nullopt, "0000110 PLACED\n0000111 PLACED\n"},
        {"overdue tomorrow", "OVERDUE", 1, std::nullopt,
         "0000110 PLACED\n0000111 PLACED\n0000112 PICKED\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so documents and transcript are emptied to
        // keep one case from showing up in the next.
        presenter.documents.clear();
        dialogs.clearTranscript();
        // The held orders out by day 1 are 0000103 and 0000113; none before.
        const bool heldPass = c.cut >= 1 && std::string(c.mode) == "ALL OPEN";
        // This checks the table itself: a case must give a held answer exactly when a held order
        // can pass.
        ASSERT_EQ(heldPass, c.held.has_value());
        if (c.held)
            dialogs.answer(*c.held);
        g->gvOrdStatFor = c.mode;
        OrdStat(*g, services, cutOffAt(T(c.cut)), "ORDERS");
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(dialogs.transcript(),
                  c.held ? std::string("message \"There are held orders.\" [YesNo] Do you want "
                                       "to include them? -> ") +
                               (*c.held == Answer::Yes ? "Yes" : "No") + "\n"
                         : "");
        // An answer left in the queue would mean that the question never came, and it would go to
        // the next case's dialog.
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

TEST_F(OpenOrders, NoOrderGatheredSaysSoAndAnAbandonedCutOffSaysNothing) {
    g->gvOrdStatFor = "OVERDUE";
    dialogs.answer(Answer::Ok);
    // Nothing was due back five days ago, so the gathering comes out empty and one message says
    // so.
    OrdStat(*g, services, cutOffAt(T(-5)), "ORDERS");
    EXPECT_EQ(dialogs.transcript(),
              "message \"Status Update\" [Ok] No open orders to report at this time. -> Ok\n");
    dialogs.clearTranscript();
    // The item is set to show that an abandoned dialog clears it too. Left in place, it would
    // narrow the next report to CHAIR.
    g->gvOpenItem = "CHAIR";
    OrdStat(*g, services, cutOffAt(Date()), "ORDERS");
    EXPECT_EQ(dialogs.transcript(), "");
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_EQ(g->gvOpenItem, "");
    EXPECT_EQ(g->workAreas().find(kTOpenOrd), nullptr);
}

TEST_F(OpenOrders, OpenItemsListRentedAndSoldLinesButNoTextOrEmptyLines) {
    OrdStat(*g, services, cutOffAt(T()), "ITEMS");
    // Lines are sorted by item and not merged: order 0000112 has two TENT lines and both are
    // listed.
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n0000101 CHAIR   10\n0000101 CHAIRS    4\n"
                        "0000110 LINEN    8\n0000102 LINEN    3\n0000101 NAPKIN   50\n"
                        "0000102 TABLE    5\n0000112 TENT    2\n0000112 TENT    1\n");
    EXPECT_EQ(menuBar, (std::vector<std::string>{"save", "restore"}));
}

TEST_F(OpenOrders, OneItemIsComparedWholeSoChairNeverListsChairs) {
    g->gvOpenItem = "CHAIR";
    OrdStat(*g, services, cutOffAt(T()));
    // The CHAIRS line of 0000101, with 4 pieces, would appear here if the item were compared as a
    // prefix.
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n0000101 CHAIR   10\n");
    EXPECT_EQ(g->gvOpenItem, "");
    EXPECT_EQ(g->workAreas().find(kOpenItem), nullptr);
}

TEST_F(OpenOrders, AnItemOutOnNoOrderIsSaidTrimmed) {
    g->gvOpenItem = "CHAIRX         ";
    dialogs.answer(Answer::Ok);
    OrdStat(*g, services, cutOffAt(T()));
    EXPECT_EQ(dialogs.transcript(),
              "message \"Open Item Status\" [Ok] CHAIRX is not OUT on any order. -> Ok\n");
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_EQ(g->gvOpenItem, "");
}

TEST_F(OpenOrders, OverdueModeStaysForTheItemEditorsOpenStatus) {
    OverDuRp(*g, services, cutOffAt(T()));
    EXPECT_EQ(listed(), "0000110 PLACED\n0000111 PLACED\n");
    // The mode left by OverDuRp still applies, so of the two orders with CHAIR only the overdue
    // 0000111 is listed and 0000101 is not.
    g->gvOpenItem = "CHAIR";
    OrdStat(*g, services, cutOffAt(T()));
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n");
    EXPECT_EQ(opened, (std::vector<std::string>{"AcctFrm"}));
    EXPECT_EQ(g->gvOrdStatFor, "OVERDUE");
    // OpnOrdRp sets its mode even though the dialog is abandoned and nothing is printed.
    OpnOrdRp(*g, services, cutOffAt(Date()));
    EXPECT_EQ(g->gvOrdStatFor, "ALL OPEN");
}

TEST_F(OpenOrders, TheCallersSelectionAndTheOrderTablesPlaceArePutBack) {
    OpenTable& order = table(d::Order::kTable);
    order.setOrder("ordernumbr");
    // Record 4 is neither the first nor where a full pass would end by chance, so finding it again
    // shows that the place was really restored.
    order.go(4);
    g->workAreas().select(d::Invt::kTable);
    OpnItmRp(*g, services, cutOffAt(T()));
    EXPECT_EQ(g->workAreas().selected()->alias(), table(d::Invt::kTable).alias());
    EXPECT_EQ(order.order(), "ordernumbr");
    EXPECT_EQ(order.recno(), 4);
}

TEST_F(OpenOrders, TheGatheringAsksAboutHeldOrdersOnceAndNeverWhenNonePasses) {
    int tests = 0;
    const auto all = [&tests](const OpenTable&, const GatherPass&) { return ++tests > 0; };
    dialogs.answer(Answer::No);
    // No to the held orders leaves the three cleared placed ones. There are three held ones as
    // well, yet the question comes once and not per order.
    EXPECT_EQ(gatherOpenOrders(*g, {kHeldPlaced, kClearedPlaced}, all), 3);
    EXPECT_EQ(dialogs.lines().size(), 1u);
    dialogs.clearTranscript();
    const auto noneHeld = [](const OpenTable& order, const GatherPass&) {
        return engine::trim(order.text(d::Order::cleared)) == "Y";
    };
    // The test lets only cleared orders through, so the held pass finds nothing and no question
    // comes. What remains are the two picked orders.
    EXPECT_EQ(gatherOpenOrders(*g, {kHeldPlaced, kClearedPicked}, noneHeld), 2);
    EXPECT_EQ(dialogs.transcript(), "");
    // A held picked order is in no pass.
    dialogs.answer(Answer::Yes);
    // Yes adds up the passes: 3 held, 2 picked and 3 cleared placed orders make 8.
    EXPECT_EQ(gatherOpenOrders(*g, {kHeldPlaced, kClearedPicked, kClearedPlaced}, all), 8);
    OpenTable& gathered = table(kTOpenOrd);
    for (gathered.goTop(); !gathered.eof(); gathered.skip())
        EXPECT_NE(gathered.text(d::Order::ordernumbr), "0000105");
}

TEST_F(OpenOrders, BookedItemsKeepXItemLinesInTheItemOrder) {
    dialogs.answer(Answer::Yes);
    gatherOpenOrders(*g, {kClearedPosted},
                     [](const OpenTable&, const GatherPass&) { return true; });
    GetBookedItems(*g);
    OpenTable& lines = table(kOpenItem);
    std::string seen;
    for (lines.goTop(); !lines.eof(); lines.skip())
        seen += std::string(engine::trim(lines.text(d::OrdItem::partnumbr))) + " ";
    EXPECT_EQ(seen, "TABLE X X ");
    EXPECT_EQ(g->workAreas().selected()->alias(), table(kTOpenOrd).alias());
    GetOpenItems(*g);
    std::string open;
    OpenTable& again = table(kOpenItem);
    for (again.goTop(); !again.eof(); again.skip())
        open += std::string(engine::trim(again.text(d::OrdItem::partnumbr))) + " ";
    // GetOpenItems passes over the X lines that GetBookedItems keeps. The count of 3 shows that
    // they are still in the table, although walking it meets only TABLE.
    EXPECT_EQ(open, "TABLE ");
    EXPECT_EQ(again.recordCount(), 3);
}

TEST_F(OpenOrders, GetitemsCopiesEachOrdersLinesWithItsOutDateAtMidnight) {
    // Two orders with lines 1-3 and 1-2 in the print copy of headers.
    order("0000201", "PLACED", true, 4, 6, {{"CHAIR", 1}, {"TABLE", 2}, {"TENT", 3}});
    order("0000202", "PLACED", true, 8, 9, {{"LINEN", 4}, {"NAPKIN", 5}});
    // The print copy gets the columns of the order table under its own name and without index
    // tags.
    engine::TableDef def = data->definition(d::Order::kTable);
    def.name = std::string(printing::kTmpOrdPk);
    def.tags.clear();
    OpenTable& headers = makeExtract(*g, def);
    // From here on the name order means this table and hides the fixture's order function, so the
    // new orders have to be added above.
    OpenTable& order = table(d::Order::kTable);
    for (order.goTop(); !order.eof(); order.skip()) {
        // The numbers are compared as text, which works because they are zero-filled to the same
        // width. The standard orders, all lower, stay out.
        if (order.text(d::Order::ordernumbr) >= "0000201") {
            headers.append(order.scatter());
            headers.update();
        }
    }
    Getitems(*g);
    OpenTable& lines = table(printing::kTmpItmPk);
    std::string seen;
    for (lines.goTop(); !lines.eof(); lines.skip())
        seen += lines.text(d::OrdItem::ordernumbr) + " " +
                std::to_string(lines.integer(d::OrdItem::linenumbr)) + " " +
                lines.dateTime(d::OrdItem::outdt).stamp14() + "\n";
    // The out day comes from the header: today plus 4 is June 19 and today plus 8 is June 23, both
    // with a time of zero.
    EXPECT_EQ(seen, "0000201 1 20260619000000\n0000201 2 20260619000000\n0000201 3 20260619000000\n"
                    "0000202 1 20260623000000\n0000202 2 20260623000000\n");
    EXPECT_TRUE(lines.fieldIndex(printing::note1).has_value());
    EXPECT_TRUE(lines.tags().empty());
    EXPECT_EQ(g->workAreas().selected()->alias(), headers.alias());
}

TEST_F(OpenOrders, TheCutOffDialogOpensOnTodayAndAbandonsByEscOrAnEmptyCalendar) {
    OpnDtFrm form(*g, services.calendar);
    // A stored range nine days back must not influence the date on which the dialog opens.
    setRange(T(-9), T(-9));
    form.open();
    EXPECT_EQ(form.date(), T());
    form.spin(shell::SpinArrow::Up, shell::SpinUnit::Weeks);
    EXPECT_EQ(form.date(), T(-7));
    EXPECT_EQ(form.key(DateKey::Enter), FormStep::Close);
    EXPECT_EQ(form.date(), T(-7));
    // One date is queued for two calendar calls: the first takes T(9), the second finds none,
    // which empties the date and closes the form.
    calendarAnswers = {T(9)};
    EXPECT_EQ(form.calendar(), FormStep::FocusRun);
    EXPECT_EQ(form.date(), T(9));
    EXPECT_EQ(form.calendar(), FormStep::Close);
    EXPECT_TRUE(form.date().isEmpty());
    form.open();
    EXPECT_EQ(form.key(DateKey::Escape), FormStep::Close);
    EXPECT_TRUE(form.date().isEmpty());
}

} // namespace
} // namespace zentu::reports::test
