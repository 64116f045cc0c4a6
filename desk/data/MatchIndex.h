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
// so that one record is matched against its candidates only. Within a bucket the requests are
// ordered by their price maximum and the listings by their price, so that a price or a pair
// of bounds skips the candidates it cannot admit. Records can be put (added or replaced) and
// removed one at a time.
//
// The requests of a listing come in ascending request ID; the listings of a request are the
// active ones, by price (listings without a price first), equal prices by listing ID.
class MatchIndex {
public:
    MatchIndex();
    ~MatchIndex();
    MatchIndex(MatchIndex &&) noexcept;
    MatchIndex &operator=(MatchIndex &&) noexcept;

    // Every listing and request at once, in place of what the index held.
    void load(const std::vector<ListingCriteria> &listings,
              const std::vector<RequestCriteria> &requests);
    // Every listing at once, in place of the listings held; the requests stay.
    void loadListings(const std::vector<ListingCriteria> &listings);
    void putListing(const ListingCriteria &listing);
    void removeListing(int id);
    void putRequest(const RequestCriteria &request);
    void removeRequest(int id);

    int listingCount() const { return int(m_listingSlot.size()); }
    QList<int> requestIds() const { return m_requestSlot.keys(); }
    int requestCount() const { return int(m_requestSlot.size()); }

    // The requests held whose wishes the listing satisfies (held or not).
    QList<int> requestsMatching(const ListingCriteria &listing) const;
    QList<int> requestsMatching(int listingId) const;
    // The active listings held that satisfy the request (held or not).
    QList<int> listingsMatching(const RequestCriteria &request) const;
    QList<int> listingsMatching(int requestId) const;
    // The same for a record held, appended to out (for many records at once).
    void requestsMatching(int listingId, std::vector<int> &out) const;
    void listingsMatching(int requestId, std::vector<int> &out) const;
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
    // A bucket's entry: the price key it is ordered by, the record's slot, and what a first
    // test reads without going to the record (its price minimum for a request; its wishes
    // or refusals, MatchRules::wishes()): a bucket is scanned in order, its records not.
    struct Entry {
        qint64 key = 0;
        qint64 priceMin = 0;
        int slot = 0;
        quint16 bits = 0;
        bool operator<(const Entry &o) const { return key != o.key ? key < o.key : slot < o.slot; }
    };
    using Bucket = std::vector<Entry>;
    // A request's lists, each distinct and ascending, one after the other in one vector; its
    // terms are kept apart, densely, for the scans of the buckets.
    struct RequestLists {
        std::vector<int> values; // the towns, then the listing types, then the property types
        quint16 towns = 0;
        quint16 listingTypes = 0;

        const int *townsBegin() const { return values.data(); }
        const int *listingTypesBegin() const { return townsBegin() + towns; }
        const int *propertyTypesBegin() const { return listingTypesBegin() + listingTypes; }
        const int *end() const { return values.data() + values.size(); }
        bool holds(const ListingTerms &listing) const;
    };

    static Key keyOf(const ListingTerms &terms);
    static Listing listingOf(const ListingCriteria &listing, TextCodes &codes);
    static RequestLists listsOf(const RequestCriteria &request);
    void requestsAdmitting(const ListingTerms &listing, std::vector<int> &out) const;
    void listingsAdmitted(const RequestTerms &terms, const RequestLists &lists,
                          std::vector<int> &out) const;
    template <class F> static void forEachKey(const RequestLists &lists, F f);

    TextCodes m_codes;
    std::vector<Listing> m_listings;          // by slot
    std::vector<RequestTerms> m_requestTerms; // by slot
    std::vector<RequestLists> m_requestLists; // by slot
    std::vector<int> m_freeListingSlots;
    std::vector<int> m_freeRequestSlots;
    QHash<int, int> m_listingSlot; // ID to slot
    QHash<int, int> m_requestSlot;
    static Entry listingEntry(const ListingTerms &terms, int slot);
    static Entry requestEntry(const RequestTerms &terms, int slot);
    void insert(Bucket &bucket, Entry entry);
    static void erase(Bucket &bucket, Entry entry);

    QHash<Key, Bucket> m_activeListingsByKey; // by price units (0: no price)
    QHash<Key, Bucket> m_requestsByKey;       // by price maximum (none: last)
    bool m_loading = false;                   // load(): buckets sorted at the end
};

} // namespace desk::data
