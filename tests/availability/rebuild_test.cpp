/*
 * Runs the whole-table repairs over saved orders: ReAvail rebuilds day and detail rows, ReCommit
 * recounts the committed quantities in Invt, and ResetAvail rebuilds while carrying earlier
 * shortages over. Tests save orders, often spoil or leave out the bookings, run a repair and
 * compare the tables as text with what the orders call for. Dialog answers are queued before the
 * call and used up in prompt order. A refused repair must leave the tables as they were.
 */
#include "../engine/child_process.h"
#include "availability/availability_procedures.h"
#include "availability/recommit.h"
#include "availability/reset_avail.h"
#include "rebuild_fixture.h"

namespace zentu::availability::test {
namespace {

using platform::Answer;

class RebuildTest : public RebuildFixture {
protected:
    // The detail rows in key order, whatever order they were written in.
    std::string sortedDetails() const {
        // The workstation is left out of the text, and the order number is not trimmed, so an
        // unsaved booking shows blanks in the brackets.
        engine::OpenTable t(data, data::AvailDtl::kTable);
        t.setOrder("partdtord");
        std::string out;
        for (t.goTop(); !t.eof(); t.skip())
            out += platform::formatDate(t.date(data::AvailDtl::date)) + " " +
                   trimmed(t.text(data::AvailDtl::partnumbr)) + " [" +
                   t.text(data::AvailDtl::ordernumbr) + "] " +
                   whole(t.number(data::AvailDtl::orderqty)) + " sub " +
                   whole(t.number(data::AvailDtl::subrent)) + "/" +
                   whole(t.number(data::AvailDtl::subbooked)) + "\n";
        return out;
    }

    // A saved order, its lines booked and its sale lines committed as order processing does
    // when the order is open.
    void savedOrder(const std::string& number, const std::string& cleared,
                    const std::string& status, Date out, Date in,
                    const std::vector<SavedLine>& lines) {
        addOrder(number, cleared, status, out, in);
        // A blank in cleared marks a held order, which still books here. Other statuses, such as
        // QUOTE or POSTED, store the order without booking it, and the rebuild must arrive at the
        // same state.
        const bool open =
            (cleared == "Y" || cleared == " ") && (status == "PLACED" || status == "PICKED");
        int n = 0;
        for (const SavedLine& l : lines) {
            addLine(number, ++n, l);
            if (!open || l.nodeplete)
                continue;
            if (l.salescat == "RENT")
                bookLine(number, l.item, out, in, l.qty);
            else
                raiseCommitted(l.item, l.qty);
        }
    }

    // Adds a signed quantity, so a line of -2 lowers the figure. An item missing from Invt is
    // passed over.
    void raiseCommitted(const std::string& item, double qty) {
        engine::OpenTable items(data, data::Invt::kTable);
        items.setOrder("itemnum");
        if (items.seek(engine::Value(item), engine::SeekMode::Exact))
            items.replace(data::Invt::committed, items.number(data::Invt::committed) + qty);
    }

    std::string state() const {
        return days(data, "Avail") + "--\n" + sortedDetails() + "--\n" + committed();
    }

