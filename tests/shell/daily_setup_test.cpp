// The day's opening: Daily Setup's date and balance rules and the opening row it writes,
// start-up's business date, the first order number seed, and the Daily Setup window offscreen.
#include "login_fixture.h"

#include "../support/keyboard.h"

#include "shell/daily_setup.h"
#include "shell/error_handler.h"
#include "shell/widgets/daily_setup_dialog.h"
#include "ui/bound_controls.h"
#include "ui/toolkit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using login_fixture::LoginTest;
using platform::Answer;

// Monday 12/21/2026; the workstation last opened 12/18 with 125.50 in the drawer.
class DailySetupTest : public LoginTest {
protected:
    // Both tables are opened in the constructor, so the base fixture must already have its store
    // and globals by then. The references are filled in the order of their declaration, ws before
    // cashTrns.
    DailySetupTest() : ws(workstation(date(2026, 12, 18), 125.5)), cashTrns(cash()) {
        // A user without MASTER rights; tests that need more set the rights themselves.
        g->gvUserRights = "CLERK";
    }

    // The two workstation fields that an opening writes, as in "12/18/2026 125.50".
    std::string wsState() {
        return platform::formatDate(ws.date(data::WS::date)) + " " +
               formatMoney(ws.number(data::WS::stbal));
    }

    engine::OpenTable& ws;
    // Refers to the table opened for the fixture. Tests that close and erase CashTrns go on with
    // the reference that their own cash() call returns.
    engine::OpenTable& cashTrns;
};

