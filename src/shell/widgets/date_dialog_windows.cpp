/*
 * Shows the calendar and the two dialogs that ask for dates, each over a controller that holds the
 * rules. Buttons, spinners and keys call the controller inside the action wrapper; the window then
 * reads its fields or grid again and follows the step the controller returned. The date fields are
 * bound to the MiscData record, so typed, spun and calendar dates meet there. Because of that, a
 * typed date must be written to the record before a step runs, or the refresh in that step would
 * bring the old one back. The date dialogs give their controllers a callback that opens the
 * calendar on top of them.
 */
#include "shell/widgets/date_dialog_windows.h"

#include "data/control.h"
#include "shell/globals.h"
#include "ui/bound_controls.h"
#include "ui/form_keys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace zentu::shell {

namespace {

// Modal, with a title and no minimize or maximize button.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    // Without this Qt would let Enter in a date field press one of the dialog's buttons.
    result->setAutoDefault(false);
    return result;
}


} // namespace

// Makes a date field bound to the named column of MiscData. The start field of GetDatesDialog and
// the only field of GetDateDialog both use stdt, so the two dialogs edit the same column.
ui::BoundLineEdit* boundDateField(Globals& globals, ui::Toolkit& toolkit, std::string_view field,
                                  const char* name, QWidget* parent) {
    auto* edit = new ui::BoundLineEdit(ui::Binding::field(globals.workAreas(),
                                                          std::string(data::MiscData::kTable),
                                                          std::string(field)),
                                       toolkit.actions, ui::TextFormat::Date, parent);
    edit->setObjectName(name);
    edit->setSelectOnEntry(true);
    return edit;
}

// DateSpinner

DateSpinner::DateSpinner(QWidget* parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(false);
    setFixedWidth(24);
}

// The spinner holds no date. It only reports arrows, and the owner moves the date. A jump of
// several steps is sent as single ones: stepBy(-3) emits Down three times, and Page Up, which Qt
// passes as ten steps, emits Up ten times.
void DateSpinner::stepBy(int steps) {
    SpinArrow arrow = steps > 0 ? SpinArrow::Up : SpinArrow::Down;
    for (int i = 0; i < std::abs(steps); ++i) {
        emit spun(arrow);
    }
}

void DateSpinner::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Sent after Qt's own handling, so the owner can apply a rule when the user moves on from the
    // spinner.
    emit left();
}

// CalendarDialog

CalendarDialog::CalendarDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_globals(globals), m_toolkit(toolkit), m_calendar(globals),
      m_grid(new QTableWidget(6, 7, this)), m_month(new QLabel(this)), m_year(new QLabel(this)) {
    setObjectName("Calendar");
    setWindowTitle(Calendar::kTitle);
    setModal(true);

    m_grid->setObjectName("grid");
    m_grid->setHorizontalHeaderLabels({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid usually has the focus and would take letters and Enter for its own use, such as
    // searching the cells. The filter sees the keys first.
    m_grid->installEventFilter(this);
    // Stays hidden until showMonth() has filled it.
    m_grid->hide();

    m_month->setObjectName("month");
    m_year->setObjectName("year");
    QPushButton* back = button("Back 1 Month (U)", this);
    QPushButton* ahead = button("Ahead 1 Month (D)", this);
    QPushButton* use = button("Use Selected Date", this);
    QPushButton* abandon = button("Abandon", this);
    back->setObjectName("back");
    ahead->setObjectName("ahead");
    use->setObjectName("use");
    abandon->setObjectName("abandon");

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_month, 0, 0);
    layout->addWidget(m_year, 0, 1);
    layout->addWidget(back, 0, 2);
    layout->addWidget(ahead, 0, 3);
    layout->addWidget(m_grid, 1, 0, 1, 4);
    layout->addWidget(use, 2, 2);
    layout->addWidget(abandon, 2, 3);
    resize(360, 260);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Filling the grid also moves the current cell. m_filling keeps those moves from reaching
        // the controller as if the user had made them, and a row or column of -1 means that no
        // cell is current.
        if (!m_filling && row >= 0 && column >= 0) {
            m_toolkit.actions.run([&] { m_calendar.cellFocused({row, column}); });
        }
    });
    // Qt reports a double click after the single click that began it, so choose() can be called
    // twice for the same cell.
    auto chooseCell = [this](int row, int column) {
        step([&] { return m_calendar.choose({row, column}); });
    };
    connect(m_grid, &QTableWidget::cellClicked, this, chooseCell);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, chooseCell);
    connect(back, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_calendar.monthBack(); });
        // Redrawn whether or not the move succeeded: the grid shows the month the controller now
        // holds.
        showMonth();
    });
    connect(ahead, &QPushButton::clicked, this, [this] {
        m_toolkit.actions.run([this] { m_calendar.monthAhead(); });
        showMonth();
    });
    connect(use, &QPushButton::clicked, this,
            [this] { step([this] { return m_calendar.useSelectedDate(); }); });
    connect(abandon, &QPushButton::clicked, this,
            [this] { step([this] { return m_calendar.abandon(); }); });

    // The controller must be opened before showMonth(), which asks it for the cells, the labels
    // and the cell to focus.
    m_toolkit.actions.run([this] { m_calendar.open(); });
    showMonth();
}

void CalendarDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    CalendarDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

// Copies the controller's month into the grid. The flag covers the whole method, because both the
// filling and the setting of the current cell can raise currentCellChanged.
void CalendarDialog::showMonth() {
    m_filling = true;
    const Calendar::Grid& cells = m_calendar.grid();
    // Six rows are enough for any month: 31 days beginning on a Saturday leave six cells empty and
    // use 6 + 31 = 37, two more than five rows hold.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[row][column]));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the new item and deletes the one it replaces, so
            // redrawing leaves nothing behind.
            m_grid->setItem(row, column, item);
        }
    }
    m_month->setText(QString::fromStdString(m_calendar.monthLabel()));
    m_year->setText(QString::fromStdString(m_calendar.yearLabel()));
    m_grid->show();
    if (std::optional<CalendarCell> focus = m_calendar.focusCell()) {
        m_grid->setCurrentCell(focus->row, focus->column);
        m_grid->setFocus();
    } else {
        // With no cell to focus, the current cell is cleared too. Otherwise the cell of the
        // previous month would stay current and Enter could choose it.
        m_grid->setCurrentCell(-1, -1);
        m_grid->clearSelection();
    }
    m_filling = false;
}

void CalendarDialog::step(const std::function<DialogStep()>& action) {
    // An action that fails gives no answer, so the calendar stays open.
    DialogStep next = DialogStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == DialogStep::Close) {
        done(QDialog::Accepted);
    }
}

void CalendarDialog::reject() {
    // Leaving in this way is the same as pressing Abandon: the controller is told first, and the
    // window closes only on its answer.
    step([this] { return m_calendar.abandon(); });
}

bool CalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // D and U also work with Shift, so capital letters turn the month as well. Enter and Esc
        // further down are taken only without modifiers.
        if (ui::withoutShiftCtrlAlt(*key) || key->modifiers() == Qt::ShiftModifier) {
            switch (key->key()) {
            case Qt::Key_D:
                m_toolkit.actions.run([this] { m_calendar.monthAhead(); });
                showMonth();
                return true;
            case Qt::Key_U:
                m_toolkit.actions.run([this] { m_calendar.monthBack(); });
                showMonth();
                return true;
            default:
                break;
            }
        }
        if (ui::withoutShiftCtrlAlt(*key)) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // With no current cell Enter chooses nothing, but it is still consumed, so it does
                // not travel on to the dialog.
                if (m_grid->currentRow() >= 0 && m_grid->currentColumn() >= 0) {
                    int row = m_grid->currentRow();
                    int column = m_grid->currentColumn();
                    step([&] { return m_calendar.choose({row, column}); });
                }
                return true;
            case Qt::Key_Escape:
                reject();
                return true;
            default:
                break;
            }
        }
    }
    // Other keys pass through, so the arrow keys still move within the grid.
    return QDialog::eventFilter(watched, event);
}

// GetDatesDialog

