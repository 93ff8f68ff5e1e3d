/*
 * Shows the orders of a date range and takes payments on them in a grid. MstrPayWindow holds the
 * dates and buttons and opens or closes the grid window when its controller calls back;
 * MPayFrmWindow and DevPayList both show the work area kMstrPayAlias through a PaymentsModel. A
 * typed cell goes from the model to the controller, and the row is then read again. In
 * MPayFrmWindow the controller also answers with a Move, which follow() turns into the next cell.
 * A grid must let go of its model before that model is destroyed, which fixes the order of
 * closing.
 */
#include "posting/widgets/multi_pay_windows.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "data/orders.h"
#include "data/posting.h"
#include "ui/bound_controls.h"
#include "ui/table_model.h"

#include <cstdio>

namespace zentu::posting {

namespace {

namespace Hdr = data::Order;
namespace M = data::MstrPay;

// Positions in gridColumns(), counted from 0: "Ended" is 0, so "Payment" is 6 and "Check #" is 9.
// Moving a column there means changing these, the editable flags and the widths as well.
constexpr int kPayment = 6;
constexpr int kBalance = 7;
constexpr int kPaidBy = 8;
constexpr int kCheck = 9;

QPushButton* makeButton(const char* caption, const char* name, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(name);
    // A push button in a dialog is otherwise an auto-default one, and Enter pressed in a date box
    // could press it.
    result->setAutoDefault(false);
    return result;
}

// Only Shift, Alt and Ctrl are tested, so other modifier flags, such as the keypad's, do not
// matter.
bool plainKey(const QKeyEvent* key) {
    return (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) == 0;
}

// A "D" beside a date box: a click or a right-click says what it means.
class DLabel : public QLabel {
public:
    DLabel(std::function<void()> note, QWidget* parent) : QLabel("D", parent), m_note(note) {}

protected:
    void mousePressEvent(QMouseEvent*) override { m_note(); }

private:
    std::function<void()> m_note;
};

// A grid whose typed cells go to the window's controller, on the rows that take entries; the
// row is read again afterwards, so the grid shows what the record now holds.
class PaymentsModel : public ui::TableModel {
public:
    using Edit = std::function<void(std::int64_t recno, int column, const std::string& text)>;
    PaymentsModel(engine::OpenTable& source, std::vector<ui::TableColumn> columns,
                  std::function<bool(std::int64_t)> takesEntry, Edit edit)
        : ui::TableModel(source, std::move(columns)), m_takesEntry(std::move(takesEntry)),
          m_edit(std::move(edit)) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags result = ui::TableModel::flags(index);
        // The row is asked about only when its column is editable at all, so the callback is not
        // run for the other cells.
        if ((result & Qt::ItemIsEditable) && !m_takesEntry(recnoAt(index.row())))
            result &= ~Qt::ItemIsEditable;
        return result;
    }

    // Returns true even when the controller did not accept the entry: the record is forgotten and
    // read again, so the cell falls back to what is stored. The whole row is reported as changed
    // because an entry in one column can alter others.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        const std::int64_t recno = recnoAt(index.row());
        m_edit(recno, index.column(), value.toString().trimmed().toStdString());
        forgetRecord(recno);
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }

private:
    std::function<bool(std::int64_t)> m_takesEntry;
    Edit m_edit;
};

// Enter in a cell being typed in writes it and then leaves the next step to the window.
class EnterDelegate : public QStyledItemDelegate {
public:
    EnterDelegate(std::function<void()> entered, QObject* parent)
        : QStyledItemDelegate(parent), m_entered(std::move(entered)) {}

protected:
    // Replaces the base delegate's own handling of Enter. The text must be committed first, which
    // runs setData, and the editor closed next, so that m_entered finds the stored value and can
    // move the current cell. NoHint keeps the view from choosing a next cell itself, and returning
    // true stops the key there.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* widget = qobject_cast<QWidget*>(editor);
                emit commitData(widget);
                emit closeEditor(widget, QAbstractItemDelegate::NoHint);
                m_entered();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    std::function<void()> m_entered;
};

