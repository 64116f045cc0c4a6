/*
 * Copies a model's display data into a plain table of captions and rows of cells. Each cell keeps
 * its formatted text beside the raw DisplayRole value, so each exporter can use either. fromModel
 * fetches every row first, filters the requested columns, then reads the headers and cells.
 * appendRow lets other code build a snapshot row by row, fitted to the caption count.
 */
#include "platform/export/GridSnapshot.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace platform::gridexport {

GridSnapshot GridSnapshot::fromModel(QAbstractItemModel &model, const QList<int> &columns,
                                     const QModelIndex &parent)
{
    // A grid over a lazily loading model shows every row once scrolled to the end; the
    // export covers them all, as it did when it walked the whole data set.
    while (model.canFetchMore(parent))
        model.fetchMore(parent);

    // Columns out of range are dropped rather than failing the export, and the caller's order is
    // kept: with columnCount 5, {4, 7, -1, 2} becomes {4, 2}.
    const int columnCount = model.columnCount(parent);
    QList<int> exported;
    for (int column : columns) {
        if (column >= 0 && column < columnCount)
            exported.append(column);
    }

    GridSnapshot snapshot;
    QStringList captions;
    for (int column : exported)
        captions.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    snapshot.setCaptions(captions);

    const int rowCount = model.rowCount(parent);
    snapshot.m_rows.reserve(std::size_t(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        Row row;
        row.reserve(std::size_t(exported.size()));
        for (int column : exported) {
            const QVariant value = model.data(model.index(r, column, parent), Qt::DisplayRole);
            row.push_back(Cell{displayText(value), value});
        }
        snapshot.m_rows.push_back(std::move(row));
    }
    return snapshot;
}

QString GridSnapshot::displayText(const QVariant &value)
{
    // Invalid and null values both give an empty text before the type is looked at.
    if (!value.isValid() || value.isNull())
        return QString();
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        // The shortest digits that read back as the same double, so 0.1 is written as 0.1 and not
        // with its full binary expansion.
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Signed and unsigned kinds go through separate 64-bit conversions, so a large unsigned
        // value is never shown as negative.
        return locale.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return locale.toString(value.toULongLong());
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

void GridSnapshot::appendRow(Row row)
{
    // resize pads a short row with empty cells and drops extra ones, so every row matches the
    // caption count. setCaptions must therefore be called before the first appendRow.
    row.resize(std::size_t(m_captions.size()));
    m_rows.push_back(std::move(row));
}

} // namespace platform::gridexport
