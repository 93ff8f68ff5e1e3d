// The shared dialogs' windows and the F4 cycle, offscreen: the wiring of keys and clicks to
// their controllers.
#include "dialogs_fixture.h"

#include "../support/keyboard.h"

#include "platform/dates.h"
#include "shell/widgets/date_dialog_windows.h"
#include "shell/widgets/main_window_host.h"
#include "shell/widgets/pick_list_window.h"
#include "shell/widgets/time_dialog_windows.h"
#include "shell/window_layout.h"
#include "ui/bound_controls.h"
#include "ui/form_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zentu::shell {
namespace {

using dialogs_fixture::ShellDialogsTest;

// Delivers the key straight to the target before returning, whatever widget has the focus. It
// therefore shows how a widget answers a key, not that the key would reach it; tests about focus
// use the keyboard helpers instead. No key release is sent.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

// Sends a press and a release at the same point, since a click is only complete with both. The
// point is in the target's own coordinates; after the release no button is held, hence NoButton
// there.
void clickAt(QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void clickRow(QListWidget* list, int row) {
    // visualItemRect is in the coordinates of the viewport, so the click has to go to the viewport
    // and not to the list itself.
    clickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}

// Pick list

class PickListWindowTest : public ShellDialogsTest {
protected:
    // The base constructor has already made the globals, so they can be handed to the pick list
    // here.
    PickListWindowTest() : pick(*g) { pick.setRows({"CASH,Cash", "CHECK,Check", "VISA,Visa"}); }

    // The window shown (not run modally): the test plays the user.
    std::unique_ptr<PickListWindow> shown() {
        auto window = std::make_unique<PickListWindow>(pick, toolkit);
        window->show();
        return window;
    }
    PickList pick;
};

// The highlight starts on row 0 and goes 1, 2 and back to 1, so CHECK is chosen only if both
// directions work.
TEST_F(PickListWindowTest, ArrowKeysMoveTheHighlightAndEnterChoosesIt) {
    auto window = shown();
    pressKey(window->listBox(), Qt::Key_Down);
    pressKey(window->listBox(), Qt::Key_Down);
    pressKey(window->listBox(), Qt::Key_Up);
    // Moving the highlight must not count as choosing: the window stays up and the list stays open
    // until Enter.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(pick.closed());
    pressKey(window->listBox(), Qt::Key_Return);
    EXPECT_EQ(g->gvLkupVal, "CHECK,Check");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PickListWindowTest, ClickChoosesTheRowClicked) {
    auto window = shown();
    clickRow(window->listBox(), 2);
    EXPECT_EQ(g->gvLkupVal, "VISA,Visa");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PickListWindowTest, EscAndTheAbandonButtonGiveTheEmptyText) {
    struct Case {
        const char* name;
        std::function<void(PickListWindow&)> act;
    };
    const Case cases[] = {
        {"EscInTheList", [](PickListWindow& w) { pressKey(w.listBox(), Qt::Key_Escape); }},
        {"AbandonButton", [](PickListWindow& w) { w.escButton()->click(); }},
        {"EnterOnTheAbandonButton",
         [](PickListWindow& w) {
             // The Enter below names no target and goes where the focus is, so the window has to
             // be active before the button can take the focus.
             keyboard::showActive(w);
             w.escButton()->setFocus(Qt::TabFocusReason);
             keyboard::enter();
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Reset for each way out, so the empty text is the work of this case and not left from the
        // one before.
        g->gvLkupVal = "VISA,Visa";
        auto window = shown();
        row.act(*window);
        EXPECT_EQ(g->gvLkupVal, "");
        EXPECT_FALSE(window->isVisible());
    }
}

// Esc abandons from the list but not from the button. QDialog by itself rejects on Esc, and a push
// button passes the key on to its parent, so the window has to keep that default from closing it.
TEST_F(PickListWindowTest, EscOnTheAbandonButtonDoesNothing) {
    auto window = shown();
    pressKey(window->escButton(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(pick.closed());
}

TEST_F(PickListWindowTest, TableRowsLeaveTheTableOnTheChosenRecord) {
    // The field is 10 wide, so the six letters of PICKUP come back with four blanks behind them.
    store->createTable({"Lookup", {engine::charField("ludata", 10)}, {}});
    engine::OpenTable& lookup = g->workAreas().use(store, "Lookup");
    for (const char* text : {"UPS", "FEDEX", "PICKUP"}) {
        lookup.appendBlank();
        lookup.replace("ludata", engine::Value(text));
    }
    // These rows replace the three that the fixture set, and they tie the list to the table, whose
    // record pointer follows the choice.
    pick.setRows(lookup, "ludata");
    auto window = shown();
    pressKey(window->listBox(), Qt::Key_Down);
    pressKey(window->listBox(), Qt::Key_Down);
    // Key_Enter is the key on the number pad and Key_Return the one on the main keyboard; both
    // have to choose.
    pressKey(window->listBox(), Qt::Key_Enter);
    EXPECT_EQ(g->gvLkupVal, "PICKUP    ");
    EXPECT_EQ(lookup.recno(), 3);
}

TEST_F(PickListWindowTest, InfoButtonOnlyInDeveloperModeAndCaptionAsGiven) {
    // The window made here is gone at the end of the statement. The button is looked for again in
    // a new window, built after developer mode is switched on.
    EXPECT_EQ(shown()->infoButton(), nullptr);
    g->devmode = true;
    pick.caption = "Select A Sales Cat.";
    auto window = shown();
    ASSERT_NE(window->infoButton(), nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Select A Sales Cat.");
    // The object name matters beyond this window: it is the name the window list reports while a
    // pick list is on top.
    EXPECT_EQ(window->objectName().toStdString(), "lkupform");
}

// Time dialogs

TEST_F(ShellDialogsTest, TimeSetChoosesOnClickAndEnterButNotOnArrows) {
    {
        TimeSetDialog dialog(*g, toolkit);
        dialog.show();
        // From NONE at row 0, eleven steps lead to 10AM: 5AM is row 1 and every hour takes two
        // rows, so 10AM is row 1 + 5 * 2 = 11.
        for (int i = 0; i < 11; ++i) {
            pressKey(dialog.list(), Qt::Key_Down);
        }
        EXPECT_TRUE(dialog.isVisible());
        pressKey(dialog.list(), Qt::Key_Return);
        EXPECT_EQ(g->gvTod, "10AM");
    }
    {
        TimeSetDialog dialog(*g, toolkit);
        dialog.show();
        // Row 15 is noon by the same count: 1 + 7 * 2.
        clickRow(dialog.list(), 15);
        EXPECT_EQ(g->gvTod, "12PM");
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        TimeSet2Dialog dialog(*g, toolkit);
        dialog.show();
        clickRow(dialog.pmList(), 0);
        // The two dialogs write noon differently, 12PM in the first and 12:00PM in this one, so
        // code that reads gvTod must accept both forms.
        EXPECT_EQ(g->gvTod, "12:00PM");
    }
}

TEST_F(ShellDialogsTest, TimeDialogsCloseBoxAndEscGiveTheEmptyText) {
    struct Case {
        const char* name;
        std::function<void(QDialog&)> act;
    };
    const Case cases[] = {
        {"CloseBox", [](QDialog& d) { d.close(); }},
        {"Esc",
         [](QDialog& d) {
             // Here Esc goes through the focus and not to a chosen widget, so the dialog must be
             // active first.
             keyboard::showActive(d);
             keyboard::press(Qt::Key_Escape);
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        g->gvTod = "7PM";
        TimeSetDialog one(*g, toolkit);
        one.show();
        row.act(one);
        EXPECT_EQ(g->gvTod, "");
        EXPECT_FALSE(one.isVisible());

        // Set again because the first dialog has already emptied it; without this the check on the
        // second dialog would prove nothing.
        g->gvTod = "7PM";
        TimeSet2Dialog two(*g, toolkit);
        two.show();
        row.act(two);
        EXPECT_EQ(g->gvTod, "");
    }
}

// Date dialogs

TEST_F(ShellDialogsTest, CalendarKeysChangeTheMonthAndAClickChoosesTheDay) {
    // The 31st is chosen because the next month lacks it: going to February leaves no current cell
    // instead of moving to the 28th.
    g->caldate = date(2027, 1, 31);
    CalendarDialog dialog(*g, toolkit);
    dialog.show();
    pressKey(dialog.grid(), Qt::Key_D, Qt::NoModifier, "d");
    EXPECT_EQ(g->calmonth, 2);
    EXPECT_EQ(dialog.grid()->currentRow(), -1); // no 31st in February
    // The month keys work in both cases of the letter: a small d went forward above, and a capital
    // U goes back here.
    pressKey(dialog.grid(), Qt::Key_U, Qt::ShiftModifier, "U");
    EXPECT_EQ(g->calmonth, 1);
    QTableWidget* grid = dialog.grid();
    // January 2027 starts on a Friday, so with weeks from Sunday the first row ends with the 2nd.
    // Row 2 holds the 10th to the 16th, and column 3 is Wednesday the 13th.
    clickAt(grid->viewport(), grid->visualItemRect(grid->item(2, 3)).center());
    EXPECT_EQ(platform::formatDate(g->caldate), "01/13/2027");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ShellDialogsTest, CalendarEnterChoosesTheFocusedDay) {
    g->caldate = date(2027, 3, 9);
    CalendarDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "grid");
    // One step right of the 9th is the 10th, so the chosen date shows that Enter takes the focused
    // cell and not the date the calendar opened with.
    keyboard::press(Qt::Key_Right);
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(platform::formatDate(g->caldate), "03/10/2027");
}

TEST_F(ShellDialogsTest, CalendarEscAbandons) {
    CalendarDialog dialog(*g, toolkit);
    dialog.show();
    pressKey(dialog.grid(), Qt::Key_Escape);
    // After Esc the date is empty, so whoever reads caldate afterwards has to expect an empty
    // date.
    EXPECT_TRUE(g->caldate.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ShellDialogsTest, GetDatesEndFollowsTheTypedStartAndEnterInTheEndAccepts) {
    misc->replace({{data::MiscData::stdt, engine::Value(date(2027, 3, 1))},
                   {data::MiscData::endt, engine::Value(date(2027, 3, 5))}});
    GetDatesDialog dialog(*g, toolkit);
    dialog.show();
    EXPECT_EQ(dialog.startField()->text().toStdString(), "03/01/2027");
    dialog.startField()->setText("03/12/2027");
    // setText clears the modified mark of a line edit and does not finish the edit. Setting the
    // mark and emitting editingFinished by hand makes the text look typed and left.
    dialog.startField()->setModified(true);
    emit dialog.startField()->editingFinished();
    // The new start of 03/12 lies after the stored end of 03/05, and the end is moved up to it, so
    // the range does not run backwards.
    EXPECT_EQ(dialog.endField()->text().toStdString(), "03/12/2027");
    pressKey(dialog.endField(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::endt)), "03/12/2027");
}

TEST_F(ShellDialogsTest, GetDatesEscQuitsAndTheCloseBoxKeepsTheDates) {
    misc->replace({{data::MiscData::stdt, engine::Value(date(2027, 5, 1))},
                   {data::MiscData::endt, engine::Value(date(2027, 5, 31))}});
    {
        GetDatesDialog dialog(*g, toolkit);
        dialog.show();
        // The close box leaves the stored dates as they are, unlike Esc below, which replaces
        // them.
        dialog.close();
        EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)), "05/01/2027");
    }
    GetDatesDialog dialog(*g, toolkit);
    dialog.show();
    pressKey(dialog.startField(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Quitting stores the clock's day, 03/09, as the start and the day before as the end. With the
    // end before the start no day falls in the range.
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)) + " - " +
                  platform::formatDate(misc->date(data::MiscData::endt)),
              "03/09/2027 - 03/08/2027");
}

TEST_F(ShellDialogsTest, DateDialogsByTheKeyboardAlone) {
    {
        GetDatesDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        EXPECT_EQ(keyboard::focusedName(), "start");
        keyboard::type("03/12/2027");
        keyboard::enter();
        EXPECT_EQ(keyboard::focusedName(), "end");
        // Enter moves to the end with its whole text selected, so the typing that follows replaces
        // the date instead of adding to it.
        EXPECT_EQ(dialog.endField()->selectedText().toStdString(), "03/12/2027");
        keyboard::type("03/15/2027");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)) + " - " +
                  platform::formatDate(misc->date(data::MiscData::endt)),
              "03/12/2027 - 03/15/2027");

    g->gvWsDate = date(2027, 3, 9);
    GetDateDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    keyboard::type("04/01/2027");
    keyboard::enter();
    // The first Enter only leaves the date field for the button, and the second one presses it. An
    // exit code of 1 stands for accepted; the close box gives 0.
    EXPECT_EQ(keyboard::focusedName(), "use");
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(g->gvExitCode, 1);
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)), "04/01/2027");
}

