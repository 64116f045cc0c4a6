/*
 * Copies every column of a query's current row into a record keyed by column name, and reports a
 * column as null both when it is absent and when its value is null.
 */
#include "outbound/sheets/SheetRecord.h"

#include "platform/db/Query.h"

namespace outbound::sheets {

bool SheetRecord::isNull(const QString &column) const
{
    const QVariant value = values.value(column);
    return !value.isValid() || value.isNull();
}

SheetRecord SheetRecord::fromRow(platform::db::Query &query, const QString &idColumn)
{
    SheetRecord record;
    const int columns = query.columnCount();
    for (int c = 0; c < columns; ++c)
        record.values.insert(query.columnName(c), query.value(c));
    // A missing or null ID column gives 0, since toInt on an invalid or null QVariant returns 0.
    record.id = record.values.value(idColumn).toInt();
    return record;
}

} // namespace outbound::sheets
