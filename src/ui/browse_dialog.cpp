/*
 * Shows a table in a modal grid and sends cell edits to per-column actions. The constructor splits
 * the columns into what the model displays, which of them are editable and the actions themselves,
 * all indexed by column position. A typed value reaches BrowseModel::setData(), which runs the
 * action through the toolkit's wrapper and has the row redrawn. After closing, recnoUnderCursor()
 * translates the grid's current row into a record number.
 */
#include "ui/browse_dialog.h"

#include "ui/table_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zentu::ui {

namespace {

// The browse's model: a typed cell goes to its column's edit action through the action
// wrapper, and the row is read again afterwards.
class BrowseModel : public TableModel {
public:
    BrowseModel(engine::OpenTable& source, std::vector<TableColumn> columns,
                std::vector<BrowseDialog::Column> edits, Toolkit& toolkit)
        : TableModel(source, std::move(columns)), m_edits(std::move(edits)), m_toolkit(toolkit) {}

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // The column index picks the action, so `m_edits` must keep the order of the columns given
        // to the base model.
        const auto& edit = m_edits.at(static_cast<std::size_t>(index.column())).edit;
        if (!edit)
            return false;
        // The record number is taken before the action runs and is used again afterwards, so the
        // same record is forgotten even if the action changes the table.
        const std::int64_t recno = recnoAt(index.row());
        const std::string text = value.toString().toStdString();
        const bool done = m_toolkit.actions.run([&] { edit(recno, text); });
        // Done after a failed edit too, since the action may have changed the record before it
        // threw.
        forgetRecord(recno);
        // The whole row is announced because an action may change fields other than the one typed
        // into.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return done;
    }

private:
    std::vector<BrowseDialog::Column> m_edits;
    Toolkit& m_toolkit;
};

} // namespace

BrowseDialog::BrowseDialog(const std::string& caption, engine::OpenTable& table,
                           std::vector<Column> columns, Toolkit& toolkit, QWidget* parent)
    : FormDialog(parent), m_grid(new QTableView(this)) {
    setObjectName("browse");
    setModal(true);
    setWindowTitle(QString::fromStdString(caption));
    resize(640, 420);
    std::vector<TableColumn> shown;
    std::vector<bool> editable;
    for (const Column& column : columns) {
        shown.push_back({column.field, column.heading});
        editable.push_back(static_cast<bool>(column.edit));
    }
    // `columns` is moved away here, so the loop above must already have copied the fields and
    // headings and noted which columns have an action.
    m_model = std::make_unique<BrowseModel>(table, shown, std::move(columns), toolkit);
    m_model->setEditableColumns(editable);
    m_grid->setObjectName("grid");
    setTableModel(*m_grid, *m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::SelectedClicked);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    // Key presses go to the focused grid before the dialog, so Ctrl+W has to be caught by a filter
    // on the grid.
    m_grid->installEventFilter(this);
}

BrowseDialog::~BrowseDialog() {
    // The grid goes before its model.
    m_grid->setModel(nullptr);
}

std::optional<std::int64_t> BrowseDialog::recnoUnderCursor() const {
    if (m_model->rowCount() == 0)
        return std::nullopt;
    const QModelIndex at = m_grid->currentIndex();
    // An invalid current index means no cell is current, and row 0 exists because the empty case
    // has already returned.
    return m_model->recnoAt(at.isValid() ? at.row() : 0);
}

bool BrowseDialog::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+W closes from the grid and from a cell being typed in (its keys reach the grid).
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are compared for equality, so Ctrl+Shift+W does not close the browse.
        if (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier) {
            done(QDialog::Accepted);
            return true;
        }
    }
    // Everything else must be passed on: the base filter marks the grid as form-filtered, and the
    // application's key filter then leaves Enter to this path.
    return FormDialog::eventFilter(watched, event);
}

} // namespace zentu::ui
