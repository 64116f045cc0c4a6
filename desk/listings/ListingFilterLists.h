#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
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
// references are upper case, as the listing editor stores them. Each call reads in a
// read-only transaction of its own; errors are thrown as platform::db::DbError.
class ListingFilterLists {
public:
    explicit ListingFilterLists(platform::db::Database &database) : m_database(database) {}

    // The owners of at least one listing, by name.
    QList<ListingClientItem> clients();
    QStringList towns();
    QStringList propertyTypes();
    QStringList localities();
    QStringList references();

private:
    QStringList texts(const QString &sql);

    platform::db::Database &m_database;
};

} // namespace desk::listings
