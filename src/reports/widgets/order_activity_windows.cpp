/*
 * Puts the order activity report forms on screen, as modal dialogs or as windows in the window
 * area, and registers what opens them. A user event runs a call on the form controller through the
 * toolkit's action wrapper, and the FormStep that comes back decides whether the dialog or window
 * goes. The date-range forms share one panel, which redraws its dates and boxes from the
 * controller after a step and learns from its host how to close. The smaller dialogs do the same
 * with a finish method of their own. Controllers are held by reference or shared pointer, so they
 * must stay alive while their widgets handle events.
 */
#include "reports/widgets/order_activity_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/filtered_reports.h"
#include "reports/order_activity.h"

#include "data/control.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// CustomizeWindowHint turns off the default title bar hints, so the dialogs get just the two named
// after it, a title and a close button.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Inside a QDialog a push button is an auto-default button unless told otherwise, and Enter in a
// line edit would then press it. Turning that off keeps Enter in a date or number field from
// starting a print.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    return result;
}

// Only Shift, Alt and Control count. Caps Lock is not a modifier in Qt and the keypad flag is not
// tested, so D typed with Caps Lock on is still plain, while Shift+D is not.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A small "D" beside a date field: a click says what it means.
class DLabel : public QLabel {
public:
    // The click goes to a stored callback instead of a signal, so the class needs no Q_OBJECT and
    // can stay local to this source file.
    DLabel(std::function<void()> note, QWidget* parent) : QLabel("D", parent), m_note(note) {}

protected:
    void mousePressEvent(QMouseEvent*) override { m_note(); }

private:
    std::function<void()> m_note;
};

} // namespace

// ActivityPanel

// The controls of a date-range activity form, in a dialog or in a window of the window area:
// each event goes to the form through the action wrapper, and `close` runs when the form says
// it is done.
class ActivityPanel : public QWidget {
public:
    // The form and toolkit are kept as references and must outlive the handling of events. The
    // close callback is what differs between hosts: a dialog passes one that ends exec, a window
    // one that releases it.
    ActivityPanel(ActivityForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                  std::function<void()> close, QWidget* parent);

    ui::BoundLineEdit* start() const { return m_start; }
    ui::BoundLineEdit* end() const { return m_end; }
    QPushButton* print() const { return m_print; }
    QPushButton* quit() const { return m_quit; }
    QAbstractButton* box(const char* name) const;
    QLineEdit* repField() const { return m_rep; }

