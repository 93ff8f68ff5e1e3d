// The windows of the bookings, rep, store and ranking reports: one modeless form for each of
// RepBooked, SABooked, SRFrm, StoreRpt, CusTypFm and CatererFm, a thin layer that hands every
// event to its controller through the toolkit's action wrapper and goes when the controller
// says it is closed.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QWidget>

#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>
#include <memory>

class QCheckBox;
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

class SalesReportForm;
struct ReportServices;
enum class FormStep;
enum class SalesForm;

class SalesFormWindow : public ui::FormWindow {
    Q_OBJECT
public:
    SalesFormWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                    std::shared_ptr<const ReportServices> services, SalesForm form);
    ~SalesFormWindow() override;

    SalesReportForm& form() const { return *m_form; }
    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }
    QLineEdit* listField() const { return m_list; } // null on the ranking forms
    QPushButton* printButton() const { return m_print; }
    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<FormStep()>& action);
    QCheckBox* box(const QString& caption, const char* name, bool* flag);

    std::shared_ptr<const ReportServices> m_services;
    std::unique_ptr<SalesReportForm> m_form;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QLineEdit* m_list = nullptr;
    QPushButton* m_print;
    QPushButton* m_close;
};

// Registers RepBooked, SABooked, SRRpt, StoreRpt, CusTypRp and CatererRp with these windows in
// `area`. `writer` gives the program's report writer once start-up has made it; `saveMenuBar`
// and `restoreMenuBar` keep the main menu bar around each layout run.
void registerRankingReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                            ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                            std::function<report::ReportWriter*()> writer,
                            std::function<void()> saveMenuBar,
                            std::function<void()> restoreMenuBar);

} // namespace zentu::reports
