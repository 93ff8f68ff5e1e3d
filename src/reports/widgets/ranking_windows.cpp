/*
 * Builds the sales report windows from the text record of their form and registers an opener for
 * each. A click, spin or key becomes a callable handed to step(), which runs it on the controller
 * and then either releases the window or redraws the two dates and moves the focus. The dates sit
 * in bound fields, while the list text and the box states are copied into the controller as the
 * user changes them. A procedure reaches its window through the opener stored under the form's
 * name, so the openers and the procedures are registered together and must use the same names.
 */
#include "reports/widgets/ranking_windows.h"

#include "reports/widgets/form_focus.h"
#include "reports/rankings.h"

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
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentu::reports {

namespace {

// With auto-default off, Enter pressed in a field cannot set the button off through a dialog's
// default-button handling.
QPushButton* button(const QString& caption, QWidget* parent, const QString& name) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

// Shift+D, Alt+D and Ctrl+D fail this test. Caps Lock is not a modifier here, so D typed with it
// on still passes.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

} // namespace

// The controller takes a reference to *m_services, so m_services must stay declared before m_form:
// members are built in that order and destroyed in reverse.
SalesFormWindow::SalesFormWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                                 std::shared_ptr<const ReportServices> services, SalesForm form)
    : ui::FormWindow(toolkit, area, salesFormText(form).name), m_services(std::move(services)),
      m_form(std::make_unique<SalesReportForm>(g, *m_services, form)),
      m_start(shell::boundDateField(g, toolkit, data::MiscData::stdt, "Starting", this)),
      m_end(shell::boundDateField(g, toolkit, data::MiscData::endt, "Ending", this)),
      m_print(button("Print", this, "print")),
      m_close(button(salesFormText(form).closeCaption, this, "done")) {
    const SalesFormText& text = m_form->text();
    setWindowTitle(text.caption);
    // Runs before the list text and the box flags are read from the controller below, so the
    // controls start from the state that open() leaves.
    action([this] { m_form->open(); });
    addBoundControl(*m_start);
    addBoundControl(*m_end);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Lays out one date row: caption in column 0, field in 1, "D" in 2, Days spinner and label in
    // 3 and 4, Weeks in 5 and 6, Calendar button in 7. A form has either the button or the "D",
    // never both. The signal handlers capture `which` and `unit` by value because they outlive
    // this constructor.
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* field,
                             DateField which, const QString& name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        if (text.calendarButtons) {
            QPushButton* calendar = button("Calendar", this, name + "Calendar");
            connect(calendar, &QPushButton::clicked, this,
                    [this, which] { step([this, which] { return m_form->calendar(which); }); });
            grid->addWidget(calendar, row, 7);
        } else {
            grid->addWidget(new QLabel("D", this), row, 2);
            // The filter is what makes the D key and the right click open the calendar, so fields
            // that have a Calendar button keep their ordinary key and menu handling.
            field->installEventFilter(this);
        }
        for (shell::SpinUnit unit : {shell::SpinUnit::Days, shell::SpinUnit::Weeks}) {
            auto* spinner = new shell::DateSpinner(this);
            const bool days = unit == shell::SpinUnit::Days;
            spinner->setObjectName(name + (days ? "Days" : "Weeks"));
            connect(spinner, &shell::DateSpinner::spun, this,
                    [this, which, unit](shell::SpinArrow arrow) {
                        step([&] { return m_form->spin(which, arrow, unit); });
                    });
            const int at = days ? 3 : 5;
            grid->addWidget(spinner, row, at);
            grid->addWidget(new QLabel(days ? "Days" : "Weeks", this), row, at + 1);
        }
    };
    addDate(0, text.startCaption, m_start, DateField::Start, "Starting");
    addDate(1, "Date to End with ", m_end, DateField::End, "Ending");
    // Without a list note no list field is made and m_list stays null, which the tab order and the
    // Print handler below test for.
    if (text.listNote != nullptr) {
        m_list = new QLineEdit(QString::fromStdString(m_form->list()), this);
        m_list->setObjectName(text.listName);
        // textEdited fires for the user's typing but not for setText(), so text set by code does
        // not reach the controller here.
        connect(m_list, &QLineEdit::textEdited, this, [this](const QString& typed) {
            action([&] { m_form->setList(typed.toStdString()); });
        });
        grid->addWidget(m_list, 2, 1, 1, 6);
        layout->addWidget(new QLabel(text.listNote, this));
        if (form == SalesForm::StoreRpt)
            layout->addWidget(new QLabel("Now excludes invoices with totals = zero", this));
    }
    if (text.excludeBox)
        layout->addWidget(box(kExcludeCatered, "ExcludeCaterer", &m_form->excludeCaterer));
    if (text.summaryBox != nullptr)
        layout->addWidget(box(text.summaryBox, "summarycb", &m_form->summary));
    if (text.salesOrderBox)
        layout->addWidget(box(kShowInOrderOfSales, "salesordercb", &m_form->salesOrder));
    if (text.detailBox)
        layout->addWidget(box(kShowInvoiceDetail, "IvcDtlcb", &m_form->detail));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // Tab goes down the form: the dates, the list, the boxes, then Print and the close button.
    QWidget* previous = m_end;
    setTabOrder(m_start, m_end);
    if (m_list != nullptr) {
        setTabOrder(previous, m_list);
        previous = m_list;
    }
    // findChildren() gives the boxes in the order they were created, which is also their order in
    // the layout. A box added later in the code above therefore falls into place by itself.
    for (QCheckBox* checkBox : findChildren<QCheckBox*>()) {
        setTabOrder(previous, checkBox);
        previous = checkBox;
    }
    setTabOrder(previous, m_print);
    setTabOrder(m_print, m_close);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // A click need not take the focus out of a field, so typed dates are committed before the
        // report reads them.
        for (ui::BoundLineEdit* field : {m_start, m_end}) {
            if (field->isModified())
                field->commit();
        }
        // Sends the list again to cover text that was put in the field without a textEdited
        // signal.
        if (m_list != nullptr)
            m_form->setList(m_list->text().toStdString());
        step([this] { return m_form->print(); });
    });
    connect(m_close, &QPushButton::clicked, this,
            [this] { step([this] { return m_form->done(); }); });
    m_start->refresh();
    m_end->refresh();
    m_start->setFocus();
}

