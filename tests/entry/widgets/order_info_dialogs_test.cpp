// The header's order-wide boxes and its two option dialogs, offscreen: what typing and leaving
// a box, a click and the password box do.
#include "../header_fixture.h"
#include "../../support/keyboard.h"

#include "data/customers.h"
#include "data/passwords.h"
#include "entry/widgets/kyt_ord_fm_window.h"
#include "entry/widgets/order_info_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace zentu::entry::test {
namespace {

namespace Line = data::OrdItem;

class OrderInfoDialogsTest : public HeaderFixture {
public:
    // Gives null for a control that is not a line edit, so it is meant only for the text boxes.
    QLineEdit* edit(QWidget* control) { return qobject_cast<QLineEdit*>(control); }

    // Puts the focus in `box`, types `text` over its value and leaves it by Tab.
    void retype(QWidget* box, const QString& text) {
        box->setFocus();
        // Whatever the box does on being entered has to be over before its text is selected, or it
        // could undo the selection.
        keyboard::settle();
        edit(box)->selectAll();
        keyboard::type(text);
        // Tab is part of the helper because the boxes act on a new value when they are left, not
        // while it is typed.
        keyboard::press(Qt::Key_Tab);
    }

    ui::Toolkit toolkit;
    QMdiArea area;
};

TEST_F(OrderInfoDialogsTest, HeaderDiscountLeftWithANewValueRepricesTheLines) {
    // One sale line at 10.00 with quantity 1, so the new extension shows the discount directly:
    // 10.00 less 20 percent is 8.00.
    setLineFields(1, {{Line::partnumbr, "CHAIR"}, {Line::salescat, "SALE"}, {Line::price1, 10.0},
                      {Line::price2, 10.0}, {Line::shipqnty, 1.0}, {Line::timeqty, 1.0},
                      {Line::priceext, 10.0}});
    services.windows = &toolkit.windows;
    HeaderServices s = headerServices();
    s.windows = &toolkit.windows;
    KytOrdFmWindow window(*g, toolkit, area, s);
    area.show();
    keyboard::showActive(area);
    // The answer is queued before the box is left, because the question comes up while Tab is
    // being handled and the test could not answer it then.
    dialogs.answer(platform::Answer::Yes);
    retype(window.control("PrcntDscnt"), "20");
    // The typed 20 is stored with two decimals.
    EXPECT_EQ(field(Hdr::prcntdscnt), "20.00");
    EXPECT_EQ(orders::test::money(line(1).number(Line::priceext)), "8.00");
    EXPECT_NE(dialogs.transcript().find("Do you want all the item discounts changed."),
              std::string::npos);
    // An answer left over would mean that the question was never put.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(OrderInfoDialogsTest, PasswordUnlocksTheStoreCodeForOneVisit) {
    // The control record holds the verifier made from the password; the test types the password
    // itself.
    control({{data::CoCtrl::pswd2, data::companyPasswordVerifier("Store7")}});
    customer({{data::AcctInfo::acctnum, "000123"}});
    OrdInfo2Dialog dialog(*g, toolkit, {});
    keyboard::showActive(dialog);
    QWidget* store = dialog.control("StoreCdtb");
    QWidget* password = dialog.control("Pswdtb");
    ASSERT_TRUE(edit(store)->isReadOnly());
    EXPECT_EQ(edit(password)->echoMode(), QLineEdit::Password);
    password->setFocus();
    keyboard::type("Store7");
    keyboard::enter();
    // The password box empties itself once Enter has been handled, and the store code box is open
    // from then on.
    EXPECT_TRUE(edit(password)->text().isEmpty());
    ASSERT_FALSE(edit(store)->isReadOnly());
    store->setFocus();
    keyboard::settle();
    keyboard::type("west");
    // Moving the focus away ends the visit. Leaving the store code box stores the code in
    // capitals, in the order header and in the customer's record alike, and makes the box
    // read-only again, so another change needs the password again.
    password->setFocus();
    keyboard::settle();
    EXPECT_TRUE(edit(store)->isReadOnly());
    EXPECT_EQ(field(Hdr::storecd), "WEST");
    EXPECT_EQ(std::string(engine::trim(table("acctinfo").text(data::AcctInfo::storecd))), "WEST");
    EXPECT_EQ(dialog.control("Text1")->toolTip().toStdString(), "Account email address goes here.");
}

TEST_F(OrderInfoDialogsTest, OrderOpsSwitchesWriteAtOnceAndTheChargeButtonFollowsTheMark) {
    // Both settings matter to the button checked below: the mark makes it visible and the name
    // becomes its caption.
    control({{data::CoCtrl::chrg2bycus, true}, {data::CoCtrl::chrg2name, "Fuel"}});
    OrderOpsDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    auto* taxRentals = qobject_cast<QCheckBox*>(dialog.control("TaxRentals"));
    ASSERT_NE(taxRentals, nullptr);
    // Set by hand so that the click has something to clear: a switch writes its field at once and
    // also marks the order as changed, without waiting for the dialog to close.
    g->nochanges = true;
    taxRentals->click();
    EXPECT_EQ(field(Hdr::taxrentals), "T");
    EXPECT_FALSE(g->nochanges);
    // Twice: the field as it was, the order still changed.
    taxRentals->click();
    EXPECT_EQ(field(Hdr::taxrentals), "F");
    taxRentals->click();
    EXPECT_EQ(field(Hdr::taxrentals), "T");
    EXPECT_FALSE(g->nochanges);
    auto* button = qobject_cast<QPushButton*>(dialog.control("NoChrg2cmd"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text().toStdString(), "Fuel");
    // One click sets the header's mark and turns the caption from "Fuel" to "No Fuel", so the
    // button tells the present state and not what the next click will do.
    button->click();
    EXPECT_EQ(button->text().toStdString(), "No Fuel");
    EXPECT_EQ(field(Hdr::nochrg2), "T");
    EXPECT_TRUE(edit(dialog.control("RentDscnt"))->isReadOnly());
}

} // namespace
} // namespace zentu::entry::test
