// A read-only grid model over an open table, in the table's current order, that reads only
// what the grid shows.
//
// When the model is made (and at reload()) it reads the record numbers of the table's order
// once (OpenTable::recordNumbersInOrder: the tag, its filter, the deleted-record setting and the
// work area's filter); a row's fields are read when the grid first asks for them, from a
// reading work area of its own, so painting the grid never moves the caller's record pointer.
// The caller's current record is read from the caller's work area, so a change pending there
// shows. Rows read are kept until reload() or forgetRow(); a change written elsewhere shows
// after either.
//
// Texts show trimmed on the right, numbers with their field's decimals, dates as MM/DD/YYYY,
// logical fields as "Y" or "N", a memo's first line.
//
// For a grid that edits its table (the items window's lines): a row's background can be worked
// out from its record when the row is read (setRowBackground), a changed record is forgotten by
// its record number (forgetRecord), and columns can be marked editable, which only changes the
// flags the view sees: the typing itself goes to the window's controller, which writes the
// table.
#pragma once

#include "engine/open_table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

class QTableView;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentu::ui {

struct TableColumn {
    std::string field;
    std::string heading;
};

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Requires: `source` outlives the model and every column names one of its fields.
    TableModel(engine::OpenTable& source, std::vector<TableColumn> columns,
               QObject* parent = nullptr);
    ~TableModel() override;

    // Reads the record numbers again in the source's order as it now stands and forgets every
    // row read.
    void reload();
    void forgetRow(int row);
    // Forgets the row showing `recno`, if one does.
    void forgetRecord(std::int64_t recno);

    // The background of a row from its record, read with the row; none: the view's own.
    using RowBackground = std::function<std::optional<QColor>(const engine::OpenTable& record)>;
    void setRowBackground(RowBackground background);
    void setEditableColumns(std::vector<bool> editable);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    engine::OpenTable& source() const { return m_source; }
    // Requires: 0 <= row < rowCount().
    std::int64_t recnoAt(int row) const;
    // The row showing `recno`; none when the order does not show it.
    std::optional<int> rowOf(std::int64_t recno) const;
    // Seeks `key` in the source's order as a key value (no pattern characters): the row of the
    // first record whose key begins with it, with the source on that record; none, with the
    // source at eof, when no key begins with it. Requires: the source has an order.
    std::optional<int> seekRow(const engine::Value& key);

    // Records read for showing since the model was made: what a test or a benchmark counts to
    // tell a lazy grid from one that reads the whole table.
    std::int64_t recordsRead() const { return m_recordsRead; }

private:
    struct ShownRow {
        QStringList texts;
        std::optional<QColor> background;
    };
    const ShownRow& row(int row) const;
    QString shown(const engine::OpenTable& table, const engine::FieldDef& field) const;

    engine::OpenTable& m_source;
    std::unique_ptr<engine::OpenTable> m_reader;
    std::vector<TableColumn> m_columns;
    std::vector<engine::FieldDef> m_fields;
    std::vector<std::int64_t> m_recnos;
    std::unordered_map<std::int64_t, int> m_rowOfRecno;
    mutable std::unordered_map<int, ShownRow> m_rows;
    RowBackground m_background;
    std::vector<bool> m_editable;
    mutable std::int64_t m_recordsRead = 0;
};

// Makes `grid` a read-only list that chooses one whole row at a time, without row numbers: the
// shape of the program's search result lists.
void makeRecordList(QTableView& grid);

// Makes the row of `model` showing `recno` the current row of `grid`, at the top of the view;
// nothing when no row shows it.
void showRecordAtTop(QTableView& grid, const TableModel& model, std::int64_t recno);

} // namespace zentu::ui
