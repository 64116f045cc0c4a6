#pragma once

#include "outbound/messaging/MessageChannel.h"

#include "platform/net/TCirloSMS.h"

namespace outbound::messaging {

// A run's SMS through the HTTP gateway. open() asks for the credit: none ends the run before
// its first message, and so does a query that failed, with what went wrong.
class GatewayChannel : public MessageChannel {
public:
    explicit GatewayChannel(platform::net::TCirloSMS gateway);
    QString open() override;
    void send(const OutgoingMessage &message) override;
    void close() noexcept override {}

    // The gateway's address: "Gateway SMS" in [Connessione] of Setup.ini in the program
    // folder, else the build's.
    static QString configuredAddress();
    // Throws std::runtime_error with the user's text when the reply is not "sent".
    static void checkSent(const platform::net::TSmsResponse &response);
    // The user's text for a reply whose code is not "01": refused credentials, a gateway not
    // reached, an exchange that failed, a page without a reply, or the gateway's own code.
    static QString failureText(const platform::net::TSmsResponse &response);

private:
    platform::net::TCirloSMS m_gateway;
};

} // namespace outbound::messaging