    // Public because the hosting dialog also sends its own closing through it.
    void step(const std::function<FormStep()>& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBoxes();

    ActivityForm& m_form;
    ui::Toolkit& m_toolkit;
    std::function<void()> m_close;
    ui::BoundLineEdit* m_start;
    ui::BoundLineEdit* m_end;
    QPushButton* m_print;
    QPushButton* m_quit;
    // Each check box with the flag it shows. The flags are members of the form itself, so the
    // pointers hold as long as the form stays in place.
    std::vector<std::pair<QAbstractButton*, bool*>> m_boxes;
    // The option buttons and the rep field stay null on forms that do not have them, so code that
    // handles all reports has to test them first.
    QRadioButton* m_count = nullptr;
    QRadioButton* m_dollars = nullptr;
    QRadioButton* m_inDate = nullptr;
    QRadioButton* m_outDate = nullptr;
    QLineEdit* m_rep = nullptr;
};

namespace {

// The forms whose quit button reads "Done".
bool quitsWithDone(ActivityReport report) {
    return report == ActivityReport::FutureFm || report == ActivityReport::SalesFm;
}

} // namespace

// The fields and the two buttons are made in the initializer list for every report; the body then
// adds what the report needs. InLstRp and SalesFm match none of the branches and show just the
// dates and buttons. showBoxes has to follow the branches, since it sets the state of the controls
// they create.
ActivityPanel::ActivityPanel(ActivityForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                             std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_form(form), m_toolkit(toolkit), m_close(std::move(close)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_print(button("Print", this)),
      m_quit(button(quitsWithDone(form.report()) ? "Done" : "Quit", this)) {
    const ActivityReport report = form.report();
    m_print->setObjectName("print");
    m_quit->setObjectName("quit");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The dates.
    auto* dates = new QGridLayout;
    layout->addLayout(dates);
    // This lambda captures by reference because it is used only within the constructor. The
    // handlers made inside it run later, so they copy which and unit; a reference to either would
    // dangle by then.
    const auto addDateRow = [&](int row, const char* caption, ui::BoundLineEdit* field,
                                DateField which, const char* name) {
        dates->addWidget(new QLabel(caption, this), row, 0);
        dates->addWidget(field, row, 1);
        field->installEventFilter(this);
        // The note goes straight to the action wrapper and not through step, so reading it neither
        // refreshes the fields nor touches the focus.
        dates->addWidget(
            new DLabel([this] { m_toolkit.actions.run([this] { m_form.dates().dNote(); }); }, this),
            row, 2);
        for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
            auto* spinner = new shell::DateSpinner(this);
            const bool days = unit == shell::SpinUnit::Days;
            // The row's name is the prefix of its controls: the start row holds "startDays",
            // "startWeeks" and "startCalendar".
            spinner->setObjectName(QString(name) + (days ? "Days" : "Weeks"));
            connect(spinner, &shell::DateSpinner::spun, this,
                    [this, which, unit](shell::SpinArrow arrow) {
                        // The spin changes the date behind the field, not the field's text; the
                        // refresh at the end of step is what shows the new date.
                        step([&] {
                            m_form.dates().spin(which, arrow, unit);
                            return FormStep::Stay;
                        });
                    });
            // Columns 0 to 2 hold the caption, the field and the "D". The Days spinner takes 3
            // with its label in 4, the Weeks spinner 5 with its label in 6, which leaves 7 for the
            // calendar button.
            const int column = days ? 3 : 5;
            dates->addWidget(spinner, row, column);
            dates->addWidget(new QLabel(days ? "Days" : "Weeks", this), row, column + 1);
        }
        QPushButton* calendar = button("Calendar", this);
        calendar->setObjectName(QString(name) + "Calendar");
        // The form's own answer is passed on here, where the spinners answer Stay, so the form can
        // choose what happens after the calendar.
        connect(calendar, &QPushButton::clicked, this,
                [this, which] { step([this, which] { return m_form.dates().calendar(which); }); });
        dates->addWidget(calendar, row, 7);
    };
    addDateRow(
        0, report == ActivityReport::RepOutFm ? "Out Date to Start with " : "Date to Start with ",
        m_start, DateField::Start, "start");
    addDateRow(1, "Date to End with ", m_end, DateField::End, "end");

    // The boxes of the form.
    const auto addBox = [this](QLayout* boxLayout, QWidget* owner, const char* caption,
                               const char* name, bool* flag, bool all) {
        auto* box = new QCheckBox(caption, owner);
        box->setObjectName(name);
        boxLayout->addWidget(box);
        m_boxes.emplace_back(box, flag);
        // The signal is clicked, not toggled: showBoxes calls setChecked after each step, which
        // emits toggled but not clicked, so a redraw cannot come back in as a user's choice.
        connect(box, &QCheckBox::clicked, this, [this, flag, all](bool ticked) {
            step([&] {
                // A box added with all set writes its flag directly. The others go through
                // setStatus, which works on the ActRp boxes as a group; if it changes other flags
                // too, the redraw at the end of step shows them.
                if (all) {
                    *flag = ticked;
                } else {
                    m_form.boxes.setStatus(*flag, ticked);
                }
                return FormStep::Stay;
            });
        });
    };
    if (report == ActivityReport::ActRp) {
        auto* statuses = new QGroupBox("Status to Report", this);
        auto* boxLayout = new QHBoxLayout(statuses);
        // This must be a reference. The addresses taken below are stored in m_boxes and used by
        // later clicks, so a local copy would leave them dangling.
        ActRpBoxes& boxes = m_form.boxes;
        for (const auto& [caption, flag] :
             {std::pair{"ALL", &boxes.all}, std::pair{"PLACED", &boxes.placed},
              std::pair{"POSTED", &boxes.posted}, std::pair{"CANCELLED", &boxes.cancelled},
              std::pair{"QUOTE", &boxes.quote}, std::pair{"IN", &boxes.in}}) {
            // The caption doubles as the object name, so the box is found as "PLACED", in
            // capitals. Comparing addresses picks out ALL as the one box that writes its flag
            // directly.
            addBox(boxLayout, statuses, caption, caption, flag, flag == &boxes.all);
        }
        layout->addWidget(statuses);
    } else if (report == ActivityReport::FollowUp) {
        auto* boxLayout = new QHBoxLayout;
        // These two flags are independent and lie outside the ActRp boxes, so both are added with
        // all set and setStatus is not called for them.
        addBox(boxLayout, this, "Include Quotes", "quotes", &m_form.includeQuotes, true);
        addBox(boxLayout, this, "Include Posted Orders", "posted", &m_form.includePosted, true);
        layout->addLayout(boxLayout);
    } else if (report == ActivityReport::SourceXT) {
        auto* what = new QGroupBox("Report what ?", this);
        auto* whatLayout = new QVBoxLayout(what);
        m_count = new QRadioButton("Count of Orders", what);
        m_dollars = new QRadioButton("Sales Dollars", what);
        m_count->setObjectName("count");
        m_dollars->setObjectName("dollars");
        whatLayout->addWidget(m_count);
        whatLayout->addWidget(m_dollars);
        layout->addWidget(what);
        for (QRadioButton* option : {m_count, m_dollars}) {
            // One handler serves both buttons, because buttons with the same parent exclude each
            // other. A click on "Count of Orders" has already unchecked m_dollars when the handler
            // runs, so salesDollars becomes false.
            connect(option, &QRadioButton::clicked, this, [this] {
                step([this] {
                    m_form.salesDollars = m_dollars->isChecked();
                    return FormStep::Stay;
                });
            });
        }
    } else if (report == ActivityReport::FutureFm || report == ActivityReport::OutLstFm) {
        auto* which = new QGroupBox("Select Date to Use", this);
        auto* whichLayout = new QVBoxLayout(which);
        m_inDate = new QRadioButton("\"IN\" Date (Sales)", which);
        m_outDate = new QRadioButton("\"OUT\" date (Work)", which);
        m_inDate->setObjectName("in");
        m_outDate->setObjectName("out");
        whichLayout->addWidget(m_inDate);
        whichLayout->addWidget(m_outDate);
        layout->addWidget(which);
        for (QRadioButton* option : {m_inDate, m_outDate}) {
            // As with the SourceXT options, reading one button is enough: choosing the "OUT" date
            // unchecks m_inDate and sets inDate to false.
            connect(option, &QRadioButton::clicked, this, [this] {
                step([this] {
                    m_form.inDate = m_inDate->isChecked();
                    return FormStep::Stay;
                });
            });
        }
        if (report == ActivityReport::FutureFm) {
            auto* repRow = new QHBoxLayout;
            repRow->addWidget(new QLabel("Restrict Output to Sales Rep: ", this));
            m_rep = new QLineEdit(QString::fromStdString(m_form.rep), this);
            m_rep->setObjectName("rep");
            m_rep->setMaxLength(3);
            repRow->addWidget(m_rep);
            layout->addLayout(repRow);
            // Typing uses the action wrapper directly. Going through step would refresh the dates
            // and run the focus handling at every keystroke.
            connect(m_rep, &QLineEdit::textEdited, this, [this](const QString& text) {
                m_toolkit.actions.run([this, &text] { m_form.rep = text.toStdString(); });
            });
        }
    } else if (report == ActivityReport::RepOutFm) {
        layout->addWidget(new QLabel("Rep or list of reps.  Separate reps with a comma.", this));
        m_rep = new QLineEdit(QString::fromStdString(m_form.repList()), this);
        m_rep->setObjectName("replist");
        layout->addWidget(m_rep);
        layout->addWidget(new QLabel("(Empty list reports empty salesman only.)", this));
        // The form gets the whole text at each edit, including half-typed lists such as "AB,". The
        // panel does not write the field again after creating it, so the text stays as typed
        // whatever the form makes of it.
        connect(m_rep, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_toolkit.actions.run([this, &text] { m_form.setRepList(text.toStdString()); });
        });
    } else if (report == ActivityReport::CancelRp || report == ActivityReport::QuotesRp) {
        layout->addWidget(new QLabel("BASED ON DELIVERY DATE", this), 0, Qt::AlignHCenter);
    }
    showBoxes();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // A date can still be uncommitted when Print is pressed, since a button can be triggered
        // without the field losing the focus. Committing start and then end first makes the report
        // run on what the user sees.
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified()) {
                field->commit();
            }
        }
        step([this] { return m_form.print(); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.quit(); }); });
    // The date option and the rep field come between the end date and Print when tabbing.
    QWidget* previous = m_end;
    // Tab order follows creation, and Print was created right after the end date, ahead of these
    // controls. The loop links those that exist: FutureFm goes end date, "OUT" option, rep, Print,
    // while RepOutFm goes end date, rep list, Print.
    for (QWidget* control : {static_cast<QWidget*>(m_outDate), static_cast<QWidget*>(m_rep)}) {
        if (control != nullptr) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    // If neither control exists, previous is still m_end and the order of creation is left alone.
    if (previous != m_end) {
        QWidget::setTabOrder(previous, m_print);
    }
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Finds an option button or check box by object name, matching case exactly: ActRp has "POSTED",
// FollowUp has "posted". A name the current report does not use gives null, which callers must
// expect.
QAbstractButton* ActivityPanel::box(const char* name) const {
    for (QAbstractButton* option :
         {static_cast<QAbstractButton*>(m_count), static_cast<QAbstractButton*>(m_dollars),
          static_cast<QAbstractButton*>(m_inDate), static_cast<QAbstractButton*>(m_outDate)}) {
        if (option != nullptr && option->objectName() == name) {
            return option;
        }
    }
    for (const auto& [box, flag] : m_boxes) {
        if (box->objectName() == name) {
            return box;
        }
    }
    return nullptr;
}

// Copies the form's state to the controls, never the other way. For the option pairs only the
// chosen button is set, because checking one unchecks its partner, and an exclusive button cannot
// be cleared directly.
void ActivityPanel::showBoxes() {
    for (const auto& [box, flag] : m_boxes) {
        box->setChecked(*flag);
    }
    if (m_count != nullptr) {
        (m_form.salesDollars ? m_dollars : m_count)->setChecked(true);
    }
    if (m_inDate != nullptr) {
        (m_form.inDate ? m_inDate : m_outDate)->setChecked(true);
    }
}

// The common path for the panel's events. next starts as Stay, so if the wrapper comes back
// without the action having given a result, the form remains open.
void ActivityPanel::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    // An action may change either date or any flag, not just the one behind the control that was
    // used, so everything is redrawn.
    m_start->refresh();
    m_end->refresh();
    showBoxes();
    // Closing comes after the redraw and is the last thing done: the callback may release the
    // window that owns this panel, so no member should be used after it.
    if (next == FormStep::Close) {
        m_close();
    } else {
        focusAfterStep(next, m_start, m_end, m_print);
    }
}

