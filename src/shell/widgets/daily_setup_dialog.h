// The windows of the day's opening: DailySetupDialog "Daily Setup" and Get1stNoDialog "Enter
// a Number". Each lays out its controls and hands every event to its controller
// (shell/daily_setup.h) through the action wrapper. The date and balance fields are bound to
// the workstation record WS. Enter in them moves on as Tab does (so the day is opened by the
// amount, Enter and Enter on Okay); Enter in the first number presses Use This Number. Esc does
// nothing in either.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "shell/daily_setup.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::ui {
class BoundLineEdit;
}

namespace zentu::shell {

class Globals;

class DailySetupDialog : public ui::FormDialog {
    Q_OBJECT
public:
    DailySetupDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // Shows the dialog modally and says how it ended (start-up's openBusinessDay takes it).
    static DayOpening run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    DailySetup& controller() { return m_setup; }
    ui::BoundLineEdit* dateField() const { return m_date; }
    ui::BoundLineEdit* balanceField() const { return m_balance; }
    QLabel* todayLabel() const { return m_today; }
    QLabel* weekdayLabel() const { return m_weekday; }
    QPushButton* okayButton() const { return m_okay; }
    QPushButton* differentDateButton() const { return m_different; }

    // The close box records nothing.
    void reject() override;

private:
    void step(const std::function<DailySetupStep()>& action);

    ui::Toolkit& m_toolkit;
    DailySetup m_setup;
    QLabel* m_todayIs;
    QLabel* m_today;
    QLabel* m_weekday;
    QLabel* m_enterDate;
    ui::BoundLineEdit* m_date;
    ui::BoundLineEdit* m_balance;
    QPushButton* m_okay;
    QPushButton* m_different;
    bool m_closing = false;
};

class Get1stNoDialog : public ui::FormDialog {
    Q_OBJECT
public:
    Get1stNoDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    QLineEdit* numberField() const { return m_number; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* quitButton() const { return m_quit; }

    // The close box quits.
    void reject() override;

private:
    void step(const std::function<Get1stNoStep()>& action);

    ui::Toolkit& m_toolkit;
    Get1stNo m_get1stNo;
    QLineEdit* m_number;
    QPushButton* m_use;
    QPushButton* m_quit;
};

} // namespace zentu::shell
