// The window of the inventory export, Invt2Xl "Export Inventory to MS Excel": "Select Field"
// with its seven options, the two bounds under "Use records only if selected field is:", and
// "Export" and "Quit". Modal, without a close box: the form ends by one of its buttons.
#pragma once

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include "reports/exports.h"
#include "ui/form_dialog.h"

namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell

namespace zentu::ui {
struct Toolkit;
}

namespace zentu::reports {

class Invt2XlDialog : public ui::FormDialog {
    Q_OBJECT
public:
    Invt2XlDialog(Invt2Xl& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* fields() const { return m_fields; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* quitButton() const { return m_quit; }

    void reject() override;

protected:
    void escape() override;

private:
    Invt2Xl& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_fields;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QPushButton* m_export;
    QPushButton* m_quit;
};

// The window of the customer export, AcctLs "Export Customer  Data (for mail merge)": "Sort
// Based on", "Select Field", the two bounds, the date of "Only Customers with sales after "
// (the Calendar by right click or D), "Export and Exit" and "Quit".
class AcctLsDialog : public ui::FormDialog {
    Q_OBJECT
public:
    AcctLsDialog(AcctLs& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QButtonGroup* sorts() const { return m_sorts; }
    QButtonGroup* fields() const { return m_fields; }
    QLineEdit* fromField() const { return m_from; }
    QLineEdit* toField() const { return m_to; }
    QLineEdit* dateField() const { return m_date; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* quitButton() const { return m_quit; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void openCalendar();

    AcctLs& m_form;
    ui::Toolkit& m_toolkit;
    QButtonGroup* m_sorts;
    QButtonGroup* m_fields;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QLineEdit* m_date;
    QPushButton* m_export;
    QPushButton* m_quit;
};

// Registers the export procedures with their windows. `g` must outlive the registry.
void registerExportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent);

} // namespace zentu::reports
