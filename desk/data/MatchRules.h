#pragma once

#include "desk/data/ListingCriteria.h"
#include "desk/data/RequestCriteria.h"

#include <QHash>
#include <QString>

#include <optional>

namespace desk::data {

// Codes of the trimmed texts the rule compares for equality (LOCALITA, CONDIZIONI), shared
// by the listings and requests compared with each other. 0 is the unstated text.
class TextCodes {
public:
    int code(const std::optional<QString> &text);

private:
    QHash<QString, int> m_codes;
};

// A listing's values as the rule reads them, worked out once.
struct ListingTerms {
    enum class Feature : quint8 { Unstated, Yes, Other };
    enum class Garage : quint8 { Unstated, Single, Double, ParkingSpace, Other };
    enum class Garden : quint8 { Unstated, Private, Shared, Other };

    int id = 0;
    int town = 0;
    int listingType = 0;
    int propertyType = 0;
    bool active = false;
    qint64 price = 0; // currency units (1/10000); 0: unstated
    double area = 0;  // 0: unstated
    double rooms = 0;
    double bathrooms = 0;
    double bedrooms = 0;
    int locality = 0; // TextCodes; 0: unstated
    int condition = 0;
    Garage garage = Garage::Unstated;
    Garden garden = Garden::Unstated;
    Feature balcony = Feature::Unstated;
    Feature terrace = Feature::Unstated;
    Feature cellar = Feature::Unstated;
    Feature lift = Feature::Unstated;
    Feature airConditioning = Feature::Unstated;
};

// A request's bounds and wishes as the rule reads them (its lists are kept apart).
struct RequestTerms {
    enum class Garage : quint8 { Any, Single, Double, ParkingSpace };

    int id = 0;
    qint64 priceMin = 0; // currency units; 0: no bound
    qint64 priceMax = 0;
    double areaMin = 0; // 0: no bound
    double areaMax = 0;
    double roomsMin = 0;
    double roomsMax = 0;
    double bathroomsMin = 0;
    double bathroomsMax = 0;
    double bedroomsMin = 0;
    double bedroomsMax = 0;
    int locality = 0; // TextCodes; 0: no wish
    int condition = 0;
    Garage garage = Garage::Any;
    bool balcony = false; // 'S': wanted
    bool terrace = false;
    bool garden = false;
    bool openSpace = false;
    bool cellar = false;
    bool lift = false;
    bool airConditioning = false;
};

// The one matching rule, for both directions: a listing matches a request when the request
// lists the listing's town or zone (by its exact ID), its listing type and its property type,
// and every bound and wish the request states admits the listing. The listings offered to a
// request are the active ones among those (ELIMINATO 'N'); the requests of a listing are
// found whatever its own ELIMINATO.
//
// What a wish asks of a listing is what the request-side clauses ask ("posto auto" takes any
// parking, the open-space wish a terrace or a garden), with these rules throughout:
// - an unstated value never restricts: a null or 0 number, a null text and a text of blanks
//   are all unstated, on either side; a null bound is no bound, like 0;
// - texts are trimmed of blanks (spaces only, never tabs) and compared exactly, letter case
//   and accents included;
// - rooms, bathrooms, bedrooms and areas compare as stored doubles, never rounded;
// - prices compare in currency units, rounded half to even at four decimals.
// MatchSql writes the same rule for the database.
class MatchRules {
public:
    static ListingTerms terms(const ListingCriteria &listing, TextCodes &codes);
    static RequestTerms terms(const RequestCriteria &request, TextCodes &codes);

    // The bounds and wishes (the lists aside).
    static bool admits(const RequestTerms &request, const ListingTerms &listing);

    // The yes/no part of the rule as bits, for a quick first test: a listing can satisfy a
    // request only when (wishes(request) & refusals(listing)) == 0. The bits are the
    // features a request wishes and the garage it wants; those a listing states otherwise.
    static quint16 wishes(const RequestTerms &request);
    static quint16 refusals(const ListingTerms &listing);

    // The whole rule for one pair, lists included, the listing's ELIMINATO aside.
    static bool matches(const ListingCriteria &listing, const RequestCriteria &request);

    // ELIMINATO = 'N' as the database compares it.
    static bool isActive(const std::optional<QString> &inactive);

    // A text as the rule compares it: trimmed of blanks, null as the empty text.
    static QString normalised(const std::optional<QString> &text);
};

} // namespace desk::data
