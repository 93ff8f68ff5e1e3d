// The windows of the login and password dialogs: LoginDialog "User Information Form",
// GetUserDialog "User Activation", GetPswd1Dialog "Password Form" and GetPswd2Dialog "Level 2
// Password Form". Each lays out its controls and hands every event to its controller
// (shell/login.h) through the action wrapper. The password fields are masked inputs: the
// typed text is taken out of the field for the one check that needs it and is gone afterwards.
// Enter in the login's and User Activation's field leaves it as Tab does, which runs the user
// lookup; in the two company password forms it presses Continue. Esc does nothing.
// run() shows one modally and returns when it has closed; the answer is in selectedrn (and
// in the logged-in user's globals).
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "shell/login.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::ui {
class MaskedInput;
}

namespace zentu::shell {

class Globals;

class LoginDialog : public ui::FormDialog {
    Q_OBJECT
public:
    LoginDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The opener of start-up's login loop and of the bar "Login, Set Userid".
    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    ui::MaskedInput* passwordField() const { return m_password; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* codeField() const { return m_code; }
    QPushButton* okayButton() const { return m_okay; }
    QPushButton* quitButton() const { return m_quit; }

    // The dialog cannot be closed but by its buttons.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void passwordEntered();
    void passwordLeft();
    void apply(LoginStep step);

    ui::Toolkit& m_toolkit;
    Login m_login;
    ui::MaskedInput* m_password;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QPushButton* m_okay;
    QPushButton* m_quit;
};

class GetUserDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetUserDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    ui::MaskedInput* employeeField() const { return m_employee; }
    QPushButton* activateButton() const { return m_activate; }
    QPushButton* abandonButton() const { return m_abandon; }

    // The dialog cannot be closed but by its buttons.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void employeeLeft();
    void apply(LoginStep step);

    ui::Toolkit& m_toolkit;
    GetUser m_getUser;
    ui::MaskedInput* m_employee;
    QPushButton* m_activate;
    QPushButton* m_abandon;
};

class GetPswd1Dialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetPswd1Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    ui::MaskedInput* passwordField() const { return m_password; }
    QPushButton* continueButton() const { return m_continue; }

    // The close box refuses.
    void reject() override;

private:
    ui::Toolkit& m_toolkit;
    GetPswd1 m_getPswd1;
    ui::MaskedInput* m_password;
    QPushButton* m_continue;
};

class GetPswd2Dialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetPswd2Dialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // Whether the level-2 company password was typed.
    static bool run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    ui::MaskedInput* passwordField() const { return m_password; }
    QPushButton* continueButton() const { return m_continue; }
    bool matched() const { return m_matched; }

    // The close box counts as an empty entry.
    void reject() override;

private:
    ui::Toolkit& m_toolkit;
    GetPswd2 m_getPswd2;
    ui::MaskedInput* m_password;
    QPushButton* m_continue;
    bool m_matched = false;
};

} // namespace zentu::shell
