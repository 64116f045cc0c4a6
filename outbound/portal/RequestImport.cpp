/*
 * Imports the portal's requests file into RICHIESTE and its type and town tables, one record per
 * call, on the caller's transaction. Records of one request share CHIAVE_TEMP: when a record's
 * group differs from the last one written, import() finds the client by CLIENTI.ID_STORICO,
 * updates or inserts the request matched by ID_STORICO, clears that request's earlier type and
 * town rows once per run and adds its property and listing types. The record's town, if any, then
 * goes to the current request. m_lastGroup, m_request and m_renewed carry over between calls, so
 * records must come in file order to one object that lives for the whole file.
 */
#include "outbound/portal/RequestImport.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/exchange/PortalCsvRecord.h"

#include <cmath>

namespace outbound::portal {

using platform::db::executeStatement;
using platform::db::Query;
using platform::db::selectValue;

namespace {

// The portal's amounts have two decimals.
QVariant amount(const platform::exchange::PortalCsvRecord &r, const QString &column)
{
    // A missing or unreadable amount becomes an invalid QVariant, which the query binds as null.
    const std::optional<double> value = r.number(column);
    if (!value)
        return QVariant();
    // Rounds to cents, e.g. 123456.789 → 12345678.9 → 12345679 → 123456.79.
    return std::round(*value * 100.0) / 100.0;
}

// NR_LOCALI and NR_SERVIZI are texts on the portal («3», «3+»): a whole number or 0.
int count(const platform::exchange::PortalCsvRecord &r, const QString &column)
{
    // Trimmed before parsing, so " 4 " gives 4; «3+» is no whole number and gives 0, as does an
    // empty cell.
    bool ok = false;
    const int n = r.text(column, 20).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Column names that import() reads through the record; a column read there and missing here is a
// column the file would not carry.
QStringList RequestImport::fileColumns()
{
    QStringList columns;
    for (const char *name :
         {"ID_RICHIESTA_GENERICA", "CHIAVE_TEMP", "ID_CLIENTE", "FONTE", "ID_TIPOLOGIA_IMMOBILE",
          "ID_TIPOLOGIA_ANNUNCIO", "ID_COMUNE", "PREZZO_MIN", "PREZZO_MAX", "MQ_MIN", "MQ_MAX",
          "NR_LOCALI", "NR_SERVIZI", "DATA_AGGIORNAMENTO"})
        columns << QLatin1String(name);
    return columns;
}

RequestImport::Outcome RequestImport::import(const platform::exchange::PortalCsvRecord &record)
{
    // A record without CHIAVE_TEMP counts as group 0; m_lastGroup starts at -1, so even group 0 is
    // new for the first record.
    const qint64 group = record.integerOr(QStringLiteral("CHIAVE_TEMP"), 0);
    // Taken over only once every statement of the record went through: the caller rolls a
    // failed record back to its savepoint.
    qint32 request = m_request;
    bool renewed = false;
    // Only a record opening a new group writes the request; the others of its group only add their
    // town below.
    if (group != m_lastGroup) {
        const qint32 portalId =
            qint32(record.integerOr(QStringLiteral("ID_RICHIESTA_GENERICA"), 0));
        const qint32 client =
            selectValue(m_transaction,
                        QStringLiteral("select ID_CLIENTE from CLIENTI where ID_STORICO=?"),
                        {qint32(record.integerOr(QStringLiteral("ID_CLIENTE"), 0))})
                .toInt();
        // Nothing is written and m_lastGroup stays as it was, so the next record of the same group
        // tries the client lookup again instead of adding a town to the previous request.
        if (client == 0)
            return Outcome::Skipped;
        const QVariant found = selectValue(
            m_transaction, QStringLiteral("select ID_RICHIESTA from RICHIESTE where ID_STORICO=?"),
            {portalId});
        // An existing request keeps its own id and is updated; a new one takes the next value of
        // GEN_RICHIESTE_ID.
        const qint32 id = found.isValid() ? found.toInt()
                                          : qint32(platform::db::generatorValue(
                                                m_transaction, QStringLiteral("GEN_RICHIESTE_ID")));
        // Both statements set the fields the file has no columns for to the same defaults (0, '',
        // 'N'), so an updated request ends like a freshly inserted one.
        Query q(m_transaction,
                found.isValid()
                    ? QStringLiteral(
                          "update RICHIESTE set ID_CLIENTE=:ID_CLIENTE, PREZZO_MIN=:PREZZO_MIN, "
                          "PREZZO_MAX=:PREZZO_MAX, MQ_MIN=:MQ_MIN, MQ_MAX=:MQ_MAX, "
                          "NR_LOCALI_MIN=:NR_LOCALI_MIN, NR_LOCALI_MAX=:NR_LOCALI_MAX, "
                          "NR_SERVIZI_MIN=:NR_SERVIZI_MIN, NR_SERVIZI_MAX=:NR_SERVIZI_MAX, "
                          "NR_CAMERE_MIN=0, NR_CAMERE_MAX=0, BOX_AUTO='', CONDIZIONI='', "
                          "BALCONE='N', TERRAZZO='N', CANTINA='N', GIARDINO='N', ASCENSORE='N', "
                          "CONDIZIONATORE='N', FONTE=:FONTE, DATA_ULT_MODIFICA=:DATA_ULT_MODIFICA, "
                          "ID_STORICO=:ID_STORICO where ID_RICHIESTA=:ID_RICHIESTA")
                    : QStringLiteral(
                          "insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, PREZZO_MIN, "
                          "PREZZO_MAX, MQ_MIN, MQ_MAX, NR_LOCALI_MIN, NR_LOCALI_MAX, "
                          "NR_SERVIZI_MIN, NR_SERVIZI_MAX, NR_CAMERE_MIN, NR_CAMERE_MAX, "
                          "BOX_AUTO, CONDIZIONI, BALCONE, TERRAZZO, CANTINA, GIARDINO, ASCENSORE, "
                          "CONDIZIONATORE, FONTE, DATA_ULT_MODIFICA, ID_STORICO) values "
                          "(:ID_RICHIESTA, :ID_CLIENTE, :PREZZO_MIN, :PREZZO_MAX, :MQ_MIN, "
                          ":MQ_MAX, :NR_LOCALI_MIN, :NR_LOCALI_MAX, :NR_SERVIZI_MIN, "
                          ":NR_SERVIZI_MAX, 0, 0, '', '', 'N', 'N', 'N', 'N', 'N', 'N', :FONTE, "
                          ":DATA_ULT_MODIFICA, :ID_STORICO)"));
        q.bindInt(QStringLiteral("ID_RICHIESTA"), id);
        q.bindInt(QStringLiteral("ID_CLIENTE"), client);
        for (const char *column : {"PREZZO_MIN", "PREZZO_MAX", "MQ_MIN", "MQ_MAX"})
            q.bind(QLatin1String(column), amount(record, QLatin1String(column)));
        const int rooms = count(record, QStringLiteral("NR_LOCALI"));
        const int bathrooms = count(record, QStringLiteral("NR_SERVIZI"));
        // The file gives one count, so it is both the minimum and the maximum: «3» stores 3 and 3.
        q.bindInt(QStringLiteral("NR_LOCALI_MIN"), rooms);
        q.bindInt(QStringLiteral("NR_LOCALI_MAX"), rooms);
        q.bindInt(QStringLiteral("NR_SERVIZI_MIN"), bathrooms);
        q.bindInt(QStringLiteral("NR_SERVIZI_MAX"), bathrooms);
        q.bindText(QStringLiteral("FONTE"), record.text(QStringLiteral("FONTE"), 50));
        q.bindTimestamp(QStringLiteral("DATA_ULT_MODIFICA"),
                        record.dateTime(QStringLiteral("DATA_AGGIORNAMENTO")));
        q.bindInt(QStringLiteral("ID_STORICO"), portalId);
        q.execute();
        // Only a request already in the database can have old child rows, and only its first group
        // this run removes them; a second group for the same request later in the file adds to the
        // rows this run wrote.
        if (found.isValid() && !m_renewed.contains(id)) {
            for (const char *table :
                 {"RICHIESTE_TIP_IMMOBILI", "RICHIESTE_TIP_ANNUNCI", "RICHIESTE_COMUNI"}) {
                // The table is one of this file's names.
                executeStatement(
                    m_transaction,
                    QStringLiteral("delete from %1 where ID_RICHIESTA=?").arg(QLatin1String(table)),
                    {id});
            }
        }
        // Kept in locals until every statement went through, so a record that throws leaves the
        // members as they were for the retry after the savepoint rollback.
        renewed = true;
        request = id;
        const qint64 propertyType = record.integerOr(QStringLiteral("ID_TIPOLOGIA_IMMOBILE"), 0);
        if (propertyType != 0) {
            executeStatement(m_transaction,
                             QStringLiteral("insert into RICHIESTE_TIP_IMMOBILI(ID_RICHIESTA,"
                                            "ID_TIP_IMMOBILE) values (?,?)"),
                             {id, qint32(propertyType)});
        }
        const qint64 listingType = record.integerOr(QStringLiteral("ID_TIPOLOGIA_ANNUNCIO"), 0);
        if (listingType != 0) {
            executeStatement(m_transaction,
                             QStringLiteral("insert into RICHIESTE_TIP_ANNUNCI(ID_RICHIESTA,"
                                            "ID_TIP_ANNUNCIO) values (?,?)"),
                             {id, qint32(listingType)});
        }
    }
    // Every written record adds its town, the group's first record included; ID_COMUNE 0 or
    // missing adds none.
    const qint64 town = record.integerOr(QStringLiteral("ID_COMUNE"), 0);
    if (town != 0) {
        executeStatement(m_transaction,
                         QStringLiteral("insert into RICHIESTE_COMUNI(ID_RICHIESTA,ID_COMUNE) "
                                        "values (?,?)"),
                         {request, qint32(town)});
    }
    // m_renewed and m_lastGroup change only when this record opened its group, and only after all
    // its statements succeeded.
    if (renewed) {
        m_renewed.insert(request);
        m_lastGroup = group;
    }
    m_request = request;
    return Outcome::Written;
}

} // namespace outbound::portal
