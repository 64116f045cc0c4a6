/*
 * Drives SmtpSession against SmtpSink, a local scripted SMTP server whose options turn on
 * STARTTLS, a login, refusals, dropped connections and stalls, and which reports its connections,
 * events and parsed messages. Each test builds its settings from the sink, sends or tests, then
 * checks the thrown NetError's kind and message and what the sink saw. Checks on what the sink has
 * done poll with waitForMessages or waitUntil, because the sink runs in its own process.
 */
#include "platform/net/SmtpSession.h"
#include "platform/net/NetError.h"
#include "tests/platform/net/SmtpSink.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <stop_token>
#include <thread>

#include <gtest/gtest.h>

using platform::net::MailMessage;
using platform::net::NetError;
using platform::net::SmtpSession;
using tests::SmtpSink;

namespace {

// The body has a line starting with a dot, which SMTP transfer has to escape and the receiver to
// unescape; the sender's name is non-ASCII.
MailMessage mailTo(const QString &address, const QString &subject = QStringLiteral("Proposta"))
{
    MailMessage m;
    m.from = {QStringLiteral("Agenzia Città"), QStringLiteral("info@agenzia.it")};
    m.to = {{QString(), address}};
    m.subject = subject;
    m.text = QStringLiteral("Riga uno\r\n.riga col punto\r\nPrezzo: Euro 150.000\r\n");
    return m;
}

// Gives the kind the action throws and checks the error has a message; when nothing is thrown it
// records a test failure and returns Other.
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
    // One connect before the loop and one close after it: all five sends must share that
    // connection, which connections() confirms.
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
    // The sink may note the QUIT after close returns, hence the wait.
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
    // No explicit connect: send must open the connection itself.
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
    // Without the sink's own CA file its certificate cannot be verified, so the session must fail
    // as Insecure before any AUTH.
    settings.caFile.clear(); // the system's authorities do not know the sink's certificate
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("p");
    EXPECT_EQ(failureOf([&] { SmtpSession::test(settings); }), NetError::Kind::Insecure);
    for (const QString &event : sink.events())
        EXPECT_FALSE(event.startsWith(QLatin1String("auth"))) << event.toStdString();
}

