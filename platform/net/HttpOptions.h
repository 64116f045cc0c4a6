#pragma once

#include <QtGlobal>

#include <chrono>

namespace platform::net {

// How one HTTP exchange is made. Requests always go straight to the server: proxy settings of
// the environment are ignored, as the services we talk to are reached directly.
struct HttpOptions {
    // Time allowed to open the connection, and for the whole exchange (connection included).
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds totalTimeout{120000};
    // A 3xx reply is returned (or refused) as it is unless redirects are followed.
    bool followRedirects = false;
    // Statuses outside 200-299 throw NetError (Kind::HttpStatus) unless this is set.
    bool acceptAnyStatus = false;
    // A reply body beyond this size ends the exchange with NetError (Kind::TooLarge), so that
    // an odd server cannot fill the memory.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
};

} // namespace platform::net
