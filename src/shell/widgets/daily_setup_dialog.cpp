/*
 * Lays out the two windows of the day's opening and carries out what their controllers answer. An
 * event goes to step(), which runs the controller's method in the action wrapper and gets back a
 * step value: stay, move the focus or close. The rules therefore sit in the controllers, and the
 * dialogs only show, hide, refresh and focus. Both run() functions are modal and return when the
 * dialog has closed.
 */
#include "shell/widgets/daily_setup_dialog.h"

#include "data/company.h"
#include "shell/globals.h"
#include "ui/bound_controls.h"
#include "ui/form_keys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentu::shell {

namespace {

// Modal, with a title and no minimize or maximize button.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // Qt makes the push buttons of a dialog auto-default, so Enter in a field would press one of
    // them. Turned off, Enter is left to the dialog's own key handling.
    result->setAutoDefault(false);
    return result;
}

// Makes a field tied to one column of the workstation record. What is typed goes to the record and
// refresh() brings it back, so the controller and the dialog meet in the record and pass no values
// between them.
ui::BoundLineEdit* wsField(Globals& globals, ui::Toolkit& toolkit, std::string_view field,
                           ui::TextFormat format, const char* name, QWidget* parent) {
    auto* edit = new ui::BoundLineEdit(
        ui::Binding::field(globals.workAreas(), std::string(data::WS::kTable), std::string(field)),
        toolkit.actions, format, parent);
    edit->setObjectName(name);
    edit->setSelectOnEntry(true);
    return edit;
}

} // namespace

// DailySetupDialog

DailySetupDialog::DailySetupDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit), m_setup(globals),
      m_todayIs(new QLabel("Today is", this)), m_today(new QLabel(this)),
      m_weekday(new QLabel(this)), m_enterDate(new QLabel("Enter Date", this)),
      m_date(wsField(globals, toolkit, data::WS::date, ui::TextFormat::Date, "date", this)),
      m_balance(
          wsField(globals, toolkit, data::WS::stbal, ui::TextFormat::Number, "balance", this)),
      m_okay(button("Okay", "okay", this)),
      m_different(button("Use A Different Date", "different", this)) {
    setObjectName("openfrm");
    setWindowTitle(DailySetup::kTitle);
    setModal(true);
    m_today->setObjectName("today");
    m_weekday->setObjectName("weekday");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Please verify or correct", this), 0, 0, 1, 3);
    layout->addWidget(m_todayIs, 1, 0);
    layout->addWidget(m_today, 1, 1);
    layout->addWidget(m_weekday, 1, 2);
    layout->addWidget(m_enterDate, 2, 0);
    layout->addWidget(m_date, 2, 1);
    layout->addWidget(new QLabel("Start-of-day cash drawer opening balance ", this), 3, 0, 1, 2);
    layout->addWidget(m_balance, 3, 2);
    layout->addWidget(m_okay, 4, 1);
    layout->addWidget(m_different, 4, 2);
    // The dialog first offers today's date as plain labels. The field for another date stays
    // hidden until "Use A Different Date" swaps it in.
    m_enterDate->hide();
    m_date->hide();

    // The bound fields write first (their own editingFinished); the rules of leaving follow.
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        // Closing the dialog takes the focus from the field, which can fire editingFinished once
        // more. Without this test the leaving rule would run again on a day already settled or
        // abandoned.
        if (!m_closing) {
            step([this] { return m_setup.dateLeft(); });
        }
    });
    connect(m_balance, &QLineEdit::editingFinished, this, [this] {
        if (!m_closing) {
            step([this] { return m_setup.balanceLeft(); });
        }
    });
    connect(m_okay, &QPushButton::clicked, this,
            [this] { step([this] { return m_setup.okay(); }); });
    connect(m_different, &QPushButton::clicked, this, [this] {
        // The labels and the field change places before the step runs, so the date field is
        // already visible if the answer is to put the focus in it.
        m_todayIs->hide();
        m_today->hide();
        m_weekday->hide();
        m_enterDate->show();
        m_date->show();
        step([this] { return m_setup.useDifferentDate(); });
    });

    m_toolkit.actions.run([this] {
        // The texts are read only after open(). If open() throws, the two lines after it are
        // skipped and the labels stay blank.
        m_setup.open();
        m_today->setText(QString::fromStdString(m_setup.todayText()));
        m_weekday->setText(QString::fromStdString(m_setup.weekdayText()));
    });
    // The fields were made before open() ran, so they are read again to show whatever it put in
    // the record.
    m_date->refresh();
    m_balance->refresh();
    m_balance->setFocus();
}