// The order here is the column numbering used by the constants at the top, the editable flags and
// the width table.
std::vector<ui::TableColumn> gridColumns() {
    return {{std::string(Hdr::instoredt), "Ended"}, {std::string(Hdr::ordernumbr), "Order #"},
            {std::string(Hdr::status), "Status"},   {std::string(Hdr::billco), "Company"},
            {std::string(Hdr::billln), "Lastname"}, {std::string(M::due), "Due"},
            {std::string(Hdr::payment), "Payment"}, {std::string(Hdr::balance), "Balance"},
            {std::string(Hdr::typepay), "Paid by"}, {std::string(Hdr::cnum), "Check #"}};
}

void setUpGrid(QTableView& grid, ui::TableModel& model) {
    ui::setTableModel(grid, model);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on an editable cell opens its editor at once, as do the edit key and a double click.
    // Cells whose flags lack ItemIsEditable ignore all three.
    grid.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::DoubleClicked);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(20);
}

// Drops commas and dollar signs before the conversion, since atof stops at the first character it
// cannot use: "$1,250.50" becomes 1250.50, where the raw text would give 0. Empty text or text
// without a leading number gives 0.
double typedAmount(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ',' && c != '$')
            digits += c;
    return std::atof(digits.c_str());
}

} // namespace

// ---- MstrPayWindow ----------------------------------------------------------------------------

MstrPayWindow::MstrPayWindow(MstrPay& controller, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_controller(controller), m_toolkit(toolkit),
      m_start(new ui::BoundLineEdit(ui::Binding::global(controller.startBox(), "start"),
                                    toolkit.actions, ui::TextFormat::Date, this)),
      m_end(new ui::BoundLineEdit(ui::Binding::global(controller.endBox(), "end"),
                                  toolkit.actions, ui::TextFormat::Date, this)) {
    setObjectName("MstrPay");
    setWindowTitle(kMstrPayCaption);
    setModal(true);
    // The controller decides when the grid appears and goes; these callbacks are in place before
    // opened() is run from the first show.
    m_controller.attachGrid([this](MstrPay&) { openGrid(); }, [this] { closeGrid(); });

    auto* dates = new QGridLayout;
    const auto addDate = [&](int row, const char* caption, ui::BoundLineEdit* box,
                             const char* name) {
        box->setObjectName(name);
        box->setSelectOnEntry(true);
        // The right button opens the calendar in eventFilter, so the edit menu Qt would show on it
        // is turned off.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->installEventFilter(this);
        box->refresh();
        dates->addWidget(new QLabel(caption, this), row, 0);
        dates->addWidget(box, row, 1);
        auto* d = new DLabel([this] { act([this] { m_controller.dNote(); }); }, this);
        d->setObjectName(QString(name) + "D");
        dates->addWidget(d, row, 2);
    };
    addDate(0, "Events Ending on ", m_start, "start");
    addDate(1, "through ", m_end, "end");

    auto* buttons = new QGridLayout;
    const struct {
        const char* caption;
        const char* name;
        void (MstrPay::*press)();
    } pressed[] = {{"Refresh Data", "refresh", &MstrPay::refreshData},
                   {"Post Payments and Refresh Data", "post", &MstrPay::postPayments},
                   {"Show by Order#", "byorder", &MstrPay::showByOrder},
                   {"Show by Co/Ln", "bycoln", &MstrPay::showByCoLn},
                   {"Print Report", "print", &MstrPay::printReport},
                   {"Show for Dev", "dev", &MstrPay::showForDev}};
    int n = 0;
    for (const auto& b : pressed) {
        QPushButton* button = makeButton(b.caption, b.name, this);
        // Two buttons to a row: the third entry has n = 2 and lands in row 1, column 0.
        buttons->addWidget(button, n / 2, n % 2);
        ++n;
        // The member pointer is copied into the lambda because the table is local to the
        // constructor. Both date boxes are read again after every press, as an action may have
        // changed the dates behind them.
        connect(button, &QPushButton::clicked, this, [this, press = b.press] {
            act([&] { (m_controller.*press)(); });
            m_start->refresh();
            m_end->refresh();
        });
    }
    button("dev")->setVisible(m_controller.showsForDev());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);
}

// The grid would otherwise outlive this body as a child widget, with its model still on the work
// area; closing it here lets go of the table first.
MstrPayWindow::~MstrPayWindow() {
    closeGrid();
}

