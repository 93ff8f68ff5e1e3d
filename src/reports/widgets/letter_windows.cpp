/*
 * Shows an LtrCtrlForm as a modal dialog and registers the procedures that open it. The form holds
 * the selection and the widgets mirror it: an edit is passed to the form inside
 * m_toolkit.actions.run(), and refresh() copies the form's values back after dates, picks and
 * buttons. Make File and Done go through step(), which closes the dialog when the form answers
 * FormStep::Close. The event filter turns right clicks, label clicks and plain keys into form
 * calls. Typed text must reach the form before a refresh(), or the old values overwrite it.
 */
#include "reports/widgets/letter_windows.h"

#include "platform/dates.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/pick_list_window.h"
#include "ui/toolkit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

bool withoutShiftCtrlAlt(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
           Qt::NoModifier;
}

// A key that opens a list: a printable character from space to lower-case z.
std::optional<std::string> printableKey(const QKeyEvent* key) {
    const QString text = key->text();
    // The length is tested before text[0] is read, since arrow and function keys give an empty
    // text. Tab gives a character below space and is refused, so it still moves the focus; '{'
    // comes right after 'z' and is refused too.
    if (!withoutShiftCtrlAlt(key) || text.size() != 1 || text[0] < QChar(' ') ||
        text[0] > QChar('z')) {
        return std::nullopt;
    }
    return text.toStdString();
}

} // namespace

