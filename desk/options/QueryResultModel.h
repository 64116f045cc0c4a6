#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace platform::db {
class Query;
}

namespace desk::options {

// The rows of a query run in the SQL console, read whole when it runs. The display role
// holds the typed values (numbers, date-times, text; an invalid QVariant for null), so that
// the grid formats them and an export keeps numbers as numbers; binary blobs show as
// "(BLOB)". Numbers are aligned right; the tool tip is the cell's text.
class QueryResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the contents with the columns and every row of the executed query.
    void fill(platform::db::Query &query);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
};

} // namespace desk::options
