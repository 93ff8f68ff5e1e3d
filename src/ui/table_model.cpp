#include "ui/table_model.h"

#include "engine/text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>

namespace zentu::ui {

namespace {

// Rows kept at most: a few screens either side of where the user pages, not the table.
constexpr std::size_t kRowsKept = 2000;
// Rows read at a time on either side of the window: more than a screen of any list.
constexpr int kBatch = 32;
// Rows a new model reads from the record it opens at: a screen of the program's lists. A
// taller grid asks for more as it lays out.
constexpr int kFirstRows = 20;
// Rows a read beyond the window of a key range asks for first: the range often ends there (a
// customer's orders), and nothing past its end is shown. A longer range is read on in batches
// that double.
constexpr int kRangeProbe = 4;

bool isNumber(engine::FieldType type) {
    return type == engine::FieldType::Numeric || type == engine::FieldType::Integer ||
           type == engine::FieldType::Currency;
}

// MM/DD/YYYY into `text` (of 32 bytes), its length; the digits put in by hand: a grid writes one
// for each row it reads, and a formatted print costs more than the rest of the cell.
std::size_t writeDate(char (&text)[32], int month, int day, int year) {
    if (month < 0 || month > 99 || day < 0 || day > 99 || year < 0 || year > 9999) {
        const int size = std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
        return std::min(static_cast<std::size_t>(std::max(size, 0)), sizeof text - 1);
    }
    const auto two = [](char* at, int n) {
        at[0] = static_cast<char>('0' + n / 10);
        at[1] = static_cast<char>('0' + n % 10);
    };
    two(text, month);
    text[2] = '/';
    two(text + 3, day);
    text[5] = '/';
    two(text + 6, year / 100);
    two(text + 8, year % 100);
    return 10;
}

} // namespace

TableModel::TableModel(engine::OpenTable& source, std::vector<TableColumn> columns, QObject* parent)
    : TableModel(source, std::string(), std::move(columns), parent) {}

TableModel::TableModel(engine::OpenTable& source, std::string keyPrefix,
                       std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns)),
      m_keyPrefix(std::move(keyPrefix)) {
    // The reader's opening (which reads the catalog's version) and the window's reads, as one.
    const engine::ReadAsOne reading(source.store());
    m_reader = std::make_unique<engine::OpenTable>(source.storePtr(), source.tableName(),
                                                   engine::UseMode::ReadOnly,
                                                   engine::Buffering::None, std::string(),
                                                   engine::StartAt::Nowhere);
    std::vector<char> shownFields(m_source.fields().size(), 0);
    for (const TableColumn& column : m_columns) {
        m_fields.push_back(m_source.field(column.field));
        const std::size_t index = *m_source.fieldIndex(column.field);
        m_fieldIndexes.push_back(index);
        shownFields[index] = 1;
    }
    // The reader reads ahead the fields the grid shows from its first row on.
    m_reader->relearnFieldsRead(shownFields);
    // Room for the first window's rows at once.
    m_placeOfRecno.reserve(kBatch + kFirstRows + 1);
    m_rows.reserve(kFirstRows + 1);
    beginResetModel();
    followSource();
    // The window opens where the caller stands, so that a list shown at its record reads the
    // rows around it only: a screen from it and a batch above it (none above the first), whose
    // fields are read once they are shown.
    bool atFirst = m_source.eof();
    if (!atFirst) {
        goTo(m_source.recno());
        atFirst = !visited();
    }
    if (atFirst)
        toFirst();
    readWindow(atFirst ? 0 : kBatch, kFirstRows - 1, false);
    endResetModel();
}

TableModel::~TableModel() = default;

void TableModel::goTo(std::int64_t recno) {
    // The caller's record, just read there, is not read again.
    if (m_source.eof() || m_source.recno() != recno || !m_reader->goToRecordOf(m_source))
        m_reader->go(recno);
}