// The form and toolkit are kept by reference and must outlive the dialog, while the widgets are
// its children and are deleted with it.
LtrCtrlDialog::LtrCtrlDialog(LtrCtrlForm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(form), m_toolkit(toolkit), m_start(new QLineEdit(this)), m_end(new QLineEdit(this)),
      m_startD(new QLabel("D", this)), m_endD(new QLabel("D", this)),
      m_eventType(new QLineEdit(this)), m_acctType(new QLineEdit(this)), m_zip(new QLineEdit(this)),
      m_cancelled(new QCheckBox("Cancelled", this)),
      m_waitListed(new QCheckBox("Wait Listed", this)), m_standard(new QCheckBox("Standard", this)),
      m_copies(new QLineEdit(this)), m_rentCount(new QLineEdit(this)),
      m_makeFile(new QPushButton("Make File", this)),
      m_print(new QPushButton(LtrCtrlForm::kPrintCaption, this)),
      m_done(new QPushButton("Done", this)) {
    setObjectName("LtrCtrl");
    setWindowTitle(LtrCtrlForm::kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* dates = new QHBoxLayout;
    m_start->setObjectName("stdt");
    m_end->setObjectName("endt");
    dates->addWidget(new QLabel("Include Parties Starting", this));
    dates->addWidget(m_start);
    dates->addWidget(m_startD);
    dates->addWidget(new QLabel("through ", this));
    dates->addWidget(m_end);
    dates->addWidget(m_endD);
    layout->addLayout(dates);

    auto* limits = new QGridLayout;
    const auto limit = [&](int row, const char* caption, QLineEdit* field, const char* name) {
        field->setObjectName(name);
        field->setMaxLength(10);
        limits->addWidget(new QLabel(caption, this), row, 0);
        limits->addWidget(field, row, 1);
        limits->addWidget(new QLabel("if not blank.", this), row, 2);
    };
    limit(0, "Limit to Event Type", m_eventType, "eventtype");
    limit(1, "Limit to Account Type", m_acctType, "accttype");
    limit(2, "Limit to Zip Code ", m_zip, "zip");
    // The two codes come from their lists only.
    m_eventType->setReadOnly(true);
    // Read-only stops typing but not focus or key events, so eventFilter() still sees the keys and
    // clicks that open the lists.
    m_acctType->setReadOnly(true);
    layout->addLayout(limits);

    auto* include = new QGroupBox("Include When ", this);
    auto* includeLayout = new QHBoxLayout(include);
    m_cancelled->setObjectName("inccancel");
    m_waitListed->setObjectName("incwait");
    m_standard->setObjectName("incnormal");
    for (QCheckBox* box : {m_cancelled, m_waitListed, m_standard}) {
        includeLayout->addWidget(box);
    }
    layout->addWidget(include);

    // Kept and reset with the selection, but they select nothing: shown, not changeable.
    auto* kept = new QGridLayout;
    m_copies->setObjectName("copies");
    m_rentCount->setObjectName("rentcount");
    kept->addWidget(new QLabel("Number of Copies", this), 0, 0);
    kept->addWidget(m_copies, 0, 1);
    kept->addWidget(new QLabel("The Number Of Times The Customer Has Rented from Us", this), 1, 0);
    kept->addWidget(m_rentCount, 1, 1);
    auto* relations = new QButtonGroup(this);
    auto* relationLayout = new QHBoxLayout;
    // The ids run from 1 to 3 and end up in the object names, which refresh() compares with
    // m_form.relation(): 2 checks relationop2, "Is Greater Than".
    int id = 1;
    for (const char* caption : {"Equals", "Is Greater Than", "Is Less Than or Equal to"}) {
        auto* option = new QRadioButton(caption, this);
        option->setObjectName(QString("relationop%1").arg(id));
        option->setEnabled(false);
        relations->addButton(option, id++);
        relationLayout->addWidget(option);
    }
    kept->addLayout(relationLayout, 2, 0, 1, 2);
    m_copies->setEnabled(false);
    m_rentCount->setEnabled(false);
    layout->addLayout(kept);

    auto* buttons = new QHBoxLayout;
    m_makeFile->setObjectName("makefile");
    m_print->setObjectName("print");
    m_done->setObjectName("done");
    for (QPushButton* button : {m_makeFile, m_print, m_done}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    for (QObject* watched : std::initializer_list<QObject*>{m_start, m_end, m_startD, m_endD,
                                                            m_eventType, m_acctType}) {
        watched->installEventFilter(this);
    }
    const auto dateTaken = [this](QLineEdit* field, bool start) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, start] {
            const engine::Date date = platform::parseDate(field->text().toStdString());
            m_toolkit.actions.run([&] { start ? m_form.setStart(date) : m_form.setEnd(date); });
            refresh();
        });
    };
    dateTaken(m_start, true);
    dateTaken(m_end, false);
    connect(m_zip, &QLineEdit::editingFinished, this, [this] {
        m_toolkit.actions.run([this] { m_form.setZip(m_zip->text().toStdString()); });
    });
    connect(m_cancelled, &QCheckBox::toggled, this,
            [this](bool on) { m_toolkit.actions.run([&] { m_form.setCancelled(on); }); });
    connect(m_waitListed, &QCheckBox::toggled, this,
            [this](bool on) { m_toolkit.actions.run([&] { m_form.setWaitListed(on); }); });
    connect(m_standard, &QCheckBox::toggled, this,
            [this](bool on) { m_toolkit.actions.run([&] { m_form.setStandard(on); }); });
    connect(m_makeFile, &QPushButton::clicked, this, [this] {
        // A press that does not move the focus, as with click(), leaves editingFinished unsent.
        // Without this call makeFile() could use older dates or zip, and the refresh() after it
        // would wipe the typing.
        takeTyped();
        step([this] { return m_form.makeFile(); });
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        takeTyped();
        m_toolkit.actions.run([this] { m_form.printList(); });
        refresh();
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.done(); }); });

    refresh();
    // The dialog is not shown yet, so this just marks the field; the FocusIn that makes
    // eventFilter() call startEntered() comes once the window is active.
    m_start->setFocus();
}

void LtrCtrlDialog::refresh() {
    const auto date = [](engine::Date d) {
        return QString::fromStdString(platform::formatDate(d));
    };
    m_start->setText(date(m_form.start()));
    m_end->setText(date(m_form.end()));
    m_eventType->setText(QString::fromStdString(m_form.eventType()));
    m_acctType->setText(QString::fromStdString(m_form.acctType()));
    m_zip->setText(QString::fromStdString(m_form.zip()));
    // setChecked() emits toggled, which would send the values straight back into the form through
    // the constructor's handlers. The text boxes need no blocker, because setText() does not emit
    // editingFinished.
    const QSignalBlocker a(m_cancelled), b(m_waitListed), c(m_standard);
    m_cancelled->setChecked(m_form.cancelled());
    m_waitListed->setChecked(m_form.waitListed());
    m_standard->setChecked(m_form.standard());
    m_copies->setText(QString::number(m_form.copies()));
    m_rentCount->setText(QString::number(m_form.rentCount()));
    for (QRadioButton* option : findChildren<QRadioButton*>()) {
        option->setChecked(option->objectName() == QString("relationop%1").arg(m_form.relation()));
    }
}

