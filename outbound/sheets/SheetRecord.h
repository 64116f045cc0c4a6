#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace outbound::sheets {

// One printed record (a listing or a request) as its columns by name, with the lists read
// from its detail tables. Missing columns and nulls read as empty text and 0.
struct SheetRecord {
    int id = 0;
    QHash<QString, QVariant> values;
    QStringList photos;        // listings: photo files in print order (main photo first)
    QStringList towns;         // requests
    QStringList listingTypes;  // requests
    QStringList propertyTypes; // requests, plural names

    QString text(const QString &column) const { return values.value(column).toString(); }
    double number(const QString &column) const { return values.value(column).toDouble(); }
    bool isNull(const QString &column) const;
    QDateTime moment(const QString &column) const { return values.value(column).toDateTime(); }

    // Every column of the query's current row.
    static SheetRecord fromRow(platform::db::Query &query, const QString &idColumn);
};

} // namespace outbound::sheets
