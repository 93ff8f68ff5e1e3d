// The staff window, offscreen: the number masked except while it is typed, and the close box
// keeping the member shown.
#include <QCheckBox>
#include "../settings_fixture.h"
#include "../../support/keyboard.h"
#include "settings/widgets/staff_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings::test {
namespace {

namespace d = data;

// Adds a toolkit to the shared settings fixture. The test opens the staff window inside EditStaff
// and reads the stored row once that call has returned.
class StaffWindowTest : public SettingsFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(StaffWindowTest, TheNumberShowsWholeOnlyWhileTypedAndTheCloseBoxKeepsTheMember) {
    data->createTable(d::Staff::definition());
    g->gvUserRights = "MASTER";
    // The window lives inside the callback, so it is closed and destroyed before the table is
    // opened again for the checks below.
    EditStaff(*g, [&] {
        StaffWindow window(*g, toolkit);
        keyboard::showActive(window);
        EXPECT_EQ(window.windowTitle().toStdString(), "Staff");
        EXPECT_FALSE(window.box("firstname")->isEnabled()); // no member yet
        EXPECT_FALSE(window.button("Go To Staff Member using Sort Value")->isEnabled());
        window.button("Add Next Staff Member")->click();
        EXPECT_EQ(window.box("empnum")->text().toStdString(), "000001");
        EXPECT_TRUE(window.box("empnum")->isReadOnly());
        EXPECT_EQ(window.box("creationdt")->focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(window.box("creationdt")->text().size(), 10); // the whole date shows

        QLineEdit* ssn = window.box("ssn");
        ssn->setFocus();
        keyboard::type("123-45-6789");
        keyboard::press(Qt::Key_Tab);
        // The number has eleven characters: the first seven, "123-45-", become asterisks and the
        // last four stay readable.
        EXPECT_EQ(ssn->text().toStdString(), "*******6789");
        // Returning to the box brings the whole number back, so the mask is only shown and doesn't
        // replace the value.
        ssn->setFocus();
        keyboard::settle();
        EXPECT_EQ(ssn->text().toStdString(), "123-45-6789");
        window.box("firstname")->setFocus();
        keyboard::settle();
        EXPECT_EQ(ssn->text().toStdString(), "*******6789");

        window.box("lastname")->setFocus();
        // No Tab follows, so the text is still being edited when the window closes, and closing
        // itself has to take it over.
        keyboard::type("smith");
        window.close(); // the close box: the typing kept, like Done
    });
    engine::OpenTable staff(data, d::Staff::kTable, engine::UseMode::ReadOnly);
    EXPECT_EQ(std::string(engine::trim(staff.text(d::Staff::lastname))), "smith");
    // The stored number is in sealed form, neither the typed text nor the masked one.
    EXPECT_TRUE(d::isSealed(staff.text(d::Staff::ssn)));
}

} // namespace
} // namespace zentu::settings::test
