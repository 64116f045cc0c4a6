/*
 * Keeps the editor's coordinates and its last map query together, and turns them into the address
 * of the map page.
 */
#include "desk/geocoding/MapCoordinates.h"

#include "desk/geocoding/GeocodeResult.h"
#include "desk/geocoding/MapServiceUrl.h"

namespace desk::geocoding {

void MapCoordinates::load(qint64 longitude, qint64 latitude)
{
    m_longitude = longitude;
    m_latitude = latitude;
    m_mapQuery.clear();
}

void MapCoordinates::clearCoordinates()
{
    m_longitude = 0;
    m_latitude = 0;
}

bool MapCoordinates::apply(const GeocodeResult &result)
{
    // The query is taken even when nothing was found, so the map page then opens by that query.
    m_mapQuery = result.query;
    if (!result.found)
        return false;
    m_longitude = result.longitude;
    m_latitude = result.latitude;
    return true;
}

QUrl MapCoordinates::mapPageUrl(const MapServiceUrl &service) const
{
    return QUrl::fromEncoded(m_mapQuery.isEmpty() ? service.forCoordinates(m_longitude, m_latitude)
                                                  : service.forQuery(m_mapQuery),
                             QUrl::StrictMode);
}

} // namespace desk::geocoding
