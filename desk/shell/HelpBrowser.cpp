/*
 * Wraps a web engine view for the help window so that engine failures turn into an Italian message
 * instead of ending the process. The constructor prepares the environment and checks that the
 * engine's helper program and resource pack exist. Only then does it create the view; otherwise
 * m_view stays null and the message label is all the widget shows. Load reports from the page are
 * translated into HelpNavigation's own enums, and HelpNavigation decides whether to replace the
 * page with its unreachable-address page. When HelpNavigation reports that the page process ended
 * with a problem, the view is hidden behind the message.
 */
#include "desk/shell/HelpBrowser.h"

#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace desk::shell {

namespace {

using LoadStatus = HelpNavigation::LoadStatus;
using ErrorDomain = HelpNavigation::ErrorDomain;

// Maps the engine's load status one to one onto HelpNavigation's; a value not listed counts as
// Stopped.
LoadStatus statusOf(QWebEngineLoadingInfo::LoadStatus status)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return LoadStatus::Started;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadStatus::Succeeded;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return LoadStatus::Stopped;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        return LoadStatus::Failed;
    }
    return LoadStatus::Stopped;
}

// The same mapping for the error domain; a value not listed counts as None.
ErrorDomain domainOf(QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return ErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return ErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return ErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return ErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return ErrorDomain::Http;
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return ErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return ErrorDomain::Dns;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return ErrorDomain::HttpStatus;
    }
    return ErrorDomain::None;
}

// An environment variable naming an existing folder gets `name` appended, and any other non-empty
// value is used as it is. When it is unset or empty, the Qt installation folder of the given kind
// is used.
QString installedFile(const char *variable, QLibraryInfo::LibraryPath folder, const QString &name)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return QFileInfo(fromEnvironment).isDir() ? fromEnvironment + QLatin1Char('/') + name
                                                  : fromEnvironment;
    return QLibraryInfo::path(folder) + QLatin1Char('/') + name;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The label is created even when the engine works, because problem() and showProblem always
    // read it; it stays hidden until showProblem.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LabelMessaggio"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMargin(24);
    m_message->hide();
    layout->addWidget(m_message, 1);

    // Runs before any view exists, so the sandbox switch is already in the environment when the
    // engine starts.
    prepareEngine();
    const QString problem = engineProblem();
    if (!problem.isEmpty()) {
        showProblem(problem);
        // Returning here leaves m_view null; open(), address(), problem() and showProblem all
        // check for that.
        return;
    }
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser"));
    // The engine's own error pages are English: ours replaces them.
    m_view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    layout->addWidget(m_view, 1);
    // onLoadingChanged uses m_view, so the connection is made only once the view exists.
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &HelpBrowser::onLoadingChanged);
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                // HelpNavigation turns the termination into a message, or into an empty string
                // when nothing needs showing; only a non-empty message is logged and shown.
                const QString problem = HelpNavigation::pageProcessEnded(
                    status == QWebEnginePage::NormalTerminationStatus);
                if (problem.isEmpty())
                    return;
                qWarning("Zelk: the help window's page process ended (status %d, code %d)",
                         int(status), exitCode);
                showProblem(problem);
            });
}

void HelpBrowser::prepareEngine()
{
    // The engine's sandbox cannot run as root and then ends the process; Qt WebEngine
    // documents this switch for it. A choice made in the environment is left as it is.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QString HelpBrowser::engineProblem()
{
    // The engine ends the process when its helper program is missing.
    const QString helper =
        installedFile("QTWEBENGINEPROCESS_PATH", QLibraryInfo::LibraryExecutablesPath,
                      QStringLiteral("QtWebEngineProcess"));
    const QString resources = installedFile("QTWEBENGINE_RESOURCES_PATH", QLibraryInfo::DataPath,
                                            QStringLiteral("resources/qtwebengine_resources.pak"));
    const QFileInfo helperInfo(helper);
    // The helper must be an executable file and the resource pack a plain file; a folder at either
    // path also fails the check.
    if (!helperInfo.isFile() || !helperInfo.isExecutable() || !QFileInfo(resources).isFile()) {
        return QStringLiteral("La guida in linea non può essere mostrata in questa finestra: il "
                              "visualizzatore web del programma non è installato "
                              "correttamente. ") +
               HelpNavigation::openInBrowserHint();
    }
    return {};
}

void HelpBrowser::open(const QUrl &url)
{
    m_navigation.open(url);
    // The navigation state records the address even when there is no view to load it.
    if (m_view)
        m_view->load(url);
}

QUrl HelpBrowser::address() const
{
    // With no view, an empty URL is passed and the navigation state alone decides the result.
    return m_navigation.address(m_view ? m_view->url() : QUrl());
}

QString HelpBrowser::problem() const
{
    // isVisible is false while the window itself is hidden, so a missing view also selects the
    // message text.
    return m_message->isVisible() || !m_view ? m_message->text() : QString();
}

void HelpBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    const HelpNavigation::Load load{info.url(), statusOf(info.status()),
                                    domainOf(info.errorDomain()), info.errorCode()};
    // The navigation state, not the view, keeps the address that failed, so address() can still
    // report it after this page replaces the content.
    if (m_navigation.loadingChanged(load) == HelpNavigation::Action::ShowUnreachablePage)
        m_view->setHtml(HelpNavigation::unreachablePage(info.url()));
}

void HelpBrowser::showProblem(const QString &text)
{
    m_message->setText(text);
    m_message->show();
    // The view is hidden, not deleted, so m_view stays valid for later calls.
    if (m_view)
        m_view->hide();
}

} // namespace desk::shell
