// Sourcing runs: one customer's orders going out or coming back, printed without a batch
// number or a status, and the item summary of what they hold.
#include "printing_fixture.h"

#include "printing/caller_place.h"
#include "printing/sourcing.h"

#include "data/customers.h"
#include "shell/procedure_registry.h"

namespace zentu::printing::test {
namespace {

using platform::Answer;

// Puts a line break after each captured text item, so a search finds words inside one item but not
// a phrase that runs over two. Phrases that run across a printed line are checked on the PDF text
// in the last test.
std::string documentText(const report::Document& document) {
    std::string out;
    for (const report::TextItem& item : report::captureText(document)) {
        out += item.text + "\n";
    }
    return out;
}

// The runs are made for this customer. The other account owns orders on the same dates, which have
// to stay out of what is gathered and printed.
constexpr const char* kLocation = "000200";
constexpr const char* kOther = "000300";

// Sets up three accounts, the orders described below and the callbacks a sourcing run needs. The
// callbacks leave traces in the members (offered, reopened, exitAsked), so a test can tell how far
// a run went as well as what it printed.
class Sourcing : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->ctrldir = g->datadir;
        data->createTable(d::AcctInfo::definition());
        OpenTable& accounts = g->workAreas().use(data, d::AcctInfo::kTable);
        // The location is appended last, so showCustomer() has to step past the other accounts to
        // reach it. 000001 is the account that the first test expects to be refused just like a
        // blank one.
        for (const char* account : {"000001", kOther, kLocation}) {
            accounts.appendBlank();
            accounts.replace({{d::AcctInfo::acctnum, Value(account)},
                              {d::AcctInfo::company, Value(std::string("Location ") + account)}});
            accounts.update();
        }
        set("co_ctrl", {{d::CoCtrl::batchnum, Value("041")}});
        set(d::TmpOrder::kTable,
            {{d::Order::toshipdt, Value(day(12))}, {d::Order::instoredt, Value(day(16))}});
        // The location's orders: out 06/12 cleared PLACED (CHAIR 2, a kit with its pole, a
        // text line), cleared PICKED (CHAIR 3), held PLACED (CHAIR 5), QUOTE; out 06/13 a
        // CANCELLED one; out 06/20, after the range. Another customer's cleared and held
        // orders of 06/12.
        order("0000701", kLocation, 12, 16, "PLACED", "Y",
              {{"CHAIR", 2, {{d::OrdItem::partdesc, Value("Chair white")}}},
               {"TENTKIT",
                1,
                {{d::OrdItem::kit, Value(true)}, {d::OrdItem::partdesc, Value("Tent kit")}}},
               {"TENTPOLE", 4, {{d::OrdItem::partdesc, Value("Tent pole")}}},
               {"X", 0, {{d::OrdItem::xitmtxt, Value("Dock 3")}}}});
        order("0000702", kLocation, 12, 16, "PICKED", "Y",
              {{"CHAIR", 3, {{d::OrdItem::partdesc, Value("Chair white")}}}});
        // This order comes back on 06/17, a day after the location's other 06/12 orders, so a
        // returning range of 06/16 to 06/17 needs both ends to take in all three.
        order("0000703", kLocation, 12, 17, "PLACED", "",
              {{"CHAIR", 5, {{d::OrdItem::partdesc, Value("Chair white")}}}});
        order("0000704", kLocation, 12, 16, "QUOTE", "Y", {{"ARCH", 1}});
        order("0000705", kLocation, 13, 16, "CANCELLED", "Y", {{"ARCH", 2}});
        // Out on 06/20 and back on 06/22, this order lies outside the ranges the tests use,
        // whether they go by the out date or by the return date.
        order("0000706", kLocation, 20, 22, "PLACED", "Y", {{"ARCH", 3}});
        order("0000711", kOther, 12, 16, "PLACED", "Y", {{"LINEN", 7}});
        order("0000712", kOther, 12, 16, "PLACED", "", {{"LINEN", 8}});
        // Leaves the accounts table standing on the location's record, so the tests that don't
        // call showCustomer() themselves run for 000200.
        showCustomer(kLocation);

