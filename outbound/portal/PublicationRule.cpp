/*
 * Decides what the publication does with each pairing of a local listing and a row of the portal's
 * list.
 */
#include "outbound/portal/PublicationRule.h"

namespace outbound::portal {

namespace {

// A missing date is the earliest of all.
bool earlier(const QDateTime &a, const QDateTime &b)
{
    if (!b.isValid())
        return false;
    if (!a.isValid())
        return true;
    return a < b;
}

} // namespace

PublicationAction publicationAction(const ComparisonRow &row)
{
    const bool activeOnPortal = row.portalDeleted == QLatin1String("N");
    // Example: portal id 57 marked "S" with local id 0 is not a delete; it falls to the next test,
    // and since the local id is below 1 the result is None.
    if (row.portalId > 0 && activeOnPortal && row.localId == 0)
        return PublicationAction::Delete;
    if (row.portalId < 1 || row.localId < 1) {
        return row.portalId == 0 && row.localId > 0 ? PublicationAction::New
                                                    : PublicationAction::None;
    }
    if (row.historyId != row.portalId || earlier(row.portalDate, row.localDate) ||
        row.localReference != row.portalReference || !activeOnPortal)
        return PublicationAction::Changed;
    return PublicationAction::None;
}

} // namespace outbound::portal
