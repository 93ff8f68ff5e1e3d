/*
 * Shows what an availability controller holds and turns edits, clicks and keys into calls on it,
 * so the controller keeps the state and the widgets are a view of it. In the week dialog a change
 * of item, date or scope goes through step(), which runs it in the action wrapper and then redraws
 * through showWeek(). The dialog opens its controller first, sizes the grid from it, fills it and
 * then connects its signals. The list window redraws in refreshForm() and leaves through
 * release(), whether Esc or the title bar asked. Event filters on chosen controls give both
 * windows their Esc and Enter keys.
 */
#include "availability/widgets/week_avail_windows.h"

#include "engine/work_areas.h"
#include "platform/dates.h"
#include "shell/widgets/date_dialog_windows.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentu::availability {

namespace {

// The length limit also cuts text set by code, not just typed text. The minimum width is one "M"
// per character but stops at 20, so a 10-character date box asks for 10 and the 45-character
// description for 20, leaving the layout to stretch it.
QLineEdit* box(int maxLength, const char* name, QWidget* parent, bool readOnly = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance('M') * std::min(maxLength, 20));
    return edit;
}

// Qt makes push buttons in a dialog auto-default, which lets Enter in a box press one of them.
// Turning that off keeps Enter from ending the dialog while the user is still typing.
QPushButton* button(const char* caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

// Tests Shift, Ctrl and Alt instead of asking for no modifiers at all, because Enter on the number
// pad arrives with Qt's keypad modifier set and must still count as plain.
bool plainKey(const QKeyEvent* key, int which) {
    return key->key() == which &&
           (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// Leaves out the editable flag, so the cell can be selected but not typed in. The caller hands the
// item to setItem(), and from then on the table owns it.
QTableWidgetItem* readOnlyItem(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// ---- Item Availability ----------------------------------------------------------------------

WkAvailDialog::WkAvailDialog(shell::Globals& g, ui::Toolkit& toolkit, AvailabilityServices services,
                             QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_controller(g, std::move(services)),
      m_item(box(15, "item", this)), m_date(box(10, "date", this)),
      m_spinner(new shell::DateSpinner(this)), m_desc(box(45, "desc", this, true)),
      m_ownedLabel(new QLabel("Owned ", this)), m_owned(box(10, "owned", this, true)),
      m_coOwnedLabel(new QLabel("Company wide", this)), m_coOwned(box(10, "CoOwned", this, true)),
      m_noDeplete(new QCheckBox("Not Depletable", this)), m_inStore(new QCheckBox("In Store", this)),
      m_inCo(new QCheckBox("In Company", this)), m_grid(new QTableWidget(this)),
      m_done(button("Done", "done", this)) {
    setObjectName(kWkAvail);
    setWindowTitle(kWkAvailCaption);
    setModal(true);
    m_spinner->setObjectName("weekspinner");
    m_noDeplete->setObjectName("nodeplete");
    m_inStore->setObjectName("InStore");
    m_inCo->setObjectName("InCo");
    m_grid->setObjectName("grid");
    m_grid->setColumnCount(7);
    for (int column = 0; column < 7; ++column)
        m_grid->setHorizontalHeaderItem(
            column, new QTableWidgetItem(WkAvailController::dayCaption(column)));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy a right click arrives as customContextMenuRequested instead of opening a
    // menu, and the handler below treats it as a click on the day.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The arrows move between cells; Tab goes on to the next control.
    m_grid->setTabKeyNavigation(false);
    // The whole grid shows: the frame is sized to its cells.
    m_grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Item ", this), 0, 0);
    layout->addWidget(m_item, 0, 1);
    layout->addWidget(new QLabel("Date ", this), 0, 2);
    layout->addWidget(m_date, 0, 3);
    layout->addWidget(m_spinner, 0, 4);
    layout->addWidget(m_desc, 1, 0, 1, 5);
    layout->addWidget(m_ownedLabel, 2, 0);
    layout->addWidget(m_owned, 2, 1);
    layout->addWidget(m_coOwnedLabel, 2, 2);
    layout->addWidget(m_coOwned, 2, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_noDeplete);
    checks->addWidget(m_inStore);
    checks->addWidget(m_inCo);
    layout->addLayout(checks, 3, 0, 1, 5);
    layout->addWidget(m_grid, 4, 0, 1, 5);
    layout->addWidget(new QLabel("Click on any quantity or date field to see details by order.", this),
                      5, 0, 1, 4);
    layout->addWidget(m_done, 5, 4);

    // Opening.
    m_toolkit.actions.run([this] { m_controller.open(); });
    // The site mode and the row count are read after open() has run, since the labels, the visible
    // boxes and the grid's height are built from them here and are not worked out again later.
    const bool multi = m_controller.multiSite();
    m_grid->setRowCount(m_controller.rows());
    // With no scroll bar either way, the grid must take the full height of its rows, so its
    // vertical size is fixed to what its content asks for.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int row = 0; row < m_controller.rows(); ++row)
        m_grid->setVerticalHeaderItem(row, new QTableWidgetItem(WkAvailController::rowLabel(row)));
    // The same box serves both set-ups: with one site it is the owned quantity, with several it is
    // the store's share, and the company-wide box and the two scope boxes appear beside it.
    m_ownedLabel->setText(multi ? "In Store" : "Owned ");
    m_coOwnedLabel->setVisible(multi);
    m_coOwned->setVisible(multi);
    m_inStore->setVisible(multi);
    m_inCo->setVisible(multi);
    m_inStore->setChecked(true);
    // The item box is filled here because showWeek() does not write it; afterwards it keeps what
    // the user typed.
    m_item->setText(QString::fromStdString(m_controller.item()));
    showWeek();

    // Events.
    connect(m_item, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the box merely loses focus. Comparing with the
        // controller's item keeps tabbing through the box from loading the same week again.
        if (m_item->text().toStdString() != m_controller.item())
            step([this] { m_controller.setItem(m_item->text().toStdString()); });
    });
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        // Dates are compared after parsing, not as text, so another spelling of the day already
        // shown changes nothing. A different day goes through step(), and showWeek() then rewrites
        // the box in the standard format.
        const engine::Date typed = platform::parseDate(m_date->text().trimmed().toStdString());
        if (typed != m_controller.date())
            step([this, typed] { m_controller.setDate(typed); });
    });
    connect(m_spinner, &shell::DateSpinner::spun, this,
            [this](shell::SpinArrow arrow) { step([this, arrow] { m_controller.spin(arrow); }); });
    connect(m_noDeplete, &QCheckBox::clicked, this, [this] {
        // Qt has already flipped the box when clicked arrives, so the flip is undone first and the
        // box goes on showing the controller's value. The click itself is then passed on for the
        // controller to answer.
        m_noDeplete->setChecked(m_controller.notDepletable());
        m_toolkit.actions.run([this] { m_controller.notDepletableClicked(); });
    });
    // The two scope boxes are opposites of one flag. Unticking "In Store" passes on = false, so
    // setInCompany(true) runs; unticking "In Company" calls setInCompany(false). The redraw in
    // step() then sets both from the flag, which leaves one of them ticked.
    connect(m_inStore, &QCheckBox::clicked, this,
            [this](bool on) { step([this, on] { m_controller.setInCompany(!on); }); });
    connect(m_inCo, &QCheckBox::clicked, this,
            [this](bool on) { step([this, on] { m_controller.setInCompany(on); }); });
    // The row is ignored: a click on any quantity or date in a column asks for the same day.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int, int column) {
        m_toolkit.actions.run([this, column] { m_controller.clickDay(column); });
    });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click to the right of the last day gives column -1, which is dropped here
        // because it stands for no day.
        const int column = m_grid->columnAt(at.x());
        if (column >= 0)
            m_toolkit.actions.run([this, column] { m_controller.clickDay(column); });
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // The filter sees only keys sent to the widgets it is installed on, so a new control that
    // should handle Esc this way has to be added to this list.
    for (QWidget* escapes : {static_cast<QWidget*>(m_item), static_cast<QWidget*>(m_date),
                             static_cast<QWidget*>(m_owned), static_cast<QWidget*>(m_coOwned),
                             static_cast<QWidget*>(m_grid)})
        escapes->installEventFilter(this);
    m_item->setFocus();
}

