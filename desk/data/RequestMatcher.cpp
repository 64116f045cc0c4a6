/*
 * Repeats in memory the listing matching that RequestMatchQuery does in SQL, including its rules
 * for nulls, zeros and texts. The constructor turns each active ListingCriteria into a compact
 * Listing whose columns are already sorted into classes. It indexes their positions by town,
 * listing type and property type. matches() works out a request's tests once, visits every key
 * built from the request's deduplicated lists, and keeps the listings that pass admits(). It then
 * sorts them by price and ID and removes repeated IDs. The static matches() checks one pair
 * without the index.
 */
#include "desk/data/RequestMatcher.h"

#include "desk/data/SqlSemantics.h"

#include <algorithm>

namespace desk::data {

namespace {

// A listing's feature column as the request side tests it: 'S', null, or anything else.
enum class Feature : quint8 { Null, Yes, Other };

// Only a null column is Null; a text that textEquals finds equal to "S" is Yes; anything else, the
// empty text included, is Other.
Feature featureOf(const std::optional<QString> &column)
{
    if (!column)
        return Feature::Null;
    return SqlSemantics::textEquals(column, u"S") ? Feature::Yes : Feature::Other;
}

// "((X='S') or (X is null))": the empty text is no answer here.
bool presentOrUnknown(Feature f)
{
    // A feature passes when it is Yes or unknown. A null balcony passes a balcony wish; a balcony
    // of "" fails it.
    return f != Feature::Other;
}

// A listing's text column compared with the fixed texts of the rules.
enum class Garden : quint8 { Null, Empty, Private, Shared, Other };
enum class Garage : quint8 { Null, Empty, Single, Double, ParkingSpace, Other };

// The empty text is checked before the named values, so it gets its own class instead of falling
// into Other.
Garden gardenOf(const std::optional<QString> &column)
{
    if (!column)
        return Garden::Null;
    if (SqlSemantics::textEquals(column, u""))
        return Garden::Empty;
    if (SqlSemantics::textEquals(column, u"privato"))
        return Garden::Private;
    if (SqlSemantics::textEquals(column, u"comune"))
        return Garden::Shared;
    return Garden::Other;
}

// The listing's texts "singolo" and "doppio" are what the request's "box singolo" and "box doppio"
// wishes accept in garageAdmits().
Garage garageOf(const std::optional<QString> &column)
{
    if (!column)
        return Garage::Null;
    if (SqlSemantics::textEquals(column, u""))
        return Garage::Empty;
    if (SqlSemantics::textEquals(column, u"singolo"))
        return Garage::Single;
    if (SqlSemantics::textEquals(column, u"doppio"))
        return Garage::Double;
    if (SqlSemantics::textEquals(column, u"posto auto"))
        return Garage::ParkingSpace;
    return Garage::Other;
}

// "((GIARDINO='privato') or (GIARDINO='comune') or (GIARDINO=''))"
bool gardenAdmits(Garden g)
{
    // Unlike features, a null garden does not pass: a listing whose GIARDINO is null fails a
    // garden wish, while one of "" passes.
    return g == Garden::Private || g == Garden::Shared || g == Garden::Empty;
}

using Text = SqlSemantics::PaddedText;

// A listing's number: null, 0 or a value (null and 0 pass every bound).
struct Number {
    // The default is unstated, which is what numberOf returns for both null and 0.
    bool unstated = true;
    double value = 0;
};

template <class T> Number numberOf(const std::optional<T> &column)
{
    // Null and 0 both become unstated, so a listing of area 0 passes a minimum of 50.
    if (!column || *column == 0)
        return Number{};
    return Number{false, double(*column)};
}

// A request's bound: stated when not 0 (a null bound is not stated).
struct Bound {
    bool stated = false;
    double value = 0;
};

template <class T> Bound boundOf(const std::optional<T> &column)
{
    // value_or(0) folds null and 0 together, so priceMin 0 and an unset priceMin both impose
    // nothing.
    if (column.value_or(0) == 0)
        return Bound{};
    return Bound{true, double(*column)};
}

Bound currencyBoundOf(const std::optional<double> &column)
{
    Bound b = boundOf(column);
    // The rounding touches only the value; an unstated bound keeps stated false, so its value of 0
    // is never compared.
    b.value = SqlSemantics::currency(b.value);
    return b;
}

// "((X>=:X_MIN) or (X=0) or (X is null))" and "((X<=:X_MAX) or ...)"
bool within(const Number &v, const Bound &min, const Bound &max)
{
    // With an area of 80, min 50 and max 70 fail it, while min 50 and no max pass it; an unstated
    // number passes any pair.
    return v.unstated ||
           ((!min.stated || v.value >= min.value) && (!max.stated || v.value <= max.value));
}

enum class GarageWish { Any, Single, Double, ParkingSpace };

// The tests one request puts on every listing, worked out once per request.
struct RequestTests {
    // One Bound pair per numeric field of RequestCriteria, each unstated when the request gives
    // null or 0.
    Bound priceMin, priceMax, areaMin, areaMax, roomsMin, roomsMax, bathroomsMin, bathroomsMax,
        bedroomsMin, bedroomsMax;
    // True only when the trimmed locality is not empty; localityValue is then the trimmed text,
    // padded.
    bool locality = false;
    Text localityValue;
    GarageWish garage = GarageWish::Any;
    bool balcony = false;
    bool terrace = false;
    bool garden = false;
    bool openSpace = false;
    bool cellar = false;
    bool condition = false;
    Text conditionValue;
    bool lift = false;
    bool airConditioning = false;
};

RequestTests testsOf(const RequestCriteria &r)
{
    // Default-constructed tests impose nothing; each field below switches a test on only for a
    // stated value.
    RequestTests t;
    t.priceMin = currencyBoundOf(r.priceMin);
    t.priceMax = currencyBoundOf(r.priceMax);
    // Areas compare as doubles: single precision would turn 80.1 into 80.09999847.
    t.areaMin = boundOf(r.areaMin);
    t.areaMax = boundOf(r.areaMax);
    t.roomsMin = boundOf(r.roomsMin);
    t.roomsMax = boundOf(r.roomsMax);
    t.bathroomsMin = boundOf(r.bathroomsMin);
    t.bathroomsMax = boundOf(r.bathroomsMax);
    t.bedroomsMin = boundOf(r.bedroomsMin);
    t.bedroomsMax = boundOf(r.bedroomsMax);
    if (r.locality) {
        // A locality of only spaces trims to empty and adds no test, whereas a null locality skips
        // this block.
        const QString trimmed = SqlSemantics::trimmed(*r.locality);
        t.locality = !trimmed.isEmpty();
        t.localityValue = SqlSemantics::padded(trimmed);
    }
    // Any other garage text, null included, leaves the wish at Any, which admits every listing.
    if (SqlSemantics::isExactly(r.garage, u"box singolo"))
        t.garage = GarageWish::Single;
    else if (SqlSemantics::isExactly(r.garage, u"box doppio"))
        t.garage = GarageWish::Double;
    else if (SqlSemantics::isExactly(r.garage, u"posto auto"))
        t.garage = GarageWish::ParkingSpace;
    t.balcony = SqlSemantics::isExactly(r.balcony, u"S");
    t.terrace = SqlSemantics::isExactly(r.terrace, u"S");
    t.garden = SqlSemantics::isExactly(r.garden, u"S");
    t.openSpace = SqlSemantics::isExactly(r.openSpace, u"S");
    t.cellar = SqlSemantics::isExactly(r.cellar, u"S");
    // The condition is not trimmed: a single space is a stated condition, while null and "" are
    // not.
    if (r.condition && !r.condition->isEmpty()) {
        t.condition = true;
        t.conditionValue = SqlSemantics::padded(r.condition); // bound untrimmed
    }
    t.lift = SqlSemantics::isExactly(r.lift, u"S");
    t.airConditioning = SqlSemantics::isExactly(r.airConditioning, u"S");
    return t;
}

// For a stated wish, a null garage always fails and an empty one always passes. The ParkingSpace
// wish also accepts "singolo" and "doppio".
bool garageAdmits(GarageWish wish, Garage g)
{
    switch (wish) {
    case GarageWish::Any:
        return true;
    case GarageWish::Single:
        return g == Garage::Single || g == Garage::Empty;
    case GarageWish::Double:
        return g == Garage::Double || g == Garage::Empty;
    case GarageWish::ParkingSpace:
        return g == Garage::Single || g == Garage::Double || g == Garage::ParkingSpace ||
               g == Garage::Empty;
    }
    // Reached only by a value outside the enumerators.
    return true;
}

} // namespace

struct RequestMatcher::Listing {
    int id = 0;
    // The raw price is kept for the order, where null sorts before 0. priceValue treats both null
    // and 0 as unstated for the bounds.
    std::optional<double> price; // for the order
    Number priceValue, area, rooms, bathrooms, bedrooms;
    Text locality, condition;
    Garage garage = Garage::Null;
    Garden garden = Garden::Null;
    Feature balcony = Feature::Null, terrace = Feature::Null, cellar = Feature::Null,
            lift = Feature::Null, airConditioning = Feature::Null;