        prints.printing = &services;
        prints.down.procedures = &procedures;
        // Opens the order, line, control and misc tables again and notes that it was called. A run
        // that stops at the dates must not get here, which DatesQuitEndTheRun checks through the
        // reopened flag.
        prints.down.openWorkingSet = [this](shell::Globals&) {
            auto& areas = g->workAreas();
            areas.use(data, d::Order::kTable);
            areas.use(data, d::OrdItem::kTable);
            areas.use(data, d::CoCtrl::kTable, engine::UseMode::Shared, engine::Buffering::Row,
                      "co_ctrl");
            areas.use(temp, d::MiscData::kTable).goTop();
            reopened = true;
        };
        prints.preview = [this](const report::Document& pages) {
            presenter->preview(pages, *writer);
        };
        // Notes the range found in the misc record before changing it, so offered shows what the
        // run proposed and not what the test put there. With rangeEnd at 0 the record is left
        // alone and the proposed range stands.
        prints.getDates = [this] {
            OpenTable& misc = table(d::MiscData::kTable);
            offered = misc.date(d::MiscData::stdt).ymd8() + "-" + misc.date(d::MiscData::endt).ymd8();
            if (rangeEnd > 0) {
                set(d::MiscData::kTable, {{d::MiscData::stdt, Value(day(rangeStart))},
                                          {d::MiscData::endt, Value(day(rangeEnd))}});
            }
        };
    }

    // Days are all in June 2026, so day(12) is 06/12/2026, the form in which the PDF test looks
    // for it.
    static engine::Date day(int d) { return engine::Date::fromYmd(2026, 6, d); }

    // The out and in arguments are days of June. The billing name is built from the number, and
    // the total is a fixed 50.00, which is why three listed orders must add up to 150.00.
    void order(const std::string& number, const char* account, int out, int in,
               const char* status, const char* cleared, const std::vector<Line>& lines) {
        addOrder(number,
                 {{d::Order::custnumbr, Value(account)},
                  {d::Order::status, Value(status)},
                  {d::Order::cleared, Value(cleared)},
                  {d::Order::toshipdt, Value(day(out))},
                  {d::Order::instoredt, Value(day(in))},
                  {d::Order::billco, Value("Party " + number)},
                  {d::Order::ordtot, Value(50.0)}},
                 lines);
    }

    // The customer window on `account` ("" for the blank record of no customer).
    void showCustomer(const std::string& account) {
        // The customer is chosen by where the table's record pointer stops. When no account
        // matches, as with "" on the first call, a blank record is appended and the pointer stays
        // on that.
        OpenTable& accounts = table(d::AcctInfo::kTable);
        for (accounts.goTop(); !accounts.eof(); accounts.skip()) {
            if (trimmed(accounts, d::AcctInfo::acctnum) == account) {
                return;
            }
        }
        accounts.appendBlank();
        accounts.update();
    }

    // The orders copied for the run, by number, with their copy's flag.
    std::string gathered() {
        // Opens the copies through a handle of its own, so the walk to the end does not move the
        // record pointer of a work area.
        OpenTable copies(temp, kTmpOrdPk, engine::UseMode::Shared);
        std::string out;
        for (copies.goTop(); !copies.eof(); copies.skip()) {
            // Number and flag are joined without a space, so a flagged copy reads as "0000701Y ".
            out += copies.text(d::Order::ordernumbr) + copies.text(d::Order::pick) + " ";
        }
        return out;
    }

    // "number status batch pick" of every order of the location.
    std::string orders() {
        // The walk covers the whole table, with the other customer's orders included, so comparing
        // the text before and after a run also shows that those were left alone. It leaves the
        // table in number order and at its end.
        OpenTable& o = table(d::Order::kTable);
        o.setOrder("ordernumbr");
        std::string out;
        for (o.goTop(); !o.eof(); o.skip()) {
            out += o.text(d::Order::ordernumbr) + " " + trimmed(o, d::Order::status) + " " +
                   trimmed(o, d::Order::batchnum) + " " + trimmed(o, d::Order::pick) + "\n";
        }
        return out;
    }