TEST_F(ShellDialogsTest, EnterOnAFocusedQuitQuitsAndEscOutsideTheFieldsDoesNothing) {
    misc->replace({{data::MiscData::stdt, engine::Value(date(2027, 5, 1))},
                   {data::MiscData::endt, engine::Value(date(2027, 5, 31))}});
    GetDatesDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    // This control is not one of the two date fields, and Esc quits only from those, so the dialog
    // must stay open.
    dialog.findChild<QWidget*>("startDays")->setFocus(Qt::TabFocusReason);
    keyboard::press(Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Enter on the focused button has the same effect on the stored dates as Esc in a field.
    dialog.findChild<QWidget*>("quit")->setFocus(Qt::TabFocusReason);
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)) + " - " +
                  platform::formatDate(misc->date(data::MiscData::endt)),
              "03/09/2027 - 03/08/2027");
}

TEST_F(ShellDialogsTest, EachDialogOpensWithTheFocusWhereItBelongs) {
    struct Case {
        const char* name;
        // A callable and not a finished dialog, so that each one is built only when its turn comes
        // and is gone before the next takes the focus.
        std::function<std::unique_ptr<QDialog>()> open;
        const char* focus;
    };
    PickList pick(*g);
    pick.setRows({"A", "B"});
    const Case cases[] = {
        {"GetDates", [&] { return std::make_unique<GetDatesDialog>(*g, toolkit); }, "start"},
        {"GetDate", [&] { return std::make_unique<GetDateDialog>(*g, toolkit); }, "date"},
        {"Calendar", [&] { return std::make_unique<CalendarDialog>(*g, toolkit); }, "grid"},
        {"TimeSet", [&] { return std::make_unique<TimeSetDialog>(*g, toolkit); }, "times"},
        {"TimeSet2", [&] { return std::make_unique<TimeSet2Dialog>(*g, toolkit); }, "am"},
        {"PickList", [&] { return std::make_unique<PickListWindow>(pick, toolkit); }, "ListBox1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog = row.open();
        keyboard::showActive(*dialog);
        EXPECT_EQ(keyboard::focusedName(), row.focus);
    }
}

TEST_F(ShellDialogsTest, GetDateCloseBoxIsACancel) {
    misc->replace(data::MiscData::stdt, engine::Value(date(2027, 4, 4)));
    // Starts at the accepted value, so the 0 below must have been set by closing.
    g->gvExitCode = 1;
    GetDateDialog dialog(*g, toolkit);
    dialog.show();
    dialog.dateField()->setText("05/05/2027");
    dialog.dateField()->setModified(true);
    // The edit is finished before the dialog closes, so the test shows that even a completed entry
    // is dropped: the stored date stays 04/04.
    emit dialog.dateField()->editingFinished();
    dialog.close();
    EXPECT_EQ(g->gvExitCode, 0);
    EXPECT_EQ(platform::formatDate(misc->date(data::MiscData::stdt)), "04/04/2027");
}

// The F4 cycle in the main window

class F4CycleTest : public ShellDialogsTest {
protected:
    // Members are built in the order they are declared, and the toolkit belongs to the base class,
    // so it exists before the window and the layout that use it.
    F4CycleTest() : window(toolkit), layout(*g, toolkit.windows) {
        window.resize(1000, 700);
        window.show();
        g->gvStartMode = "STORE";
        for (std::string_view name : {kAcctFrm, kKytItmFm}) {
            auto* form = new ui::FormWindow(toolkit, *window.windowArea(), std::string(name));
            // Gives the form a control that can hold the focus; pressF4 sends its key to the
            // focused widget.
            new QLineEdit(form);
        }
        toolkit.keyTraps.set({ui::TrapKey::F4}, [this] { layout.NextWin(); });
        // The item window starts on top, so the first F4 has to lead to the account window.
        toolkit.windows.activate(kKytItmFm);
    }
    void pressF4() {
        // Falls back on the main window when nothing has the focus, so a target is there in either
        // case.
        pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F4);
    }

    ui::MainWindow window;
    WindowLayout layout;
};

