#include "outbound/portal/ImportListStore.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsv.h"

namespace outbound::portal {

using platform::db::Query;

int ImportListStore::unfinishedCount()
{
    return platform::db::selectValue(m_transaction,
                                     QStringLiteral("select count(*) NON_COMPLETI from "
                                                    "IMPORTAZIONE_ANNUNCI where STATO<>3"))
        .toInt();
}

void ImportListStore::rewrite(const platform::exchange::PortalCsv &list)
{
    m_transaction.commitRetaining();
    try {
        platform::db::executeStatement(m_transaction,
                                       QStringLiteral("delete from IMPORTAZIONE_ANNUNCI"));
        Query insert(m_transaction,
                     QStringLiteral("insert into IMPORTAZIONE_ANNUNCI(ID_ANNUNCIO_IMMOBILE,"
                                    "RIFERIMENTO,DATA_AGGIORNAMENTO,N_FOTO,N_VIDEO) values "
                                    "(:ID_ANNUNCIO_IMMOBILE,:RIFERIMENTO,:DATA_AGGIORNAMENTO,"
                                    ":N_FOTO,:N_VIDEO)"));
        for (const auto &r : list.records()) {
            insert.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"),
                           qint32(r.integerOr(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), 0)));
            insert.bindText(QStringLiteral("RIFERIMENTO"),
                            r.text(QStringLiteral("RIFERIMENTO"), 35));
            insert.bindTimestamp(QStringLiteral("DATA_AGGIORNAMENTO"),
                                 r.dateTime(QStringLiteral("DATA_AGGIORNAMENTO")));
            insert.bindInt(QStringLiteral("N_FOTO"),
                           qint32(r.integerOr(QStringLiteral("NFOTO"), 0)));
            insert.bindInt(QStringLiteral("N_VIDEO"),
                           qint32(r.integerOr(QStringLiteral("NVIDEO"), 0)));
            insert.execute();
        }
    } catch (...) {
        m_transaction.rollbackRetaining();
        throw;
    }
    m_transaction.commitRetaining();
}

QList<ImportRow> ImportListStore::rows()
{
    QList<ImportRow> rows;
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
