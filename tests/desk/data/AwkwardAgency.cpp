/*
 * Writes a random agency through MatchRecords on the caller's transaction. A seeded Random draws
 * every field from fixed pools of awkward values, and values repeated in a pool are drawn more
 * often. Towns and 40 clients are written first; listings and requests then reference them, and
 * messages link a random listing with a random request. The draws happen in a fixed order, so
 * adding, removing or reordering one changes every value drawn after it.
 */
#include "tests/desk/data/AwkwardAgency.h"

#include "tests/desk/data/MatchRecords.h"

#include <QDateTime>

#include <random>
#include <vector>

using desk::data::ListingCriteria;
using desk::data::RequestCriteria;

namespace tests {

namespace {

// Wraps one mt19937 engine. Each call builds a fresh distribution, so the engine is the only state
// carried between draws.
class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    // Both ends are included: between(0, 3) can return 0, 1, 2 or 3.
    int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(m_engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_engine); }
    template <class T> T pick(const std::vector<T> &values)
    {
        // values must not be empty: for an empty vector the range would be between(0, -1).
        return values[size_t(between(0, int(values.size()) - 1))];
    }
    // Repeats allowed, as the portal import may write them.
    template <class T> QList<T> some(const std::vector<T> &values, int low, int high)
    {
        QList<T> out;
        // some(towns, 0, 3) returns 0 to 3 elements, possibly the same town more than once.
        const int n = between(low, high);
        for (int i = 0; i < n; ++i)
            out.append(pick(values));
        return out;
    }

private:
    std::mt19937 m_engine;
};

using Text = std::optional<QString>;

// nullptr becomes nullopt, a null, while "" becomes an empty string, so the pools hold both cases
// apart.
std::vector<Text> texts(std::initializer_list<const char *> values)
{
    std::vector<Text> out;
    for (const char *v : values)
        out.push_back(v ? Text(QString::fromUtf8(v)) : std::nullopt);
    return out;
}

const auto kLocalities =
    texts({nullptr, "", " ", "  ", "\t", "Centro", "Centro ", " Centro", "\tCentro", "Centro\t",
           "centro", "CENTRO", "Città", "città", "Citta", "Lido", "Lido  "});
const auto kListingGarages =
    texts({nullptr, "", " ", "\t", "nessuno", "singolo", "doppio", "posto auto", "singolo ",
           " singolo", "\tsingolo", "Singolo", "box singolo", "nessuno "});
const auto kRequestGarages =
    texts({nullptr, "", " ", "box singolo", "box doppio", "posto auto", "box singolo ",
           " box doppio", "\tposto auto", "Box singolo", "singolo", "box doppio", "posto auto"});
// Yes/no columns hold one character: a trailing blank is dropped when stored.
const auto kListingFlags = texts({nullptr, "", " ", "S", "N", "s", "S ", "\t", "S", "N"});
const auto kRequestFlags =
    texts({nullptr, "", " ", "S", "N", "S", "N", "S", "N", "N", "s", "S ", "\t"});
const auto kGardens = texts({nullptr, "", " ", "\t", "nessuno", "privato", "comune", "privato ",
                             " comune", "Privato", "\tprivato", "privato", "comune"});
const auto kConditions = texts({nullptr, "", " ", "\t", "buono", "buono ", " buono", "\tbuono",
                                "Buono", "nuovo", "da ristrutturare", "buono"});
// Five plain "N" out of eleven entries, so most listings are active and the other spellings turn
// up less often.
const auto kInactive = texts({"N", "N", "N", "N", "N", "S", nullptr, "", " ", "n", "N "});
// Prices on the rounding tie at four decimals (0.00005, 150000.00005 ...) and around it.
const std::vector<std::optional<double>> kPrices = {
    std::nullopt, 0.0,          0.00005,      0.00025,      50000.0,      99999.99995,
    100000.0,     100000.00025, 150000.0,     150000.00004, 150000.00005, 150000.00006,
    150000.0001,  200000.0,     200000.00015, 250000.5,     300000.0,     -1.0};
const std::vector<std::optional<double>> kAreas = {std::nullopt, 0.0,  60.0,  79.99999,
                                                   80.0,         80.1, 100.5, 120.0};
const std::vector<std::optional<double>> kRooms = {std::nullopt, 0.0, 0.4, 1.0, 2.0,
                                                   2.5,          3.0, 3.5, 4.0, 5.0};
const std::vector<std::optional<int>> kCounts = {std::nullopt, 0, 1, 2, 3, 4, 5};
// Zero appears four times out of ten, so a zero bound is drawn often.
const std::vector<std::optional<int>> kBounds = {std::nullopt, 0, 0, 0, 0, 1, 2, 3, 4, 5};

