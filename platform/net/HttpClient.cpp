/*
 * Runs HTTP GETs and multipart POSTs through one CurlSession per call. get() and postForm() each
 * build the session and set their method options, then hand it to exchange(). exchange() sets
 * redirects and the body receiver, performs the transfer, reads the status and turns a refused
 * status into NetError. The receiver caps the body at maxBodyBytes through the session's
 * refuseTooLarge().
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlSession.h"
#include "platform/net/NetError.h"

#include <QScopeGuard>

#include <utility>

namespace platform::net {

namespace {

// The write target for libcurl. It lives on exchange()'s stack, so it is valid only while
// perform() runs.
struct Receiver {
    CurlSession *session = nullptr;
    QByteArray body;
    qint64 limit = 0;
};

size_t receive(char *data, size_t size, size_t count, void *target)
{
    auto *receiver = static_cast<Receiver *>(target);
    const size_t bytes = size * count;
    // With a limit of 100 bytes, 90 already held and a chunk of 20, the total of 110 is refused.
    // Returning 0 instead of the chunk's size makes libcurl abort the transfer. The recorded limit
    // lets perform() report the size instead.
    if (receiver->body.size() + static_cast<qint64>(bytes) > receiver->limit) {
        receiver->session->refuseTooLarge(receiver->limit);
        return 0;
    }
    receiver->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

} // namespace

HttpClient::HttpClient(HttpOptions options) : m_options(std::move(options)) {}

HttpResponse HttpClient::get(const QByteArray &url, std::stop_token stop) const
{
    CurlSession session(url, "http,https", m_options.connectTimeout, m_options.totalTimeout,
                        std::move(stop));
    curl_easy_setopt(session.handle(), CURLOPT_HTTPGET, 1L);
    return exchange(session);
}

HttpResponse HttpClient::postForm(const QByteArray &url, const FormFields &fields,
                                  std::stop_token stop) const
{
    CurlSession session(url, "http,https", m_options.connectTimeout, m_options.totalTimeout,
                        std::move(stop));
    CURL *curl = session.handle();
    curl_mime *mime = curl_mime_init(curl);
    // The guards free the MIME body and the header list when the function leaves, after perform(),
    // whether it returned or threw.
    const auto freeMime = qScopeGuard([mime] { curl_mime_free(mime); });
    for (const FormField &field : fields) {
        curl_mimepart *part = curl_mime_addpart(mime);
        curl_mime_name(part, field.name.constData());
        curl_mime_data(part, field.value.constData(), size_t(field.value.size()));
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    // No "Expect: 100-continue" round trip: small forms go in one piece.
    curl_slist *headers = curl_slist_append(nullptr, "Expect:");
    const auto freeHeaders = qScopeGuard([headers] { curl_slist_free_all(headers); });
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    return exchange(session);
}

HttpResponse HttpClient::exchange(CurlSession &session) const
{
    Receiver receiver{&session, {}, m_options.maxBodyBytes};
    CURL *curl = session.handle();
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, m_options.followRedirects ? 1L : 0L);
    // Takes effect only when followRedirects is set.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    session.perform();

    long status = 0;
    // Read only after a successful perform(); a failed transfer has already thrown.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response{static_cast<int>(status), std::move(receiver.body)};
    if (!m_options.acceptAnyStatus && !response.isSuccess()) {
        // The body is moved into the error, so the caller can still inspect the server's reply to
        // a refused status.
        throw NetError(NetError::Kind::HttpStatus,
                       QStringLiteral("Il server %1 ha risposto con il codice HTTP %2.")
                           .arg(session.server())
                           .arg(response.status),
                       response.status, std::move(response.body));
    }
    return response;
}

} // namespace platform::net
