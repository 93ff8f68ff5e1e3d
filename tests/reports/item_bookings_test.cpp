/*
 * Runs the booking, sale, transfer, subrental, overbooking and unit use reports on one standard
 * set of orders and checks their rows, questions and clean-up. A test sets the date range and
 * queues the dialog answers, runs the report, then compares listed() and the transcript. The range
 * stays set between runs, so a second run in the same test needs only a new answer. Rows read as
 * order number, item and quantity, unless the report has a probe of its own.
 */
#include "reports_fixture.h"

#include "reports/item_bookings.h"

namespace zentu::reports::test {
namespace {

using platform::Answer;

// Stops before the answer, so that a test can append the Yes or No it queued and compare the whole
// transcript.
const char* const kHeldQuestion =
    "message \"There are held orders.\" [YesNo] Do you want to include them? -> ";

class ItemBookings : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        addStandardOrders();
    }
    KeySelection wholeItem(const char* from = "", const char* to = "") {
        KeySelection key;
        key.from = from;
        key.to = to;
        return key;
    }
    // A run has to close both working tables and clear gvOpenItem, or the next report would find
    // the leftovers in the shared g.
    void expectClosedAfterRun() {
        EXPECT_EQ(g->workAreas().find(kTOpenOrd), nullptr);
        EXPECT_EQ(g->workAreas().find(kOpenItem), nullptr);
        EXPECT_EQ(g->gvOpenItem, "");
    }
};

