// Posting the last order of each schedule, the list it leaves, printing its invoices and the
// schedule report.
#include "posting/post_many.h"

#include "data/control.h"

#include "recurring_fixture.h"

namespace zentu::posting::test {
namespace {

namespace P = data::PostList;

// The workstation of the recurring orders with its posting list's folder, MiscData, and the
// order 0000042 made from the schedule.
class PostManyTest : public RecurringFixture {
protected:
    // RecurringFixture's set-up comes first, since the lines after it work on the workstation it
    // makes. MiscData gets one blank record because values reach the print step through that
    // record: printIt, further down, reads the order number and the document title from it.
    void SetUp() override {
        RecurringFixture::SetUp();
        ws->working->createTable(d::MiscData::definition());
        ws->g->workAreas()
            .use(ws->working, d::MiscData::kTable, engine::UseMode::Exclusive,
                 engine::Buffering::None, "miscdata")
            .appendBlank();
        ws->run();
        posting.placing = ws->services.placing;
        // Cleared last, so that a test compares the dialogs of its own run and not those of the
        // set-up.
        dialogs.clearTranscript();
    }

    // A schedule whose last order is `number`, saved with `status` and one plate line.
    void addScheduleWithOrder(const std::string& number, const std::string& status,
                              bool cancelHold = false) {
        auto& orders = ws->table("order");
        // With cancelHold the first hold slot is set with the reason CANCEL. Without it the same
        // slot is written as clear with an empty reason, so the two kinds of order differ in
        // nothing else.
        orders.append({{std::string(d::Order::ordernumbr), Value(number)},
                       {std::string(d::Order::custnumbr), Value("000101")},
                       {std::string(d::Order::status), Value(status)},
                       {std::string(d::Order::toshipdt), Value(ymd(2027, 5, 1))},
                       {std::string(d::Order::instoredt), Value(ymd(2027, 5, 2))},
                       {std::string(d::Order::orderhold(1)), Value(cancelHold)},
                       {std::string(d::Order::whyhold(1)), Value(cancelHold ? "CANCEL" : "")}});
        orders.update();
        auto& lines = ws->table("orditem");
        lines.append({{std::string(d::OrdItem::ordernumbr), Value(number)},
                      {std::string(d::OrdItem::linenumbr), Value(1)},
                      {std::string(d::OrdItem::partnumbr), Value("PLATE")},
                      {std::string(d::OrdItem::salescat), Value("SALE")},
                      {std::string(d::OrdItem::orderqnty), Value(1.0)},
                      {std::string(d::OrdItem::shipqnty), Value(1.0)}});
        lines.update();
        auto& repeats = ws->table("repeats");
        // The schedule stores the number without its leading zeros: "0000050" becomes "50". The
        // run has to widen it to seven digits before the order can be found, and since it writes
        // the wide form back, stamped() shows which schedules it has reached.
        repeats.append({{std::string(R::acctnum), Value("000101")},
                        {std::string(R::acctnam), Value("Schedule of " + number)},
                        {std::string(R::ordernumbr), Value(std::to_string(std::stoi(number)))}});
    }

    std::string postList() {
        // The list is opened from its folder and not through the run's work areas, so what comes
        // back is what the run stored. A list without records gives an empty string.
        engine::OpenTable list(engine::Store::open(m_root.path() / "temp1"), P::kTable);
        std::string out;
        for (list.goTop(); !list.eof(); list.skip()) {
            out += list.text(P::ordernumbr) + " " + list.text(P::acctnum) + " " +
                   std::string(engine::trimRight(list.text(P::acctnam))) + "\n";
        }
        return out;
    }

    // Each schedule's last order, the order's status and the day it was posted.
    std::string stamped() {
        auto& repeats = ws->table("repeats");
        auto& orders = ws->table("order");
        orders.setOrder("ordernumbr");
        std::string out;
        for (repeats.goTop(); !repeats.eof(); repeats.skip()) {
            const std::string number = repeats.text(R::ordernumbr);
            // The schedule's number is sought as it is stored. One the run has not widened, such
            // as "61", matches no order and shows as (none) even though order 0000061 exists.
            const bool found = orders.seek(Value(number), engine::SeekMode::Exact);
            out += number + " " +
                   (found ? std::string(engine::trim(orders.text(d::Order::status))) : "(none)") +
                   " " + text(repeats.date(R::ivcdt)) + "\n";
        }
        return out;
    }

