#pragma once

#include <QByteArray>
#include <QString>

namespace desk::geocoding {

// The addresses of the map service: the geocoding request, and the map page opened in the
// browser, by query or by coordinates. The base address (scheme and host) is a setting; the
// program passes build::mapServiceUrl, the tests their fake service.
//
// Addresses are returned as the bytes that go on the wire (QUrl::fromEncoded takes them as
// they are).
class MapServiceUrl {
public:
    explicit MapServiceUrl(const QString &baseAddress);

    const QByteArray &base() const { return m_base; }

    // base + "/maps?hl=it&f=q&" + encodeQuery(query) + "&mrt=loc". Throws
    // platform::text::EncodingError for a character outside Windows-1252.
    QByteArray forQuery(const QString &query) const;
    // base + "/maps?hl=it&f=q&q=" + latitude + "," + longitude + "&mrt=loc&z=16", each in
    // degrees with five decimals (see degrees()).
    QByteArray forCoordinates(qint64 longitude, qint64 latitude) const;

    // The query with the text after its leading "q=" percent-encoded: every Windows-1252 byte
    // other than letters, digits, '-', '.', '_' and '~' as '%' and two upper-case hexadecimal
    // digits, so that "&" or "#" in an address cannot change the request's other keys. A text
    // without the leading "q=" is encoded whole.
    static QByteArray encodeQuery(const QString &query);

    // Millionths of a degree as degrees with five decimals, '.' as the separator and no
    // grouping ("45.46421", "-0.12346", "0.00000"); halves round away from zero. Done on the
    // whole number, so no binary fraction can shift the last digit.
    static QString degrees(qint64 millionths);

private:
    QByteArray m_base;
};

} // namespace desk::geocoding
