/*
 * Computes SHA-1 digests, either raw or as upper-case hex of a text's Windows-1252 bytes.
 */
#include "Sha1.h"

#include "platform/text/Cp1252.h"

#include <QCryptographicHash>

namespace desk::common {

QByteArray sha1Digest(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

QString sha1Hex(const QString &text)
{
    // Upper case keeps the same text form as the stored keys.
    return QString::fromLatin1(sha1Digest(platform::text::encodeCp1252(text)).toHex().toUpper());
}

} // namespace desk::common
