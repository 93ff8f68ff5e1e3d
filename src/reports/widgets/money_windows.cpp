/*
 * Builds the windows of four money reports and registers how they open. A window wraps a form
 * object: buttons, spinners and calendars call the form through step(), which then releases the
 * window if the form reports closed(), or else shows the form's values again and places the focus.
 * CashFrmWindow and DatedFormWindow edit their dates through fields bound to data::MiscData, while
 * RefundsWindow has plain boxes and copies dates to and from its form. registerMoneyReports() ties
 * window names to constructors, and the report procedures to those names.
 */
#include "reports/widgets/money_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/money_reports.h"

#include "data/control.h"
#include "platform/dates.h"
#include "shell/globals.h"
#include "shell/procedure_registry.h"
#include "shell/widgets/date_dialog_windows.h"
#include "ui/bound_controls.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// These names are the key for setOpener(), open() and activate(), and the windows hand the same
// name to FormWindow, so the constants are used throughout instead of repeated text.
constexpr const char* kCashFrm = "CashFrm";
constexpr const char* kIvcHisFm = "IvcHisFm";
constexpr const char* kRefunds = "Refunds";
constexpr const char* kTaxRp = "TaxRp";

QPushButton* button(const QString& caption, QWidget* parent, const char* name) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// The day and week spinners of one date, `spin` called with each arrow.
void addSpinners(QGridLayout* grid, int row, int column, QWidget* parent, const QString& name,
                 const std::function<void(shell::SpinArrow, shell::SpinUnit)>& spin) {
    // A spinner and its label take two columns, days first: with column 2 the days sit in 2 and 3
    // and the weeks in 4 and 5. spin is copied into the handlers, since they outlive this call.
    for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
        auto* spinner = new shell::DateSpinner(parent);
        const bool days = unit == shell::SpinUnit::Days;
        spinner->setObjectName(name + (days ? "Days" : "Weeks"));
        QObject::connect(spinner, &shell::DateSpinner::spun, parent,
                         [spin, unit](shell::SpinArrow arrow) { spin(arrow, unit); });
        const int at = column + (days ? 0 : 2);
        grid->addWidget(spinner, row, at);
        grid->addWidget(new QLabel(days ? "Days" : "Weeks", parent), row, at + 1);
    }
}

} // namespace

// CashFrmWindow

