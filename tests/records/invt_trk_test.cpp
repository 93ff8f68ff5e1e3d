#include "stock_fixture.h"

#include "data/passwords.h"
#include "records/invt_trk.h"
#include "ui/window_registry.h"

namespace zentu::records::test {
namespace {

using engine::Date;
using platform::Answer;

// Shares its name with namespace d without a clash: a name followed by :: is looked up among
// namespaces and types only, so d::InvtTrac still finds the namespace.
Date d(int month, int day) {
    return Date::fromYmd(2027, month, day);
}

class InvtTrkTest : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        tracking.windows = &windows;
        // Stands for the item picker. A selectedrn of 0 means nothing was chosen; with
        // chooseOnFind filled it moves invt to that item and hands back its record number.
        tracking.findItem = [this] {
            ++finds;
            g().selectedrn = 0;
            if (!chooseOnFind.empty()) {
                go(chooseOnFind);
                g().selectedrn = invt().recno();
            }
        };
        tracking.calendar = [this] { g().caldate = calendarAnswer; };
    }

    // The fifteen boxes, in the window's order.
    static std::string figures(const TrackingFigures& f) {
        // Amounts print without decimals, price and value with two, and an empty count date as a
        // dash.
        char text[400];
        std::snprintf(text, sizeof text,
                      "start %.0f end %.0f add %.0f countadd %.0f bought %.0f price %.2f value "
                      "%.2f count %s | lost %.0f countlost %.0f dwl %.0f paid %.0f writeoff %.0f "
                      "retired %.0f unknown %.0f",
                      f.starting, f.ending, f.additions, f.countAdditions, f.purchases,
                      f.lastPrice, f.value, f.lastCount.isEmpty() ? "-" : f.lastCount.ymd8().c_str(),
                      f.losses, f.countLosses, f.damageWaiver, f.paid, f.writeOff, f.retired,
                      f.unknown);
        return text;
    }
    // The rows a table shows, "acctname amount date" a line.
    static std::string rowsOf(engine::OpenTable& table) {
        namespace T = d::InvtTrac;
        std::string out;
        for (table.goTop(); !table.eof(); table.skip())
            out += std::string(engine::trimRight(table.text(T::acctname))) + " " +
                   std::to_string(table.integer(T::tranamt)) + " " +
                   table.date(T::trandate).ymd8() + "\n";
        table.goTop();
        return out;
    }

    ui::WindowRegistry windows;
    InvtTrkServices tracking;
    std::string chooseOnFind;
    // Empty until a test sets it, which stands for a calendar closed without a pick.
    Date calendarAnswer;
    int finds = 0;
};

