// The wiring of the PrintOrd window: its controls reach the controller.
#include "printing/widgets/print_ord_dialog.h"

#include "../printing_fixture.h"
#include "../../support/keyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zentu::printing::test {
namespace {

// Drives the print order window and checks that its controls change the controller and, through
// it, the temporary printer and form globals. The fixture names printer slot 2 and leaves slot 1
// unnamed, then puts order 0000042 on screen. The controller must be opened before the window is
// built, because the window shows what the controller has loaded by then.
class PrintOrdWindow : public PrintingFixture {
protected:
    void SetUp() override {
        PrintingFixture::SetUp();
        set(d::WS::kTable, {{d::WS::knownas(2), Value("Warehouse")},
                            {d::WS::sysname(2), Value("Front Desk")},
                            {d::WS::formname(2), Value("PickAAA")}});
        set(d::TmpOrder::kTable, {{d::Order::ordernumbr, Value("0000042")}});
        controller = std::make_unique<PrintOrdController>(*g, *printers, false);
        controller->open();
        window = std::make_unique<PrintOrdDialog>(*controller, toolkit);
    }
    template <class T> T* child(const char* name) { return window->findChild<T*>(name); }

    ui::Toolkit toolkit;
    std::unique_ptr<PrintOrdController> controller;
    // Members are destroyed in reverse order, so the window goes before the controller and toolkit
    // it was built with.
    std::unique_ptr<PrintOrdDialog> window;
};

TEST_F(PrintOrdWindow, ShowsTheAnswerAndForwardsTheControls) {
    EXPECT_EQ(window->windowTitle(), "Enter Order Number to Print");
    EXPECT_EQ(child<QLineEdit>("ordernumber")->text(), "0000042");
    EXPECT_TRUE(child<QRadioButton>("Invoice")->isChecked());
    EXPECT_EQ(child<QPushButton>("P2")->text(), "Warehouse");
    // An unnamed slot shows a single blank as its caption.
    EXPECT_EQ(child<QPushButton>("P1")->text(), " ");
    EXPECT_FALSE(child<QPushButton>("email")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QPushButton>("showemail")->isVisibleTo(window.get()));

    QLineEdit* number = child<QLineEdit>("ordernumber");
    number->setText("7");
    // setText does not emit editingFinished, so the test emits it as leaving the box would.
    emit number->editingFinished();
    EXPECT_EQ(controller->orderNumber(), "0000007");
    EXPECT_EQ(number->text(), "0000007");
    child<QRadioButton>("Quote")->click();
    EXPECT_EQ(controller->kind(), "Quote");
}

TEST_F(PrintOrdWindow, WithNoOrderOnScreenTheNumberIsTyped) {
    set(d::TmpOrder::kTable, {{d::Order::ordernumbr, Value("")}});
    // Opening again makes the controller take up the order number just blanked. A new dialog is
    // then built, because the fixture's window was made for the old one.
    controller->open();
    PrintOrdDialog dialog(*controller, toolkit);
    keyboard::showActive(dialog);
    ASSERT_EQ(keyboard::focusedName(), "ordernumber");
    keyboard::type("42");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(controller->orderNumber(), "0000042");
}

TEST_F(PrintOrdWindow, ANamedSlotPrintsAtOnceAndQuitGivesUp) {
    child<QPushButton>("P1")->click();
    // The unnamed slot does nothing, so the result keeps its starting value of 0.
    EXPECT_EQ(window->result(), 0);
    child<QPushButton>("P2")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // The click copies the slot's system name and form into the globals and accepts the window.
    EXPECT_EQ(g->gvTmpPrtr, "Front Desk");
    EXPECT_EQ(g->gvTmpFrm, "PickAAA");

    child<QPushButton>("quit")->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    // The joined text is empty only when both globals are, so Quit undoes the choice made by P2.
    EXPECT_EQ(g->gvTmpPrtr + g->gvTmpFrm, "");
    EXPECT_TRUE(engine::isBlank(controller->orderNumber()));
    EXPECT_EQ(dialogs.transcript(),
              "note Temporary Printer will not be used. (2000 ms) -> no key\n");
}

} // namespace
} // namespace zentu::printing::test
