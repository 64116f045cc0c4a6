#include "desk/shell/TFormAiuto.h"

#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using desk::shell::TFormAiuto;

// The window keeps its placement in the program's settings: here in a private folder, never
// the user's.
class TFormAiutoTest : public testing::Test {
protected:
    TFormAiutoTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

private:
    tests::TempDir m_settings;
};

// No page loads here (the maker's address does not resolve in tests); the window's own part is
// the address it asks for and what its buttons do.
TEST_F(TFormAiutoTest, ShowsTheOnlineHelpAndOpensItInTheBrowser)
{
    const QUrl help(QString::fromUtf8(build::makerWebsite) + "/default.asp?idm=15");
    tests::UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    tests::ScriptedPrompter prompter;
    QPointer<TFormAiuto> form = new TFormAiuto;
    EXPECT_EQ(form->objectName(), QStringLiteral("FormAiuto"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Aiuto in Linea"));

    form->show();
    EXPECT_EQ(form->browser()->page()->requestedUrl(), help);

    auto *open = form->findChild<QPushButton *>(QStringLiteral("ButtonApriInBrowser"));
    auto *close = form->findChild<QPushButton *>(QStringLiteral("ButtonChiudi"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("Apri in Browser"));
    EXPECT_EQ(close->text(), QStringLiteral("Chiudi"));
    EXPECT_LT(open->mapTo(form, QPoint()).x(), close->mapTo(form, QPoint()).x());
    EXPECT_GT(open->mapTo(form, QPoint()).y(), form->browser()->geometry().bottom());

    open->click();
    EXPECT_EQ(desktop.opened(), QList<QUrl>{help});

    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(prompter.prompts().empty());
}

// Every showing starts again from the help's first page.
TEST_F(TFormAiutoTest, ShowingAgainReturnsToTheHelpsFirstPage)
{
    const QUrl help(QString::fromUtf8(build::makerWebsite) + "/default.asp?idm=15");
    TFormAiuto form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    form.browser()->load(QUrl(QStringLiteral("https://altro.invalid/pagina")));
    form.hide();

    form.show();

    EXPECT_EQ(form.browser()->page()->requestedUrl(), help);
}

} // namespace
