#pragma once

#include "desk/data/MemTable.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tests {

// Every row's matches (in order) and match count, by record: what two fills must agree on.
using FilledRows = QHash<int, QPair<QList<int>, int>>;

inline FilledRows filledRows(const desk::data::MemTable &table)
{
    FilledRows out;
    for (int row = 0; row < table.recordCount(); ++row)
        out.insert(table.recordId(row),
                   {table.matchIds(row), table.value(row, QStringLiteral("N_INCROCI")).toInt()});
    return out;
}

} // namespace tests