TEST_F(ItemBookings, StockItemsByRentalWindowOrByOutDate) {
    // Orders 0000103, 0000104 and 0000113 are the held ones: they disappear when the answer is No.
    // 0000111 and 0000112 meet the window but went out before the 15th, so the run by out date
    // drops them as well.
    struct {
        const char* name;
        bool outDateOnly;
        Answer held;
        const char* listed;
    } const cases[] = {
        // The window meets the 15th to 17th: out by the 17th and back from the 15th.
        {"window, held in", false, Answer::Yes,
         "0000111 CHAIR    1\n0000101 CHAIR   10\n0000104 CHAIR    6\n0000101 CHAIRS    4\n"
         "0000112 TENT    2\n0000103 TENT    1\n0000113 TENT    1\n"},
        {"window, held out", false, Answer::No,
         "0000111 CHAIR    1\n0000101 CHAIR   10\n0000101 CHAIRS    4\n0000112 TENT    2\n"},
        {"out date in range, held out", true, Answer::No,
         "0000101 CHAIR   10\n0000101 CHAIRS    4\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        setRange(T(), T(2));
        dialogs.answer(c.held);
        EXPECT_EQ(ItemBkRp(*g, services, wholeItem(), c.outDateOnly), std::nullopt);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(dialogs.transcript(),
                  kHeldQuestion + std::string(c.held == Answer::Yes ? "Yes" : "No") + "\n");
        expectClosedAfterRun();
    }
}

TEST_F(ItemBookings, KeyRangesNarrowByItemNumberOrPartOfTheDescription) {
    setRange(T(), T(2));
    dialogs.answer(Answer::No);
    ItemBkRp(*g, services, wholeItem("T", "T"), false);
    EXPECT_EQ(listed(), "0000112 TENT    2\n");
    // The third and fourth characters of "CHAIR desc" are "AI".
    KeySelection description = wholeItem("ai", "AI");
    // The bounds now compare with the two characters cut from the description. CHAIR and CHAIRS
    // share "AI" there, whichever case the bound is typed in.
    description.source = KeySource::Description;
    description.part = {true, 3, 2};
    dialogs.answer(Answer::No);
    ItemBkRp(*g, services, description, false);
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n0000101 CHAIR   10\n0000101 CHAIRS    4\n");
}

TEST_F(ItemBookings, APartialKeyMistakeRunsNothing) {
    KeySelection key = wholeItem();
    // A start position without a length sends the focus to the length, and a position of 16 sends
    // it to the position. Two different reports are used, to show that both make the check.
    key.part = {true, 3, 0};
    dialogs.answer(Answer::Ok);
    EXPECT_EQ(ItemBkRp(*g, services, key, false), KeyFocus::Length);
    key.part = {true, 16, 2};
    dialogs.answer(Answer::Ok);
    EXPECT_EQ(SubRentHs(*g, services, key), KeyFocus::Position);
    EXPECT_EQ(listed(), "(no report)\n");
    EXPECT_EQ(dialogs.lines().size(), 2u);
}

TEST_F(ItemBookings, SaleItemsListSoldLinesOfRentalOrdersNeverRentedOnes) {
    setRange(T(), T(2));
    // Held orders are let in, so the single row is not the result of leaving them out.
    dialogs.answer(Answer::Yes);
    SalItmRp(*g, services, wholeItem(), false);
    EXPECT_EQ(listed(), "0000101 NAPKIN   50\n");
}

TEST_F(ItemBookings, TransferItemsListPostedPickedAndPlacedTransfersWithoutAsking) {
    setRange(T(-10), T());
    XfrItmRp(*g, services, wholeItem(), false);
    EXPECT_EQ(listed(), "0000106 TABLE    2\n0000112 TENT    2\n0000112 TENT    1\n");
    EXPECT_EQ(dialogs.transcript(), "");
    // No transfer falls in this later range, so the report shows a message in place of an empty
    // listing.
    setRange(T(20), T(30));
    dialogs.answer(Answer::Ok);
    XfrItmRp(*g, services, wholeItem(), false);
    EXPECT_EQ(dialogs.transcript(), "message \"Status Update\" [Ok] No Transfer orders to report "
                                    "at this time. -> Ok\n");
}

TEST_F(ItemBookings, XItemOpenBookingsByTheJustRentAnswer) {
    // Yes drops the sold lines altogether. No keeps a sold line if it has a quantity, while the
    // rented line stays with quantity 0 under both answers.
    struct {
        Answer justRent;
        const char* listed;
    } const cases[] = {
        // No: a sold X line of quantity 0 goes, one of quantity 2 stays.
        {Answer::No, "0000110 Rented note    0\n0000110 Sold pair    2\n"},
        {Answer::Yes, "0000110 Rented note    0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.justRent == Answer::Yes ? "Yes" : "No");
        dialogs.clearTranscript();
        setRange(T(-3), T(-3));
        dialogs.answer(c.justRent);
        XItmBkRp(*g, services);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(dialogs.transcript(), std::string("message \"Your choice\" [YesNo] Just RENT "
                                                    "items? -> ") +
                                            (c.justRent == Answer::Yes ? "Yes" : "No") + "\n");
        EXPECT_EQ(g->gvRptMsg1, "X Item Bookings ");
        expectClosedAfterRun();
    }
}

TEST_F(ItemBookings, XItemBookedUsageGathersOnlyFinishedOrders) {
    setRange(T(-10), T());
    dialogs.answer(Answer::No);
    XItmUseRp(*g, services);
    EXPECT_EQ(listed(),
              "0000106 Balloon arch    2\n0000106 Favours    1\n0000107 Dance floor    1\n");
    EXPECT_EQ(g->gvRptMsg1, "X Item Booked Usage ");
    // The range is still set from the first run. Yes now leaves out the Favours line of the same
    // order.
    dialogs.answer(Answer::Yes);
    XItmUseRp(*g, services);
    EXPECT_EQ(listed(), "0000106 Balloon arch    2\n0000107 Dance floor    1\n");
}

TEST_F(ItemBookings, SubrentedLinesByVendorWithTheVendorsRecord) {
    setRange(T(), T(9));
    dialogs.answer(Answer::Yes);
    SubRentRp(*g, services, wholeItem());
    // A blank vendor falls under 000000, vendor 12 under 000012 with its record.
    EXPECT_EQ(listed(), "000000 0000103 TENT    1\n000012 0000102 TABLE    5\nLakeside Tent Co\n");
    // Order 0000103 is held, so No removes it and with it the whole group 000000.
    dialogs.answer(Answer::No);
    SubRentRp(*g, services, wholeItem());
    EXPECT_EQ(listed(), "000012 0000102 TABLE    5\nLakeside Tent Co\n");
    EXPECT_EQ(table(d::Vendor::kTable).order(), "");
}

TEST_F(ItemBookings, SubrentalHistoryKeepsALineMarkedSubrentedByItsSource) {
    setRange(T(), T(9));
    // With the same range and answer as the vendor report, the history also brings in the CHAIR
    // line of 0000111, and it lists by item instead of by vendor.
    dialogs.answer(Answer::Yes);
    SubRentHs(*g, services, wholeItem());
    EXPECT_EQ(listed(), "0000111 CHAIR    1\n0000102 TABLE    5\n0000103 TENT    1\n");
    expectClosedAfterRun();
}

class ReducedOverbookings : public ItemBookings {
protected:
    void SetUp() override {
        ItemBookings::SetUp();
        // The second and third arguments are day offsets that return in the listings: 1 and 0 give
        // 16 and 15 June for TENT. The last two show the change, from -3 to -1 for TENT and from
        // -2 to 0 for CHAIR, which is no longer short.
        logRow("TENT", 1, 0, -1, -3);  // reduced
        logRow("CHAIR", 2, -1, 0, -2); // eliminated
    }
    std::function<void()> datesFrom(int start, int end) {
        return [this, start, end] { setRange(T(start), T(end)); };
    }
};

TEST_F(ReducedOverbookings, EachBarListsItsRowsInItsOrder) {
    // The first two bars list just the eliminated row, the last two both rows. Bars 0 and 2 show
    // and sort by the first logged date, so TENT on the 16th precedes CHAIR on the 17th; bars 1
    // and 3 use the second date, which puts CHAIR first.
    const char* const listedBy[] = {
        "CHAIR 20260617\n",
        "CHAIR 20260614\n",
        "TENT 20260616\nCHAIR 20260617\n",
        "CHAIR 20260614\nTENT 20260615\n",
    };
    const char* const phrases[] = {"Items That Were Overbooked", "Items That Were Overbooked",
                                   "Reduced Overbookings", "Reduced Overbookings"};
    for (std::size_t bar = 0; bar < 4; ++bar) {
        SCOPED_TRACE(kXSubRptBars[bar]);
        dialogs.clearTranscript();
        dialogs.answerChoice(bar);
        XSubRpt(*g, services, datesFrom(-1, 2));
        EXPECT_EQ(listed(), listedBy[bar]);
        EXPECT_EQ(g->gvRptPhrase1, phrases[bar]);
        EXPECT_EQ(dialogs.lines().front(), "note Esc to Exit.  Date Range for report will be "
                                           "06/14/2026 - 06/17/2026 (kept shown)");
    }
}

TEST_F(ReducedOverbookings, OutsideRentModeOrQuitOrEscRunsNothing) {
    g->gvStartMode = "STORE";
    dialogs.answer(Answer::Ok);
    XSubRpt(*g, services, datesFrom(-1, 2));
    EXPECT_EQ(dialogs.transcript(), "message \"Abandoning operation.\" [Ok] Must be in RENT mode "
                                    "to run this report. -> Ok\n");
    g->gvStartMode = "RENT";
    dialogs.clearTranscript();
    // A start after the end stands for a date dialog that was left, so neither a menu nor a
    // message follows. The empty choice after it stands for Esc in the menu.
    XSubRpt(*g, services, datesFrom(0, -1));
    EXPECT_EQ(dialogs.transcript(), "");
    dialogs.answerChoice(std::nullopt);
    XSubRpt(*g, services, datesFrom(-1, 2));
    EXPECT_EQ(listed(), "(no report)\n");
    // The dialog opens on the workstation date.
    Date opened;
    XSubRpt(*g, services, [&] {
        // Reads the end date before setting a range of its own. That range is reversed, so the run
        // ends without a menu.
        opened = table(d::MiscData::kTable).date(d::MiscData::endt);
        setRange(T(1), T());
    });
    EXPECT_EQ(opened, T());
}

TEST_F(ItemBookings, UnitUseSummarisesUnitLinesOfOrdersOutInTheRange) {
    setRange(T(-3), T(3));
    runUnitUse(*g, services);
    // The quote is in, the cancelled order and the order on hold 1 are not.
    EXPECT_EQ(listed(), "CHAIR C-1\n1\nTENT T-01\n1\nTENT T-02\n2\n");
    EXPECT_TRUE(menuBar.empty());
    EXPECT_EQ(presenter.documents.size(), 1u);
    // The summary table stays open after the run, unlike the working tables of the booking
    // reports. It holds one record for each item and unit, and TENT T-02 gathers 2 uses in its
    // single record.
    OpenTable& use = table(kUnitUse);
    EXPECT_EQ(use.order(), "itemunitid");
    EXPECT_EQ(use.recordCount(), 3);
}

} // namespace
} // namespace zentu::reports::test