TEST_F(DailySetupTest, OkayWithoutChoosingOpensTodayWithTheLastBalance) {
    DailySetup setup(*g);
    setup.open();
    EXPECT_EQ(setup.todayText() + " " + setup.weekdayText(), "12/21/2026 Monday");
    EXPECT_EQ(formatMoney(setup.balance()), "125.50");
    // Nothing was chosen or typed, so Okay takes today and the balance left from the last day.
    EXPECT_EQ(setup.okay(), DailySetupStep::Close);
    EXPECT_EQ(setup.outcome(), DayOpening::Open);
    // An opening row is known by its zeros: account 000000 and order 0000000. When it is new, its
    // time is 00:00:00.
    EXPECT_EQ(renderCash(cashTrns), "1 12/21/2026 00:00:00 WS1 CASH 000000 0000000 125.50\n");
    // The record number of the opening row is handed on here.
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_EQ(platform::formatDate(g->gvWsDate), "12/21/2026");
    EXPECT_EQ(wsState(), "12/21/2026 125.50");
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(DailySetupTest, ASecondSetupOfTheSameDateReplacesItsOpeningRow) {
    // Record 2 alone is this workstation's opening row of today. Record 1 belongs to another
    // workstation, record 3 is a payment on an order and record 4 is from the day before.
    addCashRow(cashTrns, date(2026, 12, 21), "WS2", "CASH", "000000", "0000000", 40);
    addCashRow(cashTrns, date(2026, 12, 21), "WS1", "CASH", "000000", "0000000", 60);
    addCashRow(cashTrns, date(2026, 12, 21), "WS1", "CASH", "001234", "0004567", 19.95);
    addCashRow(cashTrns, date(2026, 12, 20), "WS1", "CASH", "000000", "0000000", 55);
    DailySetup setup(*g);
    setup.open();
    setup.setBalance(80);
    EXPECT_EQ(setup.balanceLeft(), DailySetupStep::Stay);
    setup.okay();
    // Just the amount of record 2 changes, from 60 to 80. Its time stays 11:00:00 and no fifth row
    // appears, so the row is rewritten in place.
    EXPECT_EQ(renderCash(cashTrns), "1 12/21/2026 11:00:00 WS2 CASH 000000 0000000 40.00\n"
                                    "2 12/21/2026 11:00:00 WS1 CASH 000000 0000000 80.00\n"
                                    "3 12/21/2026 11:00:00 WS1 CASH 001234 0004567 19.95\n"
                                    "4 12/20/2026 11:00:00 WS1 CASH 000000 0000000 55.00\n");
    EXPECT_EQ(g->selectedrn, 2);
    EXPECT_EQ(wsState(), "12/21/2026 80.00");
}

TEST_F(DailySetupTest, LeavingTheDateField) {
    // `answer` is empty where no question may come, and `dialogs` holds the whole transcript of
    // the case.
    struct Case {
        const char* name;
        const char* rights;
        engine::Date typed;
        std::optional<Answer> answer;
        DailySetupStep step;
        const char* dateAfter;
        const char* dialogs;
    };
    const char* const refused = "message \"Warning\" [Ok] Cannot set date before last date set "
                                "without MASTER rights. -> Ok\n";
    // 12/20 counts as earlier although the workstation record still says 12/18, so the comparison
    // is with 12/21. ADMIN is refused like a clerk, and blanks after MASTER do no harm. A refusal,
    // a cancel and an empty date all bring 12/21 back, the empty one without a word.
    const Case cases[] = {
        {"later this year, no question", "CLERK", date(2026, 12, 31), std::nullopt,
         DailySetupStep::Stay, "12/31/2026", ""},
        {"earlier without MASTER", "ADMIN", date(2026, 12, 20), std::nullopt,
         DailySetupStep::FocusDate, "12/21/2026", refused},
        {"earlier, MASTER confirms", "MASTER    ", date(2026, 12, 20), Answer::Ok,
         DailySetupStep::Stay, "12/20/2026",
         "message \"User input required\" [OkCancel] Confirm date is okay. -> Ok\n"},
        {"earlier, MASTER cancels", "MASTER", date(2026, 11, 2), Answer::Cancel,
         DailySetupStep::FocusDate, "12/21/2026",
         "message \"User input required\" [OkCancel] Confirm date is okay. -> Cancel\n"
         "message \"Note\" [Ok] Date not set. -> Ok\n"},
        {"no date at all", "MASTER", engine::Date(), std::nullopt, DailySetupStep::FocusDate,
         "12/21/2026", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        g->gvUserRights = c.rights;
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        DailySetup setup(*g);
        setup.open();
        // The date field has to be asked for before a date is set; the result sends the focus to
        // it.
        EXPECT_EQ(setup.useDifferentDate(), DailySetupStep::FocusDate);
        setup.setDate(c.typed);
        EXPECT_EQ(setup.dateLeft(), c.step);
        EXPECT_EQ(platform::formatDate(setup.date()), c.dateAfter);
        EXPECT_EQ(dialogs.transcript(), c.dialogs);
    }
}

TEST_F(DailySetupTest, TheChosenDateDecidesTheDay) {
    struct Case {
        const char* name;
        const char* rights;
        engine::Date chosen;
        bool leftTheField; // the date field's own rule ran before Okay
        std::optional<Answer> answer;
        DayOpening outcome;
        const char* cash;
        const char* wsDate; // WS.date afterwards
        const char* dialogs;
    };
    const char* const confirm =
        "message \"User input required\" [OkCancel] Confirm date is okay. -> Ok\n";
    // The date 12/01 is asked about once, in the field or at Okay: a date confirmed in the field
    // brings no second question. 1 January 2027 passes the field's rule, but at Okay it lies in a
    // later year than today, so no row is written and the program is to end.
    const Case cases[] = {
        {"31 December of this year", "CLERK", date(2026, 12, 31), false, std::nullopt,
         DayOpening::Open, "1 12/31/2026 00:00:00 WS1 CASH 000000 0000000 125.50\n", "12/31/2026",
         ""},
        {"an earlier date confirmed in the field", "MASTER", date(2026, 12, 1), true, Answer::Ok,
         DayOpening::Open, "1 12/01/2026 00:00:00 WS1 CASH 000000 0000000 125.50\n", "12/01/2026",
         confirm},
        {"an earlier date confirmed at Okay", "MASTER", date(2026, 12, 1), false, Answer::Ok,
         DayOpening::Open, "1 12/01/2026 00:00:00 WS1 CASH 000000 0000000 125.50\n", "12/01/2026",
         confirm},
        {"1 January of the next year", "MASTER", date(2027, 1, 1), true, std::nullopt,
         DayOpening::LaterYear, "", "12/21/2026",
         "message \"The date you entered would be in a new year.\" [Ok] The calendar in your "
         "PC says a new year has NOT YET started. / To continue using the new year date,  / "
         "you will need  to change you computer's calendar to reflect being in the new "
         "year. -> Ok\n"
         "message \"LEAVING PROGRAM.\" [Ok] You need to use a date less than or equal to "
         "your PC's date when you restart the program. -> Ok\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected rows start at number 1, so the cases need an empty table. The area is
        // closed before the table is erased.
        g->workAreas().close(data::CashTrns::kTable);
        store->eraseTable(data::CashTrns::kTable);
        engine::OpenTable& table = cash();
        dialogs.clearTranscript();
        if (c.answer) {
            dialogs.answer(*c.answer);
        }
        g->gvUserRights = c.rights;
        // A value that neither path may leave standing: an opened day sets 1, a later year 0.
        g->selectedrn = 7;
        DailySetup setup(*g);
        setup.open();
        setup.useDifferentDate();
        setup.setDate(c.chosen);
        // Skipping this step leaves it to Okay to apply the date rule.
        if (c.leftTheField) {
            EXPECT_EQ(setup.dateLeft(), DailySetupStep::Stay);
        }
        EXPECT_EQ(setup.okay(), DailySetupStep::Close);
        EXPECT_EQ(setup.outcome(), c.outcome);
        EXPECT_EQ(renderCash(table), c.cash);
        // In the later-year case the record held 12/01 from the case before, so 12/21 shows that
        // this path writes today's date back.
        EXPECT_EQ(platform::formatDate(ws.date(data::WS::date)), c.wsDate);
        EXPECT_EQ(g->selectedrn, c.outcome == DayOpening::Open ? 1 : 0);
        EXPECT_EQ(platform::formatDate(g->gvWsDate),
                  c.outcome == DayOpening::Open ? c.wsDate : "12/21/2026");
        EXPECT_EQ(dialogs.transcript(), c.dialogs);
    }
}

TEST_F(DailySetupTest, ANegativeBalanceBecomesZero) {
    DailySetup setup(*g);
    setup.open();
    setup.setBalance(-5);
    EXPECT_EQ(setup.balanceLeft(), DailySetupStep::FocusBalance);
    // The corrected zero is stored as soon as the field is left, before Okay, while the date stays
    // 12/18 because the day is not opened yet.
    EXPECT_EQ(wsState(), "12/18/2026 0.00");
    EXPECT_EQ(dialogs.transcript(),
              "note Cannot set opening balnce to a negative number. (until key) -> no key\n");

    // Okay reached without leaving the field applies the same rule and writes nothing.
    dialogs.clearTranscript();
    setup.setBalance(-1);
    EXPECT_EQ(setup.okay(), DailySetupStep::FocusBalance);
    EXPECT_EQ(renderCash(cashTrns), "");
}

TEST_F(DailySetupTest, OkayRefusesAnEarlierDateWithoutMaster) {
    DailySetup setup(*g);
    setup.open();
    setup.useDifferentDate();
    setup.setDate(date(2026, 12, 1));
    // dateLeft was not called, so Okay itself refuses the date, puts today back and asks for the
    // field again.
    EXPECT_EQ(setup.okay(), DailySetupStep::FocusDate);
    EXPECT_EQ(renderCash(cashTrns), "");
    EXPECT_EQ(platform::formatDate(setup.date()), "12/21/2026");
}

TEST_F(DailySetupTest, TheCloseBoxRecordsNothing) {
    g->selectedrn = 3;
    DailySetup setup(*g);
    setup.open();
    // The amount was set, but the field was never left and Okay never pressed, so the close box
    // drops it.
    setup.setBalance(99);
    EXPECT_EQ(setup.closeBox(), DailySetupStep::Close);
    EXPECT_EQ(setup.outcome(), DayOpening::Closed);
    EXPECT_EQ(renderCash(cashTrns), "");
    EXPECT_EQ(platform::formatDate(g->gvWsDate), "12/21/2026");
}

// Start-up's business date

TEST_F(DailySetupTest, BusinessDateAsksOnlyWhenTodayHasNoCashRowOfThisWorkstation) {
    // A case puts one row into an empty cash table; `asks` tells whether the day still counts as
    // unopened with that row present.
    struct Case {
        const char* name;
        const char* wsid;
        engine::Date day;
        const char* typepay;
        const char* acctnum;
        bool asks;
    };
    // The kind of payment does not matter, so a VISA row counts like an opening row, and "ws1"
    // matches WS1 despite its small letters. The whole id is compared here: WS10 begins with WS1
    // but is another drawer.
    const Case cases[] = {
        {"today's opening row", "WS1", date(2026, 12, 21), "CASH", "000000", false},
        {"a posted payment of today", "ws1", date(2026, 12, 21), "VISA", "004321", false},
        {"only yesterday's row", "WS1", date(2026, 12, 20), "CASH", "000000", true},
        {"another workstation's row", "WS2", date(2026, 12, 21), "CASH", "000000", true},
        {"a longer id that begins with this one", "WS10", date(2026, 12, 21), "CASH", "000000",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->workAreas().close(data::CashTrns::kTable);
        store->eraseTable(data::CashTrns::kTable);
        engine::OpenTable& table = cash();
        addCashRow(table, c.day, c.wsid, c.typepay, c.acctnum, "0000000", 10);
        // A date far from both possible results, so it is plain which path set the new one.
        g->gvWsDate = date(2026, 1, 1);
        g->gvOneTimePostDt = engine::Date();
        bool asked = false;
        // The callback takes the place of the Daily Setup and runs when the question is needed.
        openBusinessDay(*g, [&] {
            asked = true;
            g->gvWsDate = date(2026, 12, 19); // as a MASTER's earlier date would
            return DayOpening::Open;
        });
        EXPECT_EQ(asked, c.asks);
        // A date chosen in the setup is kept, here 12/19; without the question the day is today,
        // 12/21.
        EXPECT_EQ(platform::formatDate(g->gvWsDate), c.asks ? "12/19/2026" : "12/21/2026");
        // The one-time posting date follows the final business date, so it has to be set after the
        // setup has run.
        EXPECT_EQ(g->gvOneTimePostDt, g->gvWsDate);
    }
}

TEST_F(DailySetupTest, BusinessDateCountsTheLeadingCharactersOfTheWorkstationId) {
    // Drawers "REG1A" and "REG1B" count as one when the company counts four characters.
    g->workAreas().close(data::CashTrns::kTable);
    store->eraseTable(data::CashTrns::kTable);
    // The count of four is given to the table's definition here and to the globals below, and the
    // two have to agree. The table from the constructor was made without it, so it is replaced.
    engine::OpenTable& table = cash(data::CatalogContext{false, false, 4, {}, {}});
    addCashRow(table, date(2026, 12, 21), "REG1B", "CASH", "000000", "0000000", 10);
    // The row says REG1B, but both ids begin with "REG1", so today counts as opened.
    g->gvWsId = "REG1A";
    g->gvWsIdULen = 4;
    bool asked = false;
    openBusinessDay(*g, [&] {
        asked = true;
        return DayOpening::Open;
    });
    EXPECT_FALSE(asked);
}

TEST_F(DailySetupTest, ALaterYearEndsTheProgramWithoutAFurtherMessage) {
    // These handlers do nothing. They are set so that the checks below can show that leaving the
    // program removes them.
    g->errorHandler = [](Globals&, const Failure&) { return FailureOutcome::Continue; };
    g->closeRequestHandler = [](Globals&) {};
    // Catches the end of the program and gives its exit code. It gives nullopt when the call
    // returns normally, as the next test expects.
    const auto exitCode =
        fixture::exitCodeOf([&] { openBusinessDay(*g, [] { return DayOpening::LaterYear; }); });
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(g->errorHandler);
    EXPECT_FALSE(g->closeRequestHandler);
    EXPECT_EQ(host.transcript(), "remove key traps\ndefault menu bar\n");
    // The setup has already told the user why the program ends, so this step stays silent.
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(DailySetupTest, ClosingTheSetupGoesOnWithToday) {
    const auto exitCode =
        fixture::exitCodeOf([&] { openBusinessDay(*g, [] { return DayOpening::Closed; }); });
    // Closing the setup is no reason to leave: the call returns, and no opening row is written.
    EXPECT_EQ(exitCode, std::nullopt);
    EXPECT_EQ(renderCash(cashTrns), "");
}

// The first order number

TEST_F(LoginTest, Get1stNoSeedsTheOrderBeforeTheChosenNumber) {
    struct Case {
        const char* name;
        const char* entry;
        const char* seed; // nullptr: refused
    };
    // The seed is one less than the entry, in seven digits, so that 25 gives 0000024. One is taken
    // off before the number is cut to its last seven digits: 10000000 becomes 9999999, and
    // 123456789 becomes 123456788 and then 3456788. A fraction is dropped, and entries below one
    // or without a number are refused.
    const Case cases[] = {
        {"one", "1", "0000000"},
        {"twenty-five", "25", "0000024"},
        {"blanks and a fraction", " 25.9 ", "0000024"},
        {"longer than seven digits", "123456789", "3456788"},
        {"ten million", "10000000", "9999999"},
        {"zero", "0", nullptr},
        {"negative", "-4", nullptr},
        {"no number", "abc", nullptr},
        {"empty", "", nullptr},
    };
    store->createTable(data::Order::definition());
    engine::OpenTable& orders = g->workAreas().use(store, data::Order::kTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // The cases share one table, so a refused entry is checked against the count before it and
        // not against zero.
        const std::int64_t before = orders.recordCount();
        Get1stNo form(*g);
        form.open();
        if (c.seed) {
            EXPECT_EQ(form.useThisNumber(c.entry), Get1stNoStep::Close);
            EXPECT_EQ(g->selectedrn, 1);
            EXPECT_EQ(orders.text(data::Order::ordernumbr) + " " +
                          trimmed(orders.text(data::Order::status)) + " " +
                          platform::formatDate(orders.date(data::Order::orderdt)),
                      std::string(c.seed) + " POSTED 12/21/2026");
            EXPECT_EQ(dialogs.transcript(), "");
        } else {
            EXPECT_EQ(form.useThisNumber(c.entry), Get1stNoStep::FocusNumber);
            // The last accepted case left 1 here, so the 0 shows that the form resets it.
            EXPECT_EQ(g->selectedrn, 0);
            EXPECT_EQ(orders.recordCount(), before);
            EXPECT_EQ(dialogs.transcript(), "message \"Entry not valid for an order number.\" "
                                            "[Ok] Please enter a valid order number. -> Ok\n");
        }
    }
    Get1stNo form(*g);
    form.open();
    // Counted after open(), so quitting is seen to add nothing.
    const std::int64_t before = orders.recordCount();
    EXPECT_EQ(form.quit(), Get1stNoStep::Close);
    EXPECT_EQ(orders.recordCount(), before);
    EXPECT_EQ(g->selectedrn, 0);
}

// The Daily Setup window

TEST_F(DailySetupTest, WindowShowsTodayAndOkayOpensTheDay) {
    // Declared before the dialog, which is built with it, so it is still there when the dialog is
    // destroyed.
    ui::Toolkit toolkit;
    DailySetupDialog dialog(*g, toolkit, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Daily Setup");
    EXPECT_EQ(dialog.todayLabel()->text().toStdString() + " " +
                  dialog.weekdayLabel()->text().toStdString(),
              "12/21/2026 Monday");
    EXPECT_EQ(dialog.balanceField()->text().toStdString(), "125.50");
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false for both
    // widgets here, since the window is never shown.
    EXPECT_TRUE(dialog.dateField()->isHidden());
    dialog.differentDateButton()->click();
    EXPECT_FALSE(dialog.dateField()->isHidden());
    EXPECT_TRUE(dialog.todayLabel()->isHidden());

    dialog.dateField()->setText("12/24/2026");
    // setText() just fills the box; commit() makes the entry count as if the field were left.
    dialog.dateField()->commit();
    dialog.balanceField()->setText("42");
    dialog.balanceField()->commit();
    dialog.okayButton()->click();
    EXPECT_EQ(dialog.controller().outcome(), DayOpening::Open);
    EXPECT_EQ(renderCash(cashTrns), "1 12/24/2026 00:00:00 WS1 CASH 000000 0000000 42.00\n");
    // 12/24 is later than today but in the same year, so there is nothing to confirm.
    EXPECT_EQ(dialogs.transcript(), "");
}

// The Daily Setup by the keyboard alone, each key going where the focus is.
class DailySetupByKeyboardTest : public DailySetupTest {
protected:
    // Keys go to the widget with the focus, so the window has to be shown and active before a test
    // types.
    DailySetupByKeyboardTest() : dialog(*g, toolkit, nullptr) { keyboard::showActive(dialog); }
    ui::Toolkit toolkit;
    DailySetupDialog dialog;
};

TEST_F(DailySetupByKeyboardTest, AmountEnterEnterOpensTheDay) {
    EXPECT_EQ(keyboard::focusedName(), "balance");
    // The amount is selected from the start, so typing 75 replaces 125.50 and does not add to it.
    EXPECT_EQ(dialog.balanceField()->selectedText().toStdString(), "125.50");
    keyboard::type("75");
    // The first Enter takes the amount and moves on to Okay; it takes a second one to press the
    // button.
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "okay");
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.controller().outcome(), DayOpening::Open);
    EXPECT_EQ(renderCash(cashTrns), "1 12/21/2026 00:00:00 WS1 CASH 000000 0000000 75.00\n");
}

TEST_F(DailySetupByKeyboardTest, EnterInANegativeBalanceKeepsTheFocusThere) {
    keyboard::type("-5");
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "balance");
    // The field shows the corrected amount at once, and the focus stays so that another can be
    // typed.
    EXPECT_EQ(dialog.balanceField()->text().toStdString(), "0.00");
    EXPECT_EQ(dialogs.transcript(),
              "note Cannot set opening balnce to a negative number. (until key) -> no key\n");
    EXPECT_EQ(renderCash(cashTrns), "");
}

TEST_F(DailySetupByKeyboardTest, EnterOnUseADifferentDateAsksTheDateAndNeverPressesOkay) {
    keyboard::press(Qt::Key_Tab);
    // Two Tabs lead from the balance to the button for a different date.
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focusedName(), "different");
    // In a Qt dialog Enter can press a default button. Here it must act on the focused button
    // alone, so the window stays open and no row is written.
    keyboard::enter();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(renderCash(cashTrns), "");
    EXPECT_EQ(keyboard::focusedName(), "date");
    keyboard::type("12/24/2026");
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "balance");
    // One Enter leaves the untouched balance of 125.50, the next one presses Okay.
    keyboard::enter();
    keyboard::enter();
    EXPECT_EQ(renderCash(cashTrns), "1 12/24/2026 00:00:00 WS1 CASH 000000 0000000 125.50\n");
}

TEST_F(DailySetupByKeyboardTest, EscDoesNothingAndTheCloseBoxRecordsNothing) {
    // A QDialog normally closes on Esc; this one has to stay open.
    keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Takes the same way out as the close box, so the day is recorded as closed and not as opened.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.controller().outcome(), DayOpening::Closed);
    EXPECT_EQ(renderCash(cashTrns), "");
}

TEST_F(LoginTest, Get1stNoWindowSeedsOnEnterAndQuitSeedsNothing) {
    store->createTable(data::Order::definition());
    engine::OpenTable& orders = g->workAreas().use(store, data::Order::kTable);
    ui::Toolkit toolkit;
    {
        Get1stNoDialog dialog(*g, toolkit, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter a Number");
        dialog.numberField()->setText("0");
        dialog.useButton()->click();
        // Zero is refused, so the table is still empty and the same window can take the next
        // number.
        EXPECT_EQ(orders.recordCount(), 0);
        dialog.numberField()->setText("25");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key is sent straight to the field, so the window need not be shown or have the
        // focus. sendEvent() does not take over the event, so it can live on the stack.
        QCoreApplication::sendEvent(dialog.numberField(), &enter);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(orders.text(data::Order::ordernumbr), "0000024");
    }
    {
        Get1stNoDialog dialog(*g, toolkit, nullptr);
        dialog.numberField()->setText("99");
        dialog.quitButton()->click();
        // The one record is the seed from the first window; 99 was typed but never used.
        EXPECT_EQ(orders.recordCount(), 1);
        EXPECT_EQ(g->selectedrn, 0);
    }
}

} // namespace
} // namespace zentu::shell