// Each case covers 1 January to 28 February 2027. With no row for the item the start reads -999,
// while a row before the period alone gives 0, not its balance of 5.
TEST_F(InvtTrkTest, RunsOverThePeriodInRecordingOrder) {
    item("TENT", 2);
    item("TENT10", 50);
    struct Case {
        const char* name;
        std::function<void(InvtTrkTest&)> rows;
        const char* figures;
        const char* additions;
        const char* losses;
    } cases[] = {
        {"NoRowAtAll", [](InvtTrkTest&) {},
         "start -999 end 0 add 0 countadd 0 bought 0 price 0.00 value 0.00 count - | lost 0 "
         "countlost 0 dwl 0 paid 0 writeoff 0 retired 0 unknown 0",
         "", ""},
        {"RowsOnlyBeforeThePeriod",
         [](InvtTrkTest& t) { t.row("TENT", "A", "V", 5, 5, Date::fromYmd(2026, 12, 1)); },
         "start 0 end 0 add 0 countadd 0 bought 0 price 0.00 value 0.00 count - | lost 0 "
         "countlost 0 dwl 0 paid 0 writeoff 0 retired 0 unknown 0",
         "", ""},
        {"FirstRowAtZeroTakesTheNextBalance",
         [](InvtTrkTest& t) {
             // The two numbers in each row are the amount and the balance after it. The first
             // balance is 0, so the start comes from the next row, 4. The last balance gives the
             // end, 5, and at the last price of 2.50 that makes a value of 12.50. The count's 1 is
             // in the additions but not in bought.
             t.row("TENT", "L", "S", 0, 0, d(1, 5), 1);
             t.row("TENT", "A", "V", 4, 4, d(1, 6), 2, "", 2.5, "Ace");
             t.row("TENT", "A", "P", 1, 5, d(1, 7), 3, "", 0, "PHYSICAL COUNT");
         },
         "start 4 end 5 add 5 countadd 1 bought 4 price 2.50 value 12.50 count 20270107 | lost "
         "0 countlost 0 dwl 0 paid 0 writeoff 0 retired 0 unknown 0",
         "Ace 4 20270106\nPHYSICAL COUNT 1 20270107\n", " 0 20270105\n"},
        // 10 January, 5 March, then 1 February back-dated, over January and February: the run
        // stops at 5 March; the 1 February loss is listed and counted all the same.
        {"BackDatedRowAfterTheEndOfTheRun",
         [](InvtTrkTest& t) {
             t.row("TENT", "A", "V", 6, 6, d(1, 10), 1, "", 3, "Ace");
             t.row("TENT", "L", "C", 2, 4, d(3, 5), 2, "PAID", 0, "Harbor");
             t.row("TENT", "L", "C", 1, 3, d(2, 1), 3, "RETIRED", 0, "Bay");
         },
         "start 6 end 6 add 6 countadd 0 bought 6 price 3.00 value 18.00 count - | lost 1 "
         "countlost 0 dwl 0 paid 0 writeoff 0 retired 1 unknown 0",
         "Ace 6 20270110\n", "Bay 1 20270201\n"},
        {"ReasonGroups",
         [](InvtTrkTest& t) {
             // Eight losses of 1 and a count loss of 3 make 11. Two reasons fall under damage
             // waiver, two under write-off, one each under paid and retired. The blank reason,
             // UNKNOWN and the count's 3, whose reason is also blank, make unknown 5.
             const char* reasons[] = {"DAMAGE WAIVER", "DWL 2", "PAID", "WRITE OFF", "WRITE-OFF",
                                      "RETIRED", "", "UNKNOWN"};
             int minute = 0;
             for (const char* r : reasons)
                 t.row("TENT", "L", "C", 1, 10, d(1, 20), ++minute, r);
             t.row("TENT", "L", "P", 3, 7, d(1, 21), ++minute, "", 0, "PHYSICAL COUNT");
         },
         "start 10 end 7 add 0 countadd 0 bought 0 price 0.00 value 0.00 count 20270121 | lost "
         "11 countlost 3 dwl 2 paid 1 writeoff 2 retired 1 unknown 5",
         "",
         " 1 20270120\n 1 20270120\n 1 20270120\n 1 20270120\n 1 20270120\n 1 20270120\n 1 "
         "20270120\n 1 20270120\nPHYSICAL COUNT 3 20270121\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Rows left by the case before are marked deleted through a handle of their own,
            // closed before new rows go in. Left alone, they would add to this case's figures.
            engine::OpenTable all(ws->data, d::InvtTrac::kTable, engine::UseMode::Shared);
            for (all.goTop(); !all.eof(); all.skip()) {
                all.deleteRecord();
                all.update();
            }
        }
        // TENT10's rows never count for TENT.
        row("TENT10", "L", "C", 9, 41, d(1, 15), 0, "PAID");
        c.rows(*this);
        go("TENT");
        // A waiting hand-over would win over the item invt stands on, so it is emptied to make the
        // form take TENT.
        g().gvItItemNum.clear();
        InvtTrkForm form(g(), tracking);
        // The period is set once the form exists, so refresh has to work out the figures and both
        // lists again.
        g().gvItStDt = d(1, 1);
        g().gvItEnDt = d(2, 28);
        form.refresh();
        EXPECT_EQ(figures(form.figures()), c.figures);
        EXPECT_EQ(rowsOf(form.additions()), c.additions);
        ASSERT_NE(form.losses(), nullptr);
        EXPECT_EQ(rowsOf(*form.losses()), c.losses);
        form.done();
    }
}

TEST_F(InvtTrkTest, DateBoxesFollowTheCalendarRules) {
    item("TENT", 2);
    go("TENT");
    InvtTrkForm form(g(), tracking);
    EXPECT_EQ(form.startText(), "01/01/2027");
    EXPECT_EQ(form.endText(), "03/10/2027");
    // The picks run in order on one form, so each starts from the dates the last one left:
    // EndLater counts on StartOnTheEnd having moved the start to 10 March. Equal dates are
    // accepted. An empty pick for the end gets the note, but for the start it passes in silence;
    // neither changes the dates.
    struct Pick {
        const char* name;
        bool start;
        Date answer;
        const char* startAfter;
        const char* endAfter;
        const char* shown;
    } picks[] = {
        {"EndAbandoned", false, Date(), "01/01/2027", "03/10/2027",
         "note Invalid date range not permitted. (kept shown)\n"},
        {"StartAbandoned", true, Date(), "01/01/2027", "03/10/2027", ""},
        {"StartAfterEnd", true, d(4, 1), "01/01/2027", "03/10/2027",
         "note Invalid date range not permitted. (kept shown)\n"},
        {"EndBeforeStart", false, Date::fromYmd(2026, 12, 31), "01/01/2027", "03/10/2027",
         "note Invalid date range not permitted. (kept shown)\n"},
        {"StartOnTheEnd", true, d(3, 10), "03/10/2027", "03/10/2027", ""},
        {"EndLater", false, d(5, 1), "03/10/2027", "05/01/2027", ""},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.name);
        dialogs().clearTranscript();
        calendarAnswer = p.answer;
        if (p.start)
            form.startCalendar();
        else
            form.endCalendar();
        EXPECT_EQ(form.startText(), p.startAfter);
        EXPECT_EQ(form.endText(), p.endAfter);
        EXPECT_EQ(dialogs().transcript(), p.shown);
    }
}

