#pragma once

#include "outbound/sheets/SheetRecord.h"

#include <QList>

#include <functional>

namespace platform::db {
class Database;
}

namespace outbound::sheets {

// Reads what the listing and request sheets print, in one read-only transaction per call.
// Any number of IDs: they are bound in chunks below Firebird's limit of an IN list. Records
// whose owner, client, town or type is missing are read all the same (outer joins). Throws
// DbError.
class SheetStore {
public:
    // How a stored photo path reaches its file (photos of an older installation may name
    // another folder); the identity when empty.
    using PathResolver = std::function<QString(const QString &storedPath)>;

    // Listings with the owner's name and phones, the town and the two type names, in
    // reference order (then by ID); photos: the files of the listing's photo rows that exist,
    // main photo first, then by photo ID.
    static QList<SheetRecord> listings(platform::db::Database &database, const QList<int> &ids,
                                       const PathResolver &resolve = {});
    // Requests with their client's name, phones, e-mail and notes (CLIENTE_NOTE), ordered by
    // the client's name, then by request ID; with their towns, listing types and plural
    // property types, each sorted by name.
    static QList<SheetRecord> requests(platform::db::Database &database, const QList<int> &ids);

    // The choice lists of the two selection forms: (ID, text) pairs. Active listings by
    // reference; requests by client name, one item per request.
    static QList<std::pair<int, QString>> activeListings(platform::db::Database &database);
    static QList<std::pair<int, QString>> requestChoices(platform::db::Database &database);

    // The order of the database's text comparison (WIN1252 bytes), for merging chunks.
    static bool textBefore(const QString &a, const QString &b);
};

} // namespace outbound::sheets
