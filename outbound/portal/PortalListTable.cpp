/*
 * Fills IMPORTAZIONE_ANNUNCI from a parsed portal list on the caller's transaction: the table is
 * emptied and one row is inserted per record, so a rollback there keeps the previous list. The
 * import and the comparison share this code and differ only in the insert they prepare and in
 * whether ELIMINATO is bound.
 */
#include "outbound/portal/PortalListTable.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsv.h"

namespace outbound::portal {

using platform::db::Query;

QStringList portalListColumns()
{
    // These are the list's column names: the counts are NFOTO and NVIDEO here but N_FOTO and
    // N_VIDEO in the table.
    return {QStringLiteral("ID_ANNUNCIO_IMMOBILE"),
            QStringLiteral("RIFERIMENTO"),
            QStringLiteral("DATA_AGGIORNAMENTO"),
            QStringLiteral("NFOTO"),
            QStringLiteral("NVIDEO"),
            QStringLiteral("ELIMINATO")};
}

void rewritePortalListTable(platform::db::Transaction &transaction,
                            const platform::exchange::PortalCsv &list, PortalListUse use)
{
    const bool comparison = use == PortalListUse::Comparison;
    // Every earlier row goes first, so a list with no records leaves the table empty.
    platform::db::executeStatement(transaction, QStringLiteral("delete from IMPORTAZIONE_ANNUNCI"));
    // The comparison insert also writes ELIMINATO and a fixed STATO of 3; the import insert leaves
    // both to the table's defaults.
    Query insert(transaction,
                 comparison
                     ? QStringLiteral("insert into IMPORTAZIONE_ANNUNCI(ID_ANNUNCIO_IMMOBILE,"
                                      "RIFERIMENTO,DATA_AGGIORNAMENTO,N_FOTO,N_VIDEO,ELIMINATO,"
                                      "STATO) values (:ID_ANNUNCIO_IMMOBILE,:RIFERIMENTO,"
                                      ":DATA_AGGIORNAMENTO,:N_FOTO,:N_VIDEO,:ELIMINATO,3)")
                     : QStringLiteral("insert into IMPORTAZIONE_ANNUNCI(ID_ANNUNCIO_IMMOBILE,"
                                      "RIFERIMENTO,DATA_AGGIORNAMENTO,N_FOTO,N_VIDEO) values "
                                      "(:ID_ANNUNCIO_IMMOBILE,:RIFERIMENTO,:DATA_AGGIORNAMENTO,"
                                      ":N_FOTO,:N_VIDEO)"));
    for (const auto &r : list.records()) {
        // 0 is the fallback passed to integerOr for the ID.
        insert.bindInt(QStringLiteral("ID_ANNUNCIO_IMMOBILE"),
                       qint32(r.integerOr(QStringLiteral("ID_ANNUNCIO_IMMOBILE"), 0)));
        insert.bindText(QStringLiteral("RIFERIMENTO"), r.text(QStringLiteral("RIFERIMENTO"), 35));
        insert.bindTimestamp(QStringLiteral("DATA_AGGIORNAMENTO"),
                             r.dateTime(QStringLiteral("DATA_AGGIORNAMENTO")));
        // N_FOTO may not be null; a list without the count has no photos to speak of.
        insert.bindInt(QStringLiteral("N_FOTO"), qint32(r.integerOr(QStringLiteral("NFOTO"), 0)));
        insert.bindInt(QStringLiteral("N_VIDEO"), qint32(r.integerOr(QStringLiteral("NVIDEO"), 0)));
        if (comparison) {
            // A missing ELIMINATO is stored as null rather than as text; a present one is read
            // with 1 as the length limit.
            if (r.isNull(QStringLiteral("ELIMINATO")))
                insert.bindNull(QStringLiteral("ELIMINATO"));
            else
                insert.bindText(QStringLiteral("ELIMINATO"),
                                r.text(QStringLiteral("ELIMINATO"), 1));
        }
        insert.execute();
    }
}

} // namespace outbound::portal
