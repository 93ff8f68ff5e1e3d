/*
 * Runs the store and sub-rent overbooking dialogs twice, first through emitted signals and button
 * clicks and then with simulated keys, so that both routes must reach the same result. In each
 * dialog the initials are entered first. The outcome is then read from the dialog result, the
 * tmpitems record or the gvResetSubRent flag.
 */
#include "../../support/keyboard.h"
#include "../availability_fixture.h"
#include "availability/widgets/overbooking_dialogs.h"
#include "data/purchasing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::availability::test {
namespace {

class OverbookingDialogsTest : public AvailabilityFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(OverbookingDialogsTest, StoreOvbTakesInitialsUpperCasedAndClosesOnAcknowledgement) {
    g->gvUserCd = "ABC";
    StoreOvbDialog dialog(*g, toolkit);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Store Overbooking Acknowledged by User");
    dialog.acknowledgeButton()->click();
    // Rejected is also the value a QDialog starts with, so this shows that the click did not
    // accept the blank initials. The note checked at the end confirms that the user was told.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Setting the text from code does not emit textEdited, so the typed value is passed in the
    // signal. The dialog writes the capitals back into the box.
    emit dialog.initialsBox()->textEdited("jd");
    EXPECT_EQ(dialog.initialsBox()->text().toStdString(), "JD");
    emit dialog.initialsBox()->editingFinished();
    dialog.acknowledgeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The initials and gvUserCd are joined with a slash, JD and ABC giving JD/ABC. The field's
    // padding is trimmed before the comparison.
    EXPECT_EQ(rtrimmed(g->workAreas().find("tmpitems")->text(data::OrdItem::ovbokemp)), "JD/ABC");
    EXPECT_EQ(dialogs.transcript(), "note Employee must enter initials.\n");
}

TEST_F(OverbookingDialogsTest, SubRentShowsTheChangeAndTheAddedVendor) {
    data->createTable(data::Vendor::definition());
    g->gvCoWideOvBkDelta = 3;
    SubRentDialog dialog(*g, toolkit, {});
    EXPECT_EQ(dialog.deltaLabel()->text().toStdString(), "3");
    emit dialog.initialsBox()->textEdited("JD");
    emit dialog.initialsBox()->editingFinished();
    dialog.addVendorButton()->click();
    // The vendor table starts empty, so the first vendor added gets 000001.
    EXPECT_EQ(dialog.vendorBox()->text().toStdString(), "000001");
    dialog.rejectButton()->click();
    // Rejecting also closes the dialog as Accepted, so a caller has to look at gvResetSubRent to
    // learn which choice was made.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(g->gvResetSubRent);
}

TEST_F(OverbookingDialogsTest, StoreOvbIsAcknowledgedByTheKeyboardAlone) {
    g->gvUserCd = "ABC";
    StoreOvbDialog dialog(*g, toolkit);
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "ovbokemp");
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "ovbokemp") << "the button sends a blank entry back";
    keyboard::type("jd");
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "acknowledged");
    keyboard::enter();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rtrimmed(g->workAreas().find("tmpitems")->text(data::OrdItem::ovbokemp)), "JD/ABC");
}

TEST_F(OverbookingDialogsTest, SubRentOpensOnTheInitialsAndEnterOnAButtonPressesIt) {
    data->createTable(data::Vendor::definition());
    g->gvCoWideOvBkDelta = 2;
    SubRentDialog dialog(*g, toolkit, {});
    keyboard::showActive(dialog);
    EXPECT_EQ(keyboard::focusedName(), "subemp");
    keyboard::type("jd");
    keyboard::enter();
    EXPECT_EQ(keyboard::focusedName(), "subvendnum");
    dialog.rejectButton()->setFocus(Qt::TabFocusReason);
    keyboard::enter();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(g->gvResetSubRent);
}

} // namespace
} // namespace zentu::availability::test
