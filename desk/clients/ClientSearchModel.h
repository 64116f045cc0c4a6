#pragma once

#include "desk/clients/ClientSearchQuery.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <vector>

namespace platform::db {
class Database;
}

namespace desk::clients {

// The rows of the client search (IBDataSetClienti): the clients the filter keeps, in the
// order of the sort, read afresh from CLIENTI by every reload in a read-only transaction of
// its own. Columns as ClientSearchQuery::columns(); the grid titles are the search's own.
// A reload that fails leaves the list empty and throws the error on.
class ClientSearchModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ClientSearchModel(QObject *parent = nullptr);

    void reload(platform::db::Database &database, const ClientFilterValues &values,
                const QString &sortField, searches::SortState state);
    void clear();

    int columnOf(const QString &field) const;
    // The client's row, -1 when the list does not show it.
    int rowOfClient(int clientId) const;
    int clientId(int row) const;
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<QVariantList> m_rows;
};

} // namespace desk::clients
