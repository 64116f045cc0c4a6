#pragma once

#include <QString>
#include <QUrl>

namespace desk::geocoding {

class MapServiceUrl;
struct GeocodeResult;

// What the listing editor's map controls hold besides the "Mappa" box: the two coordinates
// (millionths of a degree) and the map query of the last computation. The editor keeps its
// coordinate edits and this in step: it loads this with each listing, passes what the user
// types, and shows what apply() took.
class MapCoordinates {
public:
    // A listing is loaded or duplicated, or a new one begun: its stored coordinates, and no
    // map query, so that the map page shows this listing's coordinates until a computation
    // is made for it (a query left from the previous listing would show another place).
    void load(qint64 longitude, qint64 latitude);

    qint64 longitude() const { return m_longitude; }
    qint64 latitude() const { return m_latitude; }
    void setLongitude(qint64 value) { m_longitude = value; }
    void setLatitude(qint64 value) { m_latitude = value; }
    // "Mappa" cleared: both coordinates 0; the map query stays.
    void clearCoordinates();

    const QString &mapQuery() const { return m_mapQuery; }

    // The end of a computation: the query it asked last becomes the map query; a found
    // result replaces the coordinates. True when it did (the form is modified then); false
    // leaves the coordinates as they were, and the editor shows result.message().
    bool apply(const GeocodeResult &result);

    // The page "Mostra in GoogleMaps" opens: by the map query when there is one, else by the
    // coordinates. Its percent-encoded bytes are kept as they are (QUrl::toEncoded gives them
    // back). Throws platform::text::EncodingError for a map query outside Windows-1252.
    QUrl mapPageUrl(const MapServiceUrl &service) const;

private:
    qint64 m_longitude = 0;
    qint64 m_latitude = 0;
    QString m_mapQuery;
};

} // namespace desk::geocoding
