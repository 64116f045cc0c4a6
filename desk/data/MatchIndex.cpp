/*
 * Keeps listings and requests in vectors indexed by slot, with ID-to-slot hashes and freed slots
 * reused, and files them into price-ordered buckets per (town, listing type, property type) key:
 * an active listing under its one key, a request under every combination of its three lists. A put
 * always removes the record held under that ID first, so a replace leaves no stale bucket entry.
 * Queries pick the buckets, skip by price with lower_bound, drop candidates by the wish/refusal
 * bits and leave the final say to MatchRules::admits(). load() appends unsorted and sorts each
 * bucket once at the end.
 */
#include "desk/data/MatchIndex.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace desk::data {

namespace {

// Makes each request list distinct and ascending, which RequestLists::holds() needs for its binary
// searches and which keeps forEachKey() from visiting one key twice.
QList<int> distinctSorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The most recently freed slot is reused first; with none free the result equals size, and the
// caller appends an element to make it valid.
int takeSlot(size_t size, std::vector<int> &spare)
{
    if (!spare.empty()) {
        const int slot = spare.back();
        spare.pop_back();
        return slot;
    }
    return int(size);
}

} // namespace

MatchIndex::MatchIndex() = default;
MatchIndex::~MatchIndex() = default;
MatchIndex::MatchIndex(MatchIndex &&) noexcept = default;
MatchIndex &MatchIndex::operator=(MatchIndex &&) noexcept = default;

MatchIndex::Entry MatchIndex::listingEntry(const ListingTerms &terms, int slot)
{
    // Listings are ordered by price units, 0 standing for no price, so unpriced listings sit at
    // the front of a bucket; priceMin stays 0 for listings.
    return Entry{terms.price, 0, slot, MatchRules::refusals(terms)};
}

MatchIndex::Entry MatchIndex::requestEntry(const RequestTerms &terms, int slot)
{
    // A request without a maximum (0) gets the highest key, so it sorts last and every price's
    // lower_bound in requestsAdmitting() reaches it.
    const qint64 key = terms.priceMax == 0 ? std::numeric_limits<qint64>::max() : terms.priceMax;
    return Entry{key, terms.priceMin, slot, MatchRules::wishes(terms)};
}

void MatchIndex::insert(Bucket &bucket, Entry entry)
{
    // During a load entries are only appended and sorted later; otherwise each insert keeps the
    // bucket in Entry order (key, then slot), which erase() and the lower_bound scans rely on.
    if (m_loading)
        bucket.push_back(entry);
    else
        bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), entry), entry);
}

void MatchIndex::erase(Bucket &bucket, Entry entry)
{
    // The entry is found by the same (key, slot) order, so the caller must rebuild it from the
    // terms it was inserted with; a different key erases nothing.
    const auto it = std::lower_bound(bucket.begin(), bucket.end(), entry);
    if (it != bucket.end() && it->slot == entry.slot && it->key == entry.key)
        bucket.erase(it);
}

MatchIndex::Key MatchIndex::keyOf(const ListingTerms &t)
{
    return Key{t.town, t.listingType, t.propertyType};
}

template <class F> void MatchIndex::forEachKey(const RequestLists &r, F f)
{
    // Each combination of the three lists is one key: 2 towns, 1 listing type and 3 property types
    // give 6 calls of f, and any empty list gives none.
    for (const int *town = r.townsBegin(); town != r.listingTypesBegin(); ++town)
        for (const int *lt = r.listingTypesBegin(); lt != r.propertyTypesBegin(); ++lt)
            for (const int *pt = r.propertyTypesBegin(); pt != r.end(); ++pt)
                f(Key{*town, *lt, *pt});
}

bool MatchIndex::RequestLists::holds(const ListingTerms &l) const
{
    return std::binary_search(townsBegin(), listingTypesBegin(), l.town) &&
           std::binary_search(listingTypesBegin(), propertyTypesBegin(), l.listingType) &&
           std::binary_search(propertyTypesBegin(), end(), l.propertyType);
}

