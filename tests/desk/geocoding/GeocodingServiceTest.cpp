/*
 * Exercises geocoding against a local fake map service and a test database. GeocodeAddress answers
 * one query directly, reading and filling the GOOGLE_MAPS cache. GeocodeRunner asks the first
 * query and then its town fallback without blocking the event loop, and reports through its
 * finished signal. Helpers read and seed cache rows with plain SQL, so tests check what was stored
 * without going through GeocodeCache. MapServicePeer is scripted with reply specs and records
 * request lines and targets, which prove whether the network was used. Failures run as one
 * parameterized suite that includes a refused port and a reply stalled past a one-second timeout.
 */
#include "desk/geocoding/GeocodeAddress.h"
#include "desk/geocoding/GeocodeCache.h"
#include "desk/geocoding/GeocodeRunner.h"
#include "desk/geocoding/MapCoordinates.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace desk::geocoding;
using platform::db::Query;
using platform::db::Transaction;
using tests::ClosedPort;
using tests::MapServicePeer;

namespace {

// Decodes UTF-8 literals, so accented text such as "Località" reaches QString unchanged.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Starts from the default options and lowers both timeouts to one second, so the stall case fails
// quickly; the expected text "entro 1 secondo" depends on this totalTimeout.
platform::net::HttpOptions shortTimeout()
{
    platform::net::HttpOptions options = GeocodeAddress::defaultOptions();
    options.connectTimeout = std::chrono::milliseconds(1000);
    options.totalTimeout = std::chrono::milliseconds(1000);
    return options;
}

// One GOOGLE_MAPS row as read back: key is IMPRONTA, and coordinates are integers in millionths of
// a degree (45464211 is 45.464211).
struct CacheRow {
    QString key, query;
    qint32 longitude = 0, latitude = 0;
    QDateTime stored;
};

std::vector<CacheRow> cacheRows(platform::db::Database &db)
{
    // Read-only, because the helper only inspects what the code under test stored.
    Transaction transaction(db, platform::db::TransactionMode::ReadOnly);
    // The column order here fixes the indexes 0 to 4 read below; ordering by DATA returns the
    // oldest row first.
    Query select(transaction, QStringLiteral("select IMPRONTA,QUERY,COORD_LONG,COORD_LAT,DATA "
                                             "from GOOGLE_MAPS order by DATA"));
    select.execute();
    std::vector<CacheRow> rows;
    while (select.next()) {
        rows.push_back({select.asText(0), select.asText(1), select.asInt(2), select.asInt(3),
                        select.asTimestamp(4)});
    }
    select.close();
    transaction.commit();
    return rows;
}

// Writes the row directly with the database's own timestamp, so a test controls the stored
// coordinates, including a zero one that GeocodeCache would not produce.
void insertCacheRow(platform::db::Database &db, const QString &key, const QString &query,
                    qint32 longitude, qint32 latitude)
{
    Transaction transaction(db);
    platform::db::executeStatement(
        transaction,
        QStringLiteral("insert into GOOGLE_MAPS (IMPRONTA,QUERY,COORD_LONG,COORD_LAT,DATA) "
                       "values (?,?,?,?,current_timestamp)"),
        {key, query, longitude, latitude});
    transaction.commit();
}

// Runs the computation to its end and returns what finished() brought; nothing when it never
// came (the bound only ends a test that would otherwise hang).
std::optional<GeocodeResult> compute(GeocodeRunner &runner, const MapQuery &query)
{
    std::optional<GeocodeResult> outcome;
    // The connection is kept so it can be removed before returning; the lambda captures the local
    // outcome.
    const auto connection =
        QObject::connect(&runner, &GeocodeRunner::finished,
                         [&outcome](const GeocodeResult &result) { outcome = result; });
    // EXPECT rather than ASSERT, because this helper returns a value; a refused start shows up as
    // an empty result after the wait.
    EXPECT_TRUE(runner.start(query));
    tests::runUntil([&] { return outcome.has_value(); }, 60000);
    // Without this, a later finished signal would write into a variable of a function that has
    // already returned.
    QObject::disconnect(connection);
    return outcome;
}

// The cache key the tests expect for the Via Roma query in any ASCII letter case; rows seeded
// under it must be found by GeocodeAddress.
const char *const kViaRomaKey = "CCFC1BB9898F87C6B0BDA59AD18CDF797D40AADD";

} // namespace

