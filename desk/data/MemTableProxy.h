#pragma once

#include "desk/data/RowFilter.h"

#include <QSortFilterProxyModel>

#include <vector>

namespace desk::data {

class MemTable;

// The one filtered and sorted face of an in-memory table, shared by every grid on it.
// Filter: a RowFilter (typed clauses, not an expression text). Sort: one column ascending or
// descending; texts compare without regard to letter case, nulls come first, and rows that
// compare equal keep the fill order. Without a sort the rows show in fill order.
//
// Filters and sorts read the table's typed columns directly. A new filter rebuilds the whole
// mapping at once (one layout change), never row by row, so that filtering and clearing a
// large table cost a pass over its rows.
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
    bool accepts(int row, const RowFilter::Clause &clause, int column, const QVariant &probe) const;
    static bool holds(RowFilter::Op op, int comparison);
    int compareRows(int column, int a, int b) const; // -1, 0, 1 in the sort's order
    const std::vector<int> &ranks(int column) const;
    void forgetRanks() { m_rankColumn = -1; }

    // Each table row's place in the sort column's order (rows that compare equal share it),
    // worked out at the first comparison after a sort or a change of the table: every filter
    // change sorts the rows it keeps again, and integers compare far faster than texts.
    mutable std::vector<int> m_ranks;
    mutable int m_rankColumn = -1;

    MemTable &m_table;
    RowFilter m_filter;
    QList<int> m_filterColumns; // column of each clause
    QList<QVariant> m_probes;   // value of each clause, made ready for its column (a name and
                                // its zone prefix for a ListsName clause)
};

} // namespace desk::data
