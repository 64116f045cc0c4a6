#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QVariantMap>

namespace tests {

// Listings, requests and their rows written straight into a test database (there is no
// request editor to make them), each in a committed transaction of its own.
class SheetRecords {
public:
    explicit SheetRecords(platform::db::Database &database) : m_db(database) {}

    // A row with the given columns (names are this file's callers' constants).
    void insert(const QString &table, const QVariantMap &columns);

    int client(const QString &name, const QVariantMap &more = {});
    // An active Vendita Trilocale in ABANO TERME; `more` overrides or adds columns.
    int listing(int clientId, const QString &reference, const QVariantMap &more = {});
    // Listings without their own values, for runs of many; returns the IDs in order.
    QList<int> listings(int clientId, int count);
    int photo(int listingId, const QString &path, bool main = false);
    int request(int clientId, const QVariantMap &more = {});
    void requestTown(int requestId, int townId);
    void requestListingType(int requestId, int typeId);
    void requestPropertyType(int requestId, int typeId);

private:
    int next(const char *generator);

    platform::db::Database &m_db;
};

} // namespace tests
