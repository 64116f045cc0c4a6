/*
 * Carries a run's messages over one SMTP session. open connects, and turns a network error into a
 * message text, which is empty when the connection succeeds. send adds the listing photo to a copy
 * of each mail and hands the copy to the session. close ends the session.
 */
#include "outbound/messaging/SmtpChannel.h"

#include "desk/common/BackgroundCall.h"
#include "desk/media/PhotoForMail.h"

#include "platform/net/NetError.h"

namespace outbound::messaging {

SmtpChannel::SmtpChannel(const platform::net::SmtpSettings &settings) : m_session(settings) {}

QString SmtpChannel::open()
{
    try {
        desk::common::runInBackground([this] { m_session.connect(); });
    } catch (const platform::net::NetError &error) {
        return QStringLiteral("Impossibile collegarsi al server SMTP per l'invio dei messaggi"
                              "\r\r") +
               error.message();
    }
    return {};
}

void SmtpChannel::send(const OutgoingMessage &message)
{
    // The message is copied, so the photo can be attached without changing the caller's message.
    platform::net::MailMessage mail = message.mail;
    const desk::media::PhotoForMail photo(message.photoPath);
    if (!photo.path().isEmpty())
        mail.attachments = {{photo.path(), photo.attachmentName()}};
    desk::common::runInBackground([this, &mail] { m_session.send(mail); });
}

void SmtpChannel::close() noexcept
{
    m_session.close();
}

} // namespace outbound::messaging
