/*
 * Writes test rows straight into the database, each in a Transaction of its own that is committed
 * before the method returns. Integer keys come from each table's generator, read inside that same
 * transaction. Appointment IDs are text built from a counter held by the object. The returned keys
 * let callers link later rows: listings and requests to a client, appointments to a listing and a
 * request.
 */
#include "tests/desk/agenda/AgendaRecords.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace tests {

using platform::db::executeStatement;
using platform::db::generatorValue;
using platform::db::Transaction;

int AgendaRecords::client(const QString &name, const QString &phone1, const QString &email)
{
    Transaction t(m_db);
    // The generator value is read in the same transaction as the insert and narrowed to int.
    const int id = int(generatorValue(t, QStringLiteral("GEN_CLIENTI_ID")));
    executeStatement(t,
                     QStringLiteral("insert into CLIENTI (ID_CLIENTE, DESCR, TELEFONO1, EMAIL) "
                                    "values (?, ?, ?, ?)"),
                     {id, name, phone1, email});
    t.commit();
    return id;
}

int AgendaRecords::listing(int clientId, const QString &reference, const QString &address,
                           const QString &meetingPlace)
{
    Transaction t(m_db);
    const int id = int(generatorValue(t, QStringLiteral("GEN_ANNUNCI_IMMOBILI_ID")));
    // Apart from the given values, every listing gets the same fixed foreign keys and ELIMINATO
    // 'N'.
    executeStatement(t,
                     QStringLiteral("insert into ANNUNCI_IMMOBILI (ID_ANNUNCIO_IMMOBILE, "
                                    "ID_CLIENTE, ID_COMUNE, ID_TIPOLOGIA_IMMOBILE, "
                                    "ID_TIPOLOGIA_ANNUNCIO, RIFERIMENTO, INDIRIZZO, "
                                    "LUOGO_X_APPUNTAMENTO, ELIMINATO) "
                                    "values (?, ?, 28001, 4, 1, ?, ?, ?, 'N')"),
                     {id, clientId, reference, address, meetingPlace});
    t.commit();
    return id;
}

int AgendaRecords::request(int clientId)
{
    Transaction t(m_db);
    const int id = int(generatorValue(t, QStringLiteral("GEN_RICHIESTE_ID")));
    // A fixed last-modified time, so text built from it is predictable; a client ID of 0 is stored
    // as NULL.
    executeStatement(t,
                     QStringLiteral("insert into RICHIESTE (ID_RICHIESTA, ID_CLIENTE, "
                                    "DATA_ULT_MODIFICA) values (?, ?, '2026-11-20 09:15')"),
                     {id, clientId == 0 ? QVariant() : QVariant(clientId)});
    t.commit();
    return id;
}

QString AgendaRecords::appointment(const QDateTime &start, const QDateTime &end,
                                   const QString &description, int listingId, int requestId)
{
    Transaction t(m_db);
    // Pre-incremented, so the first ID carries 1; the IDs differ only within one AgendaRecords
    // object, and a second object would produce them again.
    const QString id = QStringLiteral("46371,%1ABCDE").arg(++m_appointments);
    executeStatement(t,
                     QStringLiteral("insert into APPUNTAMENTI (ID, ID_ANNUNCIO_IMMOBILE, "
                                    "ID_RICHIESTA, INIZIO, FINE, DESCRIZIONE, AVVISO, "
                                    "MINUTI_AVVISO) values (?, ?, ?, ?, ?, ?, 0, 0)"),
                     {id, listingId == 0 ? QVariant() : QVariant(listingId),
                      requestId == 0 ? QVariant() : QVariant(requestId), start, end, description});
    t.commit();
    return id;
}

QDateTime at(const QString &text)
{
    // Text that does not match the format gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace tests
