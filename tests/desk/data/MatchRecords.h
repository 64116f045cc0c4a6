#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace tests {

// Writes clients, listings, requests and sent messages with exactly the values of the
// matching criteria (nulls and empty texts as given), keys from the generators, on the
// caller's transaction; commits nothing. Each kind of row has one prepared statement.
class MatchRecords {
public:
    explicit MatchRecords(platform::db::Transaction &transaction);
    ~MatchRecords();

    int client(const QString &descr, const QString &email = {}, const QString &phone1 = {},
               const QString &phone2 = {}, const QString &phone3 = {}, int smsPhone = 0);
    // The criteria's ID is ignored; the new ID is returned. Client 0: a client of its own.
    int listing(const desk::data::ListingCriteria &listing, int clientId = 0);
    // With its three lists, in their order.
    int request(const desk::data::RequestCriteria &request, int clientId = 0);
    void send(int listingId, int requestId, const QDateTime &when);

    // The first count towns of the reference data, ascending.
    QList<int> towns(int count);
    // A town or zone of its own (IDs above the reference data's), in the province of the
    // first town.
    int town(const QString &name);

private:
    int sharedClient();

    platform::db::Transaction &m_t;
    std::unique_ptr<platform::db::Query> m_listing;
    std::unique_ptr<platform::db::Query> m_request;
    std::unique_ptr<platform::db::Query> m_town;
    std::unique_ptr<platform::db::Query> m_listingType;
    std::unique_ptr<platform::db::Query> m_propertyType;
    std::unique_ptr<platform::db::Query> m_send;
    int m_client = 0;
};

} // namespace tests
