// Processing orders for picking: the batch number, the orders of the batch, its documents and
// the statuses set, whole or not at all.
#include "printing_fixture.h"

#include "printing/heading_lines.h"
#include "printing/printing_procedures.h"
#include "printing/prt_pick.h"

#include "data/customers.h"

#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <QBuffer>
#include <QImage>

namespace zentu::printing::test {
namespace {

using platform::Answer;

// Each text item ends with a newline, so a search matches within one item and can't run two
// neighbouring items together.
std::string documentText(const report::Document& document) {
    std::string out;
    for (const report::TextItem& item : report::captureText(document)) {
        out += item.text + "\n";
    }
    return out;
}

// Wraps after 999 to 000, starts at 001 when the last number is blank, and pads a short number, so
// 7 gives 008.
TEST(NextBatchNumber, FollowsTheLastNumberInThreeDigits) {
    const struct {
        const char* last;
        const char* next;
    } cases[] = {{"041", "042"}, {"999", "000"}, {"", "001"}, {"  ", "001"}, {"7", "008"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(nextBatchNumber(c.last), c.next);
    }
}

// Runs PrtPick over seven orders and checks three things: what the dialogs said, which documents
// the presenter recorded, and what was left in the order and company tables. The scripted answers
// must be queued before the run, in the order the questions come.
class PickBatch : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->ctrldir = g->datadir;
        g->gvDoProd2 = true; // as after the selection: the dates are not asked again
        set(d::MiscData::kTable,
            {{d::MiscData::stdt, Value(day(20))}, {d::MiscData::endt, Value(day(21))}});
        set("co_ctrl", {{d::CoCtrl::batchnum, Value("041")}});
        // Out 06/20: cleared PLACED flagged, held PLACED flagged, QUOTE flagged, PLACED not
        // flagged; out 06/21: cleared PICKED flagged (batch 030), CANCELLED flagged;
        // out 06/22: PLACED flagged, after the range.
        order("0000501", 20, "PLACED", "Y", "Y", {{"CHAIR", 2}, {"TABLE", 1}});
        // Held but flagged: this order still joins the batch, which shows that the pick flag and
        // the PLACED status decide, not the cleared field.
        order("0000502", 20, "PLACED", "", "Y", {{"CHAIR", 3}});
        order("0000503", 20, "QUOTE", "Y", "Y", {{"CHAIR", 5}});
        order("0000504", 20, "PLACED", "Y", "", {{"TABLE", 4}});
        order("0000505", 21, "PICKED", "Y", "Y", {{"TABLE", 6}});
        set(d::Order::kTable, {{d::Order::batchnum, Value("030")}});
        order("0000506", 21, "CANCELLED", "Y", "Y", {{"CHAIR", 1}});
        order("0000507", 22, "PLACED", "Y", "Y", {{"CHAIR", 9}});
        // PrtPick runs this procedure after the copies are printed and before the statuses are
        // written. The tests use it as their way in, to change records or arm a write failure at
        // exactly that moment.
        procedures.add("MkLkVars", [this] {
            // Calling an empty std::function throws, so tests that set no hook must pass through
            // here without a call.
            if (betweenPrintAndStatus) {
                betweenPrintAndStatus();
            }
        });
        prints.printing = &services;
        prints.down.procedures = &procedures;
        prints.down.openWorkingSet = [this](shell::Globals&) { openWorkingSet(); };
        // Previews go to the recording presenter, which is where the tests later find the
        // documents and count the runs.
        prints.preview = [this](const report::Document& pages) {
            presenter->preview(pages, *writer);
        };
    }

    static engine::Date day(int d) { return engine::Date::fromYmd(2026, 6, d); }

    // Each order totals 100.00 and is billed to "Party " plus its number, so batch totals and
    // company names in the documents can be worked out from the order numbers.
    void order(const std::string& number, int out, const char* status, const char* cleared,
               const char* pick, const std::vector<Line>& lines) {
        addOrder(number,
                 {{d::Order::status, Value(status)},
                  {d::Order::cleared, Value(cleared)},
                  {d::Order::pick, Value(pick)},
                  {d::Order::toshipdt, Value(day(out))},
                  {d::Order::billco, Value("Party " + number)},
                  {d::Order::ordtot, Value(100.0)}},
                 lines);
    }

