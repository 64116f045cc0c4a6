#include "platform/net/CurlSession.h"

#include "platform/net/NetError.h"

#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace platform::net {

namespace {

void initialiseCurl()
{
    // curl_global_init is not safe to race with itself; once per process, never cleaned up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString serverOf(const QByteArray &url)
{
    const QUrl parsed = QUrl::fromEncoded(url);
    if (parsed.host().isEmpty())
        return QStringLiteral("(indirizzo non valido)");
    return parsed.port() < 0 ? parsed.host()
                             : parsed.host() + QLatin1Char(':') + QString::number(parsed.port());
}

QString secondsText(std::chrono::milliseconds time)
{
    const auto ms = time.count();
    if (ms == 1000)
        return QStringLiteral("1 secondo");
    if (ms % 1000 == 0)
        return QString::number(ms / 1000) + QStringLiteral(" secondi");
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" secondi");
}

} // namespace

CurlSession::CurlSession(const QByteArray &url, const char *protocols,
                         std::chrono::milliseconds connectTimeout,
                         std::chrono::milliseconds totalTimeout, std::stop_token stop)
    : m_server(serverOf(url)), m_connectTimeout(connectTimeout), m_totalTimeout(totalTimeout),
      m_stop(std::move(stop))
{
    initialiseCurl();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw NetError(NetError::Kind::Other,
                       QStringLiteral("Impossibile preparare la connessione di rete."));
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData()); // libcurl copies it
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count()));
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CurlSession::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETFUNCTION, &CurlSession::openSocket);
    curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlSession::closeSocket);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
    m_onStop.emplace(m_stop, [this] { shutDownSockets(); });
}

CurlSession::~CurlSession()
{
    m_onStop.reset(); // before the sockets go: no stop may reach them any more
    curl_easy_cleanup(m_curl);
}

curl_socket_t CurlSession::openSocket(void *session, curlsocktype, curl_sockaddr *address)
{
    auto *self = static_cast<CurlSession *>(session);
    const curl_socket_t socket =
        ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket == CURL_SOCKET_BAD)
        return socket;
    const std::lock_guard lock(self->m_socketLock);
    self->m_sockets.push_back(socket);
    if (self->m_stop.stop_requested())
        ::shutdown(socket, SHUT_RDWR);
    return socket;
}

int CurlSession::closeSocket(void *session, curl_socket_t socket)
{
    auto *self = static_cast<CurlSession *>(session);
    {
        // Forgotten before it is closed, so that a stop never shuts down a number reused.
        const std::lock_guard lock(self->m_socketLock);
        std::erase(self->m_sockets, socket);
    }
    return ::close(socket);
}

