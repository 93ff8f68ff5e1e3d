/*
 * Provides the modeless commission window and the modal item sales dialog, and connects these and
 * a tax window to the sales report procedures. Every user action runs a controller method inside
 * step(), which afterwards asks the controller whether it has closed: if so the window goes,
 * otherwise both date fields are refreshed and the focus moves as the method answered. Edited
 * dates must be committed before a report is run, since the controllers do not read the widgets.
 * Registration builds one shared set of services that the window openers keep alive.
 */
#include "reports/widgets/sales_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/sales_reports.h"
#include "reports/widgets/money_windows.h"

#include "data/control.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/bound_controls.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// These names serve both as the keys under which the openers are set and as the names later passed
// to open() and activate(), so the two uses have to stay identical.
constexpr const char* kCommFrm = "CommFrm";
constexpr const char* kTaxCatFm = "TaxCatFm";

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Auto-default is switched off so that Enter in a date field of the dialog does not also click a
// button.
QPushButton* button(const QString& caption, QWidget* parent, const QString& name) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

// Keypad Enter and keypad digits carry KeypadModifier, which is deliberately outside this mask and
// so does not make a key count as modified.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A date row: caption, field, day and week spinners and a Calendar button, each handing its
// event to `spin` or `calendar`.
void addDateRow(QGridLayout* grid, int row, const char* caption, QWidget* field, QWidget* parent,
                const QString& name,
                const std::function<void(shell::SpinArrow, shell::SpinUnit)>& spin,
                const std::function<void()>& calendar) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(field, row, 1);
    // Days go to columns 2 and 3, weeks to 4 and 5, and the calendar button to 6. The callbacks
    // are copied into the connections, as these outlast the call.
    for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
        auto* spinner = new shell::DateSpinner(parent);
        const bool days = unit == shell::SpinUnit::Days;
        spinner->setObjectName(name + (days ? "Days" : "Weeks"));
        QObject::connect(spinner, &shell::DateSpinner::spun, parent,
                         [spin, unit](shell::SpinArrow arrow) { spin(arrow, unit); });
        const int at = days ? 2 : 4;
        grid->addWidget(spinner, row, at);
        grid->addWidget(new QLabel(days ? "Days" : "Weeks", parent), row, at + 1);
    }
    // The local variable hides the function of the same name already within its own initializer,
    // so the call has to be qualified.
    QPushButton* button = reports::button("Calendar", parent, name + "Calendar");
    QObject::connect(button, &QPushButton::clicked, parent, calendar);
    grid->addWidget(button, row, 6);
}

} // namespace

// CommFrmWindow