void TableModel::followSource() {
    if (m_reader->order() != m_source.order())
        m_reader->setOrder(m_source.order());
    m_reader->setFilter(m_source.filter());
    m_reader->setShowDeleted(m_source.showsDeleted());
}

bool TableModel::visited() const {
    const engine::OpenTable& r = *m_reader;
    if (r.eof())
        return false;
    if (!r.order().empty() && r.currentKey().isNull())
        return false; // outside the tag's filter
    if (!r.showsDeleted() && r.isDeleted())
        return false;
    return inRange() && (!r.filter() || r.filter()(r));
}

bool TableModel::inRange() const {
    if (m_keyPrefix.empty())
        return true;
    const engine::Value key = m_reader->currentKey();
    return !key.isNull() && engine::startsWith(key.text(), m_keyPrefix);
}

void TableModel::toFirst() {
    if (m_keyPrefix.empty())
        m_reader->goTop();
    else
        m_reader->seek(engine::Value(m_keyPrefix));
}

void TableModel::toLast() {
    if (m_keyPrefix.empty()) {
        m_reader->goBottom();
        return;
    }
    // No key follows the prefix's last to seek: the range is read through to its end.
    toFirst();
    if (m_reader->eof())
        return;
    while (!m_reader->eof() && inRange())
        m_reader->skip();
    if (m_reader->eof())
        m_reader->goBottom();
    else
        m_reader->skip(-1);
}

void TableModel::readWindow(int before, int after, bool fieldsAbove) {
    const engine::ReadAsOne reading(m_source.store());
    m_recnos.clear();
    m_placeOfRecno.clear();
    m_rows.clear();
    m_lastRow = nullptr;
    m_firstPlace = 0;
    m_atTop = m_atEnd = true;
    if (m_reader->eof() || !inRange())
        return;
    const std::int64_t recno = m_reader->recno();
    m_recnos.push_back(recno);
    m_placeOfRecno.emplace(recno, 0);
    if (recno != m_source.recno() || m_source.eof()) {
        keep(recno, read(*m_reader));
    } else if (after > 0 && m_source.leavesUnread(m_fieldIndexes) &&
               m_reader->rereadWithRowsAhead(after + 2)) {
        // The caller's record without the fields shown: read with the rows below it rather
        // than on its own once it is shown.
        ShownRow callers = read(*m_reader);
        callers.callersRecord = true;
        keep(recno, std::move(callers));
    }
    m_atTop = m_atEnd = false;
    for (const std::int64_t below : readOn(true, after, true, true)) {
        m_placeOfRecno.emplace(below, static_cast<std::int64_t>(m_recnos.size()) + m_firstPlace);
        m_recnos.push_back(below);
    }
    for (const std::int64_t above : readOn(false, before, fieldsAbove)) {
        m_recnos.push_front(above);
        m_placeOfRecno.emplace(above, --m_firstPlace);
    }
}

std::vector<std::int64_t> TableModel::readOn(bool forward, int count, bool fields, bool onEdge) {
    std::vector<std::int64_t> read;
    if (m_recnos.empty())
        return read;
    const engine::ReadAsOne reading(m_source.store());
    if (!onEdge)
        goTo(forward ? m_recnos.back() : m_recnos.front());
    // The rows wanted and the one past them, in one read of the file; only their places when
    // their fields are left to be read as they are shown (a filter reads what it reads). Beyond
    // a window of a key range, a few first.
    const bool probe = !m_keyPrefix.empty() && !onEdge;
    m_reader->readAheadRows(probe ? std::min(count + 1, kRangeProbe) : count + 1);
    fields = fields || static_cast<bool>(m_reader->filter());
    const std::vector<char> shownFields =
        fields ? std::vector<char>() : m_reader->forgetFieldsRead();
    // One record past those read tells whether the window now ends there.
    for (;;) {
        m_reader->skip(forward ? 1 : -1);
        if ((forward ? m_reader->eof() : m_reader->bof()) || !inRange()) {
            (forward ? m_atEnd : m_atTop) = true;
            break;
        }
        const std::int64_t recno = m_reader->recno();
        // A record changed elsewhere since the window was read can come round again.
        if (m_placeOfRecno.contains(recno))
            continue;
        if (static_cast<int>(read.size()) >= count)
            break;
        read.push_back(recno);
        if (fields && (m_source.eof() || recno != m_source.recno()))
            keep(recno, this->read(*m_reader));
    }
    if (!fields)
        m_reader->relearnFieldsRead(shownFields);
    return read;
}

