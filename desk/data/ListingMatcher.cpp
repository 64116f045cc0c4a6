/*
 * Replays the listing-to-requests rule in memory for one listing against many requests. The
 * constructor sorts the requests by ID and turns each into a Request of bounds, padded texts and
 * flags. It files each request's position under every (town, listing type, property type)
 * combination the request lists. matches looks up the listing's key, derives its ListingTests
 * once, and runs Request::admits over those positions in ascending order, dropping repeated IDs.
 * The static overload checks the same heads with contains and the same tests for a single pair.
 */
#include "desk/data/ListingMatcher.h"

#include "desk/data/SqlSemantics.h"

#include <algorithm>

namespace desk::data {

namespace {

// How a request's yes/no column compares with 'S' and 'N' in the database.
enum class Flag : quint8 { Null, Yes, No, Other };

// Keeps null apart from 'S' and 'N'. Any other text is Other, which no wish admits.
Flag flagOf(const std::optional<QString> &column)
{
    if (!column)
        return Flag::Null;
    if (SqlSemantics::textEquals(column, u"S"))
        return Flag::Yes;
    if (SqlSemantics::textEquals(column, u"N"))
        return Flag::No;
    return Flag::Other;
}

bool yesOrNo(Flag f)
{
    return f == Flag::Yes || f == Flag::No;
}

using Text = SqlSemantics::PaddedText;

// "column = value": never for a null column.
bool equals(const Text &column, const Text &value)
{
    // Textual equality of padded values. A null column never equals anything.
    return !column.null && column.value == value.value;
}

bool isEmpty(const Text &column)
{
    // A null column is not empty. A request with an empty locality passes the locality test, but
    // one with a null locality fails it.
    return !column.null && column.value.isEmpty();
}

// A numeric bound; null satisfies no comparison.
struct Bound {
    bool null = true;
    double value = 0;
};

template <class T> Bound boundOf(const std::optional<T> &column)
{
    return column ? Bound{false, double(*column)} : Bound{};
}

// "((R.X_MIN<=:V) or (R.X_MIN=0)) and ((R.X_MAX>=:V) or (R.X_MAX=0))"
bool admitsValue(const Bound &min, const Bound &max, double v)
{
    // A bound of 0 means no limit, but a null bound fails. With min 100000, max 0 and v 150000, it
    // passes. With max null, it fails for any v.
    return !min.null && (min.value <= v || min.value == 0) && !max.null &&
           (max.value >= v || max.value == 0);
}

enum class Wish { None, Wide, OnlyNo };

// A three-state feature: 'S' lets requests with 'S' or 'N' through, 'N' only those with 'N'.
Wish featureWish(const std::optional<QString> &value)
{
    // Only exactly 'S' or 'N' sets a wish. Any other value, null included, adds no test.
    if (SqlSemantics::isExactly(value, u"S"))
        return Wish::Wide;
    if (SqlSemantics::isExactly(value, u"N"))
        return Wish::OnlyNo;
    return Wish::None;
}

// The tests one listing puts on every request, worked out once per listing.
struct ListingTests {
    bool price = false;
    double priceValue = 0;
    bool area = false;
    double areaValue = 0;
    bool rooms = false;
    double roomsValue = 0;
    bool bathrooms = false;
    double bathroomsValue = 0;
    bool bedrooms = false;
    double bedroomsValue = 0;
    bool locality = false;
    Text localityValue;
    bool garage = false;
    Text garageValue;
    Wish balcony = Wish::None;
    Wish terrace = Wish::None;
    Wish cellar = Wish::None;
    Wish garden = Wish::None;
    bool condition = false;
    Text conditionValue;
    Wish lift = Wish::None;
    Wish airConditioning = Wish::None;
};

ListingTests testsOf(const ListingCriteria &l)
{
    ListingTests t;
    // A null or zero price adds no test. Otherwise the price is passed through
    // SqlSemantics::currency before it is compared with the bounds.
    if (l.price.value_or(0) != 0) {
        t.price = true;
        t.priceValue = SqlSemantics::currency(*l.price);
    }
    // Areas compare as doubles: single precision would turn 80.1 into 80.09999847.
    if (l.area.value_or(0) != 0) {
        t.area = true;
        t.areaValue = *l.area;
    }
    if (l.rooms.value_or(0) != 0) {
        t.rooms = true;
        // Rooms are rounded half to even before comparing: 2.5 becomes 2 and 3.5 becomes 4.
        t.roomsValue = double(SqlSemantics::roundHalfEven(*l.rooms));
    }
    if (l.bathrooms.value_or(0) != 0) {
        t.bathrooms = true;
        t.bathroomsValue = double(SqlSemantics::roundHalfEven(*l.bathrooms));
    }
    if (l.bedrooms.value_or(0) != 0) {
        t.bedrooms = true;
        t.bedroomsValue = *l.bedrooms;
    }
    if (SqlSemantics::isStated(l.locality)) {
        t.locality = true;
        // Locality is trimmed, then padded, before it is compared with the request's padded
        // locality.
        t.localityValue = SqlSemantics::padded(SqlSemantics::trimmed(*l.locality));
    }
    // "nessuno" adds no garage test. "singolo" and "doppio" are compared as "box singolo" and "box
    // doppio", and any other stated value is compared as given.
    if (SqlSemantics::isStated(l.garage) && !SqlSemantics::isExactly(l.garage, u"nessuno")) {
        t.garage = true;
        if (SqlSemantics::isExactly(l.garage, u"singolo"))
            t.garageValue = SqlSemantics::padded(QStringLiteral("box singolo"));
        else if (SqlSemantics::isExactly(l.garage, u"doppio"))
            t.garageValue = SqlSemantics::padded(QStringLiteral("box doppio"));
        else
            t.garageValue = SqlSemantics::padded(l.garage);
    }
    t.balcony = featureWish(l.balcony);
    t.terrace = featureWish(l.terrace);
    t.cellar = featureWish(l.cellar);
    // Unlike the flag features, any stated garden other than "nessuno" is a wide wish, while
    // exactly "nessuno" admits only requests with 'N'.
    if (SqlSemantics::isStated(l.garden) && !SqlSemantics::isExactly(l.garden, u"nessuno"))
        t.garden = Wish::Wide;
    else if (SqlSemantics::isExactly(l.garden, u"nessuno"))
        t.garden = Wish::OnlyNo;
    if (SqlSemantics::isStated(l.condition)) {
        t.condition = true;
        t.conditionValue = SqlSemantics::padded(l.condition); // bound untrimmed
    }
    t.lift = featureWish(l.lift);
    t.airConditioning = featureWish(l.airConditioning);
    return t;
}

// None admits every request. Wide admits 'S' or 'N'. OnlyNo admits only 'N'.
bool featureAdmits(Wish wish, Flag request)
{
    switch (wish) {
    case Wish::None:
        return true;
    case Wish::Wide:
        return yesOrNo(request);
    case Wish::OnlyNo:
        return request == Flag::No;
    }
    return true;
}

// Terrace and garden: a wide wish also lets through any request that states its open-space
// wish.
bool openFeatureAdmits(Wish wish, Flag request, Flag openSpace)
{
    if (wish == Wish::Wide)
        return yesOrNo(request) || yesOrNo(openSpace);
    return featureAdmits(wish, request);
}

} // namespace

struct ListingMatcher::Request {
    int id = 0;
    Bound priceMin, priceMax, areaMin, areaMax, roomsMin, roomsMax, bathroomsMin, bathroomsMax,
        bedroomsMin, bedroomsMax;
    Text locality, garage, condition;
    Flag balcony = Flag::Null, terrace = Flag::Null, cellar = Flag::Null, garden = Flag::Null,
         openSpace = Flag::Null, lift = Flag::Null, airConditioning = Flag::Null;

