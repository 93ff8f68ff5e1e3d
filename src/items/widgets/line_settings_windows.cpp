/*
 * Puts three windows over the working order lines: a grid edited in place, a read-only help text
 * and a one-digit entry dialog. A grid edit travels from the cell editor or a click to the window,
 * which runs the controller inside action() and then has the table model forget that record. The
 * grid and the help are opened through a static open() that keeps one instance and notes which
 * window was topmost, so that release() can hand activation back to it. The ways out meet in
 * quit() or finish(), where the controller ends its work before the window goes.
 */
#include "items/widgets/line_settings_windows.h"

#include "data/orders.h"
#include "orders/line_booking.h"
#include "ui/table_model.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zentu::items {

namespace {

using Column = ItmDtlLs::Column;

// Keeps the order of ItmDtlLs::columns(), because the window casts grid column numbers straight to
// Column values and matches the editable flags and widths by position.
std::vector<ui::TableColumn> gridColumns() {
    std::vector<ui::TableColumn> columns;
    for (const ItmDtlLs::ColumnDef& column : ItmDtlLs::columns())
        columns.push_back({std::string(column.field), column.heading});
    return columns;
}

// Releases `window`, then activates the window it was opened from, if that is still open.
void releaseBackTo(ui::FormWindow& window, const std::string& openedFrom) {
    ui::Toolkit& toolkit = window.toolkit();
    // The qualified name skips virtual dispatch: both windows' release() overrides call this
    // function, so a plain window.release() would recurse without end.
    window.ui::FormWindow::release();
    if (!openedFrom.empty())
        toolkit.windows.activate(openedFrom);
}

// Does nothing for a window without an MDI frame. The position is clamped at 0 so that a frame
// larger than the area keeps its top left corner in view: in a viewport 800 wide, a frame of 500
// goes to x = 150, and one of 900 to 0 instead of -50.
void centre(ui::FormWindow& window, QMdiArea& area) {
    if (QMdiSubWindow* frame = window.subWindow()) {
        const QSize room = area.viewport()->size();
        frame->move(std::max(0, (room.width() - frame->width()) / 2),
                    std::max(0, (room.height() - frame->height()) / 2));
    }
}

// The grid's editor: what is typed goes to the window when the cell is left, and Esc in a cell
// keeps what was typed and quits the window.
class SettingsDelegate : public QStyledItemDelegate {
public:
    // The window is the delegate's Qt parent and so deletes it; a view does not take ownership of
    // its delegate.
    explicit SettingsDelegate(ItmDtlLsWindow& window)
        : QStyledItemDelegate(&window), m_window(window) {}

    // Skip Waiver shows as a check box on every row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() != static_cast<int>(Column::SkipWaiver)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell is drawn in two passes: first the style's normal item without its text, which
        // keeps the background and selection, then the box on top.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter);
        QStyleOptionButton box;
        // The style gives the indicator's size; only its position is changed, to the middle of the
        // cell.
        box.rect = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box);
        box.rect.moveCenter(option.rect.center());
        // Only the exact text "Y" shows a tick; anything else, an empty cell included, shows an
        // empty box.
        box.state = QStyle::State_Enabled |
                    (index.data().toString() == "Y" ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawControl(QStyle::CE_CheckBox, &box, painter);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            box->setText(index.data().toString());
    }
    // The model argument is left unused on purpose: the text goes through cellEdited(), so the
    // controller decides what is stored.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            m_window.cellEdited(index.row(), index.column(), box->text());
    }

protected:
    // Qt's own handling of Esc would drop the typed text. The order matters here: commitData leads
    // through setModelData() to cellEdited(), so the text reaches the controller before quit()
    // closes it, and the editor is closed while the window is still there.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            auto* widget = static_cast<QWidget*>(editor);
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::NoHint);
            m_window.quit();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    ItmDtlLsWindow& m_window;
};

} // namespace

