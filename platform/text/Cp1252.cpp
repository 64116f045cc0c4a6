/*
 * Converts between UTF-16 text and Windows-1252 bytes, one byte for each UTF-16 unit. Units below
 * 0x80 and from 0xA0 to 0xFF keep their value. The 32 bytes in between go through a table indexed
 * by byte minus 0x80. Encoding stops at the first unit that has no byte; the throwing form turns
 * that position into an Italian message that names the whole character.
 */
#include "Cp1252.h"

#include <array>

namespace platform::text {

namespace {

// Bytes 0x80..0x9F; the rest of the code page is identical to Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int encodeChar(char16_t c)
{
    // Returns the byte value, or -1. A surrogate half is never in the table, so any character
    // beyond U+FFFF fails at its first half.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString describe(const QString &text, qsizetype pos)
{
    const QString shown = characterAt(text, pos);
    // The hex is upper-case and padded to at least four digits: code 0x3A9 shows as 03A9, and
    // 0x1F600 as 1F600.
    const char32_t code = shown.size() == 2 ? QChar::surrogateToUcs4(shown.at(0), shown.at(1))
                                            : char32_t(shown.at(0).unicode());
    return QStringLiteral("Il carattere «%1» (U+%2) non può essere memorizzato: sono ammessi "
                          "solo i caratteri dell'alfabeto occidentale (Windows-1252).")
        .arg(shown)
        .arg(QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

} // namespace

QString characterAt(const QString &text, qsizetype position)
{
    // A high surrogate at the very end has no partner and is shown alone.
    const bool pair = text.at(position).isHighSurrogate() && position + 1 < text.size();
    return text.mid(position, pair ? 2 : 1);
}

EncodingError::EncodingError(const QString &message, qsizetype position)
    : std::runtime_error(message.toStdString()), m_position(position)
{
}

bool tryEncodeCp1252(const QString &text, QByteArray *out, qsizetype *badPosition)
{
    // One byte for each UTF-16 unit, so the length is known up front. `out` is written only on
    // success, and `badPosition` only on failure.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeChar(text.at(i).unicode());
        if (b < 0) {
            if (badPosition)
                *badPosition = i;
            return false;
        }
        bytes[i] = char(b);
    }
    if (out)
        *out = std::move(bytes);
    return true;
}

QByteArray encodeCp1252(const QString &text)
{
    QByteArray bytes;
    qsizetype bad = -1;
    if (!tryEncodeCp1252(text, &bytes, &bad))
        throw EncodingError(describe(text, bad), bad);
    return bytes;
}

bool isCp1252Text(const QString &text)
{
    for (QChar c : text) {
        if (encodeChar(c.unicode()) < 0)
            return false;
    }
    return true;
}

QString decodeCp1252(const char *data, qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        // No byte fails: every byte value has a character.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace platform::text
