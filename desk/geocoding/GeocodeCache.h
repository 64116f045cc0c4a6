#pragma once

#include <QString>

#include <optional>

namespace platform::db {
class Database;
}

namespace desk::geocoding {

struct GeocodeResult;

// The geocoding cache, table GOOGLE_MAPS: one row per query the service answered, keyed by
// the SHA-1 of the upper-cased query. Rows are only added; they never expire, so a query
// reaches the service once while its row exists. Each call runs in a transaction of its own,
// committed at once, apart from any editor's transaction.
//
// Database thread only (see platform::db::Database). Failures throw (DbError,
// EncodingError for a character outside Windows-1252); a failed store is rolled back.
class GeocodeCache {
public:
    explicit GeocodeCache(platform::db::Database &database) : m_database(database) {}

    // The query as it is stored: the letters a to z upper-cased, every other character,
    // accented letters included, unchanged (the stored keys were made this way).
    static QString normalized(const QString &query);
    // IMPRONTA: the 40 upper-case hexadecimal digits of the SHA-1 of normalized(query).
    static QString key(const QString &query);

    // The stored coordinates of the query (found set), or nothing. Rows with a 0 among their
    // numbers are passed over: they locate nothing.
    std::optional<GeocodeResult> find(const QString &query);
    // Adds the row for the query with the current local date and time.
    void store(const QString &query, qint32 longitude, qint32 latitude);

private:
    platform::db::Database &m_database;
};

} // namespace desk::geocoding
