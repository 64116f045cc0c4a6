#pragma once

#include "desk/searches/SearchGrid.h"

namespace desk::data {
class MemTable;
}

namespace desk::searches {

// The Sorter of a grid over one of the data module's in-memory tables: the table's shared
// sort (texts without regard to letter case; a memo column is refused). The table must
// outlive the grid.
SearchGrid::Sorter memTableSorter(desk::data::MemTable &table);

// Whether the table can be sorted on the field (a column it has that is not a memo).
bool memTableCanSort(const desk::data::MemTable &table, const QString &field);

} // namespace desk::searches
