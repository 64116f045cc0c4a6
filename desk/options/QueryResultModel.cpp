/*
 * Table model behind the SQL console's result grid. fill() copies the column names and every row
 * of an already executed query into two flat lists. After that, rowCount, columnCount, data and
 * headerData answer from those lists alone, without touching the query again. clear() empties both
 * lists, and both it and fill() go through a model reset.
 */
#include "desk/options/QueryResultModel.h"

#include "platform/db/Query.h"
#include "platform/export/GridSnapshot.h"

namespace desk::options {

void QueryResultModel::fill(platform::db::Query &query)
{
    // The reset brackets make attached views drop their old rows and indexes before the lists
    // change under them.
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    const int count = query.columnCount();
    for (int c = 0; c < count; ++c)
        m_columns << query.columnName(c);
    // Rows are read until next() reports no more, so a query with no rows leaves the headers in
    // place and no rows.
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            QVariant v = query.value(c);
            // Binary values become this fixed text at load time, so the grid, the tool tip and any
            // export all see the text instead of raw bytes.
            if (v.typeId() == QMetaType::QByteArray)
                v = QStringLiteral("(BLOB)");
            row << v;
        }
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

void QueryResultModel::clear()
{
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

int QueryResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryResultModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range indexes get an invalid QVariant instead of reaching the row vector.
    if (!index.isValid() || index.row() >= int(m_rows.size()) ||
        index.column() >= int(m_columns.size()))
        return {};
    const QVariant &value = m_rows[size_t(index.row())].at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return value;
    case Qt::TextAlignmentRole:
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // A null cell has no tool tip; any other value shows the same text the export formatting
        // would give it.
        return value.isValid() ? platform::gridexport::GridSnapshot::displayText(value)
                               : QVariant();
    default:
        return {};
    }
}

QVariant QueryResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display header is answered here; row numbers and other roles come from
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(m_columns.size()))
        return m_columns.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk::options
