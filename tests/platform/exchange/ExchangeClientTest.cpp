/*
 * Exercises ExchangeClient against a scripted fake server, tests::ExchangePeer, over local TCP. It
 * covers "code|text" command replies, receiving and sending files, time-outs, caps and
 * cancellation. Each test builds an ExchangeScript of replies and numbered faults, and start()
 * brings up a peer from it. The helpers run, receive and upload call the one client with that
 * peer's endpoint and a time-out. Because the client keeps its connection between calls, peer
 * counters (connections, commands) and the folders are checked after each call to show reuse,
 * reconnection and the absence of leftover files.
 */
#include "platform/exchange/ExchangeClient.h"
#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TempDir.h"

#include "BuildSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using platform::exchange::ExchangeClient;
using Outcome = platform::exchange::ExchangeClient::Outcome;

using tests::readFile;
using tests::writeFile;

namespace {

// Lists plain files, hidden ones included, sorted by name, so a leftover temporary file shows up
// and lists compare exactly.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Bytes that compress badly, so that a file needs several reads and writes.
QByteArray noise(qsizetype size)
{
    // Fills the buffer from a shift-and-xor generator with a fixed seed. The bytes are the same on
    // every run, yet they barely compress.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (char &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = char(x);
    }
    return bytes;
}

// One client lives across a test's calls. transfers is its transfer folder and must be empty after
// every call. files holds sources and targets. peer is optional so that start() can replace it
// between loop passes.
class ExchangeClientTest : public ::testing::Test {
protected:
    ExchangeClient::Result run(const QString &command, int timeoutMs = 20000)
    {
        return client.exchange(command, peer->endpoint(timeoutMs));
    }
    ExchangeClient::Result receive(const QString &serverFile, const QString &localFile,
                                   int timeoutMs = 20000, qint64 maxBytes = qint64(64) << 20)
    {
        return client.receiveFile(serverFile, localFile, maxBytes, peer->endpoint(timeoutMs));
    }
    ExchangeClient::Result upload(const QString &localFile, const QString &serverFile)
    {
        return client.sendFile(localFile, serverFile, peer->endpoint(20000));
    }
    // emplace destroys any earlier peer before building the new one, so each pass of a loop talks
    // to a fresh server with fresh counters.
    void start(const tests::ExchangeScript &script) { peer.emplace(script); }

    tests::TempDir transfers;
    tests::TempDir files;
    ExchangeClient client{build::scrambleKey};
    std::optional<tests::ExchangePeer> peer;

    // The transfer folder is set before any call, so temporary copies of received files go to a
    // folder the tests can inspect.
    void SetUp() override { client.setTransferFolder(transfers.path()); }
};

TEST_F(ExchangeClientTest, RepliesAreReadUpToTheEndByteAndSplitIntoCodeAndText)
{
    // Each case pairs raw reply bytes with the code and text expected. Lines come back joined by
    // CRLF whether they were sent with LF or CRLF. A reply without "|" has code -1 and keeps its
    // whole text. The end bytes alone give -1 and empty text.
    const struct {
        const char *name;
        QByteArray bytes;
        int code;
        QString text;
    } cases[] = {
        {"Uno", "0|1.2.3\xF0\n", 0, QStringLiteral("1.2.3")},
        {"Righe", "0|a\nb\nc\xF0\n", 0, QStringLiteral("a\r\nb\r\nc")},
        {"RigheCrLf", "0|a\r\nb\r\nc\xF0\r\n", 0, QStringLiteral("a\r\nb\r\nc")},
        {"Vuoto", "0|\xF0\n", 0, QString()},
        {"SoloFine", "\xF0\n", -1, QString()},
        {"SenzaBarra", "nessun codice\xF0\n", -1, QStringLiteral("nessun codice")},
        {"Codice", "7|Agenzia sconosciuta\xF0\n", 7, QStringLiteral("Agenzia sconosciuta")},
        {"Accenti", "0|Citt\xE0\xF0\n", 0, QStringLiteral("Città")},
    };
    tests::ExchangeScript script;
    for (const auto &c : cases)
        script.rawReply(QString::fromLatin1(c.name), {c.bytes});
    start(script);
    for (const auto &c : cases) {
        // The command is the case name plus "|", which the script matches to that case's raw
        // reply.
        const ExchangeClient::Result result = run(QString::fromLatin1(c.name) + "|");
        EXPECT_EQ(result.outcome, Outcome::Completed) << c.name << " " << qPrintable(result.error);
        EXPECT_EQ(result.reply.code, c.code) << c.name;
        EXPECT_EQ(result.reply.text, c.text) << c.name;
    }
    // A reply without a code is a done exchange: the connection stays.
    EXPECT_EQ(peer->connections(), 1);
    // One command per case reached the server, so none was repeated after a reply without a code.
    EXPECT_EQ(peer->commandCount(), int(std::size(cases)));
}

