/*
 * Drives the Opzioni and SQL console menu items over the main window. Opzioni opens its dialog
 * modally. The console asks for an access code first: a wrong code opens nothing and leaves the
 * tables alone, while an accepted one opens the console and leaves the listing and request tables
 * closed.
 */
#include "tests/desk/shell/MainWindowFixture.h"

#include "desk/data/MemTable.h"
#include "desk/data/TDataModuleQueryComposte.h"
#include "desk/options/OptionsCommands.h"
#include "desk/shell/MainMenu.h"
#include "desk/shell/TFormMain.h"
#include "tests/desk/common/ModalDriver.h"

#include <QAction>
#include <QDialog>

using desk::options::OptionsCommands;

namespace {

class OptionsMenuTest : public tests::MainWindowFixture {};

TEST_F(OptionsMenuTest, OpzioniOpensTheOptionsWindowModally)
{
    QString name;
    QString caption;
    // The modal dialog blocks trigger(); this handler records it and closes it so the test can go
    // on.
    tests::onNextModal([&](QWidget *dialog) {
        name = dialog->objectName();
        caption = dialog->windowTitle();
        dialog->close();
    });
    window->menu().opzioni->trigger();
    settle();
    EXPECT_EQ(name, QStringLiteral("FormOpzioni"));
    EXPECT_EQ(caption, QStringLiteral("Gestione Opzioni"));
}

// The build's default access code, as the console has always had it.
TEST_F(OptionsMenuTest, AccessCodeDefault)
{
    EXPECT_EQ(OptionsCommands::sqlConsoleAccessCode(), QStringLiteral("k7vbne"));
}

TEST_F(OptionsMenuTest, WrongAccessCodeOpensNothing)
{
    // The table is opened first so that the test can show a refused code leaves it open.
    desk::data::MemTable &listings = window->dataModule()->memTableAnnunci();
    listings.open();
    ASSERT_TRUE(listings.isOpen());
    prompter.queuePassword(QStringLiteral("sbagliato"));
    window->menu().eseguiSql->trigger();
    settle();
    // One prompt only: a wrong code is not asked for again.
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.last().kind, tests::ScriptedPrompter::Kind::Password);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Esecuzione Comandi SQL"));
    EXPECT_EQ(prompter.last().expectedPassword, OptionsCommands::sqlConsoleAccessCode());
    EXPECT_TRUE(listings.isOpen());
}

TEST_F(OptionsMenuTest, ConsoleBehindTheAccessCodeThenTheTablesAreComputedAnew)
{
    desk::data::TDataModuleQueryComposte *module = window->dataModule();
    module->memTableAnnunci().open();
    module->memTableRichieste().open();
    // The code in upper case still opens the console, so case is ignored.
    prompter.queuePassword(OptionsCommands::sqlConsoleAccessCode().toUpper());
    QString name;
    tests::onNextModal([&](QWidget *dialog) {
        name = dialog->objectName();
        dialog->close();
    });
    window->menu().eseguiSql->trigger();
    settle();
    EXPECT_EQ(name, QStringLiteral("FormSQL"));
    // Once the console closes, both tables stay closed until their next opening fills them again.
    EXPECT_FALSE(module->memTableAnnunci().isOpen());
    EXPECT_FALSE(module->memTableRichieste().isOpen());
}

} // namespace
