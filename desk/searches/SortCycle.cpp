/*
 * Holds the title-click sort. click() turns Unsorted to Ascending to Descending to Unsorted on
 * repeated clicks of one title, and keeps the direction when another title is clicked. set()
 * imposes a state, and save() and restore() carry the field and the marker through FormStorage.
 * m_clickedField decides whether a click turns the direction, while m_sortedField is what the rows
 * are sorted on.
 */
#include "desk/searches/SortCycle.h"

namespace desk::searches {

using common::SortMarker;

void SortCycle::click(const QString &field)
{
    // Only a click on the title clicked before (or the first click) turns the direction.
    const bool columnChanged = !m_clickedField.isEmpty() && m_clickedField != field;
    m_clickedField = field;
    m_sortedField = field;
    // Example: sorted Ascending on A, then a click on B leaves the state Ascending with the field
    // B; a second click on B turns it to Descending.
    if (columnChanged)
        return;
    switch (m_state) {
    case SortState::Unsorted:
        m_state = SortState::Ascending;
        break;
    case SortState::Ascending:
        m_state = SortState::Descending;
        break;
    case SortState::Descending:
        m_state = SortState::Unsorted;
        // With the clicked field empty, the next click on any title counts as a first click and
        // starts from Ascending.
        m_clickedField.clear();
        break;
    }
}

void SortCycle::set(const QString &field, SortState state)
{
    // Both fields are cleared so that the load order has no leftover field.
    if (field.isEmpty() || state == SortState::Unsorted) {
        m_sortedField.clear();
        m_clickedField.clear();
        m_state = SortState::Unsorted;
        return;
    }
    m_sortedField = field;
    m_clickedField = field;
    m_state = state;
}

SortMarker SortCycle::marker() const
{
    if (!isSorted())
        return SortMarker::None;
    return m_state == SortState::Ascending ? SortMarker::Up : SortMarker::Down;
}

void SortCycle::save(const common::FormStorage &storage, const QString &grid) const
{
    storage.saveGridSort(grid, isSorted() ? m_sortedField : QString(), marker());
}

void SortCycle::restore(const common::FormStorage &storage, const QString &grid,
                        const std::function<bool(const QString &field)> &canSort)
{
    const QString field = storage.sortedField(grid);
    SortState state = SortState::Unsorted;
    switch (storage.sortMarker(grid)) {
    case SortMarker::Up:
        state = SortState::Ascending;
        break;
    case SortMarker::Down:
        state = SortState::Descending;
        break;
    case SortMarker::None:
        break;
    }
    // A missing canSort function refuses every stored field, just as a refusal by canSort does.
    if (field.isEmpty() || !canSort || !canSort(field))
        state = SortState::Unsorted;
    set(field, state);
}

} // namespace desk::searches
