// One table of cases for the one matching rule, both directions. Each pair of a listing and
// a request is decided by every path that decides it: the rule itself, both in-memory tables,
// and the database running the matching statements, on values given (the editors' search on
// values not saved yet) and on the stored records. The request side also needs an active
// listing.
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/ProgressWindows.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingMatchQuery.h"
#include "desk/data/MatchRules.h"
#include "desk/data/MemTable.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/TDataModuleQueryComposte.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <functional>

using desk::data::ListingCriteria;
using desk::data::ListingMatchQuery;
using desk::data::RequestCriteria;
using desk::data::RequestMatchQuery;

namespace {

using Setup = std::function<void(ListingCriteria &, RequestCriteria &)>;

struct Case {
    // This name becomes the SCOPED_TRACE label of each pair, so a failing check names its case.
    const char *name;
    // Applied after neutral, so a case changes only the fields it is about.
    Setup setup;
    bool matches; // the rule's answer; the request side also needs the listing active
};

// These ids are used as the listing type and property type. kAffitto and kVilla serve as values
// the neutral listing does not have.
constexpr int kVendita = 1;
constexpr int kAffitto = 2;
constexpr int kAppartamento = 1;
constexpr int kVilla = 9;

// These are the flag values that the criteria's yes/no fields take in these cases.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
// The null value that cases assign to text fields to state "no value at all", as distinct from an
// empty string.
const std::optional<QString> null = std::nullopt;

// A listing that states nothing and a request that wishes nothing, both in the same town,
// of the same listing type and property type.
void neutral(ListingCriteria &l, RequestCriteria &r, int town)
{
    // The same town on both sides, so a case fails on town only when it changes the request's town
    // list.
    l.townId = town;
    l.listingTypeId = kVendita;
    l.propertyTypeId = kAppartamento;
    // A value of 0 in a number field counts as stated nothing, as the price case below expects.
    l.price = 0;
    l.area = 0;
    l.rooms = 0;
    l.bathrooms = 0;
    l.bedrooms = 0;
    // Empty text on the listing states nothing, so it meets any wish.
    l.locality = l.garage = l.balcony = l.terrace = l.cellar = l.garden = l.condition = l.lift =
        l.airConditioning = QString();
    // N marks the listing active. The request side of the matching only considers listings whose
    // flag is exactly N.
    l.inactive = N;

    // Bounds of 0 are no bound, so the neutral request takes any price, area or count.
    r.priceMin = r.priceMax = r.areaMin = r.areaMax = 0;
    r.roomsMin = r.roomsMax = r.bathroomsMin = r.bathroomsMax = r.bedroomsMin = r.bedroomsMax = 0;
    r.locality = r.garage = r.condition = QString();
    // A request flag of N is no wish, so the neutral request asks for no feature.
    r.balcony = r.terrace = r.cellar = r.garden = r.openSpace = r.lift = r.airConditioning = N;
    r.townIds = {town};
    r.listingTypeIds = {kVendita};
    r.propertyTypeIds = {kAppartamento};
}

const std::vector<Case> &cases()
{
    // The table is built once and returned by reference. SetUp indexes it by position, so each
    // case's town, listing and request follow its order.
    static const std::vector<Case> table = {
            {"price 0 states nothing",
             [](auto &l, auto &r) {
                 l.price = 0;
                 // The listing price of 0 counts as no price, so it passes a 200000–300000 range.
                 r.priceMin = 200000;
                 r.priceMax = 300000;
             },
             true},
            {"null price states nothing",
             [](auto &l, auto &r) {
                 l.price = std::nullopt;
                 r.priceMin = 200000;
             },
             true},
            {"price below the minimum",
             [](auto &l, auto &r) {
                 // 150000 is below the minimum of 200000, so there is no match.
                 l.price = 150000;
                 r.priceMin = 200000;
             },
             false},
            {"bounds 0 take any price",
             [](auto &l, auto &) {
                 // Only the listing changes. The neutral bounds of 0 on both ends accept 150000.
                 l.price = 150000;
             },
             true},
            {"null minimum price is no bound",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 r.priceMin = std::nullopt;
             },
             true},
            {"null maximum price is no bound",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 r.priceMax = std::nullopt;
             },
             true},
            {"price within the bounds",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 r.priceMin = 100000;
                 r.priceMax = 150000;
             },
             true},
            {"price equal to the minimum",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 // Bounds are inclusive: a price equal to the minimum matches.
                 r.priceMin = 150000;
             },
             true},
            {"price above the maximum",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 // 150000 is 0.01 above a maximum of 149999.99, so there is no match.
                 r.priceMax = 149999.99;
             },
             false},
            {"price rounded to four decimals down",
             [](auto &l, auto &r) {
                 // Prices are compared after rounding to four decimals, so 150000.00004 becomes
                 // 150000.0000, equal to the maximum, and matches.
                 l.price = 150000.00004;
                 r.priceMax = 150000;
             },
             true},
            {"price rounded to four decimals up",
             [](auto &l, auto &r) {
                 // 150000.00006 rounds up to 150000.0001, just over the maximum of 150000.
                 l.price = 150000.00006;
                 r.priceMax = 150000;
             },
             false},
            {"price on the rounding tie goes to the even unit",
             [](auto &l, auto &r) {
                 // A tie rounds to the even last digit: 150000.00005 becomes 150000.0000, which is
                 // within the maximum.
                 l.price = 150000.00005;
                 r.priceMax = 150000;
             },
             true},
            {"price on the rounding tie stays below an odd unit",
             [](auto &l, auto &r) {
                 // The tie 100000.00025 rounds to the even 100000.0002, which stays below the
                 // minimum of 100000.0003.
                 l.price = 100000.00025;
                 r.priceMin = 100000.0003;
             },
             false},
            {"minimum on the rounding tie goes to the even unit",
             [](auto &l, auto &r) {
                 l.price = 150000;
                 // The minimum is rounded too: 150000.00005 becomes 150000.0000, equal to the
                 // price.
                 r.priceMin = 150000.00005;
             },
             true},
            {"price of half a unit rounds to no price",
             [](auto &l, auto &r) {
                 // 0.00005 rounds to 0.0000 and so counts as no price, like an explicit 0.
                 l.price = 0.00005;
                 r.priceMin = 200000;
             },
             true},
            {"negative price is a price",
             [](auto &l, auto &r) {
                 // Only 0 and null mean no price. -1 is a stated price, below the minimum of 100.
                 l.price = -1;
                 r.priceMin = 100;
             },
             false},
            {"area equal to the minimum as doubles",
             [](auto &l, auto &r) {
                 l.area = 80.1;
                 // The same double on both sides satisfies the inclusive minimum.
                 r.areaMin = 80.1;
             },
             true},
            {"area just below the minimum",
             [](auto &l, auto &r) {
                 // Areas are not rounded like prices: 79.99999 would round to 80.0000, yet the
                 // case expects no match against 80.
                 l.area = 79.99999;
                 r.areaMin = 80;
             },
             false},
            {"area below the minimum",
             [](auto &l, auto &r) {
                 l.area = 80;
                 r.areaMin = 80.1;
             },
             false},
            {"area above the maximum",
             [](auto &l, auto &r) {
                 l.area = 120.5;
                 r.areaMax = 120;
             },
             false},
            {"null maximum area is no bound",
             [](auto &l, auto &r) {
                 l.area = 80;
                 r.areaMax = std::nullopt;
             },
             true},
            {"null area passes a minimum",
             [](auto &l, auto &r) {
                 l.area = std::nullopt;
                 r.areaMin = 80;
             },
             true},
            {"rooms 2.5 below a minimum of 3",
             [](auto &l, auto &r) {
                 // Fractional rooms are compared as they are. 2.5 fails a minimum of 3 and, in the
                 // next case, a maximum of 2.
                 l.rooms = 2.5;
                 r.roomsMin = 3;
             },
             false},
            {"rooms 2.5 above a maximum of 2",
             [](auto &l, auto &r) {
                 l.rooms = 2.5;
                 r.roomsMax = 2;
             },
             false},
            {"rooms 3.5 below a minimum of 4",
             [](auto &l, auto &r) {
                 l.rooms = 3.5;
                 r.roomsMin = 4;
             },
             false},
            {"rooms 3.5 above a maximum of 3",
             [](auto &l, auto &r) {
                 l.rooms = 3.5;
                 r.roomsMax = 3;
             },
             false},
            {"rooms 3.5 within 3 to 4",
             [](auto &l, auto &r) {
                 // 3.5 lies between the bounds 3 and 4, so it matches.
                 l.rooms = 3.5;
                 r.roomsMin = 3;
                 r.roomsMax = 4;
             },
             true},
            {"bathrooms 1.5 below a minimum of 2",
             [](auto &l, auto &r) {
                 l.bathrooms = 1.5;
                 r.bathroomsMin = 2;
             },
             false},
            {"null bathrooms pass a minimum",
             [](auto &l, auto &r) {
                 // A null count on the listing states nothing and passes any bound.
                 l.bathrooms = std::nullopt;
                 r.bathroomsMin = 2;
             },
             true},
            {"bedrooms below the minimum",
             [](auto &l, auto &r) {
                 l.bedrooms = 2;
                 r.bedroomsMin = 3;
             },
             false},
            {"bedrooms with a null maximum",
             [](auto &l, auto &r) {
                 l.bedrooms = 2;
                 r.bedroomsMax = std::nullopt;
             },
             true},
            {"bedrooms equal to the maximum",
             [](auto &l, auto &r) {
                 l.bedrooms = 3;
                 r.bedroomsMax = 3;
             },
             true},
            {"locality against any locality",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Centro");
                 // An empty request locality is no wish.
                 r.locality = QString();
             },
             true},
            {"locality the same",
             [](auto &l, auto &r) {
                 l.locality = r.locality = QStringLiteral("Centro");
             },
             true},
            {"locality with trailing blanks in the request",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Centro");
                 // Blanks around the request locality are ignored, so "Centro   " and " Centro"
                 // both equal "Centro".
                 r.locality = QStringLiteral("Centro   ");
             },
             true},
            {"locality with a leading blank in the request",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Centro");
                 r.locality = QStringLiteral(" Centro");
             },
             true},
            {"locality with blanks around it on the listing",
             [](auto &l, auto &r) {
                 // Blanks are trimmed on the listing too, and non-ASCII letters compare as
                 // themselves.
                 l.locality = QStringLiteral("  Città ");
                 r.locality = QStringLiteral("Città");
             },
             true},
            {"locality in another letter case",
             [](auto &l, auto &r) {
                 // The comparison is case-sensitive and accent-sensitive, so "CENTRO" and "Citta"
                 // do not meet "Centro" and "Città".
                 l.locality = QStringLiteral("CENTRO");
                 r.locality = QStringLiteral("Centro");
             },
             false},
            {"locality with another accent",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Citta");
                 r.locality = QStringLiteral("Città");
             },
             false},
            {"null locality on the request is no wish",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Centro");
                 r.locality = null;
             },
             true},
            {"null locality on the listing states nothing",
             [](auto &l, auto &r) {
                 // A null or empty listing locality states nothing and meets any wish.
                 l.locality = null;
                 r.locality = QStringLiteral("Centro");
             },
             true},
            {"empty locality on the listing states nothing",
             [](auto &l, auto &r) {
                 l.locality = QString();
                 r.locality = QStringLiteral("Centro");
             },
             true},
            {"locality of blanks states nothing",
             [](auto &l, auto &r) {
                 // A locality of blanks trims to empty and counts as not stated.
                 l.locality = QStringLiteral("   ");
                 r.locality = QStringLiteral("Lido");
             },
             true},
            {"locality with a tab is not trimmed",
             [](auto &l, auto &r) {
                 // Only blanks are trimmed, not tabs. A leading tab leaves a different text, and a
                 // lone tab is a stated locality on the listing and a wish on the request.
                 l.locality = QStringLiteral("\tCentro");
                 r.locality = QStringLiteral("Centro");
             },
             false},
            {"locality of one tab is stated",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("\t");
                 r.locality = QStringLiteral("Centro");
             },
             false},
            {"request locality of one tab is a wish",
             [](auto &l, auto &r) {
                 l.locality = QStringLiteral("Centro");
                 r.locality = QStringLiteral("\t");
             },
             false},
            {"garage singolo against box singolo",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("singolo");
                 // The listing value "singolo" meets the wish "box singolo".
                 r.garage = QStringLiteral("box singolo");
             },
             true},
            {"garage singolo against any garage",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("singolo");
                 r.garage = QString();
             },
             true},
            {"garage singolo against box doppio",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("singolo");
                 // "singolo" does not meet the wish "box doppio".
                 r.garage = QStringLiteral("box doppio");
             },
             false},
            {"garage singolo against a null garage wish",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("singolo");
                 r.garage = null;
             },
             true},
            {"garage nessuno against box doppio",
             [](auto &l, auto &r) {
                 // "nessuno" meets no garage wish, whether "box doppio" or "posto auto". It only
                 // meets the absence of a wish.
                 l.garage = QStringLiteral("nessuno");
                 r.garage = QStringLiteral("box doppio");
             },
             false},
            {"garage nessuno against no wish",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("nessuno");
                 r.garage = QString();
             },
             true},
            {"garage nessuno against posto auto",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("nessuno");
                 r.garage = QStringLiteral("posto auto");
             },
             false},
            {"garage posto auto against posto auto",
             [](auto &l, auto &r) {
                 l.garage = r.garage = QStringLiteral("posto auto");
             },
             true},
            {"garage posto auto against box singolo",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("posto auto");
                 r.garage = QStringLiteral("box singolo");
             },
             false},
            {"garage doppio against posto auto",
             [](auto &l, auto &r) {
                 // "doppio" meets the wish "posto auto".
                 l.garage = QStringLiteral("doppio");
                 r.garage = QStringLiteral("posto auto");
             },
             true},
            {"empty garage against box doppio",
             [](auto &l, auto &r) {
                 l.garage = QString();
                 // An empty or null listing garage states nothing and meets any garage wish.
                 r.garage = QStringLiteral("box doppio");
             },
             true},
            {"null garage against box singolo",
             [](auto &l, auto &r) {
                 l.garage = null;
                 r.garage = QStringLiteral("box singolo");
             },
             true},
            {"box singolo wish with a trailing blank",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("doppio");
                 // A trailing blank in the wish is not trimmed here, and "doppio" does not meet
                 // "box singolo ".
                 r.garage = QStringLiteral("box singolo ");
             },
             false},
            {"box singolo in another letter case is no wish",
             [](auto &l, auto &r) {
                 l.garage = QStringLiteral("doppio");
                 // A wish spelled in another letter case is not recognised and counts as no wish,
                 // so the listing matches.
                 r.garage = QStringLiteral("Box singolo");
             },
             true},
            {"garage singolo after a tab is another garage",
             [](auto &l, auto &r) {
                 // A leading tab is not trimmed, so "\tsingolo" is a stated garage that does not
                 // meet "box singolo".
                 l.garage = QStringLiteral("\tsingolo");
                 r.garage = QStringLiteral("box singolo");
             },
             false},
            {"balcony S against S",
             [](auto &l, auto &r) {
                 l.balcony = r.balcony = S;
             },
             true},
            {"balcony S against N",
             [](auto &l, auto &r) {
                 // Only S on the request is a wish. N, empty, null, a blank and a tab all leave
                 // the balcony free.
                 l.balcony = S;
                 r.balcony = N;
             },
             true},
            {"balcony S against an empty wish",
             [](auto &l, auto &r) {
                 l.balcony = S;
                 r.balcony = QString();
             },
             true},
            {"balcony S against a null wish",
             [](auto &l, auto &r) {
                 l.balcony = S;
                 r.balcony = null;
             },
             true},
            {"balcony N against S",
             [](auto &l, auto &r) {
                 l.balcony = N;
                 // A listing that states N fails a wish of S.
                 r.balcony = S;
             },
             false},
            {"balcony N against N",
             [](auto &l, auto &r) {
                 l.balcony = r.balcony = N;
             },
             true},
            {"empty balcony against S",
             [](auto &l, auto &r) {
                 l.balcony = QString();
                 // An empty, null or blank listing balcony states nothing and meets S.
                 r.balcony = S;
             },
             true},
            {"null balcony against S",
             [](auto &l, auto &r) {
                 l.balcony = null;
                 r.balcony = S;
             },
             true},
            {"balcony of blanks against S",
             [](auto &l, auto &r) {
                 l.balcony = QStringLiteral(" ");
                 r.balcony = S;
             },
             true},
            {"lower-case balcony against S",
             [](auto &l, auto &r) {
                 l.balcony = QStringLiteral("s");
                 // Flags are case-sensitive: "s" is stated but is not S.
                 r.balcony = S;
             },
             false},
            {"balcony S with a trailing blank against S",
             [](auto &l, auto &r) {
                 l.balcony = QStringLiteral("S ");
                 // The trailing blank is trimmed, so "S " counts as S.
                 r.balcony = S;
             },
             true},
            {"balcony wish of a blank is no wish",
         [](auto &l, auto &r) {
             l.balcony = N;
             r.balcony = QStringLiteral(" ");
         },
         true},
        {"balcony wish of a tab is no wish",
         [](auto &l, auto &r) {
             l.balcony = N;
             r.balcony = QStringLiteral("\t");
         },
         true},
        {"balcony of a tab against S",
         [](auto &l, auto &r) {
             // A tab is not trimmed, so the listing states a value other than S.
             l.balcony = QStringLiteral("\t");
             r.balcony = S;
         },
         false},
        {"terrace S against an open-space wish",
             [](auto &l, auto &r) {
                 // An open-space wish is met by a terrace of S even when the garden is "nessuno".
                 l.terrace = S;
                 l.garden = QStringLiteral("nessuno");
                 r.openSpace = S;
             },
             true},
            {"terrace N and no garden against an open-space wish",
             [](auto &l, auto &r) {
                 // A terrace of N and a garden of "nessuno" leave no open space, so the wish
                 // fails.
                 l.terrace = N;
                 l.garden = QStringLiteral("nessuno");
                 r.openSpace = S;
             },
             false},
            {"shared garden against an open-space wish",
             [](auto &l, auto &r) {
                 l.terrace = N;
                 // A shared garden ("comune") satisfies the open-space wish without a terrace.
                 l.garden = QStringLiteral("comune");
                 r.openSpace = S;
             },
             true},
            {"empty terrace against an open-space wish",
             [](auto &l, auto &r) {
                 // An empty terrace states nothing, so the open-space wish passes.
                 l.terrace = QString();
                 l.garden = QStringLiteral("nessuno");
                 r.openSpace = S;
             },
             true},
            {"null terrace against S",
             [](auto &l, auto &r) {
                 l.terrace = null;
                 r.terrace = S;
             },
             true},
            {"terrace N against S",
             [](auto &l, auto &r) {
                 l.terrace = N;
                 r.terrace = S;
             },
             false},
            {"cellar S against N",
             [](auto &l, auto &r) {
                 l.cellar = S;
                 r.cellar = N;
             },
             true},
            {"cellar N against S",
             [](auto &l, auto &r) {
                 l.cellar = N;
                 r.cellar = S;
             },
             false},
            {"empty cellar against S",
             [](auto &l, auto &r) {
                 l.cellar = QString();
                 r.cellar = S;
             },
             true},
            {"garden privato against S",
             [](auto &l, auto &r) {
                 // Any garden other than "nessuno" meets a garden wish of S. N and empty wishes
                 // ask for nothing.
                 l.garden = QStringLiteral("privato");
                 r.garden = S;
             },
             true},
            {"garden privato against N and N",
             [](auto &l, auto &r) {
                 l.garden = QStringLiteral("privato");
                 r.garden = r.openSpace = N;
             },
             true},
            {"garden privato against empty wishes",
             [](auto &l, auto &r) {
                 l.garden = QStringLiteral("privato");
                 r.garden = r.openSpace = QString();
             },
             true},
            {"empty garden against S",
             [](auto &l, auto &r) {
                 l.garden = QString();
                 r.garden = S;
             },
             true},
            {"null garden against S",
             [](auto &l, auto &r) {
                 l.garden = null;
                 r.garden = S;
             },
             true},
            {"garden nessuno against S",
             [](auto &l, auto &r) {
                 // "nessuno" fails S but meets N, because N is no wish.
                 l.garden = QStringLiteral("nessuno");
                 r.garden = S;
             },
             false},
            {"garden nessuno against N",
             [](auto &l, auto &r) {
                 l.garden = QStringLiteral("nessuno");
                 r.garden = N;
             },
             true},
            {"garden in another letter case against S",
             [](auto &l, auto &r) {
                 // Garden values are case-sensitive: "Privato" is not recognised as a garden.
                 l.garden = QStringLiteral("Privato");
                 r.garden = S;
             },
             false},
            {"garden with blanks around it against S",
             [](auto &l, auto &r) {
                 // Blanks around the value are trimmed, so " comune " counts as a shared garden.
                 l.garden = QStringLiteral(" comune ");
                 r.garden = S;
             },
             true},
            {"lift S against N",
             [](auto &l, auto &r) {
                 l.lift = S;
                 r.lift = N;
             },
             true},
            {"empty lift against S",
             [](auto &l, auto &r) {
                 l.lift = QString();
                 r.lift = S;
             },
             true},
            {"air conditioning N against S",
             [](auto &l, auto &r) {
                 // A listing of N fails a wish of S, as with the other flags.
                 l.airConditioning = N;
                 r.airConditioning = S;
             },
             false},
            {"air conditioning S against S",
             [](auto &l, auto &r) {
                 l.airConditioning = r.airConditioning = S;
             },
             true},
            {"condition against any condition",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("buono");
                 r.condition = QString();
             },
             true},
            {"condition the same",
             [](auto &l, auto &r) {
                 l.condition = r.condition = QStringLiteral("buono");
             },
             true},
            {"condition in another letter case",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("buono");
                 // Conditions compare case-sensitively, so "buono" and "Buono" differ.
                 r.condition = QStringLiteral("Buono");
             },
             false},
            {"condition with a leading blank on the listing",
             [](auto &l, auto &r) {
                 // The listing condition is trimmed of blanks before comparing.
                 l.condition = QStringLiteral(" buono");
                 r.condition = QStringLiteral("buono");
             },
             true},
            {"null condition on the request is no wish",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("buono");
                 r.condition = null;
             },
             true},
            {"null condition on the listing states nothing",
             [](auto &l, auto &r) {
                 l.condition = null;
                 r.condition = QStringLiteral("buono");
             },
             true},
            {"empty condition on the listing states nothing",
             [](auto &l, auto &r) {
                 l.condition = QString();
                 r.condition = QStringLiteral("buono");
             },
             true},
            {"condition of one blank is no wish",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("nuovo");
                 // A request condition of one blank trims to empty and is no wish.
                 r.condition = QStringLiteral(" ");
             },
             true},
            {"condition of one tab is a wish",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("buono");
                 // A tab is not trimmed: on the request it is a wish and on the listing a stated
                 // condition, and neither meets "buono".
                 r.condition = QStringLiteral("\t");
             },
             false},
            {"listing condition of one tab is stated",
             [](auto &l, auto &r) {
                 l.condition = QStringLiteral("\t");
                 r.condition = QStringLiteral("buono");
             },
             false},
            {"inactive listing",
             [](auto &l, auto &) {
                 // The rule itself ignores the inactive flag. Only the request side drops the
                 // listing, through Pair::active.
                 l.inactive = QStringLiteral("S");
             },
             true},
            {"listing without ELIMINATO",
             [](auto &l, auto &) {
                 // A null flag is not N, so the listing counts as inactive on the request side.
                 l.inactive = null;
             },
             true},
            {"request without towns",
             [](auto &, auto &r) {
                 // An empty town list matches no listing, unlike the zero bounds.
                 r.townIds.clear();
             },
             false},
            {"request without the listing type",
             [](auto &, auto &r) {
                 r.listingTypeIds = {kAffitto};
             },
             false},
            {"request without the property type",
             [](auto &, auto &r) {
                 r.propertyTypeIds = {kVilla};
             },
             false},
            {"request without listing types",
             [](auto &, auto &r) {
                 // The same holds for an empty list of listing types.
                 r.listingTypeIds.clear();
             },
             false},
            {"request listing the town twice",
             [](auto &l, auto &r) {
                 // A duplicate town id in the list still matches, only once.
                 r.townIds = {l.townId, l.townId};
             },
             true},
            {"request of two property types",
             [](auto &, auto &r) {
                 // The listing's property type only needs to be one of those listed.
                 r.propertyTypeIds = {kVilla, kAppartamento};
             },
             true},
    };
    return table;
}

