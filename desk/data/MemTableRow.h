#pragma once

#include "desk/data/MemTableColumn.h"

#include <QList>
#include <QVariant>

namespace desk::data {

// One row of an in-memory table: a value per stored column (an invalid QVariant is null) and
// the IDs of the row's matching records of the other kind, in their order.
struct MemTableRow {
    QList<QVariant> values;
    QList<int> matches;

    // Cuts the texts of sized text columns to their size, as the table's fields hold them.
    void fitTo(const QList<MemTableColumn> &columns)
    {
        for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
            const MemTableColumn &c = columns[i];
            if (c.type == MemTableColumn::Type::Text && c.size > 0 &&
                values[i].typeId() == QMetaType::QString && values[i].toString().size() > c.size)
                values[i] = values[i].toString().left(c.size);
        }
    }
};

} // namespace desk::data
