#pragma once

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>

namespace tests {

// Clients, listings, requests and appointments written straight into a test database, each
// in a committed transaction of its own.
class AgendaRecords {
public:
    explicit AgendaRecords(platform::db::Database &database) : m_db(database) {}

    int client(const QString &name, const QString &phone1 = {}, const QString &email = {});
    int listing(int clientId, const QString &reference, const QString &address = {},
                const QString &meetingPlace = {});
    int request(int clientId);
    // A listing or request ID of 0 stores no link.
    QString appointment(const QDateTime &start, const QDateTime &end, const QString &description,
                        int listingId = 0, int requestId = 0);

private:
    platform::db::Database &m_db;
    int m_appointments = 0;
};

QDateTime at(const QString &text); // "2026-12-16 10:00"

} // namespace tests
