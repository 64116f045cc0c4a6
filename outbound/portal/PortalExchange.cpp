#include "outbound/portal/PortalExchange.h"

#include "desk/common/MainWindowServices.h"
#include "desk/common/SystemPaths.h"
#include "platform/exchange/PortalCommand.h"

#include <QFile>
#include <QFileInfo>

namespace outbound::portal {

using platform::exchange::CommandFieldError;
using platform::exchange::PortalCommand;

platform::exchange::ExchangeReply PortalExchange::send(const QString &command)
{
    return desk::common::mainWindowServices().remoteTransaction(command);
}

bool PortalExchange::receive(const QString &serverFile, const QString &localFile, qint64 maxBytes)
{
    QString command;
    try {
        command = PortalCommand::riceviFile(serverFile, localFile);
    } catch (const CommandFieldError &) {
        return false;
    }
    if (!send(command).succeeded())
        return false;
    if (QFileInfo(localFile).size() > maxBytes) {
        QFile::remove(localFile);
        return false;
    }
    return true;
}

bool PortalExchange::upload(const QString &localFile, const QString &serverFile)
{
    try {
        return send(PortalCommand::sendFile(localFile, serverFile)).succeeded();
    } catch (const CommandFieldError &) {
        return false;
    }
}

PortalTempFile::PortalTempFile(const QString &suffix) : m_path(desk::common::createTempFile(suffix))
{
}

PortalTempFile::~PortalTempFile()
{
    QFile::remove(m_path);
}

} // namespace outbound::portal
