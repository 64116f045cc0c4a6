#pragma once

#include "desk/clients/ClientSearchQuery.h"

#include <QAbstractTableModel>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {
class Database;
class Query;
class Transaction;
} // namespace platform::db

namespace desk::clients {

// The rows of the client search (IBDataSetClienti): the clients the filter keeps, in the
// order of the sort, read afresh from CLIENTI by every reload. As a data-aware grid does, the
// rows are fetched as they are needed (the first batch at once, more as the grid scrolls or
// a caller asks), from a cursor kept open in a read-only read-committed transaction, which
// holds back no other seat. Columns as ClientSearchQuery::columns(); the grid titles are the
// search's own. A reload that fails leaves the list empty and throws the error on; a later
// fetch that fails ends the list there and shows the error.
class ClientSearchModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kBatch = 100;

    explicit ClientSearchModel(QObject *parent = nullptr);
    ~ClientSearchModel() override;

    void reload(platform::db::Database &database, const ClientFilterValues &values,
                const QString &sortField, searches::SortState state);
    void clear();
    // Fetches the rows not read yet (before work on every row shown: e-mail to all, export).
    void fetchAll();

    int columnOf(const QString &field) const;
    // The client's row, fetching until it comes; -1 when the list does not hold it.
    int rowOfClient(int clientId);
    int clientId(int row) const;
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    // Reads up to `count` rows into the list (announcing them when `announce`).
    void fetch(int count, bool announce);
    void closeCursor() noexcept;

    std::vector<QVariantList> m_rows;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    std::unique_ptr<platform::db::Query> m_query;
};

} // namespace desk::clients
