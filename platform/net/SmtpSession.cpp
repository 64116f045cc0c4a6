#include "platform/net/SmtpSession.h"

#include "platform/net/CurlSession.h"
#include "platform/net/MimeComposer.h"
#include "platform/net/NetError.h"

#include <QFile>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::net {

namespace {

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

size_t readUpload(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<Upload *>(source);
    const size_t left = size_t(upload->data.size() - upload->offset);
    const size_t bytes = std::min(left, size * count);
    std::memcpy(buffer, upload->data.constData() + upload->offset, bytes);
    upload->offset += qsizetype(bytes);
    return bytes;
}

size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// libcurl hands every reply line of the server to the header callback: the last one is kept
// for the messages (the server's own words when it refuses), capped and without controls.
size_t keepReplyLine(char *data, size_t size, size_t count, void *target)
{
    constexpr qsizetype kMaxReplyText = 200;
    const size_t bytes = size * count;
    QString line =
        QString::fromUtf8(data, qsizetype(qMin<size_t>(bytes, 2 * kMaxReplyText))).trimmed();
    for (QChar &c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    if (!line.isEmpty())
        *static_cast<QString *>(target) = line.left(kMaxReplyText);
    return bytes;
}

long wholeSeconds(std::chrono::milliseconds time)
{
    return std::max(1L, long((time.count() + 999) / 1000));
}

QByteArray serverUrl(const SmtpSettings &settings)
{
    QUrl url;
    url.setScheme(settings.port == 465 ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(settings.host.trimmed(), QUrl::StrictMode);
    url.setPort(settings.port > 0 ? settings.port : 25);
    if (!url.isValid() || url.host().isEmpty())
        throw NetError(
            NetError::Kind::BadAddress,
            QStringLiteral("Il nome del server SMTP \"%1\" non è valido.").arg(settings.host));
    return url.toEncoded();
}

} // namespace

SmtpSession::SmtpSession(SmtpSettings settings, std::stop_token stop)
    : m_settings(std::move(settings)), m_stop(std::move(stop))
{
}

SmtpSession::~SmtpSession()
{
    close();
}

void SmtpSession::connect()
{
    if (m_connected)
        return;
    m_session = std::make_unique<CurlSession>(serverUrl(m_settings), "smtp,smtps",
                                              m_settings.connectTimeout, m_settings.exchangeTimeout,
                                              m_stop);
    CURL *curl = m_session->handle();
    // A login never goes in the clear: with a user name the session is secure or does not
    // start (a server without STARTTLS, or one whose offer was stripped on the way, is
    // refused before the password is sent). Without one, plain SMTP where TLS is not offered.
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(m_settings.user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // Every wait for a reply within the exchange time-out too (libcurl's own is 120 s).
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     wholeSeconds(m_settings.exchangeTimeout));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &keepReplyLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_lastReply);
    if (!m_settings.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_settings.caFile).constData());
    if (!m_settings.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_settings.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_settings.password.toUtf8().constData());
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    // A NOOP after the greeting, EHLO, STARTTLS and login: the connection is known to work,
    // and it stays open in the handle for the messages.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    try {
        perform("NOOP");
    } catch (...) {
        abandon();
        throw;
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    m_connected = true;
}

void SmtpSession::send(const MailMessage &message, const QDateTime &date)
{
    Upload upload{MimeComposer::compose(message, date), 0};
    connect();
    CURL *curl = m_session->handle();
    curl_slist *recipients = nullptr;
    const auto freeRecipients = qScopeGuard([&recipients] { curl_slist_free_all(recipients); });
    for (const QList<MailAddress> *list : {&message.to, &message.cc})
        for (const MailAddress &m : *list)
            recipients =
                curl_slist_append(recipients, ('<' + m.address.toUtf8() + '>').constData());
    const QByteArray from = '<' + message.from.address.toUtf8() + '>';
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    const auto reset = qScopeGuard([curl] {
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    });
    try {
        perform("DATA");
    } catch (...) {
        // After a failure midway the server's state is unknown: the next message starts on a
        // new connection, and this one ends without a goodbye the server may never answer.
        abandon();
        throw;
    }
}

void SmtpSession::perform(const char *what)
{
    m_lastReply.clear();
    const CURLcode code = m_session->tryPerform();
    if (code == CURLE_OK)
        return;
    const QString detail = m_session->errorText();
    const QString server = m_session->server();
    if (code == CURLE_USE_SSL_FAILED && !m_settings.user.isEmpty())
        throw NetError(NetError::Kind::Insecure,
                       QStringLiteral("Il server SMTP %1 non offre una connessione sicura "
                                      "(STARTTLS): il nome utente e la password non vengono "
                                      "inviati in chiaro e nessun messaggio è stato spedito. "
                                      "Usare la porta 465 o un server che offra STARTTLS.")
                           .arg(server));
    // libcurl reports a refused command as a send error (or, after the message, as an odd
    // reply); its text names the command and the server's code.
    const bool refused =
        (code == CURLE_SEND_ERROR && (detail.startsWith(QLatin1String("MAIL failed")) ||
                                      detail.startsWith(QLatin1String("RCPT failed")) ||
                                      detail.startsWith(QLatin1String("DATA failed")))) ||
        (code == CURLE_WEIRD_SERVER_REPLY && qstrcmp(what, "DATA") == 0);
    if (refused) {
        QString reason = detail;
        if (detail.startsWith(QLatin1String("RCPT")))
            reason = QStringLiteral("destinatario rifiutato, %1").arg(detail);
        else if (detail.startsWith(QLatin1String("MAIL")))
            reason = QStringLiteral("mittente rifiutato, %1").arg(detail);
        else if (!detail.isEmpty())
            reason = QStringLiteral("messaggio rifiutato, %1").arg(detail);
        else
            reason = QStringLiteral("messaggio rifiutato, %1").arg(refusalReply(code));
        throw NetError(NetError::Kind::MailRefused,
                       QStringLiteral("Il server SMTP %1 non ha accettato il messaggio (%2).")
                           .arg(server, reason));
    }
    m_session->fail(code);
}

QString SmtpSession::refusalReply(int curlCode) const
{
    // libcurl leaves no text of its own for a refusal at the end of the message.
    long reply = 0;
    curl_easy_getinfo(m_session->handle(), CURLINFO_RESPONSE_CODE, &reply);
    if (!m_lastReply.isEmpty() && reply > 0 && m_lastReply.startsWith(QString::number(reply)))
        return QStringLiteral("il server ha risposto \"%1\"").arg(m_lastReply);
    const QString curlText = QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode)));
    return reply > 0 ? QStringLiteral("codice di risposta %1, %2").arg(reply).arg(curlText)
                     : curlText;
}

void SmtpSession::close() noexcept
{
    // Cleaning up the handle says QUIT on the open connection.
    m_session.reset();
    m_connected = false;
}

void SmtpSession::abandon() noexcept
{
    if (m_session)
        m_session->abandonConnection();
    close();
}

void SmtpSession::test(const SmtpSettings &settings, std::stop_token stop)
{
    SmtpSession session(settings, std::move(stop));
    session.connect();
    session.close();
}

} // namespace platform::net
