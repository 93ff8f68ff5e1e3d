/*
 * Puts an event report's form on screen and sends the user's actions back to it. The constructor
 * builds the rows and buttons to suit the form's report, and their handlers call step(), which
 * runs one form method inside the toolkit's action wrapper, redraws the fields and then releases
 * the window or moves the focus by the FormStep it got back. The dates are not kept here: the two
 * fields are bound to stdt and endt of MiscData. registerEventReports hands over the callbacks
 * first, and a window is made when a registered procedure calls the opener.
 */
#include "reports/widgets/event_report_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/event_reports.h"

#include "data/control.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setAutoDefault(false);
    return result;
}

// Caps Lock is no modifier in Qt and Key_D stands for both cases, so d and a Caps Lock D pass,
// while Shift+D, Ctrl+D and Alt+D are left to the field.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A small "D" beside a date field: a click or right click says what it means.
class DMarker : public QLabel {
public:
    DMarker(std::function<void()> note, QWidget* parent) : QLabel("D", parent), m_note(note) {}

protected:
    // Acts on the press, not the release, and for whichever mouse button was used.
    void mousePressEvent(QMouseEvent*) override { m_note(); }

private:
    std::function<void()> m_note;
};

} // namespace

// The base class is built before the members, so the name is read from `form` before m_form takes
// it over. After that the parameter is empty, and the body must go through m_form.
EventReportWindow::EventReportWindow(std::shared_ptr<EventReportForm> form, shell::Globals& g,
                                     ui::Toolkit& toolkit, QMdiArea& area)
    : ui::FormWindow(toolkit, area, eventReportName(form->report())), m_form(std::move(form)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_print(button("Print", this)), m_quit(button("Quit", this)) {
    const EventReport report = m_form->report();
    setObjectName(eventReportName(report));
    setWindowTitle(eventReportCaption(report));
    // CustomizeWindowHint switches off the frame's default buttons, which leaves the title and the
    // close box without minimize or maximize.
    if (QMdiSubWindow* frame = subWindow()) {
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
    }
    m_print->setObjectName("print");
    m_quit->setObjectName("quit");
    auto* layout = new QVBoxLayout(this);

    // The dates, each with its "D" mark and its spinners.
    auto* dates = new QGridLayout;
    layout->addLayout(dates);
    // Adds one row of the grid. The handlers inside outlive this call, so they capture `which` and
    // `unit` by value; capturing the row's locals by reference would leave them dangling.
    const auto addDateRow = [&](int row, const char* caption, ui::BoundLineEdit* field,
                                DateField which, const char* name) {
        dates->addWidget(new QLabel(caption, this), row, 0);
        dates->addWidget(field, row, 1);
        // The filter sees right clicks and keys before the field does, which is how the calendar
        // can replace the field's own reaction.
        field->installEventFilter(this);
        dates->addWidget(new DMarker([this] { action([this] { m_form->dates().dNote(); }); },
                                     this),
                         row, 2);
        for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
            auto* spinner = new shell::DateSpinner(this);
            const bool days = unit == shell::SpinUnit::Days;
            spinner->setObjectName(QString(name) + (days ? "Days" : "Weeks"));
            connect(spinner, &shell::DateSpinner::spun, this,
                    [this, which, unit](shell::SpinArrow arrow) {
                        step([&] {
                            m_form->dates().spin(which, arrow, unit);
                            return FormStep::Stay;
                        });
                    });
            // Each spinner is followed by its label: Days takes columns 3 and 4, Weeks columns 5
            // and 6, after the caption, the field and the mark in 0 to 2.
            const int column = days ? 3 : 5;
            dates->addWidget(spinner, row, column);
            dates->addWidget(new QLabel(days ? "Days" : "Weeks", this), row, column + 1);
        }
    };
    addDateRow(0, "Date to Start with ", m_start, DateField::Start, "start");
    addDateRow(1, "Date to End with ", m_end, DateField::End, "end");

    if (report == EventReport::NaltoCan) {
        layout->addWidget(new QLabel(kBasedOnDeliveryDate, this), 0, Qt::AlignHCenter);
    } else if (report == EventReport::NaltoNew) {
        m_quotes = new QCheckBox(kIncludeQuotes, this);
        m_quotes->setObjectName("quotes");
        m_quotes->setChecked(m_form->includeQuotes);
        layout->addWidget(m_quotes);
        // Listens to clicked, which setChecked() does not emit, so the tick set again by step()
        // cannot call back into this handler.
        connect(m_quotes, &QCheckBox::clicked, this, [this](bool ticked) {
            step([this, ticked] {
                m_form->includeQuotes = ticked;
                return FormStep::Stay;
            });
        });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // Text typed but not yet committed goes first, start before end, so that print() works on
        // the dates the user sees. It must happen before step(), which refreshes both fields after
        // the run.
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified()) {
                field->commit();
            }
        }
        step([this] { return m_form->print(); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->quit(); }); });
    m_start->refresh();
    m_end->refresh();
}

// `next` starts as Stay, so the window remains open if the wrapper comes back without the action
// having delivered a result. The caller's lambdas may capture by reference because the result is
// read right after run() returns, within this call.
void EventReportWindow::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    toolkit().actions.run([&] { next = action(); });
    // The action may have changed the dates or the quotes choice, so the controls are read back
    // before the window is let go. release() comes last, and nothing touches the window after it.
    m_start->refresh();
    m_end->refresh();
    if (m_quotes != nullptr) {
        m_quotes->setChecked(m_form->includeQuotes);
    }
    if (next == FormStep::Close) {
        release();
    } else {
        focusAfterStep(next, m_start, m_end, m_print);
    }
}

bool EventReportWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        const DateField field = start ? DateField::Start : DateField::End;
        if (event->type() == QEvent::ContextMenu) {
            step([this, field] { return m_form->dates().calendar(field); });
            // Returning true swallows the event: the line edit's own context menu stays shut here,
            // and below the letter D is not typed into the date.
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_D && plainKey(key)) {
                step([this, field] { return m_form->dates().key(field, DateKey::LetterD); });
                return true;
            }
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// Ignoring the event keeps Qt from closing the widget by itself, so that release() is the one way
// out, as after a step that returns Close.
void EventReportWindow::closeEvent(QCloseEvent* event) {
    // The close box quits, as Quit does.
    event->ignore();
    release();
}

void EventReportWindow::open(std::shared_ptr<EventReportForm> form, shell::Globals& g,
                             ui::Toolkit& toolkit, QMdiArea& area) {
    // The open window of that name goes before the new one is made, so the two never share the
    // name. The name is read here while `form` still holds the controller, ahead of the move
    // below.
    toolkit.windows.release(eventReportName(form->report()));
    auto* window = new EventReportWindow(std::move(form), g, toolkit, area);
    window->show();
    window->activateAt("start");
}

// The lambdas hold `g`, `toolkit` and `area` by reference and `parent` as a plain pointer, so
// these must live as long as the registered procedures can be run. `writer` is passed on uncalled.
void registerEventReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QWidget* parent, QMdiArea& area,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar) {
    ReportServices services;
    services.writer = std::move(writer);
    services.saveMenuBar = std::move(saveMenuBar);
    services.restoreMenuBar = std::move(restoreMenuBar);
    services.calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    addEventReportProcedures(procedures, g, services,
                             [&g, &toolkit, &area](std::shared_ptr<EventReportForm> form) {
                                 EventReportWindow::open(std::move(form), g, toolkit, area);
                             });
}

} // namespace zentu::reports