    RecurringPostingServices posting;
};

TEST_F(PostManyTest, APlacedLastOrderIsPostedListedAndStamped) {
    PostMany(*ws->g, posting);
    EXPECT_EQ(stamped(), "0000042 POSTED 05/20/2027\n");
    EXPECT_EQ(postList(), "0000042 000202 Lakeside Hall weekly\n");
    auto& invoices = ws->table("ivcmas");
    invoices.setOrder("invcacct");
    ASSERT_TRUE(invoices.seek(Value("0000042")));
    EXPECT_NE(invoices.number(d::IvcMas::invoicetot), 0);
    EXPECT_TRUE(ws->g->showordplacewarning);
    // Saved as IN, posted and saved again without a question.
    EXPECT_EQ(dialogs.transcript(), "remove note\n"
                                    "note ORDER HAS BEEN PLACED.   (kept shown)\n"
                                    "note Invoice number for ledger posting is: 0000042 (4000 ms) "
                                    "-> no key\n"
                                    "note Posting is DONE.\n"
                                    "remove note\n"
                                    "note ORDER HAS BEEN PLACED.   (kept shown)\n");
}

// Three schedules follow the good one, each passed over for its own reason: 0000050 is PICKED and
// not PLACED, 0000051 already has an invoice under its number, and 0000052 has a CANCEL hold.
// Their numbers come back with leading zeros, which shows that the run got to them and went on,
// while the unchanged status and the empty date show that nothing was posted.
TEST_F(PostManyTest, PickedInvoicedAndRefusedOrdersArePassedOverAndTheRunGoesOn) {
    addScheduleWithOrder("0000050", "PICKED");
    addScheduleWithOrder("0000051", "PLACED");
    addScheduleWithOrder("0000052", "PLACED", true);
    auto& invoices = ws->table("ivcmas");
    invoices.append({{std::string(d::IvcMas::invoicenbr), Value("0000051")},
                     {std::string(d::IvcMas::custnumbr), Value("000101")},
                     {std::string(d::IvcMas::invoicetot), Value(10.0)}});
    invoices.update();

    PostMany(*ws->g, posting);

    EXPECT_EQ(stamped(), "0000042 POSTED 05/20/2027\n"
                         "0000050 PICKED -\n"
                         "0000051 PLACED -\n"
                         "0000052 PLACED -\n");
    EXPECT_EQ(postList(), "0000042 000202 Lakeside Hall weekly\n");
}

TEST_F(PostManyTest, AMissingLastOrderStopsTheRunAndASecondRunReplacesTheList) {
    PostMany(*ws->g, posting);
    EXPECT_EQ(postList(), "0000042 000202 Lakeside Hall weekly\n");

    // The list of the first run goes; the order posted then is not posted again.
    addScheduleWithOrder("0000060", "PLACED");
    auto& repeats = ws->table("repeats");
    // The schedule just added is pointed at order 77, which does not exist. It stands before the
    // schedule of 0000061, so the run meets it first.
    repeats.goBottom();
    repeats.replace(R::ordernumbr, Value("77"));
    repeats.update();
    addScheduleWithOrder("0000061", "PLACED");
    dialogs.clearTranscript();

    PostMany(*ws->g, posting);

    // The list is empty and no longer holds 0000042: the second run started a new one, passed over
    // the order that was already POSTED, and stopped at 0000077 before a row could be added.
    EXPECT_EQ(postList(), "");
    EXPECT_EQ(stamped(), "0000042 POSTED 05/20/2027\n"
                         "0000077 (none) -\n"
                         "61      (none) -\n"); // left as it was: the run stopped before it
    EXPECT_NE(dialogs.transcript().find("message \"Posting STOPPED!   Order not found.\" [Ok] "
                                        "Cannot post order: 0000077 -> Ok\n"),
              std::string::npos)
        << dialogs.transcript();
}

TEST_F(PostManyTest, WithoutTheScheduleTableNothingHappens) {
    ws->g->workAreas().close("repeats");
    PostMany(*ws->g, posting);
    EXPECT_EQ(dialogs.transcript(),
              "message \"File of Recurring Orders NOT FOUND!\" [Ok] Abandoning procedure. -> Ok\n");
}

// The posting list of a run with three rows, the second deleted in the browser.
class PrintingPostedInvoices : public PostManyTest {
protected:
    void SetUp() override {
        PostManyTest::SetUp();
        auto temp = ws->working;
        temp->createTable(P::definition());
        engine::OpenTable list(temp, P::kTable);
        // Rows are numbered 1 to 3 as they are added, so go(2) below is 0000043. Deleting it
        // leaves a list in which printing has to step over a record in the middle.
        for (const char* row : {"0000042", "0000043", "0000044"}) {
            list.append({{std::string(P::ordernumbr), Value(row)},
                         {std::string(P::acctnum), Value("000202")},
                         {std::string(P::acctnam), Value(std::string("Hall ") + row)}});
        }
        list.go(2);
        list.deleteRecord();
        list.update();
    }
    std::string printed;
    // Takes the place of the invoice report. It notes what MiscData holds at the moment of the
    // call, so the test fails if the order number or the title is set too late.
    std::function<void()> printIt = [this] {
        auto& misc = ws->table("miscdata");
        printed += misc.text(d::MiscData::search7c) + " " +
                   std::string(engine::trim(misc.text(d::MiscData::search15c))) + "\n";
    };
};

TEST_F(PrintingPostedInvoices, EachLiveRowIsAskedAboutAndPrintedOnYesOrWhenAllArePrinted) {
    struct Case {
        const char* name;
        bool printAll;
        platform::Answer first, second;
        const char* printed;
    };
    // Both cases answer No to the second question. In the first that leaves 0000044 out; in the
    // second printAll overrides both answers, so the two live orders are printed although the
    // questions are still asked.
    const Case cases[] = {
        {"asked", false, platform::Answer::Yes, platform::Answer::No, "0000042 INVOICE\n"},
        {"all", true, platform::Answer::No, platform::Answer::No,
         "0000042 INVOICE\n0000044 INVOICE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        dialogs.clearTranscript();
        bool opened = false;
        PrPostLs(*ws->g, [&] {
            opened = true;
            RepInvcs form(*ws->g, printIt);
            EXPECT_FALSE(form.printAll());
            form.setPrintAll(c.printAll);
            // The answers are queued before printInvoices asks, one for each of the two live rows.
            // A question about the deleted 0000043 would show up in the transcript.
            dialogs.answer(c.first);
            dialogs.answer(c.second);
            form.printInvoices();
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(printed, c.printed);
        const std::string no = c.first == platform::Answer::Yes ? "Yes" : "No";
        EXPECT_EQ(
            dialogs.transcript(),
            "message \"0000042 has been posted.\" [YesNo] This order is for Hall 0000042. / "
            "Do you want to print it? -> " +
                no +
                "\n"
                "message \"0000044 has been posted.\" [YesNo] This order is for Hall 0000044. / "
                "Do you want to print it? -> No\n");
    }
}

TEST_F(PrintingPostedInvoices, WithoutAListTheReviewAndThePrintSaySo) {
    ws->g->workAreas().close(kPostListAlias);
    ws->working->eraseTable(P::kTable);
    bool opened = false;
    ReVuReIn(*ws->g, [&] { opened = true; });
    PrPostLs(*ws->g, [&] { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(dialogs.transcript(),
              "note No recurring orders in posting list yet. (5000 ms) -> no key\n"
              "message \"Operation halted.\" [Ok] No posted orders on file. -> Ok\n");
    // A second try checks that the refusals above did not leave an empty list behind that would
    // now be opened.
    ReVuReIn(*ws->g, [&] { opened = true; }); // still none
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace zentu::posting::test
