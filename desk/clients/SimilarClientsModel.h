#pragma once

#include "desk/clients/ClientRecord.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace platform::db {
class Transaction;
}

namespace desk::clients {

class SimilarClientFilter;

// The rows of the similar-clients grid: the clients a filter lets through, in the order
// DESCR, EMAIL, with one column per field (the field names below; ID_CLIENTE is the first
// and is not shown). Owners (PROPRIETARIO 'S') are written in blue in every column but the
// notes.
class SimilarClientsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Row {
        int clientId = 0;
        ClientRecord client;
    };

    // Data role: true for the cells of an owner's row that are drawn in the owner's colours.
    static constexpr int OwnerRole = Qt::UserRole + 1;
    static constexpr int IdColumn = 0;

    using QAbstractTableModel::QAbstractTableModel;

    // Reads every client on the transaction and keeps those the filter lets through.
    void reload(platform::db::Transaction &transaction, const SimilarClientFilter &filter);
    void setRows(std::vector<Row> rows);

    const Row &row(int index) const { return m_rows.at(std::size_t(index)); }

    static const QStringList &fieldNames();
    static QColor ownerColour();
    static QColor selectedOwnerColour();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString cellText(const Row &row, int column) const;

    std::vector<Row> m_rows;
};

} // namespace desk::clients
