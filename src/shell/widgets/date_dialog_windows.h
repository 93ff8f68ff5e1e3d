// The windows of the date dialogs: GetDates "Enter Starting and Ending Dates", GetDate "Enter a
// Date" and Calendar. Each lays out its controls and hands every event to its controller
// (shell/date_dialogs.h) through the action wrapper. run() shows one modally and returns when
// it has closed; the caller then reads MiscData, gvExitCode or caldate. Enter moves on as Tab
// does, but in the end date of GetDates it presses "Use These Dates", and in the calendar's
// grid it chooses the day; Esc works only in the date fields and in the grid.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QAbstractSpinBox>
#include <QDialog>

#include "shell/date_dialogs.h"
#include "ui/form_dialog.h"
#include "ui/toolkit.h"

#include <string_view>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zentu::ui {
class BoundLineEdit;
}

namespace zentu::shell {

class Globals;

// A date box bound to a field of the workstation's `MiscData` record (the dates the date forms
// hand back), selecting its text on entry.
ui::BoundLineEdit* boundDateField(Globals& globals, ui::Toolkit& toolkit, std::string_view field,
                                  const char* name, QWidget* parent);

// The day and week spinners beside a date: no text of their own, an up arrow (earlier) and a
// down arrow (later), and a signal when the focus leaves them.
class DateSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit DateSpinner(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void spun(zentu::shell::SpinArrow arrow);
    void left();

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;
};

class CalendarDialog : public ui::FormDialog {
    Q_OBJECT
public:
    CalendarDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    // Opens the calendar modally; the answer is in caldate afterwards.
    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    Calendar& controller() { return m_calendar; }
    QTableWidget* grid() const { return m_grid; }

    // Esc in the grid presses "Abandon"; the window has no close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(const std::function<DialogStep()>& action);
    void showMonth();

    Globals& m_globals;
    ui::Toolkit& m_toolkit;
    Calendar m_calendar;
    QTableWidget* m_grid;
    QLabel* m_month;
    QLabel* m_year;
    bool m_filling = false;
};

class GetDatesDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetDatesDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    GetDates& controller() { return m_dates; }
    ui::BoundLineEdit* startField() const { return m_start; }
    ui::BoundLineEdit* endField() const { return m_end; }

    // The close box leaves both dates as typed.
    void reject() override;

protected:
    // Esc in either date field presses "Quit".
    void escape() override;

private:
    void step(const std::function<DialogStep()>& action);

    ui::Toolkit& m_toolkit;
    GetDates m_dates;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_use;
};

class GetDateDialog : public ui::FormDialog {
    Q_OBJECT
public:
    GetDateDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent = nullptr);

    static void run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent);

    GetDate& controller() { return m_date; }
    ui::BoundLineEdit* dateField() const { return m_field; }

    // The close box is a cancel: the date it opened with, and 0.
    void reject() override;

protected:
    // Esc in the date field presses "Quit ".
    void escape() override;

private:
    void step(const std::function<DialogStep()>& action);

    ui::Toolkit& m_toolkit;
    GetDate m_date;
    ui::BoundLineEdit* m_field;
};

} // namespace zentu::shell
