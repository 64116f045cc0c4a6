#pragma once

#include "desk/places/PlaceItem.h"

#include <vector>

namespace desk::places {

// How towns and their zones share COMUNI: a zone is a row named after its town followed by
// " (ZONA ", the zone's name and ")", in the province of its town; every other row is a town.
// A town divided into zones exists only as its zone rows.
class TownList {
public:
    static bool isZone(const QString &rowName);
    // The town of a zone row: the text before " (ZONA".
    static QString townOfZone(const QString &rowName);
    // The zone's own name: the text inside the parentheses after the town, without its
    // leading "ZONA " («MILANO (ZONA CITTÀ STUDI)» gives «CITTÀ STUDI»).
    static QString zoneName(const QString &rowName);
    // The text a zone is delivered under: town + " (ZONA " + zone + ")".
    static QString zoneEntry(const QString &town, const QString &zone);

    // The towns of a province from its rows in name order, one entry per town: a plain town
    // under its own name and ID, a town with zones under its name and the ID of its first
    // zone row.
    static std::vector<PlaceItem> towns(const std::vector<PlaceItem> &provinceRows);
    // The zones of the town among the province's rows, by their own names, in name order.
    static std::vector<PlaceItem> zones(const std::vector<PlaceItem> &provinceRows,
                                        const QString &town);
};

} // namespace desk::places
