#pragma once

#include <QByteArray>
#include <QString>

namespace desk::common {

// The SHA-1 digest (FIPS 180-1) of a byte string: 20 bytes. Never fails.
QByteArray sha1Digest(const QByteArray &data);

// The SHA-1 digest of the text's Windows-1252 bytes as 40 upper-case hexadecimal digits.
// The geocoding cache keys (GOOGLE_MAPS.IMPRONTA) are stored in this form, so it must not
// change. Throws platform::text::EncodingError when the text holds a character outside
// Windows-1252 (its digest would not match the stored keys).
QString sha1Hex(const QString &text);

} // namespace desk::common
