#include "desk/shell/TFormAiuto.h"
#include "desk/shell/HelpBrowser.h"

#include "tests/desk/shell/UrlRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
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

// The page's text as the browser shows it.
QString pageText(QWebEngineView &view)
{
    QString text;
    bool done = false;
    view.page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? text : QString();
}

// Regression: as root the browser engine refused its sandbox and ended the whole program with
// it; offline, the engine's English error page showed. Now the engine runs as the platform
// allows, and an address that cannot be reached (the maker's address does not resolve here)
// shows our Italian page while "Apri in Browser" still opens the help's address.
TEST_F(TFormAiutoTest, AnUnreachableHelpShowsOurItalianPageAndTheProgramGoesOn)
{
    const QUrl help(QString::fromUtf8(build::makerWebsite) + "/default.asp?idm=15");
    tests::UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    tests::ScriptedPrompter prompter;
    TFormAiuto form;
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.show();
    ASSERT_NE(form.browser(), nullptr) << form.helpBrowser()->problem().toStdString();

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.helpBrowser()->showsUnreachablePage(); }, 60000));
    QString text;
    const bool shown = QTest::qWaitFor(
        [&] {
            text = pageText(*form.browser());
            return text.contains(QStringLiteral("Pagina non raggiungibile"));
        },
        20000);
    EXPECT_TRUE(shown) << text.toStdString();
    EXPECT_TRUE(text.contains(help.toDisplayString())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("«Apri in Browser»"))) << text.toStdString();

    auto *open = form.findChild<QPushButton *>(QStringLiteral("ButtonApriInBrowser"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isVisible());
    open->click();
    EXPECT_EQ(desktop.opened(), QList<QUrl>{help});
    EXPECT_TRUE(prompter.prompts().empty());
}

// The engine ends the process when its helper program is missing: the window says so in
// Italian instead, and "Apri in Browser" still works.
TEST_F(TFormAiutoTest, WithoutItsBrowserEngineTheWindowSaysSoAndStillOpensTheBrowser)
{
    const QUrl help(QString::fromUtf8(build::makerWebsite) + "/default.asp?idm=15");
    tests::TempDir empty;
    qputenv("QTWEBENGINEPROCESS_PATH", empty.file(QStringLiteral("QtWebEngineProcess")).toUtf8());
    tests::UrlRecorder desktop({QStringLiteral("http"), QStringLiteral("https")});
    tests::ScriptedPrompter prompter;
    {
        TFormAiuto form;
        form.show();
        EXPECT_EQ(form.browser(), nullptr);
        auto *message = form.findChild<QLabel *>(QStringLiteral("LabelMessaggio"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->isVisible());
        EXPECT_TRUE(
            message->text().startsWith(QStringLiteral("La guida in linea non può essere mostrata")))
            << message->text().toStdString();
        form.findChild<QPushButton *>(QStringLiteral("ButtonApriInBrowser"))->click();
        EXPECT_EQ(desktop.opened(), QList<QUrl>{help});
    }
    qunsetenv("QTWEBENGINEPROCESS_PATH");
}

} // namespace
