/*
 * Tests ExchangeLink::remoteTransaction against an ExchangePeer that start() launches and names in
 * a Setup.ini inside a temporary folder, which the link reads. Each test checks what reaches the
 * connection log and its status line: the command name only, never its fields. The tests also
 * cover the error texts of failed and refused connections, the short time-out scope, the wait
 * window a call opens or reuses, the refusal of a nested call, and Annulla, which breaks a call
 * off and refuses later calls while that same window stands.
 */
#include "desk/updates/ExchangeLink.h"
#include "desk/common/TFormTransazioneRemota.h"
#include "tests/desk/updates/AnnullaPresser.h"
#include "tests/platform/exchange/ExchangePeer.h"
#include "tests/platform/net/MapServicePeer.h"
#include "tests/support/TempDir.h"

#include "BuildSettings.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using desk::common::FormTransazioneRemota;
using desk::common::TFormTransazioneRemota;
using desk::updates::ExchangeLink;

namespace {

class ExchangeLinkTest : public ::testing::Test {
protected:
    void writeSetupIni(const QByteArray &bytes)
    {
        tests::writeFile(folder.file(QStringLiteral("Setup.ini")), bytes);
    }
    // The peer is emplaced first so its port is known, then Setup.ini names it with the given
    // TimeOut in milliseconds; tests that need another server write the file themselves.
    void start(const tests::ExchangeScript &script, int timeoutMs = 20000)
    {
        peer.emplace(script);
        writeSetupIni(peer->setupIniSection(timeoutMs));
    }
    // The log without its times.
    QStringList texts() const
    {
        QStringList out;
        for (const QString &line : link.log().lines())
            out << line.mid(10);
        return out;
    }

    tests::TempDir folder;
    // Declared after folder, so folder.path() is ready when the link is built; members are
    // initialized in declaration order.
    ExchangeLink link{folder.path(), build::scrambleKey};
    // Optional so each test starts its own server with its own script, or none, as the
    // refused-connection test does.
    std::optional<tests::ExchangePeer> peer;
};

TEST_F(ExchangeLinkTest, ADoneExchangeIsLoggedByItsCommandNameOnly)
{
    start(tests::ExchangeScript().reply(QStringLiteral("LoginAgenzia"), {"0|12§§Agenzia Rossi§5"}));
    const auto reply = link.remoteTransaction(QStringLiteral("LoginAgenzia|rossi§segreta|"));
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.text, QStringLiteral("12§§Agenzia Rossi§5"));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(peer->port());
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("LoginAgenzia in corso..."),
                                    QStringLiteral("Ricerca dell'indirizzo di 127.0.0.1..."),
                                    QStringLiteral("Connessione a %1 in corso...").arg(server),
                                    QStringLiteral("Connesso a %1.").arg(server),
                                    QStringLiteral("LoginAgenzia completata")}))
        << qPrintable(texts().join('\n'));
    EXPECT_EQ(link.log().status(), QStringLiteral("LoginAgenzia completata"));
}

// The fields of a command carry user names and passwords: they never reach log or panel.
TEST_F(ExchangeLinkTest, AFailedExchangeShowsItsErrorInThePanelWithoutTheFields)
{
    start(tests::ExchangeScript().faultAt(1, QStringLiteral("close")));
    const auto reply = link.remoteTransaction(QStringLiteral("LoginAgenzia|rossi§segreta|"));
    // A failed exchange reaches the caller as code -1 with an empty text.
    EXPECT_EQ(reply.code, -1);
    EXPECT_TRUE(reply.text.isEmpty());
    EXPECT_EQ(link.log().status(),
              QStringLiteral("LoginAgenzia non riuscita (errore connessione chiusa dal server)"));
    EXPECT_FALSE(texts().contains(link.log().status())) << "the failure is not a log line";
    EXPECT_EQ(texts().last(), QStringLiteral("Disconnesso."));
    // Held in a variable: a range over `texts() << ...` would walk a destroyed temporary.
    const QStringList shown = texts() << link.log().status();
    for (const QString &line : shown)
        EXPECT_FALSE(line.contains(QStringLiteral("segreta"))) << qPrintable(line);
}

TEST_F(ExchangeLinkTest, ANoConnectionIsLogged)
{
    // ClosedPort yields a port with nothing listening, so the connect is refused at once rather
    // than timing out.
    const tests::ClosedPort closed;
    writeSetupIni("[Connessione]\r\nHost=127.0.0.1\r\nPort=" + QByteArray::number(closed.port()) +
                  "\r\n");
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("VersioneCorrente|1.0|")).code, -1);
    EXPECT_EQ(texts().last(),
              QStringLiteral("Impossibile connettersi (errore connessione rifiutata dal server)"));
    // Unlike a failed command, a failed connection is both the last log line and the status.
    EXPECT_EQ(link.log().status(), texts().last());
}

TEST_F(ExchangeLinkTest, SetupIniIsReadAtEveryCall)
{
    start(tests::ExchangeScript().reply(QStringLiteral("Chi"), {"0|primo"}));
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Chi|")).text, QStringLiteral("primo"));
    // A second peer on its own port: rewriting Setup.ini is the only change between the calls, so
    // "secondo" shows the file was read again.
    tests::ExchangePeer other(tests::ExchangeScript().reply(QStringLiteral("Chi"), {"0|secondo"}));
    writeSetupIni(other.setupIniSection());
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Chi|")).text, QStringLiteral("secondo"));
}

