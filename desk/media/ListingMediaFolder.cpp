#include "desk/media/ListingMediaFolder.h"

namespace desk::media {

QString listingMediaFolder(const QString &photoFolder, qint64 listingId)
{
    QString folder = photoFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("%1/").arg(listingId, 8, 10, QLatin1Char('0'));
}

} // namespace desk::media