    // Switches the questions off, so includeHeld alone decides about held orders. The closing note
    // and refusals still appear.
    ReAvailOptions quiet(bool includeHeld = true) const {
        ReAvailOptions options;
        options.showMsgs = false;
        options.includeHeld = includeHeld;
        return options;
    }
};

// Line-by-line booking serves as the reference. Open sale lines give NAPKIN 100 and CANDLE -2 + 6
// = 4; the 10 napkins marked nodeplete and the 9 on the quote stay out.
TEST_F(RebuildTest, RebuildAndRecountGiveBackWhatLineByLineBookingMade) {
    addItem(data, "NAPKIN", "Paper napkin", 500);
    addItem(data, "CANDLE", "Taper candle", 40);
    savedOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 6),
               {{"CHAIR", 4}, {"NAPKIN", 100, "SALE"}, {"TABLE", 1}});
    savedOrder("0000102", "Y", "PICKED", day(3, 5), day(3, 5),
               {{"CHAIR", 3}, {"X MESSAGE", 1}, {"CANDLE", -2, "SALE"}});
    savedOrder("0000103", " ", "PLACED", day(3, 6), day(3, 8),
               {{"TENT", 1}, {"CHAIR", 2}, {"CANDLE", 6, ""}});
    savedOrder("0000104", " ", "PICKED", day(3, 2), day(3, 4),
               {{"TABLE", 2}, {"NAPKIN", 10, "SALE", "", 0, 0, true}});
    savedOrder("0000105", "Y", "QUOTE", day(3, 4), day(3, 4),
               {{"CHAIR", 5}, {"NAPKIN", 9, "SALE"}});
    savedOrder("0000106", "Y", "CANCELLED!", day(3, 4), day(3, 4), {{"TENT", 1}});
    savedOrder("0000107", "Y", "POSTED", day(3, 4), day(3, 4), {{"TABLE", 1}});
    const std::string booked = state();
    // Guards the later comparisons, which two empty states would also pass.
    ASSERT_NE(days(data, "Avail"), "");

    // Damage: a stray unsaved booking and wrong committed figures.
    bookLine("", "TENT", day(3, 20), day(3, 21), 1);
    setItemCommitted("NAPKIN", 999, "SALE");
    setItemCommitted("TENT", 3, "RENT");

    EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Rebuilt);
    EXPECT_TRUE(ReCommit(*g));
    EXPECT_EQ(state(), booked);
    EXPECT_EQ(sumFaults(data, "Avail", "AvailDtl"), "");
    EXPECT_EQ(g->gvExclusive, false);

    // Running again over correct tables must change nothing: both repairs replace the old figures
    // and do not add to them.
    EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Rebuilt);
    EXPECT_TRUE(ReCommit(*g));
    EXPECT_EQ(state(), booked);
}