void LtrCtrlDialog::takeTyped() {
    m_toolkit.actions.run([this] {
        m_form.setStart(platform::parseDate(m_start->text().toStdString()));
        m_form.setEnd(platform::parseDate(m_end->text().toStdString()));
        m_form.setZip(m_zip->text().toStdString());
    });
}

// Runs a form action and follows its answer. next starts as Stay, so the dialog remains open
// unless the action returned Close; accept() ends it because reject() is overridden to do nothing.
void LtrCtrlDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        accept();
    } else {
        refresh();
    }
}

bool LtrCtrlDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_start || watched == m_end) {
        const DateField field = watched == m_start ? DateField::Start : DateField::End;
        // The typed text is stored first, so the calendar call works on the dates in view and the
        // refresh() after it does not undo an unfinished edit.
        const auto calendar = [&] {
            takeTyped();
            m_toolkit.actions.run([&] { m_form.calendar(field); });
            refresh();
        };
        if (type == QEvent::ContextMenu) {
            calendar();
            return true;
        }
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Consumed so that no letter lands in the date; with Shift, Ctrl or Alt held the key
            // goes on to the box.
            if (key->key() == Qt::Key_D && withoutShiftCtrlAlt(key)) {
                calendar();
                return true;
            }
        }
        // The form may set a date on entry, so the box is filled again and then selected, as
        // setText() drops a selection. There is no return here: the box still needs the event for
        // its own focus handling.
        if (type == QEvent::FocusIn && watched == m_start) {
            m_toolkit.actions.run([this] { m_form.startEntered(); });
            m_start->setText(QString::fromStdString(platform::formatDate(m_form.start())));
            m_start->selectAll();
        }
    } else if (watched == m_startD || watched == m_endD) {
        if (type == QEvent::MouseButtonPress || type == QEvent::ContextMenu) {
            m_toolkit.actions.run([this] { m_form.dNote(); });
            return true;
        }
    } else if (watched == m_eventType || watched == m_acctType) {
        // Three cases in one value: nullopt means no pick and the event goes on, an empty string
        // is a pick without a typed character, and a single character such as "k" is handed to the
        // pick.
        std::optional<std::string> typed;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
            type == QEvent::ContextMenu) {
            typed = std::string();
        } else if (type == QEvent::KeyPress) {
            typed = printableKey(static_cast<QKeyEvent*>(event));
        }
        if (typed) {
            // Once the focus is here, a date or zip box that lost it has sent editingFinished, so
            // its text is in the form before refresh() rewrites the boxes.
            static_cast<QWidget*>(watched)->setFocus();
            m_toolkit.actions.run([&] {
                watched == m_eventType ? m_form.pickEventType(*typed) : m_form.pickAcctType(*typed);
            });
            refresh();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Goes through the button so that the clicked handler and its step() run, and the form still
// decides whether to close.
void LtrCtrlDialog::escape() {
    m_done->click();
}

// Gives addLetterProcedures() two callbacks, one to run a pick list and one to run the dialog.
// They keep toolkit by reference and parent as a pointer, so both must outlive the callbacks.
// exec() blocks until the dialog ends, which lets it live on the stack and borrow the form for
// that time.
void registerLetterProcedures(shell::ProcedureRegistry& procedures, shell::Globals& g,
                              ui::Toolkit& toolkit, QWidget* parent,
                              const ReportServices& services) {
    addLetterProcedures(
        procedures, g, services,
        [&toolkit, parent](shell::PickList& list) {
            shell::PickListWindow::run(list, toolkit, parent);
        },
        [&toolkit, parent](LtrCtrlForm& form) {
            LtrCtrlDialog dialog(form, toolkit, parent);
            dialog.exec();
        });
}

} // namespace zentu::reports
