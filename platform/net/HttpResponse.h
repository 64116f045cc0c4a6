#pragma once

#include <QByteArray>

namespace platform::net {

// A server's reply: the HTTP status and the body as received (no decoding).
struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool isSuccess() const { return status >= 200 && status < 300; }
};

} // namespace platform::net