TEST_F(ExchangeClientTest, TwoCallsShareOneConnection)
{
    start(tests::ExchangeScript().reply(QStringLiteral("VersioneCorrente"), {"0|1.2"}));
    EXPECT_EQ(run(QStringLiteral("VersioneCorrente|1.0|")).reply.code, 0);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(run(QStringLiteral("VersioneCorrente|1.0|")).reply.text, QStringLiteral("1.2"));
    // Both calls went over the one socket the first call opened.
    EXPECT_EQ(peer->connections(), 1);
}

TEST_F(ExchangeClientTest, CommandsReachTheServerIntactThroughItsOwnScrambler)
{
    start(tests::ExchangeScript());
    // Beyond 256 bytes only the first (length mod 256) are scrambled; both sides must agree.
    const QString commands[] = {
        QStringLiteral("LoginAgenzia|rossi§pàssword€|"),
        QStringLiteral("RichiestaAssistenza|") + QString(300, QLatin1Char('x')) +
            QStringLiteral("§è|"),
        QStringLiteral("Vuoto|"),
    };
    for (const QString &command : commands)
        EXPECT_EQ(run(command).reply.code, 9) << "the fake server's answer to the unknown";
    // commands() holds what the peer decoded. Equality with the sent text shows that the client's
    // scrambling and the peer's unscrambling agree on accented characters, on § and on a command
    // longer than 256 bytes.
    EXPECT_EQ(peer->commands(), QStringList(std::begin(commands), std::end(commands)));
}

TEST_F(ExchangeClientTest, ALineLongerThanTheLimitFailsAndTheNextCallConnectsAnew)
{
    start(tests::ExchangeScript()
              .rawReply(QStringLiteral("Lungo"), {"0|" + QByteArray(20 * 1024, 'x') + "\xF0\n"})
              .reply(QStringLiteral("Corto"), {"0|ok"}));
    // The 20 KiB line exceeds the 16384-byte limit named in the error. The client drops the
    // connection, so "Corto" opens a second one.
    const ExchangeClient::Result failed = run(QStringLiteral("Lungo|"));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.reply.code, -1);
    EXPECT_TRUE(failed.reply.text.isEmpty());
    EXPECT_TRUE(failed.error.contains(QStringLiteral("16384"))) << qPrintable(failed.error);
    EXPECT_FALSE(client.isConnected());

    const ExchangeClient::Result next = run(QStringLiteral("Corto|"));
    EXPECT_EQ(next.reply.code, 0);
    EXPECT_EQ(peer->connections(), 2);
}

TEST_F(ExchangeClientTest, AServerThatClosesInsteadOfAnsweringFailsTheCallOnly)
{
    // Fault 1 makes the server close instead of answering the first command. Only that call fails,
    // and the retry on a new connection gets "ok".
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Comando"), {"0|ok"})
              .faultAt(1, QStringLiteral("close")));
    const ExchangeClient::Result failed = run(QStringLiteral("Comando|"));
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.reply.code, -1);
    EXPECT_EQ(failed.error, QStringLiteral("connessione chiusa dal server"));
    EXPECT_EQ(run(QStringLiteral("Comando|")).reply.text, QStringLiteral("ok"));
    EXPECT_EQ(peer->connections(), 2);
}

// The client knows a connection the server closed while it was idle, and connects anew
// rather than failing the next command.
TEST_F(ExchangeClientTest, AConnectionClosedWhileIdleIsOpenedAnewByTheNextCall)
{
    // "close-after" answers "uno" and then closes the idle connection, so the second reply "due"
    // comes over a second connection.
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Comando"), {"0|uno", "0|due"})
              .faultAt(1, QStringLiteral("close-after")));
    EXPECT_EQ(run(QStringLiteral("Comando|")).reply.text, QStringLiteral("uno"));
    QSignalSpy status(&client, &ExchangeClient::statusChanged);
    // If the client still looks connected, this waits up to 20 s for the statusChanged that
    // reports the close. If it is already disconnected, there is nothing to wait for.
    ASSERT_TRUE(client.isConnected() ? status.wait(20000) : true);
    EXPECT_FALSE(client.isConnected());
    EXPECT_EQ(run(QStringLiteral("Comando|")).reply.text, QStringLiteral("due"));
    EXPECT_EQ(peer->connections(), 2);
}