MatchIndex::Listing MatchIndex::listingOf(const ListingCriteria &l, TextCodes &codes)
{
    Listing out;
    out.terms = MatchRules::terms(l, codes);
    // priced and price keep the raw PREZZO for the result order in listingsAdmitted(); terms.price
    // holds the currency units the buckets use.
    out.priced = l.price.has_value();
    out.price = l.price.value_or(0);
    return out;
}

MatchIndex::RequestLists MatchIndex::listsOf(const RequestCriteria &r)
{
    const QList<int> towns = distinctSorted(r.townIds);
    const QList<int> listingTypes = distinctSorted(r.listingTypeIds);
    const QList<int> propertyTypes = distinctSorted(r.propertyTypeIds);
    RequestLists out;
    out.values.reserve(size_t(towns.size() + listingTypes.size() + propertyTypes.size()));
    out.values.insert(out.values.end(), towns.begin(), towns.end());
    out.values.insert(out.values.end(), listingTypes.begin(), listingTypes.end());
    out.values.insert(out.values.end(), propertyTypes.begin(), propertyTypes.end());
    // Only the first two counts are stored; the property types run from their begin to the end of
    // values.
    out.towns = quint16(towns.size());
    out.listingTypes = quint16(listingTypes.size());
    return out;
}

void MatchIndex::load(const std::vector<ListingCriteria> &listings,
                      const std::vector<RequestCriteria> &requests)
{
    *this = MatchIndex();
    // After the reset above has dropped all records, codes and buckets, the listings are loaded;
    // loadListings() sets and clears m_loading on its own.
    loadListings(listings);
    m_loading = true;
    m_requestTerms.reserve(requests.size());
    m_requestLists.reserve(requests.size());
    m_requestSlot.reserve(qsizetype(requests.size()));
    for (const RequestCriteria &r : requests)
        putRequest(r);
    // Request buckets are sorted only now, since putRequest() appended to them while m_loading was
    // set.
    for (Bucket &b : m_requestsByKey)
        std::sort(b.begin(), b.end());
    m_loading = false;
}

void MatchIndex::loadListings(const std::vector<ListingCriteria> &listings)
{
    // Only the listing side is cleared; m_codes and the requests stay, so texts keep their codes
    // across a reload.
    m_listings.clear();
    m_freeListingSlots.clear();
    m_listingSlot.clear();
    m_activeListingsByKey.clear();
    m_loading = true;
    m_listings.reserve(listings.size());
    m_listingSlot.reserve(qsizetype(listings.size()));
    for (const ListingCriteria &l : listings)
        putListing(l);
    for (Bucket &b : m_activeListingsByKey)
        std::sort(b.begin(), b.end());
    m_loading = false;
}

void MatchIndex::putListing(const ListingCriteria &listing)
{
    // A listing already held is removed first; its slot goes to the free list and takeSlot() hands
    // that same slot straight back.
    removeListing(listing.id);
    const int slot = takeSlot(m_listings.size(), m_freeListingSlots);
    if (size_t(slot) == m_listings.size())
        m_listings.emplace_back();
    m_listings[size_t(slot)] = listingOf(listing, m_codes);
    m_listingSlot.insert(listing.id, slot);
    const ListingTerms &t = m_listings[size_t(slot)].terms;
    // Inactive listings are held and found by ID but never enter a bucket, so listingsAdmitted()
    // cannot return them.
    if (t.active)
        insert(m_activeListingsByKey[keyOf(t)], listingEntry(t, slot));
}

void MatchIndex::removeListing(int id)
{
    const auto it = m_listingSlot.constFind(id);
    if (it == m_listingSlot.constEnd())
        return;
    const int slot = *it;
    m_listingSlot.erase(it);
    // The slot's terms are still intact, so listingEntry() rebuilds the exact entry inserted; the
    // Listing itself stays in m_listings until the slot is reused.
    const ListingTerms &t = m_listings[size_t(slot)].terms;
    if (t.active) {
        const auto bucket = m_activeListingsByKey.find(keyOf(t));
        if (bucket != m_activeListingsByKey.end())
            erase(*bucket, listingEntry(t, slot));
    }
    m_freeListingSlots.push_back(slot);
}

