#include "platform/net/SmtpSession.h"
#include "platform/net/NetError.h"
#include "tests/platform/net/SmtpSink.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using platform::net::MailMessage;
using platform::net::NetError;
using platform::net::SmtpSession;
using tests::SmtpSink;

namespace {

MailMessage mailTo(const QString &address, const QString &subject = QStringLiteral("Proposta"))
{
    MailMessage m;
    m.from = {QStringLiteral("Agenzia Città"), QStringLiteral("info@agenzia.it")};
    m.to = {{QString(), address}};
    m.subject = subject;
    m.text = QStringLiteral("Riga uno\r\n.riga col punto\r\nPrezzo: Euro 150.000\r\n");
    return m;
}

NetError::Kind failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const NetError &e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return NetError::Kind::Other;
}

} // namespace

TEST(SmtpSession, FiveMessagesGoOverOneConnection)
{
    SmtpSink sink;
    SmtpSession session(sink.settings());
    session.connect();
    for (int i = 1; i <= 5; ++i)
        session.send(mailTo(QStringLiteral("c%1@example.it").arg(i)));
    session.close();
    ASSERT_TRUE(sink.waitForMessages(5));
    EXPECT_EQ(sink.connections(), 1);
    const auto messages = sink.messages();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(messages[i].value("rcpt_tos").toArray().first().toString(),
                  QStringLiteral("c%1@example.it").arg(i + 1));
        EXPECT_EQ(messages[i].value("mail_from").toString(), QStringLiteral("info@agenzia.it"));
        EXPECT_EQ(messages[i].value("from").toString(),
                  QStringLiteral("Agenzia Città <info@agenzia.it>"));
        // The dot at the start of a line survives the transfer.
        EXPECT_EQ(messages[i].value("text").toString().toStdString(),
                  "Riga uno\r\n.riga col punto\r\nPrezzo: Euro 150.000\r\n");
    }
    ASSERT_TRUE(tests::waitUntil([&] { return sink.events().contains(QStringLiteral("quit 1")); }));
}

TEST(SmtpSession, StartTlsWhenOfferedAndTheLoginOnlyAfterIt)
{
    SmtpSink sink({QStringLiteral("--starttls"), QStringLiteral("--user"),
                   QStringLiteral("agenzia"), QStringLiteral("--password"),
                   QStringLiteral("p4ss")});
    auto settings = sink.settings();
    settings.user = QStringLiteral("agenzia");
    settings.password = QStringLiteral("p4ss");
    SmtpSession session(settings);
    session.send(mailTo(QStringLiteral("c@example.it")));
    session.close();
    ASSERT_TRUE(sink.waitForMessages(1));
    const auto message = sink.messages().first();
    EXPECT_TRUE(message.value("tls").toBool());
    EXPECT_EQ(message.value("auth").toString(), QStringLiteral("agenzia"));
    EXPECT_TRUE(sink.events().contains(QStringLiteral("auth 1 agenzia ok tls")));
}

TEST(SmtpSession, UntrustedCertificateEndsTheConnectionBeforeTheLogin)
{
    SmtpSink sink({QStringLiteral("--starttls"), QStringLiteral("--user"), QStringLiteral("u"),
                   QStringLiteral("--password"), QStringLiteral("p")});
    auto settings = sink.settings();
    settings.caFile.clear(); // the system's authorities do not know the sink's certificate
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("p");
    EXPECT_EQ(failureOf([&] { SmtpSession::test(settings); }), NetError::Kind::Insecure);
    for (const QString &event : sink.events())
        EXPECT_FALSE(event.startsWith(QLatin1String("auth"))) << event.toStdString();
}

TEST(SmtpSession, PlainServerWithoutStartTlsStillTakesTheLogin)
{
    SmtpSink sink({QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password"),
                   QStringLiteral("p")});
    auto settings = sink.settings();
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("p");
    SmtpSession::test(settings);
    EXPECT_TRUE(tests::waitUntil(
        [&] { return sink.events().contains(QStringLiteral("auth 1 u ok plain")); }));
}

TEST(SmtpSession, RefusedLoginIsLoginRefused)
{
    SmtpSink sink({QStringLiteral("--refuse-login")});
    auto settings = sink.settings();
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("sbagliata");
    EXPECT_EQ(failureOf([&] { SmtpSession::test(settings); }), NetError::Kind::LoginRefused);
}

TEST(SmtpSession, RefusedRecipientAndRefusedDataAreMailRefused)
{
    SmtpSink sink({QStringLiteral("--refuse-recipient"), QStringLiteral("no@example.it"),
                   QStringLiteral("--fail-data"), QStringLiteral("2")});
    SmtpSession session(sink.settings());
    session.connect();
    EXPECT_EQ(failureOf([&] { session.send(mailTo(QStringLiteral("no@example.it"))); }),
              NetError::Kind::MailRefused);
    session.send(mailTo(QStringLiteral("si@example.it"))); // DATA 1
    EXPECT_EQ(failureOf([&] { session.send(mailTo(QStringLiteral("si2@example.it"))); }),
              NetError::Kind::MailRefused);
    session.send(mailTo(QStringLiteral("si3@example.it")));
    session.close();
    ASSERT_TRUE(sink.waitForMessages(2));
    EXPECT_EQ(sink.messages().size(), 2);
}

TEST(SmtpSession, DroppedLineFailsThatMessageOnly)
{
    SmtpSink sink({QStringLiteral("--drop-at"), QStringLiteral("2")});
    SmtpSession session(sink.settings());
    session.send(mailTo(QStringLiteral("a@example.it")));
    const NetError::Kind kind = failureOf([&] { session.send(mailTo(QStringLiteral("b@x.it"))); });
    EXPECT_NE(kind, NetError::Kind::BadMessage);
    EXPECT_FALSE(session.isConnected());
    session.send(mailTo(QStringLiteral("c@example.it")));
    session.close();
    ASSERT_TRUE(sink.waitForMessages(2));
    EXPECT_EQ(sink.connections(), 2);
}

TEST(SmtpSession, NoServerListeningFailsTheConnection)
{
    platform::net::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = 1; // nobody listens there
    settings.connectTimeout = std::chrono::milliseconds(3000);
    const NetError::Kind kind = failureOf([&] { SmtpSession::test(settings); });
    EXPECT_TRUE(kind == NetError::Kind::Refused || kind == NetError::Kind::Unreachable);
}

TEST(SmtpSession, BadMessageIsRefusedWithoutTouchingTheServer)
{
    SmtpSink sink;
    SmtpSession session(sink.settings());
    EXPECT_EQ(failureOf([&] {
                  session.send(mailTo(QStringLiteral("c@example.it"),
                                      QStringLiteral("Ciao\r\nBcc: tutti@example.it")));
              }),
              NetError::Kind::BadMessage);
    EXPECT_EQ(sink.connections(), 0);
}
