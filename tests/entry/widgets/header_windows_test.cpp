// The order header's windows, offscreen: the dates dialog holds F4 while it is open.
#include "../header_fixture.h"
#include "../../support/keyboard.h"

#include "data/customers.h"
#include "entry/widgets/dt_change_dialog.h"
#include "entry/widgets/kyt_ord_fm_window.h"
#include "entry/widgets/new_tm_u_dialog.h"
#include "orders/stat_updt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

namespace zentu::entry::test {
namespace {

// Builds the header window and the dates dialog over the header fixture's order, with one toolkit
// whose window registry and key traps the tests can reach.
class HeaderWindowsTest : public HeaderFixture {
public:
    DtChangeServices dialogServices() {
        DtChangeServices s;
        s.booking = services;
        return s;
    }

    // The header window in a window area, driven through the toolkit's registry.
    std::unique_ptr<KytOrdFmWindow> headerWindow() {
        // The fixture's own services are pointed at the toolkit's registry as well as the copy
        // given to the window. Order code called later with them can then find the open header and
        // redraw it.
        services.windows = &toolkit.windows;
        HeaderServices s = headerServices();
        s.windows = &toolkit.windows;
        auto window = std::make_unique<KytOrdFmWindow>(*g, toolkit, area, s);
        window->show();
        // Work the window queues while opening is finished here, before a test looks at it or
        // sends it a key.
        QApplication::processEvents();
        return window;
    }

    // The key goes straight to the target whether or not it has the focus, and is handled before
    // the call returns.
    void type(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
    }

    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(HeaderWindowsTest, ChkCreditRedrawsTheHeadersHoldBoxes) {
    customer({{data::AcctInfo::acctnum, "000123"}, {data::AcctInfo::lockedacct, "Y"}});
    setHeader({{Hdr::whyhold(2), "CREDIT HOLD"}, {Hdr::status, "QUOTE"}});
    auto window = headerWindow();
    auto* check2 = qobject_cast<QCheckBox*>(window->control("Check2"));
    ASSERT_NE(check2, nullptr);
    // The hold is already in the header's data but not yet credited to the box; the box is ticked
    // only after the credit check below.
    EXPECT_FALSE(check2->isChecked());
    EXPECT_EQ(window->control("Check2")->focusPolicy(), Qt::ClickFocus);

    // This works because headerWindow has already put the toolkit's registry into services.
    orders::ChkCredit(*g, services);
    EXPECT_TRUE(check2->isChecked());
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->control("statby2"))->text().trimmed().toStdString(), "ABC");
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(255, 128, 64));
}

TEST_F(HeaderWindowsTest, APlainKeyInACodeBoxOpensItsPickList) {
    auto window = headerWindow();
    QWidget* payBy = window->control("TypePayCd");
    ASSERT_NE(payBy, nullptr);
    // With Shift held the key is not a plain one, so the log must stay empty: no list was opened.
    type(payBy, Qt::Key_C, "C", Qt::ShiftModifier);
    EXPECT_EQ(logText(), "");
    // The chosen row is code and description joined by a comma. The code goes to TypePayCd and the
    // description to TypePay.
    pickAnswers = {"CREDITCARD,Card"};
    type(payBy, Qt::Key_C, "c");
    EXPECT_EQ(logText(), "pick CASH,Cash|CREDITCARD,Card|TERMS,On account\n");
    EXPECT_EQ(qobject_cast<QLineEdit*>(payBy)->text().trimmed().toStdString(), "CREDITCARD");
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->control("TypePay"))->text().trimmed().toStdString(), "Card");
}

TEST_F(HeaderWindowsTest, TheKeyThatOpensAPickListPicksOutTheRowItBegins) {
    struct Case {
        const char* box;
        QString typed;
        const char* code;
        const char* description;
    };
    // For "C" both CASH and CREDITCARD begin with the letter, and the first of them is the one
    // highlighted.
    const Case cases[] = {
        {"TypePayCd", "t", "TERMS", "On account"},
        {"TypePayCd", "C", "CASH", "Cash"},
        {"TypePayCd", "x", "CASH", "Cash"}, // no row begins with it: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box + std::string(" ") + c.typed.toStdString());
        auto window = headerWindow();
        QWidget* box = window->control(c.box);
        // Accepts whichever row the list has highlighted instead of naming one, so the result
        // shows where the highlight was.
        pickAnswers = {kEnterOnTheHighlightedRow};
        // Qt's codes for the letter keys equal their capital letters, so the code is made from the
        // upper case while the text keeps the case as typed.
        type(box, c.typed.toUpper().at(0).unicode(), c.typed);
        EXPECT_EQ(qobject_cast<QLineEdit*>(box)->text().trimmed().toStdString(), c.code);
        EXPECT_EQ(qobject_cast<QLineEdit*>(window->control("TypePay"))->text().trimmed().toStdString(),
                  c.description);
    }
}

