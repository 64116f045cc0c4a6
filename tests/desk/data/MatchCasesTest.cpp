// One row per clause and value class of the matching rules, both directions. Every row is
// checked twice against its expected answer: by the database running the record's own
// statement (ListingMatchQuery, RequestMatchQuery) and by the in-memory matching.
#include "tests/desk/data/MatchRecords.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingMatchQuery.h"
#include "desk/data/ListingMatcher.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/RequestMatcher.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <functional>

using desk::data::ListingCriteria;
using desk::data::RequestCriteria;

namespace {

using Setup = std::function<void(ListingCriteria &, RequestCriteria &)>;

struct Case {
    const char *name;
    Setup setup;
    bool matches;
};

constexpr int kVendita = 1;
constexpr int kAffitto = 2;
constexpr int kAppartamento = 1;
constexpr int kVilla = 9;

// A listing that states nothing and a request that wishes nothing, both in the same town,
// of the same listing type and property type.
void neutral(ListingCriteria &l, RequestCriteria &r, int town)
{
    l.townId = town;
    l.listingTypeId = kVendita;
    l.propertyTypeId = kAppartamento;
    l.price = 0;
    l.area = 0;
    l.rooms = 0;
    l.bathrooms = 0;
    l.bedrooms = 0;
    l.locality = l.garage = l.balcony = l.terrace = l.cellar = l.garden = l.condition = l.lift =
        l.airConditioning = QString();
    l.inactive = QStringLiteral("N");

    r.priceMin = r.priceMax = r.areaMin = r.areaMax = 0;
    r.roomsMin = r.roomsMax = r.bathroomsMin = r.bathroomsMax = r.bedroomsMin = r.bedroomsMax = 0;
    r.locality = r.garage = r.condition = QString();
    r.balcony = r.terrace = r.cellar = r.garden = r.openSpace = r.lift = r.airConditioning =
        QStringLiteral("N");
    r.townIds = {town};
    r.listingTypeIds = {kVendita};
    r.propertyTypeIds = {kAppartamento};
}

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
const std::optional<QString> null = std::nullopt;

class MatchCases : public ::testing::Test {
protected:
    struct Pair {
        const Case *c;
        ListingCriteria listing;
        RequestCriteria request;
    };

    // Writes every case in a town of its own (a town and its zone of their own for the zone case).
    std::vector<Pair> write(const std::vector<Case> &cases)
    {
        tests::MatchRecords records(m_t);
        const QList<int> towns = records.towns(int(cases.size()));
        m_town = records.town(QStringLiteral("BORGO PROVA"));
        m_zone = records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)"));
        std::vector<Pair> pairs;
        for (size_t i = 0; i < cases.size(); ++i) {
            Pair p{&cases[i], {}, {}};
            neutral(p.listing, p.request, towns[qsizetype(i)]);
            cases[i].setup(p.listing, p.request);
            p.listing.id = records.listing(p.listing);
            p.request.id = records.request(p.request);
            pairs.push_back(p);
        }
        return pairs;
    }

    tests::TestDatabase m_db;
    platform::db::Transaction m_t{m_db.db()};
    int m_town = 0;
    int m_zone = 0;
};

} // namespace