TEST_F(RebuildTest, HeldOrdersBookOnlyWhenIncluded) {
    // Up to three orders want the single tent on March 4, giving 1 - 3 = -2 when all count. With
    // messages on, the answer overrules includeHeld: No leaves held orders out although the option
    // is true, and Yes takes them in although it is false.
    struct Case {
        const char* name;
        bool showMsgs;
        bool includeHeld;
        std::vector<Answer> answers;
        bool heldPlaced;
        const char* days;
        const char* transcript;
    } cases[] = {
        {"quiet without held",
         false,
         false,
         {},
         true,
         "03/04/2027 TENT 1/1/0 sub 0/0\n",
         "note  All done. (kept shown)\n"},
        {"quiet with held",
         false,
         true,
         {},
         true,
         "03/04/2027 TENT 1/3/-2 sub 0/0\n03/05/2027 TENT 1/1/0 sub 0/0\n",
         "note  All done. (kept shown)\n"},
        {"asked and refused",
         true,
         true,
         {Answer::Ok, Answer::No},
         true,
         "03/04/2027 TENT 1/1/0 sub 0/0\n",
         "message \"This procedure requires exclusive use of the availabilty files.\" [OkCancel] "
         "Everyone else must leave Order Entry. -> Ok\n"
         "message \"There are held orders.\" [YesNo] Do you want to include them? -> No\n"
         "note  All done. (kept shown)\n"},
        {"asked at a held picked order alone",
         true,
         false,
         {Answer::Ok, Answer::Yes},
         false,
         "03/04/2027 TENT 1/2/-1 sub 0/0\n",
         "message \"This procedure requires exclusive use of the availabilty files.\" [OkCancel] "
         "Everyone else must leave Order Entry. -> Ok\n"
         "message \"There are held orders.\" [YesNo] Do you want to include them? -> Yes\n"
         "note  All done. (kept shown)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
        addLine("0000101", 1, {"TENT", 1});
        // Without this order the only held one is PICKED, so that status must raise the question
        // too.
        if (c.heldPlaced) {
            addOrder("0000102", " ", "PLACED", day(3, 4), day(3, 5));
            addLine("0000102", 1, {"TENT", 1});
        }
        addOrder("0000103", " ", "PICKED", day(3, 4), day(3, 4));
        addLine("0000103", 1, {"TENT", 1});
        for (Answer a : c.answers)
            dialogs.answer(a);
        ReAvailOptions options = quiet(c.includeHeld);
        options.showMsgs = c.showMsgs;
        EXPECT_EQ(ReAvail(*g, options), RebuildOutcome::Rebuilt);
        EXPECT_EQ(days(data, "Avail"), c.days);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

// Both end days count: March 2, 2027 plus 730 days is March 1, 2029, which makes 731 rows per item
// and 1462 for tent and table. One day more is cut to the same end and logged once per order line,
// hence twice.
TEST_F(RebuildTest, ReservationsLongerThanTwoYearsAreCutAndLogged) {
    struct Case {
        const char* name;
        int extraDays;
        const char* lastDay;
        const char* errorLog;
    } cases[] = {
        {"exactly 730 days booked whole", 730, "03/01/2029", ""},
        {"731 days cut to 730", 731, "03/01/2029",
         "Severe ERROR. Reducing reservation to 2 years in  order 0000101\n"
         "Severe ERROR. Reducing reservation to 2 years in  order 0000101\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addOrder("0000101", "Y", "PLACED", day(3, 2), day(3, 2).addDays(c.extraDays));
        addLine("0000101", 1, {"TENT", 1});
        addLine("0000101", 2, {"TABLE", 1});
        EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Rebuilt);
        engine::OpenTable t(data, data::Avail::kTable);
        t.setOrder("partdt");
        t.goBottom();
        EXPECT_EQ(t.recordCount(), 2 * 731);
        EXPECT_EQ(platform::formatDate(t.date(data::Avail::date)), c.lastDay);
        std::string log;
        if (engine::OpenTable* errors = g->workAreas().find("errorlog"))
            for (errors->goTop(); !errors->eof(); errors->skip())
                log += rtrimmed(errors->text(data::ErrorLog::error)) + "\n";
        EXPECT_EQ(log, c.errorLog);
    }
}

// The bookings' warnings wait for the rebuild's commit: a message box never stands open while
// the rebuilt tables are still being written.
TEST_F(RebuildTest, WarningsAreShownAfterTheBookingsAreCommitted) {
    // Records whether a transaction is open at the moment a box appears. The flag goes up, and
    // afterCommit lowers it at once only if nothing is pending; a delayed callback leaves it up
    // for the next line to note.
    struct WatchingDialogs : platform::ScriptedDialogs {
        std::shared_ptr<engine::Store> store;
        std::string seen;
        bool writesPending = false;
        platform::Answer message(const platform::MessageBox& box) override {
            // Runs at once unless a transaction of the store is still open.
            writesPending = true;
            engine::StoreTransaction::afterCommit(*store, [this] { writesPending = false; });
            seen += writesPending ? "shown with writes pending\n" : "shown after the commit\n";
            return ScriptedDialogs::message(box);
        }
    } watching;
    watching.store = data;
    g->setDialogs(watching);
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
    addLine("0000101", 1, {"TENT", 1});
    // Going out on the 6th and coming in on the 5th raises the warning, and the order books no
    // day.
    addOrder("0000102", "Y", "PLACED", day(3, 6), day(3, 5));
    addLine("0000102", 1, {"TENT", 1});

    EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Rebuilt);
    // The watching dialogs are local to this test, so the fixture's own are put back before they
    // go out of scope.
    g->setDialogs(dialogs);
    EXPECT_EQ(watching.transcript(), "message \"Order Entry\" [Ok] WARNING: Out is after Proposed "
                                     "In date in order 0000102. -> Ok\n"
                                     "note  All done. (kept shown)\n");
    EXPECT_EQ(watching.seen, "shown after the commit\n");
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/1/0 sub 0/0\n");
}

TEST_F(RebuildTest, PickedOrdersBringTheirSubrentWithinTheQuantity) {
    for (const char* status : {"PICKED", "PLACED"}) {
        addOrder(std::string("000010") + (status[1] == 'I' ? "1" : "2"), "Y", status, day(3, 4),
                 day(3, 4));
    }
    // Both lines subrent 5 with only 3 ordered. The picked order comes down to 3 in the detail row
    // and in the stored line; the placed order keeps 5 in both.
    for (const char* order : {"0000101", "0000102"}) {
        engine::OpenTable lines(data, data::OrdItem::kTable);
        lines.append({{std::string(data::OrdItem::ordernumbr), std::string(order)},
                      {std::string(data::OrdItem::linenumbr), 1},
                      {std::string(data::OrdItem::partnumbr), std::string("TABLE")},
                      {std::string(data::OrdItem::orderqnty), 3.0},
                      {std::string(data::OrdItem::subcount), 5.0},
                      {std::string(data::OrdItem::subvendnum), std::string("V00001")},
                      {std::string(data::OrdItem::salescat), std::string("RENT")}});
    }
    EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Rebuilt);
    EXPECT_EQ(sortedDetails(), "03/04/2027 TABLE [0000101] 3 sub 3/3\n"
                               "03/04/2027 TABLE [0000102] 3 sub 5/5\n");
    engine::OpenTable lines(data, data::OrdItem::kTable);
    std::string subcounts;
    for (lines.goTop(); !lines.eof(); lines.skip())
        subcounts += whole(lines.number(data::OrdItem::subcount)) + " ";
    EXPECT_EQ(subcounts, "3 5 ");
}

TEST_F(RebuildTest, ResetCarriesPriorOverbookingAndLogsWhatShrank) {
    // The previous reset saw 4 tents overbooked on the 4th, 2 on the 5th and 1 on the 6th.
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 5));
    addLine("0000101", 1, {"TENT", 2});
    // Books through the 6th although the saved order ends on the 5th, so a rebuild from the orders
    // drops the 6th.
    bookLine("0000101", "TENT", day(3, 4), day(3, 6), 2);
    {
        engine::OpenTable t(data, data::Avail::kTable);
        t.setOrder("partdt");
        for (auto [d, prior] : {std::pair{4, -4}, {5, -2}, {6, -1}}) {
            // The index key is the item padded with blanks, then the date as eight digits; a
            // different padding would miss the row.
            ASSERT_TRUE(t.seek(engine::Value("TENT           " + day(3, d).ymd8())));
            t.replace(data::Avail::prioravail, double(prior));
        }
    }
    data->createTable(data::XSubRent::localDefinition());
    ASSERT_NE(g->workAreas().find("avail"), nullptr);
    dialogs.answer(Answer::Yes);

    ResetAvail(*g, [](shell::Globals&) { return true; });

    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/2/-1 sub 0/0\n"
                                   "03/05/2027 TENT 1/2/-1 sub 0/0\n");
    engine::OpenTable t(data, data::Avail::kTable);
    std::string prior;
    for (t.goTop(); !t.eof(); t.skip())
        prior += whole(t.number(data::Avail::prioravail)) + " ";
    // One tent against 2 booked leaves -1 on both days, and this replaces the old prior figures as
    // the base for the next reset.
    EXPECT_EQ(prior, "-1 -1 ");
    engine::OpenTable x(data, "XSubRent");
    std::string logged;
    for (x.goTop(); !x.eof(); x.skip())
        logged += platform::formatDate(x.date(data::Avail::date)) + " " +
                  whole(x.number(data::Avail::available)) + "/" +
                  whole(x.number(data::Avail::prioravail)) + " " +
                  platform::formatDate(x.date(data::XSubRent::xsubdate)) + "\n";
    // The log shows the new shortage over the old one for days where it shrank: -1 after -4, then
    // -1 after -2. The 6th has no rebuilt row and is not logged.
    EXPECT_EQ(logged, "03/04/2027 -1/-4 03/01/2027\n"
                      "03/05/2027 -1/-2 03/01/2027\n");
}

