// The window of the time unit dialog NewTmU "New Time Unit  Form" (entry/new_tm_u.h): modal,
// its close box closing it with nothing applied and nothing restored.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/new_tm_u.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLabel;
class QLineEdit;

namespace zentu::entry {

class NewTmUDialog : public ui::FormDialog {
    Q_OBJECT
public:
    NewTmUDialog(shell::Globals& g, ui::Toolkit& toolkit, std::function<void()> lookupTimeUnit,
                 QWidget* parent = nullptr);

    static void run(shell::Globals& g, ui::Toolkit& toolkit, std::function<void()> lookupTimeUnit,
                    QWidget* parent);

    NewTmUController& controller() { return m_units; }
    QLabel* message() const { return m_message; }
    QLineEdit* newUnit() const { return m_newUnit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::Toolkit& m_toolkit;
    NewTmUController m_units;
    QLabel* m_message;
    QLineEdit* m_newUnit;
    QLineEdit* m_originalUnit;
};

} // namespace zentu::entry
