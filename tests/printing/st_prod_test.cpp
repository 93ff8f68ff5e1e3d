// Selecting orders to pick: which orders the list holds, and which flags go back to the orders.
#include "printing_fixture.h"

#include "printing/st_prod.h"

namespace zentu::printing::test {
namespace {

using platform::Answer;

// Runs StProd with the dates and the pick window replaced by callbacks. The window callback
// records the list it was given and then lets the test act on it through inWindow, so a test can
// compare both the rows offered and the flags written back.
class SelectToPick : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        g->gvWsDate = day(20);
        // Out 06/20: cleared PLACED, cleared PICKED (flagged), held PLACED, cleared QUOTE,
        // cleared CANCELLED; out 06/21: a held PLACED order of Smith, Ann without a company;
        // out 06/22: cleared PLACED, after the range.
        order("0000601", 20, "PLACED", "Y", "", "Cleared Co");
        order("0000602", 20, "PICKED", "Y", "Y", "Picked Co");
        order("0000603", 20, "PLACED", "", "", "Held Co");
        order("0000604", 20, "QUOTE", "Y", "", "Quote Co");
        order("0000605", 20, "CANCELLED", "Y", "", "Cancelled Co");
        // This order has no billing company, and the name is set on the same record just below.
        // The list has to show "Smith, Ann" in place of the company.
        order("0000606", 21, "PLACED", "", "", "");
        set(d::Order::kTable,
            {{d::Order::billln, Value("Smith")}, {d::Order::billfn, Value("Ann")}});
        // Lies one day past the default range, and is also the only order of its day, which the
        // cleared-only case uses.
        order("0000607", 22, "PLACED", "Y", "", "Later Co");
        services.getDates = [this] {
            set(d::MiscData::kTable, {{d::MiscData::stdt, Value(day(rangeStart))},
                                      {d::MiscData::endt, Value(day(rangeEnd))}});
        };
        // The rows are recorded before inWindow runs, so listed shows the list as it was opened,
        // without the test's own changes. If StProd never opens the window, listed keeps the text
        // it had.
        services.pickPk = [this] {
            PickPk window(*g);
            listed = rows(window.list());
            if (inWindow) {
                inWindow(window);
            }
        };
    }

    static engine::Date day(int d) { return engine::Date::fromYmd(2026, 6, d); }

    void order(const std::string& number, int out, const char* status, const char* cleared,
               const char* pick, const std::string& company) {
        addOrder(number, {{d::Order::status, Value(status)},
                          {d::Order::cleared, Value(cleared)},
                          {d::Order::pick, Value(pick)},
                          {d::Order::toshipdt, Value(day(out))},
                          {d::Order::billco, Value(company)}});
    }

    // "number flag company" per row, in row order.
    static std::string rows(OpenTable& table) {
        std::string out;
        for (table.goTop(); !table.eof(); table.skip()) {
            out += table.text(d::Order::ordernumbr) + " [" + table.text(d::Order::pick) + "] " +
                   std::string(engine::trimRight(table.text(d::Order::billco))) + "\n";
        }
        // Reading the rows leaves the table at its end, so it is put back on the first row before
        // the window is used further.
        table.goTop();
        return out;
    }

    // One character for each order in number order, "Y" for flagged and "." for blank. The seven
    // orders start as ".Y.....", since only 0000602 is flagged.
    std::string flags() {
        OpenTable& o = table(d::Order::kTable);
        o.setOrder("ordernumbr");
        std::string out;
        for (o.goTop(); !o.eof(); o.skip()) {
            // The choice covers the whole condition: an empty text and a single space both give
            // ".", and other contents give "Y".
            out += o.text(d::Order::pick).empty() || o.text(d::Order::pick) == " " ? "." : "Y";
        }
        return out;
    }

    // Looks the row up by order number, because toggle() takes a record number of the list and not
    // of the orders table. FAIL() marks the test as failed but leaves only this helper.
    void toggleOrder(PickPk& window, const std::string& number) {
        OpenTable& list = window.list();
        for (list.goTop(); !list.eof(); list.skip()) {
            if (list.text(d::Order::ordernumbr) == number) {
                window.toggle(list.recno());
                return;
            }
        }
        FAIL() << number << " is not listed";
    }

    StProdServices services;
    int rangeStart = 20;
    int rangeEnd = 21;
    // Differs from "", which means that a window was opened on a list without rows.
    std::string listed = "(no window)";
    std::function<void(PickPk&)> inWindow;
};