class MatchCases : public ::testing::Test {
protected:
    struct Pair {
        std::string name;
        ListingCriteria listing;
        RequestCriteria request;
        bool matches = false;
        // Only the exact value N counts as active. S, null and anything else do not.
        bool active() const { return listing.inactive == N; }
    };

    // Every case in a town of its own; then a town and its zone against each other.
    void SetUp() override
    {
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        // One distinct town per case, taken by the case's index, so each case's listing and
        // request share a town that no other case uses.
        const QList<int> towns = records.towns(int(cases().size()));
        for (size_t i = 0; i < cases().size(); ++i) {
            Pair p{cases()[i].name, {}, {}, cases()[i].matches};
            // neutral runs first and the case's setup then overrides it, so a case only names the
            // fields it tests.
            neutral(p.listing, p.request, towns[qsizetype(i)]);
            cases()[i].setup(p.listing, p.request);
            m_pairs.push_back(p);
        }
        const int town = records.town(QStringLiteral("BORGO PROVA"));
        const int zone = records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)"));
        // A request for a town does not reach a listing in one of its zones, and a request for a
        // zone does not reach a listing in its town. Both pairs expect no match.
        Pair inZone{"listing in a zone against its town", {}, {}, false};
        neutral(inZone.listing, inZone.request, town);
        // The request keeps the town while the listing is moved into the zone. The next pair swaps
        // the two.
        inZone.listing.townId = zone;
        m_pairs.push_back(inZone);
        Pair ofTown{"listing in a town against one of its zones", {}, {}, false};
        neutral(ofTown.listing, ofTown.request, zone);
        ofTown.listing.townId = town;
        m_pairs.push_back(ofTown);
        for (Pair &p : m_pairs) {
            // Listings and requests are stored only after every pair is built. The ids written
            // back are what the table and statement tests look for.
            p.listing.id = records.listing(p.listing);
            p.request.id = records.request(p.request);
        }
        // Committing makes the records visible to the transactions and tables the tests open on
        // the same database.
        t.commit();
    }

    tests::TestDatabase m_db;
    std::vector<Pair> m_pairs;
};

} // namespace

