// The in-memory matching against the database itself: a seeded random agency with blanks,
// letter-case variants, accented text, nulls and empty texts, where every record's match
// list from the tables (whole fills and single-row refreshes) must equal the list its own
// statement returns, in set and order, with the same send statistics.
#include "tests/desk/data/MatchRecords.h"
#include "tests/desk/data/RecordingProgress.h"
#include "tests/support/TestDatabase.h"

#include "desk/data/ListingMatchQuery.h"
#include "desk/data/ListingTableSource.h"
#include "desk/data/MatchDataLoader.h"
#include "desk/data/MemTableView.h"
#include "desk/data/RequestMatchQuery.h"
#include "desk/data/RequestTableSource.h"

#include "platform/db/Query.h"

#include <gtest/gtest.h>

#include <QHash>

#include <random>

using desk::data::ListingCriteria;
using desk::data::MatchDataLoader;
using desk::data::MemTableView;
using desk::data::RequestCriteria;
using platform::db::Query;

namespace {

constexpr int kListings = 1500;
constexpr int kRequests = 1500;
constexpr int kSends = 700;

class Random {
public:
    explicit Random(unsigned seed) : m_engine(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<>(low, high)(m_engine); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_engine); }
    template <class T> T pick(const std::vector<T> &values)
    {
        return values[size_t(between(0, int(values.size()) - 1))];
    }
    template <class T> QList<T> some(const std::vector<T> &values, int low, int high)
    {
        QList<T> out;
        const int n = between(low, high);
        for (int i = 0; i < n; ++i)
            out.append(pick(values)); // repeats allowed, as the import may write them
        return out;
    }

private:
    std::mt19937 m_engine;
};