    // Gives the last batch number and the number of a batch in process, parted by a slash. "041/"
    // means that no batch is claimed, and "041/007" that 007 is.
    std::string counters() {
        OpenTable& co = company();
        co.goTop();
        return trimmed(co, d::CoCtrl::batchnum) + "/" + trimmed(co, d::CoCtrl::nwbatchnum);
    }

    // Names come in the order in which the documents reached the presenter, so comparing the list
    // checks the sequence of the prints too.
    std::vector<std::string> runNames() const {
        std::vector<std::string> names;
        for (const report::Document& document : presenter->documents) {
            names.push_back(document.name);
        }
        return names;
    }

    shell::ProcedureRegistry procedures;
    WindowsDownPrints prints;
    // Used only when rangeEnd is above 0; setting this day alone changes nothing.
    int rangeStart = 12;
    int rangeEnd = 0; // 0: the range offered is taken
    std::string offered;
    bool reopened = false;
    bool exitAsked = false;
    // Agrees to leave the work area and notes that it was asked. A test that wants the run to stop
    // at this point passes a function returning false instead.
    std::function<bool(shell::Globals&)> safeExit = [this](shell::Globals&) {
        exitAsked = true;
        return true;
    };
};

// A blank record and account 000001 are both refused, by Source and by StoreIn. The transcript is
// compared whole, so one message from each call and nothing else may appear, and the exit question
// must not have been reached.
TEST_F(Sourcing, WithoutACustomerNothingHappens) {
    for (const char* account : {"", "000001"}) {
        SCOPED_TRACE(account);
        showCustomer(account);
        dialogs.clearTranscript();
        Source(*g, prints, safeExit);
        StoreIn(*g, prints, safeExit);
        EXPECT_EQ(dialogs.transcript(),
                  "message \"Cannot continue with no customer active.\" [Ok] Customer needs "
                      "to show in Customer Info Form -> Ok\n"
                      "message \"Cannot continue with no customer active.\" [Ok] Customer needs "
                      "to show in Customer Info Form -> Ok\n");
        EXPECT_FALSE(exitAsked);
    }
}

