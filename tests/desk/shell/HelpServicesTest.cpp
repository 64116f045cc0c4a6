/*
 * Checks two help services with their outside effects captured: UrlRecorder takes the URLs meant
 * for the browser and ScriptedPrompter takes the message boxes. The other-services link must open
 * the maker's page built from the build settings, with no prompt. The info panel must be one
 * information message under the main window's caption, and its text must equal programPanelText().
 */
#include "desk/shell/HelpServices.h"

#include "desk/common/ProgramFiles.h"
#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/ScriptedPrompter.h"

#include "BuildSettings.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString makerWebsite()
{
    return QString::fromUtf8(build::makerWebsite);
}

TEST(HelpServices, OtherServicesOpenTheMakersPageInTheBrowser)
{
    // Both web schemes are recorded, so the page is caught whichever one the build setting uses.
    tests::UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    tests::ScriptedPrompter prompter;

    desk::shell::openOtherServices();

    EXPECT_EQ(desktop.opened(), QList<QUrl>{QUrl(makerWebsite() + "/default.asp?idm=16")});
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST(HelpServices, InfoShowsTheProgramPanelUnderTheMainWindowsCaption)
{
    QWidget mainWindow;
    mainWindow.setWindowTitle(QString::fromUtf8(desk::common::kMainWindowCaption));
    tests::ScriptedPrompter prompter;

    desk::shell::showInfo(&mainWindow);

    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.last().title, QString::fromUtf8(desk::common::kMainWindowCaption));
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Zelk Immobiliare ") + QString::fromUtf8(build::versionText));
    EXPECT_EQ(prompter.last().icon, desk::common::MessageIcon::Information);
    EXPECT_EQ(desk::shell::programPanelText(), prompter.last().text);
}

} // namespace
