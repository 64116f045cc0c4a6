#pragma once

#include "desk/searches/SearchGrid.h"

#include <functional>

namespace desk::data {
class MemTable;
}

namespace desk::searches {

// Shows one of the data module's in-memory tables in a search grid: the table's shared rows
// and current row, the given columns of its fields, titles on the left, and the table's
// own sort. The table must outlive the grid.
void showMemTable(SearchGrid &grid, desk::data::MemTable &table,
                  const QList<SearchGrid::Column> &columns);

// The names of the table's columns, in the table's order.
QStringList fieldNames(const desk::data::MemTable &table);

// Calls `update` once the rows the table shows have changed from anywhere (a fill, a filter,
// a sort, an editor's refresh, a deletion), in the next turn of the event loop: a large
// change arrives as many row ranges, and the form follows once, after them.
void followShownRows(QObject *form, desk::data::MemTable &table, std::function<void()> update);

} // namespace desk::searches
