// The hold boxes: the status they decide and what it books, forced credit holds, and the
// menu bar that puts an order back to PLACED.
#include "line_booking_fixture.h"

#include "orders/ord_book.h"
#include "orders/stat_updt.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <array>

namespace zentu::orders {
namespace {

namespace Hdr = data::Order;
using platform::Answer;

using Reasons = std::array<const char*, 6>;
using Boxes = std::array<bool, 6>;

// Each test books an order with order(), sets its hold boxes with holds() or tick(), runs the
// procedure under test and compares state() with one expected string. state() can name what the
// lines hold because two snapshots of holdings() are kept: one from before any line was entered,
// one from just after.
class StatusTest : public test::LineBookingFixture {
public:
    void SetUp() override {
        LineBookingFixture::SetUp();
        g->gvUserCd = "ABC";
        // This date differs from the 05/01 order date that order() sets, so 05/25 in an expected
        // string shows that the order was dated anew, and 05/01 that its date was left alone.
        g->gvWsDate = engine::Date::fromYmd(2027, 5, 25);
        // Must be read before a line is entered: it is the reference for "released" in state().
        m_released = holdings();
    }

    // An order with 3 chairs and 4 plates booked, then given `status` (a status that books
    // nothing releases them first, as its lines would hold nothing).
    void order(const std::string& ordernumbr, const std::string& status) {
        // The number and date go in before the lines, so the lines are entered on an order that
        // already has both. The status follows only after booking and any release.
        setHeader(
            {{Hdr::ordernumbr, ordernumbr}, {Hdr::orderdt, engine::Date::fromYmd(2027, 5, 1)}});
        enter(1, "CHAIR", 3);
        enter(2, "PLATE", 4);
        // Taken before the release below, so that a test starting from a quote or a cancelled
        // order still knows what "booked" looks like once the order is placed again.
        m_booked = holdings();
        // Without this release an order starting as QUOTE or CANCELLED would still hold its 3
        // chairs and 4 plates, and a case in which nothing should move would read "booked" instead
        // of "released".
        if (booksNothingAt(status)) {
            OrdBook(*g, services, ordernumbr, "REMOVE");
        }
        setHeader({{Hdr::status, status}});
        // Entering and releasing lines is only preparation. Both flags and the transcript are
        // reset here, so what state() and the transcript report afterwards comes from the steps
        // that follow order().
        g->nochanges = true;
        g->availchange = false;
        dialogs.clearTranscript();
    }

    // Boxes are numbered 1 to 6 in the header but 0 to 5 in the arrays. A shorter initializer
    // leaves the remaining reasons null, and these are written as blanks: {"WAIT LIST", "CREDIT"}
    // fills reasons 1 and 2 and blanks 3 to 6. A null must not reach replace() as text.
    void holds(const Reasons& reasons, const Boxes& ticked) {
        auto& header = table("tmporder");
        header.go(1);
        for (int n = 1; n <= 6; ++n) {
            header.replace(Hdr::whyhold(n), reasons[n - 1] ? reasons[n - 1] : "");
            header.replace(Hdr::orderhold(n), ticked[n - 1]);
        }
        header.update();
    }

    // Leaves the reasons as holds() wrote them, so a test can go through several box settings on
    // one order, as a user would, without starting again.
    void tick(const Boxes& ticked) {
        auto& header = table("tmporder");
        header.go(1);
        for (int n = 1; n <= 6; ++n) {
            header.replace(Hdr::orderhold(n), ticked[n - 1]);
        }
        header.update();
    }

    // "PLACED 05/25/2027 booked changed": status, orderdt, what the lines hold (booked as
    // entered, released, or the holdings themselves) and whether the order and its
    // availability count as changed.
    std::string state() {
        auto& header = table("tmporder");
        header.go(1);
        // Read once and compared with both snapshots. Holdings that match neither, such as lines
        // booked twice or released in part, are printed in full on a new line, so the failure
        // message shows what was really held.
        const std::string held = holdings();
        const std::string status(engine::trim(header.text(Hdr::status)));
        // The two flags have opposite senses: nochanges prints " changed" when it is false,
        // availchange prints " availchange" when it is true. Right after order() neither word
        // appears.
        return "[" + status + "] " + platform::formatDate(header.date(Hdr::orderdt)) + " " +
               (held == m_booked     ? "booked"
                : held == m_released ? "released"
                                     : "\n" + held) +
               (g->nochanges ? "" : " changed") + (g->availchange ? " availchange" : "");
    }