GetDatesDialog::GetDatesDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit),
      m_dates(globals, [&globals, &toolkit, this] { CalendarDialog::run(globals, toolkit, this); }),
      m_start(boundDateField(globals, toolkit, data::MiscData::stdt, "start", this)),
      m_end(boundDateField(globals, toolkit, data::MiscData::endt, "end", this)),
      m_use(button("Use These Dates", this)) {
    setObjectName("GetDates");
    setWindowTitle(GetDates::kTitle);
    setModal(true);
    m_use->setObjectName("use");
    QPushButton* quit = button("Quit", this);
    quit->setObjectName("quit");

    auto* layout = new QGridLayout(this);
    // Builds one row of the dialog. The two rows differ in their field and in the controller calls
    // handed in as `spin` and `calendar`, which the handlers copy because they outlive this call.
    auto addRow = [&](int row, const char* caption, ui::BoundLineEdit* field, const char* name,
                      auto spin, auto calendar) {
        layout->addWidget(new QLabel(caption, this), row, 0);
        layout->addWidget(field, row, 1);
        for (SpinUnit unit : {SpinUnit::Days, SpinUnit::Weeks}) {
            auto* spinner = new DateSpinner(this);
            spinner->setObjectName(QString(name) + (unit == SpinUnit::Days ? "Days" : "Weeks"));
            connect(spinner, &DateSpinner::spun, this, [this, spin, unit](SpinArrow arrow) {
                m_toolkit.actions.run([&] { spin(arrow, unit); });
                // Both fields are read again, since moving one date may make the controller move
                // the other.
                m_start->refresh();
                m_end->refresh();
            });
            // Only the starting row does this. Leaving one of its spinners counts as leaving the
            // start date, just as leaving the field does, so the end date follows a spun start
            // too.
            if (field == m_start) {
                connect(spinner, &DateSpinner::left, this, [this] {
                    m_toolkit.actions.run([this] { m_dates.startLeft(); });
                    m_end->refresh();
                });
            }
            // Days take column 2 with the label in 3, weeks take 4 and 5, and the calendar button
            // stands in 6. The button line below spans all seven columns for this reason.
            int column = unit == SpinUnit::Days ? 2 : 4;
            layout->addWidget(spinner, row, column);
            layout->addWidget(new QLabel(unit == SpinUnit::Days ? "Days" : "Weeks", this), row,
                              column + 1);
        }
        QPushButton* calendarButton = button("Calendar", this);
        calendarButton->setObjectName(QString(name) + "Calendar");
        // The calendar call returns a step like any other, so the controller decides where the
        // focus goes after a date was picked or abandoned.
        connect(calendarButton, &QPushButton::clicked, this, [this, calendar] { step(calendar); });
        layout->addWidget(calendarButton, row, 6);
    };
    addRow(
        0, "Starting: ", m_start, "start",
        [this](SpinArrow a, SpinUnit u) { m_dates.spinStart(a, u); },
        [this] { return m_dates.startCalendar(); });
    addRow(
        1, "Ending: ", m_end, "end", [this](SpinArrow a, SpinUnit u) { m_dates.spinEnd(a, u); },
        [this] { return m_dates.endCalendar(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(quit);
    buttons->addWidget(m_use);
    layout->addLayout(buttons, 2, 0, 1, 7);

    connect(m_start, &QLineEdit::editingFinished, this, [this] {
        // Leaving the start field also when it was not changed: the end still follows.
        m_toolkit.actions.run([this] { m_dates.startLeft(); });
        m_end->refresh();
    });
    ui::setEnterAction(*m_end, [this] {
        // The typed date is written first. useTheseDates() works from the record, and the refresh
        // in step() would otherwise replace the typed text with the old date.
        m_end->commit();
        step([this] { return m_dates.useTheseDates(); });
    });
    connect(quit, &QPushButton::clicked, this, [this] { step([this] { return m_dates.quit(); }); });
    connect(m_use, &QPushButton::clicked, this,
            [this] { step([this] { return m_dates.useTheseDates(); }); });

    // There is no opening call here, unlike in the other two dialogs: the fields begin with the
    // dates the record already holds.
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

void GetDatesDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    GetDatesDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

// Runs one controller action and obeys its answer. The fields are refreshed before the focus
// moves, so the user arrives in a field that already shows the current date. A failed action
// leaves the dialog open and the focus where it is.
void GetDatesDialog::step(const std::function<DialogStep()>& action) {
    DialogStep next = DialogStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_start->refresh();
    m_end->refresh();
    switch (next) {
    case DialogStep::Stay:
        break;
    case DialogStep::FocusEnd:
        m_end->setFocus();
        break;
    case DialogStep::FocusAccept:
        m_use->setFocus();
        break;
    case DialogStep::Close:
        done(QDialog::Accepted);
        break;
    }
}

void GetDatesDialog::reject() {
    // The dates stand as typed, as after "Use These Dates".
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        // The close box does not take the focus from a field, so its text may not have reached the
        // record yet. A field the user has not changed is not written.
        if (field->isModified()) {
            field->commit();
        }
    }
    step([this] { return m_dates.closeBox(); });
}

void GetDatesDialog::escape() {
    // Esc quits only from one of the two date fields. On a button or a spinner it does nothing.
    if (focusWidget() == m_start || focusWidget() == m_end) {
        step([this] { return m_dates.quit(); });
    }
}

// GetDateDialog

GetDateDialog::GetDateDialog(Globals& globals, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_toolkit(toolkit),
      m_date(globals, [&globals, &toolkit, this] { CalendarDialog::run(globals, toolkit, this); }),
      m_field(boundDateField(globals, toolkit, data::MiscData::stdt, "date", this)) {
    setObjectName("GetDate");
    setWindowTitle(GetDate::kTitle);
    setModal(true);
    // Made in their Tab order: a date typed and Enter reach "Use This Date", as in GetDates.
    QPushButton* use = button("Use This Date", this);
    QPushButton* quit = button("Quit ", this);
    QPushButton* calendar = button("Calendar", this);
    calendar->setObjectName("calendar");
    quit->setObjectName("quit");
    use->setObjectName("use");

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Date ", this), 0, 0);
    layout->addWidget(m_field, 0, 1);
    for (SpinUnit unit : {SpinUnit::Days, SpinUnit::Weeks}) {
        auto* spinner = new DateSpinner(this);
        spinner->setObjectName(unit == SpinUnit::Days ? "dateDays" : "dateWeeks");
        // A spin changes the record and not the field, so the field has to be read again to show
        // the new date.
        connect(spinner, &DateSpinner::spun, this, [this, unit](SpinArrow arrow) {
            m_toolkit.actions.run([&] { m_date.spin(arrow, unit); });
            m_field->refresh();
        });
        int column = unit == SpinUnit::Days ? 2 : 4;
        layout->addWidget(spinner, 0, column);
        layout->addWidget(new QLabel(unit == SpinUnit::Days ? "Days" : "Weeks", this), 0,
                          column + 1);
    }
    layout->addWidget(calendar, 0, 6);
    layout->addWidget(quit, 1, 0);
    layout->addWidget(new QLabel("Resets date to one specified at startup.", this), 1, 1, 1, 4);
    layout->addWidget(use, 1, 5, 1, 2);

    connect(calendar, &QPushButton::clicked, this,
            [this] { step([this] { return m_date.calendar(); }); });
    connect(quit, &QPushButton::clicked, this, [this] { step([this] { return m_date.quit(); }); });
    connect(use, &QPushButton::clicked, this,
            [this] { step([this] { return m_date.useThisDate(); }); });

    // Opened before the first refresh, so the field shows the date as open() leaves it.
    m_toolkit.actions.run([this] { m_date.open(); });
    m_field->refresh();
    m_field->setFocus();
}

void GetDateDialog::run(Globals& globals, ui::Toolkit& toolkit, QWidget* parent) {
    GetDateDialog dialog(globals, toolkit, parent);
    dialog.exec();
}

// Answers other than Close need no handling here: there is only one date field, and the focus
// stays where the user left it. The refresh comes first, so a date set by the calendar or put back
// by quit() is shown even when the dialog remains open.
void GetDateDialog::step(const std::function<DialogStep()>& action) {
    DialogStep next = DialogStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_field->refresh();
    if (next == DialogStep::Close) {
        done(QDialog::Accepted);
    }
}

void GetDateDialog::reject() {
    // The controller hears of the close box separately from Quit, and the window closes only when
    // it answers Close.
    step([this] { return m_date.closeBox(); });
}

void GetDateDialog::escape() {
    // As in GetDatesDialog, Esc means Quit only while the date field has the focus.
    if (focusWidget() == m_field) {
        step([this] { return m_date.quit(); });
    }
}

} // namespace zentu::shell