    void openWorkingSet() {
        auto& areas = g->workAreas();
        areas.use(data, d::Order::kTable);
        areas.use(data, d::OrdItem::kTable);
        areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                  "co_ctrl");
        areas.use(data, d::WS::kTable);
        areas.use(temp, d::MiscData::kTable);
        // These three are read as single records, so they are placed on their first record once
        // opened.
        for (std::string_view alias :
             {std::string_view("co_ctrl"), d::WS::kTable, d::MiscData::kTable}) {
            areas.required(alias).goTop();
        }
    }

    // The orders in number order: "number status batch pickdt" per line.
    std::string orders() {
        OpenTable& o = table(d::Order::kTable);
        // Sets the order explicitly, because the listing must not depend on whichever index the
        // run left active.
        o.setOrder("ordernumbr");
        std::string out;
        for (o.goTop(); !o.eof(); o.skip()) {
            // Status and batch are trimmed but their separators stay, so an order without a batch
            // shows two blanks before the pick date, as in "0000501 PLACED  -".
            out += o.text(d::Order::ordernumbr) + " " +
                   std::string(engine::trim(o.text(d::Order::status))) + " " +
                   std::string(engine::trim(o.text(d::Order::batchnum))) + " " +
                   (o.date(d::Order::pickdt).isEmpty() ? "-" : o.date(d::Order::pickdt).ymd8()) +
                   "\n";
        }
        return out;
    }

    // Shows the two numbers kept in the company record: batchnum, the last batch finished, and
    // nwbatchnum, the one claimed by a run still under way. Nothing follows "in process " when no
    // batch is claimed.
    std::string counters() {
        OpenTable& co = company();
        co.goTop();
        return "last " + std::string(engine::trim(co.text(d::CoCtrl::batchnum))) + ", in process " +
               std::string(engine::trim(co.text(d::CoCtrl::nwbatchnum)));
    }

    // The answers of a standard run: picked orders, overview, summary, statuses.
    void answerRun(Answer picked, Answer overview, Answer summary, Answer status) {
        for (Answer a : {picked, overview, summary, status}) {
            dialogs.answer(a);
        }
    }

    // Declared before prints, which holds a pointer to it; members are destroyed in reverse order,
    // so the registry outlives that pointer.
    shell::ProcedureRegistry procedures;
    WindowsDownPrints prints;
    std::function<void()> betweenPrintAndStatus;
};

// What orders() returns for the data from SetUp. 0000505 already has batch 030 but no pick date,
// so restamping it shows in both columns.
constexpr const char* kUntouched = "0000501 PLACED  -\n"
                                   "0000502 PLACED  -\n"
                                   "0000503 QUOTE  -\n"
                                   "0000504 PLACED  -\n"
                                   "0000505 PICKED 030 -\n"
                                   "0000506 CANCELLED  -\n"
                                   "0000507 PLACED  -\n";