    // Compares the beginning of the status, in upper case and without skipping blanks, so a longer
    // status starting with one of these words counts too. An empty status books its lines.
    static bool booksNothingAt(const std::string& status) {
        return status.starts_with("QUOTE") || status.starts_with("CANCELLED");
    }

    // Written anew by each order() call, so it belongs to the order entered last.
    std::string m_booked;
    std::string m_released;
};

// A date-time's time of day, "-" when empty.
std::string stamp(const engine::DateTime& moment) {
    // An empty date-time has to be told apart from midnight, which would print as a time.
    return moment.isEmpty() ? "-" : platform::formatTime(moment.secondsOfDay());
}

// The position is the box number: box 1 is a plain hold, box 2 cancels, box 3 makes a quote and
// box 4 is a credit hold. Ticks of {false, true} therefore tick the cancel box, and {false, false,
// true} the quote box. Boxes that are not listed are unticked.
const Reasons kCancelAndQuote = {"WAIT LIST", "CANCELLED", "PRICE QUOTE ONLY", "CREDIT", "", ""};

// Runs StatUpdt once per case on a newly prepared order. A ticked quote box wins over a ticked
// cancel box, and a ticked box of either kind wins over unticked ones, whichever comes first. A
// credit hold or a wait list changes neither status nor bookings.
TEST_F(StatusTest, TheBoxesDecideTheStatusAndWhatTheLinesBook) {
    struct Case {
        const char* name;
        const char* ordernumbr;
        const char* status;
        Reasons reasons;
        Boxes ticked;
        const char* expected;
    };
    // The empty braces set all six boxes to false.
    const Boxes none{};
    // Leaving CANCELLED or QUOTE takes an unticked box that carries such a reason: with only "WAIT
    // LIST" a cancelled order stays as it is and no flag is set. When it does leave, a numbered
    // order becomes PLACED with the workstation date 05/25, while an order without a number gets a
    // blank status and keeps 05/01; both book their lines again. Where a cancel or quote box is
    // ticked, both flags are set even if the lines were released already, so "changed availchange"
    // does not prove that stock moved.
    const Case cases[] = {
        {"a ticked cancel box cancels and releases",
         "0000201",
         "PLACED",
         kCancelAndQuote,
         {false, true},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"a picked order is released as well",
         "0000201",
         "PICKED",
         kCancelAndQuote,
         {false, true},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"a cancel reason in any case and after blanks",
         "0000201",
         "PLACED",
         {"  cancel after event"},
         {true},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"a ticked quote box makes a quote and releases",
         "0000201",
         "PLACED",
         kCancelAndQuote,
         {false, false, true},
         "[QUOTE] 05/01/2027 released changed availchange"},
        {"PRICE QUOTE alone is no quote reason",
         "0000201",
         "PLACED",
         {"PRICE QUOTE"},
         {true},
         "[PLACED] 05/01/2027 booked"},
        {"a credit hold only holds",
         "0000201",
         "PLACED",
         kCancelAndQuote,
         {false, false, false, true},
         "[PLACED] 05/01/2027 booked"},
        {"cancel and quote both ticked end as a quote",
         "0000201",
         "PLACED",
         kCancelAndQuote,
         {false, true, true},
         "[QUOTE] 05/01/2027 released changed availchange"},
        {"one ticked cancel box is not undone by an unticked one",
         "0000201",
         "PLACED",
         {"CANCEL", "CANCELLED BY PHONE"},
         {false, true},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"a cancelled order with one cancel box still ticked stays cancelled",
         "0000201",
         "CANCELLED",
         {"CANCEL", "CANCELLED BY PHONE"},
         {true, false},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"one ticked quote box is not undone by an unticked one",
         "0000201",
         "QUOTE",
         {"PRICE QUOTE ONLY", "PRICE QUOTE ONLY"},
         {false, true},
         "[QUOTE] 05/01/2027 released changed availchange"},
        {"a quote whose cancel box is ticked stays a quote",
         "0000201",
         "QUOTE",
         kCancelAndQuote,
         {false, true, true},
         "[QUOTE] 05/01/2027 released changed availchange"},
        {"unticking the quote box then leaves it cancelled, moving nothing",
         "0000201",
         "QUOTE",
         kCancelAndQuote,
         {false, true, false},
         "[CANCELLED] 05/01/2027 released changed availchange"},
        {"a cancelled order whose quote box is ticked becomes a quote, moving nothing",
         "0000201",
         "CANCELLED",
         kCancelAndQuote,
         {false, false, true},
         "[QUOTE] 05/01/2027 released changed availchange"},
        {"unticking the cancel box of a numbered order places and books it", "0000201", "CANCELLED",
         kCancelAndQuote, none, "[PLACED] 05/25/2027 booked changed availchange"},
        {"unticking the quote box of a numbered order places and books it", "0000201", "QUOTE",
         kCancelAndQuote, none, "[PLACED] 05/25/2027 booked changed availchange"},
        {"an unsaved order goes back to no status, booked", "", "CANCELLED", kCancelAndQuote, none,
         "[] 05/01/2027 booked changed availchange"},
        {"a cancelled order without a cancel box stays cancelled",
         "0000201",
         "CANCELLED",
         {"WAIT LIST"},
         none,
         "[CANCELLED] 05/01/2027 released"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse order number 0000201, so each one has to begin without the bookings and
        // boxes of the case before it.
        fresh();
        order(c.ordernumbr, c.status);
        holds(c.reasons, c.ticked);
        StatUpdt(*g, services);
        EXPECT_EQ(c.expected, state());
        // The status change must go through without a message or a question, in all of the cases.
        EXPECT_EQ("", dialogs.transcript());
    }
}

// Calls StatUpdt repeatedly on one order to show that bookings move once per real change. Booking
// the lines a second time would no longer match m_booked, and state() would print the holdings
// instead of "booked".
TEST_F(StatusTest, LaterHoldChangesMoveNothingMore) {
    order("0000201", "PLACED");
    holds(kCancelAndQuote, {false, true});
    StatUpdt(*g, services);
    // Box 1 is "WAIT LIST", so ticking it beside the cancel box must leave the order cancelled and
    // its lines released.
    tick({true, true});
    StatUpdt(*g, services);
    EXPECT_EQ("[CANCELLED] 05/01/2027 released changed availchange", state());

    // Unticking box 2 places the order and books it again. The credit hold ticked next finds it
    // PLACED and must neither book nor release. The flags still read as changed because only
    // order() resets them.
    tick({true, false});
    StatUpdt(*g, services);
    tick({false, false, false, true});
    StatUpdt(*g, services);
    EXPECT_EQ("[PLACED] 05/25/2027 booked changed availchange", state());
}

// Follows one order through four box settings and checks who is recorded for boxes 1 and 4 and
// whether the order counts as cleared. The user is ABC; the code loaded with box 1 is ZZZ, so the
// two can be told apart.
TEST_F(StatusTest, SetByCodesAndClearanceFollowTheBoxes) {
    order("0000201", "PLACED");
    holds(kCancelAndQuote, {true});
    // Makes box 1 look as if it had been loaded ticked by ZZZ. The orig fields hold the loaded
    // state that the current boxes are compared with, so they must agree with the ticks written by
    // holds().
    setHeader({{Hdr::orighold(1), true}, {Hdr::origstby(1), "ZZZ"}, {Hdr::statsetby(1), "ZZZ"}});
    // Prints the set-by codes of boxes 1 and 4, then the cleared mark with its time and date.
    // "ABC/ cleared [Y]" means that box 4 has no code.
    auto render = [this] {
        auto& header = table("tmporder");
        header.go(1);
        return std::string(engine::trim(header.text(Hdr::statsetby(1)))) + "/" +
               std::string(engine::trim(header.text(Hdr::statsetby(4)))) + " cleared [" +
               header.text(Hdr::cleared) + "] " + stamp(header.dateTime(Hdr::cleartm)) +
               (header.date(Hdr::cleardt).isEmpty()
                    ? std::string(" no date")
                    : " on " + platform::formatDate(header.date(Hdr::cleardt)));
    };
    struct Step {
        const char* name;
        Boxes ticked;
        const char* expected;
    };
    // The steps build on each other and must stay in this order. Unticking box 1 changes it from
    // its loaded state, so its code becomes ABC. Ticking box 4 gives that box ABC as well and
    // empties the clearance. Going back to the loaded boxes brings back ZZZ for box 1 and a blank
    // for box 4.
    const Step steps[] = {
        {"unticking a box loaded ticked clears the order",
         {},
         "ABC/ cleared [Y] 09:00:00 on 05/20/2027"},
        {"staying cleared keeps the first clearing", {}, "ABC/ cleared [Y] 09:00:00 on 05/20/2027"},
        {"ticking another box holds it again",
         {false, false, false, true},
         "ABC/ABC cleared [ ] - no date"},
        {"the boxes as loaded give back the loaded codes", {true}, "ZZZ/ cleared [ ] - no date"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        tick(step.ticked);
        StatUpdt(*g, services);
        EXPECT_EQ(step.expected, render());
        // An hour passes between steps, so a second clearing would be stamped 10:00:00. That the
        // second step still shows 09:00:00 proves the first stamp was kept.
        g->clock().advance(3600);
    }
}

// Adds a window registry to the services, for procedures that open a window. The opener shows
// nothing and only appends to a string, so a test can check which window was opened and how often.
class StatusWindowsTest : public StatusTest {
public:
    void SetUp() override {
        StatusTest::SetUp();
        // Opening it twice would give "FinFrm;FinFrm;", so a repeated pop-up shows up as well.
        windows.setOpener("FinFrm", [this] { opened += "FinFrm;"; });
        services.windows = &windows;
    }

    // The services hold a pointer to this member, so it has to live as long as they are used.
    ui::WindowRegistry windows;
    std::string opened;
};

// Runs ChkCredit with no box ticked, so a tick on box 2 can only come from the procedure. It needs
// both a locked account and a credit reason.
TEST_F(StatusWindowsTest, ALockedAccountForcesItsCreditHolds) {
    struct Case {
        const char* name;
        const char* lockedacct;
        const char* reason;
        const char* expected; // hold 2 ticked, its set-by code, cleared, the pop-ups opened
        const char* shown;
    };
    const char* note = "note Credit not able to be cleared.  Delete lock in Customer Billing "
                       "window to allow clear.. (2000 ms, kept shown)\n";
    // The two comparisons differ: the lock is accepted as "Y" or "y", but the reason must be in
    // upper case, and "CREDIT LIMIT" shows that text may follow the word. Where nothing is forced,
    // no box is ticked and the order comes out cleared, without a window or a note.
    const Case cases[] = {
        {"a locked account ticks the credit hold", "Y", "CREDIT", "ticked ABC [ ] FinFrm;", note},
        {"the lock is read in any case", "y", "CREDIT LIMIT", "ticked ABC [ ] FinFrm;", note},
        {"a credit reason in lower case is not forced", "Y", "credit", "free  [Y] ", ""},
        {"an account not locked forces nothing", "N", "CREDIT", "free  [Y] ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        order("0000201", "PLACED");
        holds({"WAIT LIST", c.reason}, {});
        auto& customer = table("acctinfo");
        customer.go(1);
        customer.replace(data::AcctInfo::lockedacct, c.lockedacct);
        customer.update();
        // The string collects across cases, so an opening left from the case before would be
        // counted again.
        opened.clear();
        // Selects an area other than the header, so the last check of the loop can tell whether
        // ChkCredit puts the caller's selection back.
        g->workAreas().select("tmpitems");

        ChkCredit(*g, services);
        auto& header = table("tmporder");
        header.go(1);
        EXPECT_EQ(c.expected, std::string(header.logical(Hdr::orderhold(2)) ? "ticked " : "free ") +
                                  std::string(engine::trim(header.text(Hdr::statsetby(2)))) + " [" +
                                  header.text(Hdr::cleared) + "] " + opened);
        EXPECT_EQ(c.shown, dialogs.transcript());
        // Forcing the hold changes neither status nor bookings, and it does not mark the order as
        // changed.
        EXPECT_EQ("[PLACED] 05/01/2027 booked", state());
        // All six hold times must equal the clock's present time, whether their box is ticked or
        // not.
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(platform::formatTime(g->clock().now().secondsOfDay()),
                      platform::formatTime(header.dateTime(Hdr::ordholdtm(n)).secondsOfDay()))
                << "hold " << n;
        }
        EXPECT_EQ("tmpitems", g->workAreas().selected()->alias());
    }
}

// Runs the menu procedure by its registered name and checks status, bookings, batch number and the
// exact dialogs. A quote or a cancelled order is booked and dated anew; a picked order already
// holds its lines, so it keeps its date and sets no availability flag.
TEST_F(StatusWindowsTest, SetOrderPlacedBooksAQuoteAndRefusesPostedOrders) {
    struct Case {
        const char* name;
        const char* ordernumbr;
        const char* status;
        std::vector<Answer> answers;
        const char* expected; // state() and the batch number
        std::string shown;
    };
    const char* question = "message \"About to set the current order status to PLACED.\" [YesNo] "
                           "Order # is: 0000201.  Proceed?";
    // The order of the two messages is part of the check: the question comes first, and the
    // reminder to save follows only after Yes.
    const std::string yes = std::string(question) +
                            " -> Yes\nmessage \"\" [Ok] You will have to place this order to "
                            "save the status change. -> Ok\n";
    const char* refusal = "message \"To change this order it needs to be cancelled.\" [Ok] "
                          "Sorry.  Cannot reset an order after posting process has started. "
                          "-> Ok\n";
    // Cases that must not ask have no answers. An order in IN or POSTED gets the refusal alone,
    // and one without a number gets no dialog at all; both keep status, lines and batch.
    const Case cases[] = {
        {"a quote is placed and booked",
         "0000201",
         "QUOTE",
         {Answer::Yes},
         "[PLACED] 05/25/2027 booked changed availchange batch []",
         yes},
        {"a cancelled order is placed and booked",
         "0000201",
         "CANCELLED",
         {Answer::Yes},
         "[PLACED] 05/25/2027 booked changed availchange batch []",
         yes},
        {"a picked order leaves its batch and stays booked once",
         "0000201",
         "PICKED",
         {Answer::Yes},
         "[PLACED] 05/01/2027 booked changed batch []",
         yes},
        {"No keeps the order",
         "0000201",
         "QUOTE",
         {Answer::No},
         "[QUOTE] 05/01/2027 released batch [007]",
         std::string(question) + " -> No\n"},
        {"an order being invoiced is refused",
         "0000201",
         "IN",
         {},
         "[IN] 05/01/2027 booked batch [007]",
         refusal},
        {"a posted order is refused",
         "0000201",
         "POSTED",
         {},
         "[POSTED] 05/01/2027 booked batch [007]",
         refusal},
        {"an order never saved is left alone",
         "",
         "QUOTE",
         {},
         "[QUOTE] 05/01/2027 released batch [007]",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        order(c.ordernumbr, c.status);
        // Each case starts with a batch number, so "batch []" proves that the procedure emptied it
        // and "batch [007]" that it left it alone.
        setHeader({{Hdr::batchnum, "007"}});
        // Answers have to be queued before the procedure runs, because the question is asked
        // inside run().
        for (Answer answer : c.answers) {
            dialogs.answer(answer);
        }
        shell::ProcedureRegistry registry;
        registerStatusProcedures(registry, *g, services);
        // Must be true for refused and unsaved orders too: the result does not tell whether the
        // status was changed.
        ASSERT_TRUE(registry.run("SetOrderPlaced"));
        EXPECT_EQ(c.expected, state() + " batch [" +
                                  std::string(engine::trim(table("tmporder").text(Hdr::batchnum))) +
                                  "]");
        EXPECT_EQ(c.shown, dialogs.transcript());
    }
}

} // namespace
} // namespace zentu::orders