TEST_F(HeaderWindowsTest, TheDatesDialogTakesF4AndGivesItBackToTheWindowCycle) {
    std::vector<std::string> cycled;
    // The outer handler is set before the dialog exists, so the dialog has something to displace
    // and later to give back.
    toolkit.keyTraps.set({ui::TrapKey::F4}, [&] { cycled.push_back("NextWin"); });
    {
        DtChangeDialog dialog(*g, toolkit, dialogServices());
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter Dates & Times");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dialog.outBox()->text().toStdString(), "06/01/2027");

        // In before Out: refused, the dialog stays and keeps F4.
        dialog.inBox()->setText("05/30/2027");
        // setText clears the modified flag. It is set again afterwards so that the box looks like
        // one the user edited.
        dialog.inBox()->setModified(true);
        toolkit.keyTraps.press({ui::TrapKey::F4});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialogs.transcript(),
                  "message \"Dates entered are Invalid.\" [Ok] Resetting dates. -> Ok\n");
        EXPECT_TRUE(cycled.empty());

        // The Out date is 06/01/2027, so 06/05 is a valid return where 05/30 was not.
        dialog.inBox()->setText("06/05/2027");
        dialog.inBox()->setModified(true);
        toolkit.keyTraps.press({ui::TrapKey::F4});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(field(Hdr::instoredt), "06/05/2027");
    }
    // The dialog is gone, and one press must reach the outer handler exactly once.
    toolkit.keyTraps.press({ui::TrapKey::F4});
    EXPECT_EQ(cycled, std::vector<std::string>{"NextWin"});
}

// Out 6/1/2027, In 6/3/2027: "start date|start time|end date|EventSt|EventEn".
std::string eventRow(HeaderFixture& f) {
    // Gives a moment as fourteen digits, from year down to second: 20270601173015 is 5:30:15 in
    // the afternoon of June 1.
    auto moment = [&](std::string_view field) {
        return f.working().value(field).dateTime().stamp14();
    };
    return f.field(Hdr::estdt) + "|" + f.field(Hdr::sttm) + "|" + f.field(Hdr::eendt) + "|" +
           moment(Hdr::eventst) + "|" + moment(Hdr::eventen);
}

TEST_F(HeaderWindowsTest, TabbingThroughTheEventStartAcceptsTheOutDateItTook) {
    DtChangeDialog dialog(*g, toolkit, dialogServices());
    keyboard::showActive(dialog);
    ASSERT_EQ(keyboard::focusedName(), "datetoship");
    // The loop ends with the focus newly arrived in EEnDt, so that box has been entered but not
    // left when the row is read. No start time was typed, which leaves its part of the row empty
    // and the start moment at midnight.
    for (const char* next : {"InStoreDt", "EStDt", "StTm", "EEnDt"}) {
        keyboard::press(Qt::Key_Tab);
        ASSERT_EQ(keyboard::focusedName(), next);
    }
    // The event ends on the Out date, not the In date the end box would have taken.
    EXPECT_EQ(eventRow(*this), "06/01/2027||06/01/2027|20270601000000|20270601000000");
}