ItmDtlLsWindow::ItmDtlLsWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               std::function<void()> calculate)
    : ui::FormWindow(toolkit, area, kItmDtlLs), m_controller(g, std::move(calculate)) {
    setObjectName(kItmDtlLs);
    setWindowTitle(ItmDtlLs::kCaption);
    auto* layout = new QVBoxLayout(this);
    // The model works on the shared working lines table, the same one the controller edits by
    // record number.
    m_model = std::make_unique<ui::TableModel>(orders::lines::workingLines(g), gridColumns());
    std::vector<bool> editable;
    // Skip Waiver is kept out of the editable cells even if its definition allows editing, so no
    // text editor opens on it; a click or Space toggles it instead.
    for (const ItmDtlLs::ColumnDef& column : ItmDtlLs::columns())
        editable.push_back(column.editable && column.field != data::OrdItem::skipwaiver);
    m_model->setEditableColumns(editable);
    m_grid = new QTableView(this);
    m_grid->setObjectName("grid");
    ui::setTableModel(*m_grid, *m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->setItemDelegate(new SettingsDelegate(*this));
    // Widths by column position, seven in all. They add up to 696, and with the starting 24 the
    // grid gets a minimum width of 720.
    const int widths[] = {46, 120, 260, 40, 80, 70, 80};
    int width = 24;
    for (int c = 0; c < 7; ++c) {
        m_grid->setColumnWidth(c, widths[c]);
        width += widths[c];
    }
    m_grid->setMinimumSize(width, 320);
    // This filter sees the keys pressed while the grid itself has the focus; keys in an open cell
    // editor go to the delegate's filter.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == static_cast<int>(Column::SkipWaiver))
            toggleSkipWaiver(index.row());
    });
    layout->addWidget(m_grid);
    m_quit = new QPushButton(ItmDtlLs::kQuitCaption, this);
    m_quit->setObjectName("Quit");
    m_quit->setAutoDefault(false);
    connect(m_quit, &QPushButton::clicked, this, [this] { quit(); });
    layout->addWidget(m_quit);
    m_grid->setFocus();
}

// m_model is a member and is destroyed before the QWidget base deletes the child grid, so the grid
// must let go of it here.
ItmDtlLsWindow::~ItmDtlLsWindow() {
    // The grid goes before its model.
    m_grid->setModel(nullptr);
}

// Called by the delegate when an editor commits. A row outside the model is ignored. The row is
// turned into a record number before the action, and that number serves both the controller and
// the model, so neither depends on the row's position afterwards.
void ItmDtlLsWindow::cellEdited(int row, int column, const QString& typed) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const std::int64_t recno = m_model->recnoAt(row);
    const std::string text = typed.toStdString();
    action([&] { m_controller.cellLeft(recno, static_cast<Column>(column), text); });
    // Comes after the action, so that what the model held for this record from before the edit is
    // not kept.
    m_model->forgetRecord(recno);
}

// The new value is the opposite of what the grid shows: "Y" sends false, and any other text, blank
// included, sends true.
void ItmDtlLsWindow::toggleSkipWaiver(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    const std::int64_t recno = m_model->recnoAt(row);
    const bool ticked =
        m_model->index(row, static_cast<int>(Column::SkipWaiver)).data().toString() == "Y";
    action([&] { m_controller.skipWaiver(recno, !ticked); });
    m_model->forgetRecord(recno);
}

void ItmDtlLsWindow::release() {
    releaseBackTo(*this, m_openedFrom);
}

// The guard makes a second call harmless to the controller, for instance a close event that
// arrives after Quit has been pressed. Calculate was handed to the controller at construction, so
// the window does not call it here itself.
void ItmDtlLsWindow::quit() {
    if (m_controller.closed())
        return;
    action([this] { m_controller.quit(); });
    release();
}

// Returning true stops the grid from also acting on the key, such as Space changing the selection.
// With no current cell the column is -1, so Space falls through to the base class.
bool ItmDtlLsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex at = m_grid->currentIndex();
        if (key == Qt::Key_Escape) {
            quit();
            return true;
        }
        if (key == Qt::Key_Space && at.column() == static_cast<int>(Column::SkipWaiver)) {
            toggleSkipWaiver(at.row());
            return true;
        }
    }
    return ui::FormWindow::eventFilter(watched, event);
}

// The event is refused so that Qt does not close the window by itself; quit() lets the controller
// finish and then releases it.
void ItmDtlLsWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    quit();
}

// At most one settings window is open under its name. When one exists it is only brought forward,
// and the `calculate` passed in is dropped.
void ItmDtlLsWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                          std::function<void()> calculate) {
    if (toolkit.windows.isOpen(kItmDtlLs)) {
        toolkit.windows.activate(kItmDtlLs);
        return;
    }
    // Read before the new window is created and shown; later the topmost name could be the new
    // window's own, and release() would have nothing to go back to.
    const std::string openedFrom = toolkit.windows.topmostName();
    auto* window = new ItmDtlLsWindow(g, toolkit, area, std::move(calculate));
    window->m_openedFrom = openedFrom;
    window->show();
    // Centred after show(), when the frame has its size on screen.
    centre(*window, area);
    window->activate();
}

