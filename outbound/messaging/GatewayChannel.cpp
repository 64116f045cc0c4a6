/*
 * Wraps the HTTP SMS gateway as a message channel for a sending run. open() asks for the credit
 * and send() posts one SMS. Each call runs through runInBackground on a copy of the gateway, not
 * on the member itself. Replies become either no result or the user's Italian text through
 * failureText, which checkSent also uses for the text it throws.
 */
#include "outbound/messaging/GatewayChannel.h"

#include "desk/common/BackgroundCall.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/SetupSettings.h"

#include <stdexcept>
#include <utility>

namespace outbound::messaging {

GatewayChannel::GatewayChannel(platform::net::TCirloSMS gateway) : m_gateway(std::move(gateway)) {}

QString GatewayChannel::configuredAddress()
{
    // The settings file is read again on every call, so a change to it counts from the next run
    // on.
    return desk::common::SetupSettings::read(desk::common::mainWindowServices().programFolder())
        .smsGatewayAddress;
}

QString GatewayChannel::open()
{
    // The lambda captures a copy by value, so the background call uses neither this channel nor
    // its member.
    const platform::net::TCirloSMS gateway = m_gateway;
    const platform::net::TSmsResponse reply =
        desk::common::runInBackground([gateway] { return gateway.creditReply(); });
    // Any code other than "01" is a failure whatever Value holds. A non-empty text from open()
    // ends the run before its first message; an empty one means the run can go on.
    if (reply.Code != QLatin1String("01"))
        return failureText(reply);
    // Value is the credit here: 0 or less gives the exhausted-credit text.
    if (reply.Value <= 0)
        return QStringLiteral("Il credito su Cirlo è esaurito");
    return {};
}

QString GatewayChannel::failureText(const platform::net::TSmsResponse &response)
{
    if (response.Code == QLatin1String("99"))
        return QStringLiteral("Attenzione: username o password errata.");
    if (response.Code == QLatin1String("00")) {
        // Code "00" is no reply of the gateway's: either the page held none, or the exchange
        // failed and ErrorText says why ("Error: " + the network layer's Italian text).
        QString detail = response.ErrorText;
        if (detail.isEmpty())
            return QStringLiteral("Attenzione: la risposta del gateway SMS non contiene l'esito "
                                  "della richiesta.");
        // The 7-character "Error: " prefix is cut so only the network layer's text follows the
        // heading, e.g. "Error: Host not found" becomes "Host not found".
        if (detail.startsWith(QLatin1String("Error: ")))
            detail.remove(0, 7);
        return (response.notReached
                    ? QStringLiteral("Attenzione: impossibile collegarsi al gateway SMS.\n\n")
                    : QStringLiteral("Attenzione: la comunicazione con il gateway SMS non è "
                                     "riuscita.\n\n")) +
               detail;
    }
    // Any other code is shown as it came, with the gateway's text after a comma.
    return QStringLiteral("Attenzione: Codice di errore: ") + response.Code + QLatin1Char(',') +
           response.ErrorText;
}

void GatewayChannel::checkSent(const platform::net::TSmsResponse &response)
{
    if (response.Code != QLatin1String("01"))
        throw std::runtime_error(failureText(response).toStdString());
    // Unlike in open(), Value must be 0 here. Code "01" with any other Value means the gateway
    // answered but did not forward the message.
    if (response.Value != 0)
        throw std::runtime_error("Attenzione: il messaggio non è stato inoltrato.");
}

void GatewayChannel::send(const OutgoingMessage &message)
{
    const platform::net::TCirloSMS gateway = m_gateway;
    const platform::net::TSms sms = message.sms;
    checkSent(desk::common::runInBackground([gateway, sms] { return gateway.sendSms(sms); }));
}

} // namespace outbound::messaging
