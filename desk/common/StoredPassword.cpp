#include "StoredPassword.h"

#include "BuildSettings.h"
#include "platform/exchange/Scrambler.h"
#include "platform/text/Cp1252.h"

#include <QByteArray>

namespace desk::common {

QString toStoredPassword(const QString &plain)
{
    const QByteArray bytes = platform::text::encodeCp1252(plain);
    return QString::fromLatin1(
        platform::exchange::scrambleText(bytes, build::scrambleKey).toBase64());
}

std::optional<QString> tryFromStoredPassword(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    // Anything outside ASCII cannot be Base64; checking here keeps toLatin1 from folding it.
    for (QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    // One character beyond a group of four cannot encode a byte; Qt would ignore it.
    if (trimmed.size() % 4 == 1)
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return platform::text::decodeCp1252(
        platform::exchange::unscrambleText(decoded.decoded, build::scrambleKey));
}

QString fromStoredPassword(const QString &stored)
{
    return tryFromStoredPassword(stored).value_or(QString());
}

} // namespace desk::common
