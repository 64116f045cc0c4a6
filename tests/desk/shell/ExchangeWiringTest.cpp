#include "desk/common/OpenChildForm.h"
#include "desk/shell/MainMenu.h"
#include "desk/updates/ExchangeServices.h"
#include "desk/updates/TFormLogConnessione.h"
#include "tests/desk/shell/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ExchangeWiringTest : public tests::MainWindowFixture {
protected:
    const desk::updates::ConnectionLog &log() { return window->exchange().link().log(); }
};

// The program folder names a port that refuses connections: the check at the first showing
// tries both of its commands and says nothing.
// The tests' build has no update key: the check at the first showing offers nothing, says
// nothing, and the connection log tells why.
TEST_F(ExchangeWiringTest, TheFirstShowingChecksForUpdatesWithoutAWord)
{
    EXPECT_TRUE(prompter.prompts().empty());
    QStringList commands;
    for (const QString &line : log().lines()) {
        const QString text = line.mid(10);
        if (text.endsWith(QStringLiteral(" in corso...")) &&
            !text.startsWith(QStringLiteral("Connessione")) &&
            !text.startsWith(QStringLiteral("Ricerca")))
            commands << text;
    }
    EXPECT_EQ(commands, QStringList()) << "nothing is fetched that could not be verified";
    const QString why =
        QStringLiteral("Aggiornamenti non verificabili: manca la chiave pubblica delle firme");
    EXPECT_EQ(log().lines().last().mid(10), why);
    auto *panel = window->findChild<QLabel *>(QStringLiteral("StatusPanelConnessione"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), why);
    EXPECT_FALSE(window->exchange().link().shortTimeoutMode());
}

TEST_F(ExchangeWiringTest, ADoubleClickOnTheStatusBarOpensTheConnectionLog)
{
    auto *panel = window->findChild<QLabel *>(QStringLiteral("StatusPanelConnessione"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseDClick(panel, Qt::LeftButton);
    settle();
    auto *form = desk::common::findChildForm<desk::updates::TFormLogConnessione>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->memo()->toPlainText(), log().lines().join('\n'));
    EXPECT_TRUE(form->isVisible());
}

// A build without its update key once said "Nessun aggiornamento disponibile" (and announced
// scripts it would never install): it says that it cannot verify updates.
TEST_F(ExchangeWiringTest, TheMenuCheckOfABuildWithoutItsKeySaysItCannotVerifyUpdates)
{
    ASSERT_TRUE(window->menu().verificaAggiornamenti->isEnabled());
    window->menu().verificaAggiornamenti->trigger();
    ASSERT_EQ(prompter.prompts().size(), 1U);
    EXPECT_EQ(prompter.last().title, QStringLiteral("ZELK - Gestione Agenzia Immobiliare"));
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("Questa versione del programma non può verificare la firma degli "
                       "aggiornamenti")))
        << qPrintable(prompter.last().text);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ExchangeWiringTest, FormsReachTheExchangeAndTheCheckThroughTheServices)
{
    desk::common::MainWindowServices &services = desk::common::mainWindowServices();
    const auto reply = services.remoteTransaction(QStringLiteral("RichiestaAssistenza|a§b|"));
    EXPECT_EQ(reply.code, -1);
    EXPECT_TRUE(log().lines().last().endsWith(QStringLiteral("connessione rifiutata dal server)")));
    EXPECT_TRUE(services.checkForUpdates()) << "nothing was installed: the caller goes on";
    EXPECT_TRUE(prompter.prompts().empty());
}

} // namespace
