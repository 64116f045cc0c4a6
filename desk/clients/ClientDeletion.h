#pragma once

#include <QString>

namespace platform::db {
class Database;
}

namespace desk::clients {

// The deletion of a client from the client search: its three questions and the counts they
// name, and the delete itself (the database removes the client's listings, requests,
// appointments and their dependants). Database errors are thrown as platform::db::DbError.
class ClientDeletion {
public:
    explicit ClientDeletion(platform::db::Database &database) : m_database(database) {}

    int listingCount(int clientId);
    int requestCount(int clientId);
    // Deletes and commits; false when no row was deleted (deleted meanwhile).
    bool deleteClient(int clientId);

    // "Eliminazione Cliente", the title of every question.
    static QString caption();
    static QString firstQuestion(const QString &descr);
    // The questions about the listings and the requests that go with the client (count > 0).
    static QString listingsQuestion(const QString &descr, int count);
    static QString requestsQuestion(const QString &descr, int count);

private:
    int count(const QString &sql, int clientId);

    platform::db::Database &m_database;
};

} // namespace desk::clients
