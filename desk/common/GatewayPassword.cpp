/*
 * Turns a gateway password into its kept form, the mark followed by the stored-password form, and
 * back again, while an unmarked value reads as it stands.
 */
#include "desk/common/GatewayPassword.h"

#include "desk/common/StoredPassword.h"

namespace desk::common {

QString toStoredGatewayPassword(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    return QString::fromLatin1(kGatewayPasswordMark) + toStoredPassword(plain);
}

QString fromStoredGatewayPassword(const QString &stored)
{
    const QString mark = QString::fromLatin1(kGatewayPasswordMark);
    if (!stored.startsWith(mark)) {
        qsizetype end = stored.size();
        // Only spaces at the end go, as a padded column leaves them: "abc   " reads as "abc".
        while (end > 0 && stored.at(end - 1) == QLatin1Char(' '))
            --end;
        return stored.left(end);
    }
    return fromStoredPassword(stored.mid(mark.size()));
}

} // namespace desk::common
