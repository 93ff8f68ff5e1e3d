// The windows of Deposit, UTypPay and ShowChng offscreen: their openers by name, and each one's
// boxes reaching its controller.
#include "entry/widgets/payment_dialogs.h"

#include "data/card_fields.h"
#include "data/orders.h"
#include "engine/text.h"
#include "shell/pick_list.h"

#include "../../orders/order_fixture.h"
#include "../../support/keyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zentu::entry {
namespace {

namespace Hdr = data::Order;

class PaymentDialogWindows : public orders::test::OrderFixture {
protected:
    // Sends the focus event straight to the box. Its handlers for entering and leaving run without
    // the focus really moving, so the dialog need not be shown or active.
    static void focus(QWidget* box, QEvent::Type type) {
        QFocusEvent event(type);
        QApplication::sendEvent(box, &event);
    }
    // Sends a key press without a release, which is enough for boxes that act on the press.
    static void key(QWidget* box, int code, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(box, &down);
    }
    // Reads a field of the working order as stored, not as a box shows it. It moves tmporder to
    // its first record before reading.
    std::string stored(std::string_view field) {
        auto& order = table("tmporder");
        order.go(1);
        return order.text(field);
    }
    ui::Toolkit toolkit;
};

// Checks only that the openers are registered under these names; no dialog is opened here.
TEST_F(PaymentDialogWindows, AreOpenedByTheirNames) {
    registerPaymentDialogs(*g, toolkit, nullptr, {});
    for (const char* name : {"Deposit", "UTypPay", "ShowChng"})
        EXPECT_TRUE(toolkit.windows.hasOpener(name)) << name;
}

TEST_F(PaymentDialogWindows, DepositBoxesSealAndMaskTheCardNumber) {
    DepositDialog dialog(*g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Refundable Deposit Information");
    auto* number = qobject_cast<QLineEdit*>(dialog.box(Hdr::depccnum));
    ASSERT_NE(number, nullptr);
    focus(number, QEvent::FocusIn);
    // The number is set between the two focus events, as if typed during a visit. Leaving the box
    // seals it into the order, and the box then shows a star for each of the first twelve digits
    // and the last four as they are.
    number->setText("4111111111111111");
    focus(number, QEvent::FocusOut);
    EXPECT_EQ(number->text().toStdString(), "************1111");
    EXPECT_TRUE(data::isSealed(stored(Hdr::depccnum)));
    // Entering again starts empty; leaving empty keeps the card.
    focus(number, QEvent::FocusIn);
    EXPECT_EQ(number->text().toStdString(), "");
    focus(number, QEvent::FocusOut);
    EXPECT_EQ(number->text().toStdString(), "************1111");
}

TEST_F(PaymentDialogWindows, AmountTypedInTheDepositBoxTheDialogOpensOnIsTheDeposit) {
    DepositDialog dialog(*g, toolkit);
    // Unlike the tests that send events themselves, this one types through the real focus, so the
    // dialog has to be active first. The box is named after its order field, which is what the
    // next check compares.
    keyboard::showActive(dialog);
    ASSERT_EQ(keyboard::focusedName(), std::string(Hdr::deposit));
    keyboard::type("150");
    keyboard::press(Qt::Key_Tab);
    EXPECT_EQ(stored(Hdr::deposit), "150");
}

TEST_F(PaymentDialogWindows, TypingInTheTypeBoxOpensTheListAndNoneCloses) {
    std::string lists;
    // Stands for the user at the list: it notes the first row and answers NONE through gvLkupVal.
    UTypPayDialog dialog(*g, toolkit, [&](shell::PickList& pick) {
        lists += pick.rows().front() + " ";
        g->gvLkupVal = "NONE";
    });
    EXPECT_EQ(dialog.windowTitle().toStdString(), "User Set Special Payment Information");
    key(dialog.typeBox(), Qt::Key_G, "g");
    // A single "NONE " shows both that the list opened exactly once and that NONE is its first
    // row.
    EXPECT_EQ(lists, "NONE ");
    // A QDialog starts with the result Rejected, so Accepted shows that the choice closed it. The
    // payment type is left blank and does not hold the word NONE.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(std::string(engine::trim(stored(Hdr::typepay))), "");
}

TEST_F(PaymentDialogWindows, ShowChngClosesOnAnyKey) {
    auto& order = table("tmporder");
    order.go(1);
    // The change is written and committed before the dialog is built, so that the dialog finds the
    // amount when it fills its box.
    order.replace(Hdr::change, engine::Value(4.25));
    order.update();
    ShowChngDialog dialog(*g);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Sale has been recorded.");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("Change")->text().toStdString(), "4.25");
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("Change")->isEnabled());
    // X has no meaning of its own here; it stands for an arbitrary key pressed while the button
    // has the focus.
    key(dialog.proceed(), Qt::Key_X, "x");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace zentu::entry