TEST_F(ExchangeClientTest, AnEmptyFirstReplyLineIsAFailedExchange)
{
    // The reply begins with a newline. An empty first line fails the exchange and drops the
    // connection, even though a well-formed line follows.
    start(tests::ExchangeScript().rawReply(QStringLiteral("Comando"), {"\n0|x\xF0\n"}));
    const ExchangeClient::Result result = run(QStringLiteral("Comando|"));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reply.code, -1);
    EXPECT_FALSE(client.isConnected());
}

TEST_F(ExchangeClientTest, ARefusedConnectionIsAConnectFailure)
{
    // Nothing listens on this local port, so the connect is refused. That gives ConnectFailed
    // rather than Failed.
    const tests::ClosedPort closed;
    const ExchangeClient::Result result = client.exchange(
        QStringLiteral("VersioneCorrente|1|"), {QStringLiteral("127.0.0.1"), closed.port(), 20000});
    EXPECT_EQ(result.outcome, Outcome::ConnectFailed);
    EXPECT_EQ(result.reply.code, -1);
    EXPECT_EQ(result.error, QStringLiteral("connessione rifiutata dal server"));
}

TEST_F(ExchangeClientTest, AServerThatDoesNotAnswerFailsAfterTheTimeOut)
{
    start(tests::ExchangeScript().faultAt(1, QStringLiteral("stall")));
    // The 300 ms time-out is quoted in the error, and the stalled connection is closed.
    const ExchangeClient::Result result = run(QStringLiteral("VersioneCorrente|1|"), 300);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.error, QStringLiteral("tempo di attesa della risposta scaduto (300 ms)"));
    EXPECT_FALSE(client.isConnected());
}

TEST_F(ExchangeClientTest, TextOutsideWindows1252IsRefusedWithoutQuotingIt)
{
    start(tests::ExchangeScript());
    // U+0142 has no Windows-1252 byte. The command is refused before any connection is made
    // (connections() is 0), and the error must not echo the character.
    const ExchangeClient::Result result = run(QStringLiteral("LoginAgenzia|rossi§pass\u0142|"));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_FALSE(result.error.contains(QChar(0x142)));
    EXPECT_EQ(peer->connections(), 0);
}

TEST_F(ExchangeClientTest, ACallFromInsideARunningOneIsRefusedAndLeavesItAlone)
{
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Lento"), {"0|fatto"})
              .faultAt(1, QStringLiteral("delay"), {{QStringLiteral("seconds"), 1}}));
    ExchangeClient::Result nested;
    // The timer fires 100 ms into the outer call, while that call waits through the peer's 1 s
    // delay. The nested call fails at once, and the peer only ever sees "Lento|".
    QTimer::singleShot(100, &client, [&] { nested = run(QStringLiteral("Altro|")); });
    const ExchangeClient::Result outer = run(QStringLiteral("Lento|"));
    EXPECT_EQ(outer.reply.text, QStringLiteral("fatto"));
    EXPECT_EQ(nested.outcome, Outcome::Failed);
    EXPECT_EQ(nested.reply.code, -1);
    EXPECT_EQ(peer->commands(), QStringList{QStringLiteral("Lento|")});
}

TEST_F(ExchangeClientTest, StatusTextsFollowTheConnection)
{
    start(tests::ExchangeScript().faultAt(1, QStringLiteral("close")));
    // The spy is attached before the call so that every status text is recorded. The forced close
    // must leave "Disconnesso." as the last one.
    QSignalSpy status(&client, &ExchangeClient::statusChanged);
    run(QStringLiteral("Comando|"));
    QStringList texts;
    for (const QList<QVariant> &signal : status)
        texts << signal.at(0).toString();
    const QString server = QStringLiteral("127.0.0.1:%1").arg(peer->port());
    EXPECT_TRUE(texts.contains(QStringLiteral("Connessione a %1 in corso...").arg(server)))
        << qPrintable(texts.join('\n'));
    EXPECT_TRUE(texts.contains(QStringLiteral("Connesso a %1.").arg(server)));
    EXPECT_EQ(texts.last(), QStringLiteral("Disconnesso."));
}