// Watches the two date fields only, so the rep field still accepts a D. A context menu request
// opens the form's calendar in place of the line edit's own menu, and a plain D becomes a command
// to the form. Both return true, which keeps the menu from appearing and the letter out of the
// date.
bool ActivityPanel::eventFilter(QObject* watched, QEvent* event) {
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
                step([this, field] { return m_form.dates().key(field, DateKey::LetterD); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The name serves as object name, as title in the window list and as the key by which an open
// window is released, so it must agree with the names the openers use. It is not always the
// enumerator's name: InLstRp gives "InLstFm". There is no default case, so compilers that check
// enum switches can point out a report added without a name.
const char* activityName(ActivityReport report) {
    switch (report) {
    case ActivityReport::CancelRp:
        return "CancelRp";
    case ActivityReport::QuotesRp:
        return "QuotesRp";
    case ActivityReport::ActRp:
        return "ActRp";
    case ActivityReport::FollowUp:
        return kFollowUpWindow;
    case ActivityReport::SourceXT:
        return kSourceXTWindow;
    case ActivityReport::InLstRp:
        return "InLstFm";
    case ActivityReport::FutureFm:
        return "FutureFm";
    case ActivityReport::OutLstFm:
        return "OutLstFm";
    case ActivityReport::RepOutFm:
        return "RepOutFm";
    case ActivityReport::SalesFm:
        return kSalesFmWindow;
    }
    return "";
}

} // namespace

// ActivityFormDialog

ActivityFormDialog::ActivityFormDialog(ActivityForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                                       QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags),
      m_panel(new ActivityPanel(
          form, g, toolkit, [this] { done(QDialog::Accepted); }, this)) {
    // The panel is a child of the dialog and is deleted with it. Its close callback calls done
    // directly; going through reject would start another step.
    setObjectName(activityName(form.report()));
    setWindowTitle(activityCaption(form.report()));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    m_panel->start()->setFocus();
}

ui::BoundLineEdit* ActivityFormDialog::startField() const {
    return m_panel->start();
}
ui::BoundLineEdit* ActivityFormDialog::endField() const {
    return m_panel->end();
}
QPushButton* ActivityFormDialog::printButton() const {
    return m_panel->print();
}
QPushButton* ActivityFormDialog::quitButton() const {
    return m_panel->quit();
}
// The cast gives null for an option button as well as for an unknown name, so "in" on FutureFm has
// to be asked for through option.
QCheckBox* ActivityFormDialog::statusBox(const char* status) const {
    return qobject_cast<QCheckBox*>(m_panel->box(status));
}
QAbstractButton* ActivityFormDialog::option(const char* name) const {
    return m_panel->box(name);
}
QLineEdit* ActivityFormDialog::repField() const {
    return m_panel->repField();
}

// QDialog brings both Escape and the close box here. The action answers Close by itself, so the
// panel's callback ends the dialog with Accepted, as it does after a run.
void ActivityFormDialog::reject() {
    m_panel->step([] { return FormStep::Close; });
}

// ActivityWindow

ActivityWindow::ActivityWindow(std::shared_ptr<ActivityForm> form, shell::Globals& g,
                               ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, activityName(form->report())), m_form(std::move(form)),
      m_panel(new ActivityPanel(
          *m_form, g, toolkit, [this] { release(); }, this)) {
    // The parameter form is empty by now, having been moved into m_form, so the body must use
    // m_form. The initializer list reads the report for the base class before that move, and
    // m_form is declared ahead of m_panel because the panel needs the form.
    setObjectName(activityName(m_form->report()));
    setWindowTitle(activityCaption(m_form->report()));
    // setWindowFlags replaces the whole set, so Qt::SubWindow has to be named again. The result is
    // a frame with a title and close box but no minimize or maximize buttons, like the dialogs.
    if (QMdiSubWindow* frame = subWindow()) {
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
}

ui::BoundLineEdit* ActivityWindow::startField() const {
    return m_panel->start();
}
QPushButton* ActivityWindow::printButton() const {
    return m_panel->print();
}
QAbstractButton* ActivityWindow::box(const char* name) const {
    return m_panel->box(name);
}
QPushButton* ActivityWindow::quitButton() const {
    return m_panel->quit();
}

// Ignoring the event stops Qt from closing the widget itself, so the window goes only through
// release, the same call the panel's close callback makes.
void ActivityWindow::closeEvent(QCloseEvent* event) {
    // The close box quits, as Quit does.
    event->ignore();
    release();
}

void ActivityWindow::open(std::shared_ptr<ActivityForm> form, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area) {
    // The open window of this name goes before the new one is built, so the two do not hold the
    // name together. This line also has to come before the move below, which empties form.
    toolkit.windows.release(activityName(form->report()));
    auto* window = new ActivityWindow(std::move(form), g, toolkit, area);
    // No pointer is kept here; the window later goes through release. It is shown first and then
    // activated at the field whose object name is "start".
    window->show();
    window->activateAt("start");
}

// OrdActRpDialog

OrdActRpDialog::OrdActRpDialog(OrdActRp& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_number(new QLineEdit(this)), m_print(button("Print", this)), m_quit(button("Quit", this)) {
    setObjectName("OrdActRp");
    setWindowTitle("Order Change Report Control Form");
    setModal(true);
    m_number->setObjectName("number");
    m_print->setObjectName("print");
    m_quit->setObjectName("quit");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Enter Order Number", this), 0, 0);
    layout->addWidget(m_number, 0, 1, 1, 2);
    layout->addWidget(m_print, 1, 1);
    layout->addWidget(m_quit, 1, 2);
    connect(m_print, &QPushButton::clicked, this, [this] {
        finish([this] {
            // The number is handed over only on Print, inside the action, and exactly as typed.
            // The field has no validator, so empty or non-numeric text reaches the form's print.
            m_form.entry = m_number->text().toStdString();
            return m_form.print();
        });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { finish([this] { return m_form.quit(); }); });
    m_number->setFocus();
}

// The same pattern as the panel's step, without a redraw. Any answer but Close leaves the dialog
// open with the number still in its field, ready to be corrected.
void OrdActRpDialog::finish(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

// Escape and the close box ask the form to quit just as the button does, and the dialog stays if
// the form does not answer Close.
void OrdActRpDialog::reject() {
    finish([this] { return m_form.quit(); });
}

// NoChngFmDialog

NoChngFmDialog::NoChngFmDialog(NoChngFm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_days(new QLineEdit(QString::number(form.days()), this)), m_print(button("Print", this)),
      m_done(button("Done", this)) {
    setObjectName("NoChngFm");
    setWindowTitle(kNoChngFmCaption);
    setModal(true);
    m_days->setObjectName("days");
    m_print->setObjectName("print");
    m_done->setObjectName("done");
    // Three characters fit the validator's range exactly: 999 at the top and -99, sign included,
    // at the bottom.
    m_days->setMaxLength(3);
    m_days->setValidator(new QIntValidator(-99, 999, m_days));
    m_days->installEventFilter(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Number of Days Unchanged", this), 0, 0);
    layout->addWidget(m_days, 0, 1, 1, 2);
    layout->addWidget(m_print, 1, 1);
    layout->addWidget(m_done, 1, 2);
    // The form follows each edit, so Print has nothing to read from the field. toInt gives 0 for
    // text that is not yet a number: typing "-5" sends 0 for the sign alone and then -5, and
    // clearing the field sends 0.
    connect(m_days, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([this, &text] { m_form.setDays(text.toInt()); });
    });
    connect(m_print, &QPushButton::clicked, this,
            [this] { finish([this] { return m_form.print(); }); });
    connect(m_done, &QPushButton::clicked, this,
            [this] { finish([this] { return m_form.done(); }); });
    m_days->setFocus();
}

bool NoChngFmDialog::eventFilter(QObject* watched, QEvent* event) {
    // The days are selected whole when the box gets the focus, so a typed number replaces them.
    if (watched == m_days && event->type() == QEvent::FocusIn) {
        // The selection waits for the next turn of the event loop. On a mouse click the press is
        // handled after the focus arrives and would place the cursor, dropping a selection made
        // now. With m_days as context, the call is cancelled if the field is destroyed first.
        QTimer::singleShot(0, m_days, [days = m_days] { days->selectAll(); });
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Two different calls named done meet here: the form's, run as the action by the Done button, only
// returns a step, while the dialog's own ends exec.
void NoChngFmDialog::finish(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

void NoChngFmDialog::reject() {
    finish([this] { return m_form.done(); });
}

// OrdSelFmDialog

OrdSelFmDialog::OrdSelFmDialog(OrdSelFm& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_expression(new QPlainTextEdit(QString::fromStdString(form.expression()), this)),
      m_title(new QLineEdit(QString::fromStdString(form.title()), this)),
      m_done(button("Done", this)) {
    setObjectName("OrdSelFm");
    setWindowTitle(kOrdSelFmCaption);
    setModal(true);
    m_expression->setObjectName("expression");
    m_title->setObjectName("title");
    m_done->setObjectName("done");
    // Tab leaves the expression for the title, so the form is keyed without the mouse; Enter
    // stays a new line in it.
    m_expression->setTabChangesFocus(true);
    m_expression->setMinimumSize(420, 110);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Selection Expression", this), 0, 0, Qt::AlignTop);
    layout->addWidget(m_expression, 0, 1);
    layout->addWidget(new QLabel("Title for Report", this), 1, 0);
    layout->addWidget(m_title, 1, 1);
    layout->addWidget(m_done, 2, 1, Qt::AlignRight);

    // Connected after the constructor has filled both boxes, so opening the dialog does not write
    // the initial text back to the form. From then on each change reaches the form, including text
    // set by code, which textEdited would not report.
    connect(m_expression, &QPlainTextEdit::textChanged, this, [this] {
        m_toolkit.actions.run(
            [this] { m_form.setExpression(m_expression->toPlainText().toStdString()); });
    });
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_toolkit.actions.run([this, &text] { m_form.setTitle(text.toStdString()); });
    });
    connect(m_done, &QPushButton::clicked, this, [this] { finish(); });
    m_expression->setFocus();
}

// Takes no action parameter because done is the only way out. The expression and title are already
// in the form by then and need no reading.
void OrdSelFmDialog::finish() {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = m_form.done(); });
    if (next == FormStep::Close) {
        done(QDialog::Accepted);
    }
}

// There is no way to cancel: edits went to the form as they were typed, so Escape and the close
// box keep them just as Done does.
void OrdSelFmDialog::reject() {
    finish();
}

// Registration

void registerOrderActivityReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                                  ui::Toolkit& toolkit, QWidget* parent, QMdiArea& area,
                                  std::function<report::ReportWriter*()> writer,
                                  std::function<void()> saveMenuBar,
                                  std::function<void()> restoreMenuBar) {
    // The lambdas below are stored and run long after this function returns. They hold g, toolkit
    // and area by reference, so those must outlive the registered procedures and openers; parent
    // is copied as a pointer and must stay valid too.
    ReportServices services;
    services.writer = std::move(writer);
    services.saveMenuBar = std::move(saveMenuBar);
    services.restoreMenuBar = std::move(restoreMenuBar);
    services.calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    ActivityOpeners openers;
    // The dialog is modal and lives on the stack: exec returns only once it has ended, so
    // borrowing the form by reference is enough. The result of exec is not used.
    openers.activity = [&g, &toolkit, parent](ActivityForm& form) {
        ActivityFormDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    };
    openers.orderChanges = [&toolkit, parent](OrdActRp& form) {
        OrdActRpDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    openers.unchanged = [&toolkit, parent](NoChngFm& form) {
        NoChngFmDialog dialog(form, toolkit, parent);
        dialog.exec();
    };
    // This window outlives the call that opens it, so it takes a share in the form's ownership
    // where the modal openers just borrow it.
    openers.beside = [&g, &toolkit, &area](std::shared_ptr<ActivityForm> form) {
        ActivityWindow::open(std::move(form), g, toolkit, area);
    };
    // services is passed on and not moved, because the filtered reports and the SalesFm opener
    // below still need it.
    addActivityProcedures(procedures, g, services, openers);
    FilteredOpeners dates;
    dates.getDate = [&g, &toolkit, parent] { shell::GetDateDialog::run(g, toolkit, parent); };
    dates.getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    addFilteredReportProcedures(procedures, g, services, dates);
    // The form keeps a reference to its services: one copy that stays where it is.
    toolkit.windows.setOpener(kSalesFmWindow, [&g, &toolkit, &area,
                                               shared = std::make_shared<const ReportServices>(
                                                   services)] {
        // Each opening makes a fresh form, but all of them refer to the one services object that
        // the opener's closure owns. The opener must therefore stay registered while a SalesFm
        // window is open.
        ActivityWindow::open(std::make_shared<ActivityForm>(g, *shared, ActivityReport::SalesFm), g,
                             toolkit, area);
    });
    toolkit.windows.setOpener("OrdSelFm", [&g, &toolkit, parent] {
        // The form is declared before the dialog that refers to it, so it is destroyed after it.
        // Both end with this call, and nothing is returned to whoever opened the form by name.
        OrdSelFm form(g);
        OrdSelFmDialog dialog(form, toolkit, parent);
        dialog.exec();
    });
}

} // namespace zentu::reports