// A login used to go in the clear to a server that offers no STARTTLS (or whose offer a man
// in the middle took away).
TEST(SmtpSession, PlainServerWithoutStartTlsNeverReceivesThePassword)
{
    SmtpSink sink({QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password"),
                   QStringLiteral("p")});
    auto settings = sink.settings();
    settings.user = QStringLiteral("u");
    settings.password = QStringLiteral("p");
    SmtpSession session(settings);
    try {
        session.send(mailTo(QStringLiteral("c@example.it")));
        ADD_FAILURE() << "sent over a plain connection";
    } catch (const NetError &e) {
        EXPECT_EQ(e.kind(), NetError::Kind::Insecure);
        // The message must name the host and port and STARTTLS, so the user sees where and why
        // sending stopped.
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1:%1").arg(sink.port())))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("STARTTLS"))) << e.message().toStdString();
    }
    session.close();
    // The sink notes a login before it answers it: by now it would be in its events.
    EXPECT_EQ(sink.connections(), 1);
    for (const QString &event : sink.events()) {
        EXPECT_FALSE(event.startsWith(QLatin1String("auth"))) << event.toStdString();
        EXPECT_FALSE(event.startsWith(QLatin1String("mail"))) << event.toStdString();
    }
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST(SmtpSession, PlainServerWithoutStartTlsStillTakesMailWithoutALogin)
{
    SmtpSink sink;
    SmtpSession session(sink.settings());
    session.send(mailTo(QStringLiteral("c@example.it")));
    session.close();
    ASSERT_TRUE(sink.waitForMessages(1));
    // With no user set, a server without STARTTLS still takes the mail in the clear.
    EXPECT_FALSE(sink.messages().first().value("tls").toBool());
}

TEST(SmtpSession, RefusedLoginIsLoginRefused)
{
    SmtpSink sink({QStringLiteral("--starttls"), QStringLiteral("--refuse-login")});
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
    // After both refusals the same session goes on; si3 is accepted, leaving two stored messages.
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
    // The failure must be a transport one, not BadMessage, and it leaves the session disconnected;
    // the next send reconnects, so the sink sees two connections and two messages.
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
    // Either a refusal or an unreachable host is accepted, as the two can both come from a closed
    // port.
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
    // Zero connections proves the message is checked before any connection is opened.
    EXPECT_EQ(sink.connections(), 0);
}

// The server's answer to the message's final "." used to be awaited for libcurl's own 120 s,
// and the time-out then named was the connection's.
TEST(SmtpSession, ServerStalledAfterDataTimesOutAtTheExchangeTimeOutAndSaysSo)
{
    SmtpSink sink({QStringLiteral("--stall-after-data"), QStringLiteral("100")});
    auto settings = sink.settings();
    // A long connect time-out and a short exchange one, so the "2 secondi" in the error shows the
    // exchange time-out was the one applied.
    settings.connectTimeout = std::chrono::milliseconds(30000);
    settings.exchangeTimeout = std::chrono::milliseconds(2000);
    SmtpSession session(settings);
    session.connect();
    try {
        session.send(mailTo(QStringLiteral("c@example.it")));
        ADD_FAILURE() << "no error";
    } catch (const NetError &e) {
        EXPECT_EQ(e.kind(), NetError::Kind::Timeout);
        EXPECT_TRUE(e.message().contains(QStringLiteral("2 secondi"))) << e.message().toStdString();
    }
    // The event confirms the sink really stalled after DATA, so the time-out came from that wait.
    EXPECT_TRUE(sink.events().contains(QStringLiteral("stall 1")));
}

// Regression: after the time-out at the end of a message the session's goodbye (QUIT) waited
// for the stalled server as long again, so the send took twice the time-out it named.
TEST(SmtpSession, ServerStalledAfterDataHoldsTheSendNoLongerThanTheTimeOut)
{
    using namespace std::chrono;
    const struct {
        const char *name;
        QStringList options;
    } cases[] = {
        {"plain", {}},
        {"STARTTLS", {QStringLiteral("--starttls")}},
    };
    for (const auto &c : cases) {
        SmtpSink sink(QStringList{QStringLiteral("--stall-after-data"), QStringLiteral("100")} +
                      c.options);
        auto settings = sink.settings();
        settings.exchangeTimeout = milliseconds(6000);
        // The timing spans the session's construction, the failed send and its destruction at the
        // closing brace, so a slow goodbye or teardown is counted.
        const auto start = steady_clock::now();
        {
            SmtpSession session(settings);
            EXPECT_EQ(failureOf([&] { session.send(mailTo(QStringLiteral("c@example.it"))); }),
                      NetError::Kind::Timeout)
                << c.name;
            EXPECT_FALSE(session.isConnected()) << c.name;
        }
        // The time-out and a generous margin, well short of twice the time-out.
        EXPECT_LT(steady_clock::now() - start, milliseconds(9000)) << c.name;
        EXPECT_TRUE(sink.events().contains(QStringLiteral("stall 1"))) << c.name;
    }
}

// A stop request used to be honoured only when the server's answer to the message came: the
// message was then delivered after all.
TEST(SmtpSession, StopRequestEndsTheWaitForAStalledServer)
{
    SmtpSink sink({QStringLiteral("--stall-after-data"), QStringLiteral("100")});
    auto settings = sink.settings();
    // 200 seconds is far beyond the test's run, so only the stop request can end the wait.
    settings.exchangeTimeout = std::chrono::milliseconds(200000);
    std::stop_source stop;
    SmtpSession session(settings, stop.get_token());
    session.connect();
    // The stopper waits for the sink's stall event, so the stop arrives while the session is
    // waiting on the message's reply; the jthread is joined when it goes out of scope.
    std::jthread stopper([&] {
        if (tests::waitUntil([&] { return sink.events().contains(QStringLiteral("stall 1")); }))
            stop.request_stop();
    });
    EXPECT_EQ(failureOf([&] { session.send(mailTo(QStringLiteral("c@example.it"))); }),
              NetError::Kind::Cancelled);
    EXPECT_FALSE(session.isConnected());
    // The sink takes the message only when its stall is over, long after this.
    EXPECT_TRUE(sink.messages().isEmpty());
}

TEST(SmtpSession, MultiLineReplyThatNeverEndsTimesOut)
{
    // The sink starts a multi-line reply and never ends it; the exchange time-out must still end
    // the wait.
    SmtpSink sink({QStringLiteral("--endless-reply")});
    auto settings = sink.settings();
    settings.exchangeTimeout = std::chrono::milliseconds(2000);
    try {
        SmtpSession::test(settings);
        ADD_FAILURE() << "no error";
    } catch (const NetError &e) {
        EXPECT_EQ(e.kind(), NetError::Kind::Timeout);
        EXPECT_TRUE(e.message().contains(QStringLiteral("2 secondi"))) << e.message().toStdString();
    }
    EXPECT_TRUE(sink.events().contains(QStringLiteral("endless 1")));
}

// A server that never greets: the wait for its greeting ends at the shorter of the two
// time-outs, and the message names the one that ran out.
TEST(SmtpSession, ServerThatNeverGreetsTimesOutAndNamesTheTimeOutThatRanOut)
{
    using std::chrono::milliseconds;
    // Each row gives both time-outs and the text the error must contain; the shorter one runs out,
    // and equal values of 1500 ms read "1,5 secondi", with a decimal comma.
    const struct {
        milliseconds connect;
        milliseconds exchange;
        const char *named;
    } cases[] = {
        {milliseconds(1000), milliseconds(100000), "entro 1 secondo"},
        {milliseconds(100000), milliseconds(2000), "entro 2 secondi"},
        {milliseconds(1500), milliseconds(1500), "entro 1,5 secondi"},
    };
    for (const auto &c : cases) {
        SmtpSink sink({QStringLiteral("--no-greeting")});
        auto settings = sink.settings();
        settings.connectTimeout = c.connect;
        settings.exchangeTimeout = c.exchange;
        try {
            SmtpSession::test(settings);
            ADD_FAILURE() << "no error";
        } catch (const NetError &e) {
            EXPECT_EQ(e.kind(), NetError::Kind::Timeout) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.named)))
                << c.named << ": " << e.message().toStdString();
        }
        EXPECT_TRUE(sink.events().contains(QStringLiteral("silent 1")));
    }
}