TEST(GeocodeAddress, CacheHitMakesNoRequest)
{
    tests::TestDatabase db;
    // The peer would answer 1 and 2, so the cached values in the result show that the cache
    // answered; the empty request list shows that no request was sent.
    MapServicePeer peer({QStringLiteral("one-line:1:2")});
    insertCacheRow(db.db(), QString::fromLatin1(kViaRomaKey), u("Q=VIA ROMA 10 MILANO"), 9190347,
                   45464211);

    const GeocodeResult result =
        GeocodeAddress(db.db(), MapServiceUrl(peer.baseAddress())).run(u("q=via roma 10 milano"));

    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.longitude, 9190347);
    EXPECT_EQ(result.latitude, 45464211);
    EXPECT_TRUE(peer.requestLines().isEmpty());
}

TEST(GeocodeAddress, AnswerIsStoredUnderTheSha1OfTheUpperCasedQuery)
{
    tests::TestDatabase db;
    // The reply spec lists the latitude before the longitude, as the expectations below show.
    MapServicePeer peer({QStringLiteral("one-line:45464211:9190347")});
    GeocodeAddress geocode(db.db(), MapServiceUrl(peer.baseAddress()));
    // One second earlier, so a timestamp stored within the same second still compares as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    const GeocodeResult result = geocode.run(u("q=Via Roma 10 Milano"));
    ASSERT_TRUE(result.found) << result.error.toStdString();
    EXPECT_EQ(result.longitude, 9190347);
    EXPECT_EQ(result.latitude, 45464211);

    const auto rows = cacheRows(db.db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, QString::fromLatin1(kViaRomaKey));
    EXPECT_EQ(rows[0].query, u("Q=VIA ROMA 10 MILANO"));
    EXPECT_EQ(rows[0].longitude, 9190347);
    EXPECT_EQ(rows[0].latitude, 45464211);
    EXPECT_GE(rows[0].stored, before);

    // The same query in other letter case is now answered by the cache.
    EXPECT_TRUE(geocode.run(u("q=VIA ROMA 10 MILANO")).found);
    // Only the first run reached the service, so the second run was served from the row stored
    // under the same key.
    EXPECT_EQ(peer.requestLines().size(), 1);
}

TEST(GeocodeAddress, QueryBytesOnTheWireArePercentEncodedAndTheKeyIsOfThePlainText)
{
    tests::TestDatabase db;
    // Two-line reply: the peer splits latitude and longitude across lines, which the parser must
    // still join.
    MapServicePeer peer({QStringLiteral("two-lines:44222222:12040000")});

    const GeocodeResult result = GeocodeAddress(db.db(), MapServiceUrl(peer.baseAddress()))
                                     .run(u("q=Via Dell'Età & C. #3 Forlì"));

    ASSERT_TRUE(result.found) << result.error.toStdString();
    EXPECT_EQ(result.latitude, 44222222);
    EXPECT_EQ(result.longitude, 12040000);
    ASSERT_EQ(peer.requestLines().size(), 1);
    // à and ì become the single bytes %E0 and %EC, and space, apostrophe, ampersand and hash are
    // escaped, while the leading "q=" is kept as it is.
    EXPECT_EQ(peer.requestLines()[0],
              "GET /maps?hl=it&f=q&q=Via%20Dell%27Et%E0%20%26%20C.%20%233%20Forl%EC&mrt=loc "
              "HTTP/1.1");
    const auto rows = cacheRows(db.db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, QStringLiteral("28B764A4A29249F57DBE46F917D5CF43B28B8D82"));
    // Only ASCII letters are upper-cased, so à and ì stay lower case in the stored text.
    EXPECT_EQ(rows[0].query, u("Q=VIA DELL'ETà & C. #3 FORLì"));
}

// Regression: a cache row that cannot be stored (here a query longer than QUERY holds) used to
// throw the received coordinates away and report the failure; they are good and are used.
TEST(GeocodeAddress, FailingCacheStoreStillReturnsTheCoordinates)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("one-line:45464211:9190347")});
    // 2102 characters in all, which is more than the QUERY column holds according to the comment
    // above.
    const QString longQuery = QStringLiteral("q=") + QString(2100, QLatin1Char('A'));

    const GeocodeResult result =
        GeocodeAddress(db.db(), MapServiceUrl(peer.baseAddress())).run(longQuery);

    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.longitude, 9190347);
    EXPECT_EQ(result.latitude, 45464211);
    // The store failure must not leak into error, or callers would treat the lookup as failed.
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_TRUE(cacheRows(db.db()).empty());
    EXPECT_EQ(peer.requestLines().size(), 1);
}