// No case acts in the window, so the flags must be the same after each run. The answers also show
// which questions are asked: the held question is left out when the range has no held orders, and
// quitting the dates asks nothing.
TEST_F(SelectToPick, ListsTheRangesOrdersAsAsked) {
    const struct {
        const char* name;
        int start, end;
        std::vector<Answer> answers; // picked orders, then held orders when asked
        const char* listed;
        const char* said;
    } cases[] = {
        {"cleared then held, picked left out",
         20,
         21,
         {Answer::No, Answer::Yes},
         "0000601 [ ] Cleared Co\n0000603 [ ] Held Co\n0000606 [ ] Smith, Ann\n",
         ""},
        {"picked let in",
         20,
         20,
         {Answer::Yes, Answer::Yes},
         "0000601 [ ] Cleared Co\n0000602 [Y] Picked Co\n0000603 [ ] Held Co\n",
         ""},
        {"held declined", 20, 21, {Answer::No, Answer::No}, "0000601 [ ] Cleared Co\n", ""},
        {"held only",
         21,
         21,
         {Answer::No, Answer::Yes},
         "0000606 [ ] Smith, Ann\n",
         "No cleared orders found."},
        {"held only, declined",
         21,
         21,
         {Answer::No, Answer::No},
         "(no window)",
         "No cleared orders found."},
        {"cleared only", 22, 22, {Answer::No}, "0000607 [ ] Later Co\n", "No held orders found."},
        {"nothing in the range", 25, 26, {Answer::No}, "(no window)", "No held orders found."},
        {"quit", 21, 20, {}, "(no window)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // Reset for each case, or a run that opens no window would show the rows of the case
        // before.
        listed = "(no window)";
        rangeStart = c.start;
        rangeEnd = c.end;
        for (Answer a : c.answers) {
            dialogs.answer(a);
        }
        StProd(*g, services);
        EXPECT_EQ(listed, c.listed);
        // An empty text is found in any transcript, so only the cases that name a message are
        // checked here.
        EXPECT_NE(dialogs.transcript().find(c.said), std::string::npos) << dialogs.transcript();
        EXPECT_TRUE(dialogs.allAnswersUsed()) << dialogs.transcript();
        EXPECT_EQ(flags(), ".Y.....");
    }
}

TEST_F(SelectToPick, AllPickedLeavesAnEmptyListShown) {
    // Keeps out 0000606, a held order of 06/21 that would otherwise put a row in the list.
    rangeEnd = 20;
    // These two are the orders of 06/20 still PLACED. Once they are PICKED too, and picked orders
    // are declined, no row is left, yet the window is still opened.
    for (const char* number : {"0000601", "0000603"}) {
        OpenTable& o = table(d::Order::kTable);
        o.setOrder("ordernumbr");
        o.seek(Value(number), engine::SeekMode::Exact);
        o.replace(d::Order::status, Value("PICKED"));
        o.update();
    }
    dialogs.answer(Answer::No);
    StProd(*g, services);
    EXPECT_EQ(listed, "");
}

// From ".Y....." the flags become "Y....Y.": 0000601 is switched on, 0000602 off, 0000603 ends as
// it began, and 0000606 keeps the flag it got in the meantime. Writing back every row would wipe
// that last one, as the list still holds it blank.
TEST_F(SelectToPick, OnlyFlagsChangedInTheListGoBack) {
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Yes);
    inWindow = [this](PickPk& window) {
        toggleOrder(window, "0000601"); // on
        toggleOrder(window, "0000602"); // off
        toggleOrder(window, "0000603");
        toggleOrder(window, "0000603"); // on and off again: untouched
        // Meanwhile another workstation flags 0000606, which the list leaves as it is.
        OpenTable& o = table(d::Order::kTable);
        o.setOrder("ordernumbr");
        o.seek(Value("0000606"), engine::SeekMode::Exact);
        // Goes straight to the orders table, past the list, which was filled before this.
        o.replace(d::Order::pick, Value("Y"));
        o.update();
    };
    StProd(*g, services);
    EXPECT_EQ(flags(), "Y....Y.");
    // Changing flags alone does not ask for the next step; the test below gets it through
    // goToStep2().
    EXPECT_FALSE(g->gvDoProd2);
}

// includeAll() reaches only the listed orders, 0000601, 0000603 and 0000606. 0000602 was left out
// of the list and keeps the flag it had, which gives "YYY..Y.".
TEST_F(SelectToPick, IncludeAllAndStepTwo) {
    dialogs.answer(Answer::No);
    dialogs.answer(Answer::Yes);
    inWindow = [](PickPk& window) {
        window.includeAll();
        window.goToStep2();
    };
    StProd(*g, services);
    EXPECT_EQ(flags(), "YYY..Y.");
    EXPECT_TRUE(g->gvDoProd2);
}

} // namespace
} // namespace zentu::printing::test
