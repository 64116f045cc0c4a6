/*
 * Builds the server's Windows paths from zero-padded agency and listing folders joined by
 * backslashes.
 */
#include "platform/exchange/PortalServerPaths.h"

namespace platform::exchange {

namespace {

QString padded(qint64 value, int digits)
{
    // Pads with leading zeros to at least `digits` and keeps longer values whole: 42 with 4 gives
    // "0042", and 123456 gives "123456".
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

} // namespace

QString PortalServerPaths::agencyFolder(qint64 agencyId)
{
    return padded(agencyId, 4);
}

QString PortalServerPaths::listingFolder(qint64 portalListingId)
{
    return padded(portalListingId, 8);
}

QString PortalServerPaths::mediaFile(qint64 agencyId, const QString &fileName)
{
    // listingFolder(0) yields "00000000", the shared media folder.
    return agencyFolder(agencyId) + QLatin1Char('\\') + listingFolder(0) + QLatin1Char('\\') +
           fileName;
}

QString PortalServerPaths::xmlFile(qint64 agencyId, qint64 portalListingId,
                                   const QString &xmlFileName)
{
    return agencyFolder(agencyId) + QLatin1Char('\\') + listingFolder(portalListingId) +
           QLatin1Char('\\') + xmlFileName;
}

} // namespace platform::exchange