// A message refused at DATA used to read "(messaggio rifiutato, )": libcurl leaves its error
// text empty there.
TEST(SmtpSession, MessageRefusedAtDataNamesTheServersReply)
{
    SmtpSink sink({QStringLiteral("--fail-data"), QStringLiteral("1")});
    SmtpSession session(sink.settings());
    try {
        session.send(mailTo(QStringLiteral("c@example.it")));
        ADD_FAILURE() << "no error";
    } catch (const NetError &e) {
        EXPECT_EQ(e.kind(), NetError::Kind::MailRefused);
        // The reply code 554 must be in the error text, and no empty item such as ", )" may be
        // left.
        EXPECT_TRUE(e.message().contains(QStringLiteral("554"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral(", )"))) << e.message().toStdString();
    }
}

// Folded headers read back as they were written, through the sink's mail parser (Python's).
TEST(SmtpSession, LongSubjectNamesAndFileNamesArriveWhole)
{
    tests::TempDir dir;
    QFile file(dir.file(QStringLiteral("p.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    // The double blank, non-ASCII letters and a length beyond one line make the subject fold and
    // need encoded words; the sink's parser must give it back unchanged.
    const QString subject = QStringLiteral("Già venduto? No:  è ancora libero, il trilocale di via "
                                           "Garibaldi a Forlì con box auto e cantina; visite da "
                                           "lunedì a venerdì");
    const QString fileName = QStringLiteral("Planimetria dell'appartamento di via Garibaldi, "
                                            "piano terzo, scala B, Forlì.pdf");
    MailMessage m = mailTo(QStringLiteral("c@example.it"), subject);
    m.from.name = QStringLiteral("Agenzia Immobiliare Città di Forlì e Cesena Società Cooperativa");
    m.to = {{QStringLiteral("Rossi, Mario e Figli dell'Agenzia Immobiliare di Forlì e Cesena"),
             QStringLiteral("c@example.it")}};
    m.attachments = {{file.fileName(), fileName}};
    SmtpSink sink;
    SmtpSession session(sink.settings());
    session.send(m);
    session.close();
    ASSERT_TRUE(sink.waitForMessages(1));
    const QJsonObject message = sink.messages().first();
    EXPECT_EQ(message.value("subject").toString().toStdString(), subject.toStdString());
    EXPECT_EQ(message.value("from").toString().toStdString(),
              "Agenzia Immobiliare Città di Forlì e Cesena Società Cooperativa "
              "<info@agenzia.it>");
    // The comma in the name makes the To header quote it, so the quotes are part of the expected
    // parsed value.
    EXPECT_EQ(message.value("to").toString().toStdString(),
              "\"Rossi, Mario e Figli dell'Agenzia Immobiliare di Forlì e Cesena\" "
              "<c@example.it>");
    EXPECT_EQ(message.value("attachments")
                  .toArray()
                  .first()
                  .toObject()
                  .value("filename")
                  .toString()
                  .toStdString(),
              fileName.toStdString());
}

// Regression: a display name holding "=?" (a client's description, as the portal's import
// fills it) went out as it was, so readers decoded it and showed other text ("Mario
// =?UTF-8?B?PFJvc3NpPg==?=" read "Mario <Rossi>"); a name of one long word went out as one
// unbroken header line, beyond the 76 characters every line keeps to.
TEST(SmtpSession, DisplayNamesReadBackAsTheyWereOnLinesWithinTheLimit)
{
    // Names hold literal encoded-word text, single words of 128 and 1000 characters, and accents
    // joined to a long word; each must read back unchanged through the sink's address parser.
    const QString longWord(128, QLatin1Char('A'));
    const QString names[] = {
        QStringLiteral("Mario =?UTF-8?B?PFJvc3NpPg==?="),
        QStringLiteral("=?ISO-8859-1?Q?Rossi?="),
        QStringLiteral("Rossi, =?UTF-8?Q?Mario?= & Figli"),
        QStringLiteral("Immobiliare =?UTF-8?B?QWdlbnppYQ==?= di via Garibaldi, Forlì e Cesena"),
        longWord,
        QStringLiteral("Immobiliare ") + longWord + QStringLiteral(" S.r.l."),
        QString(1000, QLatin1Char('b')),
        QStringLiteral("Città") + longWord,
        QStringLiteral("Mario Rossi"), // as before: plain words stay plain
    };
    SmtpSink sink;
    SmtpSession session(sink.settings());
    // All messages go over one session in order, so messages().at(i) belongs to names[i].
    for (const QString &name : names) {
        MailMessage m = mailTo(QStringLiteral("c@example.it"));
        m.to.first().name = name;
        m.cc = {{name, QStringLiteral("copia@example.it")}};
        session.send(m);
    }
    session.close();
    ASSERT_TRUE(sink.waitForMessages(int(std::size(names))));
    const QList<QJsonObject> messages = sink.messages();
    const auto mailbox = [](const QString &name, const char *address) {
        return QJsonArray{QJsonArray{name, QString::fromLatin1(address)}};
    };
    for (qsizetype i = 0; i < qsizetype(std::size(names)); ++i) {
        const QString &name = names[i];
        const QJsonObject &message = messages.at(i);
        EXPECT_EQ(message.value("to_names").toArray(), mailbox(name, "c@example.it"))
            << name.toStdString() << " read as "
            << QJsonDocument(message.value("to_names").toArray()).toJson().toStdString();
        EXPECT_EQ(message.value("cc_names").toArray(), mailbox(name, "copia@example.it"))
            << name.toStdString();
        const QString data = message.value("data").toString();
        // Only the header block, up to the first blank line, is held to the 76-character limit.
        const QString head = data.left(data.indexOf(QStringLiteral("\r\n\r\n")));
        for (const QString &line : head.split(QStringLiteral("\r\n")))
            EXPECT_LE(line.size(), 76) << name.left(40).toStdString() << ": " << line.toStdString();
        if (name.contains(QStringLiteral("=?"))) {
            // A name holding "=?" that appears verbatim in the header could be decoded by a
            // reader, so it must have been sent encoded.
            EXPECT_FALSE(head.contains(name)) << "sent as it is: " << name.toStdString();
        }
    }
}
