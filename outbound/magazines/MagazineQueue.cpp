/*
 * Runs the statements on one magazine's queue (INVII_RIVISTA) inside the caller's transaction and
 * never commits. rows() reads the queue joined with listings and towns. add() checks the magazine,
 * its limit, duplicates and the listing before inserting. remove() and setPhoto() work through the
 * ID list in chunks. photoFlag() and mainPhoto() read a listing's photo data.
 */
#include "outbound/magazines/MagazineQueue.h"

#include "platform/db/IdList.h"
#include "platform/db/Query.h"

namespace outbound::magazines {

using platform::db::Query;

// The inner joins drop a queued row whose listing or town no longer exists. The ordering by town,
// rooms and reference is what MagazineMailText::bodyLines' grouping relies on.
const char *const MagazineQueue::kQueueSql =
    "select IR.id,IR.id_rivista,IR.foto,\n"
    "       AI.id_annuncio_immobile,AI.riferimento,AI.nr_locali,AI.prezzo,AI.prezzo_visibile,"
    "AI.descrizione_vetrina,\n"
    "       C.nome COMUNE\n"
    "from INVII_RIVISTA IR\n"
    "join annunci_immobili AI on AI.id_annuncio_immobile=IR.id_annuncio_immobile\n"
    "join COMUNI C on C.id_comune=AI.id_comune\n"
    "where IR.ID_RIVISTA=:ID_RIVISTA\n"
    "order by C.nome,AI.nr_locali,AI.riferimento";

MagazineQueue::MagazineQueue(platform::db::Transaction &transaction) : m_transaction(transaction) {}

QList<QueueRow> MagazineQueue::rows(int magazineId)
{
    Query q(m_transaction, QString::fromLatin1(kQueueSql));
    q.bindInt(QStringLiteral("ID_RIVISTA"), magazineId);
    q.execute();
    QList<QueueRow> rows;
    while (q.next()) {
        QueueRow row;
        // The column indices follow the select list's order.
        row.id = q.asInt(0);
        row.magazineId = q.asInt(1);
        row.photo = q.asText(2);
        row.listingId = q.asInt(3);
        row.reference = q.asText(4);
        row.rooms = q.asDouble(5);
        row.price = q.asDouble(6);
        row.priceVisible = q.asText(7);
        row.showcase = q.asText(8);
        row.town = q.asText(9);
        rows << row;
    }
    return rows;
}

QueueAdd MagazineQueue::add(int magazineId, int listingId, const QString &photo, int *rowId)
{
    const QVariant limit = platform::db::selectValue(
        m_transaction, QStringLiteral("select coalesce(N_ANNUNCI, 0) from RIVISTE where ID=?"),
        {magazineId});
    // No RIVISTE row means the magazine is gone. Because of coalesce, a null N_ANNUNCI reads 0, so
    // such a magazine is always Full.
    if (!limit.isValid())
        return QueueAdd::MagazineGone;
    const int queued =
        platform::db::selectValue(
            m_transaction, QStringLiteral("select count(*) from INVII_RIVISTA where ID_RIVISTA=?"),
            {magazineId})
            .toInt();
    // The checks run in a fixed order: a limit of 10 with 10 rows queued returns Full before any
    // duplicate or listing check.
    if (queued >= limit.toInt())
        return QueueAdd::Full;
    const QVariant present = platform::db::selectValue(
        m_transaction,
        QStringLiteral("select first 1 ID from INVII_RIVISTA where ID_RIVISTA=? and "
                       "ID_ANNUNCIO_IMMOBILE=?"),
        {magazineId, listingId});
    if (present.isValid())
        return QueueAdd::AlreadyQueued;
    // The listing is checked last. A row for a missing listing would be hidden by rows()' join.
    if (!platform::db::selectValue(m_transaction,
                                   QStringLiteral("select ID_ANNUNCIO_IMMOBILE from "
                                                  "ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?"),
                                   {listingId})
             .isValid())
        return QueueAdd::ListingGone;
    // The ID is drawn from the generator before the insert, so it can be handed back through
    // rowId.
    const int id =
        int(platform::db::generatorValue(m_transaction, QStringLiteral("GEN_INVII_RIVISTA_ID")));
    Query q(m_transaction,
            QStringLiteral("insert into INVII_RIVISTA (FOTO,ID,ID_ANNUNCIO_IMMOBILE,ID_RIVISTA) "
                           "values (:FOTO,:ID,:ID_ANNUNCIO_IMMOBILE,:ID_RIVISTA)"));
    // Any flag other than exactly "S" is stored as "N".
    q.bindText(QStringLiteral("FOTO"), photo == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
    q.bindInt(QStringLiteral("ID"), id);
    q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    q.bindInt(QStringLiteral("ID_RIVISTA"), magazineId);
    q.execute();
    if (rowId)
        *rowId = id;
    return QueueAdd::Added;
}

int MagazineQueue::remove(const QList<int> &rowIds)
{
    int removed = 0;
    // Each chunk becomes one statement with one placeholder per ID. The removed count sums the
    // affected rows, so IDs already deleted elsewhere are not counted.
    platform::db::forEachIdChunk(rowIds, [&](const QList<int> &chunk) {
        Query q(m_transaction, QStringLiteral("delete from INVII_RIVISTA where ID in (") +
                                   platform::db::placeholders(int(chunk.size())) +
                                   QLatin1Char(')'));
        for (int i = 0; i < chunk.size(); ++i)
            q.bindInt(i, chunk.at(i));
        q.execute();
        removed += q.rowsAffected();
    });
    return removed;
}

void MagazineQueue::setPhoto(const QList<int> &rowIds, bool photo)
{
    platform::db::forEachIdChunk(rowIds, [&](const QList<int> &chunk) {
        Query q(m_transaction, QStringLiteral("update INVII_RIVISTA set FOTO=? where ID in (") +
                                   platform::db::placeholders(int(chunk.size())) +
                                   QLatin1Char(')'));
        // Parameter 0 is FOTO, so the IDs bind from index 1.
        q.bindText(0, photo ? QStringLiteral("S") : QStringLiteral("N"));
        for (int i = 0; i < chunk.size(); ++i)
            q.bindInt(i + 1, chunk.at(i));
        q.execute();
    });
}

QString MagazineQueue::photoFlag(int listingId)
{
    const QVariant flag = platform::db::selectValue(
        m_transaction,
        QStringLiteral("select FOTOSN from ANNUNCI_IMMOBILI where ID_ANNUNCIO_IMMOBILE=?"),
        {listingId});
    // A null value, a missing listing, or any value other than "S" all give "N".
    return flag.toString() == u"S" ? QStringLiteral("S") : QStringLiteral("N");
}

QString MagazineQueue::mainPhoto(int listingId)
{
    Query q(m_transaction, QStringLiteral("select PATH_IMAGE from PHOTOGALLERY\n"
                                          "where ID_ANNUNCIO_IMMOBILE=:ID_ANNUNCIO_IMMOBILE\n"
                                          "order by PRINCIPALE desc, ID_PHOTOGALLERY"));
    q.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), listingId);
    q.execute();
    // No photo rows: empty text. Otherwise the first row by PRINCIPALE, then by ID, trimmed.
    if (!q.next())
        return {};
    return q.asText(0).trimmed();
}

} // namespace outbound::magazines
