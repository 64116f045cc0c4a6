#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

namespace desk::requests {

// One item of the request search's client list: the client's display text (ClientText) and
// ID_CLIENTE.
struct RequestClientItem {
    int clientId = 0;
    QString text;
    bool operator==(const RequestClientItem &) const = default;
};

// What the request search reads and writes itself: its two filter lists, drawn from the
// requests (only clients with a request, only towns and zones some request wants), and the
// deletion of a request. Each call runs in a transaction of its own; errors are thrown as
// platform::db::DbError.
class RequestSearchStore {
public:
    explicit RequestSearchStore(platform::db::Database &database) : m_database(database) {}

    QList<RequestClientItem> clients();
    QStringList towns();
    // Deletes the request (the database removes its lists, sent-message rows and linked
    // appointments) and commits. False when no row was deleted (deleted meanwhile).
    bool deleteRequest(int requestId);

private:
    platform::db::Database &m_database;
};

} // namespace desk::requests
