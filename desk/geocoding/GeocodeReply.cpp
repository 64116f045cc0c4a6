/*
 * Reads the latitude and the longitude out of a plain-text geocoding reply by scanning it line by
 * line for two markers. A helper reads the signed integer after each marker, and the scan stops at
 * the first line that holds the longitude marker.
 */
#include "desk/geocoding/GeocodeReply.h"

#include <QByteArrayView>

#include <limits>

namespace desk::geocoding {

namespace {

// The whole number after `marker` on `line` up to the next "&"; 0 when any of it is missing.
qint32 valueAfter(QByteArrayView line, qsizetype markerAt, QByteArrayView marker)
{
    const qsizetype start = markerAt + marker.size();
    const qsizetype end = line.indexOf('&', start);
    if (end < 0)
        return 0;
    // For "latitude_e6=45464210&..." the slice is "45464210"; an empty slice, as in
    // "latitude_e6=&", yields 0.
    QByteArrayView digits = line.sliced(start, end - start);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits = digits.sliced(1);
    }
    // Ten digits at most keep the sum within 64 bits. The 32-bit range is checked after the sign
    // is applied, so "-2147483648" is accepted while "2147483648" gives 0.
    if (digits.isEmpty() || digits.size() > 10)
        return 0;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(value);
}

} // namespace

GeocodeReply GeocodeReply::parse(const QByteArray &body)
{
    static constexpr QByteArrayView kLatitude("latitude_e6=");
    static constexpr QByteArrayView kLongitude("longitude_e6=");

    GeocodeReply reply;
    const QByteArrayView text(body);
    qsizetype start = 0;
    // The test uses <= so that the last line is read even when it is empty or has no terminator;
    // an empty body is read as one empty line.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArrayView line = text.sliced(start, end - start);

        if (const qsizetype at = line.indexOf(kLatitude); at >= 0)
            reply.m_latitude = valueAfter(line, at, kLatitude);
        if (const qsizetype at = line.indexOf(kLongitude); at >= 0) {
            reply.m_longitude = valueAfter(line, at, kLongitude);
            break;
        }

        // A CR directly followed by LF is one break, so the LF does not start an extra empty line.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return reply;
}

} // namespace desk::geocoding
