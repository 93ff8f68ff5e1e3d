#include "views_fixture.h"

#include "data/company.h"
#include "data/control.h"
#include "shell/procedure_registry.h"
#include "views/ord_vu_frm.h"
#include "views/view_actions.h"

namespace zentu::views::test {
namespace {

using engine::Value;
namespace Misc = data::MiscData;
using platform::Answer;

// The actions with recording stand-ins of printing, the copy, the mail, the loading, the
// bookings and ZeroOrd; the view is hidden through a recording hide.
class ViewActionsTest : public ViewsFixture {
public:
    // The base set-up must run first, since the lines below use its temp database, globals and
    // services.
    void SetUp() override {
        ViewsFixture::SetUp();
        temp->createTable(data::VuItems::definition());
        g->workAreas().use(temp, data::VuItems::kTable, engine::UseMode::Exclusive);
        temp->createTable(data::MiscData::definition());
        g->workAreas().use(temp, Misc::kTable, engine::UseMode::Exclusive).appendBlank();
        engine::TableDef printCopy;
        printCopy.name = "TmpOrdPk";
        for (std::string_view name : {Ord::billemail, Ord::shipemail}) {
            printCopy.fields.push_back(engine::charField(std::string(name), 200));
        }
        temp->createTable(printCopy);
        g->workAreas().use(temp, "TmpOrdPk", engine::UseMode::Exclusive);
        table("orditem").setOrder("ordln");

        actions.working = services.working;
        // This load always succeeds, so a test in which nothing is loaded was stopped earlier. It
        // leaves the number in record 1 of tmporder, as the working order.
        actions.working.loadOrder = [this](shell::Globals& g) {
            log.push_back("load " + g.gvTestOrdNum);
            auto& header = table("tmporder");
            header.go(1);
            header.replace(Ord::ordernumbr, Value(g.gvTestOrdNum));
            header.update();
            return true;
        };
        // A pointer to the member, so a procedure registered later in a test is found by the
        // actions as well.
        actions.procedures = &procedures;
        // Logs what the action left in miscdata rather than fixed text, so a wrong number or kind
        // of output shows up in the log.
        actions.printIt = [this](shell::Globals&) {
            auto& misc = table("miscdata");
            log.push_back("PrintIt " + std::string(engine::trim(misc.text(Misc::search7c))) + " " +
                          std::string(engine::trim(misc.text(Misc::search15c))));
        };
        actions.copyOrd = [this](shell::Globals&) {
            log.push_back("CopyOrd at " + number(table("order")));
        };
        actions.printitPrep = [this](shell::Globals&) {
            auto& misc = table("miscdata");
            log.push_back("PrintitPrep " + std::string(engine::trim(misc.text(Misc::search7c))) +
                          " " + std::string(engine::trim(misc.text(Misc::search5c))));
            // As the real one does: Order in its number tag, on the record after the order.
            auto& order = table("order");
            order.setOrder("ordernumbr");
            order.skip();
            auto& copy = table("tmpordpk");
            // Emptied on each call, so the copy holds one record with the addresses set by the
            // current case.
            copy.zap();
            copy.append({{std::string(Ord::billemail), billEmail},
                         {std::string(Ord::shipemail), shipEmail}});
            // Leaves a different area selected, one more thing the mail action has to put back.
            g->workAreas().select("tmpordpk");
        };
        // An empty file name stands for a PDF that was not made.
        actions.makePdf = [this](shell::Globals&) {
            log.push_back("MakePDF");
            return pdf;
        };
        actions.email = [this](shell::Globals&, const std::string& file) {
            log.push_back("email " + file);
        };
        actions.bookLines = [this](shell::Globals&, const std::string& ordernumbr) {
            log.push_back("OrdBook " + std::string(engine::trim(ordernumbr)) + " ADD");
        };
    }

    // The view on `number` in `tag`, its hide recorded.
    std::unique_ptr<OrdVuFrmController> viewOn(const std::string& ordernumbr,
                                               std::string_view tag = "ordernumbr") {
        auto& order = table("order");
        // The seek needs the number tag, so the tag under test is set only after the order is
        // found. The change of tag must not move the record.
        order.setOrder("ordernumbr");
        EXPECT_TRUE(order.seek(Value(ordernumbr)));
        order.setOrder(tag);
        OrderViewServices hooks;
        addViewActions(hooks, actions);
        auto view = std::make_unique<OrdVuFrmController>(*g, hooks);
        view->setHide([this] { log.push_back("hide"); });
        return view;
    }

