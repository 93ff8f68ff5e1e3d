// Killing, finaling and mending cancelled orders: who may kill, what stops it, what a killed
// order keeps, and the status moves of finaling and the posted-order mend.
#include "orders/kill_ord.h"

#include "engine/errors.h"
#include "order_actions_fixture.h"
#include "other_workstation.h"
#include "shell/error_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentu::orders {
namespace {

namespace d = data;
using platform::Answer;

class KillOrdTest : public test::OrderActionsFixture {
public:
    // Puts recognisable defaults in the company control record. A killed order must end up with
    // exactly these values, so they differ from what saveOrders writes: the first hold reason is
    // CREDIT here and OLD REASON there.
    void SetUp() override {
        OrderActionsFixture::SetUp();
        auto& co = table("co_ctrl");
        co.replace({{d::Order::dscntsubs, true},
                    {d::Order::waiveprcnt, 8.0},
                    {d::CoCtrl::whyhold(1), "CREDIT"},
                    {d::CoCtrl::whyhold(2), "CANCELLED"}});
        co.update();
    }

    // Order 0000201 with a rental line and a large sale line, saved with `status`; order
    // 0000202 books two chairs beside it. Order is left on 0000201.
    void saveOrders(const std::string& status) {
        // The neighbour order is saved first, because the tests need the working order to end on
        // 0000201.
        setHeader({{d::Order::ordernumbr, "0000202"}, {d::Order::status, "PLACED"}});
        enter(1, "CHAIR", 2);
        saveAs("0000202", "PLACED");
        setHeader({{d::Order::ordernumbr, "0000201"}, {d::Order::status, status}});
        enter(1, "TENT", 1);
        enter(3, "PLATE", 60000);
        saveAs("0000201", status,
               {{d::Order::custnumbr, "000101"},
                {d::Order::whyhold(1), "OLD REASON"},
                {d::Order::orderhold(2), true},
                {d::Order::itemtotal, 120.0}});
    }

    // Gives the saved order as name=value text, which lets a test compare a whole record at once.
    // It switches the order table to the ordernumbr index and moves its record pointer, so check
    // the position KillOrd leaves before calling this.
    std::string savedOrder(const std::string& number) {
        auto& order = table("order");
        order.setOrder("ordernumbr");
        EXPECT_TRUE(order.seek(engine::Value(number), engine::SeekMode::Exact));
        return filled(order);
    }