TEST_F(MatchCases, TheRule)
{
    for (const Pair &p : m_pairs) {
        SCOPED_TRACE(p.name);
        // The rule works on the criteria alone, so this test never touches the stored ids.
        EXPECT_EQ(desk::data::MatchRules::matches(p.listing, p.request), p.matches);
    }
}

TEST_F(MatchCases, BothInMemoryTables)
{
    desk::data::TDataModuleQueryComposte module(m_db.db(), tests::progressWindows(nullptr));
    desk::data::MemTable &annunci = module.memTableAnnunci();
    desk::data::MemTable &richieste = module.memTableRichieste();
    // Both tables are loaded from the records SetUp committed.
    annunci.open();
    richieste.open();
    for (const Pair &p : m_pairs) {
        SCOPED_TRACE(p.name);
        const int listingRow = annunci.findRecord(p.listing.id);
        const int requestRow = richieste.findRecord(p.request.id);
        // findRecord returns a negative row for a missing id, and the test stops there rather than
        // call matchIds on it.
        ASSERT_GE(listingRow, 0);
        ASSERT_GE(requestRow, 0);
        // The listing table gives the rule's answer even for inactive listings. The request table
        // also needs the listing active.
        EXPECT_EQ(annunci.matchIds(listingRow).contains(p.request.id), p.matches);
        EXPECT_EQ(richieste.matchIds(requestRow).contains(p.listing.id), p.matches && p.active());
    }
}

