/*
 * Adapts an in-memory table to the grid's sort callback and sortability check; the callback holds
 * the table by reference.
 */
#include "desk/searches/MemTableSorter.h"

#include "desk/data/MemTable.h"

namespace desk::searches {

SearchGrid::Sorter memTableSorter(desk::data::MemTable &table)
{
    return [&table](const QString &field, SortState state) {
        // An empty field or the unsorted state removes the table's sort and always reports
        // success.
        if (field.isEmpty() || state == SortState::Unsorted) {
            table.removeSort();
            return true;
        }
        return table.sortBy(field, state == SortState::Ascending ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
    };
}

bool memTableCanSort(const desk::data::MemTable &table, const QString &field)
{
    const int column = table.columnIndex(field);
    return column >= 0 && table.columns()[column].type != desk::data::MemTableColumn::Type::Memo;
}

} // namespace desk::searches
