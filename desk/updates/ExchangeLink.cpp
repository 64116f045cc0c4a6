/*
 * Sends every exchange with the server through call(). call() refuses a second call while one
 * runs, ties the call to the network wait window and its "Annulla", builds the endpoint from
 * Setup.ini, and points the client's transfers at the private temporary folder. It then turns the
 * client's outcome into a reply and connection-log text. The three public calls differ only in the
 * name they log and the client method their lambda runs. The lambda captures the caller's
 * arguments by reference, which holds because call() runs it before it returns.
 */
#include "desk/updates/ExchangeLink.h"

#include "desk/common/SetupSettings.h"
#include "desk/common/SystemPaths.h"
#include "desk/common/TFormTransazioneRemota.h"
#include "desk/common/WaitWindowScope.h"
#include "platform/exchange/ExchangeWire.h"

#include <QScopeGuard>

namespace desk::updates {

using platform::exchange::ExchangeClient;
using platform::exchange::ExchangeReply;

ExchangeLink::ExchangeLink(const QString &programFolder, quint16 scrambleKey, QObject *parent)
    : QObject(parent), m_programFolder(programFolder), m_client(scrambleKey)
{
    // Every connection state the client reports becomes a log line for as long as the link lives.
    connect(&m_client, &ExchangeClient::statusChanged, this,
            [this](const QString &status) { m_log.append(status); });
}

ExchangeReply ExchangeLink::remoteTransaction(const QString &command)
{
    // Only the name that commandName() gives reaches the log and the status text, never the whole
    // command.
    return call(platform::exchange::commandName(command),
                [&](const platform::exchange::ExchangeEndpoint &endpoint) {
                    return m_client.exchange(command, endpoint);
                });
}

ExchangeReply ExchangeLink::receiveFile(const QString &serverFile, const QString &localFile,
                                        qint64 maxBytes)
{
    return call(QStringLiteral("RiceviFile"),
                [&](const platform::exchange::ExchangeEndpoint &endpoint) {
                    return m_client.receiveFile(serverFile, localFile, maxBytes, endpoint);
                });
}

ExchangeReply ExchangeLink::sendFile(const QString &localFile, const QString &serverFile)
{
    return call(QStringLiteral("SendFile"),
                [&](const platform::exchange::ExchangeEndpoint &endpoint) {
                    return m_client.sendFile(localFile, serverFile, endpoint);
                });
}

ExchangeReply ExchangeLink::call(
    const QString &name,
    const std::function<ExchangeClient::Result(const platform::exchange::ExchangeEndpoint &)>
        &exchange)
{
    const auto failed = [&](const QString &reason) {
        m_lastFailure = name + QStringLiteral(" non riuscita (errore ") + reason + QLatin1Char(')');
        m_log.setStatus(m_lastFailure);
        return ExchangeReply();
    };
    // Cleared first, so lastFailure() speaks of this call alone, even when the call is refused as
    // busy.
    m_lastFailure.clear();
    if (m_busy)
        return failed(QStringLiteral("è già in corso un altro collegamento remoto"));
    m_busy = true;
    // The destructor resets m_busy on every return below, including the failures and the
    // cancellations.
    struct Idle {
        bool &busy;
        ~Idle() { busy = false; }
    } idle{m_busy};

    common::WaitWindowScope wait;
    const auto cancelled = [&] {
        m_lastFailure = name + QStringLiteral(" annullata dall'utente");
        m_log.setStatus(m_lastFailure);
        ExchangeReply reply;
        reply.cancelled = true;
        return reply;
    };
    // "Annulla" ends the run of exchanges behind the window, not only the one under way.
    if (wait.window() && wait.window()->isCancelled())
        return cancelled();
    QMetaObject::Connection abort;
    // Pressing "Annulla" during this call cancels the client's exchange. The scope guard drops the
    // connection on every return, so a later wait window is never tied to the client twice.
    if (wait.window()) {
        abort = connect(wait.window(), &common::TFormTransazioneRemota::cancelRequested, &m_client,
                        &ExchangeClient::cancel);
    }
    const auto unhook = qScopeGuard([&abort] { QObject::disconnect(abort); });
    m_log.append(name + QStringLiteral(" in corso..."));

    // Read on each call, so a changed Setup.ini takes effect at the next exchange.
    const common::SetupSettings settings = common::SetupSettings::read(m_programFolder);
    const platform::exchange::ExchangeEndpoint endpoint{
        settings.exchangeHost, quint16(settings.exchangePort),
        m_shortTimeoutMode ? kShortTimeoutMs : settings.exchangeTimeoutMs};
    try {
        m_client.setTransferFolder(common::privateTempFolder());
    } catch (const common::SystemPathError &error) {
        return failed(error.message());
    }

    const ExchangeClient::Result result = exchange(endpoint);
    switch (result.outcome) {
    case ExchangeClient::Outcome::ConnectFailed:
        // Unlike the other failures, a refused connection becomes a line of the log, not only the
        // status text.
        m_lastFailure =
            QStringLiteral("Impossibile connettersi (errore ") + result.error + QLatin1Char(')');
        m_log.append(m_lastFailure);
        return ExchangeReply();
    case ExchangeClient::Outcome::Failed:
        return failed(result.error);
    case ExchangeClient::Outcome::Cancelled:
        return cancelled();
    case ExchangeClient::Outcome::Completed:
        break;
    }
    m_log.append(name + QStringLiteral(" completata"));
    return result.reply;
}

} // namespace desk::updates
