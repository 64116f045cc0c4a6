#include "desk/updates/ExchangeLink.h"

#include "desk/common/SetupSettings.h"
#include "desk/common/SystemPaths.h"
#include "desk/updates/WaitWindowScope.h"
#include "platform/exchange/ExchangeWire.h"

namespace desk::updates {

using platform::exchange::ExchangeClient;
using platform::exchange::ExchangeReply;

ExchangeLink::ExchangeLink(const QString &programFolder, quint16 scrambleKey, QObject *parent)
    : QObject(parent), m_programFolder(programFolder), m_client(scrambleKey)
{
    connect(&m_client, &ExchangeClient::statusChanged, this,
            [this](const QString &status) { m_log.append(status); });
}

ExchangeReply ExchangeLink::remoteTransaction(const QString &command)
{
    const QString name = platform::exchange::commandName(command);
    const auto failed = [&](const QString &reason) {
        m_log.setStatus(name + QStringLiteral(" non riuscita (errore ") + reason +
                        QLatin1Char(')'));
        return ExchangeReply();
    };
    if (m_busy)
        return failed(QStringLiteral("è già in corso un altro collegamento remoto"));
    m_busy = true;
    struct Idle {
        bool &busy;
        ~Idle() { busy = false; }
    } idle{m_busy};

    WaitWindowScope wait;
    m_log.append(name + QStringLiteral(" in corso..."));

    const common::SetupSettings settings = common::SetupSettings::read(m_programFolder);
    const platform::exchange::ExchangeEndpoint endpoint{
        settings.exchangeHost, quint16(settings.exchangePort),
        m_shortTimeoutMode ? kShortTimeoutMs : settings.exchangeTimeoutMs};
    try {
        m_client.setTransferFolder(common::privateTempFolder());
    } catch (const common::SystemPathError &error) {
        return failed(error.message());
    }

    const ExchangeClient::Result result = m_client.exchange(command, endpoint);
    switch (result.outcome) {
    case ExchangeClient::Outcome::ConnectFailed:
        m_log.append(QStringLiteral("Impossibile connettersi (errore ") + result.error +
                     QLatin1Char(')'));
        return ExchangeReply();
    case ExchangeClient::Outcome::Failed:
        return failed(result.error);
    case ExchangeClient::Outcome::Completed:
        break;
    }
    m_log.append(name + QStringLiteral(" completata"));
    return result.reply;
}

} // namespace desk::updates
