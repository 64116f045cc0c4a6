#pragma once

#include "desk/common/FormStorage.h"

#include <QString>

#include <functional>

namespace desk::searches {

// The direction a search grid is sorted in; the numbers are the searches' own (0 load order).
enum class SortState { Unsorted = 0, Ascending = 1, Descending = 2 };

// The title-click sort of the search grids, without a window:
//  - the first click on a title sorts ascending, the second on the same title descending, the
//    third goes back to the load order;
//  - a click on another title while sorted keeps the direction and sorts by the new column;
//  - a click after the load order starts again with ascending, whatever the column.
// The sorted field is the one last clicked; a sort the rows refuse (a memo column) forgets it,
// and while no field is set the grid shows no marker and the rows are not sorted.
//
// The form storage keeps the state itself, "<grid>.SortedField" and "<grid>.SortMarker"
// ("Up" ascending, "Down" descending, "None" unsorted), so a form reopens exactly as it was
// last sorted.
class SortCycle {
public:
    // A click on the title of `field`.
    void click(const QString &field);
    // The rows could not be sorted on the sorted field: it is forgotten, the direction stays.
    void forgetSortedField() { m_sortedField.clear(); }

    // Sets the state as stored or chosen by a caller. An empty field or Unsorted gives the
    // load order.
    void set(const QString &field, SortState state);

    const QString &sortedField() const { return m_sortedField; }
    SortState state() const { return m_state; }
    // Rows are sorted exactly when a field is set and the state is not Unsorted.
    bool isSorted() const { return m_state != SortState::Unsorted && !m_sortedField.isEmpty(); }
    // The marker the sorted field's title shows.
    common::SortMarker marker() const;

    void save(const common::FormStorage &storage, const QString &grid) const;
    // Reads the stored state; a field that `canSort` refuses (missing, a memo column, a
    // damaged value) gives the load order.
    void restore(const common::FormStorage &storage, const QString &grid,
                 const std::function<bool(const QString &field)> &canSort);

private:
    QString m_sortedField;  // the field the rows are sorted on
    QString m_clickedField; // the last title clicked; empty again after the load order
    SortState m_state = SortState::Unsorted;
};

} // namespace desk::searches
