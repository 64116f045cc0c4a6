#pragma once

#include "desk/places/PlaceItem.h"

#include <QString>

#include <optional>
#include <vector>

namespace desk::places {

// What the town picker has chosen below the region, and what its "Aggiungi" delivers: the
// province (with all its COMUNI rows), its towns, the selected town's zones, and the selected
// town and zone (-1 for none). Plain logic, without a window.
class TownPickerState {
public:
    enum class List { Towns, Zones };

    // What the request editor gets, or why it gets nothing.
    struct RequestAddition {
        QString error; // not empty: the message, and the province list takes the focus
        std::vector<PlaceItem> items; // text and ID_COMUNE of each town or zone to add
    };

    // What the listing editor gets, or why it gets nothing.
    struct ListingChoice {
        QString error; // not empty: the message; `focus` takes the focus
        List focus = List::Towns;
        PlaceItem town; // text and ID_COMUNE
    };

    // The next selection of "Aggiungi e Continua".
    struct Step {
        List list = List::Towns;
        int index = -1;
    };

    // A province chosen: its rows in name order. The town and zone selection is cleared.
    void setProvince(const PlaceItem &province, std::vector<PlaceItem> rows);
    // No province (a region or nation chosen anew).
    void clearProvince();
    // A town chosen (-1 for none): its zones become the zone list, and no zone is selected.
    void selectTown(int index);
    void selectZone(int index);

    bool hasProvince() const { return m_province.has_value(); }
    const std::vector<PlaceItem> &towns() const { return m_towns; }
    const std::vector<PlaceItem> &zones() const { return m_zones; }
    int townIndex() const { return m_townIndex; }
    int zoneIndex() const { return m_zoneIndex; }

    // The "Selezione Corrente" line.
    QString selectionText() const;

    // Request mode: the selected zone; else all zones of the selected town, or the town when
    // it has none; else every row of the province (zones under their full names). Needs a
    // province.
    RequestAddition requestAddition() const;
    // Listing mode: one town, or one zone of a town that has zones.
    ListingChoice listingChoice() const;
    // After an addition: the next zone when a zone is selected, else the next town when a
    // town is; nothing at the last item or with nothing selected.
    std::optional<Step> nextStep() const;

    static QString needProvinceMessage();
    static QString needTownMessage();
    static QString needZoneMessage();

private:
    const PlaceItem *selectedTown() const;
    const PlaceItem *selectedZone() const;

    std::optional<PlaceItem> m_province;
    std::vector<PlaceItem> m_rows;
    std::vector<PlaceItem> m_towns;
    std::vector<PlaceItem> m_zones;
    int m_townIndex = -1;
    int m_zoneIndex = -1;
};

} // namespace desk::places
