// The window of the letters selection, LtrCtrl "Letter Control Window": the party dates with
// their calendar (right click or D) and "D" notes, the event type and account type limits
// picked from their lists (a click, double click, right click or a printable key), the typed
// zip, the three include boxes, the kept but disabled copies and rent count, and "Make File",
// the print button and "Done". Modal, without a close box: Esc works as "Done".
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "reports/letters.h"
#include "ui/form_dialog.h"

#include <functional>

namespace zentu::report {
class ReportWriter;
}
namespace zentu::shell {
class Globals;
class ProcedureRegistry;
} // namespace zentu::shell
namespace zentu::ui {
struct Toolkit;
}

namespace zentu::reports {

class LtrCtrlDialog : public ui::FormDialog {
    Q_OBJECT
public:
    LtrCtrlDialog(LtrCtrlForm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }
    QLineEdit* eventTypeField() const { return m_eventType; }
    QLineEdit* acctTypeField() const { return m_acctType; }
    QLineEdit* zipField() const { return m_zip; }
    QCheckBox* cancelledBox() const { return m_cancelled; }
    QCheckBox* waitListedBox() const { return m_waitListed; }
    QCheckBox* standardBox() const { return m_standard; }
    QPushButton* makeFileButton() const { return m_makeFile; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* doneButton() const { return m_done; }

    // No close box: the form ends by its buttons.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void refresh();
    // Puts what the typed boxes hold into the record before a button reads it.
    void takeTyped();
    void step(const std::function<FormStep()>& action);

    LtrCtrlForm& m_form;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLabel* m_startD;
    QLabel* m_endD;
    QLineEdit* m_eventType;
    QLineEdit* m_acctType;
    QLineEdit* m_zip;
    QCheckBox* m_cancelled;
    QCheckBox* m_waitListed;
    QCheckBox* m_standard;
    QLineEdit* m_copies;
    QLineEdit* m_rentCount;
    QPushButton* m_makeFile;
    QPushButton* m_print;
    QPushButton* m_done;
};

// Registers PrtLtrs with its window. `g` must outlive the registry.
void registerLetterProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              const ReportServices& services);

} // namespace zentu::reports