void MstrPayWindow::run(MstrPay& controller, ui::Toolkit& toolkit, QWidget* parent) {
    // The window lives on the stack: exec() returns only once it is closed, and the destructor
    // then releases the grid.
    MstrPayWindow window(controller, toolkit, parent);
    window.exec();
}

// Looks the button up by the object name given in makeButton and returns null for a name that no
// button carries.
QPushButton* MstrPayWindow::button(const char* name) const {
    return findChild<QPushButton*>(name);
}

void MstrPayWindow::act(const std::function<void()>& action) {
    m_toolkit.actions.run(action);
}

void MstrPayWindow::showEvent(QShowEvent* event) {
    ui::FormDialog::showEvent(event);
    // A window can be shown more than once, but the controller's opened() is to run for the first
    // show only. The flag is set before the timer fires, so a second show in between starts
    // nothing.
    if (m_opened)
        return;
    m_opened = true;
    // Once the form is up and has the keyboard, so that a grid it opens takes it.
    QTimer::singleShot(0, this, [this] { act([this] { m_controller.opened(); }); });
}

// Accepting, rejecting and closing a visible dialog all come through done(), so this one place
// tells the controller, and it does so before the dialog is hidden.
void MstrPayWindow::done(int result) {
    act([this] { m_controller.closed(); });
    ui::FormDialog::done(result);
}

// Any earlier grid gives up its table before the new one opens on the same work area, so two
// models do not stand on it together.
void MstrPayWindow::openGrid() {
    closeGrid();
    // The form is modal, and Qt leaves a modal dialog's own child windows usable; with another
    // parent the grid would be blocked.
    m_grid = new MPayFrmWindow(m_controller, m_toolkit, this);
    m_grid->show();
    m_grid->activateWindow();
    // Opened while the form itself is being shown (the form reopens on its rows), the grid
    // takes the keyboard once the form has had its own activation.
    QTimer::singleShot(0, m_grid, [grid = m_grid] {
        if (grid) {
            grid->raise();
            grid->activateWindow();
        }
    });
}

void MstrPayWindow::closeGrid() {
    if (m_grid)
        m_grid->releaseTable();
}

// Handles both date boxes. A right-click or a plain D opens the calendar, and returning true keeps
// the letter out of the box. D with Shift, Alt or Ctrl goes on to the box as usual.
bool MstrPayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_start || watched == m_end) {
        const bool start = watched == m_start;
        bool calendar = false;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            calendar = true;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            calendar = key->key() == Qt::Key_D && plainKey(key);
        }
        if (calendar) {
            // What was typed counts before the calendar opens on it.
            static_cast<ui::BoundLineEdit*>(watched)->commit();
            act([&] { start ? m_controller.pickStart() : m_controller.pickEnd(); });
            // Both boxes are read again, not just the one clicked, so that a pick that moves the
            // other date shows too.
            m_start->refresh();
            m_end->refresh();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- MPayFrmWindow ----------------------------------------------------------------------------

MPayFrmWindow::MPayFrmWindow(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_controller(form.globals(), form.services()), m_toolkit(toolkit),
      m_grid(new QTableView(this)), m_total(new QLineEdit(this)) {
    setObjectName("MPayFrm");
    setWindowTitle(kMPayFrmCaption);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 440);
    engine::OpenTable& rows = form.globals().workAreas().required(kMstrPayAlias, "MPayFrm");
    m_model = std::make_unique<PaymentsModel>(
        rows, gridColumns(),
        [this](std::int64_t recno) {
            // Starts as false, so a row counts as closed to entry if the action ends before the
            // controller has answered.
            bool takes = false;
            m_toolkit.actions.run([&] { takes = m_controller.takesEntry(recno); });
            return takes;
        },
        [this](std::int64_t recno, int column, const std::string& text) {
            m_toolkit.actions.run([&] {
                if (column == kPayment)
                    m_controller.paymentLeft(recno, typedAmount(text));
                else if (column == kCheck)
                    m_controller.checkNumberEntered(recno, text);
            });
            refreshTotal();
        });
    // Only Payment and Check # can be typed into. "Paid by" is left out because eventFilter
    // catches its keys and sends them to choosePaidBy. The model narrows this further row by row
    // through takesEntry.
    m_model->setEditableColumns(
        {false, false, false, false, false, false, true, false, false, true});
    // A statdigit of 8 or more colours the row yellow: 7 stays white, 8 turns yellow.
    m_model->setRowBackground([](const engine::OpenTable& row) -> std::optional<QColor> {
        return row.number(M::statdigit) >= 8 ? QColor(Qt::yellow) : QColor(Qt::white);
    });
    m_grid->setObjectName("grid");
    setUpGrid(*m_grid, *m_model);
    // Every column in view, the company widest.
    const int widths[] = {78, 60, 66, 130, 90, 66, 66, 66, 76, 64};
    for (int column = 0; column < 10; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_grid->setItemDelegate(new EnterDelegate([this] { enterPressed(); }, m_grid));
    // Keys arrive at the view itself but mouse presses at its viewport, so the filter is needed on
    // both.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_total->setObjectName("total");
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);
    m_total->setAlignment(Qt::AlignRight);
    m_total->setFixedWidth(100);
    // The selection model exists only once the view has its model, so this has to follow
    // setUpGrid. It also comes before the first goTo, whose move cellEntered ignores.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) { cellEntered(now); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(new QLabel("Total ", this));
    bottom->addWidget(m_total);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);
    refreshTotal();
    if (m_model->rowCount() > 0)
        goTo(0, kPayment);
}