TEST_F(RebuildTest, RefusedResetsChangeNothing) {
    struct Case {
        const char* name;
        bool multiSite;
        const char* startMode;
        std::optional<Answer> answer;
        const char* transcript;
    } cases[] = {
        {"multi-site", true, "RENT", std::nullopt,
         "message \"Operation Needs to be done before restarting this program.\" [Ok] End this "
         "program and reset availability with the icon of the multi-site availability "
         "program. -> Ok\n"},
        {"not in RENT mode", false, "SALE", std::nullopt,
         "message \"Reset Availability of All Items.\" [Ok] Cannot set availability by date "
         "when not in RENT mode. / Nothing was changed. -> Ok\n"},
        {"the user stops", false, "RENT", Answer::No,
         "message \"Check status of other users.\" [YesNo] No one else may be using ANY Zentu "
         "program while you do this. / About to set availability for every active item. / Do "
         "you want to continue -> No\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
        addLine("0000101", 1, {"TENT", 1});
        // This booking has no saved order, while order 0000101 is saved but not booked. A rebuild
        // would drop the first and add the second, so unchanged text shows that none ran.
        bookLine("", "CHAIR", day(3, 4), day(3, 4), 2);
        const std::string before = days(data, "Avail") + sortedDetails();
        g->gvMultiSite = c.multiSite;
        g->gvStartMode = c.startMode;
        if (c.answer)
            dialogs.answer(*c.answer);
        ResetAvail(*g, [](shell::Globals&) { return true; });
        EXPECT_EQ(days(data, "Avail") + sortedDetails(), before);
        EXPECT_EQ(dialogs.transcript(), c.transcript);
    }
}

TEST_F(RebuildTest, ResetAwayFromTheInventoryFolderEndsTheProgram) {
    bookLine("", "CHAIR", day(3, 4), day(3, 4), 2);
    const std::string before = days(data, "Avail");
    // With the inventory folder elsewhere, ResetAvail tells the user and throws before it asks for
    // confirmation, so no answer is queued.
    g->IDataDir = "central\\data\\";
    EXPECT_THROW(ResetAvail(*g, {}), shell::ProgramEnd);
    EXPECT_EQ(dialogs.transcript(), "message \"Shutting down.\" [Ok] Availability needs to be "
                                    "reset.  Run OE at the central data location. -> Ok\n");
    EXPECT_EQ(days(data, "Avail"), before);
}

TEST_F(RebuildTest, AnotherWorkstationInTheOrdersStopsRebuildAndRecount) {
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
    addLine("0000101", 1, {"TENT", 1});
    bookLine("", "CHAIR", day(3, 4), day(3, 4), 2);
    setItemCommitted("CHAIR", 7, "RENT");
    const std::string before = state();
    const std::filesystem::path dataPath = data->folder();
    // A real second process holds Order open. It sends R once the table is open and then waits in
    // receive, so the table stays in use while both repairs are tried.
    engine::testing::ChildProcess other([&](engine::testing::ParentChannel& channel) {
        engine::OpenTable held(engine::Store::open(dataPath, false), data::Order::kTable);
        channel.send('R');
        channel.receive();
    });
    ASSERT_EQ(other.receive(), 'R');

    EXPECT_EQ(ReAvail(*g, quiet()), RebuildOutcome::Refused);
    EXPECT_FALSE(ReCommit(*g));
    EXPECT_EQ(state(), before);
    const std::string told =
        "message \"This procedure requires exclusive use of the availabilty files.\" [Ok] "
        "Another workstation is using Order. / Everyone else must leave Order Entry. / Nothing "
        "was changed. -> Ok\n";
    EXPECT_EQ(dialogs.transcript(), told + told);
    // A refused repair must leave Invt in shared mode, or other workstations could not use it.
    EXPECT_EQ(g->workAreas().find("invt")->mode(), engine::UseMode::Shared);
}

// NAPKIN ends at 5 - 2 + 1 = 4, with the old 50 discarded: letter case in the category does not
// matter, and an empty category counts as a sale. GHOST has no inventory row, the TABLE line is
// marked nodeplete and CHAIR is a rental, so none of them adds anything. A quote, an empty status
// or a cleared value of N keeps the whole order out.
TEST_F(RebuildTest, RecountFollowsTheSaleLinesOfOpenOrders) {
    addItem(data, "NAPKIN", "Paper napkin", 500);
    setItemCommitted("NAPKIN", 50, "SALE");
    setItemCommitted("CHAIR", 4, "RENT");
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
    addLine("0000101", 1, {"NAPKIN", 5, "SALE"});
    addLine("0000101", 2, {"NAPKIN", -2, "sale"});
    addLine("0000101", 3, {"GHOST", 5, "SALE"});
    addLine("0000101", 4, {"CHAIR", 3, "rent"});
    addOrder("0000102", " ", "PICKED", day(3, 4), day(3, 4));
    addLine("0000102", 1, {"NAPKIN", 1, ""});
    addLine("0000102", 2, {"TABLE", 8, "SALE", "", 0, 0, true});
    addOrder("0000103", "Y", "QUOTE", day(3, 4), day(3, 4));
    addLine("0000103", 1, {"NAPKIN", 100, "SALE"});
    addOrder("0000104", "Y", "", day(3, 4), day(3, 4));
    addLine("0000104", 1, {"NAPKIN", 100, "SALE"});
    addOrder("0000105", "N", "PLACED", day(3, 4), day(3, 4));
    addLine("0000105", 1, {"TENT", 100, "SALE"});

    EXPECT_TRUE(ReCommit(*g));
    EXPECT_EQ(committed(), "CHAIR 0\nNAPKIN 4\nTABLE 0\nTENT 0\n");
    EXPECT_EQ(dialogs.transcript(), "note All done. (kept shown)\n");
}

// Start-up resets when the availability tables cannot be opened: a lost table is made anew.
TEST_F(RebuildTest, ResetMakesLostTablesAnew) {
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
    addLine("0000101", 1, {"TENT", 1});
    data->eraseTable(data::AvailDtl::kTable);
    dialogs.answer(Answer::Yes);
    ResetAvail(*g, {});
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/1/0 sub 0/0\n");
    EXPECT_EQ(sortedDetails(), "03/04/2027 TENT [0000101] 1 sub 0/0\n");
    // The new table must be back in its work area, shared and in this index order, for the code
    // that runs after the reset.
    EXPECT_EQ(g->workAreas().find("availdtl")->order(), "dtpartord");
    EXPECT_EQ(g->workAreas().find("availdtl")->mode(), engine::UseMode::Shared);
}

TEST_F(RebuildTest, MenuBarsRunTheResetsAfterTheWorkingOrderIsSettled) {
    addOrder("0000101", "Y", "PLACED", day(3, 4), day(3, 4));
    addLine("0000101", 1, {"TENT", 1});
    setItemCommitted("CHAIR", 7, "SALE");
    bool settled = false;
    shell::ProcedureRegistry registry;
    // The callback reads settled by reference at each run, so the flag can change later without
    // registering again.
    registerAvailabilityProcedures(registry, *g, [&](shell::Globals&) { return settled; });

    // run returns true even while the order is unsettled, so only the tables show whether a reset
    // took place. The lower-case name finds its procedure as well.
    EXPECT_TRUE(registry.run("ResetCommit"));
    EXPECT_TRUE(registry.run("resetavail"));
    EXPECT_EQ(committed(), "CHAIR 7\nTABLE 0\nTENT 0\n");
    EXPECT_EQ(days(data, "Avail"), "");

    settled = true;
    // The answer is queued only now because the unsettled runs must stop before asking.
    // ResetCommit asks nothing, so ResetAvail receives it.
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(registry.run("ResetCommit"));
    EXPECT_TRUE(registry.run("ResetAvail"));
    EXPECT_EQ(committed(), "CHAIR 0\nTABLE 0\nTENT 0\n");
    EXPECT_EQ(days(data, "Avail"), "03/04/2027 TENT 1/1/0 sub 0/0\n");
}

} // namespace
} // namespace zentu::availability::test
