// The windows of the return on inventory report and the account history: thin dialogs over
// their controllers, each event handed on through the toolkit's action wrapper.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
class BoundLineEdit;
}

namespace zentu::reports {

class AccHisForm;
class InvtRoiForm;
class DateForm;
struct ReportServices;
enum class FormStep;

class InvtRoiDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtRoiDialog(InvtRoiForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                  QWidget* parent = nullptr);

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QButtonGroup* keyFields() const { return m_fields; }
    QCheckBox* partBox() const { return m_part; }
    QLineEdit* positionField() const { return m_position; }
    QLineEdit* lengthField() const { return m_length; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QButtonGroup* formulas() const { return m_formulas; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box quits as "Quit / Done" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void readControls();
    void showPart();

    InvtRoiForm& m_form;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QButtonGroup* m_fields;
    QCheckBox* m_part;
    QWidget* m_partFields;
    QLineEdit* m_position;
    QLineEdit* m_length;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QButtonGroup* m_formulas;
    QPushButton* m_run;
    QPushButton* m_quit;
};

class AccHisDialog : public ui::FormDialog {
    Q_OBJECT
public:
    AccHisDialog(AccHisForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                 QWidget* parent = nullptr);

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QCheckBox* postedBox() const { return m_posted; }
    QPushButton* datesButton() const { return m_dates; }
    QPushButton* allButton() const { return m_all; }
    QPushButton* doneButton() const { return m_done; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void commitDates();

    AccHisForm& m_form;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QCheckBox* m_posted;
    QPushButton* m_dates;
    QPushButton* m_all;
    QPushButton* m_done;
};

// Registers the menu procedures InvtRoi (the return on inventory report) and AccHisRp (the
// account history of the current customer, which the customer's order list also runs) with
// these windows over `parent`.
void registerRoiAndHistoryReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent,
                                  const ReportServices& services);

} // namespace zentu::reports
