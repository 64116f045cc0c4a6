#pragma once

#include <QString>

namespace desk::places {

// One entry of the place lists: a name and the ID of its row (a nation, region, province,
// town or zone).
struct PlaceItem {
    QString name;
    int id = 0;

    bool operator==(const PlaceItem &other) const = default;
};

} // namespace desk::places