CashFrmWindow::CashFrmWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             std::shared_ptr<const ReportServices> services)
    : ui::FormWindow(toolkit, area, kCashFrm), m_services(std::move(services)),
      m_form(std::make_unique<CashForm>(g, *m_services)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "Starting", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "Ending", this)),
      m_workstation(new QLineEdit(this)), m_print(button("Print", this, "print")),
      m_done(button("Done", this, "done")) {
    setWindowTitle(kCashCaption);
    // open() comes before the form is read: the workstation just below and the two refresh() calls
    // at the end show what it leaves behind.
    action([this] { m_form->open(); });
    addBoundControl(*m_start);
    addBoundControl(*m_end);
    m_workstation->setObjectName("WSId");
    m_workstation->setMaxLength(10);
    m_workstation->setText(QString::fromStdString(m_form->workstation()));
    m_workstation->installEventFilter(this);
    connect(m_workstation, &QLineEdit::textEdited, this, [this](const QString& text) {
        action([&] { m_form->setWorkstation(text.toStdString()); });
    });

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The captures by reference are good while the constructor runs, so the handlers inside take
    // which by value. Caption is in column 0, field in 1, spinners in 2 to 5, calendar in 6.
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* field,
                             DateField which, const char* name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        addSpinners(grid, row, 2, this, name,
                    [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
                        step([&] {
                            m_form->spin(which, arrow, unit);
                            return FormStep::Stay;
                        });
                    });
        QPushButton* calendar = button("Calendar", this, "");
        calendar->setObjectName(QString(name) + "Calendar");
        connect(calendar, &QPushButton::clicked, this,
                [this, which] { step([this, which] { return m_form->calendar(which); }); });
        grid->addWidget(calendar, row, 6);
    };
    addDate(0, "Date to Start with ", m_start, DateField::Start, "Starting");
    addDate(1, "Date to End with ", m_end, DateField::End, "Ending");
    grid->addWidget(new QLabel("Workstation ID ", this), 2, 0);
    grid->addWidget(m_workstation, 2, 1);
    layout->addWidget(new QLabel("Enter an * to see all workstation activity.", this));
    layout->addWidget(new QLabel("Make sure above ID is BLANK to get a SUMMARY REPORT", this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // A press that does not move the focus, such as click(), may leave typed text uncommitted
        // in a bound field; print() would then use the older dates and step() would refresh over
        // the typing. Unmodified fields are skipped.
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified())
                field->commit();
        }
        m_form->setWorkstation(m_workstation->text().toStdString());
        step([this] { return m_form->print(); });
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->done(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

CashFrmWindow::~CashFrmWindow() = default;

// Closing is decided by closed() and not by next, which serves the choice of focus. After
// release() the function returns at once, so the fields are not touched on a window that has been
// given up.
void CashFrmWindow::step(const std::function<FormStep()>& act) {
    FormStep next = FormStep::Stay;
    action([&] { next = act(); });
    if (m_form->closed()) {
        release();
        return;
    }
    m_start->refresh();
    m_end->refresh();
    focusAfterStep(next, m_start, m_end, m_workstation);
}

bool CashFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event itself is passed on as usual, and the selection is made from a zero timer when
    // control is back in the event loop. The box is the timer's context object, so Qt drops the
    // call if the box is deleted first.
    if (watched == m_workstation && event->type() == QEvent::FocusIn) {
        // After Qt's own focus handling, which would drop a selection made now.
        QTimer::singleShot(0, m_workstation, [box = m_workstation] { box->selectAll(); });
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// RefundsWindow

RefundsWindow::RefundsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             std::shared_ptr<const ReportServices> services)
    : ui::FormWindow(toolkit, area, kRefunds), m_services(std::move(services)),
      m_form(std::make_unique<RefundsForm>(g, *m_services)), m_start(new QLineEdit(this)),
      m_end(new QLineEdit(this)), m_workstation(new QLineEdit(this)),
      m_print(button("Print", this, "print")), m_done(button("Done", this, "done")) {
    setWindowTitle(kRefundsCaption);
    action([this] { m_form->open(); });
    m_start->setObjectName("Starting");
    m_end->setObjectName("Ending");
    m_workstation->setObjectName("WSId");
    m_workstation->setMaxLength(10);
    m_workstation->installEventFilter(this);
    for (QLineEdit* date : {m_start, m_end}) {
        // The mask demands eight digits. While some are missing, Enter does not emit
        // editingFinished, so nothing is stored until the date is complete or Print reads the
        // boxes.
        date->setInputMask("99/99/9999");
        connect(date, &QLineEdit::editingFinished, this, [this] {
            // Run as a step so that refreshForm() follows: a date that parseDate() could not read
            // is replaced by the one the form kept.
            step([this] {
                readDates();
                return FormStep::Stay;
            });
        });
    }
    connect(m_workstation, &QLineEdit::textEdited, this, [this](const QString& text) {
        action([&] { m_form->setWorkstation(text.toStdString()); });
    });

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto addDate = [&](int row, const char* caption, QLineEdit* field, DateField which,
                             const char* name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        addSpinners(grid, row, 2, this, name,
                    [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
                        step([&] {
                            m_form->spin(which, arrow, unit);
                            return FormStep::Stay;
                        });
                    });
        QPushButton* calendar = button("Calendar", this, "");
        calendar->setObjectName(QString(name) + "Calendar");
        connect(calendar, &QPushButton::clicked, this,
                [this, which] { step([this, which] { return m_form->calendar(which); }); });
        grid->addWidget(calendar, row, 6);
    };
    addDate(0, "Date to Start with ", m_start, DateField::Start, "Starting");
    addDate(1, "Date to End with ", m_end, DateField::End, "Ending");
    grid->addWidget(new QLabel("Workstation ID ", this), 2, 0);
    grid->addWidget(m_workstation, 2, 1);
    layout->addWidget(new QLabel("Blank for a summary report.   * for all workstations.", this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        step([this] {
            readDates();
            m_form->setWorkstation(m_workstation->text().toStdString());
            return m_form->print();
        });
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->done(); }); });
    refreshForm();
    m_start->setFocus();
}