std::optional<QString> text(const char *utf8)
{
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

std::vector<std::optional<QString>> texts(std::initializer_list<const char *> values)
{
    std::vector<std::optional<QString>> out;
    for (const char *v : values)
        out.push_back(text(v));
    return out;
}

const auto kLocalities = texts({nullptr, "", " ", "Centro", "Centro ", " Centro", "centro",
                                "CENTRO", "Città", "città", "Citta", "Lido"});
const auto kListingGarages = texts({nullptr, "", " ", "nessuno", "singolo", "doppio", "posto auto",
                                    "singolo ", "Singolo", "box singolo"});
const auto kRequestGarages = texts({nullptr, "", "box singolo", "box doppio", "posto auto",
                                    "box singolo ", "Box singolo", "singolo"});
const auto kListingFlags = texts({nullptr, "", "S", "N", "s", " "});
const auto kRequestFlags = texts({nullptr, "", "S", "N", "S", "N", "S", "N", "N", "N", "s"});
const auto kGardens =
    texts({nullptr, "", " ", "nessuno", "privato", "comune", "privato ", "Privato"});
const auto kConditions =
    texts({nullptr, "", " ", "buono", "buono ", " buono", "Buono", "nuovo", "da ristrutturare"});
const auto kInactive = texts({"N", "N", "N", "N", "S", nullptr, "", "n"});
const std::vector<std::optional<double>> kPrices = {
    std::nullopt, 0.0,      50000.0,  100000.0, 150000.0, 150000.00004,
    150000.00006, 200000.0, 250000.5, 300000.0, -1.0};
const std::vector<std::optional<double>> kAreas = {std::nullopt, 0.0,   60.0, 80.0,
                                                   80.1,         100.5, 120.0};
const std::vector<std::optional<double>> kRooms = {std::nullopt, 0.0, 0.4, 1.0, 2.0,
                                                   2.5,          3.0, 3.5, 4.0, 5.0};
const std::vector<std::optional<int>> kCounts = {std::nullopt, 0, 1, 2, 3, 4, 5};
const std::vector<std::optional<int>> kBounds = {std::nullopt, 0, 0, 0, 0, 1, 2, 3, 4, 5};

class MatchOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        Random rnd(20240315);
        platform::db::Transaction t(m_db.db());
        tests::MatchRecords records(t);
        std::vector<int> towns;
        for (int town : records.towns(3))
            towns.push_back(town);
        towns.push_back(records.town(QStringLiteral("BORGO PROVA")));
        towns.push_back(records.town(QStringLiteral("BORGO PROVA (ZONA CENTRO)")));
        towns.push_back(records.town(QStringLiteral("BORGO PROVA (ZONA LIDO)")));
        const std::vector<int> listingTypes = {1, 1, 2, 3};
        const std::vector<int> propertyTypes = {1, 2, 9};

        std::vector<int> clients;
        for (int i = 0; i < 40; ++i)
            clients.push_back(records.client(QStringLiteral("Cliente %1").arg(i)));

        for (int i = 0; i < kListings; ++i) {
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
            m_listingIds.append(records.listing(l, rnd.pick(clients)));
        }
        for (int i = 0; i < kRequests; ++i) {
            RequestCriteria r;
            r.priceMin = rnd.chance(0.6) ? std::optional<double>(0) : rnd.pick(kPrices);
            r.priceMax = rnd.chance(0.4) ? std::optional<double>(0) : rnd.pick(kPrices);
            r.areaMin = rnd.chance(0.6) ? std::optional<double>(0) : rnd.pick(kAreas);
            r.areaMax = rnd.chance(0.6) ? std::optional<double>(0) : rnd.pick(kAreas);
            r.roomsMin = rnd.pick(kBounds);
            r.roomsMax = rnd.chance(0.6) ? std::optional<int>(0) : rnd.pick(kBounds);
            r.bathroomsMin = rnd.pick(kBounds);
            r.bathroomsMax = rnd.chance(0.6) ? std::optional<int>(0) : rnd.pick(kBounds);
            r.bedroomsMin = rnd.pick(kBounds);
            r.bedroomsMax = rnd.chance(0.6) ? std::optional<int>(0) : rnd.pick(kBounds);
            r.locality =
                rnd.chance(0.5) ? std::optional<QString>(QString()) : rnd.pick(kLocalities);
            r.garage = rnd.pick(kRequestGarages);
            r.balcony = rnd.pick(kRequestFlags);
            r.terrace = rnd.pick(kRequestFlags);
            r.cellar = rnd.pick(kRequestFlags);
            r.garden = rnd.pick(kRequestFlags);
            r.openSpace = rnd.pick(kRequestFlags);
            r.condition =
                rnd.chance(0.5) ? std::optional<QString>(QString()) : rnd.pick(kConditions);
            r.lift = rnd.pick(kRequestFlags);
            r.airConditioning = rnd.pick(kRequestFlags);
            r.townIds = rnd.some(towns, 0, 5);
            r.listingTypeIds = rnd.some(listingTypes, 0, 2);
            r.propertyTypeIds = rnd.some(propertyTypes, 0, 4);
            m_requestIds.append(records.request(r, rnd.pick(clients)));
        }
        for (int i = 0; i < kSends; ++i)
            records.send(m_listingIds[rnd.between(0, kListings - 1)],
                         m_requestIds[rnd.between(0, kRequests - 1)],
                         QDateTime(QDate(2024, 1, 1).addDays(rnd.between(0, 300)),
                                   QTime(rnd.between(0, 23), rnd.between(0, 59))));
        t.commit();
    }

    tests::TestDatabase m_db;
    QList<int> m_listingIds;
    QList<int> m_requestIds;
};

// The Part's statistics statements, one pair per record.
std::pair<QVariant, int> statisticsOf(platform::db::Transaction &t, const char *key,
                                      const char *other, int id)
{
    const QVariant last = platform::db::selectValue(
        t,
        QStringLiteral("select max(DATA_ORA) DATA_ULT_INVIO from RICHIESTE_EMAIL where %1=?")
            .arg(QString::fromLatin1(key)),
        {id});
    const int count =
        platform::db::selectValue(t,
                                  QStringLiteral("select count(distinct %1) N_INVII from "
                                                 "RICHIESTE_EMAIL where %2=?")
                                      .arg(QString::fromLatin1(other), QString::fromLatin1(key)),
                                  {id})
            .toInt();
    return {last, count};
}

// Price of a listing in the engine's order: nulls first.
std::pair<int, double> priceKey(const std::optional<double> &price)
{
    return price ? std::pair(1, *price) : std::pair(0, 0.0);
}

} // namespace

