#pragma once

#include "outbound/magazines/MagazineRecord.h"

#include "desk/common/FormStorage.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>

namespace outbound::magazines {

// The magazine list's rows (DBGridRiviste): one magazine per row, the columns of fields().
// The title of the sorted column shows its marker on the colour RGB(254, 213, 153).
class MagazineListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The columns' field names, in the grid's order.
    static const QStringList &fields();
    // The columns' design widths in pixels (0: the grid's default).
    static int designWidth(int column);

    void setRows(QList<MagazineRecord> rows);
    const QList<MagazineRecord> &rows() const { return m_rows; }
    const MagazineRecord &record(int row) const { return m_rows.at(row); }
    // The row of the magazine, or -1.
    int rowOf(int magazineId) const;

    // The sort marker of each column's title.
    void setMarkers(std::function<desk::common::SortMarker(const QString &field)> marker);
    // The markers changed: the titles are drawn again.
    void refreshTitles();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a cell shows.
    static QString cellText(const MagazineRecord &magazine, int column);

private:
    QList<MagazineRecord> m_rows;
    std::function<desk::common::SortMarker(const QString &)> m_marker;
};

// A moment as the lists show it: the date, and the time when it is not midnight
// ("10/03/2024 14:05:00"); empty for a magazine never sent.
QString sendingMomentText(const MagazineRecord &magazine);

} // namespace outbound::magazines
