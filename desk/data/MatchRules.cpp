/*
 * Turns the nullable columns of a listing or request into compact terms and decides whether they
 * match. Null numbers and prices become 0, which reads as unstated or no bound; texts become
 * integer codes from a TextCodes, so only terms coded by the same TextCodes compare meaningfully;
 * feature and garage columns become enums. admits() is the rule itself, and wishes() and
 * refusals() give one bit per wish such that a bit shared by a request and a listing always means
 * admits() fails on that feature, and a failure on one of those features always shows as a shared
 * bit.
 */
#include "desk/data/MatchRules.h"

#include "desk/data/SqlSemantics.h"

namespace desk::data {

namespace {

using Feature = ListingTerms::Feature;

template <class T> double numberOf(const std::optional<T> &value)
{
    return value ? double(*value) : 0.0;
}

// Null becomes 0, which within() treats as no price or no bound.
qint64 unitsOf(const std::optional<double> &price)
{
    return price ? SqlSemantics::currencyUnits(*price) : 0;
}

Feature featureOf(const std::optional<QString> &value)
{
    // Trimmed "S" is Yes, empty or null is Unstated, any other text, "N" included, is Other; only
    // Other turns down a wish.
    const QString v = MatchRules::normalised(value);
    if (v.isEmpty())
        return Feature::Unstated;
    return v == u"S" ? Feature::Yes : Feature::Other;
}

bool wished(const std::optional<QString> &value)
{
    // Only a trimmed "S" counts as a wish; null, empty or any other text is no wish.
    return MatchRules::normalised(value) == u"S";
}

ListingTerms::Garage garageOf(const std::optional<QString> &value)
{
    using G = ListingTerms::Garage;
    const QString v = MatchRules::normalised(value);
    if (v.isEmpty())
        return G::Unstated;
    if (v == u"singolo")
        return G::Single;
    if (v == u"doppio")
        return G::Double;
    if (v == u"posto auto")
        return G::ParkingSpace;
    return G::Other; // "nessuno" among them
}

ListingTerms::Garden gardenOf(const std::optional<QString> &value)
{
    using G = ListingTerms::Garden;
    const QString v = MatchRules::normalised(value);
    if (v.isEmpty())
        return G::Unstated;
    if (v == u"privato")
        return G::Private;
    if (v == u"comune")
        return G::Shared;
    return G::Other; // "nessuno" among them
}

RequestTerms::Garage garageWishOf(const std::optional<QString> &value)
{
    using G = RequestTerms::Garage;
    // Any text but the three named, null and empty included, asks for no particular garage.
    const QString v = MatchRules::normalised(value);
    if (v == u"box singolo")
        return G::Single;
    if (v == u"box doppio")
        return G::Double;
    if (v == u"posto auto")
        return G::ParkingSpace;
    return G::Any;
}

template <class T> bool within(T v, T min, T max)
{
    // A value 0 (unstated) always passes and a bound 0 is no bound. Example: 80 with min 60, max 0
    // passes; 50 with min 60 fails; 0 passes whatever the bounds.
    return v == 0 || ((min == 0 || v >= min) && (max == 0 || v <= max));
}

bool sameText(int listing, int request)
{
    // Code 0, an unstated text, on either side passes; otherwise the codes must be equal.
    return request == 0 || listing == 0 || listing == request;
}

bool featureAdmits(bool wish, Feature listing)
{
    return !wish || listing != Feature::Other;
}

bool gardenAdmits(ListingTerms::Garden g)
{
    // Unstated, private and shared gardens all satisfy a garden wish; only Other does not.
    return g != ListingTerms::Garden::Other;
}

bool garageAdmits(RequestTerms::Garage wish, ListingTerms::Garage g)
{
    using L = ListingTerms::Garage;
    using W = RequestTerms::Garage;
    // An unstated garage satisfies any wish, while an Other garage satisfies none of the specific
    // ones.
    if (wish == W::Any || g == L::Unstated)
        return true;
    switch (wish) {
    case W::Single:
        return g == L::Single;
    case W::Double:
        return g == L::Double;
    case W::ParkingSpace:
        // A parking-space wish is also met by a single or double box.
        return g == L::Single || g == L::Double || g == L::ParkingSpace;
    case W::Any:
        break;
    }
    return true;
}

} // namespace

int TextCodes::code(const std::optional<QString> &text)
{
    // Codes start at 1 in order of first sight within this TextCodes, 0 being kept for empty or
    // null. Example: coding "A", "B", "A" gives 1, 2, 1.
    const QString v = MatchRules::normalised(text);
    if (v.isEmpty())
        return 0;
    const auto it = m_codes.constFind(v);
    if (it != m_codes.constEnd())
        return *it;
    const int code = int(m_codes.size()) + 1;
    m_codes.insert(v, code);
    return code;
}

QString MatchRules::normalised(const std::optional<QString> &text)
{
    return text ? SqlSemantics::trimmed(*text) : QString();
}

bool MatchRules::isActive(const std::optional<QString> &inactive)
{
    return SqlSemantics::textEquals(inactive, u"N");
}

ListingTerms MatchRules::terms(const ListingCriteria &l, TextCodes &codes)
{
    ListingTerms t;
    t.id = l.id;
    t.town = l.townId;
    t.listingType = l.listingTypeId;
    t.propertyType = l.propertyTypeId;
    t.active = isActive(l.inactive);
    // Prices go into currency units so bucket keys and bounds compare as integers.
    t.price = unitsOf(l.price);
    t.area = numberOf(l.area);
    t.rooms = numberOf(l.rooms);
    t.bathrooms = numberOf(l.bathrooms);
    t.bedrooms = numberOf(l.bedrooms);
    t.locality = codes.code(l.locality);
    t.condition = codes.code(l.condition);
    t.garage = garageOf(l.garage);
    t.garden = gardenOf(l.garden);
    t.balcony = featureOf(l.balcony);
    t.terrace = featureOf(l.terrace);
    t.cellar = featureOf(l.cellar);
    t.lift = featureOf(l.lift);
    t.airConditioning = featureOf(l.airConditioning);
    return t;
}

RequestTerms MatchRules::terms(const RequestCriteria &r, TextCodes &codes)
{
    RequestTerms t;
    t.id = r.id;
    t.priceMin = unitsOf(r.priceMin);
    t.priceMax = unitsOf(r.priceMax);
    t.areaMin = numberOf(r.areaMin);
    t.areaMax = numberOf(r.areaMax);
    t.roomsMin = numberOf(r.roomsMin);
    t.roomsMax = numberOf(r.roomsMax);
    t.bathroomsMin = numberOf(r.bathroomsMin);
    t.bathroomsMax = numberOf(r.bathroomsMax);
    t.bedroomsMin = numberOf(r.bedroomsMin);
    t.bedroomsMax = numberOf(r.bedroomsMax);
    t.locality = codes.code(r.locality);
    t.condition = codes.code(r.condition);
    t.garage = garageWishOf(r.garage);
    t.balcony = wished(r.balcony);
    t.terrace = wished(r.terrace);
    t.garden = wished(r.garden);
    t.openSpace = wished(r.openSpace);
    t.cellar = wished(r.cellar);
    t.lift = wished(r.lift);
    t.airConditioning = wished(r.airConditioning);
    return t;
}

bool MatchRules::admits(const RequestTerms &r, const ListingTerms &l)
{
    // Every test passes when a side is unstated. The garden wish reads the garden alone, while an
    // open-space wish is met by a terrace not Other or by a garden gardenAdmits() accepts.
    return within(l.price, r.priceMin, r.priceMax) && within(l.area, r.areaMin, r.areaMax) &&
           within(l.rooms, r.roomsMin, r.roomsMax) &&
           within(l.bathrooms, r.bathroomsMin, r.bathroomsMax) &&
           within(l.bedrooms, r.bedroomsMin, r.bedroomsMax) && sameText(l.locality, r.locality) &&
           garageAdmits(r.garage, l.garage) && featureAdmits(r.balcony, l.balcony) &&
           featureAdmits(r.terrace, l.terrace) && (!r.garden || gardenAdmits(l.garden)) &&
           (!r.openSpace || l.terrace != Feature::Other || gardenAdmits(l.garden)) &&
           featureAdmits(r.cellar, l.cellar) && sameText(l.condition, r.condition) &&
           featureAdmits(r.lift, l.lift) && featureAdmits(r.airConditioning, l.airConditioning);
}

namespace {

// One bit per wish; wishes() sets those a request asks for and refusals() those a listing cannot
// meet, by the same tests admits() makes.
enum Bit : quint16 {
    bBalcony = 1 << 0,
    bTerrace = 1 << 1,
    bGarden = 1 << 2,
    bOpenSpace = 1 << 3,
    bCellar = 1 << 4,
    bLift = 1 << 5,
    bAirConditioning = 1 << 6,
    bSingleGarage = 1 << 7,
    bDoubleGarage = 1 << 8,
    bParking = 1 << 9,
};

} // namespace

quint16 MatchRules::wishes(const RequestTerms &r)
{
    using G = RequestTerms::Garage;
    quint16 bits = 0;
    bits |= r.balcony ? bBalcony : 0;
    bits |= r.terrace ? bTerrace : 0;
    bits |= r.garden ? bGarden : 0;
    bits |= r.openSpace ? bOpenSpace : 0;
    bits |= r.cellar ? bCellar : 0;
    bits |= r.lift ? bLift : 0;
    bits |= r.airConditioning ? bAirConditioning : 0;
    bits |= r.garage == G::Single ? bSingleGarage : 0;
    bits |= r.garage == G::Double ? bDoubleGarage : 0;
    bits |= r.garage == G::ParkingSpace ? bParking : 0;
    return bits;
}

quint16 MatchRules::refusals(const ListingTerms &l)
{
    using G = RequestTerms::Garage;
    quint16 bits = 0;
    bits |= featureAdmits(true, l.balcony) ? 0 : bBalcony;
    bits |= featureAdmits(true, l.terrace) ? 0 : bTerrace;
    bits |= gardenAdmits(l.garden) ? 0 : bGarden;
    // Open space is refused only when neither the terrace nor the garden would satisfy it, as in
    // admits().
    bits |= (l.terrace != Feature::Other || gardenAdmits(l.garden)) ? 0 : bOpenSpace;
    bits |= featureAdmits(true, l.cellar) ? 0 : bCellar;
    bits |= featureAdmits(true, l.lift) ? 0 : bLift;
    bits |= featureAdmits(true, l.airConditioning) ? 0 : bAirConditioning;
    // Each garage bit asks garageAdmits() with that single wish, so an Unstated garage refuses
    // none and a ParkingSpace one refuses both box wishes.
    bits |= garageAdmits(G::Single, l.garage) ? 0 : bSingleGarage;
    bits |= garageAdmits(G::Double, l.garage) ? 0 : bDoubleGarage;
    bits |= garageAdmits(G::ParkingSpace, l.garage) ? 0 : bParking;
    return bits;
}

bool MatchRules::matches(const ListingCriteria &listing, const RequestCriteria &request)
{
    // The lists are searched linearly; a value missing from its list, or any empty list, means no
    // match.
    if (!request.townIds.contains(listing.townId) ||
        !request.listingTypeIds.contains(listing.listingTypeId) ||
        !request.propertyTypeIds.contains(listing.propertyTypeId))
        return false;
    // One fresh TextCodes codes both records, so equal texts get equal codes.
    TextCodes codes;
    return admits(terms(request, codes), terms(listing, codes));
}

} // namespace desk::data