    // Converts each optional once, so repeated tests compare only bounds, padded texts and flags.
    explicit Request(const RequestCriteria &r)
        : id(r.id), priceMin(boundOf(r.priceMin)), priceMax(boundOf(r.priceMax)),
          areaMin(boundOf(r.areaMin)), areaMax(boundOf(r.areaMax)), roomsMin(boundOf(r.roomsMin)),
          roomsMax(boundOf(r.roomsMax)), bathroomsMin(boundOf(r.bathroomsMin)),
          bathroomsMax(boundOf(r.bathroomsMax)), bedroomsMin(boundOf(r.bedroomsMin)),
          bedroomsMax(boundOf(r.bedroomsMax)), locality(SqlSemantics::padded(r.locality)),
          garage(SqlSemantics::padded(r.garage)), condition(SqlSemantics::padded(r.condition)),
          balcony(flagOf(r.balcony)), terrace(flagOf(r.terrace)), cellar(flagOf(r.cellar)),
          garden(flagOf(r.garden)), openSpace(flagOf(r.openSpace)), lift(flagOf(r.lift)),
          airConditioning(flagOf(r.airConditioning))
    {
    }

    // Applies only the tests the listing set, in order, returning false at the first one that
    // fails.
    bool admits(const ListingTests &t) const
    {
        if (t.price && !admitsValue(priceMin, priceMax, t.priceValue))
            return false;
        if (t.area && !admitsValue(areaMin, areaMax, t.areaValue))
            return false;
        if (t.rooms && !admitsValue(roomsMin, roomsMax, t.roomsValue))
            return false;
        if (t.bathrooms && !admitsValue(bathroomsMin, bathroomsMax, t.bathroomsValue))
            return false;
        if (t.bedrooms && !admitsValue(bedroomsMin, bedroomsMax, t.bedroomsValue))
            return false;
        if (t.locality && !(equals(locality, t.localityValue) || isEmpty(locality)))
            return false;
        if (t.garage && !(equals(garage, t.garageValue) || isEmpty(garage)))
            return false;
        if (!featureAdmits(t.balcony, balcony) ||
            !openFeatureAdmits(t.terrace, terrace, openSpace) || !featureAdmits(t.cellar, cellar) ||
            !openFeatureAdmits(t.garden, garden, openSpace))
            return false;
        if (t.condition && !(equals(condition, t.conditionValue) || isEmpty(condition)))
            return false;
        return featureAdmits(t.lift, lift) && featureAdmits(t.airConditioning, airConditioning);
    }
};

namespace {

template <class T> QList<T> distinctSorted(QList<T> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

ListingMatcher::ListingMatcher(const std::vector<RequestCriteria> &requests)
{
    // Sorting pointers keeps the caller's vector untouched. stable_sort keeps requests with equal
    // IDs in their input order.
    std::vector<const RequestCriteria *> byId;
    byId.reserve(requests.size());
    for (const RequestCriteria &r : requests)
        byId.push_back(&r);
    std::stable_sort(
        byId.begin(), byId.end(),
        [](const RequestCriteria *a, const RequestCriteria *b) { return a->id < b->id; });
    m_requests.reserve(byId.size());
    for (const RequestCriteria *r : byId) {
        // Taken before the emplace, so it is the new request's index.
        const int position = int(m_requests.size());
        m_requests.emplace_back(*r);
        // Duplicates are dropped first, so a request lists a key at most once.
        const QList<int> towns = distinctSorted(r->townIds);
        const QList<int> listingTypes = distinctSorted(r->listingTypeIds);
        const QList<int> propertyTypes = distinctSorted(r->propertyTypeIds);
        // One entry per combination: 2 towns, 1 listing type and 3 property types file the
        // position under 6 keys. An empty list files none, so such a request never matches.
        for (int town : towns)
            for (int listingType : listingTypes)
                for (int propertyType : propertyTypes)
                    m_byKey[Key{town, listingType, propertyType}].push_back(position);
    }
}

ListingMatcher::~ListingMatcher() = default;
ListingMatcher::ListingMatcher(ListingMatcher &&) noexcept = default;

QList<int> ListingMatcher::matches(const ListingCriteria &listing) const
{
    QList<int> ids;
    const auto it =
        m_byKey.constFind(Key{listing.townId, listing.listingTypeId, listing.propertyTypeId});
    // With no request filed under the key, nothing is derived from the listing.
    if (it == m_byKey.constEnd())
        return ids;
    const ListingTests tests = testsOf(listing);
    for (int position : *it) {
        const Request &r = m_requests[size_t(position)];
        // Positions ascend with ID, so equal IDs are adjacent. Comparing with the last one
        // appended drops the repeats.
        if ((ids.isEmpty() || r.id != ids.last()) && r.admits(tests))
            ids.append(r.id);
    }
    return ids;
}

bool ListingMatcher::matches(const ListingCriteria &listing, const RequestCriteria &request)
{
    // contains reads the raw lists, so duplicates in them do not matter here.
    return request.townIds.contains(listing.townId) &&
           request.listingTypeIds.contains(listing.listingTypeId) &&
           request.propertyTypeIds.contains(listing.propertyTypeId) &&
           Request(request).admits(testsOf(listing));
}

} // namespace desk::data
