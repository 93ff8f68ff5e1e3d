// The windows of the event reports: each form in a window of the window area beside the order
// windows, open by its public name (NaltoAct, NaltoCan, NaltoTrk, NaltoFre, NaltoNew). Every
// event goes to the controller through the toolkit's action wrapper; the window goes after a
// run, on Quit, on a calendar left without a date and by its close box.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>
#include <memory>

class QCheckBox;
class QMdiArea;
class QPushButton;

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

// The controller is only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class EventReportForm;
enum class FormStep;

// The dates with their "D" marks and day and week spinners (no Calendar buttons: the calendar
// opens by a right click or D in a date field), NaltoCan's "BASED ON DELIVERY DATE", NaltoNew's
// "Include Quotes", "Print" and "Quit".
class EventReportWindow : public ui::FormWindow {
    Q_OBJECT
public:
    EventReportWindow(std::shared_ptr<EventReportForm> form, shell::Globals& g,
                      ui::Toolkit& toolkit, QMdiArea& area);
    // Shows a new form, releasing one of the same name that is open.
    static void open(std::shared_ptr<EventReportForm> form, shell::Globals& g,
                     ui::Toolkit& toolkit, QMdiArea& area);

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* quitButton() const { return m_quit; }
    QCheckBox* quotesBox() const { return m_quotes; } // NaltoNew only (null otherwise)

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<FormStep()>& action);

    std::shared_ptr<EventReportForm> m_form;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_print;
    QPushButton* m_quit;
    QCheckBox* m_quotes = nullptr;
};

// Registers the launchers NaltoAct, NaltoCan, NaltoTrk, NaltoFre and NaltoNew with these windows
// in `area`. `writer` gives the program's report writer once start-up has made it;
// `saveMenuBar` and `restoreMenuBar` keep the main menu bar around each layout run.
void registerEventReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QWidget* parent, QMdiArea& area,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar);

} // namespace zentu::reports
