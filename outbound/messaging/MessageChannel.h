#pragma once

#include "outbound/messaging/OutgoingMessage.h"

#include <QString>

namespace outbound::messaging {

// The way a sending run's messages go: the mail server, or the SMS gateway.
class MessageChannel {
public:
    virtual ~MessageChannel() = default;
    // Prepares the run (connects, asks for the credit). Returns the message that ends the
    // run before its first message, or an empty text when sending may start.
    virtual QString open() = 0;
    // Sends one message; throws std::exception with the text for the user when it did not go.
    virtual void send(const OutgoingMessage &message) = 0;
    virtual void close() noexcept = 0;
};

} // namespace outbound::messaging