void TableModel::reload() {
    beginResetModel();
    {
        const engine::ReadAsOne reading(m_source.store());
        const int held = static_cast<int>(m_recnos.size());
        const std::optional<std::int64_t> first =
            m_recnos.empty() ? std::nullopt : std::optional(m_recnos.front());
        const bool fromTop = m_atTop;
        const bool toEnd = m_atEnd;
        followSource();
        if (first && *first <= m_reader->recordCount())
            m_reader->go(*first);
        const bool fromSame = first && !fromTop && *first <= m_reader->recordCount() && visited();
        if (!fromSame)
            toFirst();
        // A window that reached the order's end reaches it again, so that rows added after its
        // last show where they sort, not only once the grid asks for more.
        const int after = std::max(held - 1, kBatch);
        readWindow(0, toEnd && (fromTop || fromSame) ? after + static_cast<int>(kRowsKept) : after);
    }
    endResetModel();
}

void TableModel::forgetRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_lastRow = nullptr;
    if (m_rows.erase(recnoAt(row)) > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TableModel::forgetRecord(std::int64_t recno) {
    if (const auto found = m_placeOfRecno.find(recno); found != m_placeOfRecno.end())
        forgetRow(static_cast<int>(found->second - m_firstPlace));
}

void TableModel::setRowBackground(RowBackground background) {
    m_background = std::move(background);
    m_rows.clear();
    m_lastRow = nullptr;
}

void TableModel::setEditableColumns(std::vector<bool> editable) {
    m_editable = std::move(editable);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_recnos.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

bool TableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !m_atEnd;
}

void TableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    const std::vector<std::int64_t> read = readOn(true, kBatch);
    if (read.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(read.size()) - 1);
    for (const std::int64_t recno : read) {
        m_placeOfRecno.emplace(recno, static_cast<std::int64_t>(m_recnos.size()) + m_firstPlace);
        m_recnos.push_back(recno);
    }
    endInsertRows();
}

bool TableModel::readTo(int row) {
    while (row >= rowCount() && canFetchMore())
        fetchMore();
    return row < rowCount();
}

int TableModel::fetchBefore(int atLeast) {
    if (!canFetchBefore())
        return 0;
    const std::vector<std::int64_t> read = readOn(false, std::max(atLeast, kBatch));
    if (read.empty())
        return 0;
    beginInsertRows({}, 0, static_cast<int>(read.size()) - 1);
    for (const std::int64_t recno : read) {
        m_recnos.push_front(recno);
        m_placeOfRecno.emplace(recno, --m_firstPlace);
    }
    endInsertRows();
    return static_cast<int>(read.size());
}

void TableModel::showTop() {
    beginResetModel();
    followSource();
    toFirst();
    readWindow(0, kBatch);
    endResetModel();
}

void TableModel::showBottom() {
    beginResetModel();
    {
        const engine::ReadAsOne reading(m_source.store());
        followSource();
        toLast();
        readWindow(kBatch, 0);
    }
    endResetModel();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return row(index.row()).texts.at(index.column());
    if (role == Qt::BackgroundRole && m_background) {
        const std::optional<QColor>& background = row(index.row()).background;
        return background ? QVariant(*background) : QVariant();
    }
    if (role == Qt::TextAlignmentRole && isNumber(m_fields[index.column()].type))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(m_columns[section].heading);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (static_cast<std::size_t>(index.column()) < m_editable.size() &&
        m_editable[static_cast<std::size_t>(index.column())])
        flags |= Qt::ItemIsEditable;
    return flags;
}

