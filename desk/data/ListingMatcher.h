#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"

#include <QHash>
#include <QList>

#include <memory>
#include <vector>

namespace desk::data {

// The listing side of the matching, done in memory: for one listing, the requests whose
// wishes it satisfies, exactly as the listing-to-requests statement (ListingMatchQuery)
// finds them in the database.
//
// A request matches only when it lists the listing's town or zone, its listing type and its
// property type; each value the listing states then adds one test on the request, with the
// database's rules for nulls and texts (SqlSemantics). The listing's own ELIMINATO plays no
// part. The IDs come in ascending order, as the statement's DISTINCT returns them.
class ListingMatcher {
public:
    // Indexes the requests by (town, listing type, property type). The matcher keeps its own
    // copy of what it needs.
    explicit ListingMatcher(const std::vector<RequestCriteria> &requests);
    ~ListingMatcher();
    ListingMatcher(ListingMatcher &&) noexcept;

    QList<int> matches(const ListingCriteria &listing) const;

    // The test of one request against one listing, heads included.
    static bool matches(const ListingCriteria &listing, const RequestCriteria &request);

private:
    struct Key {
        int town = 0;
        int listingType = 0;
        int propertyType = 0;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.town, key.listingType, key.propertyType);
    }

    struct Request;                  // what the tests read of a request, in a form quick to test
    std::vector<Request> m_requests; // by ascending request ID
    QHash<Key, std::vector<int>> m_byKey; // positions in m_requests, ascending
};

} // namespace desk::data