RefundsWindow::~RefundsWindow() = default;

// Both boxes are read whichever one changed; the untouched one hands back the date that
// refreshForm() put there.
void RefundsWindow::readDates() {
    // A date that does not read as one leaves the form's date as it was.
    const auto read = [](QLineEdit* field, const std::function<void(engine::Date)>& set) {
        const engine::Date date = platform::parseDate(field->text().toStdString());
        if (!date.isEmpty())
            set(date);
    };
    read(m_start, [this](engine::Date date) { m_form->setStart(date); });
    read(m_end, [this](engine::Date date) { m_form->setEnd(date); });
}

// Text is set where it differs, since setText() moves the cursor to the end and drops the
// selection even when the text is the same. These boxes are not bound to a record, so a spun or
// picked date appears through this call.
void RefundsWindow::refreshForm() {
    const auto show = [](QLineEdit* field, engine::Date date) {
        const QString text = QString::fromStdString(platform::formatDate(date));
        if (field->text() != text)
            field->setText(text);
    };
    show(m_start, m_form->start());
    show(m_end, m_form->end());
    const QString workstation = QString::fromStdString(m_form->workstation());
    if (m_workstation->text() != workstation)
        m_workstation->setText(workstation);
}

// The form's values are shown before the focus is placed, so the box that receives it already
// holds its new text. A closed form ends the window first and skips both.
void RefundsWindow::step(const std::function<FormStep()>& act) {
    FormStep next = FormStep::Stay;
    action([&] { next = act(); });
    if (m_form->closed()) {
        release();
        return;
    }
    refreshForm();
    focusAfterStep(next, m_start, m_end, m_workstation);
}

bool RefundsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_workstation && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, m_workstation, [box = m_workstation] { box->selectAll(); });
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// DatedFormWindow