TEST_F(MatchOracle, ListingRowsMatchTheirStatementsInSetAndOrder)
{
    platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    QHash<int, ListingCriteria> criteria;
    Query q(t, QStringLiteral("select %1 from ANNUNCI_IMMOBILI AI")
                   .arg(MatchDataLoader::listingColumns(QStringLiteral("AI."))));
    q.execute();
    while (q.next()) {
        const ListingCriteria l = MatchDataLoader::readListing(q, 0);
        criteria.insert(l.id, l);
    }

    desk::data::ListingTableSource source(m_db.db());
    tests::RecordingProgress progress;
    const std::vector<desk::data::MemTableRow> rows =
        source.fill(MemTableView::fullList(), progress);
    ASSERT_EQ(int(rows.size()), kListings);
    EXPECT_EQ(progress.stepsDone, kListings);

    int matched = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int id = rows[i].values[0].toInt();
        SCOPED_TRACE(id);
        const QList<int> expected = desk::data::ListingMatchQuery::build(criteria[id]).run(t);
        ASSERT_EQ(rows[i].matches, expected);
        matched += expected.isEmpty() ? 0 : 1;

        const auto [last, count] = statisticsOf(t, "ID_ANNUNCIO_IMMOBILE", "ID_RICHIESTA", id);
        EXPECT_EQ(rows[i].values[5].toInt(), count);
        EXPECT_EQ(rows[i].values[6], last);

        if (i % 10 == 0) {
            const std::optional<desk::data::MemTableRow> one = source.fillRow(id);
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(one->matches, rows[i].matches);
            EXPECT_EQ(one->values, rows[i].values);
        }
    }
    // The data must exercise the rules: many listings with matches, many without.
    EXPECT_GT(matched, kListings / 10);
    EXPECT_LT(matched, kListings * 9 / 10);
}

TEST_F(MatchOracle, RequestRowsMatchTheirStatementsInSetAndPriceOrder)
{
    platform::db::Transaction t(m_db.db(), platform::db::TransactionMode::ReadOnly);
    QHash<int, std::optional<double>> prices;
    {
        Query q(t, QStringLiteral("select ID_ANNUNCIO_IMMOBILE, PREZZO from ANNUNCI_IMMOBILI"));
        q.execute();
        while (q.next())
            prices.insert(q.asInt(0),
                          q.isNull(1) ? std::nullopt : std::optional<double>(q.asDouble(1)));
    }

    QHash<int, RequestCriteria> criteria;
    for (RequestCriteria &r : MatchDataLoader::allRequests(t))
        criteria.insert(r.id, r);

    desk::data::RequestTableSource source(m_db.db());
    tests::RecordingProgress progress;
    const std::vector<desk::data::MemTableRow> rows =
        source.fill(MemTableView::fullList(), progress);
    ASSERT_EQ(int(rows.size()), kRequests);

    int matched = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int id = rows[i].values[0].toInt();
        SCOPED_TRACE(id);
        const QList<int> expected = desk::data::RequestMatchQuery::build(criteria[id]).run(t);
        const QList<int> &actual = rows[i].matches;
        matched += expected.isEmpty() ? 0 : 1;

        QList<int> a = actual, e = expected;
        std::sort(a.begin(), a.end());
        std::sort(e.begin(), e.end());
        ASSERT_EQ(a, e);
        // The same prices in the same order (the engine leaves ties in any order) ...
        for (qsizetype k = 0; k < actual.size(); ++k)
            ASSERT_EQ(priceKey(prices[actual[k]]), priceKey(prices[expected[k]])) << k;
        // ... and equal prices by listing ID, so that the list is stable.
        for (qsizetype k = 1; k < actual.size(); ++k) {
            if (priceKey(prices[actual[k - 1]]) == priceKey(prices[actual[k]])) {
                ASSERT_LT(actual[k - 1], actual[k]);
            }
        }

        const auto [last, count] = statisticsOf(t, "ID_RICHIESTA", "ID_ANNUNCIO_IMMOBILE", id);
        EXPECT_EQ(rows[i].values[6].toInt(), count);
        EXPECT_EQ(rows[i].values[7], last);

        if (i % 10 == 0) {
            const std::optional<desk::data::MemTableRow> one = source.fillRow(id);
            ASSERT_TRUE(one.has_value());
            EXPECT_EQ(one->matches, actual);
            EXPECT_EQ(one->values, rows[i].values);
        }
    }
    EXPECT_GT(matched, kRequests / 10);
    EXPECT_LT(matched, kRequests * 9 / 10);
}
