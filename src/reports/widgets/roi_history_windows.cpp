/*
 * Builds two modal report dialogs and registers the procedures that open them. The widgets hold
 * only what is on screen: a button or key press first copies the typed values into the controller
 * form where they are needed, then calls a form method inside step(). step() runs that method
 * through the toolkit's action wrapper, refreshes both date fields, and turns the returned
 * FormStep into a focus move or the end of the dialog. The dialogs keep references to the form, so
 * it must outlive them. Values have to be copied before step(), because the form never reads the
 * widgets itself.
 */
#include "reports/widgets/roi_history_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/account_history.h"
#include "reports/inventory_roi.h"

#include "data/control.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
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

// CustomizeWindowHint drops the platform's default title bar buttons, so just the title and the
// close button named here are asked for.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit would
// then click one. With that off, Enter reaches the event filter's handling without also pressing a
// button.
QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    result->setObjectName(name);
    return result;
}

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The keypad modifier is not tested, so Enter on the numeric keypad, which Qt reports with
// KeypadModifier, still counts as plain.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A titled group of options, ids in the order given, the one of `checked` chosen.
QButtonGroup* options(QWidget* parent, QGroupBox* box, const QStringList& captions,
                      const char* name, int checked) {
    // The group belongs to `parent` and the radio buttons to `box`. Ids run from 0 to
    // captions.size() - 1 and `checked` must be one of them, since group->button() gives null for
    // an unknown id and the result is used at once.
    auto* group = new QButtonGroup(parent);
    auto* layout = new QVBoxLayout(box);
    for (int id = 0; id < captions.size(); ++id) {
        auto* option = new QRadioButton(captions[id], box);
        // The id is appended to the name, so the first option of "field" is found as "field0" and
        // the second as "field1".
        option->setObjectName(QString(name) + QString::number(id));
        layout->addWidget(option);
        group->addButton(option, id);
    }
    group->button(checked)->setChecked(true);
    return group;
}

// A row of a date: its caption, the field, the day and week spinners and the "Calendar" button.
void dateRow(QGridLayout* grid, int row, const char* caption, ui::BoundLineEdit* field,
             const char* name, QWidget* parent,
             const std::function<void(shell::SpinArrow, shell::SpinUnit)>& spin,
             const std::function<void()>& calendar) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(field, row, 1);
    // Each spinner is followed by its label: days take columns 2 and 3, weeks 4 and 5, which
    // leaves column 6 for the calendar button.
    for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
        auto* spinner = new shell::DateSpinner(parent);
        const bool days = unit == shell::SpinUnit::Days;
        spinner->setObjectName(QString(name) + (days ? "Days" : "Weeks"));
        // `spin` and `unit` are captured by value because the connection outlives this call and
        // the loop variable.
        QObject::connect(spinner, &shell::DateSpinner::spun, parent,
                         [spin, unit](shell::SpinArrow arrow) { spin(arrow, unit); });
        const int column = days ? 2 : 4;
        grid->addWidget(spinner, row, column);
        grid->addWidget(new QLabel(days ? "Days" : "Weeks", parent), row, column + 1);
    }
    QPushButton* calendarButton = button("Calendar", (QString(name) + "Calendar").toUtf8(), parent);
    QObject::connect(calendarButton, &QPushButton::clicked, parent, calendar);
    grid->addWidget(calendarButton, row, 6);
}

} // namespace

// InvtRoiDialog

