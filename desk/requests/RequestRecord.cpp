/*
 * Maps the editor's record onto the matching's RequestCriteria: numeric bounds are copied as they
 * are, locality is trimmed, the seven wishes become 'S'/'N' through flag(), garage and condition
 * pass as text, and towns are reduced to their IDs in list order.
 */
#include "desk/requests/RequestRecord.h"

#include "desk/data/RequestCriteria.h"

namespace desk::requests {

QList<int> RequestRecord::townIds() const
{
    QList<int> ids;
    ids.reserve(towns.size());
    for (const RequestTown &town : towns)
        ids.append(town.townId);
    return ids;
}

desk::data::RequestCriteria RequestRecord::criteria(int requestId) const
{
    desk::data::RequestCriteria c;
    c.id = requestId;
    c.priceMin = priceMin;
    c.priceMax = priceMax;
    c.areaMin = areaMin;
    c.areaMax = areaMax;
    c.roomsMin = roomsMin;
    c.roomsMax = roomsMax;
    c.bathroomsMin = bathroomsMin;
    c.bathroomsMax = bathroomsMax;
    c.bedroomsMin = bedroomsMin;
    c.bedroomsMax = bedroomsMax;
    // Trimmed here too, so "  Centro " typed but not yet saved matches as the stored "Centro"
    // would.
    c.locality = locality.trimmed();
    c.garage = garage;
    c.balcony = flag(balcony);
    c.terrace = flag(terrace);
    c.cellar = flag(cellar);
    c.garden = flag(garden);
    c.openSpace = flag(openSpace);
    c.condition = condition;
    c.lift = flag(lift);
    c.airConditioning = flag(airConditioning);
    c.townIds = townIds();
    c.listingTypeIds = listingTypeIds;
    c.propertyTypeIds = propertyTypeIds;
    return c;
}

QString RequestRecord::flag(bool wanted)
{
    return wanted ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace desk::requests
