#include "outbound/messaging/GatewayChannel.h"

#include "desk/common/BackgroundCall.h"

#include "desk/common/FormStorage.h"

#include "BuildSettings.h"

#include <QSettings>

#include <stdexcept>
#include <utility>

namespace outbound::messaging {

GatewayChannel::GatewayChannel(platform::net::TCirloSMS gateway) : m_gateway(std::move(gateway)) {}

QString GatewayChannel::configuredAddress()
{
    const auto settings = desk::common::FormStorage::openSettings();
    const QString address =
        settings->value(QStringLiteral("Connessione/Gateway SMS")).toString().trimmed();
    return address.isEmpty() ? QString::fromUtf8(build::smsGatewayUrl) : address;
}

QString GatewayChannel::open()
{
    const platform::net::TCirloSMS gateway = m_gateway;
    const int credit = desk::common::runInBackground([gateway] { return gateway.getCredit(); });
    if (credit <= 0)
        return QStringLiteral("Il credito su Cirlo è esaurito");
    return {};
}

void GatewayChannel::checkSent(const platform::net::TSmsResponse &response)
{
    if (response.Code == QLatin1String("99"))
        throw std::runtime_error("Attenzione: username o password errata.");
    if (response.Code != QLatin1String("01"))
        throw std::runtime_error((QStringLiteral("Attenzione: Codice di errore: ") + response.Code +
                                  QLatin1Char(',') + response.ErrorText)
                                     .toStdString());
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