// Redraws after the change whatever it did, so a box whose value the controller did not take goes
// back to the one it holds.
void WkAvailDialog::step(const std::function<void()>& change) {
    m_toolkit.actions.run(change);
    showWeek();
}

// Safe to call from the handlers of the boxes it writes: setText() does not raise editingFinished
// and setChecked() does not raise clicked, so no redraw starts another step. An empty date shows
// as a blank box. Each call makes new cell items, and the table deletes the ones they replace.
void WkAvailDialog::showWeek() {
    m_date->setText(m_controller.date().isEmpty()
                        ? QString()
                        : QString::fromStdString(platform::formatDate(m_controller.date())));
    m_desc->setText(QString::fromStdString(m_controller.description()));
    m_owned->setText(QString::fromStdString(m_controller.owned()));
    m_coOwned->setText(QString::fromStdString(m_controller.companyOwned()));
    m_noDeplete->setChecked(m_controller.notDepletable());
    m_inStore->setChecked(!m_controller.inCompany());
    m_inCo->setChecked(m_controller.inCompany());
    for (int row = 0; row < m_controller.rows(); ++row)
        for (int column = 0; column < 7; ++column)
            m_grid->setItem(row, column, readOnlyItem(m_controller.cell(row, column)));
    // All seven days show side by side.
    m_grid->resizeColumnsToContents();
    // Adds up the row labels, both frame edges and the seven columns: labels of 80, a frame of 1
    // and columns of 60 give 80 + 2 + 420 = 502. The columns must be resized first, or the sum
    // would use the old widths.
    int width = m_grid->verticalHeader()->sizeHint().width() + 2 * m_grid->frameWidth();
    for (int column = 0; column < 7; ++column)
        width += m_grid->columnWidth(column);
    m_grid->setMinimumWidth(width);
}

