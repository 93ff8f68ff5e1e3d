// The window of the user editor UserMstr: four boxes and the buttons, every event handed to the
// controller (settings/user_master.h). The password box is masked; what it shows of a set
// password is the controller's fixed row of "*", and only text the user typed is handed on.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/user_master.h"
#include "settings/widgets/settings_form.h"

#include <memory>

namespace zentu::settings {

class UserMstrWindow : public SettingsForm {
    Q_OBJECT
public:
    UserMstrWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The form of the bar "Edit User Data", shown modally until "Done".
    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    UserMstr& controller() { return *m_controller; }

protected:
    void changeEvent(QEvent* event) override;
    void refresh() override;

private:
    std::unique_ptr<UserMstr> m_controller;
    QLineEdit* m_password;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_rights;
};

} // namespace zentu::settings
