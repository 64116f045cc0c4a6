#include "desk/data/MatchIndex.h"

#include <algorithm>

namespace desk::data {

namespace {

QList<int> distinctSorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

void eraseSlot(std::vector<int> &bucket, int slot)
{
    const auto it = std::find(bucket.begin(), bucket.end(), slot);
    if (it != bucket.end()) {
        *it = bucket.back();
        bucket.pop_back();
    }
}

template <class T> int takeSlot(std::vector<T> &store, std::vector<int> &spare)
{
    if (!spare.empty()) {
        const int slot = spare.back();
        spare.pop_back();
        return slot;
    }
    store.emplace_back();
    return int(store.size()) - 1;
}

} // namespace

MatchIndex::MatchIndex() = default;
MatchIndex::~MatchIndex() = default;
MatchIndex::MatchIndex(MatchIndex &&) noexcept = default;
MatchIndex &MatchIndex::operator=(MatchIndex &&) noexcept = default;

MatchIndex::Key MatchIndex::keyOf(const ListingTerms &t)
{
    return Key{t.town, t.listingType, t.propertyType};
}

template <class F> void MatchIndex::forEachKey(const Request &r, F f)
{
    for (int town : r.towns)
        for (int listingType : r.listingTypes)
            for (int propertyType : r.propertyTypes)
                f(Key{town, listingType, propertyType});
}

MatchIndex::Listing MatchIndex::listingOf(const ListingCriteria &l, TextCodes &codes)
{
    Listing out;
    out.terms = MatchRules::terms(l, codes);
    out.priced = l.price.has_value();
    out.price = l.price.value_or(0);
    return out;
}

MatchIndex::Request MatchIndex::requestOf(const RequestCriteria &r, TextCodes &codes)
{
    Request out;
    out.terms = MatchRules::terms(r, codes);
    out.towns = distinctSorted(r.townIds);
    out.listingTypes = distinctSorted(r.listingTypeIds);
    out.propertyTypes = distinctSorted(r.propertyTypeIds);
    return out;
}

void MatchIndex::putListing(const ListingCriteria &listing)
{
    removeListing(listing.id);
    const int slot = takeSlot(m_listings, m_freeListingSlots);
    m_listings[size_t(slot)] = listingOf(listing, m_codes);
    m_listingSlot.insert(listing.id, slot);
    const ListingTerms &t = m_listings[size_t(slot)].terms;
    if (t.active)
        m_activeListingsByKey[keyOf(t)].push_back(slot);
}

void MatchIndex::removeListing(int id)
{
    const auto it = m_listingSlot.constFind(id);
    if (it == m_listingSlot.constEnd())
        return;
    const int slot = *it;
    m_listingSlot.erase(it);
    const ListingTerms &t = m_listings[size_t(slot)].terms;
    if (t.active) {
        const auto bucket = m_activeListingsByKey.find(keyOf(t));
        if (bucket != m_activeListingsByKey.end())
            eraseSlot(*bucket, slot);
    }
    m_freeListingSlots.push_back(slot);
}

void MatchIndex::putRequest(const RequestCriteria &request)
{
    removeRequest(request.id);
    const int slot = takeSlot(m_requests, m_freeRequestSlots);
    m_requests[size_t(slot)] = requestOf(request, m_codes);
    m_requestSlot.insert(request.id, slot);
    forEachKey(m_requests[size_t(slot)],
               [&](const Key &key) { m_requestsByKey[key].push_back(slot); });
}

void MatchIndex::removeRequest(int id)
{
    const auto it = m_requestSlot.constFind(id);
    if (it == m_requestSlot.constEnd())
        return;
    const int slot = *it;
    m_requestSlot.erase(it);
    forEachKey(m_requests[size_t(slot)], [&](const Key &key) {
        const auto bucket = m_requestsByKey.find(key);
        if (bucket != m_requestsByKey.end())
            eraseSlot(*bucket, slot);
    });
    m_freeRequestSlots.push_back(slot);
}

QList<int> MatchIndex::requestsAdmitting(const ListingTerms &listing) const
{
    QList<int> ids;
    const auto bucket = m_requestsByKey.constFind(keyOf(listing));
    if (bucket == m_requestsByKey.constEnd())
        return ids;
    for (int slot : *bucket) {
        const RequestTerms &r = m_requests[size_t(slot)].terms;
        if (MatchRules::admits(r, listing))
            ids.append(r.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<int> MatchIndex::listingsAdmitted(const Request &request) const
{
    std::vector<const Listing *> found;
    forEachKey(request, [&](const Key &key) {
        const auto bucket = m_activeListingsByKey.constFind(key);
        if (bucket == m_activeListingsByKey.constEnd())
            return;
        for (int slot : *bucket) {
            const Listing &l = m_listings[size_t(slot)];
            if (MatchRules::admits(request.terms, l.terms))
                found.push_back(&l);
        }
    });
    // "order by PREZZO": nulls first; equal prices by listing ID.
    std::sort(found.begin(), found.end(), [](const Listing *a, const Listing *b) {
        if (a->priced != b->priced)
            return !a->priced;
        if (a->priced && a->price != b->price)
            return a->price < b->price;
        return a->terms.id < b->terms.id;
    });
    QList<int> ids;
    ids.reserve(qsizetype(found.size()));
    for (const Listing *l : found)
        ids.append(l->terms.id);
    return ids;
}

// The records not held are coded with a copy of the codes (shared until a text the index
// lacks is added), so that they leave nothing behind in the index.
QList<int> MatchIndex::requestsMatching(const ListingCriteria &listing) const
{
    TextCodes codes = m_codes;
    return requestsAdmitting(MatchRules::terms(listing, codes));
}

QList<int> MatchIndex::requestsMatching(int listingId) const
{
    const auto it = m_listingSlot.constFind(listingId);
    if (it == m_listingSlot.constEnd())
        return {};
    return requestsAdmitting(m_listings[size_t(*it)].terms);
}

QList<int> MatchIndex::listingsMatching(const RequestCriteria &request) const
{
    TextCodes codes = m_codes;
    return listingsAdmitted(requestOf(request, codes));
}

QList<int> MatchIndex::listingsMatching(int requestId) const
{
    const auto it = m_requestSlot.constFind(requestId);
    if (it == m_requestSlot.constEnd())
        return {};
    return listingsAdmitted(m_requests[size_t(*it)]);
}

bool MatchIndex::matches(int listingId, int requestId) const
{
    const auto l = m_listingSlot.constFind(listingId);
    const auto r = m_requestSlot.constFind(requestId);
    if (l == m_listingSlot.constEnd() || r == m_requestSlot.constEnd())
        return false;
    const ListingTerms &listing = m_listings[size_t(*l)].terms;
    const Request &request = m_requests[size_t(*r)];
    return request.towns.contains(listing.town) &&
           request.listingTypes.contains(listing.listingType) &&
           request.propertyTypes.contains(listing.propertyType) &&
           MatchRules::admits(request.terms, listing);
}

bool MatchIndex::isActiveListing(int id) const
{
    const auto it = m_listingSlot.constFind(id);
    return it != m_listingSlot.constEnd() && m_listings[size_t(*it)].terms.active;
}

} // namespace desk::data
