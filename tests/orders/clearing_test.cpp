/*
 * Tests the ways a working order is left: clearing it, quitting with it, cancelling old saved
 * orders, and releasing bookings that a crashed run left behind. The clearing tests run registered
 * procedures by name, with a stub OrdPlace that saves or refuses through g->nochanges, and compare
 * dialog transcripts with what happened to lines and bookings. The CanOld tests fill the saved
 * order and line tables, then read statuses and committed stock; one group adds a second
 * workstation holding a lock. The leftover tests book rows under chosen workstations and order
 * numbers and check which survive.
 */
#include "orders/clearing.h"

#include "availability/set_avail.h"
#include "line_booking_fixture.h"
#include "orders/line_restore.h"
#include "orders/ord_book.h"
#include "orders/ordrload.h"
#include "orders/unsaved_leftovers.h"
#include "other_workstation.h"
#include "shell/error_handler.h"
#include "shell/procedure_registry.h"
#include "shell/shutdown.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace zentu::orders {
namespace {

using platform::Answer;
namespace Hdr = data::Order;
namespace Line = data::OrdItem;

// Stops before the answer, so a case appends the answer and its line break, such as "Cancel\n";
// kClearOrder works the same way.
const char* const kPlaceOrder = "message \"Order in progress.\" [YesNoCancel] Place Order? -> ";
const char* const kClearOrder = "message \"Confirmation Required\" [YesNo] Clear Order -> ";
// Includes the answer, because the tests that reach this question decline to leave and keep
// running.
const char* const kLeaveNow = "message \"End Order Entry requested.\" [YesNo] Leave now? -> No\n";

// The workstation with saved orders beside its working order, a placing that saves or refuses
// as a test tells it, and the clearing procedures registered.
class ClearingTest : public test::LineBookingFixture {
public:
    void SetUp() override {
        LineBookingFixture::SetUp();
        company->createTable(data::Order::definition());
        company->createTable(data::OrdItem::definition());
        g->workAreas().use(company, Hdr::kTable, engine::UseMode::Shared, engine::Buffering::None,
                           "order");
        g->workAreas().use(company, Line::kTable, engine::UseMode::Shared, engine::Buffering::None,
                           "orditem");
        auto& customer = table("acctinfo");
        customer.replace({{data::AcctInfo::acctnum, "000001"}, {data::AcctInfo::typeabbr, "CB"}});
        customer.update();
        g->gvShutdownReady = true;

        // Assigned here as well as at the members, so that running SetUp again on the same object
        // starts with an empty registry, a zero count and a placing that saves.
        procedures = shell::ProcedureRegistry();
        zips = 0;
        placingSaves = true;
        plain.restoreLine = restoreLine;
        working = withLoading(plain, services);
        // Writes no order; the outcome shows only in g->nochanges, true for saved and false for
        // refused. It reads placingSaves when called, so a test can set the flag after SetUp.
        procedures.add("OrdPlace", [this] { g->nochanges = placingSaves; });
        registerClearingProcedures(procedures, *g, working, [this](shell::Globals&) { ++zips; });
        // The shell's Quit, which settles the working order through g.settleWorkingOrder.
        procedures.add("TestandEnd", [this] { shell::TestandEnd(*g); });
    }

    // The working order's line n item, or "-" for a free line.
    std::string itemOn(int n) {
        const std::string item(engine::trim(line(n).text(Line::partnumbr)));
        return item.empty() ? "-" : item;
    }

    // Saves the working order under `number` as placing would leave it in Order and OrdItem,
    // then loads it back into an emptied working order.
    void saveAndLoad(const std::string& number) {
        auto& header = table("tmporder");
        // The header is copied as it stands, so its order number must already be set to the same
        // `number`; only the lines have it written in here.
        header.go(1);
        engine::OpenTable& order = table("order");
        order.append(header.scatter());
        auto& items = table("tmpitems");
        for (std::int64_t n = 1; n <= items.recordCount(); ++n) {
            items.go(n);
            if (!engine::isBlank(items.text(Line::partnumbr))) {
                auto& saved = table("orditem");
                saved.append(items.scatter());
                saved.replace(Line::ordernumbr, number);
                saved.update();
            }
        }
        LnItmInit(*g, plain);
        order.setOrder("ordernumbr");
        // seek searches by the order set just above and leaves the found record current for
        // Ordrload. A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(order.seek(engine::Value(number)));
        ASSERT_TRUE(Ordrload(*g, plain)) << dialogs.transcript();
    }

