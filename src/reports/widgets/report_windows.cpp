/*
 * Shows the modal dialogs that collect dates and key choices for the reports, and registers the
 * procedures that open them. An opener builds a dialog around a controller it does not own and
 * blocks in exec(). Events go through the dialog's step(), which runs the controller, redraws the
 * dates and acts on the FormStep that comes back; a Close step ends exec(). The date fields are
 * bound to stdt and endt, but the key controls are plain widgets, so readKeyControls() has to copy
 * them into the controller before a report is run.
 */
#include "reports/widgets/report_windows.h"
#include "reports/widgets/letter_windows.h"

#include "reports/report_forms.h"

#include "data/control.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/binding.h"
#include "ui/bound_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// CustomizeWindowHint switches off the platform's default window hints, so the title and the close
// button have to be asked for by name.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Inside a QDialog push buttons are auto-default unless told otherwise, and Enter in a field would
// then click one of them. Here Enter is left to the event filters.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    return result;
}

// Looks at Shift, Alt and Ctrl alone, so Caps Lock does not stop a D from counting as plain.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A small "D" beside a date field: a click says what it means.
class DLabel : public QLabel {
public:
    DLabel(std::function<void()> note, QWidget* parent) : QLabel("D", parent), m_note(note) {}

protected:
    // QLabel has no clicked signal, hence the override. The button is not checked, so a right or
    // middle press calls the note too.
    void mousePressEvent(QMouseEvent*) override { m_note(); }

private:
    std::function<void()> m_note;
};

} // namespace

// SelectionFormDialog