// With TimeOut at its five minutes and a server that says nothing for a minute, the call can
// only end with a time-out of its own if the short mode's 5 seconds hold.
TEST_F(ExchangeLinkTest, TheShortTimeoutModeGivesUpAfterFiveSeconds)
{
    start(tests::ExchangeScript().faultAt(1, QStringLiteral("stall"),
                                          {{QStringLiteral("seconds"), 60}}),
          300000);
    // The scope puts the link in short mode for its lifetime; the next test checks it is switched
    // off on leaving.
    desk::updates::ShortTimeoutScope shortTimeouts(link);
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("VersioneCorrente|1.0|")).code, -1);
    EXPECT_EQ(link.log().status(),
              QStringLiteral("VersioneCorrente non riuscita (errore tempo di attesa della "
                             "risposta scaduto (5000 ms))"));
}

TEST_F(ExchangeLinkTest, TheShortTimeoutModeEndsWithItsScope)
{
    {
        desk::updates::ShortTimeoutScope shortTimeouts(link);
        EXPECT_TRUE(link.shortTimeoutMode());
    }
    EXPECT_FALSE(link.shortTimeoutMode());
}

TEST_F(ExchangeLinkTest, TheWaitWindowIsShownForTheCallOrKeptWhenItWasOpen)
{
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Lento"), {"0|ok"})
              .faultOn(QStringLiteral("Lento"), 1, QStringLiteral("delay"),
                       {{QStringLiteral("seconds"), 0.5}}));
    bool shownDuring = false;
    bool modalDuring = false;
    // Fires at 100 ms, inside the reply's 0.5 s delay, from the event loop the call runs while it
    // waits, so it sees the window the call opened.
    QTimer::singleShot(100, [&] {
        shownDuring = FormTransazioneRemota() && FormTransazioneRemota()->isVisible();
        modalDuring = shownDuring && FormTransazioneRemota()->isModal();
    });
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Lento|")).code, 0);
    EXPECT_TRUE(shownDuring);
    EXPECT_TRUE(modalDuring);
    EXPECT_EQ(FormTransazioneRemota(), nullptr) << "the call's own window goes with it";

    // A window opened before the call: the call must use it and leave it open and alive
    // afterwards.
    QPointer<TFormTransazioneRemota> own = new TFormTransazioneRemota;
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Lento|")).code, 0);
    ASSERT_FALSE(own.isNull());
    EXPECT_EQ(FormTransazioneRemota(), own.data());
    EXPECT_TRUE(own->isVisible());
    // Freed by the test, which made it; the call left it in place.
    delete own.data();
}

TEST_F(ExchangeLinkTest, ACallWhileAnotherRunsGetsMinusOneAtOnce)
{
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Lento"), {"0|ok"})
              .faultAt(1, QStringLiteral("delay"), {{QStringLiteral("seconds"), 1}}));
    int nested = 0;
    // Runs inside the first call's one-second wait; it must return -1 without sending, as the
    // peer's command list and the log show.
    QTimer::singleShot(100,
                       [&] { nested = link.remoteTransaction(QStringLiteral("Altro|")).code; });
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Lento|")).text, QStringLiteral("ok"));
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(peer->commands(), QStringList{QStringLiteral("Lento|")});
    EXPECT_FALSE(texts().contains(QStringLiteral("Altro in corso...")));
}

// The wait window had no way out: a call that did not end held the program behind it.
TEST_F(ExchangeLinkTest, AnnullaBreaksTheCallOffAndRefusesEveryLaterOneBehindTheSameWindow)
{
    // "At once": the click's own turn of the event loop; 2 s is a generous bound for it.
    constexpr qint64 kAtOnceMs = 2000;
    // Lento stalls 20 s under a 60000 ms TimeOut, so within kAtOnceMs only Annulla can end the
    // call.
    start(tests::ExchangeScript()
              .reply(QStringLiteral("Dopo"), {"0|ok"})
              .faultOn(QStringLiteral("Lento"), 1, QStringLiteral("stall"),
                       {{QStringLiteral("seconds"), 20}}),
          60000);
    // A run's own window, kept over its calls.
    QPointer<TFormTransazioneRemota> run = new TFormTransazioneRemota;
    // Waits until the peer has received a command, so the click lands while Lento is in flight,
    // not before it is sent.
    const tests::AnnullaPresser user([&] { return peer->commandCount() >= 1; });
    const auto reply = link.remoteTransaction(QStringLiteral("Lento|"));
    ASSERT_TRUE(user.pressed());
    EXPECT_LT(user.sincePress(), kAtOnceMs);
    EXPECT_EQ(reply.code, -1);
    EXPECT_TRUE(reply.text.isEmpty());
    EXPECT_EQ(link.log().status(), QStringLiteral("Lento annullata dall'utente"));
    // Annulla also drops the connection.
    EXPECT_FALSE(link.client().isConnected());

    // The run's window still stands, so Dopo is refused before sending; the peer's list below
    // still holds only Lento.
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Dopo|")).code, -1);
    EXPECT_EQ(link.log().status(), QStringLiteral("Dopo annullata dall'utente"));
    EXPECT_EQ(peer->commands(), QStringList{QStringLiteral("Lento|")}) << "refused unsent";
    ASSERT_FALSE(run.isNull());
    // Freeing that window ends the refusal, and the next call opens a window of its own.
    delete run.data();

    // A new window, a new run.
    EXPECT_EQ(link.remoteTransaction(QStringLiteral("Dopo|")).text, QStringLiteral("ok"));
}

} // namespace