    // Leaves the new record current, which lets a test delete it straight afterwards. A default
    // Date means no in date.
    void addSavedOrder(const std::string& number, const std::string& status, engine::Date in) {
        table("order").append({{std::string(Hdr::ordernumbr), number},
                               {std::string(Hdr::status), status},
                               {std::string(Hdr::instoredt), in}});
    }

    void addSavedLine(const std::string& number, int n, const std::string& item, double qty,
                      const std::string& salescat) {
        table("orditem").append({{std::string(Line::ordernumbr), number},
                                 {std::string(Line::linenumbr), n},
                                 {std::string(Line::partnumbr), item},
                                 {std::string(Line::orderqnty), qty},
                                 {std::string(Line::salescat), salescat}});
    }

    // Queues the answers in the order the questions will take them. An Ok box needs no entry.
    void answer(std::initializer_list<Answer> answers) {
        for (Answer a : answers) {
            dialogs.answer(a);
        }
    }

    WorkingOrderServices plain;
    WorkingOrderServices working;
    shell::ProcedureRegistry procedures;
    bool placingSaves = true;
    int zips = 0;
};

// An unsaved working order with one line and a change in progress.
struct AnswerCase {
    const char* name;
    bool changed;
    std::vector<Answer> answers;
    // Read by the TestandClear test; the TestandEnd rows leave it true and do not use it.
    bool outDate;
    bool placingSaves;
    // The whole transcript, compared exactly, so an extra or missing question fails the case.
    std::string shown;
    const char* lineAfter; // line 4 afterwards: kept or cleared
    bool nochangesAfter;
};

TEST_F(ClearingTest, TestandClearKeepsOrClearsByTheAnswers) {
    const std::string place = kPlaceOrder;
    const std::string clear = kClearOrder;
    const AnswerCase cases[] = {
        {"no change clears without asking", false, {}, true, true, "", "-", true},
        {"cancel keeps", true, {Answer::Cancel}, true, true, place + "Cancel\n", "CHAIR", false},
        {"no then no keeps",
         true,
         {Answer::No, Answer::No},
         true,
         true,
         place + "No\n" + clear + "No\n",
         "CHAIR",
         false},
        {"no then yes clears",
         true,
         {Answer::No, Answer::Yes},
         true,
         true,
         place + "No\n" + clear + "Yes\n",
         "-",
         true},
        {"placing refused keeps",
         true,
         {Answer::Yes},
         true,
         false,
         place + "Yes\n",
         "CHAIR",
         false},
        {"placed clears", true, {Answer::Yes}, true, true, place + "Yes\n", "-", true},
        {"no out date keeps",
         true,
         {Answer::Yes},
         false,
         true,
         place + "Yes\nmessage \"\" [Ok] No OUT DATE yet.  Dates must be specified before order "
                 "is saved. -> Ok\n",
         "CHAIR",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLine(4, "CHAIR", 5, 2, "RENT");
        if (!c.outDate) {
            // An empty Date removes the out date, so Place Order answered Yes must end in the
            // message and keep the order.
            setHeader({{Hdr::toshipdt, engine::Date()}});
        }
        g->nochanges = !c.changed;
        // Set after fresh, because SetUp puts placingSaves back to true.
        placingSaves = c.placingSaves;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        ASSERT_TRUE(procedures.run("TestandClear"));
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ(c.lineAfter, itemOn(4));
        EXPECT_EQ(c.nochangesAfter, g->nochanges);
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

// The count goes up by one when the screen becomes ready for a new order, whether the old one was
// unchanged, cleared or placed. A kept order, ask4zip switched off or RENT mode leaves it at zero.
TEST_F(ClearingTest, ZipIsAskedInStoreModeAfterEveryNewOrder) {
    struct Case {
        const char* name;
        const char* mode;
        bool ask4zip;
        bool changed;
        std::vector<Answer> answers;
        int zips;
    } cases[] = {
        {"unchanged order", "STORE", true, false, {}, 1},
        {"cleared order", "STORE", true, true, {Answer::No, Answer::Yes}, 1},
        {"placed order", "STORE", true, true, {Answer::Yes}, 1},
        {"kept order", "STORE", true, true, {Answer::Cancel}, 0},
        {"switched off", "STORE", false, false, {}, 0},
        {"rental mode", "RENT", true, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        g->gvStartMode = c.mode;
        auto& co = table("co_ctrl");
        co.replace(data::CoCtrl::ask4zip, c.ask4zip);
        co.update();
        g->nochanges = !c.changed;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        procedures.run("TestandClear");
        EXPECT_EQ(c.zips, zips);
    }
}

TEST_F(ClearingTest, TestandEndSettlesTheOrderBeforeShutdownAsksOnce) {
    const std::string place = kPlaceOrder;
    const std::string clear = kClearOrder;
    const std::string leave = kLeaveNow;
    const AnswerCase cases[] = {
        {"no change goes to the question", false, {}, true, true, leave, "CHAIR", true},
        {"cancel stays", true, {Answer::Cancel}, true, true, place + "Cancel\n", "CHAIR", false},
        {"clear refused stays",
         true,
         {Answer::No, Answer::No},
         true,
         true,
         place + "No\n" + clear + "No\n",
         "CHAIR",
         false},
        {"cleared, then the question",
         true,
         {Answer::No, Answer::Yes},
         true,
         true,
         place + "No\n" + clear + "Yes\n" + leave,
         "-",
         true},
        {"placing refused stays",
         true,
         {Answer::Yes},
         true,
         false,
         place + "Yes\n",
         "CHAIR",
         false},
        {"placed, kept on screen, then the question",
         true,
         {Answer::Yes},
         true,
         true,
         place + "Yes\n" + leave,
         "CHAIR",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        setLine(4, "CHAIR", 5, 2, "RENT");
        g->nochanges = !c.changed;
        placingSaves = c.placingSaves;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        // The leave answer is queued only where the transcript expects that question; in the other
        // cases it would stay unused or be taken by a wrong question.
        const bool asked = c.shown.ends_with(leave);
        if (asked) {
            dialogs.answer(Answer::No); // stay
        }
        procedures.run("TestandEnd");
        EXPECT_EQ(c.shown, dialogs.transcript());
        EXPECT_EQ(c.lineAfter, itemOn(4));
        EXPECT_EQ(c.nochangesAfter, g->nochanges);
        EXPECT_EQ(0, zips);
    }
}

TEST_F(ClearingTest, DiscardingAChangedSavedOrderLeavesItsBookingsAsSaved) {
    for (const char* procedure : {"TestandClear", "TestandEnd"}) {
        SCOPED_TRACE(procedure);
        fresh();
        setHeader(
            {{Hdr::ordernumbr, "0000101"}, {Hdr::status, "PLACED"}, {Hdr::custnumbr, "000001"}});
        enter(1, "CHAIR", 3);
        enter(2, "PLATE", 4);
        const std::string saved = holdings();
        ASSERT_NE("", bookings());
        saveAndLoad("0000101");

        // The order's dates moved with its bookings (which the line undo alone does not put
        // back), a bigger sale line and a new one.
        enter(2, "PLATE", 6);
        enter(3, "CANDLE", 1);
        // REMOVE runs while the header still has the old dates, and ADD after the new ones are in.
        // With the dates changed first, REMOVE would work on the new days and leave the old ones
        // booked.
        OrdBook(*g, services, "0000101", "REMOVE");
        setHeader({{Hdr::toshipdt, test::june(10)}, {Hdr::instoredt, test::june(12)}});
        OrdBook(*g, services, "0000101", "ADD");
        g->nochanges = false;
        g->availchange = true;
        // Proves that the edits changed the holdings, so that equality after the discard shows a
        // real undo.
        ASSERT_NE(saved, holdings());

        // No to placing, Yes to clearing: PLATE must go back from 6 to 4, CANDLE from 1 to none,
        // and the bookings to the saved dates.
        answer({Answer::No, Answer::Yes});
        if (std::string_view(procedure) == "TestandEnd") {
            dialogs.answer(Answer::No); // stay after all
        }
        procedures.run(procedure);
        EXPECT_EQ(saved, holdings());
        EXPECT_EQ("-", itemOn(1));
        EXPECT_FALSE(g->availchange);
    }
}

TEST_F(ClearingTest, CanOldCancelsOrdersOlderThanFortyFiveDays) {
    g->gvWsDate = engine::Date::fromYmd(2027, 6, 30);
    // June 30 less 46 days is May 15, and less 45 days is May 16. The quote of May 15 is cancelled
    // and the one of May 16 stays, so an order must be more than 45 days old.
    const engine::Date day46 = engine::Date::fromYmd(2027, 5, 15);
    const engine::Date day45 = engine::Date::fromYmd(2027, 5, 16);
    addSavedOrder("0000001", "QUOTE", day46);
    addSavedOrder("0000002", "QUOTE", day45);
    addSavedOrder("0000003", "PLACED", engine::Date()); // no in date counts as old
    addSavedOrder("0000004", "", engine::Date());       // killed
    addSavedOrder("0000005", "PLACED", day46);
    // Deletes order 0000005, the record just appended; old and PLACED, it must still be left
    // alone.
    table("order").deleteRecord();
    addSavedOrder("0000006", "POSTED", day46);
    // The extra mark tells an order left alone from one that CanOld rewrote as CANCELLED.
    addSavedOrder("0000007", "CANCELLED!", day46);
    for (const char* number : {"0000008", "0000009", "0000010"}) {
        addSavedOrder(number, "PICKED", day46);
    }
    addSavedOrder("0000011", "IN", day46);
    addSavedOrder("0000012", "INVOICED", day46);
    addSavedOrder("0000013", "PLACED", g->gvWsDate);
    // Sale lines commit stock unless the order is a quote; rental lines commit none.
    setItem("PLATE", {{data::Invt::committed, 10.0}});
    setItem("CHAIR", {{data::Invt::committed, 6.0}});
    addSavedLine("0000001", 1, "PLATE", 3, "SALE");
    addSavedLine("0000003", 1, "PLATE", 4, "SALE");
    addSavedLine("0000003", 2, "CHAIR", 2, "RENT");
    addSavedLine("0000003", 9999, "PLATE", 1, "SALE");
    addSavedLine("0000013", 1, "PLATE", 2, "SALE");
    auto& order = table("order");
    order.setOrder("ordernumbr");
    // Sort order, current record and selected area belong to the caller, and CanOld must restore
    // the three of them after walking the table.
    order.go(6);
    g->workAreas().select("co_ctrl");

    dialogs.answer(Answer::Yes);
    CanOld(*g, working);
    EXPECT_EQ("ordernumbr 6", order.order() + " " + std::to_string(order.recno()));
    EXPECT_EQ("co_ctrl", g->workAreas().selected()->alias());

    std::string statuses;
    for (std::int64_t n = 1; n <= order.recordCount(); ++n) {
        order.go(n);
        statuses += std::string(engine::trim(order.text(Hdr::ordernumbr))) + " " +
                    std::string(engine::trim(order.text(Hdr::status))) + "\n";
    }
    EXPECT_EQ("0000001 CANCELLED\n0000002 QUOTE\n0000003 CANCELLED\n0000004 \n0000005 PLACED\n"
              "0000006 POSTED\n0000007 CANCELLED!\n0000008 PICKED\n0000009 PICKED\n"
              "0000010 PICKED\n0000011 IN\n0000012 INVOICED\n0000013 PLACED\n",
              statuses);
    EXPECT_EQ("PLATE 6 CHAIR 6", "PLATE " + test::whole(itemValue("PLATE", data::Invt::committed)) +
                                     " CHAIR " +
                                     test::whole(itemValue("CHAIR", data::Invt::committed)));
    EXPECT_EQ("message \"About to change old open orders to CANCELLED.\" [YesNo] Okay to "
              "continue? -> Yes\n"
              "note         10 checked.         2 set to CANCELLED. (kept shown)\n"
              "remove note\n"
              "message \"Warning\" [Ok] There are 5 orders with a status of PICKED or IN /  that "
              "are 45 days old or older. -> Ok\n",
              dialogs.transcript());
}

TEST_F(ClearingTest, CanOldCancelsAnOrderWithItsStockOrNotAtAll) {
    g->gvWsDate = engine::Date::fromYmd(2027, 6, 30);
    addSavedOrder("0000003", "PLACED", engine::Date());
    addSavedLine("0000003", 1, "PLATE", 4, "SALE");
    setItem("PLATE", {{data::Invt::committed, 10.0}});
    dialogs.answer(Answer::Yes);
    company->failNthWrite(2); // the status, after the stock was given back
    EXPECT_THROW(CanOld(*g, working), engine::GeneralFailure);
    company->failNthWrite(0);
    auto& order = table("order");
    order.go(1);
    // Both writes must be undone together: stock back at 10, not 6, and the status still PLACED.
    // The status is cut to 6 characters because the field text can carry trailing blanks.
    EXPECT_EQ("PLACED 10", order.text(Hdr::status).substr(0, 6) + " " +
                               test::whole(itemValue("PLATE", data::Invt::committed)));
}

TEST_F(ClearingTest, CanOldAnsweredNoChangesNothing) {
    g->gvWsDate = engine::Date::fromYmd(2027, 6, 30);
    addSavedOrder("0000001", "PLACED", engine::Date());
    dialogs.answer(Answer::No);
    CanOld(*g, working);
    EXPECT_EQ("PLACED", table("order").text(Hdr::status).substr(0, 6));
}

// CanOld with another workstation on the same company folder holding the lock of the second
// of three old open orders, and the global error handler installed.
class CanOldElsewhereTest : public test::WithOtherWorkstation<ClearingTest> {
public:
    void SetUp() override {
        WithOtherWorkstation::SetUp();
        g->errorHandler = shell::errproc1;
        g->gvWsDate = engine::Date::fromYmd(2027, 6, 30);
        for (const char* number : {"0000001", "0000002", "0000003"}) {
            // 60 days before the working date, so the three orders are due for cancelling.
            addSavedOrder(number, "PLACED", engine::Date::fromYmd(2027, 5, 1));
        }
        // Locks the middle order, so the run has one to cancel before the lock and one after it.
        EXPECT_TRUE(other->lock("Order", 2));
    }

    std::string statuses() {
        auto& order = table("order");
        std::string out;
        for (std::int64_t n = 1; n <= order.recordCount(); ++n) {
            order.go(n);
            out += std::string(engine::trim(order.text(Hdr::status))) + " ";
        }
        return out;
    }

    std::string errorFile() {
        // If no file was written, the stream fails to open and the result is an empty string,
        // which is what the Retry case expects. Binary mode keeps the \r\n pairs for the
        // comparison.
        std::ifstream in(shell::errorFilePath(*g), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Orders 1 and 3 end up CANCELLED in both cases, so the run must carry on past order 2. In the
// second case the answers are Yes to start, Cancel to the wait, Yes to abandoning the change and
// No to details; order 2 stays PLACED and the error file records the failure.
TEST_F(CanOldElsewhereTest, ALockHeldElsewhereGoesToTheErrorHandlerAndTheRunGoesOn) {
    const std::string path = (company->folder() / "Order").string();
    const std::string start = "message \"About to change old open orders to CANCELLED.\" [YesNo] "
                              "Okay to continue? -> Yes\n";
    struct Case {
        const char* name;
        bool pickedElsewhere; // the other workstation picks the order and lets go
        std::vector<Answer> answers;
        const char* lockAnswer;
        std::string shownAfterLockQuestion;
        std::string statuses;
        std::string errorFile;
    } cases[] = {
        {"picked elsewhere while the user waits, then Retry",
         true,
         {Answer::Yes, Answer::Retry},
         "Retry",
         "message \"Warning\" [Ok] There are 1 orders with a status of PICKED or IN /  that are 45 "
         "days old or older. -> Ok\n"
         "message \"Warning\" [Ok] There are 1 orders that another user changed while they were "
         "checked; /  they were not set to CANCELLED. -> Ok\n",
         "CANCELLED PICKED CANCELLED ",
         ""},
        {"the wait given up",
         false,
         {Answer::Yes, Answer::Cancel, Answer::Yes, Answer::No},
         "Cancel",
         "message \"YOU ARE PROBABLY MAKING A MISTAKE!\" [YesNo] Are you certain you want to "
         "abandon changes to file? -> Yes\n"
         "message \"Error #: 109 Record is in use by another\" [YesNo] Yes to see more details "
         "and/or shutdown.  No to continue. -> No\n",
         "CANCELLED PLACED CANCELLED ",
         "05/20/2027 09:00:00 User not yet set.\r\n"
         "   note:   User cancelled wait for unlock.\r\n"
         "   table:  " +
             path +
             "\r\n"
             "   Record#:         2\r\n"
             "   err#:          109\r\n"
             "   errmsg: Record is in use by another\r\n"
             "   pgm:    CanOld orders/clearing.cpp\r\n"
             "   control:\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (Answer a : c.answers) {
            asked.answer(a);
        }
        if (c.pickedElsewhere) {
            // Runs while the lock question is on screen: the other side changes the status and
            // lets go, so Retry gets the lock. The order is then found PICKED, is left so, and is
            // counted in both warnings.
            asked.whenShown("File is being changed in by another user or in another window", [&] {
                EXPECT_TRUE(other->write("Order", 2, "status", "PICKED"));
                EXPECT_TRUE(other->release());
            });
        }
        ASSERT_TRUE(procedures.run("CanOld"));
        EXPECT_EQ(start + test::lockWaitShown(path, c.lockAnswer) + c.shownAfterLockQuestion,
                  asked.transcript());
        EXPECT_EQ(c.statuses, statuses());
        EXPECT_EQ(c.errorFile, errorFile());
        EXPECT_TRUE(asked.allAnswersUsed());
    }
}

class LeftUnsavedBookingsTest : public test::LineBookingFixture {
protected:
    // Books through SetAvail as a chosen workstation by switching gvWsId for the call and putting
    // it back. A blank order number makes the rows those of an unsaved order. A booking covers
    // June 1 and 2 and so gives two detail rows.
    void book(const std::string& wsid, const std::string& order, const std::string& item,
              double qty) {
        const std::string own = g->gvWsId;
        g->gvWsId = wsid;
        availability::ReservationMove move;
        move.item = item;
        move.order = order;
        move.newOut = test::june(1);
        move.newIn = test::june(2);
        move.newQty = qty;
        availability::SetAvail(*g, move);
        g->gvWsId = own;
    }
};

// Both conditions must hold for a release: own workstation and blank order number. CHAIR had 3 + 2
// + 4 = 9 units out; giving back the 3 leaves 6 ordered and 4 available. TENT had just the
// released unit, so it drops out of the list.
TEST_F(LeftUnsavedBookingsTest, ReleasesOnlyThisWorkstationsUnsavedRows) {
    book("WS1", "", "CHAIR", 3); // the crashed run's
    book("WS1", "", "TENT", 1);
    book("WS2", "", "CHAIR", 2);        // another workstation's order in progress
    book("WS1", "0000101", "CHAIR", 4); // a saved order
    // The release has to open the tables it needs by itself, and it closes them again, as the last
    // check on availdtl shows.
    for (const char* alias : {"avail", "availdtl", "invt"}) {
        g->workAreas().close(alias); // as at start-up, before the availability step opens them
    }
    g->workAreas().select("co_ctrl");

    releaseLeftUnsavedBookings(*g);

    EXPECT_EQ("06/01/2027 CHAIR 6/4 sub 0/0\n"
              "06/01/2027 CHAIR [       |WS2] 2 sub 0/0\n"
              "06/01/2027 CHAIR [0000101|WS1] 4 sub 0/0\n"
              "06/02/2027 CHAIR 6/4 sub 0/0\n"
              "06/02/2027 CHAIR [       |WS2] 2 sub 0/0\n"
              "06/02/2027 CHAIR [0000101|WS1] 4 sub 0/0\n",
              bookings());
    EXPECT_EQ("co_ctrl", g->workAreas().selected()->alias());
    EXPECT_EQ(nullptr, g->workAreas().find("availdtl"));
}

TEST_F(LeftUnsavedBookingsTest, ADayRowNeverGoesBelowZero) {
    book("WS1", "", "CHAIR", 3);
    {
        engine::OpenTable days(company, data::Avail::kTable);
        // The day row claims 1 unit while the detail still holds 3, so a plain subtraction would
        // give -2.
        days.go(1); // 6/1: the day row lost its units elsewhere
        days.replace({{data::Avail::ordered, 1.0}, {data::Avail::available, 9.0}});
    }
    releaseLeftUnsavedBookings(*g);
    EXPECT_EQ("", bookings());
}

TEST_F(LeftUnsavedBookingsTest, KeepsRowsThatTheWorkingOrderHolds) {
    // These rows have the same workstation and blank number as a crashed run's, so what spares
    // them must be the working order that holds them.
    enter(1, "CHAIR", 3); // the unsaved working order books under the blank number
    const std::string before = bookings();
    releaseLeftUnsavedBookings(*g);
    EXPECT_EQ(before, bookings());
}

TEST_F(LeftUnsavedBookingsTest, ReleasesTheCompanyWideRowsOfThisLocationOnly) {
    g->gvMultiSite = true;
    g->gvStoreCd = "NORTH";
    // Shared and local data lie in one folder here, so the company-wide tables can be created and
    // read through company.
    g->shareddir = g->datadir;
    company->createTable(data::CmAvail::definition());
    company->createTable(data::CmAvlDtl::definition());
    company->createTable(data::CmInvt::definition());
    book("WS1", "", "CHAIR", 3);
    {
        engine::OpenTable other(company, data::CmAvlDtl::kTable);
        // Another location's row with the same workstation id: only the store code tells it from
        // the rows to release. It is added to the detail alone, so the day totals do not contain
        // its 2 units.
        other.append({{std::string(data::CmAvlDtl::date), test::june(1)},
                      {std::string(data::CmAvlDtl::partnumbr), "CHAIR"},
                      {std::string(data::CmAvlDtl::wsid), "WS1"},
                      {std::string(data::CmAvlDtl::storecd), "SOUTH"},
                      {std::string(data::CmAvlDtl::orderqty), 2.0}});
    }

    releaseLeftUnsavedBookings(*g);

    std::string companyWide;
    engine::OpenTable days(company, data::CmAvail::kTable);
    for (days.goTop(); !days.eof(); days.skip()) {
        companyWide += platform::formatDate(days.date(data::Avail::date)) + " ordered " +
                       test::whole(days.number(data::Avail::ordered)) + "\n";
    }
    engine::OpenTable detail(company, data::CmAvlDtl::kTable);
    for (detail.goTop(); !detail.eof(); detail.skip()) {
        companyWide += std::string(engine::trim(detail.text(data::CmAvlDtl::storecd))) + " " +
                       test::whole(detail.number(data::CmAvlDtl::orderqty)) + "\n";
    }
    // The company-wide rows of NORTH stay with quantity 0 instead of disappearing, and the day
    // rows fall from 3 to 0.
    EXPECT_EQ("06/01/2027 ordered 0\n06/02/2027 ordered 0\nNORTH 0\nNORTH 0\nSOUTH 2\n",
              companyWide);
    EXPECT_EQ("", bookings());
}

} // namespace
} // namespace zentu::orders