TEST_F(ExchangeClientTest, AReceivedFileGoesIntoAFolderMadeForIt)
{
    // 300 KiB of noise forces several reads and writes. The folders "nuova/cartella" do not exist
    // yet and must be made. Success is code 0 with text "-1", the received file alone in its
    // folder, and the connection kept.
    const QByteArray content = noise(300 * 1024);
    writeFile(files.file(QStringLiteral("served")), content);
    start(tests::ExchangeScript().file(QStringLiteral("dir\\agg 6.sql"),
                                       files.file(QStringLiteral("served"))));
    const QString target = files.file(QStringLiteral("nuova/cartella/agg 6.sql"));
    const ExchangeClient::Result result = receive(QStringLiteral("dir\\agg 6.sql"), target);
    EXPECT_EQ(result.outcome, Outcome::Completed) << qPrintable(result.error);
    EXPECT_EQ(result.reply.code, 0);
    EXPECT_EQ(result.reply.text, QStringLiteral("-1"));
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(filesIn(files.file(QStringLiteral("nuova/cartella"))),
              QStringList{QStringLiteral("agg 6.sql")});
    EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
    EXPECT_TRUE(client.isConnected());
}

// A broken transfer must never leave a half file in place of a good one.
TEST_F(ExchangeClientTest, ABrokenTransferKeepsTheOldFileAndLeavesNoOther)
{
    writeFile(files.file(QStringLiteral("served")), noise(100 * 1024));
    // Each fault gets a new target folder holding "old contents" and a new peer. The 2 s time-out
    // ends the stall, well before the 30 s the fault asks for.
    const char *const faults[] = {"truncate", "bad-zlib", "huge-length", "stall"};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        tests::TempDir target;
        const QString local = target.file(QStringLiteral("listino.csv"));
        writeFile(local, "old contents");
        start(tests::ExchangeScript()
                  .file(QStringLiteral("listino.csv"), files.file(QStringLiteral("served")))
                  .faultAt(1, QString::fromLatin1(fault), {{QStringLiteral("seconds"), 30}}));
        const ExchangeClient::Result result = receive(QStringLiteral("listino.csv"), local, 2000);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reply.code, -1);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(readFile(local), QByteArray("old contents"));
        EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("listino.csv")});
        EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
        // Every broken transfer drops the connection, besides keeping the old file and leaving
        // nothing in either folder.
        EXPECT_FALSE(client.isConnected());
    }
}

TEST_F(ExchangeClientTest, ASentFileArrivesWholeAndTheFinalReplyDecides)
{
    // A little over 2 MiB of noise. peer->upload returns what the peer stored under the last part
    // of the server path.
    const QByteArray content = noise(2 * 1024 * 1024 + 17);
    const QString source = files.file(QStringLiteral("annuncio 12.xml"));
    writeFile(source, content);

    start(tests::ExchangeScript());
    const ExchangeClient::Result sent = upload(source, QStringLiteral("0001/annuncio12.xml"));
    EXPECT_EQ(sent.outcome, Outcome::Completed) << qPrintable(sent.error);
    EXPECT_EQ(sent.reply.code, 0);
    EXPECT_EQ(sent.reply.text, QStringLiteral("-1"));
    EXPECT_EQ(peer->upload(QStringLiteral("annuncio12.xml")), content);
    EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
}

// The server's final word on a sent file is read: a refusal is no success.
TEST_F(ExchangeClientTest, ASentFileThatTheServerRefusesGivesItsCode)
{
    const QString source = files.file(QStringLiteral("foto.jpg"));
    writeFile(source, noise(5000));
    // The final reply "3|Spazio esaurito" completes the exchange. Its code 3, not the outcome,
    // tells the caller that the server refused the file.
    start(tests::ExchangeScript().sendFileReply(QStringLiteral("3|Spazio esaurito")));
    const ExchangeClient::Result sent = upload(source, QStringLiteral("foto.jpg"));
    EXPECT_EQ(sent.outcome, Outcome::Completed);
    EXPECT_EQ(sent.reply.code, 3);
    EXPECT_EQ(sent.reply.text, QStringLiteral("Spazio esaurito"));
}