// The help text is fetched from the controller once, here. The controller also receives the Esc
// trap, the toolkit's key traps and the callback, so it is the controller, not a key filter in
// this class, that deals with Esc.
LnItmHlpWindow::LnItmHlpWindow(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                               HelpEscTrap& trap, std::function<void()> closeActiveWin)
    : ui::FormWindow(toolkit, area, kLnItmHlp),
      m_controller(g, trap, toolkit.keyTraps, std::move(closeActiveWin)) {
    setObjectName(kLnItmHlp);
    setWindowTitle(LnItmHlp::kCaption);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(QString::fromStdString(m_controller.text()), this);
    m_text->setObjectName("lnitem");
    m_text->setReadOnly(true);
    m_text->setMinimumSize(520, 360);
    layout->addWidget(m_text);
    m_quit = new QPushButton("Quit", this);
    m_quit->setObjectName("Quit");
    m_quit->setAutoDefault(false);
    connect(m_quit, &QPushButton::clicked, this, [this] { quit(); });
    layout->addWidget(m_quit);
}

void LnItmHlpWindow::release() {
    releaseBackTo(*this, m_openedFrom);
}

// The controller quits before release(), so it can end its work while the window still exists.
void LnItmHlpWindow::quit() {
    action([this] { m_controller.quit(); });
    release();
}

void LnItmHlpWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    quit();
}

void LnItmHlpWindow::open(shell::Globals& g, ui::Toolkit& toolkit, QMdiArea& area,
                          HelpEscTrap& trap, std::function<void()> closeActiveWin) {
    if (toolkit.windows.isOpen(kLnItmHlp)) {
        toolkit.windows.activate(kLnItmHlp);
        return;
    }
    // As for the settings window, the name is noted before the help itself can become the topmost
    // window.
    const std::string openedFrom = toolkit.windows.topmostName();
    auto* window = new LnItmHlpWindow(g, toolkit, area, trap, std::move(closeActiveWin));
    window->m_openedFrom = openedFrom;
    window->show();
    centre(*window, area);
    window->activate();
}

AddendumDialog::AddendumDialog(shell::Globals& g, ui::Toolkit& toolkit, QWidget* parent)
    : ui::FormDialog(parent), m_toolkit(toolkit), m_controller(g) {
    setObjectName(kAddendum);
    setModal(true);
    setWindowTitle(Addendum::kCaption);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(Addendum::kLabel, this));
    m_digit = new QLineEdit(this);
    m_digit->setObjectName("addendum");
    m_digit->setMaxLength(1);
    // The "?" lets the box be empty, so a digit can be deleted as well as replaced.
    m_digit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]?"), m_digit));
    // Zero stands for no number and leaves the box empty; a stored 7.0 shows as "7".
    const double number = m_controller.number();
    if (number != 0)
        m_digit->setText(QString::number(static_cast<int>(number)));
    m_digit->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText(), so showing the stored number
    // does not send it back. Each change goes to the controller at once, an emptied box included,
    // so finish() has no text to collect.
    connect(m_digit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_toolkit.actions.run([this, text] { m_controller.typed(text.toStdString()); });
    });
    layout->addWidget(m_digit);
    m_done = new QPushButton("DONE", this);
    m_done->setObjectName("DONE");
    m_done->setAutoDefault(false);
    m_done->installEventFilter(this);
    connect(m_done, &QPushButton::clicked, this, [this] { finish(); });
    layout->addWidget(m_done);
    m_digit->setFocus();
    m_digit->selectAll();
}

// Shared by DONE, Enter, Esc and reject(), so there is no path that cancels the entry. The
// controller is done before accept() ends the dialog.
void AddendumDialog::finish() {
    m_controller.done();
    accept();
}

// Installed on both the box and the button, so the keys work from either. Returning true keeps the
// key from travelling on to the dialog, where Esc would lead to finish() a second time.
bool AddendumDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter, and Esc with or without Shift, Ctrl or Alt, are DONE.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish();
            return true;
        }
    }
    return ui::FormDialog::eventFilter(watched, event);
}

} // namespace zentu::items
