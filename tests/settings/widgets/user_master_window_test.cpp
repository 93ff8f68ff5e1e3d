// The user editor's window, offscreen: its boxes and buttons reach the controller.
#include "../settings_fixture.h"
#include "settings/widgets/user_master_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings::test {
namespace {

// Drives the user editor without simulated keys: the test sets a box's text and emits its signal
// itself, then reads the users table through the open work area.
class UserMstrWindowTest : public SettingsFixture {
protected:
    ui::Toolkit toolkit;
};

TEST_F(UserMstrWindowTest, BoxesAndButtonsReachTheUsers) {
    addUser("ANNE1", "ANNE", "MASTER");
    const std::int64_t carl = addUser("CARL1", "CARL", "CLERK");
    openUsers();
    g->gvUserRights = "MASTER";
    UserMstrWindow window(*g, toolkit);
    window.show();
    QApplication::processEvents();

    // Labels come first and buttons after them, with raw texts, and the constants must list them
    // in that order.
    std::vector<std::string> captions;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        captions.push_back(label->text().toStdString());
    }
    for (QPushButton* push : window.findChildren<QPushButton*>()) {
        captions.push_back(push->text().toStdString());
    }
    EXPECT_EQ(captions, std::vector<std::string>(std::begin(kUserMstrCaptions),
                                                 std::end(kUserMstrCaptions)));
    EXPECT_EQ(window.windowTitle().toStdString(), "File Maintenance Form for USERs");
    EXPECT_EQ(window.box("username")->text().toStdString(), "ANNE");
    EXPECT_EQ(window.box("userpswd")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.button("Add an Item")->focusPolicy(), Qt::ClickFocus);

    window.button("Next")->click();
    EXPECT_EQ(window.box("username")->text().toStdString(), "CARL");
    EXPECT_EQ(window.box("userpswd")->text().toStdString(), "**********");
    QLineEdit* rights = window.box("userrights");
    rights->setText("ADMIN");
    // setText clears the modified flag and doesn't emit editingFinished. The flag is therefore set
    // after the text, as the other order would lose it, and the signal is sent by hand to stand
    // for leaving the box.
    rights->setModified(true);
    emit rights->editingFinished();
    QLineEdit* password = window.box("userpswd");
    password->setText("NEW7");
    password->setModified(true);
    emit password->editingFinished();

    // The area that the window works on, so the new password must lead to Carl's record and the
    // rights are read from the same open table.
    engine::OpenTable& users = *g->workAreas().find(data::EUIS::kTable);
    EXPECT_EQ(shell::findUser(*g, users, "NEW7"), carl);
    EXPECT_EQ(engine::trim(users.text(data::EUIS::userrights)), "ADMIN");
    // The new password is gone from the box again, and ten asterisks stand in its place.
    EXPECT_EQ(password->text().toStdString(), "**********");

    window.button("Done")->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zentu::settings::test
