// The windows of the reports: the selection forms of the item booking, subrental and unit
// usage reports (one dialog laid out from the form's kind), and the cut-off dialog OpnDtFrm.
// Each hands every event to its controller through the toolkit's action wrapper and closes
// when the controller says so.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>
#include <map>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class BoundLineEdit;
}

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class SelectionForm;
class OpnDtFrm;
enum class FormStep;

class SelectionFormDialog : public ui::FormDialog {
    Q_OBJECT
public:
    SelectionFormDialog(SelectionForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                        QWidget* parent = nullptr);

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* quitButton() const { return m_quit; }
    // Key-range forms only (null otherwise).
    QCheckBox* partBox() const { return m_part; }
    QLineEdit* positionField() const { return m_position; }
    QLineEdit* lengthField() const { return m_length; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QButtonGroup* sources() const { return m_sources; }
    QCheckBox* outDateBox() const { return m_outDate; }

    // The close box quits as "Quit / Done" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void readKeyControls();
    void showPartControls();

    SelectionForm& m_form;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_run;
    QPushButton* m_quit;
    QCheckBox* m_part = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_position = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QButtonGroup* m_sources = nullptr;
    QCheckBox* m_outDate = nullptr;
};

class OpnDtFrmDialog : public ui::FormDialog {
    Q_OBJECT
public:
    OpnDtFrmDialog(OpnDtFrm& form, shell::Globals& g, ui::Toolkit& toolkit,
                   QWidget* parent = nullptr);

    ui::BoundLineEdit* dateField() const { return m_field; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* abandonButton() const { return m_abandon; }

    // The close box abandons the report.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);

    OpnDtFrm& m_form;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_field;
    QPushButton* m_use;
    QPushButton* m_abandon;
};

// Registers the reports' procedures (see addReportProcedures) with these windows over `parent`,
// and the opener "OrdStat" that the item editor's "Show Open Status" calls. `writer` gives the
// program's report writer once start-up has made it; `saveMenuBar` and `restoreMenuBar` keep the
// main menu bar around each layout run.
void registerReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              std::function<report::ReportWriter*()> writer,
                              std::function<void()> saveMenuBar,
                              std::function<void()> restoreMenuBar);

} // namespace zentu::reports
