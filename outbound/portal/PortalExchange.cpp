#include "outbound/portal/PortalExchange.h"

#include "desk/common/MainWindowServices.h"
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

PortalTempFile::PortalTempFile(const QString &suffix) : m_path(desk::common::createTempFile(suffix))
{
}

PortalTempFile::~PortalTempFile()
{
    QFile::remove(m_path);
}

} // namespace outbound::portal
