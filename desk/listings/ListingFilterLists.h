#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
struct ConnectionSettings;
}

namespace desk::data {
class LoadWorkers;
}

namespace desk::listings {

// One item of the listing search's client list: the client's display text (ClientText) and
// ID_CLIENTE.
struct ListingClientItem {
    int clientId = 0;
    QString text;
    bool operator==(const ListingClientItem &) const = default;
};

// The listing search's filter lists, read from ANNUNCI_IMMOBILI: only values some listing
// has. Towns and property types hold the names the in-memory table shows; localities and
// references are upper case, as the listing editor stores them.
struct ListingFilterLists {
    QList<ListingClientItem> clients; // the owners of at least one listing, by name
    QStringList towns;
    QStringList propertyTypes;
    QStringList localities;
    QStringList references;

    // The five lists read at the same time, each in a read-only transaction of its own on
    // one of the readers' attachments (the search waits for the slowest list, not for their
    // sum). Errors are thrown as platform::db::DbError.
    static ListingFilterLists read(desk::data::LoadWorkers &readers,
                                   const platform::db::ConnectionSettings &settings);
};

} // namespace desk::listings
