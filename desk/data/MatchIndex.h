#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/MatchRules.h"
#include "desk/data/RequestCriteria.h"

#include <QHash>
#include <QList>

#include <vector>

namespace desk::data {

// The matching done in memory, both directions, by the one rule (MatchRules): listings and
// requests kept in the form the rule reads, indexed by (town, listing type, property type),
// so that one record is matched against its candidates only. Records can be put (added or
// replaced) and removed one at a time.
//
// The requests of a listing come in ascending request ID; the listings of a request are the
// active ones, by price (listings without a price first), equal prices by listing ID.
class MatchIndex {
public:
    MatchIndex();
    ~MatchIndex();
    MatchIndex(MatchIndex &&) noexcept;
    MatchIndex &operator=(MatchIndex &&) noexcept;

    void putListing(const ListingCriteria &listing);
    void removeListing(int id);
    void putRequest(const RequestCriteria &request);
    void removeRequest(int id);

    bool hasListing(int id) const { return m_listingSlot.contains(id); }
    bool hasRequest(int id) const { return m_requestSlot.contains(id); }
    int listingCount() const { return int(m_listingSlot.size()); }
    int requestCount() const { return int(m_requestSlot.size()); }

    // The requests held whose wishes the listing satisfies (held or not).
    QList<int> requestsMatching(const ListingCriteria &listing) const;
    QList<int> requestsMatching(int listingId) const;
    // The active listings held that satisfy the request (held or not).
    QList<int> listingsMatching(const RequestCriteria &request) const;
    QList<int> listingsMatching(int requestId) const;
    // Both held and matching, the listing's ELIMINATO aside; false when either is missing.
    bool matches(int listingId, int requestId) const;
    bool isActiveListing(int id) const;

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
    struct Listing {
        ListingTerms terms;
        bool priced = false; // the order: PREZZO not null, and its value
        double price = 0;
    };
    struct Request {
        RequestTerms terms;
        QList<int> towns; // distinct, ascending
        QList<int> listingTypes;
        QList<int> propertyTypes;
    };

    static Key keyOf(const ListingTerms &terms);
    static Listing listingOf(const ListingCriteria &listing, TextCodes &codes);
    static Request requestOf(const RequestCriteria &request, TextCodes &codes);
    QList<int> requestsAdmitting(const ListingTerms &listing) const;
    QList<int> listingsAdmitted(const Request &request) const;
    template <class F> static void forEachKey(const Request &request, F f);

    TextCodes m_codes;
    std::vector<Listing> m_listings; // by slot
    std::vector<Request> m_requests; // by slot
    std::vector<int> m_freeListingSlots;
    std::vector<int> m_freeRequestSlots;
    QHash<int, int> m_listingSlot; // ID to slot
    QHash<int, int> m_requestSlot;
    QHash<Key, std::vector<int>> m_activeListingsByKey; // slots
    QHash<Key, std::vector<int>> m_requestsByKey;       // slots
};

} // namespace desk::data
