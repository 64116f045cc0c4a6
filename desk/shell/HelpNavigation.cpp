#include "desk/shell/HelpNavigation.h"

#include <QFile>

namespace desk::shell {

namespace {

// The engine reports a load it gave up for a newer one (a click while a page loads) with
// this code; that is no unreachable page.
constexpr int kAbortedLoad = -3;

} // namespace

void HelpNavigation::open(const QUrl &url)
{
    m_requested = url;
    m_unreachable = false;
}

HelpNavigation::Action HelpNavigation::loadingChanged(const Load &load)
{
    // Our own page arrives as a data address: it is no navigation of the user's.
    if (load.url.scheme() == QLatin1String("data"))
        return Action::None;
    if (load.status == LoadStatus::Started) {
        open(load.url);
        return Action::None;
    }
    if (load.status != LoadStatus::Failed || load.errorCode == kAbortedLoad)
        return Action::None;
    switch (load.domain) {
    case ErrorDomain::Connection:
    case ErrorDomain::Dns:
    case ErrorDomain::Certificate:
    case ErrorDomain::Http:
    case ErrorDomain::Internal:
        m_requested = load.url;
        m_unreachable = true;
        return Action::ShowUnreachablePage;
    case ErrorDomain::None:
    case ErrorDomain::Ftp:
    case ErrorDomain::HttpStatus: // the server answered: its own page stays
        break;
    }
    return Action::None;
}

QUrl HelpNavigation::address(const QUrl &shown) const
{
    return m_unreachable || shown.isEmpty() ? m_requested : shown;
}

QString HelpNavigation::unreachablePage(const QUrl &url)
{
    QFile page(QStringLiteral(":/help/PaginaNonRaggiungibile.html"));
    QString html = page.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(page.readAll())
                       : QStringLiteral("<h1>Pagina non raggiungibile</h1>");
    html.replace(QStringLiteral("%ADDRESS%"), url.toDisplayString().toHtmlEscaped());
    return html;
}

QString HelpNavigation::pageProcessEnded(bool normalTermination)
{
    if (normalTermination)
        return {};
    return QStringLiteral("La guida in linea non può essere mostrata: il visualizzatore si è "
                          "chiuso inaspettatamente. ") +
           openInBrowserHint();
}

QString HelpNavigation::openInBrowserHint()
{
    return QStringLiteral("Premere «Apri in Browser» per aprire la guida in linea nel browser del "
                          "computer.");
}

} // namespace desk::shell