TEST_F(F4CycleTest, F4MovesBetweenTheRegisteredWindows) {
    pressF4();
    EXPECT_EQ(toolkit.windows.topmostName(), "AcctFrm");
    pressF4();
    EXPECT_EQ(toolkit.windows.topmostName(), "KytItmFm");
}

TEST_F(F4CycleTest, DialogsOwnF4IsGivenBackWhenItCloses) {
    std::string whileOpen;
    {
        QDialog dates(&window);
        dates.setObjectName("DtChange");
        auto* use = new QPushButton("Use These Dates", &dates);
        QObject::connect(use, &QPushButton::clicked, &dates, &QDialog::accept);
        // The override lasts as long as this object and then gives F4 back to the cycle. It is
        // declared after the dialog and so goes first, while the button its action points to still
        // exists.
        ui::KeyTrapOverride takeF4(toolkit.keyTraps, {ui::TrapKey::F4}, [use] { use->click(); });
        // exec does not return until the dialog closes, so the key press is queued here and runs
        // once the dialog's own event loop has started.
        QTimer::singleShot(0, &dates, [&] {
            whileOpen = toolkit.windows.topmostName();
            pressKey(&dates, Qt::Key_F4);
        });
        EXPECT_EQ(dates.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(whileOpen, "DtChange");
    // F4 pressed the dialog's button and did not move the cycle, so the item window is still on
    // top.
    EXPECT_EQ(toolkit.windows.topmostName(), "KytItmFm");
    pressF4();
    EXPECT_EQ(toolkit.windows.topmostName(), "AcctFrm");
}

// A header form whose first activation opens a modal dates dialog and, once it is used, puts
// the focus on Long Term.
class DatedHeader : public ui::FormWindow {
public:
    DatedHeader(ui::Toolkit& toolkit, QMdiArea& area) : ui::FormWindow(toolkit, area, "KytOrdFm") {
        auto* form = new QVBoxLayout(this);
        auto* out = new QLineEdit(this);
        out->setObjectName("datetoship");
        // A read-only line edit can still take the focus, which the last check on this form relies
        // on.
        out->setReadOnly(true);
        form->addWidget(out);
        longTerm = new QCheckBox("Long Term", this);
        longTerm->setObjectName("LongTerm");
        form->addWidget(longTerm);
        // As a refresh of a new order leaves it, before the window is first brought forward.
        longTerm->setFocus();
    }
    QCheckBox* longTerm = nullptr;

protected:
    void onActivation(bool active) override {
        if (!active || dated) {
            return;
        }
        // Marked before the dialog opens, because opening and closing a modal dialog changes the
        // activation again and would otherwise bring up a second dialog.
        dated = true;
        QDialog dates(this);
        // Queued ahead of exec, which would otherwise wait for a user.
        QTimer::singleShot(0, &dates, &QDialog::accept);
        dates.exec();
        longTerm->setFocus();
    }

private:
    bool dated = false;
};

TEST_F(F4CycleTest, TheHeaderKeepsTheFocusItsDatesDialogGaveOnClosing) {
    // Replaces the fixture's STORE; with this mode F4 leads from the shipping window to the
    // header.
    g->gvStartMode = "RENT";
    auto* ship = new ui::FormWindow(toolkit, *window.windowArea(), std::string(kShipFrm));
    new QLineEdit(ship);
    new DatedHeader(toolkit, *window.windowArea());
    keyboard::showActive(window);
    toolkit.windows.activate(kShipFrm);
    keyboard::press(Qt::Key_F4);
    EXPECT_EQ(toolkit.windows.topmostName(), "KytOrdFm");
    // Two claims on the focus meet here: the dialog's closing gave it to Long Term, and the cycle
    // would put it on the out date. On this first visit the dialog's choice has to win.
    EXPECT_EQ(keyboard::focusedName(), "LongTerm");
    // With its dates set, the header takes the focus on its out date.
    toolkit.windows.activate(kShipFrm);
    keyboard::press(Qt::Key_F4);
    EXPECT_EQ(keyboard::focusedName(), "datetoship");
}

TEST_F(F4CycleTest, F4WithAPickListOnTopDoesNothing) {
    PickList pick(*g);
    pick.setRows({"A", "B"});
    std::string topAfterF4;
    PickListWindow list(pick, toolkit, &window);
    QTimer::singleShot(0, &list, [&] {
        pressKey(list.listBox(), Qt::Key_F4);
        topAfterF4 = toolkit.windows.topmostName();
        // Ends the list's event loop; without it exec below would not return.
        pressKey(list.listBox(), Qt::Key_Escape);
    });
    list.exec();
    EXPECT_EQ(topAfterF4, "lkupform");
    // The cycle did not move underneath the list either: the window that was on top before is
    // there again.
    EXPECT_EQ(toolkit.windows.topmostName(), "KytItmFm");
}

TEST_F(F4CycleTest, HostReleasesEveryWindowAndTheKeyTraps) {
    MainWindowHost host(window, toolkit);
    host.releaseAllWindows();
    host.removeKeyTraps();
    EXPECT_TRUE(toolkit.windows.openNames().empty());
    EXPECT_FALSE(toolkit.keyTraps.isTrapped({ui::TrapKey::F4}));
    // The fixture made the window 1000 by 700, so the sizes read back must come from this call.
    host.resizeMainWindow(800, 600);
    EXPECT_EQ(host.mainWindowWidth(), 800);
    EXPECT_EQ(host.mainWindowHeight(), 600);
}

} // namespace
} // namespace zentu::shell
