/*
 * Routes the portal's transfers through the main window's services, and its questions and errors
 * through the prompter. Also provides a temporary file scoped to one transfer. The failure helpers
 * test the reply's cancelled flag first, so a run the user broke off on the wait window ends
 * without a message and without the question to go on.
 */
#include "outbound/portal/PortalExchange.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/Prompter.h"
#include "desk/common/SystemPaths.h"

#include <QFile>

namespace outbound::portal {

platform::exchange::ExchangeReply PortalExchange::send(const QString &command)
{
    return desk::common::mainWindowServices().remoteTransaction(command);
}

platform::exchange::ExchangeReply PortalExchange::receive(const QString &serverFile,
                                                          const QString &localFile, qint64 maxBytes)
{
    return desk::common::mainWindowServices().receiveFile(serverFile, localFile, maxBytes);
}

platform::exchange::ExchangeReply PortalExchange::upload(const QString &localFile,
                                                         const QString &serverFile)
{
    return desk::common::mainWindowServices().sendFile(localFile, serverFile);
}

bool PortalExchange::askToGoOn(const QString &title, const QString &text)
{
    return desk::common::prompter().askYesNo(title, text, desk::common::Reply::Yes,
                                             desk::common::MessageIcon::Error);
}

void PortalExchange::tellFailure(const platform::exchange::ExchangeReply &reply,
                                 const QString &title, const QString &text)
{
    // A cancelled reply already reflects the user's choice, so no error dialog follows it.
    if (!reply.cancelled)
        desk::common::prompter().error(title, text);
}

bool PortalExchange::askToGoOnAfter(const platform::exchange::ExchangeReply &reply,
                                    const QString &title, const QString &text)
{
    // Short-circuits: when cancelled, the question is never asked and the answer is false, so the
    // run stops.
    return !reply.cancelled && askToGoOn(title, text);
}

PortalTempFile::PortalTempFile(const QString &suffix) : m_path(desk::common::createTempFile(suffix))
{
}

PortalTempFile::~PortalTempFile()
{
    // Runs on every exit from the transfer's scope, including a throw. If the file is already
    // gone, QFile::remove returns false and nothing else happens.
    QFile::remove(m_path);
}

} // namespace outbound::portal