SelectionFormDialog::SelectionFormDialog(SelectionForm& form, shell::Globals& g,
                                         ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_run(button(QString::fromStdString(form.kind().runButton), this)),
      m_quit(button("Quit / Done", this)) {
    // The dialog keeps references to the form and the toolkit, so both must outlive it. The form's
    // kind decides below which groups of controls exist.
    const SelectionFormKind& kind = form.kind();
    setObjectName(QString::fromStdString(kind.name));
    setWindowTitle(QString::fromStdString(kind.caption));
    setModal(true);
    m_run->setObjectName("run");
    m_quit->setObjectName("quit");
    auto* layout = new QVBoxLayout(this);

    // The dates.
    auto* dates = new QGridLayout;
    layout->addLayout(dates);
    // The controller may move the end date when the start changes, and the end field would go on
    // showing its old text without this refresh.
    m_start->setValidHandler([this] {
        m_form.dates().startChanged();
        m_end->refresh();
    });
    // Adds one row to the date grid: caption, field, "D" note, Days spinner with label in columns
    // 3 and 4, Weeks in 5 and 6, and the Calendar button in 7. Both rows get the event filter, so
    // the keys and the right click work alongside the buttons. The handlers outlive the
    // constructor and so capture `which` and `unit` by value.
    const auto addDateRow = [&](int row, const char* caption, ui::BoundLineEdit* field,
                                DateField which, const char* name) {
        dates->addWidget(new QLabel(caption, this), row, 0);
        dates->addWidget(field, row, 1);
        field->installEventFilter(this);
        // Goes straight to the action wrapper instead of step(), because dNote() gives no FormStep
        // to act on.
        dates->addWidget(
            new DLabel([this] { m_toolkit.actions.run([this] { m_form.dates().dNote(); }); }, this),
            row, 2);
        for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
            auto* spinner = new shell::DateSpinner(this);
            const bool days = unit == shell::SpinUnit::Days;
            spinner->setObjectName(QString(name) + (days ? "Days" : "Weeks"));
            connect(spinner, &shell::DateSpinner::spun, this,
                    [this, which, unit](shell::SpinArrow arrow) {
                        // spin() gives no step of its own. Stay leaves the focus alone, while
                        // step() still redraws both dates.
                        step([&] {
                            m_form.dates().spin(which, arrow, unit);
                            return FormStep::Stay;
                        });
                    });
            const int column = days ? 3 : 5;
            dates->addWidget(spinner, row, column);
            dates->addWidget(new QLabel(days ? "Days" : "Weeks", this), row, column + 1);
        }
        QPushButton* calendar = button("Calendar", this);
        calendar->setObjectName(QString(name) + "Calendar");
        connect(calendar, &QPushButton::clicked, this,
                [this, which] { step([this, which] { return m_form.dates().calendar(which); }); });
        dates->addWidget(calendar, row, 7);
    };
    addDateRow(0, "Starting: ", m_start, DateField::Start, "start");
    addDateRow(1, "Ending: ", m_end, DateField::End, "end");

    // The key: source field, part of it, range.
    if (kind.keyRange) {
        // On forms without a key range this block is skipped and its pointers stay null, so code
        // outside it must test them or the kind first.
        auto* source = new QGroupBox("Select the Source Field", this);
        auto* sourceLayout = new QVBoxLayout(source);
        m_sources = new QButtonGroup(this);
        for (const char* caption : {"Item Number", "Description"}) {
            auto* option = new QRadioButton(caption, source);
            sourceLayout->addWidget(option);
            // The id is the number of buttons already in the group: 0 for "Item Number", then 1
            // for "Description". readKeyControls() depends on these ids, so the order of the
            // captions matters.
            m_sources->addButton(option, m_sources->buttons().size());
        }
        // One option is checked from the start, and the exclusive group then keeps one checked.
        m_sources->button(0)->setChecked(true);
        layout->addWidget(source);
        m_part = new QCheckBox("Use only part of the selected field.", this);
        m_part->setObjectName("part");
        layout->addWidget(m_part);
        auto* part = new QGridLayout;
        layout->addLayout(part);
        m_positionLabel = new QLabel("Start at Character Position", this);
        m_lengthLabel = new QLabel("For a length of ", this);
        m_position = new QLineEdit("0", this);
        m_length = new QLineEdit("0", this);
        m_position->setObjectName("position");
        m_length->setObjectName("length");
        // Limits typing to whole numbers from 0 to 99. The field can still be left empty, which is
        // later read as 0.
        for (QLineEdit* number : {m_position, m_length}) {
            number->setMaxLength(2);
            number->setValidator(new QIntValidator(0, 99, number));
        }
        part->addWidget(m_positionLabel, 0, 0);
        part->addWidget(m_position, 0, 1);
        part->addWidget(m_lengthLabel, 1, 0);
        part->addWidget(m_length, 1, 1);
        connect(m_part, &QCheckBox::toggled, this, [this] { showPartControls(); });
        // No toggle has happened yet, so this call hides the position and length controls to match
        // the unchecked box.
        showPartControls();
        layout->addWidget(new QLabel("Use records only if key is:", this));
        auto* range = new QGridLayout;
        layout->addLayout(range);
        m_from = new QLineEdit(this);
        m_to = new QLineEdit(this);
        m_from->setObjectName("from");
        m_to->setObjectName("to");
        range->addWidget(new QLabel("Greater than or equal to", this), 0, 0);
        range->addWidget(m_from, 0, 1);
        range->addWidget(new QLabel("and Less than or equal to", this), 1, 0);
        range->addWidget(m_to, 1, 1);
    }
    // Independent of the key range: a form may have this box without the key controls, or the
    // other way round.
    if (kind.outDateBox) {
        m_outDate = new QCheckBox(kOutDateBox, this);
        m_outDate->setObjectName("outDate");
        layout->addWidget(m_outDate);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    // The controls are read first because run() sees the controller's copy, not the widgets.
    connect(m_run, &QPushButton::clicked, this, [this] {
        readKeyControls();
        step([this] { return m_form.run(); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.quit(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Hides or shows the position and length without clearing them, so the numbers come back if the
// box is checked again.
void SelectionFormDialog::showPartControls() {
    const bool shown = m_part->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_positionLabel, m_position, m_lengthLabel, m_length}) {
        widget->setVisible(shown);
    }
}

// Copies what the user has entered into the controller. Both the Run button and Enter in the end
// date call it before their step.
void SelectionFormDialog::readKeyControls() {
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        if (field->isModified()) {
            field->commit();
        }
    }
    // Comes before the key range test, since a form without key controls may still have this box.
    if (m_outDate) {
        m_form.outDateOnly = m_outDate->isChecked();
    }
    if (!m_form.kind().keyRange) {
        return;
    }
    KeySelection& key = m_form.key();
    // Id 1 means Description; any other answer, including -1 for nothing checked, falls back to
    // ItemNumber.
    key.source = m_sources->checkedId() == 1 ? KeySource::Description : KeySource::ItemNumber;
    // toInt() gives 0 for an empty field. With the box checked, position "3" and an empty length,
    // the key part becomes {true, 3, 0}. Hidden fields are read as well, and the first member
    // tells whether the part is in use.
    key.part = {m_part->isChecked(), m_position->text().toInt(), m_length->text().toInt()};
    key.from = m_from->text().toStdString();
    key.to = m_to->text().toStdString();
}

// Runs one controller action and carries out its answer. The dates are redrawn whatever the
// answer, because the action may have changed them. `next` starts as Stay, so an action that ends
// without an answer leaves the dialog open and the focus where it was.
void SelectionFormDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_start->refresh();
    m_end->refresh();
    switch (next) {
    case FormStep::FocusStart:
        m_start->setFocus();
        break;
    case FormStep::FocusEnd:
        m_end->setFocus();
        break;
    case FormStep::FocusRun:
        m_run->setFocus();
        break;
    case FormStep::FocusKeyPosition:
        // The position and length fields are null on forms without a key range, where these two
        // steps do nothing.
        if (m_position)
            m_position->setFocus();
        break;
    case FormStep::FocusKeyLength:
        if (m_length)
            m_length->setFocus();
        break;
    case FormStep::Close:
        // Ends exec() directly. Going through reject() would ask the controller to quit a second
        // time.
        done(QDialog::Accepted);
        break;
    // Neither answer asks the dialog for anything more, so it stays open with the focus unchanged.
    case FormStep::Stay:
    case FormStep::Run:
        break;
    }
}

// Handles the right click, a plain D and Enter on the date fields. Events that are handled return
// true and go no further; the rest pass to the base class.
bool SelectionFormDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        const DateField field = start ? DateField::Start : DateField::End;
        if (event->type() == QEvent::ContextMenu) {
            step([this, field] { return m_form.dates().calendar(field); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_D && plainKey(key)) {
                // The letter goes to the controller as a key rather than straight to the calendar,
                // so the controller decides what D does.
                step([this, field] { return m_form.key(field, DateKey::LetterD); });
                return true;
            }
            // Return is the main key and Enter the one on the keypad. In the start field neither
            // is caught here. In the end field they read the controls first, as the Run button
            // does, so the controller has current values if it goes on to run.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !start) {
                readKeyControls();
                step([this] { return m_form.key(DateField::End, DateKey::Enter); });
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Quits only from the two date fields; with the focus on any other control this does nothing.
void SelectionFormDialog::escape() {
    if (focusWidget() == m_start || focusWidget() == m_end) {
        step([this] { return m_form.quit(); });
    }
}

// Does not call the base version, so the dialog closes only if quit() answers Close. Any other
// answer keeps it open.
void SelectionFormDialog::reject() {
    step([this] { return m_form.quit(); });
}

// OpnDtFrmDialog

OpnDtFrmDialog::OpnDtFrmDialog(OpnDtFrm& form, shell::Globals& g, ui::Toolkit& toolkit,
                               QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_field(shell::boundDateField(g, toolkit, data::MiscData::endt, "date", this)),
      m_use(button("Use This Date", this)), m_abandon(button("Abandon Report", this)) {
    // This dialog edits one date, bound to the same endt as the ending date of the selection
    // forms.
    setObjectName("OpnDtFrm");
    setWindowTitle(OpnDtFrm::kTitle);
    setModal(true);
    m_use->setObjectName("use");
    m_abandon->setObjectName("abandon");
    m_field->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter date ", this), 0, 0);
    layout->addWidget(m_field, 0, 1);
    for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
        auto* spinner = new shell::DateSpinner(this);
        const bool days = unit == shell::SpinUnit::Days;
        spinner->setObjectName(days ? "dateDays" : "dateWeeks");
        connect(spinner, &shell::DateSpinner::spun, this, [this, unit](shell::SpinArrow arrow) {
            // As in the selection dialog, Stay stands in for the step that spin() does not give,
            // and step() redraws the date.
            step([&] {
                m_form.spin(arrow, unit);
                return FormStep::Stay;
            });
        });
        const int column = days ? 2 : 4;
        layout->addWidget(spinner, 0, column);
        layout->addWidget(new QLabel(days ? "Days" : "Weeks", this), 0, column + 1);
    }
    QPushButton* calendar = button("Calendar", this);
    calendar->setObjectName("calendar");
    layout->addWidget(calendar, 0, 6);
    layout->addWidget(m_use, 1, 1);
    layout->addWidget(m_abandon, 1, 2, 1, 3);
    connect(calendar, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.calendar(); }); });
    connect(m_use, &QPushButton::clicked, this, [this] {
        // Writes typed but uncommitted text to the bound date, so the controller uses the date on
        // screen.
        if (m_field->isModified())
            m_field->commit();
        step([this] { return m_form.useThisDate(); });
    });
    connect(m_abandon, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.abandon(); }); });
    m_field->refresh();
    m_field->setFocus();
}