DayOpening DailySetupDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    DailySetupDialog dialog(globals, toolkit, parent);
    dialog.exec();
    // The result comes from the controller and not from exec(), so it is the same question whether
    // a step or the close box ended the dialog.
    return dialog.controller().outcome();
}

void DailySetupDialog::step(const std::function<DailySetupStep()>& action) {
    // If the action fails before it answers, this value stands and the dialog remains open where
    // it was.
    DailySetupStep next = DailySetupStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    // The rule just run may have changed the record, so both fields are read again before the
    // focus moves.
    m_date->refresh();
    m_balance->refresh();
    switch (next) {
    case DailySetupStep::Stay:
        break;
    case DailySetupStep::FocusDate:
        m_date->setFocus();
        break;
    case DailySetupStep::FocusBalance:
        m_balance->setFocus();
        break;
    case DailySetupStep::Close:
        // Set before done(), because done() hides the dialog and so can set off the leaving
        // handlers.
        m_closing = true;
        done(QDialog::Accepted);
        break;
    }
}

void DailySetupDialog::reject() {
    m_closing = true;
    m_toolkit.actions.run([this] { m_setup.closeBox(); });
    // Called outside the wrapper, so the window closes even when closeBox() fails.
    QDialog::reject();
}

// Get1stNoDialog

Get1stNoDialog::Get1stNoDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit), m_get1stNo(globals),
      m_number(new QLineEdit(this)), m_use(button("Use This Number", "use", this)),
      m_quit(button("Quit", "quit", this)) {
    setObjectName("GetOrderFrm");
    setWindowTitle(Get1stNo::kTitle);
    setModal(true);
    m_number->setObjectName("number");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter The Number You Want to be Your Next Order Number", this), 0,
                      0, 1, 2);
    layout->addWidget(new QLabel("Order # ", this), 1, 0);
    layout->addWidget(m_number, 1, 1);
    layout->addWidget(m_use, 2, 0);
    layout->addWidget(m_quit, 2, 1);

    // Enter goes through the button's click, so both ways of accepting share one path.
    ui::setEnterAction(*m_number, [this] { m_use->click(); });
    connect(m_use, &QPushButton::clicked, this, [this] {
        // The number is passed as typed. It is read once before the step, so running the action
        // again after a failure uses the same text.
        const std::string entry = m_number->text().toStdString();
        step([this, &entry] { return m_get1stNo.useThisNumber(entry); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_get1stNo.quit(); }); });

    m_toolkit.actions.run([this] { m_get1stNo.open(); });
    m_number->setFocus();
}

void Get1stNoDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    Get1stNoDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

void Get1stNoDialog::step(const std::function<Get1stNoStep()>& action) {
    // A failed action counts as a refused number: the dialog stays open with the focus in the
    // field.
    Get1stNoStep next = Get1stNoStep::FocusNumber;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == Get1stNoStep::Close) {
        done(QDialog::Accepted);
    } else {
        m_number->setFocus();
        // With the whole entry selected, the next key typed replaces the refused number.
        m_number->selectAll();
    }
}

void Get1stNoDialog::reject() {
    // The close box does not close the window by itself. It asks quit(), and the dialog ends only
    // if the answer is Close; if quit() fails, it stays open.
    step([this] { return m_get1stNo.quit(); });
}

} // namespace zentu::shell
