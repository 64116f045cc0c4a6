/*
 * Declares the table model for a list of messages sent. The list form replaces its rows wholesale
 * after each query.
 */
#pragma once

#include "outbound/messaging/SendRow.h"
#include "outbound/messaging/SendsQuery.h"

#include <QAbstractTableModel>

namespace outbound::messaging {

// The rows of a list of messages sent, in the order the query gave them.
class SendsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    SendsModel(SendsQuery::Of of, QObject *parent = nullptr);

    // Resets the whole model, so attached views lose their current index and selection.
    void setRows(QList<SendRow> rows);
    const QList<SendRow> &rows() const { return m_rows; }
    const QStringList &columnNames() const { return m_columns; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Fixed at construction by the kind of list; data() and headerData() look cells up by these
    // names.
    QStringList m_columns;
    QList<SendRow> m_rows;
};

} // namespace outbound::messaging