TEST_F(HeaderWindowsTest, ATypedEventTimeIsAcceptedWhenItsBoxIsLeft) {
    const struct Case {
        const char* typed;
        const char* row;
        const char* shown;
    } cases[] = {
        {"5:30pm", "06/01/2027|5:30pm|06/01/2027|20270601173000|20270601000000", ""},
        {"5:30:15pm", "06/01/2027|5:30:15pm|06/01/2027|20270601173015|20270601000000", ""},
        {"25:00", "06/01/2027|12:00:00AM|06/01/2027|20270601000000|20270601000000",
         "note START TIME IS INVALID.  REPLACED WITH 12:00:00AM. (4000 ms) -> no key\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one order, so dates and times left by the case before are emptied first.
        setHeader({{Hdr::estdt, engine::Date()}, {Hdr::eendt, engine::Date()},
                   {Hdr::sttm, ""}, {Hdr::entm, ""}});
        // Without this the note of one case would be counted against the next.
        dialogs.clearTranscript();
        DtChangeDialog dialog(*g, toolkit, dialogServices());
        keyboard::showActive(dialog);
        // Three Tabs lead from the Out date through the In date and the event start date to the
        // start time.
        for (int i = 0; i < 3; ++i) {
            keyboard::press(Qt::Key_Tab);
        }
        ASSERT_EQ(keyboard::focusedName(), "StTm");
        keyboard::type(c.typed);
        keyboard::press(Qt::Key_Tab);
        // The focus moves on even when the time was refused, since a replacement has already been
        // stored.
        EXPECT_EQ(keyboard::focusedName(), "EEnDt");
        EXPECT_EQ(eventRow(*this), c.row);
        EXPECT_EQ(dialogs.transcript(), c.shown);
    }
}

// The user reads the note beside the box: it shows the midnight that was stored.
TEST_F(HeaderWindowsTest, ARefusedTimeShowsItsReplacementWhileTheNoteIsUp) {
    // Calls back before the scripted wait returns, which lets the test read the box at the moment
    // the note appears and not after it is gone.
    struct NoteWatch : platform::ScriptedDialogs {
        std::function<void()> onWait;
        bool wait(const platform::WaitNote& note) override {
            onWait();
            return ScriptedDialogs::wait(note);
        }
    } watch;
    g->setDialogs(watch);
    DtChangeDialog dialog(*g, toolkit, dialogServices());
    keyboard::showActive(dialog);
    std::string shownWithNote;
    // Set once the dialog exists, because it looks inside it. It must be set before a note can
    // come, as calling an empty function would throw.
    watch.onWait = [&] {
        shownWithNote = dialog.findChild<QLineEdit*>("StTm")->text().toStdString();
    };
    for (int i = 0; i < 3; ++i) {
        keyboard::press(Qt::Key_Tab);
    }
    ASSERT_EQ(keyboard::focusedName(), "StTm");
    keyboard::type("10:00x");
    keyboard::press(Qt::Key_Tab);
    // The watcher is a local of this test, so the fixture's dialogs are put back before it goes
    // out of scope.
    g->setDialogs(dialogs);
    EXPECT_EQ(watch.transcript(),
              "note START TIME IS INVALID.  REPLACED WITH 12:00:00AM. (4000 ms) -> no key\n");
    EXPECT_EQ(shownWithNote, "12:00:00AM");
}

TEST_F(HeaderWindowsTest, TheTimeUnitDialogsCloseBoxAppliesNothing) {
    setLine(1, "CHAIR", 10, 1);
    setLineFields(1, {{data::OrdItem::timeunit, "DAY"}});
    setHeader({{Hdr::timeqty, 2.0}, {Hdr::timeunit, "DAY"}});
    // The line's 1 DAY matches this original quantity, not the header's present 2, which is why
    // the message counts 1 out of 1.
    g->OriginalValue = engine::Value(1.0);
    {
        // The callback plays the unit pick list: it leaves WEEK in gvLkupVal, and the box takes it
        // from there.
        NewTmUDialog dialog(*g, toolkit, [this] { g->gvLkupVal = "WEEK"; });
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.message()->text().toStdString(),
                  "Based on matching Original Time Quantities and Time Units, there are 1 out of "
                  "1 items that will be changed.");
        type(dialog.newUnit(), Qt::Key_W, "w");
        EXPECT_EQ(dialog.newUnit()->text().toStdString(), "WEEK");
        // The new unit has been picked but not applied, so both the header and its line must keep
        // their old values.
        dialog.reject();
    }
    EXPECT_EQ(field(Hdr::timeqty) + " " + field(Hdr::timeunit), "2.00 DAY");
    EXPECT_EQ(orders::test::money(line(1).number(data::OrdItem::timeqty)), "1.00");
}