TEST_F(InvtTrkTest, HandOverFindItemAndClosing) {
    item("TENT", 2);
    item("CHAIR", 5);
    go("TENT");
    // CHAIR is handed over while invt stands on TENT, and the hand-over wins. It is emptied once
    // taken, so a later refresh does not go back to it.
    g().gvItItemNum = "CHAIR";
    InvtTrkForm form(g(), tracking);
    EXPECT_EQ(form.itemText(), "CHAIR  CHAIR desc");
    EXPECT_EQ(g().gvItItemNum, "");

    // A handed-over item missing from invt: the picker, whose choice is then shown.
    g().gvItItemNum = "GONE";
    chooseOnFind = "TENT";
    form.refresh();
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(form.itemText(), "TENT  TENT desc");
    EXPECT_FALSE(form.closed());

    // "Find Item" abandoned closes the window and empties the hand-over.
    chooseOnFind.clear();
    g().gvItItemNum = "TENT";
    form.findItem();
    EXPECT_TRUE(form.closed());
    EXPECT_EQ(g().gvItItemNum, "");
}

TEST_F(InvtTrkTest, EntryButtonsHandOverAndPutTheJournalInDateOrder) {
    item("TENT", 2);
    go("TENT");
    std::string opened;
    // Each opener logs what its window would find: the journal's order, the item handed over and
    // the number of rows the filter lets through. The tracking editor sees only TENT's row of the
    // two; the entry windows see both, and InvtAdd alone gets no item.
    for (const char* name : {kInvtAdd, kInvtLoss, kInvtCnt, kInvtTracEditor})
        windows.setOpener(name, [this, &opened, name] {
            engine::OpenTable& journal = journalArea();
            opened += std::string(name) + " " + journal.order() + " '" + g().gvItItemNum + "' " +
                      std::to_string(journal.recordNumbersInOrder().size()) + "\n";
        });
    row("TENT", "A", "V", 2, 2, d(1, 2), 1);
    row("TENT10", "A", "V", 2, 2, d(1, 2), 2);
    InvtTrkForm form(g(), tracking);
    form.recordAddition();
    form.recordReduction();
    form.recordCount();
    form.editTrackingData();
    EXPECT_EQ(opened, "InvtAdd itemnumdt '' 2\n"
                      "InvtLoss itemnumdt 'TENT           ' 2\n"
                      "InvtCnt itemnumdt 'TENT           ' 2\n"
                      "InvtTrac itemnumtm 'TENT           ' 1\n");
    EXPECT_EQ(journalArea().recordNumbersInOrder().size(), 2u) << "the filter is removed";
}

TEST_F(InvtTrkTest, MenuAsksThePasswordOnlyUnderLockOnHand) {
    item("TENT", 2);
    go("TENT");
    int opened = 0;
    windows.setOpener(kInvtTrkM, [&] { ++opened; });
    std::string asked;
    // The answer travels in selectedrn: 0 keeps the menu shut, and the 2 set further down lets it
    // open.
    tracking.getPswd1 = [&] {
        asked += "GetPswd1\n";
        g().selectedrn = 0;
    };
    InvtTrk(g(), tracking);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(asked, "");
    windows.setOpener(kInvtTrkM, [&] { ++opened; }); // not kept open by the stand-in
    ws->setCompany(d::CoCtrl::lockonhand, engine::Value(true));
    InvtTrk(g(), tracking);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(asked, "GetPswd1\n");
    tracking.getPswd1 = [&] { g().selectedrn = 2; };
    InvtTrk(g(), tracking);
    EXPECT_EQ(opened, 2);
}

TEST_F(InvtTrkTest, CompanyWideCheckOffersToAddTheItem) {
    item("TENT", 4);
    go("TENT");
    // Without gvMultiSite the call neither asks nor adds.
    g().gvMultiSite = false;
    makeCompanyWideItem(g());
    EXPECT_EQ(companyOnHand("TENT"), "missing");
    g().gvMultiSite = true;
    // A No leaves the item out, so the next call asks again; Yes then adds it with the 4 on hand
    // from invt.
    dialogs().answer(Answer::No);
    makeCompanyWideItem(g());
    EXPECT_EQ(companyOnHand("TENT"), "missing");
    dialogs().answer(Answer::Yes);
    makeCompanyWideItem(g());
    EXPECT_EQ(companyOnHand("TENT"), "4");
    makeCompanyWideItem(g()); // there now: no question
    EXPECT_EQ(dialogs().transcript(),
              "message \"Item not yet in company-wide inventory.\" [YesNo] Is this a new item to "
              "the company? -> No\n"
              "message \"Item not yet in company-wide inventory.\" [YesNo] Is this a new item to "
              "the company? -> Yes\n");
}

} // namespace
} // namespace zentu::records::test
