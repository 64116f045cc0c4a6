#pragma once

#include "desk/data/ColumnStore.h"
#include "desk/data/MemTableColumn.h"

#include <QList>
#include <QVariant>

namespace tests {

// One row of an in-memory table as the tests write it: a value per column (an invalid
// QVariant is null) and the IDs of the row's matching records of the other kind, in order.
struct MemTableRow {
    QList<QVariant> values;
    QList<int> matches;

    // Cuts the texts of sized text columns to their size, as the table's fields hold them.
    void fitTo(const QList<desk::data::MemTableColumn> &columns)
    {
        using Type = desk::data::MemTableColumn::Type;
        for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
            const desk::data::MemTableColumn &c = columns[i];
            if (c.type == Type::Text && c.size > 0 && values[i].typeId() == QMetaType::QString &&
                values[i].toString().size() > c.size)
                values[i] = values[i].toString().left(c.size);
        }
    }
};

// Appends the row to the store (values of derived columns are left out, as the store keeps
// none); the new row's index.
inline int appendRow(desk::data::ColumnStore &store, const MemTableRow &row)
{
    const int r = store.appendRow();
    const QList<desk::data::MemTableColumn> &columns = store.columns();
    for (qsizetype c = 0; c < columns.size() && c < row.values.size(); ++c)
        if (columns[c].derivation == desk::data::MemTableColumn::Derivation::Stored)
            store.setValue(r, int(c), row.values[c]);
    store.matches(r) = row.matches;
    return r;
}

// A number cell as a double: an integer column's value converted, 0 for a null cell or a
// column that holds no number.
inline double doubleAt(const desk::data::ColumnStore &store, int row, int column)
{
    using Type = desk::data::MemTableColumn::Type;
    switch (store.columns()[column].type) {
    case Type::Integer:
        return double(store.intAt(row, column));
    case Type::Float:
        return store.value(row, column).toDouble();
    default:
        return 0;
    }
}

} // namespace tests
