/*
 * Keeps the picker's province rows, towns, zones and selected indexes, and turns them into the
 * selection line and the result of an add. setProvince and clearProvince reset everything below
 * the province. selectTown reloads the zone list and clears the zone. Zones exist only while a
 * town is selected, so a selected zone always has a selected town.
 */
#include "desk/places/TownPickerState.h"

#include "desk/places/TownList.h"

namespace desk::places {

QString TownPickerState::needProvinceMessage()
{
    return QStringLiteral("Selezionare almeno una provincia");
}

QString TownPickerState::needTownMessage()
{
    return QStringLiteral("Selezionare un Comune");
}

QString TownPickerState::needZoneMessage()
{
    return QStringLiteral("Selezionare una zona");
}

void TownPickerState::setProvince(const PlaceItem &province, std::vector<PlaceItem> rows)
{
    m_province = province;
    m_rows = std::move(rows);
    m_towns = TownList::towns(m_rows);
    m_zones.clear();
    m_townIndex = -1;
    m_zoneIndex = -1;
}

void TownPickerState::clearProvince()
{
    m_province.reset();
    m_rows.clear();
    m_towns.clear();
    m_zones.clear();
    m_townIndex = -1;
    m_zoneIndex = -1;
}

void TownPickerState::selectTown(int index)
{
    // Any index outside the town list, including -1, becomes "no town". The zone selection is
    // always dropped, because the zone list changes with the town.
    m_townIndex = index >= 0 && index < int(m_towns.size()) ? index : -1;
    m_zoneIndex = -1;
    // Only the zones of this town in this province: a town of the same name elsewhere keeps
    // its own.
    m_zones = m_townIndex < 0 ? std::vector<PlaceItem>{}
                              : TownList::zones(m_rows, m_towns.at(m_townIndex).name);
}

void TownPickerState::selectZone(int index)
{
    // An index outside the current zone list becomes -1.
    m_zoneIndex = index >= 0 && index < int(m_zones.size()) ? index : -1;
}

const PlaceItem *TownPickerState::selectedTown() const
{
    return m_townIndex < 0 ? nullptr : &m_towns.at(std::size_t(m_townIndex));
}

const PlaceItem *TownPickerState::selectedZone() const
{
    return m_zoneIndex < 0 ? nullptr : &m_zones.at(std::size_t(m_zoneIndex));
}

QString TownPickerState::selectionText() const
{
    // A zone is selected only when its town is, so selectedTown is not null here.
    if (const PlaceItem *zone = selectedZone())
        return QStringLiteral("Il comune di ") +
               TownList::zoneEntry(selectedTown()->name, zone->name);
    if (const PlaceItem *town = selectedTown()) {
        // "Tutto il comune di MILANO" marks a town that has zones, none of them chosen, and an add
        // then delivers all of them. A town without zones reads "Il comune di MONZA".
        return (m_zones.empty() ? QStringLiteral("Il comune di ")
                                : QStringLiteral("Tutto il comune di ")) +
               town->name;
    }
    if (m_province)
        return QStringLiteral("Tutta la provincia di ") + m_province->name;
    return {};
}

TownPickerState::RequestAddition TownPickerState::requestAddition() const
{
    RequestAddition addition;
    if (!m_province) {
        addition.error = needProvinceMessage();
        return addition;
    }
    const PlaceItem *town = selectedTown();
    if (const PlaceItem *zone = selectedZone()) {
        addition.items.push_back({TownList::zoneEntry(town->name, zone->name), zone->id});
    } else if (town && !m_zones.empty()) {
        for (const PlaceItem &z : m_zones)
            addition.items.push_back({TownList::zoneEntry(town->name, z.name), z.id});
    } else if (town) {
        addition.items.push_back(*town);
    } else {
        // With only a province chosen, every row is delivered under its stored name and ID, zones
        // as their full «TOWN (ZONA X)» names.
        addition.items = m_rows;
    }
    return addition;
}

TownPickerState::ListingChoice TownPickerState::listingChoice() const
{
    ListingChoice choice;
    const PlaceItem *town = selectedTown();
    // A town with zones must be narrowed to one zone. Its own entry carries the ID of its first
    // zone row, so it is never delivered alone.
    if (m_zones.empty()) {
        if (!town) {
            choice.error = needTownMessage();
            choice.focus = List::Towns;
            return choice;
        }
        choice.town = *town;
        return choice;
    }
    const PlaceItem *zone = selectedZone();
    if (!zone) {
        choice.error = needZoneMessage();
        choice.focus = List::Zones;
        return choice;
    }
    choice.town = {TownList::zoneEntry(town->name, zone->name), zone->id};
    return choice;
}

std::optional<TownPickerState::Step> TownPickerState::nextStep() const
{
    // Once a zone is selected, the step stays within the zones. Past the last zone it does not go
    // on to the next town.
    if (m_zoneIndex >= 0) {
        if (m_zoneIndex + 1 < int(m_zones.size()))
            return Step{List::Zones, m_zoneIndex + 1};
        return std::nullopt;
    }
    // Example: with 4 towns and town index 3, 3 + 1 is not below 4, so there is no next step.
    if (m_townIndex >= 0 && m_townIndex + 1 < int(m_towns.size()))
        return Step{List::Towns, m_townIndex + 1};
    return std::nullopt;
}

} // namespace desk::places
