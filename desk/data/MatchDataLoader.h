#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"
#include "desk/data/SendStatistics.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::db {
class Query;
class Transaction;
} // namespace platform::db

namespace desk::data {

// Reads what the matching needs in a handful of statements: the columns the rules read of
// every listing or request, the requests' three lists, and the send statistics, all at once
// for a whole table or for the few records one refresh needs. Errors are thrown as
// platform::db::DbError.
class MatchDataLoader {
public:
    // Runs a select once over the whole table (ids null), or for the given IDs (any number;
    // " where <idColumn> in (...)" is appended, the statement run once per chunk of them);
    // calls row for every row.
    static void forEachRow(platform::db::Transaction &transaction, const QString &sql,
                           const QString &idColumn, const QList<int> *ids,
                           const std::function<void(const platform::db::Query &)> &row);

    // The select list of a listing's criteria columns (alias "AI." style prefix), read back
    // with readListing() from the given first column.
    static QString listingColumns(const QString &alias);
    static constexpr int kListingColumns = 19;
    static ListingCriteria readListing(const platform::db::Query &query, int first);

    // The same for a request (its lists are read apart).
    static QString requestColumns(const QString &alias);
    static constexpr int kRequestColumns = 21;
    static RequestCriteria readRequest(const platform::db::Query &query, int first);

    // A request's three lists in the order the database returns them, with the names the
    // summaries show (only rows whose type or town exists), when asked for.
    struct RequestLists {
        QList<int> townIds;
        QList<int> listingTypeIds;
        QList<int> propertyTypeIds;
        QStringList townNames;
        QStringList listingTypeNames;
        QStringList propertyTypeNames;
    };
    // The lists of the given requests, or of every request when ids is null.
    static QHash<int, RequestLists> requestLists(platform::db::Transaction &transaction,
                                                 const QList<int> *ids, bool withNames);

    // Every request with its lists (the listing side's candidates for a whole table).
    static std::vector<RequestCriteria> allRequests(platform::db::Transaction &transaction);
    // The requests that list the town, the listing type and the property type; their lists
    // hold those three values only.
    static std::vector<RequestCriteria> requestsWanting(platform::db::Transaction &transaction,
                                                        int townId, int listingTypeId,
                                                        int propertyTypeId);

    // Every active listing (the request side's candidates for a whole table).
    static std::vector<ListingCriteria> activeListings(platform::db::Transaction &transaction);
    // The active listings in one of the request's towns, listing types and property types.
    static std::vector<ListingCriteria> activeListingsFor(platform::db::Transaction &transaction,
                                                          const RequestCriteria &request);

    static QHash<int, SendStatistics> sendsByListing(platform::db::Transaction &transaction);
    static SendStatistics sendsOfListing(platform::db::Transaction &transaction, int listingId);
    static QHash<int, SendStatistics> sendsByRequest(platform::db::Transaction &transaction);
    static SendStatistics sendsOfRequest(platform::db::Transaction &transaction, int requestId);
};

} // namespace desk::data
