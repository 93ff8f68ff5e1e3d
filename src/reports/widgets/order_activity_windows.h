// The windows of the order activity reports, and OrdSelFm, the order selection form the batch
// print of selected orders opens by name. Each hands every event to its controller through the
// toolkit's action wrapper and closes when the controller says so.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "ui/form_dialog.h"
#include "ui/form_window.h"
#include "ui/toolkit.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QMdiArea;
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
namespace zentu::ui {
class BoundLineEdit;
}

// The controllers are only named here: the window code's meta-object compiler reads this header
// without the program's C++20 headers.
namespace zentu::reports {

class ActivityForm;
class NoChngFm;
class OrdActRp;
class OrdSelFm;
enum class FormStep;

class ActivityPanel;

// CancelRp, QuotesRp, ActRp, InLstFm, FutureFm, OutLstFm and RepOutFm: the frame's dates with
// their spinners, "D" marks and Calendar buttons, ActRp's status boxes, the date option of
// FutureFm and OutLstFm, FutureFm's rep and RepOutFm's list of reps, "Print" and "Quit" ("Done"
// in FutureFm).
class ActivityFormDialog : public ui::FormDialog {
    Q_OBJECT
public:
    ActivityFormDialog(ActivityForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                       QWidget* parent = nullptr);

    ui::BoundLineEdit* startField() const;
    ui::BoundLineEdit* endField() const;
    QPushButton* printButton() const;
    QPushButton* quitButton() const;
    // ActRp only (null otherwise): ALL, PLACED, POSTED, CANCELLED, QUOTE, IN.
    QCheckBox* statusBox(const char* status) const;
    // FutureFm and OutLstFm: the date options "in" and "out" (null otherwise).
    QAbstractButton* option(const char* name) const;
    // FutureFm's rep field, RepOutFm's list of reps (null otherwise).
    QLineEdit* repField() const;

    // The close box quits.
    void reject() override;

private:
    ActivityPanel* m_panel;
};

inline constexpr const char* kFollowUpWindow = "FollowUp";
inline constexpr const char* kSourceXTWindow = "SourceXT";
inline constexpr const char* kSalesFmWindow = "SalesFm";

// FollowUp, SourceXT and SalesFm in a window of the window area beside the order windows, open
// by those names: the frame's dates, FollowUp's "Include Quotes" and "Include Posted Orders" or
// SourceXT's "Report what ?", "Print" and "Quit" ("Done" in SalesFm). It goes after a run, on
// Quit and by its close box.
class ActivityWindow : public ui::FormWindow {
    Q_OBJECT
public:
    ActivityWindow(std::shared_ptr<ActivityForm> form, shell::Globals& g, ui::Toolkit& toolkit,
                   QMdiArea& area);
    // Shows a new form, releasing one of the same name that is open.
    static void open(std::shared_ptr<ActivityForm> form, shell::Globals& g, ui::Toolkit& toolkit,
                     QMdiArea& area);

    ui::BoundLineEdit* startField() const;
    QPushButton* printButton() const;
    // "quotes", "posted" (FollowUp); "count", "dollars" (SourceXT).
    QAbstractButton* box(const char* name) const;
    QPushButton* quitButton() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<ActivityForm> m_form;
    ActivityPanel* m_panel;
};

// OrdActRp: "Enter Order Number", "Print" and "Quit".
class OrdActRpDialog : public ui::FormDialog {
    Q_OBJECT
public:
    OrdActRpDialog(OrdActRp& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* numberField() const { return m_number; }
    QPushButton* printButton() const { return m_print; }

    void reject() override;

private:
    void finish(const std::function<FormStep()>& action);

    OrdActRp& m_form;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_number;
    QPushButton* m_print;
    QPushButton* m_quit;
};

// NoChngFm: "Number of Days Unchanged", "Print" and "Done".
class NoChngFmDialog : public ui::FormDialog {
    Q_OBJECT
public:
    NoChngFmDialog(NoChngFm& form, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    QLineEdit* daysField() const { return m_days; }
    QPushButton* printButton() const { return m_print; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(const std::function<FormStep()>& action);

    NoChngFm& m_form;
    ui::Toolkit& m_toolkit;
    QLineEdit* m_days;
    QPushButton* m_print;
    QPushButton* m_done;
};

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

// Registers the procedures CancelRp, QuotesRp, ActRp, OrdActRp, NoChngRp, FollowUp and SourceXT
// with these windows over `parent` (FollowUp's and SourceXT's in `area`), and the opener "OrdSelFm"
// (modal, for the batch print of selected orders, which registers itself only once this opener is
// there), and the opener "SalesFm" (beside the other windows, in `area`), and the procedures
// FilterRp, FltrInRp and IntInRp with the shared date dialogs. `writer` gives the program's report
// writer once start-up has made it; `saveMenuBar` and `restoreMenuBar` keep the main menu bar
// around each layout run.
void registerOrderActivityReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent, QMdiArea& area,
                                  std::function<report::ReportWriter*()> writer,
                                  std::function<void()> saveMenuBar,
                                  std::function<void()> restoreMenuBar);

} // namespace zentu::reports
