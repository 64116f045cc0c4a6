/*
 * Derives a magazine's sending state from DATA_ULT_INVIO and PERIODICITA.
 */
#include "outbound/magazines/MagazineRecord.h"

namespace outbound::magazines {

bool MagazineRecord::wasSent() const
{
    return lastSending.isValid() && lastSending.date() != QDate(1899, 12, 30);
}

QDate MagazineRecord::nextSendingDate() const
{
    if (!wasSent())
        return {};
    // For example, a last sending on 1 March with an interval of 15 gives 16 March, and an
    // interval of 0 gives the same day.
    return lastSending.date().addDays(interval);
}

} // namespace outbound::magazines
