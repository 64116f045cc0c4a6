/*
 * Tells towns from zones among a province's COMUNI rows by their names alone. Helpers split a zone
 * row into its town and zone name, or rebuild it. towns collapses the zone rows of each town into
 * one entry, and zones lists one town's zones under their short names.
 */
#include "desk/places/TownList.h"

namespace desk::places {

namespace {

// The mark has no trailing space, so a row still counts as a zone when the space after "ZONA" is
// missing.
const QString kZoneMark = QStringLiteral(" (ZONA");

} // namespace

bool TownList::isZone(const QString &rowName)
{
    return rowName.contains(kZoneMark);
}

QString TownList::townOfZone(const QString &rowName)
{
    // With no mark, indexOf gives -1 and left(-1) returns the whole name. Only zone rows are
    // passed here.
    return rowName.left(rowName.indexOf(kZoneMark));
}

QString TownList::zoneName(const QString &rowName)
{
    // Taken after the zone mark rather than at the first "(": a town's own name may hold
    // parentheses.
    const qsizetype mark = rowName.indexOf(kZoneMark);
    if (mark < 0)
        return {};
    // Example: in «MILANO (ZONA BRERA)» the mark is at 6 and open is 8, and the ")" is found at
    // 18. mid(8, 10) gives «ZONA BRERA», and the prefix removal leaves «BRERA».
    const qsizetype open = mark + 2; // just after " ("
    const qsizetype close = rowName.indexOf(QLatin1Char(')'), open);
    // With no closing ")", the rest of the name is taken.
    QString zone = close < 0 ? rowName.mid(open) : rowName.mid(open, close - open);
    if (zone.startsWith(QLatin1String("ZONA ")))
        zone.remove(0, 5);
    return zone;
}

QString TownList::zoneEntry(const QString &town, const QString &zone)
{
    return town + QStringLiteral(" (ZONA ") + zone + QLatin1Char(')');
}

std::vector<PlaceItem> TownList::towns(const std::vector<PlaceItem> &provinceRows)
{
    std::vector<PlaceItem> result;
    QString previousZoneTown; // the town of the row before, when that row was a zone
    bool previousWasZone = false;
    for (const PlaceItem &row : provinceRows) {
        if (!isZone(row.name)) {
            result.push_back(row);
            previousWasZone = false;
            continue;
        }
        const QString town = townOfZone(row.name);
        // Rows arrive in name order, which keeps a town's zone rows next to each other. Only the
        // first zone row of each run adds the town, carrying that row's ID. Example: «MILANO (ZONA
        // BRERA)» 5, «MILANO (ZONA CITTÀ STUDI)» 6, «MONZA» 7 give MILANO 5 and MONZA 7.
        if (!previousWasZone || previousZoneTown != town)
            result.push_back({town, row.id});
        previousWasZone = true;
        previousZoneTown = town;
    }
    return result;
}

std::vector<PlaceItem> TownList::zones(const std::vector<PlaceItem> &provinceRows,
                                       const QString &town)
{
    std::vector<PlaceItem> result;
    // The prefix includes " (ZONA", so a town whose name merely begins with another town's name
    // does not pick up that town's zones.
    const QString prefix = town + kZoneMark;
    for (const PlaceItem &row : provinceRows) {
        if (row.name.startsWith(prefix))
            result.push_back({zoneName(row.name), row.id});
    }
    return result;
}

} // namespace desk::places
