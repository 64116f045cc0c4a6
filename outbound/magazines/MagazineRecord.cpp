#include "outbound/magazines/MagazineRecord.h"

namespace outbound::magazines {

bool MagazineRecord::sameEditableValues(const MagazineRecord &other) const
{
    return description == other.description && email == other.email && phone == other.phone &&
           fax == other.fax && contact == other.contact && maxListings == other.maxListings &&
           interval == other.interval && note == other.note;
}

bool MagazineRecord::wasSent() const
{
    return lastSending.isValid() && lastSending.date() != QDate(1899, 12, 30);
}

QDate MagazineRecord::nextSendingDate() const
{
    if (!wasSent())
        return {};
    return lastSending.date().addDays(interval);
}

} // namespace outbound::magazines
