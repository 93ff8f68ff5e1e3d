#include "ui/table_model.h"

#include "engine/text.h"

#include <QHeaderView>
#include <QTableView>

#include <cstdio>

namespace zentu::ui {

namespace {

// Rows kept at most: a few screens either side of where the user pages, not the table.
constexpr std::size_t kRowsKept = 2000;

bool isNumber(engine::FieldType type) {
    return type == engine::FieldType::Numeric || type == engine::FieldType::Integer ||
           type == engine::FieldType::Currency;
}

} // namespace

TableModel::TableModel(engine::OpenTable& source, std::vector<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_source(source),
      m_reader(std::make_unique<engine::OpenTable>(source.storePtr(), source.tableName(),
                                                   engine::UseMode::ReadOnly)),
      m_columns(std::move(columns)) {
    for (const TableColumn& column : m_columns)
        m_fields.push_back(m_source.field(column.field));
    reload();
}

TableModel::~TableModel() = default;

void TableModel::reload() {
    beginResetModel();
    m_recnos = m_source.recordNumbersInOrder();
    m_rowOfRecno.clear();
    m_rowOfRecno.reserve(m_recnos.size());
    for (std::size_t i = 0; i < m_recnos.size(); ++i)
        m_rowOfRecno.emplace(m_recnos[i], static_cast<int>(i));
    m_rows.clear();
    endResetModel();
}

void TableModel::forgetRow(int row) {
    if (m_rows.erase(row) > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TableModel::forgetRecord(std::int64_t recno) {
    if (const auto shown = rowOf(recno))
        forgetRow(*shown);
}

void TableModel::setRowBackground(RowBackground background) {
    m_background = std::move(background);
    m_rows.clear();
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

std::optional<int> TableModel::rowOf(std::int64_t recno) const {
    const auto found = m_rowOfRecno.find(recno);
    if (found == m_rowOfRecno.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> TableModel::seekRow(const engine::Value& key) {
    if (!m_source.seek(key, engine::SeekMode::Prefix))
        return std::nullopt;
    return rowOf(m_source.recno());
}

const TableModel::ShownRow& TableModel::row(int row) const {
    if (const auto kept = m_rows.find(row); kept != m_rows.end())
        return kept->second;
    if (m_rows.size() >= kRowsKept)
        m_rows.clear();
    const std::int64_t recno = recnoAt(row);
    // The caller's own record may hold a change not yet written.
    const bool current = !m_source.eof() && m_source.recno() == recno;
    if (!current)
        m_reader->go(recno);
    const engine::OpenTable& table = current ? m_source : *m_reader;
    ShownRow shownRow;
    shownRow.texts.reserve(static_cast<int>(m_fields.size()));
    for (const engine::FieldDef& field : m_fields)
        shownRow.texts.push_back(shown(table, field));
    if (m_background)
        shownRow.background = m_background(table);
    ++m_recordsRead;
    return m_rows.emplace(row, std::move(shownRow)).first->second;
}

QString TableModel::shown(const engine::OpenTable& table, const engine::FieldDef& field) const {
    const engine::Value value = table.value(field.name);
    switch (field.type) {
    case engine::FieldType::Character:
        return QString::fromStdString(std::string(engine::trimRight(value.text())));
    case engine::FieldType::Memo: {
        const std::string text = value.text();
        return QString::fromStdString(text.substr(0, text.find_first_of("\r\n")));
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
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month(), date.day(), date.year());
        return QString::fromLatin1(text);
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

void showRecordAtTop(QTableView& grid, const TableModel& model, std::int64_t recno) {
    if (const std::optional<int> row = model.rowOf(recno)) {
        grid.setCurrentIndex(model.index(*row, 0));
        grid.scrollTo(model.index(*row, 0), QAbstractItemView::PositionAtTop);
    }
}

} // namespace zentu::ui