InvtRoiDialog::InvtRoiDialog(InvtRoiForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                             QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_part(new QCheckBox("Use only part of the selected field.", this)),
      m_position(lineEdit("position", this)), m_length(lineEdit("length", this)),
      m_from(lineEdit("from", this)), m_to(lineEdit("to", this)),
      m_run(button("Run Report", "run", this)), m_quit(button("Quit / Done", "quit", this)) {
    setObjectName("InvtRoi");
    setWindowTitle(InvtRoiForm::kTitle);
    setModal(true);
    auto* layout = new QGridLayout(this);

    auto* fieldBox = new QGroupBox("Select the Key Field", this);
    QStringList captions;
    for (const char* caption : kRoiKeyCaptions) {
        captions << caption;
    }
    // The button ids are cast back to RoiKeyField in readControls(), so the order of
    // kRoiKeyCaptions has to match the enum's values. Reordering one without the other would
    // select the wrong key field.
    m_fields =
        options(this, fieldBox, captions, "field", static_cast<int>(RoiKeyField::PartNumber));
    layout->addWidget(fieldBox, 0, 0, 4, 1);

    auto* keyBox = new QWidget(this);
    auto* key = new QVBoxLayout(keyBox);
    key->setContentsMargins(0, 0, 0, 0);
    m_part->setObjectName("part");
    key->addWidget(m_part);
    m_partFields = new QWidget(keyBox);
    auto* part = new QGridLayout(m_partFields);
    part->setContentsMargins(0, 0, 0, 0);
    // Both edits were created as children of the dialog. Moving them under m_partFields lets
    // showPart() hide them together with their labels. Two characters and the validator keep typed
    // input within 0 to 99.
    for (QLineEdit* number : {m_position, m_length}) {
        number->setParent(m_partFields);
        number->setText("0");
        number->setMaxLength(2);
        number->setValidator(new QIntValidator(0, 99, number));
    }
    part->addWidget(new QLabel("Start at Character Position", m_partFields), 0, 0);
    part->addWidget(m_position, 0, 1);
    part->addWidget(new QLabel("For a length of ", m_partFields), 1, 0);
    part->addWidget(m_length, 1, 1);
    key->addWidget(m_partFields);
    key->addWidget(new QLabel("Use records only if key is:", keyBox));
    auto* range = new QGridLayout;
    range->addWidget(new QLabel("Greater than or equal to", keyBox), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel("and Less than or equal to", keyBox), 1, 0);
    range->addWidget(m_to, 1, 1);
    key->addLayout(range);
    layout->addWidget(keyBox, 0, 1);

    auto* dates = new QGridLayout;
    // startChanged() may adjust the dates the form works with, so the end field is refreshed as
    // well as the start that was typed.
    m_start->setValidHandler([this] {
        m_form.dates().startChanged();
        m_end->refresh();
    });
    // The filter is what lets eventFilter() see Enter in the end field before the field handles
    // it.
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        field->installEventFilter(this);
    }
    // Makes one handler per date field. The returned lambda keeps `this` and `which` by value
    // because it is stored in a connection, while the inner one may capture by reference since it
    // is meant to run before step() returns. Spinning never moves the focus or closes the dialog,
    // hence Stay.
    const auto spin = [this](DateField which) {
        return [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
            step([&] {
                m_form.dates().spin(which, arrow, unit);
                return FormStep::Stay;
            });
        };
    };
    const auto calendar = [this](DateField which) {
        return [this, which] { step([this, which] { return m_form.dates().calendar(which); }); };
    };
    dateRow(dates, 0, "Starting: ", m_start, "start", this, spin(DateField::Start),
            calendar(DateField::Start));
    dateRow(dates, 1, "Ending: ", m_end, "end", this, spin(DateField::End),
            calendar(DateField::End));
    layout->addLayout(dates, 1, 1);

    auto* formulaBox = new QGroupBox(this);
    // Id 0 is rent and id 1 is sales. readControls() tests for 1, so the order of these two
    // captions matters.
    m_formulas =
        options(this, formulaBox, {"Use Rent ROI Formula", "Use Sales ROI Formula"}, "formula", 0);
    layout->addWidget(formulaBox, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons, 3, 1);

    // toggled also fires when step() checks the box from code, so the hidden fields appear in that
    // case too.
    connect(m_part, &QCheckBox::toggled, this, [this] { showPart(); });
    // The form must hold the current choices before run() looks at them, so the controls are read
    // first. Quit needs none of them and skips this.
    connect(m_run, &QPushButton::clicked, this, [this] {
        readControls();
        step([this] { return m_form.run(); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.quit(); }); });
    // Qt's default tab order follows creation, and the date fields were created before the key
    // options. The chain is set pair by pair to follow the layout instead: key options, part and
    // range, dates, formulas, buttons.
    QList<QWidget*> chain;
    for (QAbstractButton* option : m_fields->buttons()) {
        chain.push_back(option);
    }
    chain.append({m_part, m_position, m_length, m_from, m_to, m_start, m_end});
    for (QAbstractButton* option : m_formulas->buttons()) {
        chain.push_back(option);
    }
    chain.append({m_run, m_quit});
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
    // The box starts unchecked, so this hides the position and length until they are asked for.
    showPart();
    m_start->refresh();
    m_end->refresh();
    m_fields->checkedButton()->setFocus();
}

void InvtRoiDialog::showPart() {
    m_partFields->setVisible(m_part->isChecked());
}

// Copies every control into the form. Dates are committed only when the user has edited them.
// Position and length are copied even while hidden, together with partShown, so the form can tell
// whether they were on screen. An empty number becomes 0 because toInt() returns 0 for text it
// cannot convert.
void InvtRoiDialog::readControls() {
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        if (field->isModified()) {
            field->commit();
        }
    }
    m_form.field = static_cast<RoiKeyField>(m_fields->checkedId());
    m_form.partShown = m_part->isChecked();
    m_form.position = m_position->text().toInt();
    m_form.length = m_length->text().toInt();
    m_form.from = m_from->text().toStdString();
    m_form.to = m_to->text().toStdString();
    m_form.formula = m_formulas->checkedId() == 1 ? RoiFormula::Sales : RoiFormula::Rent;
}