CommFrmWindow::CommFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             std::shared_ptr<const ReportServices> services)
    : ui::FormWindow(toolkit, area, kCommFrm), m_services(std::move(services)),
      m_form(std::make_unique<CommForm>(g, *m_services)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "Starting", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "Ending", this)),
      m_detail(new QCheckBox("Show Invoice Detail", this)),
      m_eventDate(new QCheckBox("Use Event Date NOT Invoice Date", this)),
      m_print(button("Print", this, "print")), m_done(button("Done", this, "done")) {
    setWindowTitle(kCommCaption);
    // The form is opened before the date fields are first refreshed at the end of the constructor,
    // so they show the dates as open() leaves them.
    action([this] { m_form->open(); });
    addBoundControl(*m_start);
    addBoundControl(*m_end);
    m_detail->setObjectName("IvcDtlcb");
    m_eventDate->setObjectName("EventDtcb");

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // This helper captures by reference because it is used only while the constructor runs. The
    // handlers it creates are stored in connections, so they take `this` and `which` by value.
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* field,
                             DateField which, const char* name) {
        addDateRow(
            grid, row, caption, field, this, name,
            [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
                step([&] {
                    m_form->spin(which, arrow, unit);
                    return FormStep::Stay;
                });
            },
            [this, which] { step([this, which] { return m_form->calendar(which); }); });
    };
    addDate(0, "Date to Start with ", m_start, DateField::Start, "Starting");
    addDate(1, "Date to End with ", m_end, DateField::End, "Ending");
    layout->addWidget(m_detail);
    layout->addWidget(m_eventDate);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    // Dates first, then the two check boxes, then print(), which takes no arguments and relies on
    // what was stored. The braces fill `choice` by position: invoice detail first, event date
    // second.
    connect(m_print, &QPushButton::clicked, this, [this] {
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified())
                field->commit();
        }
        m_form->choice = {m_detail->isChecked(), m_eventDate->isChecked()};
        step([this] { return m_form->print(); });
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->done(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Defined here because the header only forward-declares CommForm, and unique_ptr needs the
// complete type to delete it. The form holds a reference into the services; as m_services is
// declared before m_form, it is destroyed after it.
CommFrmWindow::~CommFrmWindow() = default;

// Runs one form method, then decides by closed() rather than by the returned step. If the action
// made no assignment, `next` is still Stay.
void CommFrmWindow::step(const std::function<FormStep()>& act) {
    FormStep next = FormStep::Stay;
    action([&] { next = act(); });
    if (m_form->closed()) {
        // Nothing of the window is touched after release(), so the return must stay; refreshing or
        // focusing would act on a window that has been given up.
        release();
        return;
    }
    m_start->refresh();
    m_end->refresh();
    focusAfterStep(next, m_start, m_end, m_print);
}

// ItmSalesDialog

ItmSalesDialog::ItmSalesDialog(ItmSalesForm& form, shell::Globals& g, ui::Toolkit& toolkit,
                               QWidget* parent)
    : ui::FormDialog(parent, kDialogFlags), m_form(form), m_toolkit(toolkit),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "start", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "end", this)),
      m_run(button("Run Report", this, "run")), m_quit(button("Quit / Done", this, "quit")) {
    setObjectName(kItmSales);
    setWindowTitle(kItmSalesCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // A start typed past the end takes the end with it.
    m_start->setValidHandler([this] {
        m_form.dates().startChanged();
        m_end->refresh();
    });
    // Besides laying out the row, this installs the event filter that gives both fields their
    // calendar and key handling.
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* field,
                             DateField which, const char* name) {
        field->installEventFilter(this);
        addDateRow(
            grid, row, caption, field, this, name,
            [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
                step([&] {
                    m_form.dates().spin(which, arrow, unit);
                    return FormStep::Stay;
                });
            },
            [this, which] { step([this, which] { return m_form.calendar(which); }); });
    };
    addDate(0, "Starting: ", m_start, DateField::Start, "start");
    addDate(1, "Ending: ", m_end, DateField::End, "end");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_run);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    // An edited date that still has the focus may not have been stored yet, so it is committed
    // before run() uses the dates.
    connect(m_run, &QPushButton::clicked, this, [this] {
        commitDates();
        step([this] { return m_form.run(); });
    });
    connect(m_quit, &QPushButton::clicked, this,
            [this] { step([this] { return m_form.quit(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Only edited fields are committed; a field the user has not touched is left alone.
void ItmSalesDialog::commitDates() {
    for (ui::BoundLineEdit* field : {m_start, m_end}) {
        if (field->isModified()) {
            field->commit();
        }
    }
}

void ItmSalesDialog::step(const std::function<FormStep()>& action) {
    FormStep next = FormStep::Stay;
    m_toolkit.actions.run([&] { next = action(); });
    if (m_form.closed()) {
        // done() closes without going through reject(), which would ask the form to quit a second
        // time. The return skips refreshing and focusing a finished dialog.
        done(QDialog::Accepted);
        return;
    }
    m_start->refresh();
    m_end->refresh();
    focusAfterStep(next, m_start, m_end, m_run);
}

// Handles three things on the date fields: a context menu request opens the calendar for that
// field, a plain D goes to the form, and Enter is taken in the end field only. Everything else,
// including Enter in the start field, passes to the base class. True is returned for handled
// events so the field does not act on them too, for instance by typing the letter or showing its
// own menu.
bool ItmSalesDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        const DateField field = start ? DateField::Start : DateField::End;
        if (event->type() == QEvent::ContextMenu) {
            step([this, field] { return m_form.calendar(field); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Ctrl+D, Alt+D and Shift+D are let through; only the unmodified key is handed to the
            // form.
            if (key->key() == Qt::Key_D && plainKey(key)) {
                step([this, field] { return m_form.key(field, DateKey::LetterD); });
                return true;
            }
            // Modifiers are not checked here, so Shift+Enter in the end field acts like Enter.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !start) {
                commitDates();
                step([this] { return m_form.key(DateField::End, DateKey::Enter); });
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Escape quits only while one of the date fields has the focus. With the focus on a button it does
// nothing, and the dialog stays open.
void ItmSalesDialog::escape() {
    if (focusWidget() == m_start || focusWidget() == m_end) {
        step([this] { return m_form.quit(); });
    }
}

// The base reject() is left out on purpose of control: the dialog ends only if the form reports
// itself closed after quit().
void ItmSalesDialog::reject() {
    step([this] { return m_form.quit(); });
}

// Registration

void registerSalesReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar) {
    // Held by shared_ptr because the openers below run long after this function returns, and the
    // forms they create keep references into it.
    auto services = std::make_shared<ReportServices>();
    services->writer = std::move(writer);
    services->saveMenuBar = std::move(saveMenuBar);
    services->restoreMenuBar = std::move(restoreMenuBar);
    services->calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    services->openWindow = [&toolkit](std::string_view name) { toolkit.windows.open(name); };
    // Each opening builds a new window with its own form; the captured pointer keeps the services
    // alive for as long as the opener exists. `g`, `toolkit` and `area` are captured by reference
    // and must outlive it.
    toolkit.windows.setOpener(kCommFrm, [&g, &toolkit, &area, services] {
        (new CommFrmWindow(g, toolkit, area, services))->show();
    });
    // The tax form is built with a reference to the services, and the window is given the shared
    // pointer as well, so it can keep them alive for its form.
    toolkit.windows.setOpener(kTaxCatFm, [&g, &toolkit, &area, services] {
        (new DatedFormWindow(g, toolkit, area, services, kTaxCatFm, kTaxCatCaption,
                             std::make_unique<TaxCatForm>(g, *services)))
            ->show();
    });
    // A form already open comes to the front rather than a second one.
    const auto opener = [&toolkit](const char* name) {
        // Only the pointer to the name is captured, so it has to refer to text that lasts, as the
        // constants above do. activate() is called only when open() reports true.
        return [&toolkit, name] {
            if (toolkit.windows.open(name))
                toolkit.windows.activate(name);
        };
    };
    SalesReportOpeners openers;
    openers.commissions = opener(kCommFrm);
    openers.taxCats = opener(kTaxCatFm);
    // The form is lent by the caller, and exec() blocks until the dialog is finished, so the
    // reference stays good for the dialog's whole life.
    openers.itemSales = [&g, &toolkit, parent](ItmSalesForm& form) {
        ItmSalesDialog dialog(form, g, toolkit, parent);
        dialog.exec();
    };
    openers.getDates = [&g, &toolkit, parent] { shell::GetDatesDialog::run(g, toolkit, parent); };
    // Comes last, since the services and all four openers have to be filled in before the
    // procedures receive them.
    addSalesReportProcedures(procedures, g, *services, openers);
}

} // namespace zentu::reports
