/*
 * Turns the portal's login reply into an AgencyLogin: the text is split at "|" and fields are read
 * by 1-based position. A missing field reads as empty, and numbers fall back to 0. For example,
 * "12|N|Casa" gives id 12, import done, name "Casa" and 0 listings.
 */
#include "platform/exchange/AgencyLogin.h"

#include <QStringList>

namespace platform::exchange {

qint64 portalInteger(const QString &text, qint64 fallback)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 12 " gives 12, while "" or "x" give the fallback.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

AgencyLogin AgencyLogin::parse(const QString &replyText)
{
    const QStringList fields = replyText.split(QLatin1Char('|'));
    const auto field = [&fields](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };
    AgencyLogin login;
    login.agencyId = portalInteger(field(1));
    login.importFlag = field(2);
    login.agencyName = field(3);
    login.maximumListings = portalInteger(field(4));
    return login;
}

} // namespace platform::exchange
