// The window Staff: one staff member's boxes, the memos and the buttons, every event handed to
// the controller (settings/staff.h). Done and the close box both write the member shown.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/staff.h"
#include "settings/widgets/settings_form.h"

#include <memory>
#include <vector>

class QCheckBox;
class QPlainTextEdit;

namespace zentu::settings {

class StaffWindow : public SettingsForm {
    Q_OBJECT
public:
    StaffWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);
    ~StaffWindow() override;

    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    StaffForm& controller() { return *m_controller; }
    QCheckBox* capitalizeBox() const { return m_capitalize; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refresh() override;

private:
    std::unique_ptr<StaffForm> m_controller;
    std::vector<std::pair<std::string_view, QLineEdit*>> m_boxes;
    QLineEdit* m_ssn = nullptr;
    QCheckBox* m_capitalize;
    QPlainTextEdit* m_internal;
    QPlainTextEdit* m_external;
};

} // namespace zentu::settings