TEST_F(HeaderWindowsTest, EnteringATypedBoxMarksTheOrderChangedButNotTheBillingTime) {
    auto window = headerWindow();
    const struct Case {
        const char* box;
        bool marks;
    } cases[] = {{"ponum", true}, {"ConfirmedBy", true}, {"PrcntDscnt", true}, {"TimeQty", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The focus is first put elsewhere and the flag reset only afterwards, so a mark made by
        // that move is not credited to the box under test.
        window->control("Ordernumbr")->setFocus();
        g->nochanges = true;
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(window->control(c.box), &in);
        // nochanges turning false is the mark. TimeQty is the one box here that must leave it
        // true.
        EXPECT_EQ(!g->nochanges, c.marks);
    }
}

TEST_F(HeaderWindowsTest, PlacingMomentsShowAsDateAndTimeAndLongTextsFromTheirStart) {
    // The time is given in seconds since midnight: 9 * 3600 + 40 * 60 = 34800, shown as 09:40:00.
    const engine::DateTime placed(engine::Date::fromYmd(2026, 12, 27), 9 * 3600 + 40 * 60);
    setHeader({{Hdr::origentry, placed}, {Hdr::lastentry1, placed},
               {Hdr::typepay, "Cash on delivery and pick-up"}});
    auto window = headerWindow();
    window->refresh();
    for (const char* name : {"OriigEntry", "LastEntry"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qobject_cast<QLineEdit*>(window->control(name))->text().toStdString(),
                  "12/27/2026 09:40:00");
    }
    auto* payBy = qobject_cast<QLineEdit*>(window->control("TypePay"));
    // QLineEdit leaves the cursor at the end after setText, which would show the tail of a long
    // text. Position 0 keeps its beginning in view.
    EXPECT_EQ(payBy->cursorPosition(), 0);
}

TEST_F(HeaderWindowsTest, InLayoutTwoTheHiddenOutDateIgnoresAFocusRequest) {
    // The layout is stored before the window is built and refreshed, so the window arranges itself
    // by it.
    control({{data::CoCtrl::layout, 2.0}});
    auto window = headerWindow();
    window->refresh();
    // isVisibleTo asks about the box relative to its window, so the answer does not depend on
    // whether the window itself is on screen.
    EXPECT_FALSE(window->control("datetoship")->isVisibleTo(window.get()));
    window->control("ponum")->setFocus();
    // The request goes by window and control name, as code outside the window would make it. The
    // focus was put on another box first, so a wrongly honoured request would show.
    toolkit.windows.focusControl("KytOrdFm", "datetoship");
    EXPECT_EQ(logText(), "");
    EXPECT_FALSE(window->control("datetoship")->hasFocus());
}

} // namespace
} // namespace zentu::entry::test

namespace zentu::entry::test {
namespace {

// Each coming to the header opens the dates dialog once at most: a dialog the user has just
// left is not put straight back up. A copied order still to be dated opens it when the header
// is refreshed (here as the window is made) and again when the header is entered; a new order
// when it is entered.
TEST_F(HeaderWindowsTest, TheDatesDialogOpensOnceEachTimeTheHeaderIsEntered) {
    const engine::Date copied = engine::Date::fromYmd(1990, 1, 1);
    // The new order has empty dates and expects one opening; the copy carries 1/1/1990 and expects
    // two. The last field is the Out date afterwards: the opener stores no date, so 05/24/2027 is
    // filled in elsewhere, while the copy keeps its own.
    const struct Case {
        const char* name;
        engine::Date dates;
        int opened;
        const char* out;
    } cases[] = {
        {"new order", engine::Date(), 1, "05/24/2027"},
        {"copied order, express copy", copied, 2, "01/01/1990"},
    };
    auto& ws = table("ws");
    // The express copy switch is set once and holds for both cases, so it is the dates alone that
    // make their counts differ.
    ws.go(1);
    ws.replace(data::WS::xprescopy, engine::Value(true));
    ws.update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHeader({{Hdr::toshipdt, c.dates}, {Hdr::instoredt, c.dates}});
        int opened = 0;
        // Set before the window is made, because a copied order already asks for the dialog during
        // that step. The next case replaces this opener, which refers to locals of the current
        // pass.
        toolkit.windows.setOpener(kDtChange, [&] {
            // A header that kept reopening the dialog would never settle. After four openings no
            // more are shown, but they are still counted, so the test fails instead of hanging.
            if (++opened > 4)
                return;
            // The user leaves it without dating the order.
            QDialog dialog(&area);
            dialog.setModal(true);
            // exec blocks until the dialog closes, so the rejection is queued beforehand and runs
            // inside its event loop.
            QTimer::singleShot(0, &dialog, &QDialog::reject);
            dialog.exec();
        });
        auto window = headerWindow();
        keyboard::showActive(area);
        window->activate();
        // Entering the header may open the dialog from queued events, so these are run before the
        // count is read.
        keyboard::settle();
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(field(Hdr::toshipdt), c.out);
    }
}

} // namespace
} // namespace zentu::entry::test
