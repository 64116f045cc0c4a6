#pragma once

#include "platform/net/FormField.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpResponse.h"

#include <QByteArray>

#include <stop_token>

namespace platform::net {

class CurlSession;

// A small HTTP client. Each call is one exchange on a connection of its own; it blocks the
// calling thread until the reply is complete, a time-out passes or `stop` is requested, so
// the windows call it from a worker thread. No Qt event loop and no GUI are involved; one
// client may be used from several threads at once.
//
// Failures throw NetError with an Italian text: refused or failed connection, unknown host,
// time-out, a status the options do not accept, a reply too large, a cancelled request.
class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});

    const HttpOptions &options() const { return m_options; }

    // GET of `url`, which must be fully encoded already: its bytes go on the wire unchanged.
    HttpResponse get(const QByteArray &url, std::stop_token stop = {}) const;

    // POST of a multipart/form-data body (RFC 7578) to `url`: one part per field, in order,
    // each with only its Content-Disposition header naming the field; the boundary is chosen
    // here and stated in the request's content type.
    HttpResponse postForm(const QByteArray &url, const FormFields &fields,
                          std::stop_token stop = {}) const;

private:
    HttpResponse exchange(CurlSession &session) const;

    HttpOptions m_options;
};

} // namespace platform::net
