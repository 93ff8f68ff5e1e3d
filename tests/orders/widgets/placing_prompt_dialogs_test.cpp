// The placing prompts' dialogs, offscreen: typing, Tab, Enter and clicks reach their
// controllers, and the dialogs close only the way they may.
#include "../../support/keyboard.h"
#include "../placing_prompts_fixture.h"
#include "orders/widgets/placing_prompt_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::orders::test {
namespace {

// Hands a press and then a release straight to the target with sendEvent, which delivers before it
// returns. The target gets the key whether or not it holds the focus, and the next check already
// sees the result.
void pressKey(QWidget* target, int key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Qt's key codes for ASCII letters and digits equal the upper-case character, so 'a' goes out as
// key 0x41 with the text "a". The text keeps the typed case, which leaves upper-casing to the box
// under test.
void type(QWidget* target, const QString& text) {
    for (QChar c : text) {
        pressKey(target, c.toUpper().unicode(), QString(c));
    }
}

class PlacingPromptDialogsTest : public PlacingPromptsFixture {
protected:
    // Shown and active, with the focus in `box`, as the user meets it.
    void showWithFocus(QDialog& dialog, QWidget* box) {
        dialog.show();
        dialog.activateWindow();
        // Lets the activation be handled before the focus is set, because
        // QApplication::focusWidget() reports a widget of the active window.
        QApplication::processEvents();
        box->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    ui::Toolkit toolkit;
};

TEST_F(PlacingPromptDialogsTest, GetZipStaysUntilAFiveDigitZipIsTyped) {
    GetZipDialog dialog(*g, toolkit);
    showWithFocus(dialog, dialog.zipBox());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Enter Zip Code");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    // The letter is dropped as it is typed, so five keystrokes leave the four digits 6061.
    type(dialog.zipBox(), "6a061");
    EXPECT_EQ(dialog.zipBox()->text().toStdString(), "6061");
    // Four digits are too few: neither Tab nor Escape may close the dialog. The digit typed below
    // makes 60614, and the same Tab then accepts it.
    pressKey(dialog.zipBox(), Qt::Key_Tab);
    pressKey(dialog.zipBox(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    type(dialog.zipBox(), "4");
    pressKey(dialog.zipBox(), Qt::Key_Tab);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(headerText(data::Order::billzip), "60614");
    EXPECT_EQ(dialogs.transcript(), "note 5 Digit Zip Code is REQUIRED. (kept shown)\n"
                                    "remove note\n");
}

TEST_F(PlacingPromptDialogsTest, NeedRepSendsTheFocusBackUntilInitialsAreEntered) {
    NeedRepDialog dialog(*g, toolkit);
    showWithFocus(dialog, dialog.initialsBox());
    // A blank entry is turned back on both ways out, by Tab here and by Okay below, yet the
    // transcript at the end holds a single note for the two attempts.
    pressKey(dialog.initialsBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.initialsBox());
    dialog.okayButton()->click();
    EXPECT_TRUE(dialog.isVisible());

    type(dialog.initialsBox(), "jd");
    EXPECT_EQ(dialog.initialsBox()->text().toStdString(), "JD");
    pressKey(dialog.initialsBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.okayButton());
    dialog.okayButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    // The warning about the missing price file does not hold the dialog open: the initials are
    // stored and record 1 is selected all the same.
    EXPECT_EQ(g->selectedrn, 1);
    EXPECT_EQ(headerText(data::Order::salesman), "JD");
    EXPECT_EQ(dialogs.transcript(),
              "note Please enter salesperson's initials. You must enter something to proceed. "
              "(4000 ms) -> no key\n"
              "message \"Warning\" [Ok] Specified alternate price file NOT FOUND for: REP       "
              "JD         -> Ok\n");
}

TEST_F(PlacingPromptDialogsTest, GetDelFeeEnterIsDoneAndTheCloseBoxRefreshesNothing) {
    // Registered under this name so that the dialog finds the items window and its refreshes can
    // be counted.
    toolkit.windows.add("KytItmFm", itemsWindow);
    {
        GetDelFeeDialog dialog(*g, toolkit);
        showWithFocus(dialog, dialog.feeBox());
        // The starting text is wholly selected, so the first typed character replaces "0.00" and
        // the box ends up with 45.5.
        EXPECT_EQ(dialog.feeBox()->selectedText().toStdString(), "0.00");
        type(dialog.feeBox(), "45.5");
        pressKey(dialog.feeBox(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        pressKey(dialog.feeBox(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(money(table("tmporder").number(data::Order::shipfrght)), "45.50");
    EXPECT_EQ(itemsWindow.refreshes, 1);

    // Closing the window is the way out without storing: the typed 9 is dropped, the fee stays
    // 45.50 and the refresh count stays at 1.
    GetDelFeeDialog dialog(*g, toolkit);
    showWithFocus(dialog, dialog.feeBox());
    type(dialog.feeBox(), "9");
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(money(table("tmporder").number(data::Order::shipfrght)), "45.50");
    EXPECT_EQ(itemsWindow.refreshes, 1);
}

// Unlike the tests above, the keys here are sent without naming a box, so each prompt must open
// with the focus in the right place and Enter alone must carry the user through.
TEST_F(PlacingPromptDialogsTest, EachPromptByTheKeyboardAlone) {
    {
        GetZipDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        EXPECT_EQ(keyboard::focusedName(), "billzip");
        keyboard::type("60614");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        NeedRepDialog dialog(*g, toolkit);
        keyboard::showActive(dialog);
        EXPECT_EQ(keyboard::focusedName(), "salesman");
        keyboard::enter();
        EXPECT_EQ(keyboard::focusedName(), "salesman") << "Okay sends a blank entry back";
        keyboard::type("jd");
        keyboard::enter();
        EXPECT_EQ(keyboard::focusedName(), "okay");
        keyboard::enter();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(g->selectedrn, 1);
    }
    GetDelFeeDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "shipfrght");
    keyboard::type("12");
    keyboard::enter();
    EXPECT_FALSE(dialog.isVisible());
    // One joined text checks what the three prompts stored, so a failure shows the zip, the
    // initials and the fee together.
    EXPECT_EQ(headerText(data::Order::billzip) + " " + headerText(data::Order::salesman) + " " +
                  money(table("tmporder").number(data::Order::shipfrght)),
              "60614 JD 12.00");
}

} // namespace
} // namespace zentu::orders::test
