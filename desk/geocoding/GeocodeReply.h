#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace desk::geocoding {

// The two numbers a map service reply carries, in millionths of a degree.
//
// The body is read as lines (broken at CR, LF or CR LF) in order: a line containing
// "latitude_e6=" sets the latitude to the whole number written after it up to the next "&",
// a line containing "longitude_e6=" sets the longitude the same way and ends the reading;
// both may stand on one line. A value with no "&" after it on its line, or that is not a
// whole number (an optional sign and decimal digits, within 32 bits), counts as 0.
class GeocodeReply {
public:
    static GeocodeReply parse(const QByteArray &body);

    qint32 longitude() const { return m_longitude; }
    qint32 latitude() const { return m_latitude; }
    // The reply located the address: neither number is 0.
    bool located() const { return m_longitude != 0 && m_latitude != 0; }

private:
    qint32 m_longitude = 0;
    qint32 m_latitude = 0;
};

} // namespace desk::geocoding