// m_model is a member and is destroyed before the child widgets are, so the view must drop it
// here, while both still exist.
MPayFrmWindow::~MPayFrmWindow() {
    m_grid->setModel(nullptr);
}

ui::TableModel& MPayFrmWindow::model() const {
    return *m_model;
}

// Detaches the view, then destroys the model, so nothing here reads the work area any more. The
// window itself goes later, through the event loop, so that a handler still running on it can
// return; until then m_model is null, which is what the null tests in other methods look for.
void MPayFrmWindow::releaseTable() {
    m_grid->setModel(nullptr);
    m_model.reset();
    hide();
    deleteLater();
}

void MPayFrmWindow::setVisible(bool visible) {
    // Not the dialogs' fitting to the form it stands over: showEvent fits it to the main window.
    if (visible && !isVisible())
        m_grid->setFocus(Qt::OtherFocusReason);
    QDialog::setVisible(visible);
}

void MPayFrmWindow::showEvent(QShowEvent* event) {
    // It stands over the payments form, which is small, so it takes the room of the window the
    // form opens over (the main window), not the form's.
    QDialog::showEvent(event);
    const QWidget* form = parentWidget();
    const QWidget* over = form && form->parentWidget() ? form->parentWidget()->window() : nullptr;
    // With no window above the form, the free area of the screen serves instead.
    const QRect room = over ? over->frameGeometry()
                            : (screen() ? screen()->availableGeometry() : QRect());
    if (room.isEmpty())
        return;
    // The size of the title bar and borders, which resize() does not count but the room must hold.
    // With room 800 by 600 and a frame of 16 by 39, the limit is 784 by 561, so 800 by 440 shrinks
    // to 784 by 440; the window is then placed 0 across and 60 down. It is never enlarged.
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(room.size() - frame));
    move(room.topLeft() + QPoint((room.width() - frameGeometry().width()) / 2,
                                 (room.height() - frameGeometry().height()) / 2));
}

// The sum comes from the controller, not from the rows the grid has read. It is shown with two
// decimals and no thousands separator: 1234.5 gives "1234.50".
void MPayFrmWindow::refreshTotal() {
    double total = 0;
    m_toolkit.actions.run([&] { total = m_controller.total(); });
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", total);
    m_total->setText(text);
}

// The cached record has to be forgotten before dataChanged, or the view would repaint the old
// values. A record with no row in the model repaints nothing.
void MPayFrmWindow::refreshRow(std::int64_t recno) {
    if (!m_model)
        return;
    m_model->forgetRecord(recno);
    if (const std::optional<int> row = m_model->rowOf(recno))
        emit m_model->dataChanged(m_model->index(*row, 0),
                                  m_model->index(*row, m_model->columnCount() - 1));
}