TEST_F(ExchangeClientTest, AFileThatCannotBeReadIsRefusedBeforeAnythingIsSent)
{
    // The first "Dopo" opens the connection. A missing source file then fails without sending
    // anything, and the connection stays for the second "Dopo".
    start(tests::ExchangeScript().reply(QStringLiteral("Dopo"), {"0|ok"}));
    EXPECT_EQ(run(QStringLiteral("Dopo|")).reply.code, 0);
    const ExchangeClient::Result sent =
        upload(files.file(QStringLiteral("manca.jpg")), QStringLiteral("manca.jpg"));
    EXPECT_EQ(sent.outcome, Outcome::Failed);
    EXPECT_EQ(sent.reply.code, -1);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(run(QStringLiteral("Dopo|")).reply.code, 0);
    EXPECT_EQ(peer->connections(), 1);
    EXPECT_EQ(peer->commands(), (QStringList{QStringLiteral("Dopo|"), QStringLiteral("Dopo|")}));
    EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
}

// The local file of "RiceviFile" was read back out of the command text, so a server name
// with "|" chose it; now a name that cannot go into a command is refused before anything
// is sent.
TEST_F(ExchangeClientTest, AServerNameThatWouldShiftTheFieldsIsRefusedUnsent)
{
    writeFile(files.file(QStringLiteral("served")), "server bytes");
    start(tests::ExchangeScript().file(QStringLiteral("x"), files.file(QStringLiteral("served"))));
    tests::TempDir home;
    const QString victim = home.file(QStringLiteral(".bashrc"));
    const QString intended = files.file(QStringLiteral("agg_6.sql"));
    // Each name holds something that cannot go into a command: a "|" that would add fields, CR LF,
    // a §, and a character outside Windows-1252. Each is refused before a connection is made.
    for (const QString &name :
         {QStringLiteral("x|") + victim + QStringLiteral("|/agg_6.sql"), QStringLiteral("x\r\n"),
          QStringLiteral("x\u00A7y"), QStringLiteral("x\u0141")}) {
        const ExchangeClient::Result result = receive(name, intended);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_FALSE(result.error.isEmpty());
    }
    // The same transfer command written by hand through exchange() is refused as well.
    EXPECT_EQ(run(QStringLiteral("RiceviFile|x|") + victim + "|").outcome, Outcome::Failed)
        << "a transfer's command text is no ordinary command";
    EXPECT_FALSE(QFile::exists(victim));
    EXPECT_FALSE(QFile::exists(intended));
    // Nothing reached the peer, and neither the path carried in the name nor the intended target
    // was created.
    EXPECT_TRUE(peer->commands().isEmpty());
}

// A multi-line reply without an end grew without bound.
TEST_F(ExchangeClientTest, AReplyThatNeverEndsIsCutAtItsCap)
{
    // "flood" sends reply lines that never end. The client stops at its cap, fails with the
    // "risposta del server di oltre" text and drops the connection.
    start(tests::ExchangeScript().faultAt(1, QStringLiteral("flood")));
    const ExchangeClient::Result result = run(QStringLiteral("Elenco|"));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("risposta del server di oltre")))
        << qPrintable(result.error);
    EXPECT_FALSE(client.isConnected());
}

// A byte just inside each time-out held a call forever.
TEST_F(ExchangeClientTest, AServerThatTricklesMeetsTheCallsDeadline)
{
    writeFile(files.file(QStringLiteral("served")), "x");
    // Runs once as an ordinary command and once as a receive. A byte every 0.1 s never lets the 1
    // s time-out expire, so only the call's overall deadline can end it.
    for (const bool file : {false, true}) {
        SCOPED_TRACE(file);
        const QString local = files.file(QStringLiteral("lento.csv"));
        start(tests::ExchangeScript()
                  .file(QStringLiteral("lento.csv"), files.file(QStringLiteral("served")))
                  .faultAt(1, QStringLiteral("trickle"), {{QStringLiteral("interval"), 0.1}}));
        const ExchangeClient::Result result =
            file ? receive(QStringLiteral("lento.csv"), local, 1000)
                 : client.exchange(QStringLiteral("Lento|"), peer->endpoint(1000));
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("tempo massimo della chiamata")))
            << qPrintable(result.error);
        // The target file was never created, and no temporary copy remains.
        EXPECT_FALSE(QFile::exists(local));
        EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
    }
}

