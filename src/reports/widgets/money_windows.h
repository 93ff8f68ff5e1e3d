// The windows of the money reports: the modeless forms CashFrm ("Cash Transactions - Report
// Setup"), Refunds ("Refunds by Check - Report Setup") and IvcHisFm ("Invoice History Report
// Control Form"), each a thin layer that hands every event to its controller through the toolkit's
// action wrapper and goes when the controller says it is closed.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>
#include <memory>

class QLineEdit;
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

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class CashForm;
class DatedReportForm;
class RefundsForm;
struct ReportServices;
enum class FormStep;

class CashFrmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    CashFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  std::shared_ptr<const ReportServices> services);
    ~CashFrmWindow() override;

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QLineEdit* workstationField() const { return m_workstation; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* doneButton() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<FormStep()>& action);

    std::shared_ptr<const ReportServices> m_services;
    std::unique_ptr<CashForm> m_form;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QLineEdit* m_workstation;
    QPushButton* m_print;
    QPushButton* m_done;
};

// The refunds form's dates are its own, not MiscData's: plain date boxes read when left.
class RefundsWindow : public ui::FormWindow {
    Q_OBJECT
public:
    RefundsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  std::shared_ptr<const ReportServices> services);
    ~RefundsWindow() override;

    QLineEdit* startField() const { return m_start; }
    QLineEdit* endField() const { return m_end; }
    QLineEdit* workstationField() const { return m_workstation; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* doneButton() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void refreshForm() override;

private:
    void step(const std::function<FormStep()>& action);
    void readDates();

    std::shared_ptr<const ReportServices> m_services;
    std::unique_ptr<RefundsForm> m_form;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QLineEdit* m_workstation;
    QPushButton* m_print;
    QPushButton* m_done;
};

// A form of dates alone (IvcHisFm, TaxRp), registered as `publicName`.
class DatedFormWindow : public ui::FormWindow {
    Q_OBJECT
public:
    DatedFormWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                    std::shared_ptr<const ReportServices> services, std::string publicName,
                    const char* caption, std::unique_ptr<DatedReportForm> form);
    ~DatedFormWindow() override;

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* doneButton() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<FormStep()>& action);

    std::shared_ptr<const ReportServices> m_services;
    std::unique_ptr<DatedReportForm> m_form;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_print;
    QPushButton* m_done;
};

// Registers CashRpt, Refunds, IvcHisRp and TaxRp with these windows in `area`. `writer` gives the
// program's report writer once start-up has made it; `saveMenuBar` and `restoreMenuBar` keep the
// main menu bar around each layout run.
void registerMoneyReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar);

} // namespace zentu::reports