// Returning true ends the key here, so neither the focused widget nor the base class acts on it a
// second time. The current column is -1 while no cell is current, and Enter is then left to the
// base class.
bool WkAvailDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (plainKey(key, Qt::Key_Escape)) {
            reject();
            return true;
        }
        // Enter on a day's cell lists it, as a click does.
        if (watched == m_grid && (plainKey(key, Qt::Key_Return) || plainKey(key, Qt::Key_Enter)) &&
            m_grid->currentColumn() >= 0) {
            const int column = m_grid->currentColumn();
            m_toolkit.actions.run([this, column] { m_controller.clickDay(column); });
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// The returned function keeps references to the globals and the toolkit and a bare pointer to the
// parent, so all three must outlive it. The services are held by value and copied into each
// dialog, so it can be called again and again.
std::function<void()> WkAvailDialog::opener(shell::Globals& g, ui::Toolkit& toolkit,
                                            AvailabilityServices services, QWidget* parent) {
    return [&g, &toolkit, services, parent] {
        engine::WorkAreas& areas = g.workAreas();
        // Noted before the dialog exists, because its controller may select other areas while it
        // runs. With no table in the selected area the order stays empty and nothing is restored
        // to it.
        const int selected = areas.selectedArea();
        engine::OpenTable* table = areas.selected();
        const std::string order = table ? table->order() : std::string();
        {
            // The inner block destroys the dialog and its controller before the caller's area is
            // selected again, so nothing in their clean-up can move the selection afterwards.
            WkAvailDialog dialog(g, toolkit, services, parent);
            dialog.exec();
        }
        areas.select(selected);
        // The old pointer is compared with the area's present table before it is used, so a table
        // that was closed or replaced meanwhile is not touched. The order is set only if it
        // changed.
        if (table && areas.selected() == table && table->order() != order)
            table->setOrder(order);
    };
}

// ---- List of Orders with Item Booked ---------------------------------------------------------

AvailLsWindow::AvailLsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                             AvailabilityServices services)
    : ui::FormWindow(toolkit, area, kAvailLs), m_controller(g, std::move(services)),
      m_item(box(15, "partnumbr", this, true)), m_grid(new QTableWidget(this)),
      m_print(button("Print Report", "printreport", this)),
      m_refresh(button("Refresh Grid", "refreshgrid", this)) {
    setObjectName(kAvailLs);
    setWindowTitle(kAvailLsCaption);
    m_grid->setObjectName("grid");
    m_grid->setColumnCount(AvailLsController::kColumns);
    for (int column = 0; column < AvailLsController::kColumns; ++column)
        m_grid->setHorizontalHeaderItem(
            column, new QTableWidgetItem(AvailLsController::columnCaption(column)));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The arrows move between cells; Tab goes on to the next control.
    m_grid->setTabKeyNavigation(false);
    // Many bookings scroll inside the grid, which keeps a size that fits the window area.
    m_grid->setMinimumSize(m_grid->fontMetrics().horizontalAdvance('M') * 40,
                           m_grid->verticalHeader()->defaultSectionSize() * 6);
    m_grid->verticalHeader()->hide();

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Item ", this));
    top->addWidget(m_item);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(m_grid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Click on an Order# to view order details.", this));
    bottom->addStretch();
    bottom->addWidget(m_print);
    bottom->addWidget(m_refresh);
    layout->addLayout(bottom);

    connect(m_grid, &QTableWidget::cellClicked, this, &AvailLsWindow::orderCell);
    // rowAt() and columnAt() give -1 outside the cells; orderCell() drops those, so no check is
    // needed here.
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        orderCell(m_grid->rowAt(at.y()), m_grid->columnAt(at.x()));
    });
    connect(m_print, &QPushButton::clicked, this,
            [this] { action([this] { m_controller.printReport(); }); });
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        refresh();
        action([this] { m_controller.refreshGrid(); });
    });
    m_item->installEventFilter(this);
    m_grid->installEventFilter(this);
    refresh();
}

