// A read-only grid model over an open table, in the table's current order, that reads only
// what the grid shows.
//
// The model holds a window of the order's rows, not the whole order: it is read by the tag
// from a record (the source's current record when the order visits it, else the first), a
// batch of rows above it and a screen of rows from it, and grows as the grid asks for more, forward
// through fetchMore() and backward through fetchBefore() (setTableModel wires both to the grid's
// scrolling). Opening a list therefore costs its first screen whatever the table holds; row
// numbers are positions in the window, and a row added before the first shifts those below.
// The rows are read from a reading work area of its own, with the source's order, filter and
// deleted-record setting as they stood when the window was last read, so painting the grid
// never moves the caller's record pointer. The caller's current record is read from the
// caller's work area, so a change pending there shows. Rows read are kept until reload() or
// forgetRow(); a change written elsewhere shows after either.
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
#include <deque>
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
    // Shows only the rows whose key in the source's order begins with `keyPrefix`, a text
    // key: one customer's orders in a tag led by the customer number. The ends of the window
    // are found where the keys stop beginning with it. Requires: the source has an order.
    TableModel(engine::OpenTable& source, std::string keyPrefix, std::vector<TableColumn> columns,
               QObject* parent = nullptr);
    ~TableModel() override;

    // Reads the window again in the source's order as it now stands, as many rows as it held,
    // from the record of its first row (from the first of the order when the order no longer
    // visits that record), and forgets every row read. A window that reached the order's end
    // is read to its end again (within the rows the model keeps), so that rows added since show.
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

    // More rows after the last: false once the window ends at the order's last record.
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Reads on until the window holds row `row` or ends at the order's last record; whether it
    // holds the row.
    bool readTo(int row);
    // More rows before the first: false once the window begins at the order's first record.
    bool canFetchBefore() const { return !m_atTop; }
    // Adds up to `atLeast` rows (a batch at least) before the first; returns how many were
    // added, which the rows already shown move down by.
    int fetchBefore(int atLeast = 0);
    // Reads the window again from the first, or back from the last, record of the order.
    void showTop();
    void showBottom();

    engine::OpenTable& source() const { return m_source; }
    // Requires: 0 <= row < rowCount().
    std::int64_t recnoAt(int row) const;
    // The row showing `recno`. A record the order visits outside the window is read into a new
    // window that begins a batch above it; none when the order does not visit it.
    std::optional<int> rowOf(std::int64_t recno);
    // Seeks `key` in the source's order as a key value (no pattern characters): the row of the
    // first record whose key begins with it, with the source on that record; none, with the
    // source at eof, when no key begins with it. Requires: the source has an order.
    std::optional<int> seekRow(const engine::Value& key);

    // Records shown since the model was made (each once until it is forgotten): what a test or
    // a benchmark counts to tell a lazy grid from one that reads the whole table.
    std::int64_t recordsRead() const { return m_recordsRead; }

private:
    struct ShownRow {
        QStringList texts;
        std::optional<QColor> background;
        bool shown = false; // counted in recordsRead
        // Read with the window while the caller stood on the record without its shown fields:
        // shown only while the caller, if still on it, has neither read them nor changed it.
        bool callersRecord = false;
    };
    const ShownRow& row(int row) const;
    ShownRow read(const engine::OpenTable& table) const;
    void keep(std::int64_t recno, ShownRow shownRow) const;
    QString shown(const engine::Value& value, const engine::FieldDef& field) const;
    // The reader to record `recno`.
    void goTo(std::int64_t recno);
    // The reader takes the source's order, filter and deleted-record setting.
    void followSource();
    // Whether the reader's record is one its order visits.
    bool visited() const;
    // Whether the reader's key begins with the key prefix, when there is one.
    bool inRange() const;
    // The reader to the first, or the last, record the model shows (eof when it shows none).
    void toFirst();
    void toLast();
    // Reads a new window holding the reader's record, with up to `before` rows above it and
    // `after` below; the fields of those above only when `fieldsAbove` (else when shown).
    void readWindow(int before, int after, bool fieldsAbove = true);
    // Reads up to `count` rows past the window's last (forward) or first; returns the records
    // read, nearest first, and marks the end reached, also when the next record would be past
    // it (so a window read up to the order's first or last record knows it). Without `fields`
    // only the records' places are read, their fields once they are shown. With `onEdge` the
    // reader stands on that row already, just read there.
    std::vector<std::int64_t> readOn(bool forward, int count, bool fields = true,
                                     bool onEdge = false);

    engine::OpenTable& m_source;
    std::unique_ptr<engine::OpenTable> m_reader;
    std::vector<TableColumn> m_columns;
    std::vector<engine::FieldDef> m_fields;
    std::vector<std::size_t> m_fieldIndexes; // of m_fields in the table
    std::string m_keyPrefix; // empty: every row of the order
    std::deque<std::int64_t> m_recnos;
    // A record's place: its row plus m_firstPlace, so that rows added above move no entry.
    std::unordered_map<std::int64_t, std::int64_t> m_placeOfRecno;
    std::int64_t m_firstPlace = 0;
    bool m_atTop = true;
    bool m_atEnd = true;
    mutable std::unordered_map<std::int64_t, ShownRow> m_rows;
    // The row data() found last, by its record: a grid asks for a row's cells one after
    // another. Null once m_rows forgets any row.
    mutable std::int64_t m_lastRecno = 0;
    mutable ShownRow* m_lastRow = nullptr;
    RowBackground m_background;
    std::vector<bool> m_editable;
    mutable std::int64_t m_recordsRead = 0;
};

// Sets `model` on `grid` and keeps at least a screen of rows read beyond those shown, above and
// below, as the user scrolls or pages; Ctrl+Home and Ctrl+End go to the first and the last
// record of the order, as they would in a grid of the whole table.
void setTableModel(QTableView& grid, TableModel& model);

// Makes `grid` a read-only list that chooses one whole row at a time, without row numbers: the
// shape of the program's search result lists.
void makeRecordList(QTableView& grid);

// Makes the row of `model` showing `recno` the current row of `grid`, at the top of the view;
// nothing when no row shows it.
void showRecordAtTop(QTableView& grid, TableModel& model, std::int64_t recno);

} // namespace zentu::ui