// Moves the cursor without the effects of entering a cell: setCurrentIndex emits currentChanged
// before it returns, and m_moving makes cellEntered ignore it. Callers that do want those effects
// call cellEntered themselves afterwards.
void MPayFrmWindow::goTo(int row, int column) {
    m_moving = true;
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_moving = false;
}

// Carries out the controller's answer for a record: repaints its row, then moves the cursor. The
// row is looked up by record number, not taken from the current cell, and nothing moves if the
// record has no row.
void MPayFrmWindow::follow(std::int64_t recno, MPayFrm::Move move) {
    refreshRow(recno);
    const std::optional<int> row = m_model->rowOf(recno);
    if (!row)
        return;
    switch (move) {
    case MPayFrm::Move::Stay:
        break;
    case MPayFrm::Move::PaidBy:
        goTo(*row, kPaidBy);
        // goTo has kept cellEntered quiet, so it is called here to let the pick list open. That
        // can lead back into follow() through choosePaidBy with the next move.
        cellEntered(m_grid->currentIndex());
        break;
    case MPayFrm::Move::CheckNumber:
        goTo(*row, kCheck);
        break;
    case MPayFrm::Move::NextPayment:
        // The next row may not be read yet, so the model is asked to read that far first. From row
        // 4 the cursor goes to Payment in row 5; if there is no such row it stays where it is.
        if (m_model->readTo(*row + 1))
            goTo(*row + 1, kPayment);
        break;
    }
}

// Serves Enter both from a cell editor, after its text is written, and from the grid with no
// editor open. In columns other than Payment and Check # it does nothing.
void MPayFrmWindow::enterPressed() {
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid() || !m_model)
        return;
    if (at.column() == kPayment) {
        goTo(at.row(), kPaidBy);
        cellEntered(m_grid->currentIndex());
    } else if (at.column() == kCheck) {
        // Enter ends the row.
        const std::int64_t recno = m_model->recnoAt(at.row());
        MPayFrm::Move move = MPayFrm::Move::Stay;
        // An edited number has already reached the controller through setData, which drops the
        // returned Move. This call passes the text the cell now shows in order to get that Move.
        m_toolkit.actions.run([&] { move = m_controller.checkNumberEntered(recno, m_model->data(at).toString().trimmed().toStdString()); });
        follow(recno, move);
    }
}

// Runs when the user moves the current cell by key or mouse. Columns 0 to 5 lead to Payment and
// Balance leads to "Paid by"; Payment and Check # keep the cursor. On "Paid by" the controller
// says whether the pick list opens at once.
void MPayFrmWindow::cellEntered(const QModelIndex& now) {
    if (m_moving || !now.isValid() || !m_model)
        return;
    // The cells that take no entry hand the cursor on.
    if (now.column() < kPayment) {
        goTo(now.row(), kPayment);
        return;
    }
    if (now.column() == kBalance) {
        // This move is silent, so arriving from Balance does not open the pick list by itself.
        goTo(now.row(), kPaidBy);
        return;
    }
    if (now.column() == kPaidBy) {
        bool opens = false;
        const std::int64_t recno = m_model->recnoAt(now.row());
        m_toolkit.actions.run([&] { opens = m_controller.opensPickListOnEntry(recno); });
        if (opens)
            choosePaidBy(now, {});
    }
}

// An empty `typed` means a click, Enter or entry into the cell; otherwise it is the one character
// pressed, for the controller to choose by.
void MPayFrmWindow::choosePaidBy(const QModelIndex& at, const std::string& typed) {
    const std::int64_t recno = m_model->recnoAt(at.row());
    MPayFrm::Move move = MPayFrm::Move::Stay;
    m_toolkit.actions.run([&] { move = m_controller.choosePaidBy(recno, typed); });
    follow(recno, move);
    if (move == MPayFrm::Move::Stay)
        refreshRow(recno);
}