std::int64_t TableModel::recnoAt(int row) const {
    return m_recnos.at(static_cast<std::size_t>(row));
}

std::optional<int> TableModel::rowOf(std::int64_t recno) {
    if (const auto found = m_placeOfRecno.find(recno); found != m_placeOfRecno.end())
        return static_cast<int>(found->second - m_firstPlace);
    {
        const engine::ReadAsOne reading(m_source.store());
        if (recno < 1 || recno > m_reader->recordCount())
            return std::nullopt;
        followSource();
        m_reader->go(recno);
        if (!visited())
            return std::nullopt;
    }
    beginResetModel();
    readWindow(kBatch, kBatch);
    endResetModel();
    return static_cast<int>(m_placeOfRecno.at(recno) - m_firstPlace);
}

std::optional<int> TableModel::seekRow(const engine::Value& key) {
    if (!m_source.seek(key, engine::SeekMode::Prefix))
        return std::nullopt;
    return rowOf(m_source.recno());
}

TableModel::ShownRow TableModel::read(const engine::OpenTable& table) const {
    ShownRow shownRow;
    shownRow.texts.reserve(static_cast<int>(m_fields.size()));
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        shownRow.texts.push_back(shown(table.valueAt(m_fieldIndexes[i]), m_fields[i]));
    if (m_background)
        shownRow.background = m_background(table);
    return shownRow;
}

void TableModel::keep(std::int64_t recno, ShownRow shownRow) const {
    if (m_rows.size() >= kRowsKept) {
        m_rows.clear();
        m_lastRow = nullptr;
    }
    m_rows.insert_or_assign(recno, std::move(shownRow));
}

const TableModel::ShownRow& TableModel::row(int row) const {
    const std::int64_t recno = recnoAt(row);
    if (m_lastRow && m_lastRecno == recno)
        return *m_lastRow;
    const auto kept = m_rows.find(recno);
    // Read with the window; shown now.
    const auto shownNow = [this, recno](ShownRow& shownRow) -> const ShownRow& {
        if (!shownRow.shown) {
            shownRow.shown = true;
            ++m_recordsRead;
        }
        if (!shownRow.callersRecord) {
            m_lastRecno = recno;
            m_lastRow = &shownRow;
        }
        return shownRow;
    };
    if (kept != m_rows.end() && !kept->second.callersRecord)
        return shownNow(kept->second);
    // The caller's own record may hold a change not yet written. One whose shown fields the
    // caller has not read yet would be read whole from the table to show them: the reader
    // reads those alone.
    const bool current = !m_source.eof() && m_source.recno() == recno &&
                         !m_source.leavesUnread(m_fieldIndexes);
    if (kept != m_rows.end() && !current)
        return shownNow(kept->second);
    const bool counted = kept != m_rows.end() && kept->second.shown;
    if (!current)
        m_reader->go(recno);
    if (!counted)
        ++m_recordsRead;
    ShownRow shownRow = read(current ? m_source : *m_reader);
    shownRow.shown = true;
    keep(recno, std::move(shownRow));
    ShownRow& made = m_rows.at(recno);
    m_lastRecno = recno;
    m_lastRow = &made;
    return made;
}

