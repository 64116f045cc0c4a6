// What the help window's browser makes of the engine's reports, without the engine.
#include "desk/shell/HelpNavigation.h"

#include <gtest/gtest.h>

namespace {

using desk::shell::HelpNavigation;
using Action = HelpNavigation::Action;
using Domain = HelpNavigation::ErrorDomain;
using Status = HelpNavigation::LoadStatus;

// Two distinct pages: the one opened and another asked for later. Only their difference matters.
const QUrl kHelp(QStringLiteral("https://www.example.it/default.asp?idm=15"));
const QUrl kOther(QStringLiteral("https://www.example.it/altra.asp"));

// Builds a failed load report. Cases that do not care about the error code use this default.
HelpNavigation::Load failed(const QUrl &url, Domain domain, int errorCode = -105)
{
    return {url, Status::Failed, domain, errorCode};
}

TEST(HelpNavigation, TheAddressIsThePageShownElseTheOneAskedFor)
{
    HelpNavigation navigation;
    navigation.open(kHelp);
    // An empty current URL falls back to the page asked for; a non-empty one is the address.
    EXPECT_EQ(navigation.address(QUrl()), kHelp);
    EXPECT_EQ(navigation.address(kOther), kOther);
    EXPECT_FALSE(navigation.showsUnreachablePage());
}

TEST(HelpNavigation, ALoadStartedInThePageIsTheAddressAskedFor)
{
    HelpNavigation navigation;
    navigation.open(kHelp);
    // A load started inside the page replaces the requested address, yet it asks the window to do
    // nothing.
    EXPECT_EQ(navigation.loadingChanged({kOther, Status::Started}), Action::None);
    EXPECT_EQ(navigation.requested(), kOther);
    EXPECT_EQ(navigation.address(QUrl()), kOther);
}

// A page that cannot be reached gets our page; the window still stands for its address, not
// for the data address our page is shown at.
TEST(HelpNavigation, AnUnreachableAddressGetsOurPageAndStaysTheAddress)
{
    // Each of these domains means the page was never reached, and each must bring up the
    // unreachable page.
    for (const Domain domain :
         {Domain::Connection, Domain::Dns, Domain::Certificate, Domain::Http, Domain::Internal}) {
        SCOPED_TRACE(int(domain));
        HelpNavigation navigation;
        navigation.open(kHelp);
        EXPECT_EQ(navigation.loadingChanged(failed(kHelp, domain)), Action::ShowUnreachablePage);
        EXPECT_TRUE(navigation.showsUnreachablePage());
        // While our page shows, its data URL is ignored and the address stays the one that failed.
        EXPECT_EQ(navigation.address(QUrl(QStringLiteral("data:text/html,x"))), kHelp);

        // Our page's own load is no navigation; a new page asked for is.
        const QUrl ours(QStringLiteral("data:text/html;charset=UTF-8,x"));
        EXPECT_EQ(navigation.loadingChanged({ours, Status::Started}), Action::None);
        EXPECT_EQ(navigation.loadingChanged({ours, Status::Succeeded}), Action::None);
        EXPECT_TRUE(navigation.showsUnreachablePage());
        navigation.open(kOther);
        EXPECT_FALSE(navigation.showsUnreachablePage());
        EXPECT_EQ(navigation.address(QUrl()), kOther);
    }
}

TEST(HelpNavigation, AnAnsweredOrAbandonedLoadKeepsThePage)
{
    // Failures the server answered, other domains, loads given up, successes, stops and failures
    // of a data URL all leave the page as it is.
    const HelpNavigation::Load kept[] = {
        failed(kHelp, Domain::HttpStatus, 404), // the server's own page stays
        failed(kHelp, Domain::Ftp),
        failed(kHelp, Domain::None),
        failed(kHelp, Domain::Connection, -3), // given up for a newer load
        {kHelp, Status::Succeeded},
        {kHelp, Status::Stopped},
        failed(QUrl(QStringLiteral("data:text/html,x")), Domain::Connection),
    };
    for (const HelpNavigation::Load &load : kept) {
        SCOPED_TRACE(load.url.toString().toStdString() + " " + std::to_string(int(load.domain)));
        HelpNavigation navigation;
        navigation.open(kOther);
        EXPECT_EQ(navigation.loadingChanged(load), Action::None);
        EXPECT_FALSE(navigation.showsUnreachablePage());
        // None of these loads changes the address asked for.
        EXPECT_EQ(navigation.requested(), kOther);
    }
}

TEST(HelpNavigation, OurPageNamesTheAddressEscapedAndTellsWhatToDo)
{
    const QString page = HelpNavigation::unreachablePage(
        QUrl(QStringLiteral("https://www.example.it/a.asp?x=1&y=2")));
    EXPECT_TRUE(page.contains(QStringLiteral("Pagina non raggiungibile")));
    // The ampersand must be escaped as HTML so that the page shows the address as it was given.
    EXPECT_TRUE(page.contains(QStringLiteral("https://www.example.it/a.asp?x=1&amp;y=2")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("«Apri in Browser»")));
}

TEST(HelpNavigation, APageProcessThatDiedIsToldInItalianANormalEndIsNot)
{
    // A normal end yields no text at all.
    EXPECT_TRUE(HelpNavigation::pageProcessEnded(true).isEmpty());
    const QString problem = HelpNavigation::pageProcessEnded(false);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("La guida in linea non può essere mostrata")));
    // The message closes with the same hint about opening the page in the browser.
    EXPECT_TRUE(problem.endsWith(HelpNavigation::openInBrowserHint()));
}

} // namespace
