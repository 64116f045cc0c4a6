#pragma once

#include "outbound/magazines/MagazineQueue.h"

#include <QAbstractTableModel>
#include <QList>

namespace outbound::magazines {

// The queue grid's rows (DBGridInviiRivista): reference, rooms, town, price, whether the price
// is visible, and the photo flag as a check box, the one column the user changes. A change of
// the check box is asked for with photoChangeRequested(); the window writes it and then
// calls setPhoto().
class MagazineQueueModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Reference, Rooms, Town, Price, PriceVisible, Photo, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    static int designWidth(int column);

    void setRows(QList<QueueRow> rows);
    const QList<QueueRow> &rows() const { return m_rows; }
    // The row of a queue row's ID, or -1.
    int rowOf(int queueRowId) const;
    void setPhoto(int row, bool photo);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void photoChangeRequested(int row, bool photo);

private:
    QList<QueueRow> m_rows;
};

} // namespace outbound::magazines
