/*
 * Builds the user editor's four boxes and six buttons and connects them to the UserMstr
 * controller, which supplies the values shown. A box's text is handed over when the user changed
 * it and leaves it, and the buttons other than Done call the controller directly. After a success
 * refresh() reads the four values and the read-only state back. Activation of the window calls the
 * controller's activate() by the same route.
 */
#include "settings/widgets/user_master_window.h"

#include "data/control.h"
#include "shell/login.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::settings {

UserMstrWindow::UserMstrWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : SettingsForm(toolkit, parent),
      m_controller(std::make_unique<UserMstr>(globals, shell::installationKey(globals))),
      m_password(lineBox(data::EUIS::userpswd, kPasswordWidth)),
      m_code(lineBox(data::EUIS::usercode, 20)), m_name(lineBox(data::EUIS::username, 30)),
      m_rights(lineBox(data::EUIS::userrights, kRightsWidth)) {
    setObjectName("UserMstr");
    setWindowTitle(kUserMstrTitle);
    setFixedSize(514, 183);
    // The mask affects the display alone: text() still returns the typed characters, and those are
    // what passwordLeft() receives.
    m_password->setEchoMode(QLineEdit::Password);

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> fields[] = {{kUserMstrCaptions[0], m_password},
                                                         {kUserMstrCaptions[1], m_code},
                                                         {kUserMstrCaptions[2], m_name},
                                                         {kUserMstrCaptions[3], m_rights}};
    int row = 0;
    for (const auto& [caption, edit] : fields) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(edit, row, 1, 1, 3);
        ++row;
    }
    UserMstr& form = *m_controller;
    // The placement and the focus policy below pick buttons by index, so inserting one in the
    // middle shifts both.
    QPushButton* buttons[] = {
        actionButton(kUserMstrCaptions[4], [&form] { form.previous(); }),
        actionButton(kUserMstrCaptions[5], [&form] { form.next(); }),
        actionButton(kUserMstrCaptions[6], [&form] { form.addItem(); }),
        actionButton(kUserMstrCaptions[7], [&form] { form.erase(); }),
        actionButton(kUserMstrCaptions[8], [&form] { form.removeDeleted(); }),
        actionButton(kUserMstrCaptions[9], [this] { accept(); }),
    };
    // Previous, Next, Add an Item and Done on one row; the two long ones beneath.
    layout->addWidget(buttons[0], 4, 0);
    layout->addWidget(buttons[1], 4, 1);
    layout->addWidget(buttons[2], 4, 2);
    layout->addWidget(buttons[5], 4, 3);
    layout->addWidget(buttons[3], 5, 0, 1, 2);
    layout->addWidget(buttons[4], 5, 2, 1, 2);
    // The three maintenance buttons stay out of the tab order.
    for (int i : {2, 3, 4}) {
        // A mouse click still moves the focus here, so a changed box is left, and its text handed
        // over, before the button's action runs.
        buttons[i]->setFocusPolicy(Qt::ClickFocus);
    }

    onLeft(m_password, [&form](const std::string& typed) { form.passwordLeft(typed); });
    onLeft(m_code, [&form](const std::string& typed) { form.codeLeft(typed); });
    onLeft(m_name, [&form](const std::string& typed) { form.nameLeft(typed); });
    onLeft(m_rights, [&form](const std::string& typed) { form.rightsLeft(typed); });
    // The conversion happens at each keystroke, so rightsLeft() gets upper-case text when the box
    // is left.
    upperCaseTyping(m_rights);
    refresh();
}

void UserMstrWindow::run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    UserMstrWindow window(globals, toolkit, parent);
    window.exec();
}

void UserMstrWindow::changeEvent(QEvent* event) {
    // The event also comes when the window loses activation; only becoming active calls
    // activate().
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        act([this] { m_controller->activate(); });
    }
    SettingsForm::changeEvent(event);
}

void UserMstrWindow::refresh() {
    UserMstr& form = *m_controller;
    // setText() clears the modified flag, so passing through the box without typing does not send
    // the row of "*" to passwordLeft() as a password.
    m_password->setText(QString::fromStdString(form.password()));
    m_code->setText(QString::fromStdString(form.code()));
    m_name->setText(QString::fromStdString(form.name()));
    m_rights->setText(QString::fromStdString(form.rights()));
    for (QLineEdit* edit : {m_password, m_code, m_name, m_rights}) {
        edit->setReadOnly(form.readOnly());
    }
    // Called directly because act() would end in refresh() again and recurse without end.
    form.rightsEntered();
}

} // namespace zentu::settings