TEST(GeocodeAddress, CacheRowWithAZeroIsPassedOver)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("one-line:45464211:9190347")});
    // A longitude of zero makes the row count as absent: one request is made and the fresh
    // longitude 9190347 is returned.
    insertCacheRow(db.db(), QString::fromLatin1(kViaRomaKey), u("Q=VIA ROMA 10 MILANO"), 0,
                   45464211);

    const GeocodeResult result =
        GeocodeAddress(db.db(), MapServiceUrl(peer.baseAddress())).run(u("q=Via Roma 10 Milano"));

    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.longitude, 9190347);
    EXPECT_EQ(peer.requestLines().size(), 1);
}

// Describes one failure scenario; name becomes the suffix of the generated test name.
struct FailureCase {
    const char *name;
    const char *reply; // nullptr: a port nobody listens on
    const char *error; // %1 = "127.0.0.1:<port>"
};

class GeocodeFailure : public testing::TestWithParam<FailureCase> {};

// Google Test calls this to print a parameter in failure output; without it the struct would be
// printed as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

// The editor's computation against a failing service: both queries are asked, the last
// error is the one shown, the coordinates (and so the modified state) stay, nothing is cached.
TEST_P(GeocodeFailure, ShowsTheErrorAndLeavesTheCoordinates)
{
    const FailureCase &c = GetParam();
    tests::TestDatabase db;
    std::optional<MapServicePeer> peer;
    std::optional<ClosedPort> closed;
    // Exactly one of peer and closed is engaged, and base and port are taken from whichever it is.
    if (c.reply)
        peer.emplace(QStringList{QString::fromLatin1(c.reply)});
    else
        closed.emplace();
    const QString base = peer ? peer->baseAddress() : closed->baseAddress();
    const quint16 port = peer ? peer->port() : closed->port();
    GeocodeRunner runner(db.db(), MapServiceUrl(base), shortTimeout());
    MapCoordinates map;
    // Existing coordinates, so the test can show that a failed computation leaves them in place.
    map.load(7686856, 45070312);

    // The town "MILANO (ZONA CENTRO)" gives the first query "q=Via Roma 10 MILANO" and the
    // fallback "q=MILANO".
    const auto result =
        compute(runner, MapQuery(u("Via Roma"), u("10"), QString(), u("MILANO (ZONA CENTRO)")));
    ASSERT_TRUE(result.has_value());

    // Fills %1 with the address the client dialled; for messages without %1, arg leaves the text
    // as it is.
    const QString error = u(c.error).arg(QStringLiteral("127.0.0.1:") + QString::number(port));
    EXPECT_FALSE(result->found);
    EXPECT_EQ(result->message(), u("Impossibile calcolare le coordinate per la mappa a causa "
                                   "del seguente errore:\r\r") +
                                     error);
    // apply returns false for a result that was not found and keeps 7686856/45070312, but it still
    // records the query that was tried last.
    EXPECT_FALSE(map.apply(*result));
    EXPECT_EQ(map.longitude(), 7686856);
    EXPECT_EQ(map.latitude(), 45070312);
    EXPECT_EQ(map.mapQuery(), u("q=MILANO"));
    EXPECT_TRUE(cacheRows(db.db()).empty());
    // A closed port records no requests, so targets are checked only against a live peer: the full
    // address first, then the town.
    if (peer) {
        EXPECT_EQ(peer->requestTargets(),
                  (QList<QByteArray>{"/maps?hl=it&f=q&q=Via%20Roma%2010%20MILANO&mrt=loc",
                                     "/maps?hl=it&f=q&q=MILANO&mrt=loc"}));
    }
}

// The last argument turns each case's name into the test name, so names must be valid identifier
// characters. "open-end" sends a longitude with no closing ampersand, which the parser does not
// accept.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeocodeFailure,
    testing::Values(FailureCase{"Status500", "status:500",
                                "Il server %1 ha risposto con il codice HTTP 500."},
                    FailureCase{"ReplyWithoutValues", "no-values", "Località non identificata"},
                    FailureCase{"LongitudeWithoutAmpersand", "open-end:45464211:9190347",
                                "Località non identificata"},
                    FailureCase{"StallPastTheTimeOut", "stall:30",
                                "Tempo scaduto: %1 non ha risposto entro 1 secondo."},
                    FailureCase{"RefusedPort", nullptr, "Connessione rifiutata da %1."}),
    [](const testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

TEST(GeocodeRunner, UnknownAddressFallsBackToTheTown)
{
    tests::TestDatabase db;
    // The first query gets no values and the fallback gets 1 and 2, so a longitude of 2 proves
    // that the result came from the fallback.
    const QStringList replies{QStringLiteral("no-values"), QStringLiteral("one-line:1:2")};
    MapServicePeer peer(replies);
    GeocodeRunner runner(db.db(), MapServiceUrl(peer.baseAddress()));

    const auto result =
        compute(runner, MapQuery(u("Via Roma"), u("10"), QString(), u("MILANO (ZONA CENTRO)")));

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->found);
    EXPECT_EQ(result->query, u("q=MILANO"));
    EXPECT_EQ(result->longitude, 2);
    EXPECT_EQ(peer.requestTargets(),
              (QList<QByteArray>{"/maps?hl=it&f=q&q=Via%20Roma%2010%20MILANO&mrt=loc",
                                 "/maps?hl=it&f=q&q=MILANO&mrt=loc"}));
    // Only the successful fallback is cached, upper-cased as "Q=MILANO"; the failed first query
    // leaves no row.
    const auto rows = cacheRows(db.db());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].query, u("Q=MILANO"));
}

