/*
 * Reads and writes the GOOGLE_MAPS cache rows through the platform database layer. The lookup and
 * the insert build the IMPRONTA key the same way, so a query typed with different letter case
 * reaches the same row. Each method opens its own transaction and ends it before returning, so no
 * cache call leaves one open.
 */
#include "desk/geocoding/GeocodeCache.h"

#include "desk/common/Sha1.h"
#include "desk/geocoding/GeocodeResult.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

namespace desk::geocoding {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

QString GeocodeCache::normalized(const QString &query)
{
    QString text = query;
    // Only the ASCII letters a to z are shifted by a fixed distance to A to Z; for example "q=Via
    // roma 1" becomes "Q=VIA ROMA 1".
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

QString GeocodeCache::key(const QString &query)
{
    return common::sha1Hex(normalized(query));
}

std::optional<GeocodeResult> GeocodeCache::find(const QString &query)
{
    const QString digest = key(query);
    Transaction transaction(m_database, TransactionMode::ReadOnly);
    Query select(transaction, QStringLiteral("select COORD_LONG,COORD_LAT,DATA from GOOGLE_MAPS "
                                             "where IMPRONTA=:IMPRONTA"));
    select.bindText(QStringLiteral("IMPRONTA"), digest);
    select.execute();
    std::optional<GeocodeResult> result;
    // Several rows may share the key. The loop takes the first row whose two numbers are both
    // non-zero and stops reading there, so an empty result means no usable row.
    while (!result && select.next()) {
        const qint32 longitude = select.asInt(QStringLiteral("COORD_LONG"));
        const qint32 latitude = select.asInt(QStringLiteral("COORD_LAT"));
        // The returned result keeps the caller's query as given, not the upper-cased form.
        if (longitude != 0 && latitude != 0)
            result = GeocodeResult{query, true, longitude, latitude, QString()};
    }
    select.close();
    transaction.commit();
    return result;
}

void GeocodeCache::store(const QString &query, qint32 longitude, qint32 latitude)
{
    // The QUERY column stores the upper-cased text, and the digest is taken from that same text,
    // so it matches key().
    const QString text = normalized(query);
    const QString digest = common::sha1Hex(text);
    Transaction transaction(m_database);
    try {
        Query insert(transaction,
                     QStringLiteral("insert into GOOGLE_MAPS "
                                    "(IMPRONTA,QUERY,COORD_LONG,COORD_LAT,DATA) values "
                                    "(:IMPRONTA,:QUERY,:COORD_LONG,:COORD_LAT,:DATA)"));
        insert.bindText(QStringLiteral("IMPRONTA"), digest);
        insert.bindText(QStringLiteral("QUERY"), text);
        insert.bindInt(QStringLiteral("COORD_LONG"), longitude);
        insert.bindInt(QStringLiteral("COORD_LAT"), latitude);
        insert.bindTimestamp(QStringLiteral("DATA"), QDateTime::currentDateTime());
        insert.execute();
        transaction.commit();
    } catch (...) {
        // On any failure the transaction is rolled back while still active, and the caught
        // exception is then rethrown unchanged.
        if (transaction.isActive()) {
            try {
                transaction.rollback();
            } catch (const std::exception &) {
                // The attachment is gone; the original failure is the one to report.
            }
        }
        throw;
    }
}

} // namespace desk::geocoding
