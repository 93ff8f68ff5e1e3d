// The window of the dates dialog DtChange "Enter Dates & Times" (entry/dt_change.h). It is
// modal and closes only by its two buttons: no close box, and the F4 key presses "Use These
// Dates" while it is open, given back to the window cycle when it closes.
#pragma once

// Qt first: moc reads the standard headers correctly only after Qt's own.
#include <QDialog>

#include "entry/dt_change.h"
#include "ui/form_dialog.h"
#include "ui/key_traps.h"
#include "ui/toolkit.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zentu::ui {
class BoundLineEdit;
}

namespace zentu::entry {

class DtChangeDialog : public ui::FormDialog {
    Q_OBJECT
public:
    DtChangeDialog(shell::Globals& g, ui::Toolkit& toolkit, const DtChangeServices& services,
                   QWidget* parent = nullptr);
    ~DtChangeDialog() override;

    // Opens the dialog modally; the caller reads tmporder afterwards.
    static void run(shell::Globals& g, ui::Toolkit& toolkit, const DtChangeServices& services,
                    QWidget* parent);

    DtChangeController& controller() { return m_dates; }
    QLineEdit* outBox() const { return m_out; }
    QLineEdit* inBox() const { return m_in; }

    // Only the buttons close it.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void useDates();
    void abandon();
    void finish();
    void showDates();
    void calendarFor(DateBox box, QLineEdit* edit);
    void timeListFor(TimeBox box, QLineEdit* edit);
    void acceptOutIn(DateBox box);

    shell::Globals& m_g;
    ui::Toolkit& m_toolkit;
    DtChangeController m_dates;
    QLineEdit* m_out;
    QLineEdit* m_in;
    QLabel* m_outDay;
    QLabel* m_inDay;
    ui::BoundLineEdit* m_eventStart;
    ui::BoundLineEdit* m_eventEnd;
    ui::BoundLineEdit* m_startTime;
    ui::BoundLineEdit* m_endTime;
    ui::BoundLineEdit* m_followUp;
    ui::BoundLineEdit* m_eventSt;
    ui::BoundLineEdit* m_eventEn;
    std::optional<ui::KeyTrapOverride> m_f4;
};

} // namespace zentu::entry