    // ZeroOrd as a recording stand-in: it zeroes the order's money when `zeroes`, else it is
    // refused or declined and changes nothing.
    void registerZeroOrd(bool zeroes) {
        procedures.add("ZeroOrd", [this, zeroes] {
            auto& order = table("order");
            log.push_back("ZeroOrd " + number(order));
            if (zeroes) {
                // Only these three amounts are zeroed. They are saved at once, so that the action
                // finds them in the record when it looks after the call.
                order.replace(
                    {{Ord::itemtotal, Value(0)}, {Ord::ordtot, Value(0)}, {Ord::ivctot, Value(0)}});
                order.update();
            }
        });
    }

    // Reads the order table's current record, so the result depends on where the last action left
    // it. Trimming removes the blanks that fill a fixed-width field.
    std::string field(std::string_view name) {
        auto& order = table("order");
        return std::string(engine::trim(order.value(name).text()));
    }

    shell::ProcedureRegistry procedures;
    ViewActionServices actions;
    std::string pdf = "/tmp/pdf/0000101.pdf";
    std::string billEmail;
    std::string shipEmail;
};

TEST_F(ViewActionsTest, PrintAndCopyAnsweredNoDoNothingAndKeepTheView) {
    addOrder("0000101", "000123", "POSTED");
    const struct {
        const char* title;
        After (*action)(OrdVuFrmController&, const ViewActionServices&);
    } cases[] = {{"Printing closes the Order View Window", viewPrint},
                 {"Copying closes this Order View Window", viewCopy}};
    // Both actions have the same signature, so one loop covers them. The answer must be queued
    // before the call, and the empty log shows that the view was not even hidden.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clearTranscript();
        log.clear();
        auto view = viewOn("0000101");
        dialogs.answer(Answer::No);
        EXPECT_EQ(After::Stay, c.action(*view, actions));
        EXPECT_EQ("message \"" + std::string(c.title) +
                      "\" [YesNo] Do you want to continue? -> No\n",
                  dialogs.transcript());
        EXPECT_EQ("", logText());
        EXPECT_EQ("0000101", number(table("order")));
    }
}

// The order number and the word INVOICE reach the printing through miscdata. Printing comes before
// the hide, the reverse of copying.
TEST_F(ViewActionsTest, PrintPrintsTheShownOrderAsAnInvoiceThenCloses) {
    addOrder("0000101", "000123", "POSTED");
    auto view = viewOn("0000101");
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(After::Close, viewPrint(*view, actions));
    EXPECT_EQ("PrintIt 0000101 INVOICE\nhide\n", logText());
}

TEST_F(ViewActionsTest, CopyClosesTheViewBeforeCopyingTheShownOrder) {
    addOrder("0000101", "000123", "POSTED");
    auto view = viewOn("0000101");
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(After::Close, viewCopy(*view, actions));
    EXPECT_EQ("hide\nCopyOrd at 0000101\n", logText());
    // The number is handed over in miscdata as well as by the position of the order table, and
    // both have to survive the closing of the view.
    EXPECT_EQ("0000101", std::string(engine::trim(table("miscdata").text(Misc::search7c))));
}

TEST_F(ViewActionsTest, EmailSendsOnlyWithAPdfAndAnAddressAndKeepsTheShownOrderAndTag) {
    addOrder("0000100", "000123", "POSTED");
    addOrder("0000101", "000123", "POSTED");
    addOrder("0000102", "000123", "POSTED");
    const struct {
        const char* name;
        std::string pdf, bill, ship;
        std::string log;
        std::string said;
    } cases[] = {
        {"no pdf", "", "a@b.example", "", "PrintitPrep 0000101 EMAIL\nMakePDF\n", ""},
        {"no address", "/tmp/x.pdf", " ", "", "PrintitPrep 0000101 EMAIL\nMakePDF\n",
         "message \"PDF print done. Emailing abandoned.\" [Ok] You must fill in a billing or a "
         "delivery email address. -> Ok\n"},
        {"delivery address", "/tmp/x.pdf", "", "s@b.example",
         "PrintitPrep 0000101 EMAIL\nMakePDF\nemail /tmp/x.pdf\n", ""},
        {"billing address", "/tmp/x.pdf", "a@b.example", "",
         "PrintitPrep 0000101 EMAIL\nMakePDF\nemail /tmp/x.pdf\n", ""},
    };
    // Without a PDF the action ends silently, even with an address at hand. The address is looked
    // at only after the PDF is made, which is why the second case logs MakePDF before the message.
    // A billing address of one blank counts as none, and either address alone is enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        pdf = c.pdf;
        billEmail = c.bill;
        shipEmail = c.ship;
        // Opened in custord with acctinfo selected, while PrintitPrep switches to ordernumbr,
        // moves one record on and selects tmpordpk. Number, tag and area must each be put back, as
        // the checks after the call demand.
        auto view = viewOn("0000101", "custord");
        g->workAreas().select("acctinfo");
        EXPECT_EQ(After::Stay, viewEmail(*view, actions));
        EXPECT_EQ(c.log, logText());
        EXPECT_EQ(c.said, dialogs.transcript());
        EXPECT_EQ("0000101", number(table("order")));
        EXPECT_EQ("custord", engine::lower(table("order").order()));
        EXPECT_EQ(g->workAreas().areaOf("acctinfo"), g->workAreas().selectedArea());
        // Moving on from 0000101 must reach 0000102, so the view is still usable after the mail
        // and not merely showing the right number.
        view->next();
        EXPECT_EQ("0000102", number(table("order")));
    }
}

