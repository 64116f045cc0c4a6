#include "desk/common/GatewayPassword.h"

#include "desk/common/StoredPassword.h"

namespace desk::common {

QString toStoredGatewayPassword(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    return QLatin1String(kGatewayPasswordMark) + toStoredPassword(plain);
}

QString gatewayPasswordFromStored(const QString &stored)
{
    const QString value = stored.trimmed();
    if (!value.startsWith(QLatin1String(kGatewayPasswordMark)))
        return value;
    return fromStoredPassword(value.mid(int(qstrlen(kGatewayPasswordMark))));
}

} // namespace desk::common
