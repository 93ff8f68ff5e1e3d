// The windows of the order activity reports, and OrdSelFm, the order selection form the batch
// print of selected orders opens by name. Each hands every event to its controller through the
// toolkit's action wrapper and closes when the controller says so.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class OrdSelFm;

class OrdSelFmDialog : public ui::FormDialog {
    Q_OBJECT
public:
    OrdSelFmDialog(OrdSelFm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QPlainTextEdit* expressionBox() const { return m_expression; }
    QLineEdit* titleField() const { return m_title; }
    QPushButton* doneButton() const { return m_done; }

    // The close box closes as "Done" does.
    void reject() override;

private:
    void finish();

    OrdSelFm& m_form;
    ui::Toolkit& m_toolkit;
    QPlainTextEdit* m_expression;
    QLineEdit* m_title;
    QPushButton* m_done;
};

// Registers the openers of these windows over `parent`: "OrdSelFm" (modal, for the batch print
// of selected orders, which registers itself only once this opener is there).
void registerOrderActivityReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent,
                                  std::function<report::ReportWriter*()> writer,
                                  std::function<void()> saveMenuBar,
                                  std::function<void()> restoreMenuBar);

} // namespace zentu::reports