TEST_F(MatchCases, ListingSideTable)
{
    const std::vector<Case> cases = {
        {"price 0 states nothing",
         [](auto &l, auto &r) {
             l.price = 0;
             r.priceMin = 200000;
             r.priceMax = 300000;
         },
         true},
        {"price below the minimum",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMin = 200000;
         },
         false},
        {"bounds 0 take any price", [](auto &l, auto &) { l.price = 150000; }, true},
        {"null minimum price takes no priced listing",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMin = std::nullopt;
         },
         false},
        {"null price states nothing",
         [](auto &l, auto &r) {
             l.price = std::nullopt;
             r.priceMin = std::nullopt;
         },
         true},
        {"price within the bounds",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMin = 100000;
             r.priceMax = 150000;
         },
         true},
        {"price above the maximum",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMax = 149999.99;
         },
         false},
        {"price rounded to four decimals down",
         [](auto &l, auto &r) {
             l.price = 150000.00004;
             r.priceMax = 150000;
         },
         true},
        {"price rounded to four decimals up",
         [](auto &l, auto &r) {
             l.price = 150000.00006;
             r.priceMax = 150000;
         },
         false},
        // Regression: the area was bound in single precision, so 80.1 fell short of 80.1.
        {"area equal to the minimum as doubles",
         [](auto &l, auto &r) {
             l.area = 80.1;
             r.areaMin = 80.1;
         },
         true},
        {"area below the minimum",
         [](auto &l, auto &r) {
             l.area = 80;
             r.areaMin = 80.1;
         },
         false},
        {"area with a null maximum",
         [](auto &l, auto &r) {
             l.area = 80;
             r.areaMax = std::nullopt;
         },
         false},
        {"rooms 2.5 count as 2 against a minimum of 3",
         [](auto &l, auto &r) {
             l.rooms = 2.5;
             r.roomsMin = 3;
         },
         false},
        {"rooms 2.5 count as 2 against a maximum of 2",
         [](auto &l, auto &r) {
             l.rooms = 2.5;
             r.roomsMax = 2;
         },
         true},
        {"rooms 3.5 count as 4 against a minimum of 4",
         [](auto &l, auto &r) {
             l.rooms = 3.5;
             r.roomsMin = 4;
         },
         true},
        {"rooms 3.5 count as 4 against a maximum of 3",
         [](auto &l, auto &r) {
             l.rooms = 3.5;
             r.roomsMax = 3;
         },
         false},
        {"bathrooms 1.5 count as 2",
         [](auto &l, auto &r) {
             l.bathrooms = 1.5;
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
         false},
        {"locality against any locality",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro");
             r.locality = QString();
         },
         true},
        {"locality the same",
         [](auto &l, auto &r) { l.locality = r.locality = QStringLiteral("Centro"); }, true},
        {"locality with trailing blanks in the request",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro");
             r.locality = QStringLiteral("Centro   ");
         },
         true},
        {"locality with a leading blank in the request",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro");
             r.locality = QStringLiteral(" Centro");
         },
         false},
        {"locality in another letter case",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro");
             r.locality = QStringLiteral("centro");
         },
         false},
        {"locality against a null locality",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro");
             r.locality = null;
         },
         false},
        {"locality trimmed before the test",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("  Città ");
             r.locality = QStringLiteral("Città");
         },
         true},
        {"locality of blanks states nothing",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("   ");
             r.locality = null;
         },
         true},
        {"garage singolo against box singolo",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("singolo");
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
             r.garage = QStringLiteral("box doppio");
         },
         false},
        {"garage singolo against a null garage",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("singolo");
             r.garage = null;
         },
         false},
        {"garage nessuno states nothing",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("nessuno");
             r.garage = QStringLiteral("box doppio");
         },
         true},
        {"garage posto auto against posto auto",
         [](auto &l, auto &r) { l.garage = r.garage = QStringLiteral("posto auto"); }, true},
        {"garage posto auto against box singolo",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("posto auto");
             r.garage = QStringLiteral("box singolo");
         },
         false},
        {"balcony S against S", [](auto &l, auto &r) { l.balcony = r.balcony = S; }, true},
        {"balcony S against N",
         [](auto &l, auto &r) {
             l.balcony = S;
             r.balcony = N;
         },
         true},
        {"balcony S against empty",
         [](auto &l, auto &r) {
             l.balcony = S;
             r.balcony = QString();
         },
         false},
        {"balcony S against null",
         [](auto &l, auto &r) {
             l.balcony = S;
             r.balcony = null;
         },
         false},
        {"balcony N against S",
         [](auto &l, auto &r) {
             l.balcony = N;
             r.balcony = S;
         },
         false},
        {"balcony N against N", [](auto &l, auto &r) { l.balcony = r.balcony = N; }, true},
        {"balcony empty states nothing",
         [](auto &l, auto &r) {
             l.balcony = QString();
             r.balcony = null;
         },
         true},
        {"balcony lower-case s states nothing",
         [](auto &l, auto &r) {
             l.balcony = QStringLiteral("s");
             r.balcony = null;
         },
         true},
        {"terrace S against an open-space wish",
         [](auto &l, auto &r) {
             l.terrace = S;
             r.terrace = QString();
             r.openSpace = N;
         },
         true},
        {"terrace S against nulls",
         [](auto &l, auto &r) {
             l.terrace = S;
             r.terrace = null;
             r.openSpace = null;
         },
         false},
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
        {"garden privato against N and N",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("privato");
             r.garden = r.openSpace = N;
         },
         true},
        {"garden privato against empty texts",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("privato");
             r.garden = r.openSpace = QString();
         },
         false},
        {"garden nessuno against N",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("nessuno");
             r.garden = N;
         },
         true},
        {"garden nessuno against S",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("nessuno");
             r.garden = S;
         },
         false},
        {"condition against any condition",
         [](auto &l, auto &r) {
             l.condition = QStringLiteral("buono");
             r.condition = QString();
         },
         true},
        {"condition the same",
         [](auto &l, auto &r) { l.condition = r.condition = QStringLiteral("buono"); }, true},
        {"condition in another letter case",
         [](auto &l, auto &r) {
             l.condition = QStringLiteral("buono");
             r.condition = QStringLiteral("Buono");
         },
         false},
        {"condition bound untrimmed",
         [](auto &l, auto &r) {
             l.condition = QStringLiteral(" buono");
             r.condition = QStringLiteral("buono");
         },
         false},
        {"condition against a null condition",
         [](auto &l, auto &r) {
             l.condition = QStringLiteral("buono");
             r.condition = null;
         },
         false},
        {"lift S against N",
         [](auto &l, auto &r) {
             l.lift = S;
             r.lift = N;
         },
         true},
        {"air conditioning N against S",
         [](auto &l, auto &r) {
             l.airConditioning = N;
             r.airConditioning = S;
         },
         false},
        {"inactive listing still matches",
         [](auto &l, auto &) { l.inactive = QStringLiteral("S"); }, true},
        {"request without towns", [](auto &, auto &r) { r.townIds.clear(); }, false},
        {"request without the listing type", [](auto &, auto &r) { r.listingTypeIds = {kAffitto}; },
         false},
        {"request without the property type", [](auto &, auto &r) { r.propertyTypeIds = {kVilla}; },
         false},
        {"request listing the town twice",
         [](auto &l, auto &r) {
             r.townIds = {l.townId, l.townId};
         },
         true},
    };
    std::vector<Pair> pairs = write(cases);
    const Case zoneCase{"listing in a zone against its town", {}, false};
    {
        tests::MatchRecords records(m_t);
        Pair zone{&zoneCase, {}, {}};
        neutral(zone.listing, zone.request, m_zone);
        zone.request.townIds = {m_town};
        zone.listing.id = records.listing(zone.listing);
        zone.request.id = records.request(zone.request);
        pairs.push_back(zone);
    }

    const desk::data::ListingMatcher memory(desk::data::MatchDataLoader::allRequests(m_t));
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.c->name);
        const QList<int> byDatabase = desk::data::ListingMatchQuery::build(p.listing).run(m_t);
        EXPECT_EQ(byDatabase.contains(p.request.id), p.c->matches);
        EXPECT_EQ(memory.matches(p.listing).contains(p.request.id), p.c->matches);
    }
}