void MatchIndex::putRequest(const RequestCriteria &request)
{
    removeRequest(request.id);
    const int slot = takeSlot(m_requestTerms.size(), m_freeRequestSlots);
    if (size_t(slot) == m_requestTerms.size()) {
        m_requestTerms.emplace_back();
        m_requestLists.emplace_back();
    }
    m_requestTerms[size_t(slot)] = MatchRules::terms(request, m_codes);
    m_requestLists[size_t(slot)] = listsOf(request);
    m_requestSlot.insert(request.id, slot);
    const Entry entry = requestEntry(m_requestTerms[size_t(slot)], slot);
    // A request with any empty list is filed under no key, so no listing ever finds it, though it
    // stays held.
    forEachKey(m_requestLists[size_t(slot)],
               [&](const Key &key) { insert(m_requestsByKey[key], entry); });
}

void MatchIndex::removeRequest(int id)
{
    const auto it = m_requestSlot.constFind(id);
    if (it == m_requestSlot.constEnd())
        return;
    const int slot = *it;
    m_requestSlot.erase(it);
    // Entry and keys are rebuilt from the slot's terms and lists before the lists are cleared
    // below, matching what putRequest() inserted.
    const Entry entry = requestEntry(m_requestTerms[size_t(slot)], slot);
    forEachKey(m_requestLists[size_t(slot)], [&](const Key &key) {
        const auto bucket = m_requestsByKey.find(key);
        if (bucket != m_requestsByKey.end())
            erase(*bucket, entry);
    });
    m_requestLists[size_t(slot)] = RequestLists();
    m_freeRequestSlots.push_back(slot);
}

void MatchIndex::requestsAdmitting(const ListingTerms &listing, std::vector<int> &ids) const
{
    const auto bucket = m_requestsByKey.constFind(keyOf(listing));
    if (bucket == m_requestsByKey.constEnd())
        return;
    // Only the IDs this call appends are sorted at the end, since the bucket yields them in
    // price-maximum order.
    const size_t first = ids.size();
    // A price admits only the requests without a maximum or with one at least as high, and
    // without a minimum above it.
    const qint64 price = listing.price;
    const quint16 refusals = MatchRules::refusals(listing);
    auto from = bucket->begin();
    // With slot INT_MIN the probe precedes every entry of that key, so the scan starts at the
    // first maximum at least the price; an unpriced listing scans the whole bucket. Example: price
    // 150000 skips maxima 100000 and 149999, keeps 150000, 200000 and no maximum.
    if (price != 0)
        from = std::lower_bound(bucket->begin(), bucket->end(), Entry{price, 0, INT_MIN, 0});
    for (auto e = from; e != bucket->end(); ++e) {
        // A shared bit means the request wishes a feature the listing refuses, where admits()
        // would fail; the minimum is tested here too, before the request's terms are read.
        if ((e->bits & refusals) != 0 || (price != 0 && e->priceMin != 0 && price < e->priceMin))
            continue;
        const RequestTerms &r = m_requestTerms[size_t(e->slot)];
        if (MatchRules::admits(r, listing))
            ids.push_back(r.id);
    }
    std::sort(ids.begin() + qsizetype(first), ids.end());
}