// Runs one form method and acts on its answer. `next` starts as Stay, so if the wrapper returns
// without the assignment having been made, the dialog stays open with its focus unchanged. The
// dates are refreshed before the switch because any action may have changed them.
void InvtRoiDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_start->refresh();
    m_end->refresh();
    switch (next) {
    case FormStep::FocusEnd:
        m_end->setFocus();
        break;
    case FormStep::FocusRun:
        m_run->setFocus();
        break;
    case FormStep::FocusKeyPosition:
    case FormStep::FocusKeyLength:
        // A number that applies while hidden is shown to be mended.
        m_part->setChecked(true);
        (next == FormStep::FocusKeyLength ? m_length : m_position)->setFocus();
        break;
    case FormStep::Close:
        // done() ends exec() directly. Calling reject() or close() here would lead back into
        // step() with another quit.
        done(QDialog::Accepted);
        break;
    default:
        break;
    }
}

// Handles plain Enter in the end field alone. Enter in the start field, and Enter with Shift, Alt
// or Ctrl in either, go on to the base class. Returning true keeps the field from seeing a key
// that was handled here.
bool InvtRoiDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !start &&
                plainKey(key)) {
                // Enter may act on the whole form, so all the controls are handed over first, just
                // as for the run button.
                readControls();
                step([this] { return m_form.key(DateField::End, DateKey::Enter); });
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

void InvtRoiDialog::escape() {
    step([this] { return m_form.quit(); });
}

// The base reject() is not called, so the dialog closes only when quit() answers Close. Any other
// answer leaves it open.
void InvtRoiDialog::reject() {
    step([this] { return m_form.quit(); });
}

// AccHisDialog

AccHisDialog::AccHisDialog(AccHisForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                           QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_posted(new QCheckBox("Show just POSTED orders", this)),
      m_dates(button("Print for Above Dates", "dates", this)),
      m_all(button("Print All History", "all", this)), m_done(button("Done", "done", this)) {
    setObjectName("AccHisFm");
    // The caption is asked of the form at construction and not updated afterwards.
    setWindowTitle(QString::fromStdString(form.caption()));
    setModal(true);
    setMinimumWidth(420); // the whole caption
    m_posted->setObjectName("posted");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Limit report according to the following IN Dates", this));
    auto* dates = new QGridLayout;
    const auto spin = [this](DateField which) {
        return [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
            step([&] {
                m_form.dates().spin(which, arrow, unit);
                return FormStep::Stay;
            });
        };
    };
    // Unlike the spinners, the calendar commits edited dates first, so that typed text reaches its
    // field's target before the calendar opens and before step() refreshes the fields.
    const auto calendar = [this](DateField which) {
        return [this, which] {
            commitDates();
            step([this, which] { return m_form.dates().calendar(which); });
        };
    };
    dateRow(dates, 0, "Date to Start with ", m_start, "start", this, spin(DateField::Start),
            calendar(DateField::Start));
    dateRow(dates, 1, "Date to End with ", m_end, "end", this, spin(DateField::End),
            calendar(DateField::End));
    layout->addLayout(dates);
    layout->addWidget(m_posted);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_dates);
    buttons->addWidget(m_all);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    // The order is dates, then the posted choice, then printing, because printForDates() gets no
    // arguments and works from what the form holds.
    connect(m_dates, &QPushButton::clicked, this, [this] {
        commitDates();
        m_form.postedOnly = m_posted->isChecked();
        step([this] { return m_form.printForDates(); });
    });
    // The date fields are not committed here; the posted choice is the one control that is handed
    // over.
    connect(m_all, &QPushButton::clicked, this, [this] {
        m_form.postedOnly = m_posted->isChecked();
        step([this] { return m_form.printAll(); });
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.done(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Unedited fields are skipped, so their commit handling does not run without cause. Must be called
// before step(), whose refresh follows the action.
void AccHisDialog::commitDates() {
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        if (field->isModified()) {
            field->commit();
        }
    }
}

// Same scheme as the other dialog's step(), but focus answers go to the shared focusAfterStep()
// helper, with the "Print for Above Dates" button passed after the two date fields. Nothing is
// focused once the dialog is done.
void AccHisDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    m_start->refresh();
    m_end->refresh();
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    } else {
        focusAfterStep(next, m_start, m_end, m_dates);
    }
}

void AccHisDialog::escape() {
    step([this] { return m_form.done(); });
}

// Registration

void registerRoiAndHistoryReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent,
                                  const ReportServices& services) {
    // `services` is copied into the procedure, while `g` and `toolkit` are held by reference and
    // `parent` as a bare pointer, so those three must live as long as the procedure can be called.
    procedures.add("InvtRoi", [&toolkit, parent, services, &g] {
        // A fresh form is made per run, so no choices carry over in it. It is declared before the
        // dialog and so destroyed after it, which keeps the dialog's reference valid; exec()
        // blocks until the dialog ends.
        InvtRoiForm form(g, services);
        InvtRoiDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    });
    procedures.add("AccHisRp", [&toolkit, parent, services, &g] {
        // Here the form is supplied by AccHisRp and lent to the callback. The dialog lives only
        // inside the callback and must not keep the form beyond it.
        AccHisRp(g, services, [&](AccHisForm& form) {
            AccHisDialog dialog(form, g, toolkit, parent);
            dialog.exec();
        });
    });
}

} // namespace zentu::reports