// With picked orders left out, 0000501 and 0000502 are stamped with 042, the number after 041. The
// pick date is 06/15, not the orders' out date of 06/20. Once the statuses are written, 042
// becomes the last number and the claim is cleared.
TEST_F(PickBatch, FlaggedPlacedOrdersOfTheRangeBecomeOneBatch) {
    answerRun(Answer::No, Answer::Yes, Answer::Yes, Answer::Yes);
    PrtPick(*g, prints);
    EXPECT_EQ(orders(), "0000501 PICKED 042 20260615\n"
                        "0000502 PICKED 042 20260615\n"
                        "0000503 QUOTE  -\n"
                        "0000504 PLACED  -\n"
                        "0000505 PICKED 030 -\n"
                        "0000506 CANCELLED  -\n"
                        "0000507 PLACED  -\n");
    EXPECT_EQ(counters(), "last 042, in process ");
    EXPECT_EQ(presenter->runs.size(), 3u); // pick lists, overview, summary
    const std::string picks = documentText(presenter->documents.at(0));
    EXPECT_NE(picks.find("0000501"), std::string::npos);
    EXPECT_NE(picks.find("0000502"), std::string::npos);
    EXPECT_EQ(picks.find("0000504"), std::string::npos);
    EXPECT_NE(picks.find("042"), std::string::npos);
    // Two orders of 100.00 each make the overview's total.
    EXPECT_NE(documentText(presenter->documents.at(1)).find("$200.00"), std::string::npos);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Answering Yes to the first question brings in 0000505, which moves from batch 030 to 042. It
// goes out on 06/21, so the end date belongs to the range. Overview and summary are declined here,
// and the statuses are set all the same.
TEST_F(PickBatch, IncludingPickedOrdersRestampsThem) {
    answerRun(Answer::Yes, Answer::No, Answer::No, Answer::Yes);
    PrtPick(*g, prints);
    EXPECT_EQ(orders(), "0000501 PICKED 042 20260615\n"
                        "0000502 PICKED 042 20260615\n"
                        "0000503 QUOTE  -\n"
                        "0000504 PLACED  -\n"
                        "0000505 PICKED 042 20260615\n"
                        "0000506 CANCELLED  -\n"
                        "0000507 PLACED  -\n");
}

// The number is claimed before printing but becomes the last number only with the statuses.
// Declining them gives it back, so the next run gets 042 again.
TEST_F(PickBatch, StatusDeclinedLeavesOrdersAndFreesTheNumber) {
    answerRun(Answer::No, Answer::No, Answer::No, Answer::No);
    PrtPick(*g, prints);
    EXPECT_EQ(orders(), kUntouched);
    EXPECT_EQ(counters(), "last 041, in process ");
}

// Three ways to stop before a number is claimed. A start of 22 with an end of 21 stops before any
// question, so no answer is scripted; the other two first ask about picked orders. Days 23 to 24
// lie after the last order, on 22; days 10 to 12 lie before the first, on 20.
TEST_F(PickBatch, EndsEarlyWithNothingClaimed) {
    const struct {
        const char* name;
        int start, end;
        std::vector<Answer> answers;
        std::string said;
    } cases[] = {
        {"range not set", 22, 21, {}, "Dates need to be set."},
        {"after the range", 23, 24, {Answer::No}, "No cleared orders found. End of file"},
        {"first date after", 10, 12, {Answer::No}, "First date found is 06/20/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the search below.
        dialogs.clearTranscript();
        set(d::MiscData::kTable,
            {{d::MiscData::stdt, Value(day(c.start))}, {d::MiscData::endt, Value(day(c.end))}});
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        g->gvDoProd2 = true;
        PrtPick(*g, prints);
        EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos) << dialogs.transcript();
        EXPECT_EQ(counters(), "last 041, in process ");
        EXPECT_EQ(orders(), kUntouched);
    }
}

// A number left in nwbatchnum makes the run ask before claiming. Declining keeps 007 in process
// and changes nothing. Accepting replaces it with 042, which follows the last number 041 and not
// the abandoned 007.
TEST_F(PickBatch, BatchInProcessIsAskedAbout) {
    set("co_ctrl", {{d::CoCtrl::nwbatchnum, Value("007")}});
    dialogs.answer(Answer::No);
    dialogs.pressKey();
    PrtPick(*g, prints);
    EXPECT_NE(dialogs.transcript().find("System shows batch 007 is still in porcess."),
              std::string::npos)
        << dialogs.transcript();
    EXPECT_NE(dialogs.transcript().find("New Batch will be 042.  Accept this batch number"),
              std::string::npos);
    EXPECT_NE(dialogs.transcript().find("NOT CLEARING batch in process."), std::string::npos);
    EXPECT_EQ(counters(), "last 041, in process 007");

    // Accepts the new number; this question comes before the four of a standard run.
    dialogs.answer(Answer::Yes);
    answerRun(Answer::No, Answer::No, Answer::No, Answer::Yes);
    g->gvDoProd2 = true;
    PrtPick(*g, prints);
    EXPECT_EQ(counters(), "last 042, in process ");
}

// A claim is written to the shared company record, so a second program with its own work areas
// sees 042 and is asked about it. Declining there gives it no number.
TEST_F(PickBatch, ASecondRunStartingMeanwhileFindsTheClaim) {
    EXPECT_EQ(claimBatchNumber(*g), "042");
    // Another workstation's program, over the same company record.
    platform::ScriptedDialogs otherDialogs;
    shell::Globals other(otherDialogs, platform::Environment(), g->paths().resolve(""));
    // Opens the same data directory shared, as the first program does, so both work on one company
    // record.
    other.workAreas().use(engine::Store::open(g->paths().resolve(g->datadir)), d::CoCtrl::kTable,
                          engine::UseMode::Shared, engine::Buffering::Row, "co_ctrl");
    otherDialogs.answer(Answer::No);
    otherDialogs.pressKey();
    EXPECT_EQ(claimBatchNumber(other), "");
    EXPECT_NE(otherDialogs.transcript().find("System shows batch 042 is still in porcess."),
              std::string::npos)
        << otherDialogs.transcript();
    // Claiming left the last number at 041, so freeing has only the claim to clear.
    freeBatchNumber(*g, "042");
    EXPECT_EQ(counters(), "last 041, in process ");
}

// An order is stamped only if it was among the copies and is still flagged when the statuses are
// written. 0000501 fails the second test and 0000504 the first, which leaves 0000502.
TEST_F(PickBatch, OnlyCopiesStillFlaggedAreStamped) {
    // Between the copies and the statuses: 0000501 is unflagged and 0000504 flagged elsewhere.
    betweenPrintAndStatus = [this] {
        OpenTable& o = table(d::Order::kTable);
        // The seeks below look up order numbers, so this index has to be active first.
        o.setOrder("ordernumbr");
        o.seek(Value("0000501"), engine::SeekMode::Exact);
        o.replace(d::Order::pick, Value(""));
        o.update();
        o.seek(Value("0000504"), engine::SeekMode::Exact);
        o.replace(d::Order::pick, Value("Y"));
        o.update();
    };
    answerRun(Answer::No, Answer::No, Answer::No, Answer::Yes);
    PrtPick(*g, prints);
    EXPECT_EQ(orders(), "0000501 PLACED  -\n"
                        "0000502 PICKED 042 20260615\n"
                        "0000503 QUOTE  -\n"
                        "0000504 PLACED  -\n"
                        "0000505 PICKED 030 -\n"
                        "0000506 CANCELLED  -\n"
                        "0000507 PLACED  -\n");
    EXPECT_EQ(counters(), "last 042, in process ");
}

// When every order has lost its flag by the time of the statuses, the run says so and frees the
// number: 042 would otherwise be used up by a batch without orders.
TEST_F(PickBatch, NoneLeftToStampUsesNoNumber) {
    betweenPrintAndStatus = [this] {
        OpenTable& o = table(d::Order::kTable);
        for (o.goTop(); !o.eof(); o.skip()) {
            o.replace(d::Order::pick, Value(""));
            o.update();
        }
    };
    answerRun(Answer::No, Answer::No, Answer::No, Answer::Yes);
    PrtPick(*g, prints);
    EXPECT_NE(dialogs.transcript().find("No order of this batch could be set to PICKED."),
              std::string::npos);
    EXPECT_EQ(counters(), "last 041, in process ");
}

TEST_F(PickBatch, AFailedStatusWriteKeepsTheOrdersDoneAndTheBatchInProcess) {
    // Three orders to stamp (picked ones included); the third write fails.
    betweenPrintAndStatus = [this] { data->failNthWrite(3); };
    answerRun(Answer::Yes, Answer::No, Answer::No, Answer::Yes);
    EXPECT_THROW(PrtPick(*g, prints), engine::GeneralFailure);
    // Disarms the failure before the tables are used again.
    data->failNthWrite(0);
    EXPECT_EQ(orders(), "0000501 PICKED 042 20260615\n"
                        "0000502 PICKED 042 20260615\n"
                        "0000503 QUOTE  -\n"
                        "0000504 PLACED  -\n"
                        "0000505 PICKED 030 -\n"
                        "0000506 CANCELLED  -\n"
                        "0000507 PLACED  -\n");
    // Two orders already carry 042, so the number can't be given back, and it isn't the last
    // number either as the batch is unfinished. It stays in process for the next run to ask about.
    EXPECT_EQ(counters(), "last 041, in process 042");

    // The next run asks about the unfinished batch; cleared, it gives the same number again.
    betweenPrintAndStatus = nullptr;
    dialogs.clearTranscript();
    dialogs.answer(Answer::Yes);
    // Yes to the first question matters here: 0000501 and 0000502 are PICKED since the failed run
    // and would be left out otherwise.
    answerRun(Answer::Yes, Answer::No, Answer::No, Answer::Yes);
    g->gvDoProd2 = true;
    PrtPick(*g, prints);
    EXPECT_NE(dialogs.transcript().find("System shows batch 042 is still in porcess."),
              std::string::npos)
        << dialogs.transcript();
    EXPECT_EQ(counters(), "last 042, in process ");
}

// The counterpart of the test above: with the first stamp failing, no order carries 042, so the
// claim is cleared although the exception still reaches the caller.
TEST_F(PickBatch, AFailureBeforeAnyOrderIsStampedFreesTheNumber) {
    betweenPrintAndStatus = [this] { data->failNthWrite(1); };
    answerRun(Answer::No, Answer::No, Answer::No, Answer::Yes);
    EXPECT_THROW(PrtPick(*g, prints), engine::GeneralFailure);
    data->failNthWrite(0);
    EXPECT_EQ(orders(), kUntouched);
    EXPECT_EQ(counters(), "last 041, in process ");
}

TEST_F(PickBatch, TheBarAsksForTheDatesAndLetsTheWorkingOrderGoFirst) {
    shell::ProcedureRegistry menu;
    bool mayGo = false;
    // The callback captures mayGo by reference, so setting it later changes the outcome without
    // registering the procedures again.
    registerProduction(menu, *g, prints, [&mayGo](shell::Globals&) { return mayGo; }, {});
    // Unlike in SetUp, the dates have not been settled, so the run has to ask about them.
    g->gvDoProd2 = false;
    menu.run("ProcessOrdersForPicking");
    // While the working order may not be left, the menu entry ends without asking anything.
    EXPECT_EQ(dialogs.transcript(), "");
    mayGo = true;
    dialogs.answer(Answer::No);
    menu.run("ProcessOrdersForPicking");
    EXPECT_NE(dialogs.transcript().find("Use dates 06/20/2026 - 06/21/2026"), std::string::npos)
        << dialogs.transcript();
    EXPECT_EQ(counters(), "last 041, in process ");
}

// The client edition: what the production printing controls chose, printed order by order.
class ClientPickBatch : public PickBatch {
protected:
    void SetUp() override {
        PickBatch::SetUp();
        // Switches PrtPick to the client edition, which opens the NaltoPrd controls and prints
        // invoices and tickets in place of the pick lists.
        g->gvNaltoAcct = true;
        g->devmode = true; // previews in place of the printer, so that the runs are recorded
        data->createTable(d::AcctInfo::definition());
        prints.down.windows = &windows;
        // Orders go out by date, company and last name: 0000502 before 0000501.
        OpenTable& o = table(d::Order::kTable);
        // Both orders go out on 06/20, so the company decides: "Aspen Hall" sorts before "Party
        // 0000501".
        o.setOrder("ordernumbr");
        o.seek(Value("0000502"), engine::SeekMode::Exact);
        o.replace(d::Order::billco, Value("Aspen Hall"));
        o.update();
    }

    // The controls answer `copies` and `format` when they open.
    void choose(int copies, const char* format) {
        // Replaces any earlier opener for this window. The format is captured as a pointer, so it
        // must still be valid when the window opens; the string literals passed here are.
        windows.setOpener("NaltoPrd", [this, copies, format] {
            ++controlsOpened;
            g->IvcCopies = copies;
            g->NaltoIvcFormat = format;
        });
    }

    // Tags each recorded document with an order it mentions. 0000502 is looked for first, so a
    // summary listing both orders is also tagged ":502"; the tag ":501" means that 0000502 is
    // absent.
    std::vector<std::string> runNames() const {
        std::vector<std::string> names;
        for (const report::Document& document : presenter->documents) {
            names.push_back(document.name + (documentText(document).find("0000502") !=
                                                      std::string::npos
                                                  ? ":502"
                                                  : documentText(document).find("0000501") !=
                                                            std::string::npos
                                                        ? ":501"
                                                        : ""));
        }
        return names;
    }

    ui::WindowRegistry windows;
    int controlsOpened = 0;
};

// Two copies for each of two orders make four invoices, grouped by order and not by copy. Two
// delivery tickets and one summary follow, seven documents in all.
TEST_F(ClientPickBatch, ChosenInvoicesAndTicketsPrintForEachOrderInTurn) {
    choose(2, "1");
    dialogs.answer(Answer::No);  // orders already picked
    dialogs.pressKey();          // developer mode's note
    dialogs.answer(Answer::Yes); // delivery tickets
    dialogs.answer(Answer::No);  // pick-up tickets
    dialogs.answer(Answer::Yes); // summary
    dialogs.answer(Answer::Yes); // statuses
    PrtPick(*g, prints);
    // The controls open once for the whole batch, not once for each order.
    EXPECT_EQ(controlsOpened, 1);
    EXPECT_EQ(runNames(), (std::vector<std::string>{"NaltoIvc:502", "NaltoIvc:502", "NaltoIvc:501",
                                                    "NaltoIvc:501", "Naltodlv:502", "Naltodlv:501",
                                                    "NaltoPks:502"}));
    EXPECT_NE(dialogs.transcript().find("Development Mode will cause previews to appear."),
              std::string::npos);
    EXPECT_EQ(counters(), "last 042, in process ");
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
}

// In these cases the run asks only about picked orders, then ends with the orders untouched and
// the number freed. Summary only still prints its one document, without asking.
TEST_F(ClientPickBatch, ChoicesThatSetNoStatus) {
    const struct {
        const char* name;
        bool controls;
        int copies;
        const char* format;
        std::vector<Answer> answers;
        std::vector<std::string> runs;
    } cases[] = {
        {"no controls", false, 1, "1", {Answer::No}, {}},
        {"abandon", true, 0, "0", {Answer::No}, {}},
        {"summary only", true, 9, "9", {Answer::No}, {"NaltoPks:502"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->documents.clear();
        // Removes the opener left by the previous case, so that "no controls" holds wherever it
        // stands in the table.
        windows.setOpener("NaltoPrd", {});
        if (c.controls) {
            choose(c.copies, c.format);
        }
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        g->gvDoProd2 = true;
        PrtPick(*g, prints);
        EXPECT_EQ(runNames(), c.runs);
        EXPECT_EQ(orders(), kUntouched);
        EXPECT_EQ(counters(), "last 041, in process ");
        EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
    }
}

// Here a copies value of 3 prints no invoice, yet the run goes on to the tickets and the statuses.
// The answers are: picked orders, delivery tickets, pick-up tickets, summary, statuses.
TEST_F(ClientPickBatch, NoTimesStillOffersTheTicketsAndTheStatuses) {
    choose(3, "2");
    for (Answer a : {Answer::No, Answer::No, Answer::Yes, Answer::No, Answer::Yes}) {
        dialogs.answer(a);
    }
    dialogs.pressKey();
    PrtPick(*g, prints);
    EXPECT_EQ(runNames(), (std::vector<std::string>{"NaltoPku:502", "NaltoPku:501"}));
    EXPECT_EQ(counters(), "last 042, in process ");
}

// The format picks the full or half page, and the presence of the pictures table picks the
// variant. The cases with pictures must come first, because the table, once erased, isn't created
// again.
TEST_F(ClientPickBatch, TheInvoiceLayoutFollowsTheFormatAndThePictures) {
    const struct {
        const char* format;
        bool pictures;
        const char* layout;
    } cases[] = {{"1", true, "NaltoIvc"},
                 {"2", true, "NaltoEI"},
                 {"1", false, "NalIvcnp"},
                 {"2", false, "NalEInp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.pictures ? " with" : " without"));
        // The second case without pictures finds the table already gone, hence the check. It is
        // closed in the work areas before it is erased.
        if (!c.pictures && data->hasTable(d::Pictures::kTable)) {
            g->workAreas().close(d::Pictures::kTable);
            data->eraseTable(d::Pictures::kTable);
        }
        presenter->documents.clear();
        choose(1, c.format);
        // The last No declines the statuses. The orders stay PLACED, so the next case, which also
        // leaves out picked orders, finds them again.
        for (Answer a : {Answer::No, Answer::No, Answer::No, Answer::No, Answer::No}) {
            dialogs.answer(a);
        }
        dialogs.pressKey();
        g->gvDoProd2 = true;
        PrtPick(*g, prints);
        // One invoice for each order; tickets and summary were declined.
        ASSERT_EQ(presenter->documents.size(), 2u);
        EXPECT_EQ(presenter->documents.at(0).name, c.layout);
    }
}

// With the prompt switched on, the printer chosen serves this request only: the output lands in
// the PDF folder, and the current printer is "Front Desk" again afterwards.
TEST_F(PickBatch, WithThePrinterPromptTheListsPrintOnTheChosenPrinter) {
    set("co_ctrl", {{d::CoCtrl::prodprom, Value(true)}});
    printers->select("Front Desk");
    answerRun(Answer::No, Answer::No, Answer::No, Answer::No);
    dialogs.answerChoice(3); // the PDF printer, last of the installed ones
    PrtPick(*g, prints);
    EXPECT_NE(dialogs.transcript().find("Select Printer to use for this request"),
              std::string::npos)
        << dialogs.transcript();
    // The order of the two checks matters, since is_empty throws for a path that doesn't exist.
    EXPECT_TRUE(std::filesystem::exists(pdfFolder) && !std::filesystem::is_empty(pdfFolder));
    EXPECT_EQ(printers->current(), "Front Desk");
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
}

// The statuses are declined, yet the lists show batch 042 and the summary shows PICKED: the
// documents are made before the statuses are asked about.
TEST_F(PickBatch, TheBatchDocumentsReadBackFromPdf) {
    answerRun(Answer::No, Answer::Yes, Answer::Yes, Answer::No);
    PrtPick(*g, prints);
    ASSERT_EQ(presenter->documents.size(), 3u);
    const std::string lists = readBackPdf(presenter->documents[0], pdfFolder / "prepickx.pdf");
    const std::string overview = readBackPdf(presenter->documents[1], pdfFolder / "ProdComp.pdf");
    const std::string summary = readBackPdf(presenter->documents[2], pdfFolder / "picksum.pdf");
    // A list an order under the batch it goes out in; the order not flagged is on none.
    EXPECT_NE(lists.find("Batch 042\n PICK LIST\n Order # 0000501"), std::string::npos) << lists;
    EXPECT_NE(lists.find("Batch 042\n PICK LIST\n Order # 0000502"), std::string::npos) << lists;
    EXPECT_NE(lists.find(" 2 CHAIR\n 1 TABLE\n"), std::string::npos) << lists;
    EXPECT_EQ(lists.find("0000504"), std::string::npos) << lists;
    EXPECT_NE(overview.find("0000501 06/20/2026 Party 0000501 Batch 042 $100.00\n 2 CHAIR\n"
                            " 1 TABLE\n0000502 06/20/2026 Party 0000502 Batch 042 $100.00\n"
                            " 3 CHAIR\n Grand Total $200.00"),
              std::string::npos)
        << overview;
    EXPECT_NE(summary.find("ORDERS PRINTED IN THIS BATCH Batch 042\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("06/20/2026 0000501 PICKED Party 0000501 100.00\n"
                           "06/20/2026 0000502 PICKED Party 0000502 100.00\n"
                           "Orders 2 Total 200.00"),
              std::string::npos)
        << summary;
}

TEST_F(ClientPickBatch, TheHalfPageInvoiceReadsBackFromPdf) {
    CoAddr(*g);
    choose(1, "1");
    for (Answer a : {Answer::No, Answer::No, Answer::No, Answer::No, Answer::No}) {
        dialogs.answer(a);
    }
    dialogs.pressKey();
    PrtPick(*g, prints);
    ASSERT_EQ(presenter->documents.size(), 2u);
    const report::Document& first = presenter->documents[0];
    // Half of a letter page, which is 11 inches or 792 points high.
    EXPECT_EQ(first.pageHeight, 396);
    const std::string text = readBackPdf(first, pdfFolder / "NaltoIvc.pdf");
    for (const char* shown : {"Fennwick Party Rentals INVOICE\n", "Order # 0000502", "Aspen Hall",
                              " 3 CHAIR\n", "Total $100.00", "Page 1 of 1"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    }
    // Each order has its own document, and the first belongs to 0000502.
    EXPECT_EQ(text.find("0000501"), std::string::npos) << text;
}

TEST_F(ClientPickBatch, OutsideDeveloperModeTheDocumentsGoStraightToThePrinter) {
    g->devmode = false;
    printers->select("PDF995");
    choose(2, "1");
    // Picked orders, delivery tickets, pick-up tickets, summary, statuses.
    for (Answer a : {Answer::No, Answer::No, Answer::Yes, Answer::Yes, Answer::No}) {
        dialogs.answer(a);
    }
    PrtPick(*g, prints);
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
    // Two invoices for each order and a pick-up ticket each, none previewed; the summary is.
    std::size_t made = 0;
    for (const std::string& line : dialogs.lines()) {
        made += line.find("PDF file made.") != std::string::npos ? 1 : 0;
    }
    // Two orders with two invoices each give four files made, and two pick-up tickets bring them
    // to six.
    EXPECT_EQ(made, 6u) << dialogs.transcript();
    EXPECT_EQ(runNames(), std::vector<std::string>{"NaltoPks:502"});
    EXPECT_EQ(dialogs.transcript().find("Development Mode"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pdfFolder / "NaltoIvc.pdf"));
    EXPECT_TRUE(std::filesystem::exists(pdfFolder / "NaltoPku.pdf"));
    EXPECT_FALSE(std::filesystem::exists(pdfFolder / "Naltodlv.pdf"));
    EXPECT_EQ(orders(), kUntouched);
}

TEST_F(ClientPickBatch, TheLogoIsThePictureOfItsFormat) {
    // Pictures of 10 and 20 pixels wide: the half page takes the first, the full page the
    // second, and the first when there is no second; none at all prints no picture.
    const auto addPicture = [this](int width) {
        QImage logo(width, 8, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray png;
        // The buffer writes the encoded picture into png in memory, so no file is needed.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        OpenTable pictures(data, d::Pictures::kTable);
        pictures.appendBlank();
        // The size is passed explicitly because PNG data contains zero bytes, at which a string
        // built from the pointer alone would end.
        pictures.replace(d::Pictures::picture,
                         Value(engine::Value::Bytes{std::string(png.constData(), png.size())}));
        pictures.update();
    };
    const auto logoWidth = [this](const char* format) {
        presenter->documents.clear();
        choose(1, format);
        // Declining the statuses here keeps the orders PLACED, so the helper can run several times
        // in one test.
        for (Answer a : {Answer::No, Answer::No, Answer::No, Answer::No, Answer::No}) {
            dialogs.answer(a);
        }
        dialogs.pressKey();
        g->gvDoProd2 = true;
        PrtPick(*g, prints);
        // Stays 0 when the first page has no image; with several images, the last one's width
        // would be returned.
        int width = 0;
        for (const report::PageItem& item : presenter->documents.at(0).pages.at(0).items) {
            width = item.kind == report::PageItem::Kind::Image ? item.image.width() : width;
        }
        return width;
    };
    EXPECT_EQ(logoWidth("2"), 0);
    addPicture(10);
    EXPECT_EQ(logoWidth("2"), 10);
    addPicture(20);
    EXPECT_EQ(logoWidth("1"), 10);
    EXPECT_EQ(logoWidth("2"), 20);
}

} // namespace
} // namespace zentu::printing::test
