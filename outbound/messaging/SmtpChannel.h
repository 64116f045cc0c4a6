#pragma once

#include "outbound/messaging/MessageChannel.h"

#include "platform/net/SmtpSession.h"

namespace outbound::messaging {

// A run's messages over one connection to the mail server (e-mail, and SMS by e-mail).
class SmtpChannel : public MessageChannel {
public:
    explicit SmtpChannel(const platform::net::SmtpSettings &settings);
    QString open() override;
    void send(const OutgoingMessage &message) override;
    void close() noexcept override;

private:
    platform::net::SmtpSession m_session;
};

} // namespace outbound::messaging
