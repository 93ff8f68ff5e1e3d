// The wiring of the Addendums window: its boxes and buttons reach the controller.
#include "printing/widgets/addendums_dialog.h"

#include "printing/addenda.h"

#include "../printing_fixture.h"
#include "../../support/keyboard.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::printing::test {
namespace {

// Types into the addendum window through real focus and key events and checks what reaches the
// shared globals and the controller. The fixture seeds search7c with 0000042 and zeroes both
// addendum globals, so a later nonzero value must have come from the window. Each test builds a
// controller on the globals and then a dialog on that controller. The dialog must be shown active
// before any key is sent, because the keys go to whichever box has the focus.
class AddendumsWindow : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        set(d::MiscData::kTable, {{d::MiscData::search7c, Value("0000042")}});
        g->gvStAddendum = 0;
        g->gvEnAddendum = 0;
    }

    ui::Toolkit toolkit;
};

TEST_F(AddendumsWindow, TheDigitsAndTheOrderNumberReachTheAnswers) {
    AddendumsController controller(*g);
    AddendumsDialog window(controller, toolkit);
    EXPECT_EQ(window.windowTitle(), "Addendum Selection Form");
    keyboard::showActive(window);
    ASSERT_EQ(keyboard::focusedName(), "stAddendum");
    keyboard::type("2");
    keyboard::press(Qt::Key_Tab);
    // The global is read after Tab has left the box. That same Tab puts the next digit into the
    // ending number.
    EXPECT_EQ(g->gvStAddendum, 2);
    keyboard::type("4");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(g->gvEnAddendum, 4);
    // The order number is selected on entry, so typing replaces it.
    ASSERT_EQ(keyboard::focusedName(), "search7c");
    keyboard::type("77");
    keyboard::press(Qt::Key_Tab);
    // 77 is filled with zeros to seven characters, and the next check wants the box to show the
    // same filled form as the controller.
    EXPECT_EQ(controller.orderNumber(), "0000077");
    EXPECT_EQ(window.findChild<QLineEdit*>("search7c")->text(), "0000077");
    window.findChild<QPushButton*>("done")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(g->gvStAddendum, 2);
}

TEST_F(AddendumsWindow, EnterOrEscInTheEndingNumberIsDoneAndCancelClearsBoth) {
    // Return and Escape must both end the window with the two numbers kept, so Escape is not a
    // cancel in this box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        AddendumsController controller(*g);
        AddendumsDialog window(controller, toolkit);
        keyboard::showActive(window);
        keyboard::type("3");
        keyboard::press(Qt::Key_Tab);
        keyboard::type("5");
        keyboard::press(key);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(g->gvStAddendum, 3);
        EXPECT_EQ(g->gvEnAddendum, 5);
    }
    AddendumsController controller(*g);
    AddendumsDialog window(controller, toolkit);
    keyboard::showActive(window);
    keyboard::type("3");
    window.findChild<QPushButton*>("cancel")->click();
    // The 3 typed just before is dropped too: Cancel leaves 0 in both globals, whatever the boxes
    // held.
    EXPECT_EQ(g->gvStAddendum, 0);
    EXPECT_EQ(g->gvEnAddendum, 0);
}

} // namespace
} // namespace zentu::printing::test