// Columns other than the first do nothing. Clicks, right clicks and Enter all end here, which
// keeps the test for a real row in one place.
void AvailLsWindow::orderCell(int row, int column) {
    if (row >= 0 && column == 0)
        action([this, row] { m_controller.orderClicked(row); });
}

// The row count is set before the cells: a shorter list drops its surplus rows, and setItem()
// needs the row to exist.
void AvailLsWindow::refreshForm() {
    m_item->setText(QString::fromStdString(m_controller.item()));
    const int rows = m_controller.rowCount();
    m_grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < AvailLsController::kColumns; ++column)
            m_grid->setItem(row, column, readOnlyItem(m_controller.cell(row, column)));
    // As wide as the columns ask, up to what the window area gives a window of this size.
    m_grid->resizeColumnsToContents();
    // Room for the vertical scroll bar is counted even when the list is short, so its appearance
    // does not cover the last column.
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < AvailLsController::kColumns; ++column)
        width += m_grid->columnWidth(column);
    // Caps the minimum at 70 "M" widths. With an "M" of 10 pixels, columns adding up to 900 ask
    // for 700 and the rest is reached by scrolling.
    m_grid->setMinimumWidth(std::min(width, m_grid->fontMetrics().horizontalAdvance('M') * 70));
    // Gives a filled grid a current Order# cell, which the Enter and Esc handling in eventFilter()
    // depends on. A cell the user has already chosen is left alone.
    if (rows > 0 && m_grid->currentRow() < 0)
        m_grid->setCurrentCell(0, 0);
}

// Refuses Qt's own close and hands the request to release(), so the title bar and Esc leave by the
// same path.
void AvailLsWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    release();
}

// Esc is taken from the item box and from the Order# column. In the other columns, both keys go on
// to the base class.
bool AvailLsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool onOrder = watched == m_grid && m_grid->currentColumn() == 0;
        if (plainKey(key, Qt::Key_Escape) && (watched == m_item || onOrder)) {
            release();
            return true;
        }
        if (onOrder && (plainKey(key, Qt::Key_Return) || plainKey(key, Qt::Key_Enter))) {
            orderCell(m_grid->currentRow(), 0);
            return true;
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// The window registry's name decides between the two paths, so one list is kept at a time. When it
// is already open, the services passed in are not used and the existing window keeps its own.
void AvailLsWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                         AvailabilityServices services) {
    // The list opens on its Order# cells, where Enter opens the order.
    if (toolkit.windows.isOpen(kAvailLs)) {
        toolkit.windows.refresh(kAvailLs);
        toolkit.windows.activateAt(kAvailLs, "grid");
        return;
    }
    auto* window = new AvailLsWindow(g, toolkit, area, std::move(services));
    window->show();
    window->activateAt("grid");
}

} // namespace zentu::availability
