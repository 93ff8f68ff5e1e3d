// The window of the user editor UserMstr: four boxes and the buttons, every event handed to the
// controller (settings/user_master.h) through the action wrapper, and the record shown again
// after each. The password box is masked; what it shows of a set password is the controller's
// fixed row of "*", and only text the user typed is handed on.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/user_master.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace zentu::settings {

class UserMstrWindow : public ui::FormDialog {
    Q_OBJECT
public:
    UserMstrWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The form of the bar "Edit User Data", shown modally until "Done".
    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    UserMstr& controller() { return *m_controller; }
    QLineEdit* box(const char* field) const; // "userpswd", "usercode", "username", "userrights"
    QPushButton* button(const QString& caption) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void act(const std::function<void()>& action);
    void refresh();

    ui::Toolkit& m_toolkit;
    std::unique_ptr<UserMstr> m_controller;
    QLineEdit* m_password;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_rights;
};

} // namespace zentu::settings