TEST_F(MatchCases, RequestSideTable)
{
    const std::vector<Case> cases = {
        {"bounds 0 take any price", [](auto &l, auto &) { l.price = 500000; }, true},
        {"price below the minimum",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMin = 200000;
         },
         false},
        {"price 0 passes a minimum",
         [](auto &l, auto &r) {
             l.price = 0;
             r.priceMin = 200000;
         },
         true},
        {"null price passes a minimum",
         [](auto &l, auto &r) {
             l.price = std::nullopt;
             r.priceMin = 200000;
         },
         true},
        {"null minimum states nothing",
         [](auto &l, auto &r) {
             l.price = 150000;
             r.priceMin = std::nullopt;
         },
         true},
        {"price above the maximum",
         [](auto &l, auto &r) {
             l.price = 250000;
             r.priceMax = 200000;
         },
         false},
        // Regression: the area was bound in single precision, so 80.1 fell short of 80.1.
        {"area equal to the minimum as doubles",
         [](auto &l, auto &r) {
             l.area = 80.1;
             r.areaMin = 80.1;
         },
         true},
        {"area above the maximum",
         [](auto &l, auto &r) {
             l.area = 120.5;
             r.areaMax = 120;
         },
         false},
        {"rooms 2.5 below a minimum of 3",
         [](auto &l, auto &r) {
             l.rooms = 2.5;
             r.roomsMin = 3;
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
             l.rooms = 3.5;
             r.roomsMin = 3;
             r.roomsMax = 4;
         },
         true},
        {"bathrooms null pass a minimum",
         [](auto &l, auto &r) {
             l.bathrooms = std::nullopt;
             r.bathroomsMin = 2;
         },
         true},
        {"bedrooms below the minimum",
         [](auto &l, auto &r) {
             l.bedrooms = 1;
             r.bedroomsMin = 2;
         },
         false},
        {"locality the same",
         [](auto &l, auto &r) { l.locality = r.locality = QStringLiteral("Centro"); }, true},
        {"locality empty on the listing",
         [](auto &l, auto &r) {
             l.locality = QString();
             r.locality = QStringLiteral("Centro");
         },
         true},
        {"locality null on the listing",
         [](auto &l, auto &r) {
             l.locality = null;
             r.locality = QStringLiteral("Centro");
         },
         true},
        {"locality with trailing blanks on the listing",
         [](auto &l, auto &r) {
             l.locality = QStringLiteral("Centro  ");
             r.locality = QStringLiteral(" Centro ");
         },
         true},
        {"locality in another letter case",
         [](auto &l, auto &r) {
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
        {"box singolo against singolo",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("singolo");
             r.garage = QStringLiteral("box singolo");
         },
         true},
        {"box singolo against doppio",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("doppio");
             r.garage = QStringLiteral("box singolo");
         },
         false},
        {"box doppio against empty",
         [](auto &l, auto &r) {
             l.garage = QString();
             r.garage = QStringLiteral("box doppio");
         },
         true},
        {"box singolo against null",
         [](auto &l, auto &r) {
             l.garage = null;
             r.garage = QStringLiteral("box singolo");
         },
         false},
        {"posto auto against doppio",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("doppio");
             r.garage = QStringLiteral("posto auto");
         },
         true},
        {"posto auto against posto auto",
         [](auto &l, auto &r) { l.garage = r.garage = QStringLiteral("posto auto"); }, true},
        {"posto auto against nessuno",
         [](auto &l, auto &r) {
             l.garage = QStringLiteral("nessuno");
             r.garage = QStringLiteral("posto auto");
         },
         false},
        {"balcony S against S", [](auto &l, auto &r) { l.balcony = r.balcony = S; }, true},
        {"balcony S against null",
         [](auto &l, auto &r) {
             l.balcony = null;
             r.balcony = S;
         },
         true},
        {"balcony S against empty",
         [](auto &l, auto &r) {
             l.balcony = QString();
             r.balcony = S;
         },
         false},
        {"balcony S against N",
         [](auto &l, auto &r) {
             l.balcony = N;
             r.balcony = S;
         },
         false},
        {"balcony N states nothing",
         [](auto &l, auto &r) {
             l.balcony = N;
             r.balcony = N;
         },
         true},
        {"terrace S against null",
         [](auto &l, auto &r) {
             l.terrace = null;
             r.terrace = S;
         },
         true},
        {"garden S against privato",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("privato");
             r.garden = S;
         },
         true},
        {"garden S against empty",
         [](auto &l, auto &r) {
             l.garden = QString();
             r.garden = S;
         },
         true},
        {"garden S against nessuno",
         [](auto &l, auto &r) {
             l.garden = QStringLiteral("nessuno");
             r.garden = S;
         },
         false},
        {"garden S against null",
         [](auto &l, auto &r) {
             l.garden = null;
             r.garden = S;
         },
         false},
        {"open space against a terrace",
         [](auto &l, auto &r) {
             l.terrace = S;
             l.garden = QStringLiteral("nessuno");
             r.openSpace = S;
         },
         true},
        {"open space against neither",
         [](auto &l, auto &r) {
             l.terrace = N;
             l.garden = QStringLiteral("nessuno");
             r.openSpace = S;
         },
         false},
        {"open space against a shared garden",
         [](auto &l, auto &r) {
             l.terrace = N;
             l.garden = QStringLiteral("comune");
             r.openSpace = S;
         },
         true},
        {"cellar S against empty",
         [](auto &l, auto &r) {
             l.cellar = QString();
             r.cellar = S;
         },
         false},
        {"condition the same",
         [](auto &l, auto &r) { l.condition = r.condition = QStringLiteral("buono"); }, true},
        {"condition null on the listing",
         [](auto &l, auto &r) {
             l.condition = null;
             r.condition = QStringLiteral("buono");
         },
         true},
        {"condition empty on the listing",
         [](auto &l, auto &r) {
             l.condition = QString();
             r.condition = QStringLiteral("buono");
         },
         false},
        {"condition of one blank against empty",
         [](auto &l, auto &r) {
             l.condition = QString();
             r.condition = QStringLiteral(" ");
         },
         true},
        {"lift S against empty",
         [](auto &l, auto &r) {
             l.lift = QString();
             r.lift = S;
         },
         false},
        {"air conditioning S against S",
         [](auto &l, auto &r) { l.airConditioning = r.airConditioning = S; }, true},
        {"inactive listing", [](auto &l, auto &) { l.inactive = QStringLiteral("S"); }, false},
        {"listing without ELIMINATO", [](auto &l, auto &) { l.inactive = null; }, false},
        {"request without towns", [](auto &, auto &r) { r.townIds.clear(); }, false},
        {"request without listing types", [](auto &, auto &r) { r.listingTypeIds.clear(); }, false},
        {"request of two property types",
         [](auto &, auto &r) {
             r.propertyTypeIds = {kVilla, kAppartamento};
         },
         true},
    };
    std::vector<Pair> pairs = write(cases);
    const Case zoneCase{"request for a town against a listing in its zone", {}, false};
    {
        tests::MatchRecords records(m_t);
        Pair zone{&zoneCase, {}, {}};
        neutral(zone.listing, zone.request, m_town);
        zone.listing.townId = m_zone;
        zone.listing.id = records.listing(zone.listing);
        zone.request.id = records.request(zone.request);
        pairs.push_back(zone);
    }

    const desk::data::RequestMatcher memory(desk::data::MatchDataLoader::activeListings(m_t));
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.c->name);
        const QList<int> byDatabase = desk::data::RequestMatchQuery::build(p.request).run(m_t);
        EXPECT_EQ(byDatabase.contains(p.listing.id), p.c->matches);
        EXPECT_EQ(memory.matches(p.request).contains(p.listing.id), p.c->matches);
    }
}