    // Seeks the first line of the order and walks the ordln index from there, giving one text row
    // for each line. An order without lines gives an empty string.
    std::string savedLines(const std::string& number) {
        auto& saved = table("orditem");
        saved.setOrder("ordln");
        std::string out;
        for (bool more = saved.seek(engine::Value(number)); more && !saved.eof(); saved.skip()) {
            // The index runs on into the lines of other orders, so the walk ends at the first
            // different number.
            if (std::string(engine::trim(saved.text(d::OrdItem::ordernumbr))) != number) {
                break;
            }
            out += filled(saved) + "\n";
        }
        return out;
    }
};

TEST_F(KillOrdTest, EachRefusalTellsWhyAndChangesNothing) {
    // Shared by the PLACED and QUOTE rows, which are refused with the same text.
    const std::string sevenLines =
        "message \"Abandoning request.\" [Ok] Order must have a CANCELLED status to KILL it. / "
        "Use Order Actions pop-down menu to Place(Save) the order / once its status is "
        "CANCELLED. / You can set the order stutus to CANCELLED by checking CANCELLED / on the "
        "Order Information form (the larger blue/green form) / Cancelled only appears under "
        "Reason ...On Hold when it  / has been set as a reason for holding an order in your "
        "company control file. -> Ok\n";
    struct Case {
        const char* name;
        const char* rights;
        const char* status;
        // When false, the order exists on disk but is not brought into the working order, so
        // KillOrd finds no order number.
        bool loaded;
        bool changed;
        // Left empty when the refusal has to come before the confirmation question, so that no
        // answer is queued.
        std::optional<Answer> answer;
        std::string shown;
    } cases[] = {
        {"nothing loaded",
         "MASTER",
         "CANCELLED",
         false,
         false,
         {},
         "message \"Abandoning request.  No order to kill.\" [Ok] Order to KILL must be active. "
         "-> Ok\n"},
        {"clerk",
         "CLERK",
         "CANCELLED",
         true,
         false,
         {},
         "message \"Access to this procedure has been restrictied.\" [Ok] you must have Master "
         "or Administrative rights to edit this data. -> Ok\n"},
        {"posted",
         "ADMIN",
         "POSTED",
         true,
         false,
         {},
         "message \"Order already posted.  Cannot kill it.\" [Ok] Use Cancel under Order "
         "Actions when the order is already posted. -> Ok\n"},
        {"changed since loading",
         "MASTER",
         "CANCELLED",
         true,
         true,
         {},
         "message \"Abandoning request.\" [Ok] After getting the Order, you may not change it "
         "before KILLing it. -> Ok\n"},
        {"placed", "MASTER", "PLACED", true, false, {}, sevenLines},
        {"quote", "MASTER", "QUOTE", true, false, {}, sevenLines},
        {"answered no", "MASTER", "CANCELLED", true, false, Answer::No,
         "message \"Confirmation needed.\" [YesNo] Are you sure you want to KILL this order. -> "
         "No\nnote KILLING narrowly avoided!!! (kept shown)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        saveOrders(c.status);
        if (c.loaded) {
            ASSERT_TRUE(working.loadOrder(*g));
        }
        // Set after loading, so that the row's own value is the one KillOrd sees. A changed order
        // is one with nochanges false.
        g->nochanges = !c.changed;
        g->gvUserRights = c.rights;
        // Order and lines are captured together, so a refusal that altered either of them shows up
        // in the comparison after the call.
        const std::string before = savedOrder("0000201") + "\n" + savedLines("0000201");
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        // Drops what saving and loading showed, which leaves only the dialogs of KillOrd in the
        // transcript.
        dialogs.clearTranscript();
        KillOrd(*g, working, services);
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ(before, savedOrder("0000201") + "\n" + savedLines("0000201"));
        // A refusal also leaves the working order as it was: still loaded, or still blank in the
        // row that never loaded it.
        EXPECT_EQ(c.loaded ? "0000201" : "", headerText(d::Order::ordernumbr));
    }
}

// Both CANCELLED and the finaled form CANCELLED! may be killed. The order and line records are not
// removed: they stay behind with their numbers, and the order takes its defaults from the control
// record again.
TEST_F(KillOrdTest, AKilledOrderKeepsOnlyItsNumbersAndTheCompanyDefaults) {
    for (const char* status : {"CANCELLED", "CANCELLED!"}) {
        SCOPED_TRACE(status);
        fresh();
        // The trailing blanks check that rights are recognised when padded to a field's width.
        g->gvUserRights = "ADMIN     ";
        saveOrders(status);
        ASSERT_TRUE(working.loadOrder(*g));
        // Taken after loading, so a difference at the end could only come from KillOrd itself.
        const std::string held = holdings();
        auto& order = table("order");
        // Puts the order table on an index and record that KillOrd has to restore, although it
        // works on the same table in between.
        order.setOrder("custord");
        const std::int64_t focus = order.recno();
        dialogs.answer(Answer::Yes);
        dialogs.clearTranscript();
        KillOrd(*g, working, services);

        EXPECT_EQ("message \"Confirmation needed.\" [YesNo] Are you sure you want to KILL this "
                  "order. -> Yes\n"
                  "message \"Warning: Large ship quantity encountered.\" [Ok] PLEASE MAKE A NOTE "
                  "FOR THE PROGRAM SUPPORT STAFF / Order: 0000201 / LINE: 3 / Item: PLATE / "
                  "Amount: 60000 -> Ok\n",
                  dialogs.transcript());
        // These two checks come before the first savedOrder call, which would itself change the
        // index and the record.
        EXPECT_EQ("custord", table("order").order());
        EXPECT_EQ(focus, table("order").recno());
        // Customer, status, hold tick and item total are gone, and OLD REASON has given way to the
        // control record's CREDIT.
        EXPECT_EQ("ordernumbr=0000201 whyhold1=CREDIT whyhold2=CANCELLED dscntsubs=true "
                  "waiveprcnt=8",
                  savedOrder("0000201"));
        EXPECT_EQ("ordernumbr=0000201 linenumbr=1\nordernumbr=0000201 linenumbr=3\n",
                  savedLines("0000201"));
        // Looks for the status alone, since the neighbour's other fields are not at issue here.
        EXPECT_NE(std::string::npos, savedOrder("0000202").find("status=PLACED"))
            << "the other order is untouched";
        // Nothing of the other order's bookings moved, and the working order is empty.
        EXPECT_EQ(held, holdings());
        EXPECT_EQ("", headerText(d::Order::ordernumbr));
        EXPECT_EQ("", std::string(engine::trim(line(1).text(d::OrdItem::partnumbr))));
        EXPECT_TRUE(g->nochanges);
    }
}

// When the commit fails, the error reaches the caller and neither the order nor its lines may be
// left partly blanked. This holds only while the changes to both tables stand or fall together.
TEST_F(KillOrdTest, AKillThatCannotBeWrittenKeepsTheSavedOrderWhole) {
    saveOrders("CANCELLED");
    ASSERT_TRUE(working.loadOrder(*g));
    const std::string before = savedOrder("0000201") + "\n" + savedLines("0000201");
    dialogs.answer(Answer::Yes);
    company->failNextCommit();
    EXPECT_THROW(KillOrd(*g, working, services), engine::GeneralFailure);
    // Disarms the failure before the saved records are read back for the comparison.
    company->failNextCommit(false);
    EXPECT_EQ(before, savedOrder("0000201") + "\n" + savedLines("0000201"));
}

// KillOrd with another workstation on the same company folder, stepping in while the user is
// asked.
class KillOrdElsewhereTest : public test::WithOtherWorkstation<KillOrdTest> {
public:
    // Runs again for each row that calls fresh, because SetUp is virtual. The order is therefore
    // saved and loaded anew, and record is looked up again in the new table.
    void SetUp() override {
        WithOtherWorkstation::SetUp();
        saveOrders("CANCELLED");
        EXPECT_TRUE(working.loadOrder(*g));
        auto& order = table("order");
        order.setOrder("ordernumbr");
        EXPECT_TRUE(order.seek(engine::Value("0000201"), engine::SeekMode::Exact));
        record = order.recno();
    }

    // Record number of order 0000201 in the order table, by which the other workstation writes to
    // it or locks it.
    std::int64_t record = 0;
};

// The question together with its Yes, which opens the transcript of each test below that gets past
// the confirmation.
const char* const kKillQuestion =
    "message \"Confirmation needed.\" [YesNo] Are you sure you want to KILL this order. -> Yes\n";

// The nochanges flag tells only of edits made here, so KillOrd has to compare the saved order with
// what was loaded once the user has answered. A check made before the question would miss both
// rows. The second row leaves the status CANCELLED, which shows that testing the status again is
// not enough.
TEST_F(KillOrdElsewhereTest, AnOrderChangedElsewhereWhileTheUserIsAskedIsNotKilled) {
    struct Case {
        const char* name;
        const char* field;
        const char* value;
    } cases[] = {
        {"its cancel taken back", "status", "PLACED"},
        {"a hold reason edited", "whyhold1", "CREDIT CHECK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::string lines = savedLines("0000201");
        asked.answer(Answer::Yes);
        // The callback runs while the question is on screen, after the earlier checks have passed
        // and before anything is killed. It must be registered before KillOrd is called.
        asked.whenShown("Confirmation needed.",
                        [&] { EXPECT_TRUE(other->write("Order", record, c.field, c.value)); });
        KillOrd(*g, working, services);

        EXPECT_EQ(std::string(kKillQuestion) +
                      "message \"Abandoning request.\" [Ok] Order 0000201 was changed by another "
                      "user after you got it. / Nothing was KILLed.  Get the order again to KILL "
                      "it. -> Ok\n",
                  asked.transcript());
        // The other user's value survives, so the kill did not write over it.
        EXPECT_NE(std::string::npos,
                  savedOrder("0000201").find(std::string(c.field) + "=" + c.value));
        EXPECT_EQ(lines, savedLines("0000201"));
        // The working order still shows the order, lines and all.
        EXPECT_EQ("0000201", headerText(d::Order::ordernumbr));
        EXPECT_EQ("TENT", std::string(engine::trim(line(1).text(d::OrdItem::partnumbr))));
    }
}

// A lock is waited for, unlike a changed order, which ends the request. The two queued answers are
// used in turn: Yes for the kill, then Retry for the lock message.
TEST_F(KillOrdElsewhereTest, AKillWaitsThroughTheErrorHandlerForALockHeldElsewhere) {
    g->errorHandler = shell::errproc1;
    asked.answer(Answer::Yes);
    asked.answer(Answer::Retry);
    // The lock is taken only once the question is up, and the release is registered from inside
    // that callback. The first attempt therefore meets the lock, and the retry finds the record
    // free.
    asked.whenShown("Confirmation needed.", [&] {
        EXPECT_TRUE(other->lock("Order", record));
        asked.whenShown("File is being changed in by another user or in another window",
                        [&] { EXPECT_TRUE(other->release()); });
    });
    KillOrd(*g, working, services);

    // The order of the parts matters: question, lock wait, then the quantity warning. The warning
    // appears once, so the retry did not repeat it.
    EXPECT_EQ(std::string(kKillQuestion) +
                  test::lockWaitShown(company->folder() / "Order", "Retry") +
                  "message \"Warning: Large ship quantity encountered.\" [Ok] PLEASE MAKE A NOTE "
                  "FOR THE PROGRAM SUPPORT STAFF / Order: 0000201 / LINE: 3 / Item: PLATE / "
                  "Amount: 60000 -> Ok\n",
              asked.transcript());
    EXPECT_EQ("ordernumbr=0000201 whyhold1=CREDIT whyhold2=CANCELLED dscntsubs=true waiveprcnt=8",
              savedOrder("0000201"));
    EXPECT_EQ("ordernumbr=0000201 linenumbr=1\nordernumbr=0000201 linenumbr=3\n",
              savedLines("0000201"));
    EXPECT_EQ("", headerText(d::Order::ordernumbr));
}

// Replaces the two procedures that Can2Post runs by name with stubs that log their calls, so these
// tests cover its decision and its order of calls without placing an order.
class Can2PostTest : public test::OrderActionsFixture {
public:
    void SetUp() override {
        OrderActionsFixture::SetUp();
        procedures.add("OrdPlace", [this] {
            // Logs the status as it stands at the moment of the call. This proves that CANCELLED!
            // is set before the order is placed, which a check made afterwards could not show.
            ran += "OrdPlace(" + headerText(d::Order::status) + ") ";
            g->nochanges = true;
        });
        procedures.add("TestandClear", [this] { ran += "TestandClear"; });
    }
    // The calls in the order they happened, as in "OrdPlace(CANCELLED!) TestandClear". It stays
    // empty when Can2Post refuses or the answer is No.
    std::string ran;
};

TEST_F(Can2PostTest, OnlyACancelledOrderIsFinaledAndOnlyAfterYes) {
    struct Case {
        const char* name;
        const char* status;
        std::optional<Answer> answer;
        std::string shown;
        std::string ran;
        std::string statusAfter;
    } cases[] = {
        {"placed",
         "PLACED",
         {},
         "message \"Request Aborted.\" [Ok] Order must be cancelled to exercise this option. -> "
         "Ok\n",
         "",
         "PLACED"},
        {"cancelled, no", "CANCELLED", Answer::No,
         "message \"Confirmation required.\" [YesNo] Are you sure you want to final this "
         "cancelled order? -> No\n",
         "", "CANCELLED"},
        {"cancelled, yes", "CANCELLED", Answer::Yes,
         "message \"Confirmation required.\" [YesNo] Are you sure you want to final this "
         "cancelled order? -> Yes\n",
         "OrdPlace(CANCELLED!) TestandClear", "CANCELLED!"},
    };
    // The rows share one installation and do not call fresh, so the transcript and the call log
    // are cleared by hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        ran.clear();
        setHeader({{d::Order::ordernumbr, "0000201"}, {d::Order::status, c.status}});
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        Can2Post(*g, procedures);
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ(c.ran, ran);
        EXPECT_EQ(c.statusAfter, headerText(d::Order::status));
    }
}

// The names differ in case from one call to the next, so the lookup has to ignore case. The header
// has a status but no order number, which brings KillOrd and Can2Post to their first refusals.
// Those messages show that each name reached its own procedure.
TEST_F(Can2PostTest, TheOrderActionsRunByName) {
    shell::ProcedureRegistry menu;
    registerOrderActionProcedures(menu, *g, working, services);
    setHeader({{d::Order::status, "PLACED"}});
    EXPECT_TRUE(menu.run("killord"));
    EXPECT_TRUE(menu.run("Can2Post"));
    EXPECT_TRUE(menu.run("MKCANCEL"));
    EXPECT_EQ(
        "message \"Abandoning request.  No order to kill.\" [Ok] Order to KILL must be active. "
        "-> Ok\n"
        "message \"Request Aborted.\" [Ok] Order must be cancelled to exercise this option. -> "
        "Ok\n"
        "note This may take some tine. (kept shown)\n"
        "note Finaled CANCELLED Orders Okay now. (until key) -> no key\n",
        dialogs.transcript());
}

// Can2Post writes the new status to the header itself, and that write must not count as a user's
// edit by the time OrdPlace runs.
TEST_F(Can2PostTest, TheStatusChangeAloneDoesNotMarkTheOrderChanged) {
    setHeader({{d::Order::ordernumbr, "0000201"}, {d::Order::status, "CANCELLED"}});
    g->nochanges = true;
    // Optional, so that an OrdPlace that was never called is told apart from one that saw
    // nochanges as false.
    std::optional<bool> unchangedWhenPlaced;
    shell::ProcedureRegistry refusing;
    refusing.add("OrdPlace", [&] { unchangedWhenPlaced = g->nochanges; });
    refusing.add("TestandClear", [] {});
    dialogs.answer(Answer::Yes);
    Can2Post(*g, refusing);
    EXPECT_EQ(std::optional<bool>(true), unchangedWhenPlaced);
}

// An order is finaled when it is POSTED and a ticked hold has a reason that starts with CANCEL in
// either case. Row 4 therefore matches with "cancel by phone", while row 3 fails on its leading
// blanks and row 2 for want of a tick. Rows 5 and 7 have another status and keep it.
TEST_F(KillOrdTest, MkCancelFinalsPostedOrdersWithATickedCancelHold) {
    struct Row {
        const char* number;
        const char* status;
        const char* reason;
        bool ticked;
    } rows[] = {
        {"0000001", "POSTED", "CANCELLED", true},
        {"0000002", "POSTED", "CANCELLED", false},
        {"0000003", "POSTED", "  CANCELLED", true},
        {"0000004", "POSTED", "cancel by phone", true},
        {"0000005", "PLACED", "CANCELLED", true},
        {"0000006", "POSTED", "CREDIT", true},
        {"0000007", "CANCELLED!", "CANCELLED", true},
    };
    auto& order = table("order");
    for (const auto& r : rows) {
        order.append({{std::string(d::Order::ordernumbr), engine::Value(r.number)},
                      {std::string(d::Order::status), engine::Value(r.status)},
                      {d::Order::whyhold(4), engine::Value(r.reason)},
                      {d::Order::orderhold(4), engine::Value(r.ticked)}});
        order.update();
    }
    // Index, record and selected work area are set to values that MkCancel has to put back after
    // its pass through the orders.
    order.setOrder("ordernumbr");
    order.go(3);
    table("orditem").setOrder("ordln");
    g->workAreas().select("orditem");

    MkCancel(*g);

    EXPECT_EQ("orditem", g->workAreas().selected()->alias());
    EXPECT_EQ("ordln", g->workAreas().selected()->order());
    EXPECT_EQ("ordernumbr", order.order());
    EXPECT_EQ(3, order.recno());
    std::string statuses;
    // Without an index the records come in the order they were appended, so the statuses line up
    // with the rows above.
    order.setOrder({});
    for (order.goTop(); !order.eof(); order.skip()) {
        statuses += std::string(engine::trim(order.text(d::Order::status))) + "\n";
    }
    EXPECT_EQ("CANCELLED!\nPOSTED\nPOSTED\nCANCELLED!\nPLACED\nPOSTED\nCANCELLED!\n", statuses);
    EXPECT_EQ("note This may take some tine. (kept shown)\n"
              "note Finaled CANCELLED Orders Okay now. (until key) -> no key\n",
              dialogs.transcript());
}

} // namespace
} // namespace zentu::orders