TEST_F(Sourcing, OrdersGoingOutPrintWithoutANumberOrAStatus) {
    // Taken before the run and compared after it, to show that printing changed no number, status,
    // batch or flag.
    const std::string before = orders();
    // Answers are used up in the order the questions come, so these lines also fix the sequence of
    // the questions. allAnswersUsed() below fails if one of them was not asked.
    dialogs.answer(Answer::Yes); // held orders
    dialogs.answer(Answer::Yes); // pick lists
    dialogs.answer(Answer::No);  // compact overview
    dialogs.answer(Answer::Yes); // summary listing
    dialogs.answer(Answer::Yes); // item summary
    Source(*g, prints, safeExit);
    EXPECT_TRUE(exitAsked);
    EXPECT_EQ(offered, "20260612-20260612"); // the working order's out date
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
    EXPECT_NE(dialogs.transcript().find("Customer has been identified. Okay to abandon work area."),
              std::string::npos);
    EXPECT_EQ(runNames(), (std::vector<std::string>{"prepicky", "SubSum", "SuperSum"}));
    EXPECT_TRUE(reopened);

    // The cleared orders, picked or not, then the held one; the quote and other customers' left.
    const std::string lists = documentText(presenter->documents.at(0));
    for (const char* in : {"0000701", "0000702", "0000703"}) {
        EXPECT_NE(lists.find(in), std::string::npos) << in;
    }
    // Each of these is left out for its own reason: 0000704 is a quote, 0000705 is cancelled,
    // 0000706 goes out after the range, and the last two belong to the other customer.
    for (const char* out : {"0000704", "0000705", "0000706", "0000711", "0000712"}) {
        EXPECT_EQ(lists.find(out), std::string::npos) << out;
    }
    const std::string summary = documentText(presenter->documents.at(1));
    EXPECT_NE(summary.find("0000703"), std::string::npos);
    // One total an item by description, the kit line gone, the text line kept.
    const std::string items = documentText(presenter->documents.at(2));
    EXPECT_NE(items.find("Location 000200"), std::string::npos) << items;
    // The CHAIR lines of the three orders are added up: 2 + 3 + 5 = 10. The PDF test checks the
    // same total together with its item on one line.
    EXPECT_NE(items.find("10"), std::string::npos);
    EXPECT_NE(items.find("(TOTAL)"), std::string::npos);
    // Only the kit's own line is dropped from the item summary. Its pole is a line of its own and
    // stays, as the order check below needs.
    EXPECT_EQ(items.find("Tent kit"), std::string::npos);
    EXPECT_NE(items.find("Dock 3"), std::string::npos);
    EXPECT_LT(items.find("Chair white"), items.find("Tent pole"));
    // Nothing written to the orders or the counters.
    EXPECT_EQ(orders(), before);
    // The number is still 041 and no batch is claimed, so a sourcing run uses up no batch number.
    EXPECT_EQ(counters(), "041/");
    EXPECT_FALSE(g->gvSubSourcing);
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Calls the gathering functions directly, without the customer check and the prints, and reads the
// copies they leave. Going out selects by the out date and asks about held orders; coming back
// selects by the return date and asks nothing.
TEST_F(Sourcing, GatheringTakesOnlyTheCustomersOrdersFlaggedOnTheCopies) {
    const struct {
        const char* name;
        bool returning;
        int start, end;
        std::vector<Answer> answers;
        const char* copies;
        const char* said;
    } cases[] = {
        {"going, held too", false, 12, 12, {Answer::Yes}, "0000701Y 0000702Y 0000703Y ", ""},
        {"going, held left", false, 12, 12, {Answer::No}, "0000701Y 0000702Y ", ""},
        // Only the other customer holds a held order on 06/13 to 06/19: asked, nothing added.
        {"held of others only", false, 13, 19, {Answer::Yes}, "", "No orders to process."},
        // Coming back 06/16 to 06/17: placed and picked, held too, without a question.
        {"returning", true, 16, 17, {}, "0000701Y 0000702Y 0000703Y ", ""},
        {"nothing back", true, 18, 19, {}, "", "NO ORDERS TO PROCESS for customer 000200"},
    };
    // Gives the 06/13 to 06/19 case a held order, so that the question comes up although nothing
    // of the location's can be added. Its return on 06/30 keeps it clear of both returning ranges.
    order("0000713", kOther, 14, 30, "PLACED", "", {{"LINEN", 9}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copies of the case before are closed and then erased, so gathered() can only read
        // what this case made.
        g->workAreas().close(kTmpOrdPk);
        if (temp->hasTable(kTmpOrdPk)) {
            temp->eraseTable(kTmpOrdPk);
        }
        dialogs.clearTranscript();
        rangeStart = c.start;
        rangeEnd = c.end;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        const SourcedCustomer customer{3, kLocation, day(12)};
        if (c.returning) {
            StStorIn(*g, customer, prints.getDates);
        } else {
            StSource(*g, customer, prints.getDates);
        }
        EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
        // The flag for going on is set exactly in the cases where some order was copied.
        EXPECT_EQ(g->gvDoProd2, std::string(c.copies) != "");
        // With no copies expected the table may not exist at all, so it is read only in the other
        // cases.
        if (temp->hasTable(kTmpOrdPk) && std::string(c.copies) != "") {
            EXPECT_EQ(gathered(), c.copies);
        }
        // A case with an empty text passes here whatever was said, since an empty string is found
        // in every transcript.
        EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos) << dialogs.transcript();
    }
}

TEST_F(Sourcing, DatesQuitEndTheRun) {
    set(d::MiscData::kTable, {{d::MiscData::stdt, Value(day(14))}});
    rangeStart = 14;
    // An end before the start is how quitting the dates shows in the misc record. It has to be a
    // day above 0, because 0 would make getDates keep the offered range.
    rangeEnd = 13;
    Source(*g, prints, safeExit);
    EXPECT_FALSE(g->gvDoProd2);
    EXPECT_TRUE(presenter->runs.empty());
    EXPECT_FALSE(reopened);
}

TEST_F(Sourcing, ABatchInProcessIsStillAskedAbout) {
    set("co_ctrl", {{d::CoCtrl::nwbatchnum, Value("007")}});
    // Declined: the run stops before printing.
    dialogs.answer(Answer::No); // held orders
    // Declining leaves the claim where it was, so the counters still read 041/007 and the second
    // run below meets the same question again.
    dialogs.answer(Answer::No); // batch in process
    dialogs.pressKey();
    Source(*g, prints, safeExit);
    EXPECT_NE(dialogs.transcript().find("System shows batch 007 is still in porcess."),
              std::string::npos);
    EXPECT_TRUE(presenter->runs.empty());
    EXPECT_EQ(counters(), "041/007");
    // Cleared: the claim goes, the last number stays.
    for (Answer a : {Answer::No, Answer::Yes, Answer::No, Answer::No, Answer::No, Answer::No}) {
        // The first No is for the held orders and the Yes clears the batch. The other four decline
        // the pick lists, the compact overview, the summary listing and the item summary.
        dialogs.answer(a);
    }
    Source(*g, prints, safeExit);
    EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
    EXPECT_EQ(counters(), "041/");
}

TEST_F(Sourcing, TheMiscBarsAreRegistered) {
    shell::ProcedureRegistry menu;
    // The exit function answers false, so both menu runs end after the customer is identified and
    // before a question about dates or prints needs an answer.
    registerSourcing(menu, *g, prints, [](shell::Globals&) { return false; });
    menu.run("Source");
    menu.run("StoreIn");
    EXPECT_NE(dialogs.transcript().find("Customer has been identified."), std::string::npos);
    EXPECT_TRUE(presenter->runs.empty());
}

// Gives the same answers as the printing test above, but checks the text read back from the
// written PDF files, where items that share a printed line can be matched together.
TEST_F(Sourcing, TheListsReadBackFromPdf) {
    for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes, Answer::Yes}) {
        dialogs.answer(a);
    }
    Source(*g, prints, safeExit);
    // Stops the test here when a document is missing, because the next lines index all three.
    ASSERT_EQ(presenter->documents.size(), 3u);
    const std::string lists = readBackPdf(presenter->documents[0], pdfFolder / "prepicky.pdf");
    const std::string summary = readBackPdf(presenter->documents[1], pdfFolder / "SubSum.pdf");
    const std::string items = readBackPdf(presenter->documents[2], pdfFolder / "SuperSum.pdf");
    // Each order on its own list, with its own status; the kit line still on the list.
    for (const char* shown :
         {"Order # 0000701", "Order # 0000703",
          "Order # 0000702\n Date 06/15/2026\n Out 06/12/2026\n In 06/16/2026\n Status PICKED",
          " 1 TENTKIT Tent kit", " 4 TENTPOLE Tent pole", " Dock 3"}) {
        EXPECT_NE(lists.find(shown), std::string::npos) << shown << "\n" << lists;
    }
    // The three rows are matched as one string, so they must follow each other directly and in
    // this order. 0000703 is the one with the later return date.
    EXPECT_NE(summary.find("06/12/2026 06/16/2026 0000701 PLACED Party 0000701 50.00\n"
                           "06/12/2026 06/16/2026 0000702 PICKED Party 0000702 50.00\n"
                           "06/12/2026 06/17/2026 0000703 PLACED Party 0000703 50.00\n"),
              std::string::npos)
        << summary;
    // Three orders of 50.00 each.
    EXPECT_NE(summary.find("Orders 3 Total 150.00"), std::string::npos) << summary;
    EXPECT_NE(items.find("000200 Location 000200\n"), std::string::npos) << items;
    // The text line keeps no total and comes first, then the items by description: 2 + 3 + 5
    // chairs, and the 4 poles of the kit. The kit line must not stand between them.
    EXPECT_NE(items.find(" X Dock 3\n 10 CHAIR Chair white (TOTAL)\n 4 TENTPOLE Tent pole\n"),
              std::string::npos)
        << items;
}

} // namespace
} // namespace zentu::printing::test