// "RiceviFile" took up to 2 GiB for any file.
TEST_F(ExchangeClientTest, AFileBeyondItsCapIsRefusedAndNothingIsWritten)
{
    writeFile(files.file(QStringLiteral("noise")), noise(50 * 1024));
    // The zeros pack into a small body that unpacks to 1 MiB. Like 50 KiB of noise, that exceeds
    // the 10 KiB cap. The "length" fault sets a value of 1 << 30 on the noise file.
    writeFile(files.file(QStringLiteral("zeros")), QByteArray(1 << 20, '\0')); // packs small
    tests::TempDir target;
    const QString local = target.file(QStringLiteral("foto.jpg"));
    writeFile(local, "old photo");
    const struct {
        const char *served;
        const char *fault;
    } cases[] = {{"noise", "none"}, {"noise", "length"}, {"zeros", "none"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.served) + " " + c.fault);
        start(tests::ExchangeScript()
                  .file(QStringLiteral("foto.jpg"), files.file(QString::fromLatin1(c.served)))
                  .faultAt(1, QString::fromLatin1(c.fault), {{QStringLiteral("value"), 1 << 30}}));
        const ExchangeClient::Result result =
            receive(QStringLiteral("foto.jpg"), local, 20000, 10 * 1024);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        // Each refusal names "foto.jpg", keeps "old photo", and leaves no other file in either
        // folder.
        EXPECT_TRUE(result.error.contains(QStringLiteral("foto.jpg"))) << qPrintable(result.error);
        EXPECT_EQ(readFile(local), QByteArray("old photo"));
        EXPECT_EQ(filesIn(target.path()), QStringList{QStringLiteral("foto.jpg")});
        EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
    }
}

// The message of a damaged file named the temporary copy ("~a1B2c3.tmp"), not the file.
TEST_F(ExchangeClientTest, ADamagedFileIsNamedByItsServerName)
{
    writeFile(files.file(QStringLiteral("served")), noise(4096));
    start(tests::ExchangeScript()
              .file(QStringLiteral("dir\\listino.csv"), files.file(QStringLiteral("served")))
              .faultAt(1, QStringLiteral("bad-zlib")));
    const ExchangeClient::Result result =
        receive(QStringLiteral("dir\\listino.csv"), files.file(QStringLiteral("listino.csv")));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The error gives the server name in «», and shows neither the temporary file's suffix nor the
    // transfer folder's path.
    EXPECT_TRUE(result.error.contains(QStringLiteral("«dir\\listino.csv»")))
        << qPrintable(result.error);
    EXPECT_FALSE(result.error.contains(QStringLiteral(".tmp"))) << qPrintable(result.error);
    EXPECT_FALSE(result.error.contains(transfers.path())) << qPrintable(result.error);
}

// The time of a file's body was granted from the length the server announced: one that
// announced 512 MiB and then moved a byte every 4 s (each inside the time-out) held a call of
// the start-up check for hours; one that read a sent file as slowly, likewise.
TEST_F(ExchangeClientTest, ATricklingServerIsCutOffWithinTensOfSecondsAtTheStartUpTimeOut)
{
    // The bound: two time-outs for the connection and the head, one stretch of the body,
    // 15 s at the start-up check's 5 s; 30 s leaves room for a loaded machine.
    constexpr int kStartUpTimeoutMs = 5000;
    constexpr qint64 kBoundMs = 30000;
    constexpr qint64 kProgramCap = qint64(512) << 20;
    // More than the sockets' buffers take in before the slow reader stops them.
    const QString source = files.file(QStringLiteral("programma"));
    writeFile(source, noise(16 << 20));
    for (const bool receiving : {true, false}) {
        SCOPED_TRACE(receiving ? "receive" : "send");
        const QString local = files.file(QStringLiteral("Zelk.nuovo"));
        // A byte every 4 s stays inside the 5 s time-out. The fault's value equals the cap passed
        // to receiveFile, so a size check cannot be what ends the call. Only the call's time rule
        // can.
        start(tests::ExchangeScript().faultAt(
            1, QStringLiteral("trickle"),
            {{QStringLiteral("interval"), 4}, {QStringLiteral("value"), int(kProgramCap)}}));
        QElapsedTimer clock;
        clock.start();
        const ExchangeClient::Result result =
            receiving ? client.receiveFile(QStringLiteral("Zelk"), local, kProgramCap,
                                           peer->endpoint(kStartUpTimeoutMs))
                      : client.sendFile(source, QStringLiteral("0042\\Zelk"),
                                        peer->endpoint(kStartUpTimeoutMs));
        // Both directions must fail within the 30 s bound, with the deadline's message, no file
        // left behind and the connection closed.
        EXPECT_LT(clock.elapsed(), kBoundMs);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("tempo massimo della chiamata")))
            << qPrintable(result.error);
        EXPECT_FALSE(QFile::exists(local));
        EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
        EXPECT_FALSE(client.isConnected());
    }
}

