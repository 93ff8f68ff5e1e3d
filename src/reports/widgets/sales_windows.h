// The windows of the commission, tax and item sales reports: the modeless forms CommFrm
// ("Commissions Report Control Form") and TaxCatFm ("Tax Report Control Form"), and the modal
// ItmSales ("Select Date Range for Item Sales Report"). Each hands every event to its
// controller through the toolkit's action wrapper and goes when the controller says it is
// closed.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>
#include <QWidget>

#include "ui/form_dialog.h"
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

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class CommForm;
class ItmSalesForm;
struct ReportServices;
enum class FormStep;

class CommFrmWindow : public ui::FormWindow {
    Q_OBJECT
public:
    CommFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                  std::shared_ptr<const ReportServices> services);
    ~CommFrmWindow() override;

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QCheckBox* detailBox() const { return m_detail; }
    QCheckBox* eventDateBox() const { return m_eventDate; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* doneButton() const { return m_done; }

private:
    void step(const std::function<FormStep()>& action);

    std::shared_ptr<const ReportServices> m_services;
    std::unique_ptr<CommForm> m_form;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QCheckBox* m_detail;
    QCheckBox* m_eventDate;
    QPushButton* m_print;
    QPushButton* m_done;
};

class ItmSalesDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ItmSalesDialog(ItmSalesForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                   QWidget* parent = nullptr);

    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box quits as "Quit / Done" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escape() override;

private:
    void step(const std::function<FormStep()>& action);
    void commitDates();

    ItmSalesForm& m_form;
    ui::Toolkit& m_toolkit;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_run;
    QPushButton* m_quit;
};

// Registers CommRpt, TaxCatReport, ItmSales, ZipRp and SizeCatRp with these windows in `area`
// (the modal ones over `parent`). `writer` gives the program's report writer once start-up has
// made it; `saveMenuBar` and `restoreMenuBar` keep the main menu bar around each layout run.
void registerSalesReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar);

} // namespace zentu::reports
