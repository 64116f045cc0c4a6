#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"

#include <QHash>
#include <QList>

#include <vector>

namespace desk::data {

// The request side of the matching, done in memory: for one request, the active listings
// that satisfy it, exactly as the request-to-listings statement (RequestMatchQuery) finds
// them in the database.
//
// Only listings whose ELIMINATO is 'N' take part, and only those in one of the request's
// towns or zones, of one of its listing types and of one of its property types; each bound
// or wish the request states then adds one test on the listing, with the database's rules
// for nulls and texts (SqlSemantics). The IDs come ordered by price, listings without a
// price first (the engine's order for nulls), and listings of the same price by ID, so that
// a list never changes order between two computations.
class RequestMatcher {
public:
    // Keeps the active listings, indexed by (town, listing type, property type).
    explicit RequestMatcher(const std::vector<ListingCriteria> &listings);
    ~RequestMatcher();
    RequestMatcher(RequestMatcher &&) noexcept;

    QList<int> matches(const RequestCriteria &request) const;

    // The test of one listing against one request, heads included.
    static bool matches(const RequestCriteria &request, const ListingCriteria &listing);

    static bool isActive(const ListingCriteria &listing);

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

    struct Listing; // what the tests read of a listing, in a form quick to test
    std::vector<Listing> m_listings;
    QHash<Key, std::vector<int>> m_byKey; // positions in m_listings
};

} // namespace desk::data
