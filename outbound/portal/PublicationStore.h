#pragma once

#include "outbound/portal/PublicationRule.h"

#include "desk/media/PhotoRow.h"
#include "desk/media/VideoRow.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace platform::db {
class Database;
}
namespace platform::exchange {
class PortalCsv;
}

namespace outbound::portal {

// A listing as the publication sends it: the columns of its ANNUNCI_IMMOBILI row by name
// (null as an invalid QVariant), its photos and its videos in key order.
struct PublishedListing {
    QVariantMap columns;
    std::vector<desk::media::PhotoRow> photos;
    std::vector<desk::media::VideoRow> videos;
};

// A publishable listing whose reference the portal could not tell from another's, or could
// not take at all.
struct RefusedListing {
    qint32 id = 0;
    QString reference;
    QString reason;
};

// What the publication reads and writes in the database. Each call runs in a transaction of
// its own and commits it, so that what one step wrote stays whatever the next exchange does,
// and other seats see it at once. Errors leave as platform::db::DbError.
class PublicationStore {
public:
    explicit PublicationStore(platform::db::Database &database) : m_database(database) {}

    // Listings with PRIORITA > 0 and ELIMINATO 'N'.
    int publishableCount();
    // Rows of IMPORTAZIONE_ANNUNCI that an import has not finished (STATO other than 3).
    int unfinishedImportCount();
    // Publishable listings the portal would confuse or refuse: an empty reference, one that
    // another publishable listing shares (letter case and outer blanks aside), one holding a
    // character that the portal's commands cannot carry.
    QList<RefusedListing> refusedListings();

    // Replaces IMPORTAZIONE_ANNUNCI with the portal's list (every row complete, STATO 3) in
    // one transaction: a list that cannot be stored leaves the old one as it was.
    void rewritePortalList(const platform::exchange::PortalCsv &list);

    // The comparison of the publishable listings with the portal's list, in the database's
    // order.
    QList<ComparisonRow> comparison();

    PublishedListing listing(qint32 listingId);

    // After the portal took the listing: ESPORTATO 'S' and ID_STORICO the portal's id,
    // committed at once. A listing deleted meanwhile is left alone.
    void markPublished(qint32 listingId, qint64 portalListingId);

private:
    platform::db::Database &m_database;
};

} // namespace outbound::portal