// The time a file earns by what arrives carries a slow but steady link well past the three
// time-outs that end a trickle.
TEST_F(ExchangeClientTest, ASlowButSteadyTransferArrivesWhole)
{
    const QByteArray content = noise(256 * 1024);
    writeFile(files.file(QStringLiteral("served")), content);
    start(tests::ExchangeScript()
              .file(QStringLiteral("lento.bin"), files.file(QStringLiteral("served")))
              .faultAt(1, QStringLiteral("throttle"),
                       {{QStringLiteral("chunk"), 16384}, {QStringLiteral("interval"), 0.25}}));
    const QString local = files.file(QStringLiteral("lento.bin"));
    const ExchangeClient::Result result = receive(QStringLiteral("lento.bin"), local, 1000);
    EXPECT_EQ(result.outcome, Outcome::Completed) << qPrintable(result.error);
    EXPECT_EQ(readFile(local), content);
}

// A call could end only by the server or by its deadline: nothing could break it off.
TEST_F(ExchangeClientTest, ACancelledCallEndsAtOnceClosesTheConnectionAndWritesNothing)
{
    // "At once": the click's own turn of the event loop; 2 s is a generous bound for it.
    constexpr qint64 kAtOnceMs = 2000;
    const QString source = files.file(QStringLiteral("foto.jpg"));
    writeFile(source, noise(64 * 1024));
    const struct {
        const char *name;
        const char *fault;
    } cases[] = {{"ordinary", "stall"}, {"receive", "trickle"}, {"send", "trickle"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString local = files.file(QStringLiteral("elenco.csv"));
        start(
            tests::ExchangeScript()
                .reply(QStringLiteral("Dopo"), {"0|ok"})
                .faultAt(1, QString::fromLatin1(c.fault),
                         {{QStringLiteral("interval"), 0.5}, {QStringLiteral("value"), 1 << 20}}));
        QElapsedTimer sinceCancel;
        // Fires once the client is busy and the peer has seen the command, so cancel() lands in
        // the middle of the call. The clock starts just before it.
        const tests::WhenReady cancel([&] { return client.isBusy() && peer->commandCount() >= 1; },
                                      [&] {
                                          sinceCancel.start();
                                          client.cancel();
                                      });
        const QString name(QString::fromLatin1(c.name));
        const ExchangeClient::Result result =
            name == QLatin1String("ordinary")  ? run(QStringLiteral("Elenco|"))
            : name == QLatin1String("receive") ? receive(QStringLiteral("elenco.csv"), local)
                                               : upload(source, QStringLiteral("foto.jpg"));
        // If the clock never started, the call returned before the cancel condition was met.
        ASSERT_TRUE(sinceCancel.isValid()) << "the call ended before it was cancelled";
        EXPECT_LT(sinceCancel.elapsed(), kAtOnceMs);
        EXPECT_EQ(result.outcome, Outcome::Cancelled) << qPrintable(result.error);
        EXPECT_TRUE(result.reply.cancelled);
        EXPECT_EQ(result.reply.code, -1);
        EXPECT_TRUE(result.reply.text.isEmpty());
        EXPECT_FALSE(QFile::exists(local));
        EXPECT_TRUE(filesIn(transfers.path()).isEmpty());
        // A cancelled call reports Cancelled with code -1 and no text, writes no file and drops
        // the connection.
        EXPECT_FALSE(client.isConnected());

        // Outside a call it does nothing; the next call connects anew.
        client.cancel();
        const ExchangeClient::Result next = run(QStringLiteral("Dopo|"));
        EXPECT_EQ(next.outcome, Outcome::Completed) << qPrintable(next.error);
        EXPECT_EQ(next.reply.text, QStringLiteral("ok"));
        EXPECT_FALSE(next.reply.cancelled);
        // Each pass has its own peer. The cancelled call made the first connection, and "Dopo"
        // made the second.
        EXPECT_EQ(peer->connections(), 2);
    }
}

} // namespace
