/*
 * Shows the controller's order list in a grid and turns clicks and keystrokes into calls on that
 * controller. Each change takes the same path: the current cell gives a record number, act() runs
 * the controller call through the toolkit, and the model is then told which record, or the whole
 * list, to refresh. The first column is the flag column, and the mouse and key handling depend on
 * that position. Controller, model and grid are tied together by lifetime, so the order in which
 * they are built and taken apart matters.
 */
#include "printing/widgets/pick_pk_window.h"

#include "data/orders.h"
#include "ui/table_model.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace zentu::printing {

namespace d = zentu::data;

namespace {

// The order fixes the column numbers. Column 0 must stay the flag, because the double click,
// eventFilter and typeCurrent all test or select column 0, and the widths in the constructor
// follow the same order. A new column needs a width there and a higher loop bound.
std::vector<ui::TableColumn> columns() {
    return {{std::string(d::Order::pick), "X"},
            {std::string(d::Order::toshipdt), "To Ship"},
            {std::string(d::Order::ordernumbr), "Order #"},
            {std::string(d::Order::custnumbr), "Cust #"},
            {std::string(d::Order::billco), "Company or Contact Name"},
            {std::string(d::Order::ponumbr), "PO #"},
            {std::string(d::Order::itemtotal), "Item Total"},
            {std::string(d::Order::shipco), "Shipco"},
            {std::string(d::Order::shipcity), "Shipcity"}};
}

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter pressed in the
// grid could then click one of them.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    result->setAutoDefault(false);
    return result;
}

} // namespace

PickPkWindow::PickPkWindow(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_controller(g), m_toolkit(toolkit), m_grid(new QTableView(this)) {
    setObjectName("PickPk");
    setWindowTitle(PickPk::kCaption);
    setModal(true);
    resize(780, 400);
    // The model is built over the controller's own list, so the controller has to outlive it. The
    // member order in the class sees to that: m_controller is declared before m_model and
    // destroyed after it.
    m_model = std::make_unique<ui::TableModel>(m_controller.list(), columns());
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab goes on to the buttons
    // The filter gets each key before the table view does; otherwise the view would use letters
    // for its own keyboard search.
    m_grid->installEventFilter(this);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // One width for each entry of columns(), in the same order. They add up to 736 pixels, to
    // which the minimum width below adds the frame and a scroll bar.
    const int widths[] = {24, 76, 64, 60, 176, 70, 76, 100, 90};
    for (int column = 0; column < 9; ++column) {
        m_grid->setColumnWidth(column, widths[column]);
    }
    // Every column in view, the last one too, even once the rows need a scroll bar.
    m_grid->setMinimumWidth(m_grid->horizontalHeader()->length() + 2 * m_grid->frameWidth() +
                            m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.column() == 0) {
            toggleCurrent();
        }
    });

    auto* toggle = button("Toggle Include/Exclude", "toggle", this);
    auto* all = button("Include ALL", "includeAll", this);
    auto* closeButton = button("Close", "close", this);
    auto* step2 = button("Go To Step 2", "step2", this);
    connect(toggle, &QPushButton::clicked, this, [this] { toggleCurrent(); });
    // Including all orders can touch any row, so the whole model is reloaded instead of one record
    // being forgotten.
    connect(all, &QPushButton::clicked, this, [this] {
        act([this] { m_controller.includeAll(); });
        m_model->reload();
    });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(step2, &QPushButton::clicked, this, [this] {
        act([this] { m_controller.goToStep2(); });
        accept();
    });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {toggle, all, closeButton, step2}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    setTabOrder(m_grid, toggle);
    setTabOrder(toggle, all);
    setTabOrder(all, closeButton);
    setTabOrder(closeButton, step2);
    // With an empty list there is no current cell, and toggleCurrent and typeCurrent then return
    // without calling the controller.
    if (m_model->rowCount() > 0) {
        m_grid->setCurrentIndex(m_model->index(0, 0));
    }
    m_grid->setFocus();
}

// The grid is a child widget and is deleted by the base class destructor, after m_model has
// already gone. Detaching it here keeps it from holding a destroyed model in between.
PickPkWindow::~PickPkWindow() {
    m_grid->setModel(nullptr);
}

// The returned function keeps references to g and toolkit and the bare parent pointer, so all
// three must outlive it. Each call builds a new window with its own controller.
std::function<void()> PickPkWindow::opener(shell::Globals& g, ui::Toolkit& toolkit,
                                           QWidget* parent) {
    return [&g, &toolkit, parent] {
        PickPkWindow window(g, toolkit, parent);
        window.exec();
    };
}

void PickPkWindow::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

// In the "X" cell, Y includes the order and Space, Delete or Backspace blanks its flag; any
// other character is refused there. The other cells take no typing: only the flag goes back
// to the orders.
bool PickPkWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        m_grid->currentIndex().column() == 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            return ui::FormDialog::eventFilter(watched, event);
        }
        switch (key->key()) {
        case Qt::Key_Y:
            typeCurrent(true);
            return true;
        case Qt::Key_Space:
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            typeCurrent(false);
            return true;
        default:
            // Arrows and function keys carry no text, and Tab, Enter and Esc carry control
            // characters, so they pass on to the base class and navigation still works.
            if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
                return true;
            }
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// Sets the flag to a given value instead of flipping it, so pressing Y twice leaves the order
// included.
void PickPkWindow::typeCurrent(bool include) {
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid()) {
        return;
    }
    const std::int64_t recno = m_model->recnoAt(at.row());
    act([this, recno, include] { m_controller.typeFlag(recno, include); });
    m_model->forgetRecord(recno);
    m_grid->setCurrentIndex(m_model->index(at.row(), 0));
}

// The flag of the current row changes and its cell keeps the focus.
void PickPkWindow::toggleCurrent() {
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid()) {
        return;
    }
    const std::int64_t recno = m_model->recnoAt(at.row());
    act([this, recno] { m_controller.toggle(recno); });
    m_model->forgetRecord(recno);
    m_grid->setCurrentIndex(m_model->index(at.row(), 0));
    // A click on the toggle button may have taken the focus, and Space would then press the button
    // again instead of reaching the flag cell.
    m_grid->setFocus();
}

} // namespace zentu::printing
