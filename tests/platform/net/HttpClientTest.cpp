/*
 * Runs HttpClient against a local MapServicePeer, whose reply is chosen by strings such as
 * "status:500", "stall:30" or "size:5000", and against ClosedPort for refused connections. Checks
 * status and body, the request line as sent, each failure kind with its Italian message,
 * acceptAnyStatus, that redirects are not followed, that environment proxies are ignored, non-HTTP
 * addresses, and cancellation through a stop token.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "tests/platform/net/MapServicePeer.h"

#include <gtest/gtest.h>

#include <thread>

using platform::net::HttpClient;
using platform::net::HttpOptions;
using platform::net::NetError;
using tests::ClosedPort;
using tests::MapServicePeer;

namespace {

QByteArray url(const QString &base, const char *target)
{
    // Target bytes are appended unchanged, so escapes like %26 and %E0 reach the client as
    // written.
    return base.toUtf8() + target;
}

HttpOptions shortTimeout()
{
    // Both limits at 1000 ms, which is why the stalling row expects Timeout and the text says 1
    // secondo.
    HttpOptions options;
    options.connectTimeout = std::chrono::milliseconds(1000);
    options.totalTimeout = std::chrono::milliseconds(1000);
    return options;
}

// Runs the GET and returns the error it must throw.
NetError failure(const HttpClient &client, const QByteArray &address)
{
    try {
        client.get(address);
    } catch (const NetError &error) {
        return error;
    }
    // Reached only if get returned; an Other error with empty text lets the caller go on and show
    // the mismatch in its own expectations.
    ADD_FAILURE() << "no error for " << address.constData();
    return NetError(NetError::Kind::Other, QString());
}

} // namespace

TEST(HttpClient, ReturnsStatusAndBodyAndSendsTheAddressBytesUnchanged)
{
    MapServicePeer peer({QStringLiteral("one-line:45464211:9190347")});
    const auto response =
        HttpClient().get(url(peer.baseAddress(), "/maps?hl=it&f=q&q=A%26B%23%E0&mrt=loc"));

    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.contains("latitude_e6=45464211&longitude_e6=9190347&"));
    ASSERT_EQ(peer.requestLines().size(), 1);
    // The query must reach the peer byte for byte, %23 and %E0 included, neither decoded nor
    // escaped again.
    EXPECT_EQ(peer.requestLines()[0], "GET /maps?hl=it&f=q&q=A%26B%23%E0&mrt=loc HTTP/1.1");
}

struct FailureCase {
    const char *name;
    QString reply; // empty: a port nobody listens on
    HttpOptions options;
    NetError::Kind kind;
    const char *message; // %1 = "127.0.0.1:<port>"
};

class HttpClientFailure : public testing::TestWithParam<FailureCase> {};

void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

TEST_P(HttpClientFailure, ThrowsItsKindWithAnItalianText)
{
    const FailureCase &c = GetParam();
    std::optional<MapServicePeer> peer;
    std::optional<ClosedPort> closed;
    QString base;
    quint16 port = 0;
    // An empty reply selects a closed port; base and port come from whichever was built, so the
    // expected text holds the real port.
    if (c.reply.isEmpty()) {
        closed.emplace();
        base = closed->baseAddress();
        port = closed->port();
    } else {
        peer.emplace(QStringList{c.reply});
        base = peer->baseAddress();
        port = peer->port();
    }

    const NetError error = failure(HttpClient(c.options), url(base, "/maps?q=x"));

    EXPECT_EQ(error.kind(), c.kind);
    EXPECT_EQ(error.message(), QString::fromUtf8(c.message).arg(QStringLiteral("127.0.0.1:") +
                                                                QString::number(port)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailure,
    testing::Values(
        FailureCase{"Status500",
                    QStringLiteral("status:500"),
                    {},
                    NetError::Kind::HttpStatus,
                    "Il server %1 ha risposto con il codice HTTP 500."},
        FailureCase{
            "RefusedPort", QString(), {}, NetError::Kind::Refused, "Connessione rifiutata da %1."},
        FailureCase{"StallPastTheTimeOut", QStringLiteral("stall:30"), shortTimeout(),
                    NetError::Kind::Timeout, "Tempo scaduto: %1 non ha risposto entro 1 secondo."},
        FailureCase{"ClosedWithoutReply",
                    QStringLiteral("stall:0"),
                    {},
                    NetError::Kind::Other,
                    "Il server %1 ha chiuso la connessione senza rispondere."},
        FailureCase{"BodyTooLarge", QStringLiteral("size:5000"),
                    [] {
                        HttpOptions options;
                        // Below the peer's size:5000 body, so reading ends with TooLarge and the
                        // text names 4096 byte.
                        options.maxBodyBytes = 4096;
                        return options;
                    }(),
                    NetError::Kind::TooLarge, "La risposta di %1 supera il limite di 4096 byte."}),
    [](const testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

TEST(HttpClient, AcceptAnyStatusReturnsTheErrorStatusWithItsBody)
{
    MapServicePeer peer({QStringLiteral("status:500")});
    HttpOptions options;
    options.acceptAnyStatus = true;
    const auto response = HttpClient(options).get(url(peer.baseAddress(), "/x"));
    EXPECT_EQ(response.status, 500);
    EXPECT_TRUE(response.body.contains("Errore"));
}

TEST(HttpClient, RedirectIsNotFollowed)
{
    // The second reply is served only if the client follows the redirect; a single request line
    // shows it did not.
    MapServicePeer peer({QStringLiteral("redirect:/elsewhere"), QStringLiteral("no-values")});
    HttpOptions options;
    options.acceptAnyStatus = true;
    EXPECT_EQ(HttpClient(options).get(url(peer.baseAddress(), "/x")).status, 302);
    EXPECT_EQ(peer.requestLines().size(), 1);
}

TEST(HttpClient, IgnoresTheProxyOfTheEnvironment)
{
    MapServicePeer peer({QStringLiteral("no-values")});
    ClosedPort proxy;
    // Each variable points at a closed port, so a client using any of them would be refused
    // instead of reaching the peer.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qputenv(name, proxy.baseAddress().toUtf8());
    EXPECT_EQ(HttpClient().get(url(peer.baseAddress(), "/x")).status, 200);
    EXPECT_EQ(peer.requestLines().size(), 1);
}

TEST(HttpClient, RefusesAddressesThatAreNotHttp)
{
    for (const char *address : {"file:///etc/hostname", "ftp://127.0.0.1/x"}) {
        // Both file and ftp schemes must give BadAddress.
        EXPECT_EQ(failure(HttpClient(), address).kind(), NetError::Kind::BadAddress) << address;
    }
}

TEST(HttpClient, StopRequestedDuringAStallEndsTheRequest)
{
    // The peer stalls long, so the request is still waiting when the stop is requested.
    MapServicePeer peer({QStringLiteral("stall:200")});
    std::stop_source stop;
    std::optional<NetError> error;
    std::thread worker([&] {
        try {
            HttpClient().get(url(peer.baseAddress(), "/x"), stop.get_token());
        } catch (const NetError &e) {
            error = e;
        }
    });
    // Waiting for the peer to see the request makes the stop hit a request in flight, not one not
    // yet sent.
    ASSERT_TRUE(peer.waitForRequests(1));
    stop.request_stop();
    // join orders the worker's write of error before the reads below.
    worker.join();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), NetError::Kind::Cancelled);
    EXPECT_EQ(error->message(), QStringLiteral("Richiesta annullata."));
}
