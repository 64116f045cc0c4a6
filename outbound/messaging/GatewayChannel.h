#pragma once

#include "outbound/messaging/MessageChannel.h"

#include "platform/net/TCirloSMS.h"

namespace outbound::messaging {

// A run's SMS through the HTTP gateway. open() asks for the credit: none (or a failed
// query) ends the run before its first message.
class GatewayChannel : public MessageChannel {
public:
    explicit GatewayChannel(platform::net::TCirloSMS gateway);
    QString open() override;
    void send(const OutgoingMessage &message) override;
    void close() noexcept override {}

    // The gateway's address: the setting "Connessione/Gateway SMS", else the build's.
    static QString configuredAddress();
    // Throws std::runtime_error with the user's text when the reply is not "sent".
    static void checkSent(const platform::net::TSmsResponse &response);

private:
    platform::net::TCirloSMS m_gateway;
};

} // namespace outbound::messaging