// Acts on FocusRun, which goes to "Use This Date", and on Close. Other answers redraw the date and
// change nothing else.
void OpnDtFrmDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_field->refresh();
    if (next == FormStep::FocusRun) {
        m_use->setFocus();
    } else if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

// Enter commits the typed date before the controller sees the key, and is then swallowed so that
// the base class does not handle it as well. Other keys pass through.
bool OpnDtFrmDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_field->isModified()) {
                m_field->commit();
            }
            step([this] { return m_form.key(DateKey::Enter); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Abandons wherever the focus is, unlike escape() in the selection dialog.
void OpnDtFrmDialog::escape() {
    step([this] { return m_form.abandon(); });
}

// The base version is not called, so it is the controller's answer to abandon() that closes the
// dialog.
void OpnDtFrmDialog::reject() {
    step([this] { return m_form.abandon(); });
}

// Registration

void registerReportProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              std::function<report::ReportWriter*()> writer,
                              std::function<void()> saveMenuBar,
                              std::function<void()> restoreMenuBar) {
    // Built once and handed to both the report and the letter procedures, so the two work with the
    // same writer, menu bar hooks and calendar.
    ReportServices services;
    services.writer = std::move(writer);
    services.saveMenuBar = std::move(saveMenuBar);
    services.restoreMenuBar = std::move(restoreMenuBar);
    services.calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    services.openWindow = [&toolkit](std::string_view name) { toolkit.windows.open(name); };
    ReportOpeners openers;
    // The dialog lives on the stack and exec() returns once it is closed, so `form` has to last
    // just for this call. The result of exec() is ignored: the outcome is held by the controller.
    openers.selection = [&g, &toolkit, parent](SelectionForm& form) {
        SelectionFormDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    };
    openers.cutOff = [&g, &toolkit, parent](OpnDtFrm& form) {
        OpnDtFrmDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    };
    openers.getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    addReportProcedures(procedures, g, services, openers);
    registerLetterProcedures(procedures, g, toolkit, parent, services);
    // Opening the window name "OrdStat" runs the procedure of that name instead of building a
    // window here. The registry is captured by reference and must outlive the opener.
    toolkit.windows.setOpener("OrdStat", [&procedures] { procedures.run("OrdStat"); });
}

} // namespace zentu::reports
