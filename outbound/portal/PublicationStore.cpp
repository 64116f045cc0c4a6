/*
 * Reads and writes the database for the publication, each call on its own transaction that is
 * committed before it returns. It covers the counts and checks of publishable listings (priorita
 * above 0 and eliminato 'N'), the rewrite and pairing of the portal's list, the reading of one
 * listing with its media, and the mark left on a listing the portal accepted.
 */
#include "outbound/portal/PublicationStore.h"

#include "outbound/portal/ImportListStore.h"
#include "outbound/portal/PortalListTable.h"

#include "desk/media/ListingMediaStore.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCommand.h"
#include "platform/exchange/PortalCsv.h"

#include <QHash>

namespace outbound::portal {

using platform::db::Query;
using platform::db::Transaction;
using platform::db::TransactionMode;

namespace {

// Its text, line for line, is the one the portal's pairing has always used.
const QString kComparison = QStringLiteral(
    "select A.ID_ANNUNCIO_IMMOBILE ID_LOCALE,A.ID_STORICO,A.DATA_AGGIORNAMENTO DATA_LOCALE,"
    "A.RIFERIMENTO RIF_LOCALE,\n"
    "       I.ID_ANNUNCIO_IMMOBILE ID_SU_SERVER,I.DATA_AGGIORNAMENTO DATA_SU_SERVER,"
    "I.RIFERIMENTO RIF_SU_SERVER,I.ELIMINATO ELIM_SU_SERVER\n"
    "from ANNUNCI_IMMOBILI A\n"
    "left join IMPORTAZIONE_ANNUNCI I on A.RIFERIMENTO=I.RIFERIMENTO\n"
    "where A.priorita>0 and A.eliminato='N'\n"
    "union\n"
    "select A.ID_ANNUNCIO_IMMOBILE ID_LOCALE,A.ID_STORICO,A.DATA_AGGIORNAMENTO DATA_LOCALE,"
    "A.RIFERIMENTO RIF_LOCALE,\n"
    "       I.ID_ANNUNCIO_IMMOBILE ID_SU_SERVER,I.DATA_AGGIORNAMENTO DATA_SU_SERVER,"
    "I.RIFERIMENTO RIF_SU_SERVER,I.ELIMINATO ELIM_SU_SERVER\n"
    "from IMPORTAZIONE_ANNUNCI I\n"
    "left join ANNUNCI_IMMOBILI A on A.RIFERIMENTO=I.RIFERIMENTO and A.priorita>0 and "
    "A.eliminato='N'");

// Reads the single value of a one-value query as an int.
int count(Transaction &transaction, const QString &sql)
{
    return platform::db::selectValue(transaction, sql).toInt();
}

} // namespace

int PublicationStore::publishableCount()
{
    Transaction t(m_database, TransactionMode::ReadOnly);
    // This uses the same publishable condition as the comparison query, so the count matches its
    // local side.
    const int n = count(t, QStringLiteral("select count(*) DA_PUBBLICARE from ANNUNCI_IMMOBILI "
                                          "where priorita>0 and eliminato='N'"));
    t.commit();
    return n;
}

int PublicationStore::unfinishedImportCount()
{
    Transaction t(m_database, TransactionMode::ReadOnly);
    // The count comes from ImportListStore, read within this transaction.
    const int n = ImportListStore(t).unfinishedCount();
    t.commit();
    return n;
}

QList<RefusedListing> PublicationStore::refusedListings()
{
    struct Listing {
        qint32 id;
        QString reference;
    };
    QList<Listing> listings;
    // Keyed by the trimmed, upper-cased reference, so " ab1" and "AB1" count as one reference used
    // twice.
    QHash<QString, int> uses;
    {
        Transaction t(m_database, TransactionMode::ReadOnly);
        Query q(t, QStringLiteral("select ID_ANNUNCIO_IMMOBILE, RIFERIMENTO from ANNUNCI_IMMOBILI "
                                  "where priorita>0 and eliminato='N' "
                                  "order by ID_ANNUNCIO_IMMOBILE"));
        q.execute();
        while (q.next()) {
            listings.append({q.asInt(0), q.asText(1)});
            ++uses[q.asText(1).trimmed().toUpper()];
        }
        // The transaction ends before the checks, which need only the rows already read.
        t.commit();
    }
    QList<RefusedListing> refused;
    // Each listing gets at most one reason, tested in this order: an empty reference, a shared
    // one, then characters the commands cannot carry. Both listings of a shared reference are
    // refused.
    for (const Listing &l : listings) {
        const QString key = l.reference.trimmed().toUpper();
        if (key.isEmpty())
            refused.append({l.id, l.reference, QStringLiteral("riferimento vuoto")});
        else if (uses.value(key) > 1)
            refused.append({l.id, l.reference, QStringLiteral("riferimento usato da più annunci")});
        else if (!platform::exchange::PortalCommand::isSendable(l.reference))
            refused.append({l.id, l.reference, QStringLiteral("caratteri non ammessi")});
    }
    return refused;
}

void PublicationStore::rewritePortalList(const platform::exchange::PortalCsv &list)
{
    Transaction t(m_database);
    // Comparison mode stores the portal's ELIMINATO and STATO 3, and the commit here lets
    // comparison() read the new list.
    rewritePortalListTable(t, list, PortalListUse::Comparison);
    t.commit();
}

QList<ComparisonRow> PublicationStore::comparison()
{
    QList<ComparisonRow> rows;
    Transaction t(m_database, TransactionMode::ReadOnly);
    // The first half of the union pairs each publishable listing with any portal row of the same
    // reference; the second half adds portal rows that no publishable listing matches. The union
    // drops the pairs that both halves return.
    Query q(t, kComparison);
    q.execute();
    while (q.next()) {
        ComparisonRow row;
        row.localId = q.asInt(QStringLiteral("ID_LOCALE"));
        row.historyId = q.asInt(QStringLiteral("ID_STORICO"));
        row.localDate = q.asTimestamp(QStringLiteral("DATA_LOCALE"));
        row.localReference = q.asText(QStringLiteral("RIF_LOCALE"));
        row.portalId = q.asInt(QStringLiteral("ID_SU_SERVER"));
        row.portalDate = q.asTimestamp(QStringLiteral("DATA_SU_SERVER"));
        row.portalReference = q.asText(QStringLiteral("RIF_SU_SERVER"));
        row.portalDeleted = q.asText(QStringLiteral("ELIM_SU_SERVER"));
        rows.append(row);
    }
    t.commit();
    return rows;
}

PublishedListing PublicationStore::listing(qint32 listingId)
{
    PublishedListing listing;
    Transaction t(m_database, TransactionMode::ReadOnly);
    {
        Query q(t, QStringLiteral("select * from ANNUNCI_IMMOBILI AI where "
                                  "AI.ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE"));
        q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
        q.execute();
        // Every column is copied under its own name; an unknown id leaves the map empty, but the
        // media are still read.
        if (q.next()) {
            for (int c = 0; c < q.columnCount(); ++c)
                listing.columns.insert(q.columnName(c), q.value(c));
        }
    }
    // The media are read on the same read-only transaction, so the listing and its files come from
    // one read.
    desk::media::ListingMediaStore media(t);
    listing.photos = media.photos(listingId);
    listing.videos = media.videos(listingId);
    t.commit();
    return listing;
}

void PublicationStore::markPublished(qint32 listingId, qint64 portalListingId)
{
    Transaction t(m_database);
    // ESPORTATO becomes 'S' and ID_STORICO becomes the portal's id, which publicationAction later
    // compares with the portal id to spot a listing sent under another id.
    platform::db::executeStatement(
        t,
        QStringLiteral("update ANNUNCI_IMMOBILI set ESPORTATO=?, ID_STORICO=? where "
                       "ID_ANNUNCIO_IMMOBILE=?"),
        {QStringLiteral("S"), qint32(portalListingId), listingId});
    t.commit();
}

} // namespace outbound::portal
