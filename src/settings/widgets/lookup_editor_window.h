// The window of the lookup editor LkupEdit: the entry's boxes, the Deleted box, the note on
// defaults and the buttons, every event handed to the controller (settings/lookup_editor.h).
// Closing the window, by "Done" or its close box, rebuilds the pick cursors.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "settings/lookup_editor.h"
#include "settings/widgets/settings_form.h"

#include <memory>

class QCheckBox;
class QLabel;

namespace zentu::settings {

class LkupEditWindow : public SettingsForm {
    Q_OBJECT
public:
    LkupEditWindow(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // The form of the bar "Edit Valid Lookup Data", shown modally until it closes.
    static void run(shell::Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    LkupEdit& controller() { return *m_controller; }
    QCheckBox* deletedBox() const { return m_deleted; }
    QLabel* entryNumber() const { return m_entry; }

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void refresh() override;

private:
    std::unique_ptr<LkupEdit> m_controller;
    QLineEdit* m_category;
    QLineEdit* m_code;
    QLineEdit* m_description;
    QLabel* m_entry;
    QCheckBox* m_deleted;
};

} // namespace zentu::settings
