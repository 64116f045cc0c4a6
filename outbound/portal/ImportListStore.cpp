/*
 * Reads and updates IMPORTAZIONE_ANNUNCI, the progress list of a listings import, on the caller's
 * transaction. rewrite() replaces the whole list, rows() reads it back, and the setters change one
 * counter or the state of one row, found by its portal id.
 */
#include "outbound/portal/ImportListStore.h"

#include "outbound/portal/PortalListTable.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsv.h"

namespace outbound::portal {

using platform::db::Query;

int ImportListStore::unfinishedCount()
{
    // Counts the rows whose STATO is not 3 (ImportRow::Complete). Any such row means an earlier
    // import stopped part way.
    return platform::db::selectValue(m_transaction,
                                     QStringLiteral("select count(*) NON_COMPLETI from "
                                                    "IMPORTAZIONE_ANNUNCI where STATO<>3"))
        .toInt();
}

void ImportListStore::rewrite(const platform::exchange::PortalCsv &list)
{
    // Commits the caller's pending work first, so that the rollback below undoes only the rewrite.
    m_transaction.commitRetaining();
    try {
        rewritePortalListTable(m_transaction, list, PortalListUse::Import);
    } catch (...) {
        // Puts back the old list and its progress, then passes the error on.
        m_transaction.rollbackRetaining();
        throw;
    }
    m_transaction.commitRetaining();
}

QList<ImportRow> ImportListStore::rows()
{
    QList<ImportRow> rows;
    // Rows come in ascending ID_ANNUNCIO_IMMOBILE order.
    Query q(m_transaction, QStringLiteral("select * from IMPORTAZIONE_ANNUNCI "
                                          "order by ID_ANNUNCIO_IMMOBILE"));
    q.execute();
    while (q.next()) {
        ImportRow row;
        row.portalId = q.asInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"));
        row.reference = q.asText(QStringLiteral("RIFERIMENTO"));
        row.photos = q.asInt(QStringLiteral("N_FOTO"));
        row.photosDone = q.asInt(QStringLiteral("N_FOTO_SCARICATE"));
        row.videos = q.asInt(QStringLiteral("N_VIDEO"));
        row.videosDone = q.asInt(QStringLiteral("N_VIDEO_SCARICATI"));
        row.state = q.asInt(QStringLiteral("STATO"));
        rows.append(row);
    }
    return rows;
}

void ImportListStore::set(const char *column, qint32 portalId, int value)
{
    // The column is one of this file's names, never outside input.
    platform::db::executeStatement(
        m_transaction,
        QStringLiteral("update IMPORTAZIONE_ANNUNCI set %1=? where ID_ANNUNCIO_IMMOBILE=?")
            .arg(QLatin1String(column)),
        {value, portalId});
}

void ImportListStore::setState(qint32 portalId, int state)
{
    set("STATO", portalId, state);
}

void ImportListStore::setPhotosDone(qint32 portalId, int done)
{
    set("N_FOTO_SCARICATE", portalId, done);
}

void ImportListStore::setVideosDone(qint32 portalId, int done)
{
    set("N_VIDEO_SCARICATI", portalId, done);
}

} // namespace outbound::portal