// Defined here, where SalesReportForm is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
SalesFormWindow::~SalesFormWindow() = default;

// `flag` points into the controller and is written at each toggle, so it must live as long as the
// box can be toggled. The box takes its state from the flag before the connection is made, so
// setting it up writes nothing back.
QCheckBox* SalesFormWindow::box(const QString& caption, const char* name, bool* flag) {
    auto* result = new QCheckBox(caption, this);
    result->setObjectName(name);
    result->setChecked(*flag);
    connect(result, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
    return result;
}

void SalesFormWindow::step(const std::function<FormStep()>& act) {
    // Stay is the answer if the action ends without giving one, so the focus is then not sent to
    // another control.
    FormStep next = FormStep::Stay;
    action([&] { next = act(); });
    // A closed controller overrides whatever step came back. The return keeps the code below from
    // touching the fields once the window has been released.
    if (m_form->closed()) {
        release();
        return;
    }
    m_start->refresh();
    m_end->refresh();
    focusAfterStep(next, m_start, m_end, m_print);
}

// Returning true swallows the event: the field's own context menu does not appear and the letter D
// is not typed into the date.
bool SalesFormWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool start = watched == m_start;
    if (start || watched == m_end) {
        const DateField field = start ? DateField::Start : DateField::End;
        if (event->type() == QEvent::ContextMenu) {
            step([this, field] { return m_form->calendar(field); });
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_D && plainKey(key)) {
                step([this, field] { return m_form->calendar(field); });
                return true;
            }
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

void registerRankingReports(shell::ProcedureRegistry& procedures, shell::Globals& g,
                            ui::Toolkit& toolkit, QMdiArea& area, QWidget* parent,
                            std::function<report::ReportWriter*()> writer,
                            std::function<void()> saveMenuBar,
                            std::function<void()> restoreMenuBar) {
    // The openers capture this pointer by value, so the services last as long as an opener or a
    // window holds them. The objects captured by reference must outlive the registrations.
    auto services = std::make_shared<ReportServices>();
    services->writer = std::move(writer);
    services->saveMenuBar = std::move(saveMenuBar);
    services->restoreMenuBar = std::move(restoreMenuBar);
    services->calendar = [&g, &toolkit, parent] { shell::CalendarDialog::run(g, toolkit, parent); };
    services->openWindow = [&toolkit](std::string_view name) { toolkit.windows.open(name); };
    for (SalesForm form : {SalesForm::RepBooked, SalesForm::SABooked, SalesForm::SRFrm,
                           SalesForm::StoreRpt, SalesForm::CusTypFm, SalesForm::CatererFm}) {
        toolkit.windows.setOpener(salesFormText(form).name, [&g, &toolkit, &area, services, form] {
            (new SalesFormWindow(g, toolkit, area, services, form))->show();
        });
    }
    // A form already open comes to the front rather than a second one.
    addRankingProcedures(procedures, [&toolkit](SalesForm form) {
        // The same name was given to setOpener() above; with a different one, open() would not
        // find the opener for this form.
        const char* name = salesFormText(form).name;
        if (toolkit.windows.open(name))
            toolkit.windows.activate(name);
    });
}

} // namespace zentu::reports
