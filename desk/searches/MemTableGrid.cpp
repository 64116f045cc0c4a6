/*
 * Connects a search grid to an in-memory table's proxy rows, selection, fields and sort.
 * Separately, it defers a form's update until the table's shown rows have stopped changing within
 * one event-loop turn.
 */
#include "desk/searches/MemTableGrid.h"

#include "desk/searches/MemTableSorter.h"

#include "desk/data/MemTable.h"
#include "desk/data/MemTableProxy.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>

namespace desk::searches {

QStringList fieldNames(const desk::data::MemTable &table)
{
    QStringList names;
    for (const desk::data::MemTableColumn &column : table.columns())
        names << column.name;
    return names;
}

void showMemTable(SearchGrid &grid, desk::data::MemTable &table,
                  const QList<SearchGrid::Column> &columns)
{
    grid.setModel(table.rows());
    QItemSelectionModel *own = grid.selectionModel();
    // The grid takes the table's own selection model, so the grid's current row and the table's
    // current record are the same. The model the grid had made for itself is deleted once it is
    // replaced.
    grid.setSelectionModel(table.selection());
    delete own;
    grid.setFields(fieldNames(table), columns);
    grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid.setSorter(memTableSorter(table));
    // For each title click, the grid asks memTableCanSort whether that field can be sorted. The
    // lambda keeps a reference to the table.
    grid.setSortableField([&table](const QString &field) { return memTableCanSort(table, field); });
}

void followShownRows(QObject *form, desk::data::MemTable &table, std::function<void()> update)
{
    // This is a single-shot timer with zero interval: every signal below restarts it. For example,
    // a reset followed by three rowsRemoved in one turn causes one update.
    auto *later = new QTimer(form);
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, form, std::move(update));
    const auto start = [later] { later->start(); };
    desk::data::MemTableProxy *rows = table.rows();
    QObject::connect(rows, &QAbstractItemModel::modelReset, later, start);
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, later, start);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, later, start);
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, later, start);
    QObject::connect(&table, &desk::data::MemTable::opened, later, start);
}

} // namespace desk::searches