// With probability none, this returns a bound of 0 rather than a null. Nulls come only from a
// pool's nullopt entry when the value is drawn.
template <class T>
std::optional<T> boundOrNone(Random &rnd, double none, const std::vector<std::optional<T>> &values)
{
    return rnd.chance(none) ? std::optional<T>(T(0)) : rnd.pick(values);
}

} // namespace

AwkwardAgency AwkwardAgency::write(platform::db::Transaction &t, unsigned seed, const Size &size)
{
    Random rnd(seed);
    MatchRecords records(t);
    std::vector<int> towns;
    for (int town : records.towns(3))
        towns.push_back(town);
    // The base town and its two zones are written as separate towns whose names contain the base
    // name.
    towns.push_back(records.town(QStringLiteral("BORGO PROVA")));
    towns.push_back(records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)")));
    towns.push_back(records.town(QStringLiteral("BORGO PROVA (ZONA LIDO)")));
    // Type 1 appears twice, so about half the listings get it.
    const std::vector<int> listingTypes = {1, 1, 2, 3};
    const std::vector<int> propertyTypes = {1, 2, 9};

    std::vector<int> clients;
    for (int i = 0; i < 40; ++i)
        clients.push_back(records.client(QStringLiteral("Cliente %1").arg(i)));

    AwkwardAgency agency;
    for (int i = 0; i < size.listings; ++i) {
        ListingCriteria l;
        l.townId = rnd.pick(towns);
        l.listingTypeId = rnd.pick(listingTypes);
        l.propertyTypeId = rnd.pick(propertyTypes);
        l.price = rnd.pick(kPrices);
        l.area = rnd.pick(kAreas);
        l.rooms = rnd.pick(kRooms);
        l.bathrooms = rnd.pick(kRooms);
        l.bedrooms = rnd.pick(kCounts);
        l.locality = rnd.pick(kLocalities);
        l.garage = rnd.pick(kListingGarages);
        l.balcony = rnd.pick(kListingFlags);
        l.terrace = rnd.pick(kListingFlags);
        l.cellar = rnd.pick(kListingFlags);
        l.garden = rnd.pick(kGardens);
        l.condition = rnd.pick(kConditions);
        l.lift = rnd.pick(kListingFlags);
        l.airConditioning = rnd.pick(kListingFlags);
        l.inactive = rnd.pick(kInactive);
        // Each listing belongs to a client drawn from the forty.
        agency.listingIds.append(records.listing(l, rnd.pick(clients)));
    }
    for (int i = 0; i < size.requests; ++i) {
        RequestCriteria r;
        r.priceMin = boundOrNone(rnd, 0.5, kPrices);
        r.priceMax = boundOrNone(rnd, 0.3, kPrices);
        r.areaMin = boundOrNone(rnd, 0.5, kAreas);
        r.areaMax = boundOrNone(rnd, 0.6, kAreas);
        r.roomsMin = rnd.pick(kBounds);
        r.roomsMax = boundOrNone(rnd, 0.6, kBounds);
        r.bathroomsMin = rnd.pick(kBounds);
        r.bathroomsMax = boundOrNone(rnd, 0.6, kBounds);
        r.bedroomsMin = rnd.pick(kBounds);
        r.bedroomsMax = boundOrNone(rnd, 0.6, kBounds);
        // In 40% of the requests the locality is an empty string; otherwise it is drawn from the
        // pool, which can still give null or blank text.
        r.locality = rnd.chance(0.4) ? Text(QString()) : rnd.pick(kLocalities);
        r.garage = rnd.pick(kRequestGarages);
        r.balcony = rnd.pick(kRequestFlags);
        r.terrace = rnd.pick(kRequestFlags);
        r.cellar = rnd.pick(kRequestFlags);
        r.garden = rnd.pick(kRequestFlags);
        r.openSpace = rnd.pick(kRequestFlags);
        r.condition = rnd.chance(0.4) ? Text(QString()) : rnd.pick(kConditions);
        r.lift = rnd.pick(kRequestFlags);
        r.airConditioning = rnd.pick(kRequestFlags);
        r.townIds = rnd.some(towns, 0, 3);
        r.listingTypeIds = rnd.some(listingTypes, 0, 2);
        r.propertyTypeIds = rnd.some(propertyTypes, 0, 3);
        agency.requestIds.append(records.request(r, rnd.pick(clients)));
    }
    // size.listings and size.requests must be positive when messages are asked for, or the index
    // range would be between(0, -1).
    for (int i = 0; i < size.messages; ++i)
        records.send(agency.listingIds[rnd.between(0, size.listings - 1)],
                     agency.requestIds[rnd.between(0, size.requests - 1)],
                     QDateTime(QDate(2024, 1, 1).addDays(rnd.between(0, 300)),
                               QTime(rnd.between(0, 23), rnd.between(0, 59))));
    return agency;
}

} // namespace tests
