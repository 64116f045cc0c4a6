#include "desk/shell/HelpBrowser.h"

#include <QFile>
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

// The engine reports a load it gave up for a newer one (a click while a page loads) with
// this code; that is no unreachable page.
constexpr int kAbortedLoad = -3;

const QString kOpenInBrowserHint =
    QStringLiteral("Premere «Apri in Browser» per aprire la guida in linea nel browser del "
                   "computer.");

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
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LabelMessaggio"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMargin(24);
    m_message->hide();
    layout->addWidget(m_message, 1);

    prepareEngine();
    const QString problem = engineProblem();
    if (!problem.isEmpty()) {
        showProblem(problem);
        return;
    }
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser"));
    // The engine's own error pages are English: ours replaces them.
    m_view->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    layout->addWidget(m_view, 1);
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, &HelpBrowser::onLoadingChanged);
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                qWarning("Zelk: the help window's page process ended (status %d, code %d)",
                         int(status), exitCode);
                showProblem(QStringLiteral("La guida in linea non può essere mostrata: il "
                                           "visualizzatore si è chiuso inaspettatamente. ") +
                            kOpenInBrowserHint);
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
    if (!helperInfo.isFile() || !helperInfo.isExecutable() || !QFileInfo(resources).isFile()) {
        return QStringLiteral("La guida in linea non può essere mostrata in questa finestra: il "
                              "visualizzatore web del programma non è installato "
                              "correttamente. ") +
               kOpenInBrowserHint;
    }
    return {};
}

void HelpBrowser::open(const QUrl &url)
{
    m_requested = url;
    m_unreachable = false;
    if (m_view)
        m_view->load(url);
}

QUrl HelpBrowser::address() const
{
    if (!m_view || m_unreachable)
        return m_requested;
    const QUrl shown = m_view->url();
    return shown.isEmpty() ? m_requested : shown;
}

QString HelpBrowser::problem() const
{
    return m_message->isVisible() || !m_view ? m_message->text() : QString();
}

void HelpBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // Our own page arrives as a data address: it is no navigation of the user's.
    if (info.url().scheme() == QLatin1String("data"))
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_requested = info.url();
        m_unreachable = false;
        return;
    }
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
        info.errorCode() == kAbortedLoad)
        return;
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
    case QWebEngineLoadingInfo::InternalErrorDomain:
        showUnreachablePage(info.url());
        break;
    default: // the server answered (an HTTP status): its own page stays
        break;
    }
}

void HelpBrowser::showUnreachablePage(const QUrl &url)
{
    m_requested = url;
    m_unreachable = true;
    QFile page(QStringLiteral(":/help/PaginaNonRaggiungibile.html"));
    QString html = page.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(page.readAll())
                       : QStringLiteral("<h1>Pagina non raggiungibile</h1>");
    html.replace(QStringLiteral("%ADDRESS%"), url.toDisplayString().toHtmlEscaped());
    m_view->setHtml(html);
}

void HelpBrowser::showProblem(const QString &text)
{
    m_message->setText(text);
    m_message->show();
    if (m_view)
        m_view->hide();
}

} // namespace desk::shell
