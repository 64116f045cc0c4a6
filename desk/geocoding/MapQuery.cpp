/*
 * Builds the two parts of a listing's query once, in the constructor, and joins them with the "q="
 * key when asked.
 */
#include "desk/geocoding/MapQuery.h"

#include "desk/places/TownList.h"

namespace desk::geocoding {

using places::TownList;

namespace {

const QString kQueryKey = QStringLiteral("q=");

} // namespace

MapQuery::MapQuery(const QString &address, const QString &civicNumber, const QString &locality,
                   const QString &townText)
    : m_addressPart((address + QLatin1Char(' ') + civicNumber).trimmed()),
      m_townPart(TownList::isZone(townText) ? TownList::townOfZone(townText) : townText)
{
    // An empty address and civic number join to " ", which trims to empty, so the locality is
    // asked instead.
    if (m_addressPart.isEmpty())
        m_addressPart = locality.trimmed();
}

QString MapQuery::first() const
{
    if (m_addressPart.isEmpty())
        return fallback();
    return kQueryKey + m_addressPart + QLatin1Char(' ') + m_townPart;
}

QString MapQuery::fallback() const
{
    return kQueryKey + m_townPart;
}

} // namespace desk::geocoding