TEST_F(MatchCases, StatementsOnGivenValues)
{
    platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    for (const Pair &p : m_pairs) {
        SCOPED_TRACE(p.name);
        // Built from the given values, the way the editors search before saving. The result is a
        // set of ids checked for the pair's counterpart.
        EXPECT_EQ(ListingMatchQuery::build(p.listing).run(t).contains(p.request.id), p.matches);
        const bool wanted = p.matches && p.active();
        EXPECT_EQ(RequestMatchQuery::build(p.request).run(t).contains(p.listing.id), wanted);
        // The Lists::Given form must return the same answer as the default form for every pair.
        EXPECT_EQ(RequestMatchQuery::build(p.request, RequestMatchQuery::Lists::Given)
                      .run(t)
                      .contains(p.listing.id),
                  wanted);
    }
}

TEST_F(MatchCases, StatementsOnStoredRecords)
{
    platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    for (const Pair &p : m_pairs) {
        SCOPED_TRACE(p.name);
        // These forms take only ids, so they read each pair's criteria from its stored record, as
        // it was written in SetUp.
        EXPECT_EQ(ListingMatchQuery::buildStored(p.listing.id).run(t).contains(p.request.id),
                  p.matches);
        EXPECT_EQ(RequestMatchQuery::buildStored(p.request.id).run(t).contains(p.listing.id),
                  p.matches && p.active());
    }
}