TEST_F(ViewActionsTest, EmailHasNoButtonWithoutTheMail) {
    addOrder("0000101", "000123", "POSTED");
    actions.email = nullptr;
    EXPECT_FALSE(viewOn("0000101")->buttons().email);
    actions.email = [](shell::Globals&, const std::string&) {};
    EXPECT_TRUE(viewOn("0000101")->buttons().email);
}

TEST_F(ViewActionsTest, MakeActiveRefusesAFinishedOrder) {
    for (const char* status : {"POSTED", "IN", "CANCELLED!"}) {
        SCOPED_TRACE(status);
        dialogs.clearTranscript();
        const std::string ordernumbr = std::string("000010") + std::to_string(log.size());
        addOrder(ordernumbr, "000123", status);
        auto view = viewOn(ordernumbr);
        // The refusal comes before any other step: the view stays, and the empty log shows neither
        // a hide nor a load.
        EXPECT_EQ(After::Stay, viewMakeActive(*view, actions));
        EXPECT_EQ("message \"Order cannot be made active.\" [Ok] Order STATUS may not be IN, "
                  "POSTED or CANCELLED!. -> Ok\n",
                  dialogs.transcript());
        EXPECT_EQ("", logText());
    }
}

TEST_F(ViewActionsTest, MakeActiveClosesTheViewThenLoadsUnlessTheChangesAreKept) {
    addOrder("0000101", "000123", "PLACED");
    {
        auto view = viewOn("0000101");
        // With no unsaved changes there is no question, so no answer is queued and the load
        // follows the hide directly.
        g->nochanges = true;
        EXPECT_EQ(After::Close, viewMakeActive(*view, actions));
        EXPECT_EQ("hide\nload 0000101\n", logText());
        EXPECT_TRUE(g->nochanges);
    }
    log.clear();
    {
        auto view = viewOn("0000101");
        g->nochanges = false;
        dialogs.answer(Answer::Cancel);
        // The view is hidden before the question is asked, so Cancel can stop only the load. The
        // result is still Close, because there is no view left to stay in, and the unsaved changes
        // remain.
        EXPECT_EQ(After::Close, viewMakeActive(*view, actions));
        EXPECT_EQ("hide\n", logText());
        EXPECT_FALSE(g->nochanges);
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
}

TEST_F(ViewActionsTest, UnpostOffersResetStatusOnlyWhenZeroOrdLeftTheMoneyAtZero) {
    for (bool zeroes : {false, true}) {
        SCOPED_TRACE(zeroes ? "zeroed" : "declined or refused");
        // Drops the ZeroOrd of the pass before. The registry is emptied in place, so the pointer
        // held by actions stays valid.
        procedures = {};
        log.clear();
        registerZeroOrd(zeroes);
        table("order").setOrder("");
        addOrder(zeroes ? "0000102" : "0000101", "000123", "POSTED", {},
                 {{std::string(Ord::itemtotal), 100.0},
                  {std::string(Ord::ordtot), 108.0},
                  {std::string(Ord::ivctot), 108.0}});
        g->cancelmode = true;
        auto view = viewOn(zeroes ? "0000102" : "0000101");
        EXPECT_TRUE(view->buttons().unpost);
        EXPECT_EQ(After::Stay, viewUnpost(*view, actions));
        EXPECT_EQ(std::string("ZeroOrd ") + (zeroes ? "0000102" : "0000101") + "\n", logText());
        // ZeroOrd hands back no result, so the action has to judge by the money in the record
        // afterwards. The button appears in the zeroed pass only.
        EXPECT_EQ(zeroes, view->buttons().resetStatus);
        // Unposting alone does not touch the status. Setting it is left to Reset Status as a
        // second step.
        EXPECT_EQ("POSTED", field(Ord::status));
    }
}

// A ticked hold whose reason begins with CANCEL, in upper or lower case, gives CANCELLED and no
// booking; otherwise the order goes back to PLACED and its lines are booked. Money left in the
// order, or a second charge that counts as a percentage, refuses the reset and changes nothing.
TEST_F(ViewActionsTest, ResetStatusByHoldsMoneyAndChargeTwo) {
    registerZeroOrd(true);
    const engine::Date today = orders::test::june(9);
    // The clock is set by hand, so the clearing date and time written by the action can be
    // compared exactly.
    g->clock().set(today, 10, 30);
    const struct {
        const char* name;
        const char* status;
        // Field values added to the order, which otherwise has no holds or money. A balance of 5
        // alone is enough for a refusal, though ZeroOrd's three amounts are zero.
        engine::RecordValues more;
        // Decides how a second charge of 3 is read: as a percentage it blocks the reset, as an
        // amount it does not.
        bool usechrg2;
        const char* newStatus;
        const char* cleared;
        // Whether this run writes the clearing date and time. It is false for a CANCELLED! order
        // going back to PLACED, whose "Y" was there before the reset.
        bool clearedNow;
        const char* log;
        const char* said;
    } cases[] = {
        {"cancel hold ticked, mixed case",
         "POSTED",
         {{"orderhold3", true}, {"whyhold3", "Cancelled by phone"}},
         false,
         "CANCELLED",
         "",
         false,
         "hide\nload 0000101\n",
         "note Status dictates items are not being reserved! (kept shown)\n"},
        {"longer reason beginning CANCEL",
         "IN",
         {{"orderhold1", true}, {"whyhold1", "CANCELLATION FEE"}},
         false,
         "CANCELLED",
         "",
         false,
         "hide\nload 0000101\n",
         "note Status dictates items are not being reserved! (kept shown)\n"},
        {"cancel hold not ticked",
         "POSTED",
         {{"orderhold3", false}, {"whyhold3", "Cancel"}},
         false,
         "PLACED",
         "Y",
         true,
         "hide\nload 0000101\nOrdBook 0000101 ADD\n",
         "note Reinstating item reservations! (kept shown)\n"},
        {"a money field left",
         "POSTED",
         {{std::string(Ord::balance), 5.0}},
         false,
         "POSTED",
         "",
         false,
         "",
         "message \"Order STATUS IS NOT PLACED.\" [Ok] Invoice amount must be $0.00 to reset its "
         "status. -> Ok\n"},
        {"charge 2 a percent",
         "POSTED",
         {{std::string(Ord::misc_chrg2), 3.0}},
         false,
         "POSTED",
         "",
         false,
         "",
         "message \"Order STATUS IS NOT PLACED.\" [Ok] Misc charge 2 needs to be zero percent not "
         "a percent. -> Ok\n"},
        {"charge 2 an amount",
         "POSTED",
         {{std::string(Ord::misc_chrg2), 3.0}},
         true,
         "PLACED",
         "Y",
         true,
         "hide\nload 0000101\nOrdBook 0000101 ADD\n",
         "note Reinstating item reservations! (kept shown)\n"},
        {"finaled cancelled, no hold",
         "CANCELLED!",
         {{std::string(Ord::cleared), "Y"}},
         false,
         "PLACED",
         "Y",
         false,
         "hide\nload 0000101\nOrdBook 0000101 ADD\n",
         "note CANCELLED status being changed back to PLACED. (kept shown)\n"},
        {"finaled cancelled with a cancel hold",
         "CANCELLED!",
         {{"orderhold6", true}, {"whyhold6", "cancel"}, {std::string(Ord::cleared), "Y"}},
         false,
         "CANCELLED",
         "",
         false,
         "hide\nload 0000101\n",
         "note Status dictates items are not being reserved! (kept shown)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs.clearTranscript();
        // Each case gets an order of its own, numbered from its place in the array: the first is
        // 0000210, the fourth 0000213. The key stays at seven digits as long as that last part has
        // two.
        const std::string ordernumbr = "00002" + std::to_string(10 + (&c - cases));
        // The expected logs are written with 0000101, and this puts in the number of the current
        // case. The search starts again from the front each time and ends because the new number
        // never contains the old one.
        auto expected = [&ordernumbr](std::string text) {
            for (std::size_t at; (at = text.find("0000101")) != std::string::npos;) {
                text.replace(at, 7, ordernumbr);
            }
            return text;
        };
        // The control record is shared by all cases, so the setting is written each time, before
        // the view is opened.
        auto& co = table("co_ctrl");
        co.replace(data::CoCtrl::usechrg2, Value(c.usechrg2));
        co.update();
        addOrder(ordernumbr, "000123", c.status, {}, c.more);
        g->cancelmode = true;
        g->nochanges = true;
        auto view = viewOn(ordernumbr);
        // A load in the expected log marks the cases in which the status changes. The result and
        // the nochanges flag are both checked against it.
        const bool changes = std::string(c.log).find("load") != std::string::npos;
        // A "CANCELLED!" order goes to Reset Status by Unpost Order, ZeroOrd not run.
        const After after = std::string(c.status) == "CANCELLED!" ? viewUnpost(*view, actions)
                                                                  : viewResetStatus(*view, actions);
        EXPECT_EQ(changes ? After::Close : After::Stay, after);
        EXPECT_EQ(expected(c.log), logText());
        EXPECT_EQ(c.said, dialogs.transcript());
        // Read through a separate handle, so the checks see what was saved to the table and not
        // what the view's own handle holds.
        engine::OpenTable saved(company, Ord::kTable);
        saved.setOrder("ordernumbr");
        ASSERT_TRUE(saved.seek(Value(ordernumbr)));
        EXPECT_EQ(c.newStatus, std::string(engine::trim(saved.text(Ord::status))));
        EXPECT_EQ(c.cleared, std::string(engine::trim(saved.text(Ord::cleared))));
        if (c.clearedNow) {
            EXPECT_EQ(today, saved.date(Ord::cleardt));
            EXPECT_EQ(g->clock().now(), saved.dateTime(Ord::cleartm));
        } else if (std::string(c.newStatus) == "CANCELLED") {
            // A cancelled order must not keep a clearing date, in step with its blank cleared
            // flag.
            EXPECT_TRUE(saved.date(Ord::cleardt).isEmpty());
        }
        // A successful reset leaves the loaded order marked as having changes to save, while a
        // refusal leaves the flag as it was.
        EXPECT_EQ(!changes, g->nochanges);
    }
}

TEST_F(ViewActionsTest, ResetStatusDecidesFromTheRecordAsItIsSaved) {
    addOrder("0000101", "000123", "POSTED", {}, {{std::string(Ord::ordtot), 50.0}});
    auto view = viewOn("0000101");
    // Another workstation zeroes the order after the view read it.
    engine::OpenTable other(company, Ord::kTable);
    // The only order is the first record, so no search is needed. The change has to be saved after
    // the view is built, or the view would start out with the zero amount.
    other.goTop();
    other.replace(Ord::ordtot, Value(0));
    other.update();
    // A decision based on the 50.00 read earlier would refuse and leave the order POSTED. Close
    // and PLACED together show that the amount was read afresh.
    EXPECT_EQ(After::Close, viewResetStatus(*view, actions));
    EXPECT_EQ("PLACED", field(Ord::status));
}

} // namespace
} // namespace zentu::views::test