    explicit Listing(const ListingCriteria &l)
        : id(l.id), price(l.price), priceValue(numberOf(l.price)), area(numberOf(l.area)),
          rooms(numberOf(l.rooms)), bathrooms(numberOf(l.bathrooms)),
          bedrooms(numberOf(l.bedrooms)), locality(SqlSemantics::padded(l.locality)),
          condition(SqlSemantics::padded(l.condition)), garage(garageOf(l.garage)),
          garden(gardenOf(l.garden)), balcony(featureOf(l.balcony)), terrace(featureOf(l.terrace)),
          cellar(featureOf(l.cellar)), lift(featureOf(l.lift)),
          airConditioning(featureOf(l.airConditioning))
    {
    }

    // The tests run in order and the first failure returns false; each is skipped when the request
    // did not switch it on.
    bool admits(const RequestTests &t) const
    {
        if (!within(priceValue, t.priceMin, t.priceMax) || !within(area, t.areaMin, t.areaMax) ||
            !within(rooms, t.roomsMin, t.roomsMax) ||
            !within(bathrooms, t.bathroomsMin, t.bathroomsMax) ||
            !within(bedrooms, t.bedroomsMin, t.bedroomsMax))
            return false;
        // "((LOCALITA=:LOCALITA) or (LOCALITA='') or (LOCALITA is null))"
        if (t.locality &&
            !(locality.null || locality.value.isEmpty() || locality.value == t.localityValue.value))
            return false;
        if (!garageAdmits(t.garage, garage))
            return false;
        if (t.balcony && !presentOrUnknown(balcony))
            return false;
        if (t.terrace && !presentOrUnknown(terrace))
            return false;
        if (t.garden && !gardenAdmits(garden))
            return false;
        // An open-space wish passes when either the terrace passes as a feature or the garden
        // passes gardenAdmits. A null terrace alone is enough.
        if (t.openSpace && !(presentOrUnknown(terrace) || gardenAdmits(garden)))
            return false;
        if (t.cellar && !presentOrUnknown(cellar))
            return false;
        // "((CONDIZIONI=:CONDIZIONI) or (CONDIZIONI is null))"
        if (t.condition && !(condition.null || condition.value == t.conditionValue.value))
            return false;
        if (t.lift && !presentOrUnknown(lift))
            return false;
        return !t.airConditioning || presentOrUnknown(airConditioning);
    }
};

namespace {

// Sorting then std::unique removes repeats, so each key combination in matches() is visited once.
template <class T> QList<T> distinctSorted(QList<T> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// "order by PREZZO": nulls first; equal prices by listing ID.
template <class L> bool cheaper(const L &a, const L &b)
{
    // A null price sorts before any price, 0 included: null, then 0, then 100. Equal prices fall
    // through to the ID.
    if (a.price.has_value() != b.price.has_value())
        return !a.price.has_value();
    if (a.price && *a.price != *b.price)
        return *a.price < *b.price;
    return a.id < b.id;
}

} // namespace

// Inactive listings are left out both of m_listings and of the index.
RequestMatcher::RequestMatcher(const std::vector<ListingCriteria> &listings)
{
    m_listings.reserve(listings.size());
    for (const ListingCriteria &l : listings) {
        if (!isActive(l))
            continue;
        // The position is taken before emplace_back, so it is the index the new Listing will have.
        m_byKey[Key{l.townId, l.listingTypeId, l.propertyTypeId}].push_back(int(m_listings.size()));
        m_listings.emplace_back(l);
    }
}

RequestMatcher::~RequestMatcher() = default;
RequestMatcher::RequestMatcher(RequestMatcher &&) noexcept = default;

// ELIMINATO must equal "N" by the database's text rule; null or any other text makes the listing
// inactive.
bool RequestMatcher::isActive(const ListingCriteria &listing)
{
    return SqlSemantics::textEquals(listing.inactive, u"N");
}

QList<int> RequestMatcher::matches(const RequestCriteria &request) const
{
    const QList<int> towns = distinctSorted(request.townIds);
    const QList<int> listingTypes = distinctSorted(request.listingTypeIds);
    const QList<int> propertyTypes = distinctSorted(request.propertyTypeIds);
    // An empty list leaves no key to visit, so the result is empty, as with the SQL statement.
    if (towns.isEmpty() || listingTypes.isEmpty() || propertyTypes.isEmpty())
        return {};
    const RequestTests tests = testsOf(request);
    std::vector<const Listing *> found;
    for (int town : towns)
        for (int listingType : listingTypes)
            for (int propertyType : propertyTypes) {
                const auto it = m_byKey.constFind(Key{town, listingType, propertyType});
                if (it == m_byKey.constEnd())
                    continue;
                for (int position : *it) {
                    // The pointers kept in found stay valid because matches() is const and
                    // m_listings is not changed here.
                    const Listing &l = m_listings[size_t(position)];
                    if (l.admits(tests))
                        found.push_back(&l);
                }
            }
    // After sorting by price and then ID, any repeated ID lies next to its twin, so one comparison
    // with the last kept ID drops it.
    std::sort(found.begin(), found.end(),
              [](const Listing *a, const Listing *b) { return cheaper(*a, *b); });
    QList<int> ids;
    ids.reserve(qsizetype(found.size()));
    for (const Listing *l : found)
        if (ids.isEmpty() || ids.last() != l->id)
            ids.append(l->id);
    return ids;
}

bool RequestMatcher::matches(const RequestCriteria &request, const ListingCriteria &listing)
{
    // contains() reads the raw lists, where repeats do no harm; the tests are worked out afresh on
    // each call.
    return isActive(listing) && request.townIds.contains(listing.townId) &&
           request.listingTypeIds.contains(listing.listingTypeId) &&
           request.propertyTypeIds.contains(listing.propertyTypeId) &&
           Listing(listing).admits(testsOf(request));
}

} // namespace desk::data