TEST(GeocodeRunner, TownAloneIsAskedTwiceWhenItFails)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("no-values")});
    GeocodeRunner runner(db.db(), MapServiceUrl(peer.baseAddress()));

    // With only a town, the first query and the fallback are the same text, and the runner still
    // asks it twice.
    const auto result = compute(runner, MapQuery(QString(), QString(), QString(), u("TORINO")));

    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->found);
    EXPECT_EQ(result->query, u("q=TORINO"));
    EXPECT_EQ(peer.requestTargets(), (QList<QByteArray>{"/maps?hl=it&f=q&q=TORINO&mrt=loc",
                                                        "/maps?hl=it&f=q&q=TORINO&mrt=loc"}));
}

TEST(GeocodeRunner, CacheHitIsReportedLaterAndMakesNoRequest)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("one-line:1:2")});
    const QString query = u("q=Via Roma 10 MILANO");
    // The row is seeded with the same key and text that GeocodeCache gives, so the runner's lookup
    // finds it.
    insertCacheRow(db.db(), GeocodeCache::key(query), GeocodeCache::normalized(query), 9190347,
                   45464211);
    GeocodeRunner runner(db.db(), MapServiceUrl(peer.baseAddress()));
    bool reported = false;
    QObject::connect(&runner, &GeocodeRunner::finished, [&] { reported = true; });

    ASSERT_TRUE(runner.start(MapQuery(u("Via Roma"), u("10"), QString(), u("MILANO"))));
    EXPECT_FALSE(reported); // never from inside start(): the caller is still setting up
    // Busy until the deferred report is delivered by the event loop.
    EXPECT_TRUE(runner.isBusy());
    tests::runUntil([&] { return reported; }, 60000);

    EXPECT_TRUE(reported);
    EXPECT_FALSE(runner.isBusy());
    EXPECT_TRUE(peer.requestLines().isEmpty());
}

// The window keeps answering while the service is silent: events run, a second computation
// is refused, and the computation can be dropped without a report.
TEST(GeocodeRunner, RequestRunsOffTheGuiThreadAndCanBeDropped)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("stall:200")});
    GeocodeRunner runner(db.db(), MapServiceUrl(peer.baseAddress()));
    bool reported = false;
    QObject::connect(&runner, &GeocodeRunner::finished, [&] { reported = true; });

    ASSERT_TRUE(runner.start(MapQuery(QString(), QString(), QString(), u("TORINO"))));
    // Waits until the request arrives or the runner stops; the next assertion tells the two
    // outcomes apart.
    tests::runUntil([&] { return !peer.requestLines().isEmpty() || !runner.isBusy(); }, 60000);
    ASSERT_EQ(peer.requestLines().size(), 1);

    bool timerRan = false;
    // A zero-delay timer that fires during processEvents proves that the event loop runs while the
    // request is outstanding.
    QTimer::singleShot(0, [&] { timerRan = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(runner.isBusy());
    // A second start is refused while the first is still busy.
    EXPECT_FALSE(runner.start(MapQuery(QString(), QString(), QString(), u("ROMA"))));

    // Cancel makes the runner idle at once; the processEvents that follows would deliver any
    // queued finished signal, so reported staying false shows that none was sent.
    runner.cancel();
    EXPECT_FALSE(runner.isBusy());
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

TEST(GeocodeRunner, DestroyedDuringARequestStopsIt)
{
    tests::TestDatabase db;
    MapServicePeer peer({QStringLiteral("stall:200")});
    {
        // The runner is destroyed at the closing brace while the peer is still stalling.
        GeocodeRunner runner(db.db(), MapServiceUrl(peer.baseAddress()));
        ASSERT_TRUE(runner.start(MapQuery(QString(), QString(), QString(), u("TORINO"))));
        tests::runUntil([&] { return !peer.requestLines().isEmpty(); }, 60000);
    }
    // Reaching this line is the test: the destructor did not wait for the 200-second stall.
    EXPECT_EQ(peer.requestLines().size(), 1);
}
