#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::exchange {

// Where the exchange server listens and how long the client waits for it: the time-out serves
// for the connection and for every read (a line of a reply, a piece of a file), in ms.
struct ExchangeEndpoint {
    QString host;
    quint16 port = 10110;
    int timeoutMs = 300000;
};

} // namespace platform::exchange
