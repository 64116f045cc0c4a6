/*
 * Builds the map service's addresses as bytes from a fixed path, the query keys and a base that is
 * trimmed and stripped of trailing slashes. Coordinates are written as decimal degrees using
 * whole-number arithmetic only.
 */
#include "desk/geocoding/MapServiceUrl.h"

#include "platform/text/Cp1252.h"

namespace desk::geocoding {

namespace {

const QByteArray kMapsPath = QByteArrayLiteral("/maps?hl=it&f=q&");

} // namespace

MapServiceUrl::MapServiceUrl(const QString &baseAddress) : m_base(baseAddress.trimmed().toUtf8())
{
    // "http://host/" would give "//maps", which services do not all take.
    while (m_base.endsWith('/'))
        m_base.chop(1);
}

QByteArray MapServiceUrl::forQuery(const QString &query) const
{
    return m_base + kMapsPath + encodeQuery(query) + QByteArrayLiteral("&mrt=loc");
}

QByteArray MapServiceUrl::forCoordinates(qint64 longitude, qint64 latitude) const
{
    return m_base + kMapsPath + QByteArrayLiteral("q=") + degrees(latitude).toLatin1() + ',' +
           degrees(longitude).toLatin1() + QByteArrayLiteral("&mrt=loc&z=16");
}

QByteArray MapServiceUrl::encodeQuery(const QString &query)
{
    const QLatin1String key("q=");
    // Only the part after "q=" is encoded, so the key's "=" stays literal; for example "q=A&B"
    // becomes "q=A%26B".
    if (query.startsWith(key))
        return QByteArrayLiteral("q=") +
               platform::text::encodeCp1252(query.mid(key.size())).toPercentEncoding();
    return platform::text::encodeCp1252(query).toPercentEncoding();
}

QString MapServiceUrl::degrees(qint64 millionths)
{
    const bool negative = millionths < 0;
    // Magnitude in hundred-thousandths, rounded half away from zero.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(millionths) : static_cast<quint64>(millionths);
    // For 45464205: (45464205 + 5) / 10 = 4546421, which is written as 45 and 46421, giving
    // "45.46421". A value of -4 rounds to 0 and gets no sign.
    const quint64 rounded = (magnitude + 5) / 10;
    QString text = QString::number(rounded / 100000) + QLatin1Char('.') +
                   QStringLiteral("%1").arg(rounded % 100000, 5, 10, QLatin1Char('0'));
    if (negative && rounded != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace desk::geocoding
