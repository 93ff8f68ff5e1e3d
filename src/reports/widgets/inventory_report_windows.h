// The windows of the inventory list and the inventory tracking report: thin dialogs over their
// controllers, each event handed on through the toolkit's action wrapper.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <functional>

class QAbstractButton;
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

namespace zentu::reports {

class CustLsForm;
class InvtCatRpForm;
class InvtDtlRpForm;
class InvtLsForm;
class InvtNoDeForm;
class InvtTrRpForm;
enum class FormStep;

class InvtLsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtLsDialog(InvtLsForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* orders() const { return m_orders; }
    QButtonGroup* kinds() const { return m_kinds; }
    QButtonGroup* fields() const { return m_fields; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);

    InvtLsForm& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_orders;
    QButtonGroup* m_kinds;
    QButtonGroup* m_fields;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QPushButton* m_print;
    QPushButton* m_quit;
};

class CustLsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    CustLsDialog(CustLsForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* kinds() const { return m_kinds; }
    QLineEdit* repField() const { return m_rep; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);

    CustLsForm& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_kinds;
    QLineEdit* m_rep;
    QPushButton* m_print;
    QPushButton* m_quit;
};

class InvtCatRpDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtCatRpDialog(InvtCatRpForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* orders() const { return m_orders; }
    QButtonGroup* kinds() const { return m_kinds; }
    QLineEdit* descriptionField() const { return m_description; }
    QLineEdit* categoryField() const { return m_category; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);

    InvtCatRpForm& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_orders;
    QButtonGroup* m_kinds;
    QLineEdit* m_description;
    QLineEdit* m_category;
    QPushButton* m_select;
    QPushButton* m_print;
    QPushButton* m_quit;
};

class InvtDtlRpDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtDtlRpDialog(InvtDtlRpForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* sources() const { return m_sources; }
    QCheckBox* partBox() const { return m_part; }
    QLineEdit* positionField() const { return m_position; }
    QLineEdit* lengthField() const { return m_length; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void showPart();

    InvtDtlRpForm& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_sources;
    QCheckBox* m_part;
    QWidget* m_partFields;
    QLineEdit* m_position;
    QLineEdit* m_length;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QPushButton* m_run;
    QPushButton* m_quit;
};

class InvtNoDeDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtNoDeDialog(InvtNoDeForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* orders() const { return m_orders; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }

protected:
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);

    InvtNoDeForm& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_orders;
    QPushButton* m_print;
    QPushButton* m_quit;
};

class InvtTrRpDialog : public ui::FormDialog {
    Q_OBJECT
public:
    InvtTrRpDialog(InvtTrRpForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                   QWidget* parent = nullptr);

    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }
    // Items (0) and Customer (1): two options with no group, so that Tab stops at each.
    QAbstractButton* choice(int id) const { return m_choices[id]; }
    QButtonGroup* orders() const { return m_orders; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* reportButton() const { return m_report; }
    QPushButton* quitButton() const { return m_quit; }

    // Closing also clears a note still shown.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void choose(int id);
    void showChoice();
    void showDates();
    void readDates();

    InvtTrRpForm& m_form;
    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QAbstractButton* m_choices[2];
    QLabel* m_orderLabel;
    QButtonGroup* m_orders;
    QWidget* m_orderBox;
    QWidget* m_range;
    QLabel* m_nameLabel;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QLineEdit* m_name;
    QPushButton* m_report;
    QPushButton* m_quit;
};

// Registers the menu procedures CustLsRp (the customer listing), InvtRpt (the inventory list),
// InvtCatRp (the category reports), InvtDtlRp (the inventory detail), InvtNoDe (the items marked
// no deplete) and InvtTrackReport (the inventory tracking report), the item history ItmHisRp
// (also the opener of that name that "Show History" calls) and ItemHist, with these windows over
// `parent`, and those of registerRoiAndHistoryReports. The tracking form finds the customer
// search as the procedure AcctPk and refreshes the customer window AcctFrm.
void registerInventoryReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              std::function<report::ReportWriter*()> writer,
                              std::function<void()> saveMenuBar,
                              std::function<void()> restoreMenuBar);

} // namespace zentu::reports