DatedFormWindow::DatedFormWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                                 std::shared_ptr<const ReportServices> services,
                                 std::string publicName, const char* caption,
                                 std::unique_ptr<DatedReportForm> form)
    : ui::FormWindow(toolkit, area, std::move(publicName)), m_services(std::move(services)),
      m_form(std::move(form)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "Starting", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "Ending", this)),
      m_print(button("Print", this, "print")), m_done(button("Done", this, "done")) {
    setWindowTitle(caption);
    // The caller supplies the form, so this one class serves any DatedReportForm. open() runs
    // before the refresh() calls at the end show the dates.
    action([this] { m_form->open(); });
    addBoundControl(*m_start);
    addBoundControl(*m_end);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* field,
                             DateField which, const char* name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel("D", this), row, 2);
        // The filter gives the field the right click and the D key that open the calendar; this
        // layout has no calendar button.
        field->installEventFilter(this);
        // Starts one column further than in the other windows because the D label takes column 2:
        // days in 3 and 4, weeks in 5 and 6.
        addSpinners(grid, row, 3, this, name,
                    [this, which](shell::SpinArrow arrow, shell::SpinUnit unit) {
                        // Here spin() returns a FormStep of its own, which step() passes on to the
                        // choice of focus; the other two windows supply Stay after a spin.
                        step([&] { return m_form->spin(which, arrow, unit); });
                    });
    };
    addDate(0, "Date to Start with ", m_start, DateField::Start, "Starting");
    addDate(1, "Date to End with ", m_end, DateField::End, "Ending");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] {
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified())
                field->commit();
        }
        step([this] { return m_form->print(); });
    });
    connect(m_done, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->done(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

DatedFormWindow::~DatedFormWindow() = default;

void DatedFormWindow::step(const std::function<FormStep()>& act) {
    FormStep next = FormStep::Stay;
    action([&] { next = act(); });
    if (m_form->closed()) {
        release();
        return;
    }
    m_start->refresh();
    m_end->refresh();
    // There is no workstation box here, so Print takes the third place among the focus targets.
    focusAfterStep(next, m_start, m_end, m_print);
}

bool DatedFormWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        const DateField field = start ? DateField::Start : DateField::End;
        if (event->type() == QEvent::ContextMenu) {
            step([this, field] { return m_form->calendar(field); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // D is taken as a command and no letter enters the date; digits, and D with Shift,
            // Ctrl or Alt held, go on to the field.
            if (key->key() == Qt::Key_D && plainKey(key)) {
                step([this, field] { return m_form->calendar(field); });
                return true;
            }
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// Registration

void registerMoneyReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                          ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                          std::function<report::ReportWriter*()> writer,
                          std::function<void()> saveMenuBar, std::function<void()> restoreMenuBar) {
    // The openers below each hold this shared_ptr and pass it to their windows, so the services
    // live on after this function returns, for as long as an opener or a window needs them.
    auto services = std::make_shared<ReportServices>();
    services->writer = std::move(writer);
    services->saveMenuBar = std::move(saveMenuBar);
    services->restoreMenuBar = std::move(restoreMenuBar);
    // The callbacks do not own g, toolkit or parent, which must outlive the services and the
    // windows that use them.
    services->calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    services->openWindow = [&toolkit](std::string_view name) { toolkit.windows.open(name); };
    // The opener makes a new window when it is called. No pointer is kept here: the window ends
    // through release() in its step() once the form has closed.
    toolkit.windows.setOpener(kCashFrm, [&g, &toolkit, &area, services] {
        (new CashFrmWindow(g, toolkit, area, services))->show();
    });
    toolkit.windows.setOpener(kRefunds, [&g, &toolkit, &area, services] {
        (new RefundsWindow(g, toolkit, area, services))->show();
    });
    // Both dated reports use one window class and differ in name, caption and form. services is
    // copied into the argument and not moved, so *services stays valid in whichever order the
    // arguments are evaluated.
    toolkit.windows.setOpener(kIvcHisFm, [&g, &toolkit, &area, services] {
        (new DatedFormWindow(g, toolkit, area, services, kIvcHisFm, kIvcHisCaption,
                             std::make_unique<IvcHisForm>(g, *services)))
            ->show();
    });
    toolkit.windows.setOpener(kTaxRp, [&g, &toolkit, &area, services] {
        (new DatedFormWindow(g, toolkit, area, services, kTaxRp, kTaxRpCaption,
                             std::make_unique<TaxRpForm>(g, *services)))
            ->show();
    });
    // A form already open comes to the front rather than a second one.
    const auto opener = [&toolkit](const char* name) {
        // name is kept as a bare pointer, which stays valid because the calls below pass the
        // static constants from the top. activate() is skipped when open() returns false.
        return [&toolkit, name] {
            if (toolkit.windows.open(name))
                toolkit.windows.activate(name);
        };
    };
    // The procedures get these closures and not windows, so no window is created during
    // registration. invoiceHistory leads to IvcHisFm and taxBilling to TaxRp, both shown by
    // DatedFormWindow.
    MoneyReportOpeners openers;
    openers.cash = opener(kCashFrm);
    openers.refunds = opener(kRefunds);
    openers.invoiceHistory = opener(kIvcHisFm);
    openers.taxBilling = opener(kTaxRp);
    addMoneyReportProcedures(procedures, g, openers);
}

} // namespace zentu::reports