bool MPayFrmWindow::eventFilter(QObject* watched, QEvent* event) {
    // After releaseTable the filters are still installed and events can still arrive, with no
    // model to serve them.
    if (!m_model)
        return ui::FormDialog::eventFilter(watched, event);
    // Keys typed into a cell's editor go to the editor, not here.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex at = m_grid->currentIndex();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (at.isValid() && at.column() == kPaidBy) {
            const QString text = key->text();
            // Accepts one character from space to 'z' without Ctrl or Alt: "C", "5" and "z" count,
            // while "{" and accented letters do not. Arrow keys carry no text and so pass on to
            // the grid.
            const bool typed = text.size() == 1 && text[0] >= QChar(' ') && text[0] <= QChar('z') &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (typed || enter) {
                choosePaidBy(at, typed ? text.toStdString() : std::string());
                return true;
            }
            return ui::FormDialog::eventFilter(watched, event);
        }
        // Enter on a cell that is not being edited; with an editor open, EnterDelegate makes the
        // same call.
        if (at.isValid() && enter && (at.column() == kPayment || at.column() == kCheck)) {
            enterPressed();
            return true;
        }
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = m_grid->indexAt(mouse->position().toPoint());
        // A right-click on Payment pays the order under the mouse, which need not be the current
        // row. The total is refreshed before follow() moves the cursor, as a pick list may open on
        // the way.
        if (at.isValid() && at.column() == kPayment && mouse->button() == Qt::RightButton) {
            const std::int64_t recno = m_model->recnoAt(at.row());
            MPayFrm::Move move = MPayFrm::Move::Stay;
            m_toolkit.actions.run([&] { move = m_controller.payInFull(recno); });
            refreshTotal();
            follow(recno, move);
            return true;
        }
        if (at.isValid() && at.column() == kPaidBy) {
            // The silent move makes the clicked cell current without cellEntered opening the list
            // as well. Returning true then keeps the view from handling the press a second time.
            goTo(at.row(), kPaidBy);
            choosePaidBy(at, {});
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

// ---- DevPayList -------------------------------------------------------------------------------

DevPayList::DevPayList(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_controller(form.globals(), form.services()),
      m_grid(new QTableView(this)) {
    setObjectName("DevPayList");
    setWindowTitle(QString::fromStdString(form.devTitle()));
    setModal(true);
    resize(800, 440);
    engine::OpenTable& rows = form.globals().workAreas().required(kMstrPayAlias, "MstrPay");
    // This grid has its own numbering: Payment is column 3 and "Paid By" is 4, so the constants at
    // the top do not apply. "Paid By" is typed here as text instead of being chosen from the pick
    // list, and the Move answers are not used.
    m_model = std::make_unique<PaymentsModel>(
        rows,
        std::vector<ui::TableColumn>{{std::string(Hdr::ordernumbr), "Order#"},
                                     {std::string(Hdr::billln), "Lastname"},
                                     {std::string(Hdr::ordtot), "Amount"},
                                     {std::string(Hdr::payment), "payment"},
                                     {std::string(Hdr::typepay), "Paid By"},
                                     {std::string(Hdr::balance), "balance"},
                                     {std::string(Hdr::confirmed), "Confirmed"},
                                     {std::string(Hdr::eventst), "Starts"},
                                     {std::string(Hdr::eventen), "Ends"}},
        [this, &toolkit](std::int64_t recno) {
            bool takes = false;
            toolkit.actions.run([&] { takes = m_controller.takesEntry(recno); });
            return takes;
        },
        [this, &toolkit](std::int64_t recno, int column, const std::string& text) {
            toolkit.actions.run([&] {
                if (column == 3)
                    m_controller.paymentLeft(recno, typedAmount(text));
                else if (column == 4)
                    m_controller.paidByTyped(recno, text);
            });
        });
    m_model->setEditableColumns({false, false, false, true, true, false, false, false, false});
    m_grid->setObjectName("grid");
    setUpGrid(*m_grid, *m_model);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
}

// As in MPayFrmWindow, the model goes before the child view, so the view is detached first.
DevPayList::~DevPayList() {
    m_grid->setModel(nullptr);
}

void DevPayList::run(MstrPay& form, ui::Toolkit& toolkit, QWidget* parent) {
    // The model's callbacks hold the toolkit by reference, which holds good because the list ends
    // inside this call.
    DevPayList list(form, toolkit, parent);
    list.exec();
}

} // namespace zentu::posting
