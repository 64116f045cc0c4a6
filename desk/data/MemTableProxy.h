#pragma once

#include "desk/data/RowFilter.h"

#include <QSortFilterProxyModel>

namespace desk::data {

class MemTable;

// The one filtered and sorted face of an in-memory table, shared by every grid on it.
// Filter: a RowFilter (typed clauses, not an expression text). Sort: one column ascending or
// descending; texts compare without regard to letter case, nulls come first, and rows that
// compare equal keep the fill order. Without a sort the rows show in fill order.
class MemTableProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit MemTableProxy(MemTable &table);

    // Throws std::invalid_argument when a clause names a column the table lacks.
    void setRowFilter(const RowFilter &filter);
    const RowFilter &rowFilter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool accepts(int row, const RowFilter::Clause &clause, int column) const;

    MemTable &m_table;
    RowFilter m_filter;
    QList<int> m_filterColumns; // column of each clause
};

} // namespace desk::data