void CurlSession::shutDownSockets() noexcept
{
    const std::lock_guard lock(m_socketLock);
    for (const curl_socket_t socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

int CurlSession::onProgress(void *session, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // libcurl calls this at least about once a second, also while nothing arrives.
    return static_cast<CurlSession *>(session)->m_stop.stop_requested() ? 1 : 0;
}

void CurlSession::perform()
{
    const CURLcode code = tryPerform();
    if (code != CURLE_OK)
        fail(code);
}

CURLcode CurlSession::tryPerform()
{
    if (m_stop.stop_requested())
        return CURLE_ABORTED_BY_CALLBACK;
    m_errorText[0] = '\0';
    const CURLcode code = curl_easy_perform(m_curl);
    // A stop shows as a broken connection when it shut the socket down.
    if (code != CURLE_OK && m_stop.stop_requested())
        return CURLE_ABORTED_BY_CALLBACK;
    return code;
}

bool CurlSession::wasConnected() const
{
    // A new connection has a connect time; one kept open from an earlier transfer of this
    // handle has none, but a local port.
    curl_off_t connectTime = 0;
    long localPort = 0;
    curl_easy_getinfo(m_curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_easy_getinfo(m_curl, CURLINFO_LOCAL_PORT, &localPort);
    return connectTime > 0 || localPort > 0;
}

QString CurlSession::protocolName() const
{
    const char *scheme = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_SCHEME, &scheme);
    const QString name = QString::fromLatin1(scheme ? scheme : "").toUpper();
    if (name.startsWith(QLatin1String("HTTP")))
        return QStringLiteral("HTTP");
    if (name.startsWith(QLatin1String("SMTP")))
        return QStringLiteral("SMTP");
    return QStringLiteral("del protocollo atteso");
}

void CurlSession::fail(CURLcode code) const
{
    using Kind = NetError::Kind;
    switch (code) {
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED)
            throw NetError(Kind::Refused,
                           QStringLiteral("Connessione rifiutata da %1.").arg(m_server));
        throw NetError(Kind::Unreachable,
                       QStringLiteral("Impossibile collegarsi a %1.").arg(m_server));
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        throw NetError(Kind::HostUnknown,
                       QStringLiteral("Il server %1 non è stato trovato.").arg(m_server));
    case CURLE_OPERATION_TIMEDOUT: {
        // Both limits count from the start of the transfer; the connection's covers its
        // opening (for mail also the greeting and the login), the other the whole exchange.
        // A transfer that never got past the opening (libcurl notes no time before the
        // transfer proper) ran out of the shorter of the two; any later wait, of the
        // exchange's. Told by where libcurl stopped, not by the time measured, which a busy
        // machine stretches.
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(m_curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        const auto allowed =
            pretransfer == 0 ? std::min(m_connectTimeout, m_totalTimeout) : m_totalTimeout;
        throw NetError(Kind::Timeout, QStringLiteral("Tempo scaduto: %1 non ha risposto entro %2.")
                                          .arg(m_server, secondsText(allowed)));
    }
    case CURLE_ABORTED_BY_CALLBACK:
        throw NetError(Kind::Cancelled, QStringLiteral("Richiesta annullata."));
    case CURLE_WRITE_ERROR:
        if (m_tooLargeLimit >= 0)
            throw NetError(Kind::TooLarge,
                           QStringLiteral("La risposta di %1 supera il limite di %2 byte.")
                               .arg(m_server)
                               .arg(m_tooLargeLimit));
        break;
    case CURLE_GOT_NOTHING:
        throw NetError(Kind::Other,
                       QStringLiteral("Il server %1 ha chiuso la connessione senza rispondere.")
                           .arg(m_server));
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        throw NetError(Kind::Other,
                       QStringLiteral("La connessione con %1 si è interrotta.").arg(m_server));
    case CURLE_PEER_FAILED_VERIFICATION:
        throw NetError(Kind::Insecure,
                       QStringLiteral("Il certificato del server %1 non è valido.").arg(m_server));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        throw NetError(
            Kind::Insecure,
            QStringLiteral("Impossibile stabilire una connessione sicura con %1.").arg(m_server));
    case CURLE_LOGIN_DENIED:
        throw NetError(Kind::LoginRefused,
                       QStringLiteral("Il server %1 ha rifiutato il nome utente o la password.")
                           .arg(m_server));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        // Once connected, these mean that what came back is not the protocol's (libcurl
        // reports random bytes for an HTTP reply as an unsupported protocol).
        if (wasConnected())
            throw NetError(Kind::Other,
                           QStringLiteral("La risposta di %1 non è valida: non è una risposta %2.")
                               .arg(m_server, protocolName()));
        if (code == CURLE_WEIRD_SERVER_REPLY)
            break;
        [[fallthrough]];
    case CURLE_URL_MALFORMAT:
        throw NetError(Kind::BadAddress,
                       QStringLiteral("L'indirizzo del server %1 non è valido.").arg(m_server));
    default:
        break;
    }
    const QString detail = m_errorText[0] ? QString::fromLocal8Bit(m_errorText)
                                          : QString::fromUtf8(curl_easy_strerror(code));
    throw NetError(Kind::Other, QStringLiteral("Errore di rete con %1: %2").arg(m_server, detail));
}

} // namespace platform::net