QString TableModel::shown(const engine::Value& value, const engine::FieldDef& field) const {
    switch (field.type) {
    case engine::FieldType::Character:
    case engine::FieldType::Memo: {
        // Made from the text the value holds, without a copy of it.
        const std::string copy = value.isText() ? std::string() : value.text();
        std::string_view text = value.isText() ? std::string_view(value.bytes()) : copy;
        text = field.type == engine::FieldType::Character
                   ? engine::trimRight(text)
                   : text.substr(0, text.find_first_of("\r\n"));
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case engine::FieldType::Numeric:
    case engine::FieldType::Currency:
        return QString::number(value.number(), 'f',
                               field.type == engine::FieldType::Currency ? 2 : field.decimals);
    case engine::FieldType::Integer:
        return QString::number(value.integer());
    case engine::FieldType::Date: {
        const engine::Date date = value.date();
        if (date.isEmpty())
            return {};
        char text[32];
        const std::size_t size = writeDate(text, date.month(), date.day(), date.year());
        return QString::fromLatin1(text, static_cast<qsizetype>(size));
    }
    case engine::FieldType::DateTime: {
        const engine::DateTime stamp = value.dateTime();
        if (stamp.isEmpty())
            return {};
        char text[40];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", stamp.date().month(),
                      stamp.date().day(), stamp.date().year(), stamp.hour(), stamp.minute());
        return QString::fromLatin1(text);
    }
    case engine::FieldType::Logical:
        return value.logical() ? QStringLiteral("Y") : QStringLiteral("N");
    case engine::FieldType::Binary:
        return {};
    }
    return {};
}

void makeRecordList(QTableView& grid) {
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
}

namespace {

// Rows that fill the grid's viewport.
int screenRows(const QTableView& grid) {
    return std::max(1, grid.viewport()->height() /
                           std::max(1, grid.verticalHeader()->defaultSectionSize()));
}

// Reads rows into the model until a screen of them lies beyond those shown on either side; the
// rows shown stay where they are on screen when rows are added above them.
void keepRowsAround(QTableView& grid, TableModel& model) {
    if (grid.model() != &model)
        return; // the model is going
    const int screen = screenRows(grid);
    const int top = std::max(0, grid.rowAt(0));
    if (top < screen && model.canFetchBefore()) {
        const int column = std::max(0, grid.columnAt(0));
        if (const int added = model.fetchBefore(screen); added > 0)
            grid.scrollTo(model.index(top + added, column), QAbstractItemView::PositionAtTop);
    }
    const int shownLast = grid.rowAt(grid.viewport()->height() - 1);
    const int last = shownLast < 0 ? model.rowCount() - 1 : shownLast;
    model.readTo(last + screen);
}

// Ctrl+Home and Ctrl+End in a grid over part of the order: the window is read again from the
// first or the last record, which then becomes current.
class OrderEnds : public QObject {
public:
    OrderEnds(QTableView& grid, TableModel& model) : QObject(&grid), m_grid(grid), m_model(model) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_grid || event->type() != QEvent::KeyPress || m_grid.model() != &m_model)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier ||
            (key->key() != Qt::Key_Home && key->key() != Qt::Key_End))
            return false;
        const bool top = key->key() == Qt::Key_Home;
        const int column = std::max(0, m_grid.currentIndex().column());
        if (top ? m_model.canFetchBefore() : m_model.canFetchMore())
            top ? m_model.showTop() : m_model.showBottom();
        if (m_model.rowCount() == 0)
            return true;
        const QModelIndex end = m_model.index(top ? 0 : m_model.rowCount() - 1, column);
        m_grid.setCurrentIndex(end);
        m_grid.scrollTo(end, top ? QAbstractItemView::PositionAtTop
                                 : QAbstractItemView::PositionAtBottom);
        keepRowsAround(m_grid, m_model);
        return true;
    }

private:
    QTableView& m_grid;
    TableModel& m_model;
};

} // namespace

void setTableModel(QTableView& grid, TableModel& model) {
    grid.setModel(&model);
    QObject::connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, &grid,
                     [&grid, &model] { keepRowsAround(grid, model); });
    grid.installEventFilter(new OrderEnds(grid, model));
}

void showRecordAtTop(QTableView& grid, TableModel& model, std::int64_t recno) {
    if (const std::optional<int> row = model.rowOf(recno)) {
        grid.setCurrentIndex(model.index(*row, 0));
        grid.scrollTo(model.index(*row, 0), QAbstractItemView::PositionAtTop);
        keepRowsAround(grid, model);
    }
}

} // namespace zentu::ui