void MatchIndex::listingsAdmitted(const RequestTerms &terms, const RequestLists &lists,
                                  std::vector<int> &ids) const
{
    // The bounds admit the listings without a price and those priced between them.
    constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
    constexpr qint64 kHighest = std::numeric_limits<qint64>::max();
    const qint64 low = terms.priceMin == 0 ? kLowest : terms.priceMin;
    const qint64 high = terms.priceMax == 0 ? kHighest : terms.priceMax;
    const quint16 wishes = MatchRules::wishes(terms);
    // Each listing lies in one bucket and the request's keys are distinct, so no listing is found
    // twice.
    std::vector<const Listing *> found;
    const auto scan = [&](Bucket::const_iterator from, Bucket::const_iterator to) {
        for (auto e = from; e < to; ++e) {
            if ((e->bits & wishes) != 0)
                continue;
            const Listing &l = m_listings[size_t(e->slot)];
            if (MatchRules::admits(terms, l.terms))
                found.push_back(&l);
        }
    };
    forEachKey(lists, [&](const Key &key) {
        const auto bucket = m_activeListingsByKey.constFind(key);
        if (bucket == m_activeListingsByKey.constEnd())
            return;
        const auto at = [&](qint64 price, int slot) {
            return std::lower_bound(bucket->begin(), bucket->end(), Entry{price, 0, slot, 0});
        };
        const auto boundsFrom = at(low, INT_MIN);
        // high + 1 ends the range after the last entry whose key equals high; with no maximum the
        // range runs to the bucket end, so the addition never overflows.
        const auto boundsTo = high == kHighest ? bucket->end() : at(high + 1, INT_MIN);
        // Unpriced listings (key 0) always pass the price test; when 0 lies within [low, high] the
        // bounds range covers them, otherwise [0, 1) is scanned apart. Example: minimum 100000
        // scans the key-0 entries alone, then those from 100000.
        if (low > 0 || high < 0)
            scan(at(0, INT_MIN), at(1, INT_MIN)); // no price, outside the bounds
        // A minimum above the maximum admits no priced listing, only the unpriced ones scanned
        // above.
        if (low <= high)
            scan(boundsFrom, boundsTo);
    });
    // "order by PREZZO": nulls first; equal prices by listing ID.
    std::sort(found.begin(), found.end(), [](const Listing *a, const Listing *b) {
        if (a->priced != b->priced)
            return !a->priced;
        if (a->priced && a->price != b->price)
            return a->price < b->price;
        return a->terms.id < b->terms.id;
    });
    for (const Listing *l : found)
        ids.push_back(l->terms.id);
}

namespace {

QList<int> listOf(const std::vector<int> &ids)
{
    return QList<int>(ids.begin(), ids.end());
}

} // namespace

// The records not held are coded with a copy of the codes (shared until a text the index
// lacks is added), so that they leave nothing behind in the index.
QList<int> MatchIndex::requestsMatching(const ListingCriteria &listing) const
{
    TextCodes codes = m_codes;
    std::vector<int> ids;
    // A text the index lacks gets a code above every held one, so it matches only records where
    // that text is unstated (0).
    requestsAdmitting(MatchRules::terms(listing, codes), ids);
    return listOf(ids);
}

QList<int> MatchIndex::requestsMatching(int listingId) const
{
    std::vector<int> ids;
    requestsMatching(listingId, ids);
    return listOf(ids);
}

void MatchIndex::requestsMatching(int listingId, std::vector<int> &out) const
{
    // An ID not held leaves out unchanged; the listing's active flag is not read, so an inactive
    // listing held still gets its requests.
    const auto it = m_listingSlot.constFind(listingId);
    if (it != m_listingSlot.constEnd())
        requestsAdmitting(m_listings[size_t(*it)].terms, out);
}

QList<int> MatchIndex::listingsMatching(const RequestCriteria &request) const
{
    TextCodes codes = m_codes;
    std::vector<int> ids;
    listingsAdmitted(MatchRules::terms(request, codes), listsOf(request), ids);
    return listOf(ids);
}

QList<int> MatchIndex::listingsMatching(int requestId) const
{
    std::vector<int> ids;
    listingsMatching(requestId, ids);
    return listOf(ids);
}

void MatchIndex::listingsMatching(int requestId, std::vector<int> &out) const
{
    const auto it = m_requestSlot.constFind(requestId);
    if (it != m_requestSlot.constEnd())
        listingsAdmitted(m_requestTerms[size_t(*it)], m_requestLists[size_t(*it)], out);
}

bool MatchIndex::matches(int listingId, int requestId) const
{
    const auto l = m_listingSlot.constFind(listingId);
    const auto r = m_requestSlot.constFind(requestId);
    if (l == m_listingSlot.constEnd() || r == m_requestSlot.constEnd())
        return false;
    const ListingTerms &listing = m_listings[size_t(*l)].terms;
    // The lists are tested against the stored sorted lists rather than through the buckets, so the
    // listing's active flag plays no part.
    return m_requestLists[size_t(*r)].holds(listing) &&
           MatchRules::admits(m_requestTerms[size_t(*r)], listing);
}

bool MatchIndex::isActiveListing(int id) const
{
    const auto it = m_listingSlot.constFind(id);
    // An ID not held counts as inactive.
    return it != m_listingSlot.constEnd() && m_listings[size_t(*it)].terms.active;
}

} // namespace desk::data
